// CDialogToolBara: the floating reading bar that stays above every window without taking the focus, reads the
// editor or the application in front, records it as WAV, and drags a profile onto another window's text.
#pragma once

#include "morello2/app/control_ids.h"
#include "platform/input/input_service.h"
#include "platform/ui/dialog.h"

#include <QColor>
#include <QPointer>
#include <QRect>

#include <string>
#include <vector>

class CMorello2View;
class QTimer;
class QWidget;

// ---- the reading state the bar owns ----
extern platform::input::WindowId g_externalTargetWindow; // the application whose text is read; 0 for the editor
extern int g_wordOpenedByBar;                            // the word processor was opened through the bar's Word button
extern int g_readingFromWord;                            // the reading follows the word processor's selection

// The bar's picture ids: read (idle, reading), pause (idle, paused), Word (closed, open), 1221 (on, off), and
// the shrink button's pictures at full width and reduced.
inline constexpr int kReadIdlePicture = 179, kReadActivePicture = 952;
inline constexpr int kPauseIdlePicture = 257, kPausePausedPicture = 951;
inline constexpr int kWordClosedPicture = 184, kWordOpenPicture = 189;
inline constexpr int kOpenEditorOnPicture = 246, kOpenEditorOffPicture = 242;
inline constexpr int kFullWidthPicture = 398, kReducedPicture = 399;

// Puts the group back to its start values (tests).
void ResetReadingBarState();

// Where a window of the given frame goes so that it covers none of the rectangles to keep clear, inside the
// screen's area: where it is when it covers none; else the nearest place above, below, left or right of one of
// them that covers none; where it is when there is no such place.
QPoint PlaceClearOf(const QRect& frame, const std::vector<QRect>& keepClear, const QRect& area);

// The window that draws a frame around another application's window during the target drag: topmost, without
// focus, and transparent to the mouse, so the drag goes on over the window it frames.
class TargetFrame : public QWidget {
public:
    TargetFrame();
    // Frames a rectangle of the screen (an empty one hides the frame).
    void FrameRect(const QRect& screenRect);
    QRect Framed() const { return m_framed; }
    // The colour of the ring (blue at first).
    void SetColour(const QColor& colour);
    QColor Colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect m_framed;
    QColor m_colour{0, 0, 255};
};

class CDialogToolBara : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = readbarid::kDialog;
    explicit CDialogToolBara(QWidget* parent = nullptr);
    ~CDialogToolBara() override;

    // The profile combo's fixed items: the profiles start at item 4.
    static constexpr int kManageProfilesItem = 0, kNoAdaptItem = 2, kFirstProfileItem = 4;

    // ---- the buttons ----
    // Its picture of "Ouverture de l'éditeur au démarrage de la lecture" shows the synthesis window's box.
    void ShowOpenEditorOnRead();
    void OnReadText();
    void OnStopReading();
    void OnRepeat();
    void OnPauseResume();
    void OnGoToStart();
    void OnOpenWord();
    void OnShrinkEnlarge();
    void OnProfileChange();
    void OnRecordWave();
    void OnReadClipboard();
    void OnTargetClicked();

    // ---- called from elsewhere ----
    void CheckWordLink();
    // Shows the main window, in front, with the focus.
    void ShowEditor();
    // The read and pause buttons back to their idle pictures (the end of a reading).
    void ShowIdlePictures();
    // Copies the selection of the application in front into the reading document (or speaks it in direct
    // mode); with readAfter 1 the reading starts at once.
    void ReadExternalSelection(int readAfter);
    void CopyExternalToEnd(int readAfter);
    // Direct reading of the clipboard text, prepared as speech (lower case, liaisons, punctuation names).
    void SpeakExternalText();
    void RecordExternalSelectionToWave();

    // ---- the target drag ----
    void BeginTargetDrag();
    void TrackTarget(const QPoint& screenPoint);
    bool IsTargetCandidate(platform::input::WindowId window);
    void HighlightTarget(platform::input::WindowId window);
    void DrawTargetFrame(platform::input::WindowId window);
    void MoveCursorToTarget();
    void ShowProfileCombo(bool show);
    void DropTarget();

    // State for the frame and tests.
    bool IsReduced() const { return m_reduced; }
    int FullWidth() const { return m_fullWidth; }
    bool Tracking() const { return m_tracking; }
    platform::input::WindowId TargetWindow() const { return m_targetWindow; }
    const TargetFrame* Frame() const { return m_frame; }
    // True when the window belongs to this program (the bar, the main window or another of its windows).
    static bool IsOwnWindow(platform::input::WindowId window);
    // The bar above every application, but never over a window of the suite's other programs (the launcher,
    // the voice installer, the OCR program) nor over a dialog of this one: it moves out of their way while they
    // are shown, and goes back to where the pupil put it afterwards. Run every half second while it is shown.
    void GiveWayToSuiteWindows();
    // The rectangles on the screen, frames included, of the windows the bar gives way to.
    std::vector<QRect> SuiteWindowsToKeepClear() const;
    bool GivingWay() const { return m_givingWay; }

protected:
    void OnInitDialog() override;
    void OnClose() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The view the external readings write into: the reading document, made the active view.
    CMorello2View* ReadingView();
    void ApplyDefaultFormatting(CMorello2View& view);
    void SetReadButtonBorder(bool on);

    bool m_reduced = true;
    int m_fullWidth = 0;
    int m_height = 0;
    bool m_tracking = false;
    bool m_dragging = false;
    platform::input::WindowId m_underCursor = 0;
    platform::input::WindowId m_framedWindow = 0;
    platform::input::WindowId m_targetWindow = 0;
    QPointer<TargetFrame> m_frame;
    // Where the pupil put the bar, and where it was moved to give way (while it gives way).
    QPoint m_home;
    QPoint m_wayPlace;
    bool m_givingWay = false;
    QTimer* m_giveWayTimer = nullptr;
};
