// Splash windows: the strip reveal of the start-up splash, banners and the shaped waiting window.
#include "morello2/app/splash.h"

#include "platform/system/paths.h"

#include <QApplication>
#include <QBitmap>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Centres and paints three kinds of borderless top-most window. The start-up splash is driven by a
// timer: showing it starts the ticks, Step widens the visible part and requests a paint, and
// paintEvent draws as much as the reveal state allows. Banners share one pointer to the current
// banner, so that showing one closes its predecessor and a banner that is not current paints
// nothing. The waiting window has no timer of its own; its callers advance it through NextPicture,
// and the mouse handlers let the user drag it.
QPoint CentredOnScreen(const QSize& size) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // The available area leaves out task bars and docks; the fixed rectangle keeps the arithmetic
    // working without a screen. With it, a 480 by 280 picture lands at (271, 243), because QRect's
    // centre is (511, 383).
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return area.center() - QPoint(size.width() / 2, size.height() / 2);
}

// A QPointer turns null by itself when the banner is destroyed, so a deleted banner is not
// followed here.
QPointer<CSplash> g_currentBanner;

} // namespace

CUltraSplash::CUltraSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_timer = new QTimer(this);
    m_timer->setInterval(1);
    connect(m_timer, &QTimer::timeout, this, &CUltraSplash::Step);
}

CUltraSplash::~CUltraSplash() = default;

// The id is ignored, so all ids give the same picture. The gradient fill must come first, as a new
// QImage holds uninitialised pixels.
QImage CUltraSplash::SplashPicture(int /*resourceId*/) {
    QImage image(480, 280, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 480, 280);
    gradient.setColorAt(0, QColor(40, 90, 170));
    gradient.setColorAt(1, QColor(120, 190, 240));
    p.fillRect(image.rect(), gradient);
    p.setPen(Qt::white);
    QFont title(QStringLiteral("DejaVu Sans"), 40, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(0, 60, 480, 90), Qt::AlignCenter, QStringLiteral("Tellaro"));
    QFont sub(QStringLiteral("DejaVu Sans"), 13);
    p.setFont(sub);
    p.drawText(QRect(0, 150, 480, 40), Qt::AlignCenter, QStringLiteral("Lire et écrire plus facilement"));
    p.drawText(QRect(0, 220, 470, 40), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("v6.90"));
    return image;
}

int CUltraSplash::ShowSplashFromResource(int resourceId) {
    m_picture = SplashPicture(resourceId);
    resize(m_picture.size());
    move(CentredOnScreen(m_picture.size()));
    m_revealType = 1;
    m_stop = false;
    show();
    m_timer->start();
    return 1;
}

// Starting from position 0 with a 480-pixel picture, the limit is 468, reached on the 39th tick.
// Type -1 then makes the paint draw the whole picture.
void CUltraSplash::Step() {
    if (m_revealType != 1) {
        m_timer->stop();
        return;
    }
    m_revealPosition += kStripWidth;
    if (m_revealPosition >= m_picture.width() - kStripWidth) {
        m_revealType = -1;
        m_timer->stop();
    }
    update();
}

void CUltraSplash::HideSplash() {
    m_stop = true;
    m_timer->stop();
    m_revealType = -1;
    hide();
}

// White covers the part not yet revealed. The visible width runs one strip ahead of the position,
// so the first strip shows before the first tick, and it is capped at the picture width.
void CUltraSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_revealType == -1) {
        p.drawImage(0, 0, m_picture);
    } else {
        const int shown = std::min(m_revealPosition + kStripWidth, m_picture.width());
        p.drawImage(QPoint(0, 0), m_picture, QRect(0, 0, shown, m_picture.height()));
    }
}

// Created on first use, which needs an existing QApplication. It is not deleted, so no widget
// destructor runs during static destruction, after the application object has gone.
CUltraSplash& Splash() {
    static CUltraSplash* splash = new CUltraSplash;
    return *splash;
}

void ShowStartUpSplash() {
    Splash().ShowSplashFromResource(957);
}

void HideSplash() {
    Splash().HideSplash();
}

// ---- banners ----

CSplash::CSplash() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Banner"));
    setAttribute(Qt::WA_ShowWithoutActivating);
}

CSplash::CSplash(const std::string& bitmapPath1252) : CSplash() {
    SetBitmapFile(bitmapPath1252);
}

CSplash::~CSplash() = default;

