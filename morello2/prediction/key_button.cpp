// CButtonK: the keyboard's key pictures drawn in code, the state pictures, the labels and the hover timers.
#include "morello2/prediction/key_button.h"

#include "morello2/prediction/keyboard_layout.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>

namespace {

// Deadlines are only compared on a tick, so a rest takes effect up to about a tenth of a second
// after its delay has run out.
constexpr int kHoverTimerMs = 100;
// Deadlines put this far away never come during a visit.
constexpr double kNever = 100000.0;

enum class CapKind { Normal, Hover, AltLayer, AltLayerHover, Blank, Latched, Highlighted, Picture };

struct Cap {
    CapKind kind = CapKind::Blank;
    QString text;
};

QColor Q(platform::ColorRef c) {
    return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
}

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// What picture id means for key index: its kind and its text.
Cap DecodePicture(int id, int index) {
    const KeyFace face = KeyFaceOf(index);
    const int letter = index >= 0 && index < 26 ? index : -1;
    if (index == 86 || id == 405) return {CapKind::Picture, U("+ mot")};
    if (index == 87 || (id >= 406 && id <= 409)) {
        const bool hover = id == 407 || id == 409 || id == 5087 || id == 6087;
        const bool off = id == 408 || id == 409;
        // Hover outranks off: 406 gives the Picture cap, 408 the Normal one, and both 407 and 409
        // the Hover one.
        return {off ? (hover ? CapKind::Hover : CapKind::Normal) : (hover ? CapKind::Hover : CapKind::Picture),
                U("Turbo")};
    }
    if (id == 4000 || id == 4001) {
        // The keys that do nothing on the second layer show a blank cap; a and z keep their letter.
        if (letter == 0 || letter == 25)
            return {id == 4000 ? CapKind::AltLayerHover : CapKind::AltLayer, U(face.normal)};
        return {CapKind::Blank, QString()};
    }
    // Here the letter comes from the id alone; the key's index plays no part in the label.
    if (const int l = LetterOfAltLayerPicture(id); l >= 0) {
        const bool hover = AltLayerLetterPicture(l, true) == id;
        return {hover ? CapKind::AltLayerHover : CapKind::AltLayer, U(AltLayerLetterLabel(l))};
    }
    // Without this guard a negative index would match by accident: with index -1, id 599 would
    // equal 600 + index.
    if (index < 0 || index >= kKeyboardKeyCount) return {};
    if (id == 600 + index) return {CapKind::Normal, U(face.normal)};
    if (id == 6000 + index) return {CapKind::Hover, U(face.normal)};
    if (id == 500 + index) return {CapKind::Normal, U(face.shifted)};
    if (id == 5000 + index) return {CapKind::Hover, U(face.shifted)};
    // The 7000 range has two meanings: the latched cap on a latch key, the pointer-over digit
    // layer on any other key.
    if (id == 7000 + index) {
        if (IsLatchKey(kFirstKeyId + index)) return {CapKind::Latched, U(face.normal)};
        return {CapKind::AltLayerHover, U(face.digitLayer)};
    }
    if (id == 8000 + index) return {CapKind::AltLayer, U(face.digitLayer)};
    // For letter index 2, 9102 shows the normal face and 9002 the shifted one. A key that is no
    // letter has only the 9000 form, with its normal face.
    if (id == 9100 + index && letter >= 0) return {CapKind::Highlighted, U(face.normal)};
    if (id == 9000 + index) return {CapKind::Highlighted, U(letter >= 0 ? face.shifted : face.normal)};
    return {};
}

} // namespace

