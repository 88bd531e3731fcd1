// The zone selection of screen OCR: the screen picture, the handles of the zone, the gestures that adjust it, start
// the OCR program or cancel, and the OCR zone window's selection command.
#include "morello2/tools/screen_selection.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/frame/frame_waits.h"
#include "morello2/frame/main_frame.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/input/input_service.h"
#include "platform/input/virtual_keys.h"
#include "platform/ui/dialog_service.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

#include <array>
#include <cmath>
#include <cstdio>

int g_ocrZoneHandle = kHandleNone;
int g_ocrZoneDragging = 0;
QPoint g_ocrZonePressPoint;
int g_ocrLaunched = 0;
int g_ocrPending = 0;

namespace {

// Hiding the main window takes a moment before the screen shows what lies below it.
constexpr int kHideSettleMs = 333;
// The frozen picture stays on the screen this long after the OCR program started, so that it reads the zone as
// the pupil chose it.
constexpr int kOcrStartHoldMs = 2000;
constexpr int kOcrPollPeriodMs = 100;
constexpr int kAutoLaunchPeriodMs = 100;
// Idle ticks before the automatic start, by the item of combo 13194 ("Désactivé", 3 s, 5 s, 10 s).
constexpr std::array<int, 4> kIdleLimits{0, 30, 50, 100};
// A press this close to a corner takes it; edges take a band of this half width.
constexpr double kCornerReach = 30.0;
constexpr int kEdgeBand = 15;
constexpr int kMiddleBand = 7;
constexpr int kScreenBottomBand = 40;

QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

bool OcrSettingChecked(int box) {
    return OcrSettingsWindow && OcrSettingsWindow->IsChecked(box);
}

// Where the main window was before a selection hid it; it comes back there.
QRect g_mainWindowPlace;

void HideMainWindow() {
    if (!g_mainFrame) return;
    if (g_mainFrame->isVisible() && !g_mainFrame->isMinimized()) g_mainWindowPlace = g_mainFrame->geometry();
    g_mainFrame->hide();
}

} // namespace

void ShowMainWindowAgain() {
    if (!g_mainFrame) return;
    const bool wasHidden = !g_mainFrame->isVisible();
    g_mainFrame->show();
    if (wasHidden && g_mainWindowPlace.isValid() && !g_mainFrame->isMaximized() && !g_mainFrame->isFullScreen())
        g_mainFrame->setGeometry(g_mainWindowPlace);
}

void ShowOcrZoneAt(int left, int top, int right, int bottom) {
    if (OcrZoneWindow) OcrZoneWindow->hide();
    g_ocrZoneRect = {left, top, right, bottom};
    RunOcrOnPresetZone();
}

void RunOcrOnPresetZone() {
    g_readingBarHiddenForOcr = ReadingBar && ReadingBar->isVisible() ? 1 : 0;
    if (g_readingBarHiddenForOcr) ReadingBar->hide();
    CScreenSelectionDialog selection(nullptr);
    selection.PrepareSelection();
    selection.RunOcrOnSelection();
}

std::string OcrZoneParameters(int left, int top, int right, int bottom) {
    char parameters[128];
    std::snprintf(parameters, sizeof parameters, " -s \"%d %d %d %d\"  --clipboard --deskew -b -l French ", left, top,
                  right, bottom);
    return parameters;
}

std::vector<std::string> OcrZoneArguments(int left, int top, int right, int bottom) {
    std::vector<std::string> arguments;
    for (const QString& argument :
         QProcess::splitCommand(QString::fromLatin1(OcrZoneParameters(left, top, right, bottom).c_str())))
        arguments.push_back(argument.toStdString());
    return arguments;
}

bool CScreenImage::CaptureScreenRect(const QRect& rect) {
    m_image = QImage();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || rect.width() <= 0 || rect.height() <= 0) return false;
    m_image = screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
    return !m_image.isNull();
}

bool CScreenImage::CaptureScreen() {
    const QSize size = ScreenSize();
    return CaptureScreenRect(QRect(0, 0, size.width(), size.height() - kScreenBottomBand));
}

