// CTextProgressCtrl: a progress bar that paints its own frame, bar and two-coloured text, with a marquee mode
// and a vertical form.
#pragma once

#include "platform/richedit/formats.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class QTimer;

class CTextProgressCtrl : public QWidget {
    Q_OBJECT
public:
    // The value that stands for "the system's colour".
    static constexpr std::uint32_t kDefaultColour = 0xFF000000;

    explicit CTextProgressCtrl(QWidget* parent = nullptr, bool vertical = false);

    // The standard progress-bar messages and the control's own, as functions; each returns what the message
    // returns.
    int SetRange(int lower, int upper); // 1025 and 1030: previous (upper << 16) | lower
    int SetPos(int position);           // 1026: previous position
    int DeltaPos(int delta);            // 1027
    int SetStep(int step);              // 1028: previous step
    int StepIt();                       // 1029: previous position
    int GetRange(bool lower, int* lowerOut = nullptr, int* upperOut = nullptr) const; // 1031
    int GetPos() const { return m_position; }                                         // 1032
    std::uint32_t SetBarColour(std::uint32_t colour);                                 // 1033
    std::uint32_t SetBackgroundColour(std::uint32_t colour);                          // 0x2001
    int SetMarquee(bool on, int periodMs);                                            // 1034: returns on
    platform::ColorRef GetBackgroundColour() const;                                   // 1038
    platform::ColorRef GetBarColour() const;                                          // 1039
    std::uint32_t SetTextBackgroundColour(std::uint32_t colour);                      // 1126
    platform::ColorRef GetTextBackgroundColour() const;                               // 1127
    std::uint32_t SetTextBarColour(std::uint32_t colour);                             // 1128
    platform::ColorRef GetTextBarColour() const;                                      // 1129
    int SetShowPercent(int show);                                                     // 1130
    int SetTextAlignment(int alignment);                                              // 1131: 0 left, 1 centre, 2 right
    void SetMarqueeSize(int percent);                                                 // 1132

    bool IsMarquee() const { return m_marquee; }
    // The text painted across the bar: the percentage, or the window text.
    QString DisplayText() const;
    // Where the bar is filled, in the client area less the frame.
    QRect BarRect() const;
    // The marquee limit: ((marquee size + 100) x upper + 0.5) / 100.
    int MarqueeLimit() const;
    // One marquee tick (timer 1).
    void MarqueeTick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Repaint();
    QRect Inner() const;

    bool m_vertical;
    int m_showPercent = 1;
    std::uint32_t m_barColour = kDefaultColour;
    std::uint32_t m_backColour = kDefaultColour;
    std::uint32_t m_textBackColour = kDefaultColour;
    std::uint32_t m_textBarColour = kDefaultColour;
    int m_alignment = 1;
    int m_position = 0;
    int m_step = 10;
    int m_lower = 0;
    int m_upper = 100;
    int m_marqueeSize = 20;
    bool m_marquee = false;
    QTimer* m_timer = nullptr;
};

// The marquee direction all bars share (+1 or -1).
extern int g_marqueeDirection;
