// The in-program magnifiers: the lens that follows the spoken word (a frozen picture of the text area with a
// magnifying window over it), and the panel that starts the full-screen magnifier.
#include "morello2/tools/magnifier_windows.h"

#include "clasper/clasper.h"
#include "morello2/adaptation/settings_windows.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "morello2/speech/speech_windows.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

int g_dynamicMagnifierStarts = 0;

namespace {

const char* const kImageWindowName = "tellaro_follow_lens_image";
// The side of the picture the high-resolution path magnifies.
constexpr int kHighResolutionSide = 2000;

// A part of the frozen picture at its own scale; what lies outside the picture is white paper, so a lens at the
// edge of the text never stretches a cut piece.
QImage PartOf(const QPixmap& picture, const QRect& part) {
    QImage out(std::max(part.width(), 1), std::max(part.height(), 1), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawPixmap(QPoint(0, 0), picture, part);
    return out;
}

} // namespace

// ---- the lens ----

CMagnWnd::CMagnWnd(CImageWnd* parent) : QWidget(parent), m_image(parent) {
    setObjectName(QStringLiteral("tellaro_follow_lens"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void CMagnWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawLens(painter);
}

void CMagnWnd::DrawLens(QPainter& painter) {
    const CImageWnd& p = *m_image;
    const int w = p.lensWidth, h = p.lensHeight;
    const int z = std::max(p.zoomTenths, 1);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!p.highResolution) {
        // The part of the picture under the lens's centre, stretched over the whole lens.
        const int srcW = (w / z) * 10, srcH = (h / z) * 10;
        const int srcX = w / 2 - srcW / 2 + p.lensLeft, srcY = h / 2 - srcH / 2 + p.lensTop;
        QImage part = PartOf(p.snapshot, QRect(srcX, srcY, srcW, srcH));
        if (p.inverted) part.invertPixels();
        painter.drawImage(QRect(0, 0, w, h), part);
    } else {
        // What the view shows from the lens's corner, magnified from that corner with an offset by zoom.
        QImage part = PartOf(p.snapshot, QRect(p.lensLeft, p.lensTop, kHighResolutionSide, kHighResolutionSide));
        if (p.inverted) part.invertPixels();
        const int side = int(float(z) * kHighResolutionSide * 0.1f);
        const float f = z == 20 ? 0.5f : 0.25f;
        painter.drawImage(QRect(int(-float(w) * f), int(-float(h) * f), side, side), part);
    }
    // The mask: a thick rounded frame that leaves an opening around the word, then a thin black outline.
    const int corner = h / 5;
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(p.inverted ? Qt::black : Qt::white, p.maskPenWidth));
    painter.drawRoundedRect(QRectF(0, 0, w, h), corner / 2.0, corner / 2.0);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), corner / 2.0, corner / 2.0);
}

// ---- the image window ----

