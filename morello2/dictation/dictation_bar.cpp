// The dictation bar's window: its buttons, its place above the other windows without the focus, the user's window
// it hands the foreground back to, moving it by its body, its context menu, its close, and the shared background.
#include "morello2/dictation/dictation_bar.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/dictation/dictation_page.h"
#include "morello2/dictation/dictation_session.h"
#include "morello2/frame/main_frame.h"
#include "morello2/speech/reading_bar.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/system/cp1252.h"
#include "platform/system/outside_programs.h"
#include "platform/system/process.h"
#include "platform/ui/cursors.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/images.h"
#include "platform/ui/menus.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>

#include <memory>

namespace {

// Where the bar first shows, and the size of its level bar.
constexpr int kStartX = 5;
constexpr int kStartY = 80;
constexpr int kLevelWidth = 36;
constexpr int kLevelHeight = 10;
// The shared background of the bars and the recognition settings.
const QColor kDialogBackground(200, 208, 222);
const char* const kBackgroundMark = "tellaroDialogBackground";
// The manual of the recognition, in the program folder.
constexpr const char* kManualName = "manuel-utilisateurPXTLRECO.pdf";

bool MarkerInProgramFolder(const char* name) {
    return FileExists(g_appFolder + "/" + name);
}

QWidget* OwnWidgetOf(platform::input::WindowId window) {
    if (!window) return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->internalWinId() == window) return widget;
    return nullptr;
}

} // namespace

// ---- shared helpers ----

void SetDialogBackground(platform::ui::Dialog& dialog) {
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, kDialogBackground);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
    dialog.setProperty(kBackgroundMark, true);
}

bool HasDialogBackground(const QWidget& dialog) {
    return dialog.property(kBackgroundMark).toBool() && dialog.autoFillBackground() &&
           dialog.palette().color(QPalette::Window) == kDialogBackground;
}

void SetProgressBarGreen(QProgressBar* bar) {
    if (!bar) return;
    QPalette palette = bar->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Highlight, QColor(0, 200, 0));
    bar->setPalette(palette);
}

void OpenSoundPanel() {
    // The desktop's mixer stands for the system's sound panel: its input devices hold the microphone's level.
    if (const std::optional<platform::OutsideProgram> mixer = platform::FindOutsideProgram("control.exe")) {
        if (platform::Processes().StartDetached(mixer->program, mixer->arguments, g_appFolder) != 0) return;
    }
    platform::ui::Warning(QString::fromUtf8("Aucun panneau de réglage du son n'est installé sur cet ordinateur.\n\n"
                                            "Installez le mélangeur de son « pavucontrol » pour régler le micro."));
}

void ShowSoundPanelMenu(QWidget* owner, const QPoint& screenPoint) {
    const std::optional<platform::ui::MenuTemplate> menu = platform::ui::LoadMenuTemplate(dictbarmenuid::kMenu);
    if (!menu || menu->items.empty()) return;
    std::unique_ptr<QMenu> popup(platform::ui::BuildMenu(menu->items, owner));
    if (platform::ui::TrackPopupMenu(*popup, screenPoint) == dictbarmenuid::kSoundPanel) OpenSoundPanel();
}

void AddSoundPanelMenu(QWidget& bar, std::function<bool()> allowed) {
    bar.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&bar, &QWidget::customContextMenuRequested, &bar,
                     [&bar, allowed = std::move(allowed)](const QPoint& point) {
                         if (!allowed || allowed()) ShowSoundPanelMenu(&bar, bar.mapToGlobal(point));
                     });
}

// ---- the bar ----

