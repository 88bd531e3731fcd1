// CCOMMA: the floating dictation bar (dialog 457) and what the dictation session shows through it: the start
// pictures, the level bars, the frames around the target window and the help window's stage messages.
#pragma once

#include "morello2/app/control_ids.h"
#include "platform/input/input_service.h"
#include "platform/ui/dialog.h"

#include <QCursor>
#include <QPoint>
#include <QPointer>

#include <functional>

class QProgressBar;
class QString;
class TargetFrame;

// The pictures of the two start buttons (and of the reading bar's dictation picture).
enum class DictationPicture : int {
    Idle = 26230,
    Listening = 456,
    Ready = 2287,
    CommandIdle = 468,
    CommandListening1 = 469,
    CommandListening2 = 478,
};

// ---- the windows the dictation follows ----
// The user's working window: the last window in front that is none of the bars, the page or a window of ours that
// never takes the focus. The dictation gives it the foreground back.
extern platform::input::WindowId g_userWindow;
// Its copy, kept while the recognition page is launched.
extern platform::input::WindowId g_savedUserWindow;
// The window around which a coloured frame is drawn now, 0 for none.
extern platform::input::WindowId g_framedWindow;
// Puts the group back to its start values (tests).
void ResetDictationBarState();

class CCOMMA : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = dictbarid::kDialog;
    static constexpr int kIcon = 2240, kTargetCursor = 113;
    // Bitmap 476 is loaded with the others and shown nowhere.
    static constexpr int kUnusedPicture = 476;
    explicit CCOMMA(QWidget* parent = nullptr);
    ~CCOMMA() override;

    // Button 1346 (also the reading bar's 13224 and the "²" key): starts or stops dictation.
    void OnStartDictation(); // dictation_session_start.cpp
    // Button 13089: starts or stops voice commands.
    void OnStartVoiceCommands(); // dictation_session_start.cpp

    // Button 1348: ends the listening and hides the bar.
    void OnHideBar();
    // Button 1361: the recognition settings window, in front.
    void OnOpenRecognitionSettings();
    // Button 1362: the recognition manual of the program folder in the desktop's PDF viewer.
    void OnOpenRecognitionManual();
    // The context menu (815) at a point of the screen.
    void ShowContextMenu(const QPoint& screenPoint);

    // ---- the target drag (button 13082) ----
    // Starts the drag: the target pointer on the button, the mouse taken by the bar.
    void OnTargetButton();
    // One move of the drag: the window under the point is framed and picked.
    void TrackTarget(const QPoint& screenPoint);
    // The window a drag over this point would pick: the topmost window there, unless it is the bar itself (or a
    // window of the bar) or the window already framed; 0 when nothing is to change.
    platform::input::WindowId FindWindowUnderCursor(const QPoint& screenPoint);
    // The button released: the picked window becomes the fixed target ("Utiliser la cible" ticked) or receives
    // the editor's text (unticked).
    void OnTargetDrop();

    // After each press on the bar, the foreground goes back to the user's window (and a new one is taken).
    void FollowUserWindow();
    // True when the window is none the user works in: the bars, the recognition page, our windows without focus.
    bool IsBarOrPage(platform::input::WindowId window) const;

    // ---- state, in the order the bar keeps it ----
    platform::input::WindowId m_pickedWindow = 0; // the window picked with the target button
    int m_pickingTarget = 0;                      // 1 while a target drag runs
    QPoint m_dragPoint;                           // last screen point of a bar drag
    int m_screenWidth = 0, m_screenHeight = 0;
    int m_barWidth = 0, m_barHeight = 0;
    QCursor m_targetCursor;
    platform::input::WindowId m_hoverWindow = 0; // the window framed during the drag
    bool m_captureActive = false;                // the bar holds the mouse
    platform::input::WindowId m_lastUserWindow = 0;

    // The overlay that frames the window under the target during the drag.
    TargetFrame* HoverFrame() const;

protected:
    void OnInitDialog() override;
    void OnClose() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The editor's text (its selection, or all of it) pasted into another window through the clipboard.
    void PasteEditorTextInto(platform::input::WindowId window);

    bool m_movingByHand = false; // the left button went down on the bar's body: the bar follows the pointer
    QPointer<TargetFrame> m_hoverFrame;
};

// Gives a dialog the shared solid background of the bars and the recognition settings, RGB(200, 208, 222).
void SetDialogBackground(platform::ui::Dialog& dialog);
// True once a dialog has that background.
bool HasDialogBackground(const QWidget& dialog);
// Gives a progress bar the green of the level bars, RGB(0, 200, 0).
void SetProgressBarGreen(QProgressBar* bar);
// Opens the desktop's sound settings (the recording levels), or says that none is installed.
void OpenSoundPanel();
// The right-click menu of both bars (menu 815): its one item opens the sound settings.
void ShowSoundPanelMenu(QWidget* owner, const QPoint& screenPoint);
// Gives a bar that menu on a right click on its body or on any control that has no menu of its own; none while
// allowed() says no.
void AddSoundPanelMenu(QWidget& bar, std::function<bool()> allowed = {});

// The dictation button 1346 and the reading bar's dictation picture 13224 show this picture.
void SetDictationPicture(DictationPicture picture);
// The voice-command button 13089 shows this picture.
void SetVoiceCommandPicture(DictationPicture picture);
// What the two start buttons show now (tests and the screenshots).
DictationPicture DictationPictureShown();
DictationPicture VoiceCommandPictureShown();
// Both level bars (the dictation bar's 13226 and the reading bar's 13228) to this position, redrawn at once;
// green gives them step 1 and the colour RGB(0, 200, 0).
void SetLevelBars(int position, bool green = false);
// The window picked with the target button, or 0.
platform::input::WindowId PickedDictationWindow();
// Forgets the window framed during a target drag.
void ClearDictationHoverWindow();
// The cycle's frames: blue around the target window, red (own) around the program's own window in front.
void DrawDictationFrame(platform::input::WindowId window, bool own);
// Erases any frame drawn over the window.
void RefreshWindowArea(platform::input::WindowId window);
// The overlay of the cycle's frames (tests).
const TargetFrame* DictationFrame();
// Shows a stage message as the text of the help window (dialog 492).
void ShowDictationHelp(const QString& text);
