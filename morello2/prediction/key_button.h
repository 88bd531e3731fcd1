// CButtonK: one key, prediction label or picture button of the on-screen keyboard. It draws the key's picture
// for its state (our own key pictures, named by the resource numbers of the keyboard's layout), paints the
// prediction labels in their colours and font, and times the pointer's rest on it: a short rest asks for the
// key's name to be read, a longer one clicks the key (dwell click).
#pragma once

#include "platform/richedit/formats.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QTimer;

// The pictures of a key, in the order the key keeps them.
enum KeyPictureSlot {
    kShiftedHoverPicture,
    kShiftedPicture,
    kHoverPicture,
    kNormalPicture,
    kLatchedPicture,
    kDigitLayerHoverPicture,
    kDigitLayerPicture,
    kAltLayerHoverPicture,
    kAltLayerPicture,
    kHighlightedPicture,
    kHighlightedShiftedPicture,
    kKeyPictureSlots
};

// Draws picture `pictureId` of key `index` (0 to 80 keys, 86 add-word, 87 turbo) into a rectangle: a key cap in
// the colour of the picture's kind (normal, under the pointer, shifted, second layer, latched, highlighted) with
// the text the key types in that state. An id that names no picture of that key draws a blank cap.
class QPainter;
class QRect;
void DrawKeyPicture(QPainter& painter, const QRect& rect, int pictureId, int index);

class CButtonK : public QWidget {
public:
    explicit CButtonK(QWidget* parent = nullptr);
    ~CButtonK() override;

    // The control id (500 + index) and the function a click calls with it.
    int controlId = 0;
    std::function<void(int id)> onClick;

    // Members of the key.
    int fontHeight = 16;
    QString fontFace = QStringLiteral("Arial");
    int hoverTimersArmed = 0;
    int readPending = 0;
    int notHovering = 1;
    int index = -1;
    int highlighted = 0;
    int highlightEnabled = 1;
    int dwellEnabled = 0;
    int readEnabled = 1;
    int altLayer = 0;
    int shifted = 0;
    int latched = 0;
    int digitLayer = 0;
    int hot = 0;
    std::array<int, kKeyPictureSlots> pictures{};
    double hoverStart = 0, dwellDeadline = 0, readDeadline = 0, now = 0;
    double dwellDelay = 2.0;
    double readDelay = 0.5;
    platform::ColorRef backColour = platform::Rgb(255, 255, 0);
    platform::ColorRef textColour = platform::Rgb(0, 0, 255);
    platform::ColorRef savedBackColour = platform::Rgb(255, 255, 0);
    platform::ColorRef savedTextColour = platform::Rgb(0, 0, 255);

    bool IsLabel() const { return index >= 81 && index <= 85; }
    // The label's text (prediction labels).
    void SetLabelText(const QString& text);
    QString LabelText() const { return m_text; }
    // The picture shown now.
    int ShownPicture() const { return m_shown; }
    void ShowPicture(int pictureId);

    void ShowStateImage();
    void SetScanHighlight(bool on);
    void SetBackColour(platform::ColorRef colour);
    void SetTextColour(platform::ColorRef colour);
    void ApplyFont();
    void StartHoverTimers();
    void EndHover();
    // A click as the mouse, the dwell timer or the scanning makes it: the keyboard's command of this control.
    void Click();
    // The pointer's rest, as the mouse makes it (tests drive it too).
    void PointerEntered();
    // One tick of the hover timer (every 100 ms while armed).
    void HoverTick();
    // The picture of the current state, and of its pointer-over form.
    int StatePicture() const;
    int HoverPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Seconds on a clock that only moves forward (a change of day, month or clock time never stops a rest).
    double Now() const;
    void ShowHotColours();

    QString m_text;
    int m_shown = 0;
    bool m_pressed = false;
    QTimer* m_timer = nullptr;
    QElapsedTimer m_clock;
};