CCOMMA::CCOMMA(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    using platform::ui::Notify;
    On(Notify::Clicked, dictbarid::kStartDictation, [this] { OnStartDictation(); });
    On(Notify::Clicked, dictbarid::kStartCommands, [this] { OnStartVoiceCommands(); });
    On(Notify::Clicked, dictbarid::kHide, [this] { OnHideBar(); });
    On(Notify::Clicked, dictbarid::kMinimise, [this] { showMinimized(); });
    On(Notify::Clicked, dictbarid::kSettings, [this] { OnOpenRecognitionSettings(); });
    // No menu while the target is dragged.
    AddSoundPanelMenu(*this, [this] { return !m_pickingTarget; });
    On(Notify::Clicked, dictbarid::kManual, [this] { OnOpenRecognitionManual(); });
    On(Notify::Clicked, dictbarid::kTarget, [this] { OnTargetButton(); });
    // A bar over other applications: above them, never taking the focus from the one being dictated into; its
    // tooltips show although it is never the active window.
    setWindowFlag(Qt::Tool, true);
    SetStayOnTop(true);
    SetNoActivate(true);
    setAttribute(Qt::WA_AlwaysShowToolTips, true);
}

CCOMMA::~CCOMMA() {
    delete m_hoverFrame;
}

void CCOMMA::OnInitDialog() {
    setWindowIcon(platform::ui::IconById(kIcon));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        m_screenWidth = screen->geometry().width();
        m_screenHeight = screen->geometry().height();
    }
    // The seven images, drawn once and kept by the image table.
    for (int picture : {int(DictationPicture::Idle), int(DictationPicture::Listening), int(DictationPicture::Ready),
                        int(DictationPicture::CommandIdle), int(DictationPicture::CommandListening1),
                        int(DictationPicture::CommandListening2), kUnusedPicture})
        platform::ui::PictureById(picture);
    SetPicture(dictbarid::kStartDictation, int(DictationPicture::Idle));
    SetPicture(dictbarid::kStartCommands, int(DictationPicture::CommandIdle));
    ShowControl(dictbarid::kStartCommands, false);
    if (const std::optional<platform::ui::DrawnCursor> cursor = platform::ui::CursorById(kTargetCursor))
        m_targetCursor = cursor->frames.front();
    else
        m_targetCursor = QCursor(Qt::CrossCursor);
    ShowControl(dictbarid::kTarget, true);
    // The target hides while it is dragged; its place stays, so the bar keeps its size and the buttons their place.
    if (QWidget* target = Control(dictbarid::kTarget)) {
        QSizePolicy policy = target->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        target->setSizePolicy(policy);
    }
    // A narrow bar: its buttons close together, the level bar no wider than they are.
    if (auto* level = ControlAs<QProgressBar>(dictbarid::kLevel)) {
        level->setFixedSize(kLevelWidth, kLevelHeight);
        level->setMinimum(0);
        level->setMaximum(100);
    }
    if (layout()) {
        layout()->setContentsMargins(4, 4, 4, 4);
        layout()->setSpacing(3);
        // The bar keeps the size of its buttons, also when the voice-command button shows or hides.
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    // Presses on the bar and its buttons are seen first, as every message of the bar is.
    installEventFilter(this);
    for (int id : ControlIds())
        if (QWidget* control = Control(id)) control->installEventFilter(this);
    SetDialogBackground(*this);
    adjustSize();
    m_barWidth = width();
    m_barHeight = height();
    move(kStartX, kStartY);
}

TargetFrame* CCOMMA::HoverFrame() const {
    return m_hoverFrame;
}

bool CCOMMA::IsBarOrPage(platform::input::WindowId window) const {
    if (!window) return true;
    if (window == internalWinId()) return true;
    if (ReadingBar && window == ReadingBar->internalWinId()) return true;
    if (QWidget* own = OwnWidgetOf(window)) {
        // The waiting window, the frames, the tooltips: windows of ours that the user never works in.
        if (own->windowFlags() & Qt::WindowDoesNotAcceptFocus) return true;
        if (own->testAttribute(Qt::WA_TransparentForMouseEvents)) return true;
        if (own->parentWidget() == this) return true;
        return false;
    }
    const QString title = platform::input::Input().WindowTitle(window);
    return title.startsWith(QLatin1String(kRecognitionPageTitle)) ||
           title.startsWith(QLatin1String(kMicrophoneTestTitle));
}