void DrawKeyPicture(QPainter& painter, const QRect& rect, int pictureId, int index) {
    const Cap cap = DecodePicture(pictureId, index);
    QColor fill("#f4f4f6"), border("#8890a0"), text("#1b1b1f");
    switch (cap.kind) {
    case CapKind::Normal:
        break;
    case CapKind::Hover:
        fill = QColor("#cfe3ff");
        border = QColor("#2f6fd0");
        break;
    case CapKind::AltLayer:
        fill = QColor("#e6dcf5");
        break;
    case CapKind::AltLayerHover:
        fill = QColor("#cdb8ee");
        border = QColor("#6a3fb5");
        break;
    case CapKind::Blank:
        fill = QColor("#d5d7dc");
        break;
    case CapKind::Latched:
        fill = QColor("#ffb74d");
        border = QColor("#b86b00");
        break;
    case CapKind::Highlighted:
        fill = QColor("#fff176");
        border = QColor("#b59b00");
        break;
    case CapKind::Picture:
        fill = QColor("#c8e6c9");
        border = QColor("#2e7d32");
        break;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The inset keeps the 1.2 wide outline, which straddles the path, inside the rectangle.
    const QRectF box = QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath path;
    path.addRoundedRect(box, 5, 5);
    painter.fillPath(path, fill);
    painter.setPen(QPen(border, 1.2));
    painter.drawPath(path);
    if (!cap.text.isEmpty()) {
        QFont font = painter.font();
        font.setFamily(QStringLiteral("DejaVu Sans"));
        const int chars = static_cast<int>(cap.text.size());
        // Longer texts get a smaller share of the cap. In a 40 by 40 rectangle the box is 37 high,
        // so one or two characters are drawn at 17 pixels, three or four at 11, and "Turbo" at 8.
        const double share = chars <= 2 ? 0.46 : chars <= 4 ? 0.3 : 0.24;
        font.setPixelSize(std::max(8, static_cast<int>(std::min(box.height(), box.width() * 1.2) * share)));
        font.setBold(chars <= 2);
        painter.setFont(font);
        painter.setPen(text);
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, cap.text);
    }
    painter.restore();
}

// Mouse tracking delivers moves with no button held, which PointerEntered relies on, and NoFocus
// keeps a click from taking the keyboard focus. The timer is a child of the key and is deleted
// with it.
CButtonK::CButtonK(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this)) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, true);
    m_timer->setInterval(kHoverTimerMs);
    QObject::connect(m_timer, &QTimer::timeout, this, [this] { HoverTick(); });
    m_clock.start();
}

CButtonK::~CButtonK() = default;

double CButtonK::Now() const {
    return static_cast<double>(m_clock.nsecsElapsed()) / 1e9;
}

void CButtonK::SetLabelText(const QString& text) {
    m_text = text;
    update();
}

void CButtonK::ShowPicture(int pictureId) {
    m_shown = pictureId;
    update();
}

// The second layer wins over the digit layer, then latched, then shifted. Those two layers show
// their pointer-over picture when lit; the latched and highlighted slots count only when non-zero,
// otherwise the choice falls through to the plain picture.
int CButtonK::StatePicture() const {
    const bool lit = highlighted && highlightEnabled;
    if (altLayer) return pictures[lit ? kAltLayerHoverPicture : kAltLayerPicture];
    if (digitLayer) return pictures[lit ? kDigitLayerHoverPicture : kDigitLayerPicture];
    if (latched && pictures[kLatchedPicture]) return pictures[kLatchedPicture];
    if (shifted)
        return lit && pictures[kHighlightedShiftedPicture] ? pictures[kHighlightedShiftedPicture]
                                                           : pictures[kShiftedPicture];
    return lit && pictures[kHighlightedPicture] ? pictures[kHighlightedPicture] : pictures[kNormalPicture];
}

// Same precedence as StatePicture, except that latched is not consulted: a latched key under the
// pointer shows its ordinary pointer-over picture.
int CButtonK::HoverPicture() const {
    if (altLayer) return pictures[kAltLayerHoverPicture];
    if (digitLayer) return pictures[kDigitLayerHoverPicture];
    if (shifted) return pictures[kShiftedHoverPicture];
    return pictures[kHoverPicture];
}

void CButtonK::ShowStateImage() {
    ShowPicture(StatePicture());
}

// Overwrites the current colours; EndHover brings back the saved pair. A colour meant to outlast a
// hover must therefore be in savedBackColour and savedTextColour too.
void CButtonK::ShowHotColours() {
    backColour = platform::Rgb(255, 0, 0);
    textColour = platform::Rgb(255, 255, 255);
    update();
}

// Sets hot without arming the timers, so a scanned key is neither read nor dwell-clicked. While it
// stays hot, PointerEntered returns at once.
void CButtonK::SetScanHighlight(bool on) {
    if (!on) {
        EndHover();
        return;
    }
    hot = 1;
    if (IsLabel())
        ShowHotColours();
    else if (index == 86 || index == 87)
        ShowPicture(pictures[kShiftedHoverPicture]);
    else
        ShowPicture(HoverPicture());
    repaint();
}

