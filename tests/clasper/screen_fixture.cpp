// Shared pieces of the magnifier's X11 tests: the known picture, grabs, lens checks, fake input and waits.
#include "screen_fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include <cmath>
#include <cstdlib>

namespace clasper_test {

namespace {

// Paints a picture whose colours follow from the coordinates, shows it in a window, grabs the
// screen and compares samples of the grab with what a lens should make of the picture. The checks
// count samples and mismatches in a CheckReport, so a caller can ask for enough samples as well as
// no mismatch. None of them waits: a caller whose screen is still changing has to grab and check
// again.
constexpr int kBlock = 40;
constexpr int kChannelTolerance = 3;

// Alpha plays no part. Each channel may be off by 3, so 190 matches 187 but not 186.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= kChannelTolerance && std::abs(qGreen(a) - qGreen(b)) <= kChannelTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kChannelTolerance;
}

QRgb Inverted(QRgb c) {
    return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
}

// True when every pixel within `radius` of (x, y) has the colour of (x, y).
bool UniformAround(const QImage& picture, int x, int y, int radius) {
    // A square that would leave the picture counts as not uniform, which also keeps the pixel
    // reads below within bounds.
    if (x - radius < 0 || y - radius < 0 || x + radius >= picture.width() || y + radius >= picture.height())
        return false;
    const QRgb centre = picture.pixel(x, y);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (picture.pixel(x + dx, y + dy) != centre) return false;
    return true;
}

void Compare(CheckReport& report, QPoint at, QRgb shown, QRgb expected) {
    ++report.checked;
    if (Near(shown, expected)) return;
    // The old count is tested before it goes up, so only the first mismatch writes its text.
    if (report.mismatches++ == 0)
        report.first = QStringLiteral("at (%1, %2): shown #%3, expected #%4")
                           .arg(at.x())
                           .arg(at.y())
                           .arg(shown & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                           .arg(expected & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// The squared distance from the centre, measured in radii: 0 at the centre, 1 on the ellipse, more
// outside. In a lens 500 wide, a point 125 to the right of the centre gives 0.25.
double EllipseDistance(const LensExpectation& lens, QPoint p) {
    const double rx = lens.size.width() / 2.0, ry = lens.size.height() / 2.0;
    const double dx = (p.x() - lens.centre.x()) / rx, dy = (p.y() - lens.centre.y()) / ry;
    return dx * dx + dy * dy;
}

} // namespace

QImage KnownPicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int bx = x / kBlock, by = y / kBlock;
            // Red follows the column and green the row, while blue alternates so that neighbouring
            // blocks differ by far more than the tolerance. Pixel (220, 220) is in block (5, 5)
            // and gets red 40, green 45, blue 190.
            line[x] = qRgb(bx * 8 % 256, by * 9 % 256, (bx + by) % 2 ? 60 : 190);
        }
    }
    QPainter painter(&picture);
    const QRect band(100, 720, size.width() - 200, 180);
    painter.fillRect(band, Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(44);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(band.adjusted(30, 20, -30, -20), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     QString::fromUtf8("Le petit chat dort sur le tapis. La loupe agrandit les mots à lire."));
    return picture;
}

// Going round the window manager keeps it from moving or framing the window, so window and screen
// coordinates agree.
PictureWindow::PictureWindow(QImage picture)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint),
      m_picture(std::move(picture)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(QRect(QPoint(0, 0), m_picture.size()));
}

void PictureWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

QImage GrabScreen() {
    // RGB32 pixels read back with alpha 0xFF, so black is 0xFF000000 when a caller compares the
    // whole value.
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

QWidget* ShownMagnifier() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("Classecapture") && widget->isVisible()) return widget;
    return nullptr;
}