void CCOMMA::FollowUserWindow() {
    if (m_pickingTarget) return;
    platform::input::InputService& input = platform::input::Input();
    const platform::input::WindowId front = input.ForegroundWindow();
    if (front && !IsBarOrPage(front) && !input.WindowGeometry(front).isEmpty()) {
        g_userWindow = front;
        m_lastUserWindow = front;
        return;
    }
    // Nothing of the user's has the focus (the press went to the bar): the last window of the user gets it back.
    if (m_lastUserWindow && m_lastUserWindow != front && !input.WindowGeometry(m_lastUserWindow).isEmpty())
        input.ActivateWindow(m_lastUserWindow);
}

bool CCOMMA::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) FollowUserWindow();
    return platform::ui::Dialog::eventFilter(watched, event);
}

// ---- the buttons ----

void CCOMMA::OnHideBar() {
    StopDictation(1);
    HideWindow();
}

void CCOMMA::OnOpenRecognitionSettings() {
    CCABR2* settings = RecognitionSettingsWindow;
    if (!settings) return;
    settings->ShowWindow();
}

void CCOMMA::OnOpenRecognitionManual() {
    const std::string manual = g_appFolder + "/" + kManualName;
    if (!FileExists(manual)) {
        platform::ui::Warning(QString::fromUtf8("Le manuel de la reconnaissance vocale est introuvable :\n") +
                              platform::FromCp1252(manual));
        return;
    }
    // The desktop's PDF viewer stands for the portable viewer; the manual is its one argument, never a command.
    if (const std::optional<platform::OutsideProgram> viewer = platform::FindOutsideProgram("PDFXCview.exe")) {
        std::vector<std::string> arguments = viewer->arguments;
        arguments.push_back(manual);
        if (platform::Processes().StartDetached(viewer->program, arguments, g_appFolder) != 0) return;
    }
    if (!OpenWithDesktop(manual))
        platform::ui::Warning(QString::fromUtf8("Aucun lecteur de documents PDF n'est installé."));
}

void CCOMMA::ShowContextMenu(const QPoint& screenPoint) {
    ShowSoundPanelMenu(window(), screenPoint);
}

// ---- moving the bar by its body ----

void CCOMMA::mousePressEvent(QMouseEvent* event) {
    // A press on a button that the button left to the bar does not move the bar: only its body does.
    if (m_pickingTarget || event->button() != Qt::LeftButton || childAt(event->pos())) {
        platform::ui::Dialog::mousePressEvent(event);
        return;
    }
    // The bar follows the pointer itself: a window manager's move would hold the keyboard after a quick click.
    m_dragPoint = event->globalPos();
    m_movingByHand = true;
    event->accept();
}

void CCOMMA::mouseMoveEvent(QMouseEvent* event) {
    if (m_pickingTarget) {
        TrackTarget(event->globalPos());
        return;
    }
    if (!m_movingByHand || event->buttons() != Qt::LeftButton) return;
    const QPoint step = event->globalPos() - m_dragPoint;
    const QPoint place = pos() + step;
    // The bar stays where it can be seen and caught again.
    if (place.x() > 0 && place.y() > 0 && place.x() < m_screenWidth && place.y() < m_screenHeight) {
        move(place);
        m_dragPoint = event->globalPos();
    }
}

void CCOMMA::mouseReleaseEvent(QMouseEvent* event) {
    if (m_captureActive && event->button() == Qt::LeftButton) {
        OnTargetDrop();
        return;
    }
    m_movingByHand = false;
    platform::ui::Dialog::mouseReleaseEvent(event);
}

// ---- closing ----

void CCOMMA::OnClose() {
    const bool standsForTheProgram = MarkerInProgramFolder("cext12") || MarkerInProgramFolder("cext13");
    if (!standsForTheProgram && ReadingBar && ReadingBar->isVisible()) {
        HideWindow();
        return;
    }
    CloseRecognitionBrowser();
    SetDictationPicture(DictationPicture::Idle);
    HideWindow();
    // With the main window kept hidden, this bar is the program: closing it ends the program, without the
    // question.
    if (standsForTheProgram && g_mainFrame) {
        const int asked = g_quitWithoutAsking;
        g_quitWithoutAsking = 1;
        g_mainFrame->OnClose();
        g_quitWithoutAsking = asked;
    }
}