// A failed load stores an empty pixmap in place of the earlier picture. Window size and mask
// follow the new picture at the next Show.
int CSplash::SetBitmapFile(const std::string& bitmapPath1252) {
    QPixmap pixmap;
    const std::string mapped = platform::InAppFolder(bitmapPath1252);
    pixmap.load(QString::fromStdString(platform::PathFrom1252(mapped).string()));
    m_bitmap = pixmap;
    return 1;
}

void CSplash::Show() {
    // Showing the current banner again skips the close, so it does not flicker through a hide.
    if (g_currentBanner && g_currentBanner != this) g_currentBanner->Close();
    // Set before show, because paintEvent ignores a banner that is not current.
    g_currentBanner = this;
    // Without a picture the window still opens, as a single pixel, so Close later finds it visible
    // and returns true.
    const QSize size = m_bitmap.isNull() ? QSize(1, 1) : m_bitmap.size();
    resize(size);
    move(CentredOnScreen(size));
    if (!m_bitmap.isNull()) setMask(m_bitmap.createMaskFromColor(QColor(128, 128, 128)));
    show();
    update();
}

bool CSplash::Close() {
    if (!isVisible()) return false;
    hide();
    if (g_currentBanner == this) g_currentBanner = nullptr;
    return true;
}

CSplash* CSplash::Current() {
    return g_currentBanner;
}

void CSplash::paintEvent(QPaintEvent*) {
    if (g_currentBanner != this) return;
    QPainter p(this);
    p.drawPixmap(0, 0, m_bitmap);
}

// ---- the shaped waiting window ----

CTransparentWnd::CTransparentWnd() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {}

// Starts from the full rectangle and removes black runs. Where the bitmap is smaller than the
// window, the uncovered part stays visible; a null bitmap leaves the plain rectangle.
QRegion CTransparentWnd::ShapeFromBitmap(const QImage& shape, const QSize& size) {
    QRegion region(QRect(QPoint(0, 0), size));
    if (shape.isNull()) return region;
    const int w = std::min(size.width(), shape.width());
    const int h = std::min(size.height(), shape.height());
    for (int y = 0; y < h; ++y) {
        // Runs of black pixels are cut out as one rectangle each.
        int x = 0;
        while (x < w) {
            // The mask drops the alpha byte, so transparent black counts as black too.
            if ((shape.pixel(x, y) & 0xFFFFFF) != 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < w && (shape.pixel(x, y) & 0xFFFFFF) == 0)
                ++x;
            // Exclusive-or acts as subtraction here, since each run lies inside the window and no
            // two runs overlap. Black at x 3 to 5 gives start 3 and a width of 3.
            region = region.xored(QRegion(start, y, x - start, 1));
        }
    }
    return region;
}

void CTransparentWnd::CreateFromBitmap(const QRect& rect, const QImage& shape) {
    setGeometry(rect);
    setMask(ShapeFromBitmap(shape, rect.size()));
    m_index = 0;
}

void CTransparentWnd::NextPicture() {
    // Wraps from 7 to 0, matching the eight dots that paintEvent draws.
    m_index = (m_index + 1) % 8;
    update();
    show();
    raise();
}

void CTransparentWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(230, 236, 245));
    // Eight pictures: a ring of dots with one bright dot going round.
    const QPointF centre = QRectF(rect()).center();
    // In a 100 by 100 window the ring radius is 32 and a dot's about 7, so the dots reach 39 from
    // the centre and stay inside the edge at 50.
    const double radius = std::min(width(), height()) * 0.32;
    for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees; as y grows downwards, the bright dot moves clockwise.
        const double angle = i * 3.14159265 / 4;
        const QPointF dot = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        p.setBrush(i == m_index ? QColor(30, 90, 200) : QColor(170, 190, 220));
        p.setPen(Qt::NoPen);
        p.drawEllipse(dot, radius * 0.22, radius * 0.22);
    }
}

void CTransparentWnd::mousePressEvent(QMouseEvent* event) {
    // Keeps the pointer's distance from the window corner, so the window does not jump when a drag
    // begins. Pressed at (510, 310) on a window at (500, 300), the offset is (10, 10); moving to
    // (530, 320) puts the window at (520, 310).
    if (event->button() == Qt::LeftButton) m_dragOffset = event->globalPos() - frameGeometry().topLeft();
}

void CTransparentWnd::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) move(event->globalPos() - m_dragOffset);
}