CImageWnd::CImageWnd(QWidget* viewArea) : QWidget(viewArea) {
    setObjectName(QString::fromLatin1(kImageWindowName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(0, 0, kHighResolutionSide, kHighResolutionSide);
    lens = new CMagnWnd(this);
    hide();
}

void CImageWnd::paintEvent(QPaintEvent*) {
    if (!active) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, snapshot);
}

void CImageWnd::RepaintView() {
    if (QWidget* area = parentWidget()) area->repaint();
}

void CImageWnd::MoveLens(int width, int height, int x, int y) {
    if (stopping) {
        lens->hide();
        active = 0;
        hide();
        RepaintView();
        return;
    }
    const int h0 = lensHeight;
    maskPenWidth = h0;
    lensWidth = width + h0 + 10;
    lensHeight = height + h0 + 10;
    lens->hide();
    active = 0;
    Recapture();
    active = 1;
    lensLeft = x - lensWidth / 2;
    lensTop = y - lensHeight / 2;
    lens->setGeometry(lensLeft, lensTop, lensWidth, lensHeight);
    lens->show();
    lens->raise();
    update();
    lens->update();
}

void CImageWnd::Recapture() {
    hide();
    lens->hide();
    QWidget* area = parentWidget();
    if (!area) return;
    area->repaint();
    // The view as it is drawn now, with neither the picture nor the lens over it.
    snapshot = area->grab(QRect(QPoint(0, 0), area->size()));
    setGeometry(0, 0, std::max(area->width(), 1), std::max(area->height(), 1));
    show();
    raise();
}

void CImageWnd::HideMagnifier() {
    if (!active) return;
    stopping = 1;
    hide();
    lens->hide();
    active = 0;
    RepaintView();
}

CImageWnd* ImageWindowOf(CMorello2View& view) {
    // Over the whole view, page margins included, not only over the text area: a lens on the first or last word
    // of a line reaches past the text's edge, and inside the text area it was cut there ("ienvenue").
    if (auto* found = view.findChild<CImageWnd*>(QString::fromLatin1(kImageWindowName), Qt::FindDirectChildrenOnly))
        return found;
    return new CImageWnd(&view);
}

void FollowWordWithLens(CMorello2View& view, int start, int end) {
    CImageWnd* image = ImageWindowOf(view);
    // The follow settings of the speech settings window, taken again at each word.
    if (const DialogSynt* synthesis = SynthesisSettingsWindow) {
        image->zoomTenths = 15 + 5 * std::clamp(synthesis->CurSel(synthid::kMagnifierZoom), 0, 3);
        image->inverted = synthesis->IsChecked(synthid::kMagnifierInvert) ? 1 : 0;
        image->highResolution = synthesis->IsChecked(synthid::kMagnifierHighRes) ? 1 : 0;
    }
    if (end <= start) return;
    // The word's box in the text area, on the line of its first letter.
    QTextCursor first(view.document());
    first.setPosition(std::clamp(view.Document().ToQt(start), 0, view.document()->characterCount() - 1));
    QTextCursor last(first);
    last.setPosition(std::clamp(view.Document().ToQt(end), 0, view.document()->characterCount() - 1));
    const QRect from = view.cursorRect(first);
    QRect to = view.cursorRect(last);
    if (to.top() != from.top()) to = QRect(from.left() + from.height(), from.top(), 1, from.height());
    const QRect word(QPoint(from.left(), from.top()), QPoint(std::max(to.left(), from.left() + 1), from.bottom()));
    const int w = word.width() * image->zoomTenths / 10;
    const int h = word.height() * image->zoomTenths / 10;
    image->lensWidth = w;
    image->lensHeight = h;
    // The word's box is in the text area's coordinates; the image window lies at the view's origin.
    const QPoint centre = word.center() + view.viewport()->geometry().topLeft();
    image->MoveLens(w, h, centre.x(), centre.y());
}

void HideFollowLens(CMorello2View& view) {
    if (auto* image = view.findChild<CImageWnd*>(QString::fromLatin1(kImageWindowName), Qt::FindDirectChildrenOnly))
        image->HideMagnifier();
}

void ClearFollowLensStop(CMorello2View& view) {
    if (auto* image = view.findChild<CImageWnd*>(QString::fromLatin1(kImageWindowName), Qt::FindDirectChildrenOnly))
        image->stopping = 0;
}

// ---- the panel ----

int (*g_magnifierStart)() = &Startloupe;

CDialogLoupe::CDialogLoupe(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    On(platform::ui::Notify::Clicked, magnifierid::kStart, [this] { OnStartMagnifier(); });
    On(platform::ui::Notify::Clicked, magnifierid::kSettings, [this] { OnOpenSettings(); });
}

void CDialogLoupe::OnInitDialog() {
    setWindowFlag(Qt::Tool, true);
    SetStayOnTop(true);
    move(5, 5);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        screenWidth = screen->size().width();
        screenHeight = screen->size().height();
    }
}

void CDialogLoupe::OnStartMagnifier() {
    StartDynamicMagnifier();
}

void CDialogLoupe::OnOpenSettings() {
    if (MagnifierSettingsWindow) MagnifierSettingsWindow->show();
}

void StartDynamicMagnifier() {
    if (CDialConfigLoupe* settings = MagnifierSettingsWindow) settings->SendToMagnifier();
    ++g_dynamicMagnifierStarts;
    if (g_magnifierStart) g_magnifierStart();
}