void CButtonK::SetBackColour(platform::ColorRef colour) {
    backColour = colour;
    repaint();
}

void CButtonK::SetTextColour(platform::ColorRef colour) {
    textColour = colour;
    repaint();
}

void CButtonK::ApplyFont() {
    QFont f(fontFace);
    f.setPixelSize(std::max(6, fontHeight));
    f.setBold(true);
    f.setStyleHint(QFont::SansSerif);
    setFont(f);
    update();
}

// With the default delays, a rest begun at 10.0 s is read after 10.5 and clicked after 12.0 if
// dwell is enabled.
void CButtonK::StartHoverTimers() {
    if (!dwellEnabled && !readEnabled) return;
    hoverStart = Now();
    dwellDeadline = hoverStart + dwellDelay;
    readDeadline = hoverStart + readDelay;
    m_timer->start();
}

// Reading and dwell click both go through Click, so onClick can run in the middle of a tick and
// must not delete the key. The dwell deadline stops the timer even when dwell is off, so a read
// delay longer than the dwell delay may never be reached.
void CButtonK::HoverTick() {
    if (!dwellEnabled && !readEnabled) return;
    now = Now();
    if (readDeadline < now) {
        // Pushed out of reach before the call, so that the name is asked for once per visit;
        // readPending is set first so that the callback can already see it.
        readDeadline = now + kNever;
        if (readEnabled) {
            readPending = 1;
            Click();
        }
    }
    if (now > dwellDeadline) {
        m_timer->stop();
        if (dwellEnabled) Click();
    }
}

// May be called repeatedly: the timers are disarmed only if a visit had armed them, and the
// picture is redrawn only if the key was hot.
void CButtonK::EndHover() {
    if ((dwellEnabled || readEnabled) && notHovering == 0) {
        m_timer->stop();
        hoverTimersArmed = 0;
        dwellDeadline = readDeadline = Now() + kNever;
    }
    notHovering = 1;
    if (hot) {
        hot = 0;
        if (IsLabel()) {
            backColour = savedBackColour;
            textColour = savedTextColour;
        }
        ShowStateImage();
        repaint();
    }
}

// Mouse moves call this again and again during one visit; the hot test keeps them from restarting
// the delays.
void CButtonK::PointerEntered() {
    if (hot) return;
    hot = 1;
    if (IsLabel()) ShowHotColours();
    if (dwellEnabled || readEnabled) {
        notHovering = 0;
        if (hoverTimersArmed == 0) {
            StartHoverTimers();
            hoverTimersArmed = 1;
        }
    }
    if (!IsLabel()) ShowPicture(HoverPicture());
    repaint();
}

void CButtonK::Click() {
    // A key outside the keyboard (a test's own) has no command.
    if (onClick) onClick(controlId);
}

void CButtonK::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (IsLabel()) {
        painter.fillRect(rect(), Q(backColour));
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(Q(textColour));
        // A long word is drawn smaller so that it shows whole on its label.
        QFont f = font();
        // The size shrinks in proportion, multiplying before dividing to keep integer precision:
        // 16 pixels, room 92 and a text 115 wide give 12. Below 8 it stops shrinking. A font sized
        // in points reports -1 and is left alone.
        const int room = std::max(1, width() - 8);
        const int advance = QFontMetrics(f).horizontalAdvance(m_text);
        if (advance > room && f.pixelSize() > 0) f.setPixelSize(std::max(8, f.pixelSize() * room / advance));
        painter.setFont(f);
        painter.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignCenter, m_text);
        return;
    }
    DrawKeyPicture(painter, rect(), m_shown, index);
}

void CButtonK::enterEvent(QEvent*) {
    PointerEntered();
}

void CButtonK::leaveEvent(QEvent*) {
    EndHover();
}

// While a button is held, Qt keeps sending moves to this widget even outside it, so the position
// is tested here to end or resume the hover.
void CButtonK::mouseMoveEvent(QMouseEvent* event) {
    if (rect().contains(event->pos()))
        PointerEntered();
    else
        EndHover();
}

void CButtonK::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

// A click needs a left press and release both on this key; dragging off before releasing cancels
// it. Click comes last, once the pressed state has been cleared.
void CButtonK::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
    m_pressed = false;
    event->accept();
    if (click) Click();
}