CScreenSelectionDialog::CScreenSelectionDialog(QRect* rect, QWidget* parent)
    : platform::ui::Dialog(platform::ui::DialogTemplate{kTemplateId, QString(), 0, QString(), 0, 0, 0, {}}, parent) {
    if (rect) *rect = QRect();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

void CScreenSelectionDialog::PrepareSelection() {
    g_ocrLaunched = 0;
    m_idleTicks = 0;
    m_hintVisible = true;
    HideMainWindow();
}

int CScreenSelectionDialog::Run() {
    Create();
    if (m_captureFailed) return platform::ui::kIdCancel;
    return platform::ui::Dialogs().RunModal(*this);
}

void CScreenSelectionDialog::OnInitDialog() {
    m_hintVisible = true;
    g_ocrZonePressPoint = QPoint(0, 0);
    const int autoLaunch = OcrSettingsWindow ? OcrSettingsWindow->CurSel(ocrid::kAutoLaunch) : 0;
    m_idleLimit = autoLaunch > 0 && autoLaunch < int(kIdleLimits.size()) ? kIdleLimits[size_t(autoLaunch)] : 0;
    if (autoLaunch > 0) SetTimer(kTimerAutoLaunch, kAutoLaunchPeriodMs);
    HideMainWindow();
    WaitWithoutInput(kHideSettleMs);
    if (!m_picture.CaptureScreen()) {
        m_captureFailed = true;
        KillTimer(kTimerAutoLaunch);
        EndDialog(platform::ui::kIdCancel);
        return;
    }
    setGeometry(0, 0, m_picture.Image().width(), m_picture.Image().height());
    show();
    g_ocrZoneHandle = kHandleNone;
}

QString CScreenSelectionDialog::HintText() const {
    if (!OcrSettingChecked(13188))
        return QString::fromUtf8("OCR : Sélectionnez la zone de texte puis cliquez bouton droit (Esc pour Annuler)");
    if (OcrSettingChecked(13190))
        return QString::fromUtf8("OCR : Sélectionnez la zone de texte puis double-cliquez (Esc pour annuler)");
    return QString::fromUtf8("OCR : Sélectionnez la zone de texte puis double-cliquez (Bouton droit pour annuler)");
}

void CScreenSelectionDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture.Image());
    if (g_ocrLaunched) return;
    const OcrZoneRect& z = g_ocrZoneRect;
    const int l = std::min(z.left, z.right), r = std::max(z.left, z.right);
    const int t = std::min(z.top, z.bottom), b = std::max(z.top, z.bottom);
    // Corner marks 3 pixels outside the zone, inverting what lies below them so they show on any picture.
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::black, 1));
    const std::array<std::array<QPoint, 3>, 4> marks{{
        {QPoint(l - 3, t + 7), QPoint(l - 3, t - 3), QPoint(l + 7, t - 3)},
        {QPoint(r - 7, t - 3), QPoint(r + 3, t - 3), QPoint(r + 3, t + 7)},
        {QPoint(r + 3, b - 7), QPoint(r + 3, b + 3), QPoint(r - 7, b + 3)},
        {QPoint(l - 3, b - 7), QPoint(l - 3, b + 3), QPoint(l + 7, b + 3)},
    }};
    for (const auto& mark : marks)
        painter.drawPolyline(mark.data(), int(mark.size()));
    painter.restore();
    if (m_hintVisible) {
        // Black on white behind the glyphs, so the hint reads over any picture.
        painter.setPen(Qt::black);
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(Qt::white);
        painter.drawText(QRect(QPoint(z.left, z.top - 20), QPoint(z.right, z.top)), Qt::AlignCenter, HintText());
        painter.setBackgroundMode(Qt::TransparentMode);
    }
    painter.setPen(QPen(QColor(0, 0, 255), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(l, t), QPoint(r, b)).adjusted(0, 0, -1, -1));
    painter.drawRect(QRect(QPoint(l, t), QPoint(r, b)).adjusted(1, 1, -2, -2));
}

void CScreenSelectionDialog::OnLButtonDown(const QPoint& point) {
    m_idleTicks = 0;
    g_ocrZonePressPoint = point;
    const OcrZoneRect& z = g_ocrZoneRect;
    const int x = point.x(), y = point.y();
    const auto distance = [x, y](int cx, int cy) { return std::hypot(double(x - cx), double(y - cy)); };
    const double d1 = distance(z.right, z.bottom), d2 = distance(z.right, z.top);
    const double d3 = distance(z.left, z.bottom), d4 = distance(z.left, z.top);
    // The nearest corner, in the order bottom-right or top-left, then top-right, then bottom-left; a tie keeps
    // the earlier one.
    int handle = kHandleBottomRight;
    double nearest = d1;
    if (d1 > d4) {
        handle = kHandleTopLeft;
        nearest = d4;
    }
    if (nearest > d2) {
        handle = kHandleTopRight;
        nearest = d2;
    }
    if (nearest > d3) {
        handle = kHandleBottomLeft;
        nearest = d3;
    }
    g_ocrZoneDragging = nearest < kCornerReach ? 1 : 0;
    // The bands override the corner, each later one the earlier ones.
    const bool betweenTopAndBottom = z.top + kEdgeBand < y && y < z.bottom - kEdgeBand;
    const bool betweenLeftAndRight = z.left + kEdgeBand < x && x < z.right - kEdgeBand;
    struct Band {
        bool hit;
        int handle;
    };
    const Band bands[] = {
        {betweenLeftAndRight && betweenTopAndBottom, kHandleMove},
        {z.left - kEdgeBand < x && x < z.left + kEdgeBand && betweenTopAndBottom, kHandleLeft},
        {z.right - kEdgeBand < x && x < z.right + kEdgeBand && betweenTopAndBottom, kHandleRight},
        {z.top - kEdgeBand < y && y < z.top + kEdgeBand && betweenLeftAndRight, kHandleTop},
        {z.bottom - kEdgeBand < y && y < z.bottom + kEdgeBand && betweenLeftAndRight, kHandleBottom},
        // A zone too thin for the inside band can still be moved by its middle line.
        {std::abs(y - (z.top + z.bottom) * 0.5) < kMiddleBand && z.left + kMiddleBand < x && x < z.right - kMiddleBand,
         kHandleMove},
    };
    for (const Band& band : bands)
        if (band.hit) {
            handle = band.handle;
            g_ocrZoneDragging = 1;
        }
    g_ocrZoneHandle = handle;
}

