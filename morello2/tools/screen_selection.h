// The zone selection of screen OCR: a frozen picture of the screen on which the pupil places and adjusts a
// rectangle, then starts the OCR program on it.
#pragma once

#include "platform/ui/dialog.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <string>
#include <vector>

// ---- the zone selection's state ----
extern int g_ocrZoneHandle;        // the part of the zone a drag changes: -1 none, 0 move, 1-4 corners, 5-8 edges
extern int g_ocrZoneDragging;      // a press hit the zone, a corner or an edge
extern QPoint g_ocrZonePressPoint; // last pointer position of a move drag; x = 0 means none
extern int g_ocrLaunched;          // the OCR program was started from the selection
extern int g_ocrPending;           // an OCR run waits for its result (the frame's poll clears it)

// The handles of the zone, as g_ocrZoneHandle holds them.
enum OcrZoneHandle {
    kHandleNone = -1,
    kHandleMove = 0,
    kHandleTopLeft = 1,
    kHandleBottomRight = 2,
    kHandleTopRight = 3,
    kHandleBottomLeft = 4,
    kHandleLeft = 5,
    kHandleRight = 6,
    kHandleTop = 7,
    kHandleBottom = 8,
};

// The zone never becomes narrower or lower than this, in pixels.
inline constexpr int kOcrZoneMinimumSize = 10;
// The selection's own timer of the automatic start, and its period.
inline constexpr unsigned kTimerAutoLaunch = 346;

// The OCR program's command line for a screen zone, as one text: the zone's left, top, right and bottom between
// double quotes after -s, then the output and language options.
std::string OcrZoneParameters(int left, int top, int right, int bottom);
// The same command line cut into the program's arguments (the quoted zone stays one argument).
std::vector<std::string> OcrZoneArguments(int left, int top, int right, int bottom);

// Starts the OCR of a zone given by the caller, without a selection: the OCR zone window is hidden, the zone
// stored, and the OCR program started on it (the frame's timer 347 takes the text into the active document).
void ShowOcrZoneAt(int left, int top, int right, int bottom);
// Shows the main window that a selection hid, where it was before.
void ShowMainWindowAgain();
// The OCR of the current zone without a selection; the reading bar is hidden until the frame's poll ends.
void RunOcrOnPresetZone();

// A picture of the screen.
class CScreenImage {
public:
    // Copies the rectangle of the screen; false when there is no screen or the copy failed.
    bool CaptureScreenRect(const QRect& rect);
    // The screen less the 40-pixel band at its bottom.
    bool CaptureScreen();
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
};

// The full-screen zone selection (dialog 7233, without controls) over a frozen screen picture.
class CScreenSelectionDialog : public platform::ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 7233;
    // The rectangle given by the creator is emptied; nothing else uses it.
    explicit CScreenSelectionDialog(QRect* rect, QWidget* parent = nullptr);

    // Before the selection runs: not launched, no idle tick, the hint shown, the main window hidden.
    void PrepareSelection();
    // Builds the dialog (capturing the screen) and runs it modally through the dialog seam; the result, or Cancel
    // when the screen could not be captured.
    int Run();

    // The gestures, in screen pixels (the dialog lies at the screen's top-left corner).
    void OnLButtonDown(const QPoint& point);
    void OnMouseMove(const QPoint& point, bool leftButtonHeld);
    void OnLButtonUp();
    void OnLButtonDblClk();
    void OnRButtonUp();
    // The OCR of the zone as a double click starts it, but with the preset-zone poll 347 and the waiting window
    // in the middle of the screen; for a selection that is never shown.
    void RunOcrOnSelection();

    bool HintVisible() const { return m_hintVisible; }
    int IdleTicks() const { return m_idleTicks; }
    int IdleLimit() const { return m_idleLimit; }
    const CScreenImage& Picture() const { return m_picture; }
    // The hint line drawn above the zone, by the launch and cancel gestures chosen in the OCR settings.
    QString HintText() const;

protected:
    void OnInitDialog() override;
    void OnTimer(unsigned id) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Starts the OCR program on the zone, arms the frame's poll and ends the selection.
    void StartOcr(unsigned pollTimer = 345);
    // Redraws the whole dialog at once.
    void RedrawNow();

    CScreenImage m_picture;
    bool m_hintVisible = true;
    bool m_captureFailed = false;
    int m_idleTicks = 0;
    int m_idleLimit = 0;
};