CheckReport CheckLensInside(const QImage& screen, const QImage& picture, const LensExpectation& lens) {
    CheckReport report;
    const QPoint c = lens.centre;
    const int halfW = lens.size.width() / 2, halfH = lens.size.height() / 2;
    const int sourceRadius = 3;
    for (int dy = -halfH + 6; dy <= halfH - 6; dy += 6) {
        for (int dx = -halfW + 6; dx <= halfW - 6; dx += 6) {
            if (std::abs(dx) <= 12 && std::abs(dy) <= 12) continue; // crosshair
            const QPoint p = c + QPoint(dx, dy);
            if (!screen.rect().contains(p)) continue;
            // Stopping at 0.85 keeps the samples off the outline, which is drawn near 1.
            if (lens.elliptic && EllipseDistance(lens, p) > 0.85) continue;
            // The magnification undone: with the centre at 200 and a zoom of 2, the screen pixel
            // 60 to the right should show picture column 230.
            const int sx = static_cast<int>(std::lround(c.x() + dx / lens.zoom));
            const int sy = static_cast<int>(std::lround(c.y() + dy / lens.zoom));
            // Smoothing mixes neighbouring pixels, so only sources in the middle of a 7 x 7 square
            // of one colour have a predictable result.
            if (!UniformAround(picture, sx, sy, sourceRadius)) continue;
            const QRgb expected = picture.pixel(sx, sy);
            Compare(report, p, screen.pixel(p), lens.inverted ? Inverted(expected) : expected);
        }
    }
    return report;
}

CheckReport CheckAroundLens(const QImage& screen, const QImage& picture, const LensExpectation& lens) {
    CheckReport report;
    const QRect box(lens.centre.x() - lens.size.width() / 2, lens.centre.y() - lens.size.height() / 2,
                    lens.size.width(), lens.size.height());
    // A lens 300 wide centred on 600 covers columns 450 to 749, so the ring runs through columns
    // 444 and 755.
    const QRect ring = box.adjusted(-6, -6, 6, 6);
    auto sample = [&](QPoint p) {
        // Points off the screen are left out, so a lens cut by an edge is judged on its visible
        // side. The picture must be at least as large as the screen.
        if (screen.rect().contains(p)) Compare(report, p, screen.pixel(p), picture.pixel(p));
    };
    for (int x = ring.left(); x <= ring.right(); x += 5) {
        sample({x, ring.top()});
        sample({x, ring.bottom()});
    }
    for (int y = ring.top(); y <= ring.bottom(); y += 5) {
        sample({ring.left(), y});
        sample({ring.right(), y});
    }
    if (lens.elliptic) {
        // The corners of the bounding box lie outside the ellipse and must show the picture
        // untouched. Starting at 1.3 leaves a margin around the outline.
        for (int y = box.top() + 2; y <= box.bottom() - 2; y += 4)
            for (int x = box.left() + 2; x <= box.right() - 2; x += 4)
                if (EllipseDistance(lens, {x, y}) > 1.3) sample({x, y});
    }
    return report;
}

CheckReport CheckScreenShows(const QImage& screen, const QImage& picture) {
    CheckReport report;
    // A step of 17 puts at least two samples in each direction into every full block of 40.
    for (int y = 3; y < picture.height(); y += 17)
        for (int x = 3; x < picture.width(); x += 17)
            if (screen.rect().contains(x, y)) Compare(report, {x, y}, screen.pixel(x, y), picture.pixel(x, y));
    return report;
}

FakeInput::FakeInput() : m_input(platform::input::CreateX11Input()) {}

FakeInput::~FakeInput() = default;

void FakeInput::MovePointer(int x, int y) {
    // Without an input service the calls of this class do nothing, and a test notices only because
    // the screen does not change.
    if (m_input) m_input->MoveCursor({x, y});
}

void FakeInput::Click(unsigned button) {
    if (!m_input) return;
    m_input->SendMouseButton(static_cast<int>(button), true);
    m_input->SendMouseButton(static_cast<int>(button), false);
}

void FakeInput::PressKey(int virtualKey) {
    if (!m_input) return;
    m_input->SendKeyEvent(virtualKey, true);
    m_input->SendKeyEvent(virtualKey, false);
}

void SaveScreenshot(const QImage& image, const QString& name) {
    const QByteArray folder = qgetenv("TELLARO_SCREENSHOT_DIR");
    if (!folder.isEmpty()) image.save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
}

} // namespace clasper_test