void CScreenSelectionDialog::OnMouseMove(const QPoint& point, bool leftButtonHeld) {
    if (g_ocrLaunched) return;
    m_idleTicks = 0;
    if (!leftButtonHeld || !g_ocrZoneDragging) return;
    const OcrZoneRect before = g_ocrZoneRect;
    OcrZoneRect& z = g_ocrZoneRect;
    const int x = point.x(), y = point.y();
    switch (g_ocrZoneHandle) {
    case kHandleMove:
        if (g_ocrZonePressPoint.x() != 0) {
            const int dx = x - g_ocrZonePressPoint.x(), dy = y - g_ocrZonePressPoint.y();
            z = {z.left + dx, z.top + dy, z.right + dx, z.bottom + dy};
            g_ocrZonePressPoint = point;
        }
        break;
    case kHandleTopLeft:
        z.left = x;
        z.top = y;
        break;
    case kHandleBottomRight:
        z.right = x;
        z.bottom = y;
        break;
    case kHandleTopRight:
        z.top = y;
        z.right = x;
        break;
    case kHandleBottomLeft:
        z.left = x;
        z.bottom = y;
        break;
    case kHandleLeft:
        z.left = x;
        break;
    case kHandleRight:
        z.right = x;
        break;
    case kHandleTop:
        z.top = y;
        break;
    case kHandleBottom:
        z.bottom = y;
        break;
    default:
        break;
    }
    // The zone never turns over and never becomes smaller than the minimum.
    if (z.left + kOcrZoneMinimumSize > z.right || z.top + kOcrZoneMinimumSize > z.bottom) z = before;
    if (g_ocrZoneHandle > 0) m_hintVisible = false;
    RedrawNow();
}

void CScreenSelectionDialog::OnLButtonUp() {
    m_idleTicks = 0;
    g_ocrZonePressPoint = QPoint(0, 0);
}

void CScreenSelectionDialog::OnLButtonDblClk() {
    // A double click always starts the OCR; the "Double clic" box only chooses the hint.
    StartOcr();
}

void CScreenSelectionDialog::OnRButtonUp() {
    m_idleTicks = 0;
    if (OcrSettingChecked(13191)) {
        StartOcr();
        return;
    }
    if (!OcrSettingChecked(13189)) return;
    EndDialog(platform::ui::kIdOk);
    platform::input::InputService& input = platform::input::Input();
    input.SendKeyEvent(platform::input::vk::kEscape, true);
    input.SendKeyEvent(platform::input::vk::kEscape, false);
    const QSize size = ScreenSize();
    g_ocrZoneRect = CentredOcrZone(size.width(), size.height());
}

void CScreenSelectionDialog::OnTimer(unsigned id) {
    if (id != kTimerAutoLaunch) return;
    ++m_idleTicks;
    if (m_idleTicks <= m_idleLimit) return;
    KillTimer(kTimerAutoLaunch);
    StartOcr();
}

void CScreenSelectionDialog::RunOcrOnSelection() {
    StartOcr(kTimerOcrPresetZone);
}

void CScreenSelectionDialog::StartOcr(unsigned pollTimer) {
    m_idleTicks = 0;
    KillTimer(kTimerAutoLaunch);
    const OcrZoneRect& z = g_ocrZoneRect;
    g_ocrLaunched = 1;
    RedrawNow();
    // The sentinel replaces what the clipboard held and the program starts; the frame's poll waits for its text.
    StartOcrProgram(OcrZoneArguments(z.left, z.top, z.right, z.bottom), pollTimer, kOcrPollPeriodMs);
    g_ocrPending = 1;
    g_ocrZoneDragging = 0;
    if (pollTimer == kTimerOcrPresetZone) {
        const QSize size = ScreenSize();
        PlaceWaitWindow(QRect(size.width() / 2, (size.height() - kScreenBottomBand) / 2, 80, 80));
    }
    // The poll starts once the frozen picture has been read by the program.
    if (g_mainFrame) g_mainFrame->KillTimer(pollTimer);
    WaitWithoutInput(kOcrStartHoldMs);
    if (g_mainFrame) g_mainFrame->SetTimer(pollTimer, kOcrPollPeriodMs);
    EndDialog(platform::ui::kIdOk);
}

void CScreenSelectionDialog::RedrawNow() {
    repaint();
}

void CScreenSelectionDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) OnLButtonDown(event->pos());
}

void CScreenSelectionDialog::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(event->pos(), event->buttons() & Qt::LeftButton);
}

void CScreenSelectionDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) OnLButtonUp();
    if (event->button() == Qt::RightButton) OnRButtonUp();
}

void CScreenSelectionDialog::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) OnLButtonDblClk();
}
