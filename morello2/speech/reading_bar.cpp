// The reading bar's window and buttons: reading the editor or the application in front, stop, pause, back to the
// start, the Word link, the width, the profile combo, and the frame drawn around a window during the target drag.
#include "morello2/speech/reading_bar.h"

#include "morello2/adaptation/profiles.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/morello2_view.h"
#include "morello2/dictation/dictation_bar.h"
#include "morello2/documents/word_automation.h"
#include "morello2/frame/main_frame.h"
#include "morello2/speech/reading_segments.h"
#include "morello2/speech/reading_state.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/ui/dialog_service.h"

#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

platform::input::WindowId g_externalTargetWindow = 0;
int g_wordOpenedByBar = 0;
int g_readingFromWord = 0;

void ResetReadingBarState() {
    g_externalTargetWindow = 0;
    g_wordOpenedByBar = 0;
    g_readingFromWord = 0;
}

namespace {

// Where the bar first shows, and how much narrower it is reduced.
constexpr int kStartX = 145;
constexpr int kStartY = 5;
constexpr double kReducedRatio = 1.6;
// The width of the frame drawn around a target window.
constexpr int kTargetFrameWidth = 2;

void ActivateOtherApplication(platform::input::WindowId window) {
    if (window) platform::input::Input().ActivateWindow(window);
}

// Gives the application that was read the foreground back and forgets it.
void GiveTargetBack() {
    ActivateOtherApplication(g_externalTargetWindow);
    g_externalTargetWindow = 0;
}

} // namespace

// ---- the target frame ----

TargetFrame::TargetFrame()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::X11BypassWindowManagerHint) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setWindowTitle(QStringLiteral("Cible"));
}

void TargetFrame::FrameRect(const QRect& screenRect) {
    m_framed = screenRect;
    if (screenRect.isEmpty()) {
        hide();
        return;
    }
    setGeometry(screenRect);
    // Only the ring is part of the window, so the framed window stays visible and clickable inside it without
    // a compositing manager.
    const QRect inner = rect().adjusted(kTargetFrameWidth, kTargetFrameWidth, -kTargetFrameWidth, -kTargetFrameWidth);
    setMask(QRegion(rect()).subtracted(QRegion(inner)));
    show();
    raise();
    update();
}

void TargetFrame::SetColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void TargetFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
}

// ---- out of the way of the suite's windows ----

QPoint PlaceClearOf(const QRect& frame, const std::vector<QRect>& keepClear, const QRect& area) {
    const auto covers = [&](const QRect& place) {
        return std::any_of(keepClear.begin(), keepClear.end(), [&](const QRect& k) { return place.intersects(k); });
    };
    if (!covers(frame)) return frame.topLeft();
    // A little room between the bar and the window it leaves clear.
    constexpr int kGap = 4;
    std::vector<QPoint> candidates;
    for (const QRect& k : keepClear) {
        candidates.push_back({frame.x(), k.top() - kGap - frame.height()});
        candidates.push_back({frame.x(), k.bottom() + 1 + kGap});
        candidates.push_back({k.left() - kGap - frame.width(), frame.y()});
        candidates.push_back({k.right() + 1 + kGap, frame.y()});
    }
    std::optional<QPoint> best;
    for (QPoint candidate : candidates) {
        if (!area.isEmpty()) {
            candidate.setX(
                std::clamp(candidate.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
            candidate.setY(
                std::clamp(candidate.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
        }
        if (covers(QRect(candidate, frame.size()))) continue;
        if (!best || (candidate - frame.topLeft()).manhattanLength() < (*best - frame.topLeft()).manhattanLength())
            best = candidate;
    }
    return best.value_or(frame.topLeft());
}

std::vector<QRect> CDialogToolBara::SuiteWindowsToKeepClear() const {
    // The suite's programs whose windows hold buttons the pupil or the teacher must reach.
    static const char* const kSuitePrograms[] = {"Portalis", "Fenwoll", "Lumiscan"};
    // The window manager's frame around a window's contents: its title bar above, a border around.
    constexpr int kTitle = 32, kBorder = 6;
    std::vector<QRect> keep;
    platform::input::InputService& input = platform::input::Input();
    for (const platform::input::WindowId window : input.TopLevelWindows()) {
        if (IsOwnWindow(window)) continue;
        const QString windowClass = input.WindowClass(window);
        if (std::none_of(std::begin(kSuitePrograms), std::end(kSuitePrograms), [&](const char* name) {
                return windowClass.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
            }))
            continue;
        const QRect contents = input.WindowGeometry(window);
        if (!contents.isEmpty()) keep.push_back(contents.adjusted(-kBorder, -kTitle, kBorder, kBorder));
    }
    // This program's own dialogs that wait for an answer.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != this && widget->isVisible() && !widget->isMinimized() && widget->isModal())
            keep.push_back(widget->frameGeometry());
    return keep;
}

void CDialogToolBara::GiveWayToSuiteWindows() {
    if (!isVisible() || isMinimized() || m_tracking || m_dragging) return;
    const QPoint here = frameGeometry().topLeft();
    // Moved by the pupil (more than the window manager's rounding): that is the bar's place from now on.
    if (!m_givingWay || (here - m_wayPlace).manhattanLength() > 8) {
        m_home = here;
        m_givingWay = false;
    }
    const QRect area = screen() ? screen()->availableGeometry() : QRect();
    const QPoint target = PlaceClearOf(QRect(m_home, frameGeometry().size()), SuiteWindowsToKeepClear(), area);
    if (target == m_home) {
        if (m_givingWay) move(m_home);
        m_givingWay = false;
        return;
    }
    if ((target - here).manhattanLength() > 8) move(target);
    m_wayPlace = target;
    m_givingWay = true;
}

// ---- the bar ----

CDialogToolBara::CDialogToolBara(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    using platform::ui::Notify;
    AddSoundPanelMenu(*this);
    On(Notify::Clicked, readbarid::kRead, [this] { OnReadText(); });
    On(Notify::Clicked, readbarid::kStop, [this] { OnStopReading(); });
    On(Notify::Clicked, readbarid::kRepeat, [this] { OnRepeat(); });
    On(Notify::Clicked, readbarid::kReadClipboard, [this] { OnReadClipboard(); });
    On(Notify::Clicked, readbarid::kRecordWave, [this] { OnRecordWave(); });
    On(Notify::Clicked, readbarid::kSettings, [] {
        if (g_mainFrame) g_mainFrame->ShowSynthesisSettings();
    });
    On(Notify::Clicked, readbarid::kWord, [this] { OnOpenWord(); });
    for (int id : {readbarid::kMinimise, readbarid::kMinimise2})
        On(Notify::Clicked, id, [this] { showMinimized(); });
    On(Notify::Clicked, readbarid::kOpenEditorOnRead, [this] {
        DialogSynt* synthesis = SynthesisSettingsWindow;
        if (!synthesis) return;
        const bool on = !synthesis->IsChecked(synthid::kOpenEditorOnReading);
        synthesis->SetCheck(synthid::kOpenEditorOnReading, on);
        ShowOpenEditorOnRead();
        if (g_mainFrame) g_mainFrame->SaveDefaultConfiguration();
    });
    On(Notify::Clicked, readbarid::kPause, [this] { OnPauseResume(); });
    On(Notify::Clicked, readbarid::kGoToStart, [this] { OnGoToStart(); });
    On(Notify::Clicked, readbarid::kShrink, [this] { OnShrinkEnlarge(); });
    // The application in front zoomed out and in (the mouse wheel goes where the pointer is).
    for (const auto& [id, enlarge] : {std::pair{readbarid::kZoomOut, false}, std::pair{readbarid::kZoomIn, true}})
        On(Notify::Clicked, id, [enlarge = enlarge] {
            if (CMorello2View* view = GetActiveEditView()) view->ZoomForegroundWindow(enlarge);
        });
    On(Notify::Clicked, readbarid::kOcr, [] {
        if (g_mainFrame) g_mainFrame->OnOcrZone();
    });
    On(Notify::SelChange, readbarid::kProfileCombo, [this] { OnProfileChange(); });
    On(Notify::Clicked, readbarid::kTarget, [this] { OnTargetClicked(); });
    // The dictation picture starts and stops the dictation as the dictation bar's own button does.
    On(Notify::Clicked, readbarid::kDictation, [] {
        if (RecognitionBar) RecognitionBar->OnStartDictation();
    });
    // A bar over other applications: above them, never taking the focus from the one being read.
    setWindowFlag(Qt::Tool, true);
    SetStayOnTop(true);
    SetNoActivate(true);
    // Any empty spot of the bar moves it.
    SetMovedByAnySpot(true);
    m_giveWayTimer = new QTimer(this);
    m_giveWayTimer->setInterval(500);
    connect(m_giveWayTimer, &QTimer::timeout, this, [this] { GiveWayToSuiteWindows(); });
    m_giveWayTimer->start();
}

CDialogToolBara::~CDialogToolBara() {
    delete m_frame;
}

void CDialogToolBara::OnInitDialog() {
    m_reduced = true;
    ShowProfileCombo(true);
    adjustSize();
    m_fullWidth = width();
    m_height = height();
    // The controls lie on a strip of the full width, which the bar takes from its own layout: the reduced bar
    // shows its first controls where they are at full width and cuts off the others, where a layout would
    // squeeze the widest of them (the profile combo) under the buttons beside it.
    if (QLayout* controls = layout()) {
        auto* strip = new QWidget(this);
        strip->setLayout(controls);
        strip->setGeometry(0, 0, m_fullWidth, m_height);
        strip->show();
    }
    setMinimumSize(0, 0);
    move(kStartX, kStartY);
    resize(int(m_fullWidth / kReducedRatio), m_height);
    SetPicture(readbarid::kShrink, kReducedPicture);
    m_tracking = m_dragging = false;
    m_underCursor = m_framedWindow = m_targetWindow = 0;
    if (ItemCount(readbarid::kProfileCombo) > kFirstProfileItem) SetCurSel(readbarid::kProfileCombo, kFirstProfileItem);
    SetDialogBackground(*this);
}

bool CDialogToolBara::IsOwnWindow(platform::input::WindowId window) {
    if (!window) return false;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->internalWinId() == window) return true;
    return false;
}

void CDialogToolBara::ShowOpenEditorOnRead() {
    const DialogSynt* synthesis = SynthesisSettingsWindow;
    const bool on = synthesis && synthesis->IsChecked(synthid::kOpenEditorOnReading);
    SetPicture(readbarid::kOpenEditorOnRead, on ? kOpenEditorOnPicture : kOpenEditorOffPicture);
}

void CDialogToolBara::OnReadText() {
    g_readingFromBar = 1;
    if (g_speakingState != 0) return;
    if (g_readingPaused) g_resumeAfterPause = 1;
    g_readingPaused = 0;
    SetPicture(readbarid::kPause, kPauseIdlePicture);
    SetPicture(readbarid::kRead, kReadActivePicture);
    CheckWordLink();
    if (g_mainFrame) g_mainFrame->SetReadingButtons(1, 0, 0);
    g_readingFromWord = g_wordOpenedByBar && WordAutomationInstance ? 1 : 0;
    const platform::input::WindowId front = platform::input::Input().ForegroundWindow();
    if (front == 0) {
        // Nothing has the focus: there is no text to copy, and the keys would go nowhere.
        ShowIdlePictures();
        if (g_mainFrame) g_mainFrame->SetReadingButtons(0, 0, 0);
        platform::ui::Warning(QString::fromUtf8("Aucune application n'est au premier plan : cliquez dans le texte à "
                                                "lire, puis sur le bouton de lecture."));
        return;
    }
    if (!IsOwnWindow(front)) {
        g_externalTargetWindow = front;
        ReadExternalSelection(1);
        return;
    }
    g_externalTargetWindow = 0;
    g_readingFromWord = 0;
    if (CMorello2View* view = GetActiveEditView()) view->ReadRange(-3, 0);
}

void CDialogToolBara::OnStopReading() {
    GiveTargetBack();
    ShowIdlePictures();
    CheckWordLink();
    if (g_mainFrame) {
        g_mainFrame->SetReadingButtons(0, 0, 0);
        g_mainFrame->StopReading();
    }
}

void CDialogToolBara::OnRepeat() {
    CheckWordLink();
    if (CMorello2View* view = GetActiveEditView()) view->RepeatLastReading();
}

void CDialogToolBara::OnPauseResume() {
    const bool wasPaused = g_readingPaused != 0;
    // The stop forgets that another application's text is waiting in the editor; resuming needs it.
    const int externalPaused = g_externalReadingPaused;
    if (g_mainFrame) g_mainFrame->OnStopReading();
    if (!wasPaused) {
        g_readingPaused = 1;
        GiveTargetBack();
        CheckWordLink();
        SetPicture(readbarid::kPause, kPausePausedPicture);
        SetPicture(readbarid::kRead, kReadIdlePicture);
        if (g_mainFrame) g_mainFrame->SetReadingButtons(0, 0, 1);
        // The text is still in the editor: the next read goes on from there.
        g_externalReadingPaused = 1;
        return;
    }
    g_resumeAfterPause = 1;
    g_externalReadingPaused = externalPaused;
    OnReadText();
}

void CDialogToolBara::OnGoToStart() {
    GiveTargetBack();
    CheckWordLink();
    g_externalReadingPaused = 0;
    ShowIdlePictures();
    if (g_mainFrame) {
        g_mainFrame->SetReadingButtons(0, 0, 0);
        g_mainFrame->PauseReading();
    }
    g_readingPaused = 0;
    if (CMorello2View* view = GetActiveEditView()) {
        view->setFocus();
        view->SetSel(0, 0);
    }
}

void CDialogToolBara::ShowIdlePictures() {
    SetPicture(readbarid::kPause, kPauseIdlePicture);
    SetPicture(readbarid::kRead, kReadIdlePicture);
}

void CDialogToolBara::CheckWordLink() {
    auto dropLink = [this] {
        g_wordOpenedByBar = 0;
        SetPicture(readbarid::kWord, kWordClosedPicture);
        if (g_mainFrame) g_mainFrame->SetWordButtonState(0);
    };
    if (WordAutomationInstance) {
        if (WordAutomationInstance->SetVisible(true) != kAutomationOk) {
            // The word processor went away.
            WordAutomationInstance = nullptr;
            dropLink();
        }
        return;
    }
    if (g_wordOpenedByBar) dropLink();
}

void CDialogToolBara::OnOpenWord() {
    if (g_wordOpenedByBar) {
        SetPicture(readbarid::kWord, kWordClosedPicture);
        g_wordOpenedByBar = 0;
        if (g_mainFrame) g_mainFrame->SetWordButtonState(0);
        if (WordAutomationInstance) {
            WordAutomationInstance->CloseDocument();
            WordAutomationInstance->Quit();
            WordAutomationInstance = nullptr;
        }
        return;
    }
    SetPicture(readbarid::kWord, kWordOpenPicture);
    g_wordOpenedByBar = 1;
    if (g_mainFrame) g_mainFrame->SetWordButtonState(1);
    if (CMorello2View* view = GetActiveEditView()) view->OnLaunchWord();
    // No word processor can be driven here: the link falls back to closed at once.
    CheckWordLink();
}

void CDialogToolBara::OnShrinkEnlarge() {
    const QRect place = geometry();
    m_reduced = !m_reduced;
    const int width = m_reduced ? int(m_fullWidth / kReducedRatio) : m_fullWidth;
    SetPicture(readbarid::kShrink, m_reduced ? kReducedPicture : kFullWidthPicture);
    setGeometry(place.x(), place.y(), width, place.height());
}

void CDialogToolBara::OnProfileChange() {
    const int item = CurSel(readbarid::kProfileCombo);
    const int current = g_currentProfile + kFirstProfileItem;
    if (item >= kFirstProfileItem) {
        if (ProfilesWindow)
            ProfilesWindow->SelectProfile(item - kFirstProfileItem);
        else
            g_currentProfile = item - kFirstProfileItem;
    } else if (item == kManageProfilesItem) {
        SetCurSel(readbarid::kProfileCombo, current);
        if (ProfilesWindow) ProfilesWindow->ShowWindow();
    } else if (item != kNoAdaptItem) {
        // A separator line.
        SetCurSel(readbarid::kProfileCombo, current);
    }
    if (ProfilesWindow) SaveProfiles(-1, std::string());
}

void CDialogToolBara::ShowEditor() {
    CMainFrame* frame = g_mainFrame;
    if (!frame) return;
    if (frame->isMaximized())
        frame->show();
    else
        frame->showNormal();
    frame->raise();
    frame->activateWindow();
    // A window manager may refuse a program its own activation; asked as the user's pager, it gives it.
    if (frame->internalWinId()) platform::input::Input().ActivateWindow(frame->internalWinId());
    if (CMorello2View* view = GetActiveEditView()) view->setFocus();
}

void CDialogToolBara::OnClose() {
    HideWindow();
    if (CMorello2View* view = GetActiveEditView()) view->setFocus();
}

void CDialogToolBara::ShowProfileCombo(bool show) {
    ShowControl(readbarid::kProfileCombo, show);
}

void CDialogToolBara::mousePressEvent(QMouseEvent* event) {
    if (m_tracking) return;
    platform::ui::Dialog::mousePressEvent(event);
}

void CDialogToolBara::mouseMoveEvent(QMouseEvent* event) {
    if (m_tracking) {
        TrackTarget(event->globalPos());
        return;
    }
    platform::ui::Dialog::mouseMoveEvent(event);
}

void CDialogToolBara::mouseReleaseEvent(QMouseEvent* event) {
    if (m_tracking && event->button() == Qt::LeftButton) {
        DropTarget();
        return;
    }
    platform::ui::Dialog::mouseReleaseEvent(event);
}
