// The picture button, the colour button with its popup grid, the border flash and the two palettes.
#include "platform/ui/controls.h"

#include "platform/ui/dialog_service.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace platform::ui {
namespace {

// Draws and runs a few small controls: a label that paints its picture on demand, a button built
// on it that flashes before it acts, a colour button with a popup, and a slider row. The picture
// button's click goes through FlashBorder, whose timer reports back after the flash. Changes to
// the colour button's entries only mark its popup stale; it is rebuilt on the next press or
// request. A choice closes the menu, updates the icon and then emits the signal, so a slot sees
// the new state.
constexpr std::array<QRgb, 18> kSharedPaletteTail = {
    qRgb(255, 0, 0),     qRgb(255, 191, 40),  qRgb(255, 255, 49),  qRgb(138, 207, 87),  qRgb(0, 255, 0),
    qRgb(0, 174, 238),   qRgb(0, 0, 255),     qRgb(114, 50, 157),  qRgb(128, 0, 0),     qRgb(0, 128, 0),
    qRgb(128, 128, 0),   qRgb(0, 0, 128),     qRgb(192, 192, 192), qRgb(192, 220, 192), qRgb(166, 202, 240),
    qRgb(255, 251, 240), qRgb(160, 160, 164), qRgb(80, 80, 80),
};

// The two leading colours take places 0 and 1 and the shared tail the rest: tail entry 17 lands at
// 19, the last place. Both sizes are fixed, so a longer tail needs a larger array.
std::array<QColor, 20> MakePalette(QRgb first, QRgb second) {
    std::array<QColor, 20> palette;
    palette[0] = QColor(first);
    palette[1] = QColor(second);
    for (size_t i = 0; i < kSharedPaletteTail.size(); ++i)
        palette[i + 2] = QColor(kSharedPaletteTail[i]);
    return palette;
}

QIcon SwatchIcon(const QColor& colour, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's size, hence the -1
    // below. For a 16 by 16 swatch the border lies on pixels 0 and 15 and the fill on 1 to 14.
    painter.fillRect(QRect(QPoint(0, 0), size).adjusted(1, 1, -1, -1), colour);
    painter.setPen(QColor(0x70, 0x70, 0x70));
    painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

} // namespace

namespace {

// A one-pixel frame drawn over a widget that has no frame of its own (a whole window), letting the mouse
// through.
class BorderOverlay : public QWidget {
public:
    explicit BorderOverlay(QWidget* target) : QWidget(target) {
        setObjectName(QStringLiteral("platform_ui_flash_border"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(target->rect());
        // A child made after its parent is shown stays hidden until show(), and raise() puts it
        // above its siblings.
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

void FlashBorder(QWidget* widget, std::function<void()> then) {
    if (!widget) return;
    auto* frame = qobject_cast<QFrame*>(widget);
    const int oldStyle = frame ? frame->frameStyle() : 0;
    QPointer<QWidget> overlay;
    if (frame)
        frame->setFrameStyle(int(QFrame::Box) | int(QFrame::Plain));
    else
        overlay = new BorderOverlay(widget);
    QPointer<QWidget> guard(widget);
    // The widget is the timer's context, so if it is destroyed during the flash the callback is
    // dropped and the follow-up does not run. The border is removed first, because the follow-up
    // may delete the widget.
    QTimer::singleShot(kFlashMs, widget, [guard, frame, oldStyle, overlay, then = std::move(then)] {
        if (!guard) return;
        if (frame) frame->setFrameStyle(oldStyle);
        delete overlay.data();
        if (then) then();
    });
}

const std::array<QColor, 20>& TextPalette() {
    static const auto palette = MakePalette(qRgb(0, 0, 0), qRgb(255, 255, 255));
    return palette;
}

const std::array<QColor, 20>& HighlightPalette() {
    static const auto palette = MakePalette(qRgb(255, 255, 255), qRgb(0, 0, 0));
    return palette;
}

// ---- picture button ----

// ---- picture label ----

void PictureLabel::DrawWaitingPicture() const {
    if (!m_draw) return;
    // Taking the function out of the member first ends the wait: setPixmap may lead to another
    // size request, which comes back here and returns at once. A picture or text already in the
    // label wins and the function is not even called, so a filled label must be cleared before
    // SetPictureLater, not after.
    const std::function<QPixmap()> draw = std::move(m_draw);
    m_draw = nullptr;
    auto* self = const_cast<PictureLabel*>(this);
    if (self->pixmap(Qt::ReturnByValue).isNull() && self->text().isEmpty()) self->setPixmap(draw());
}

void PictureLabel::setPixmap(const QPixmap& picture) {
    DropWaitingPicture();
    QLabel::setPixmap(picture);
}

void PictureLabel::clear() {
    DropWaitingPicture();
    QLabel::clear();
}

QSize PictureLabel::sizeHint() const {
    DrawWaitingPicture();
    return QLabel::sizeHint();
}

QSize PictureLabel::minimumSizeHint() const {
    DrawWaitingPicture();
    return QLabel::minimumSizeHint();
}

int PictureLabel::heightForWidth(int width) const {
    DrawWaitingPicture();
    return QLabel::heightForWidth(width);
}

bool PictureLabel::event(QEvent* event) {
    // Polish comes before the first show; Show and Paint catch a picture that was set to wait
    // later than that. It has to be in place before QLabel handles the event.
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show || event->type() == QEvent::Paint)
        DrawWaitingPicture();
    return QLabel::event(event);
}

// ---- picture button ----

PictureButton::PictureButton(QWidget* parent) : PictureLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFrameStyle(QFrame::NoFrame);
    // The border must not move the picture: the flash draws in a margin kept free for it.
    setMargin(1);
}

void PictureButton::Click() {
    if (m_flashing) return;
    // The flag keeps a second flash from starting inside the first: it would read the flash's box
    // style as the old one and leave it on the button. It is cleared before the signal, so a slot
    // may call Click again.
    m_flashing = true;
    FlashBorder(this, [this] {
        m_flashing = false;
        emit clicked();
    });
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The press is the button's own: the window behind must not take it as a press on an empty spot.
        Click();
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Click();
        return;
    }
    QLabel::keyPressEvent(event);
}

// ---- colour button ----

ColourButton::ColourButton(QWidget* parent) : QToolButton(parent) {
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(32, 14));
    SetPalette(TextPalette());
    UpdateIcon();
    connect(this, &QToolButton::pressed, this, [this] {
        if (m_dirty) RebuildPopup();
    });
}

// The automatic colour is looked up at each call, so EnableAutomatic with a new colour changes
// what an automatic button shows; that is why it refreshes the icon.
QColor ColourButton::Colour() const {
    return m_automaticChosen ? m_automaticColour : m_colour;
}

void ColourButton::SetColour(const QColor& colour) {
    m_colour = colour;
    m_automaticChosen = false;
    UpdateIcon();
}

void ColourButton::SetPalette(const std::vector<QColor>& colours) {
    SetGroups({ColourGroup{{}, colours, {}, false}});
}

void ColourButton::SetGroups(std::vector<ColourGroup> groups) {
    m_groups = std::move(groups);
    m_dirty = true;
}

void ColourButton::EnableAutomatic(const QString& label, const QColor& colour) {
    m_automaticLabel = label;
    m_automaticColour = colour;
    m_dirty = true;
    UpdateIcon();
}

void ColourButton::EnableOther(const QString& label, const QString& tooltip) {
    m_otherLabel = label;
    m_otherTooltip = tooltip;
    m_dirty = true;
}

void ColourButton::SetColumns(int columns) {
    // RebuildPopup divides by the column count, so zero or less becomes 1.
    m_columns = std::max(1, columns);
    m_dirty = true;
}

void ColourButton::SetBoxSize(QSize size) {
    m_boxSize = size;
    m_dirty = true;
}

void ColourButton::ChooseColour(const QColor& colour) {
    if (m_menu) m_menu->close();
    SetColour(colour);
    emit colourChosen(Colour());
}

void ColourButton::ChooseAutomatic() {
    if (m_menu) m_menu->close();
    m_automaticChosen = true;
    UpdateIcon();
    emit colourChosen(Colour());
}

void ColourButton::ChooseOther() {
    if (m_menu) m_menu->close();
    // A cancelled dialog gives no value: the colour and the automatic state stay, and no signal
    // goes out.
    if (auto colour = Dialogs().ShowColourDialog({Colour(), QString(), false})) ChooseColour(*colour);
}

QMenu* ColourButton::Popup() {
    if (m_dirty) RebuildPopup();
    return m_menu;
}

void ColourButton::SetBaseIcon(const QIcon& icon) {
    m_baseIcon = icon;
    // The icon size is set first because the plain swatch is drawn at iconSize(). With a picture,
    // the 20 rows hold 16 of picture and 4 of colour bar.
    setIconSize(icon.isNull() ? QSize(32, 14) : QSize(16, 20));
    UpdateIcon();
}

void ColourButton::UpdateIcon() {
    if (m_baseIcon.isNull()) {
        setIcon(SwatchIcon(Colour(), iconSize()));
        return;
    }
    // The picture above a bar of the colour, as word processors show their colour buttons.
    QPixmap pixmap(16, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.drawPixmap(0, 0, m_baseIcon.pixmap(16, 16));
    painter.fillRect(QRect(0, 16, 16, 4), Colour());
    painter.setPen(QColor(0x90, 0x90, 0x90));
    painter.drawRect(QRect(0, 16, 15, 3));
    setIcon(QIcon(pixmap));
}

void ColourButton::RebuildPopup() {
    m_dirty = false;
    if (!m_menu) {
        m_menu = new QMenu(this);
        setMenu(m_menu);
    }
    // Clearing deletes the old widget action, and with it the panel it owns; the menu object
    // itself is kept, so a pointer from Popup() outlives a rebuild.
    m_menu->clear();
    auto* panel = new QWidget(m_menu);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    if (m_automaticLabel) {
        auto* automatic = new QToolButton(panel);
        automatic->setObjectName(QStringLiteral("automatic"));
        automatic->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        automatic->setAutoRaise(true);
        automatic->setIcon(SwatchIcon(m_automaticColour, m_boxSize));
        automatic->setText(QString(*m_automaticLabel).remove(QLatin1Char('&')));
        automatic->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(automatic, &QToolButton::clicked, this, &ColourButton::ChooseAutomatic);
        layout->addWidget(automatic);
    }
    for (const ColourGroup& group : m_groups) {
        if (!group.title.isEmpty()) {
            auto* title = new QLabel(group.title, panel);
            QFont font = title->font();
            font.setBold(true);
            title->setFont(font);
            layout->addWidget(title);
        }
        auto* grid = new QGridLayout;
        grid->setSpacing(2);
        const int count = int(group.colours.size());
        // Rounded up: 23 colours in 10 columns give 32 / 10 = 3 rows. An empty group gives 0 rows,
        // but then the loop below, which divides by rows, does not run.
        const int rows = (count + m_columns - 1) / m_columns;
        for (int i = 0; i < count; ++i) {
            const QColor colour = group.colours[size_t(i)];
            auto* swatch = new QToolButton(panel);
            swatch->setAutoRaise(true);
            swatch->setIcon(SwatchIcon(colour, m_boxSize));
            swatch->setIconSize(m_boxSize);
            swatch->setToolTip(i < group.names.size() ? group.names[i] : colour.name());
            swatch->setProperty("colour", colour);
            connect(swatch, &QToolButton::clicked, this, [this, colour] { ChooseColour(colour); });
            // With 60 colours in 10 columns there are 6 rows: colour 7 goes to row 1, column 1
            // when filling by columns, and to row 0, column 7 otherwise.
            const int row = group.byColumns ? i % rows : i / m_columns;
            const int col = group.byColumns ? i / rows : i % m_columns;
            grid->addWidget(swatch, row, col);
        }
        layout->addLayout(grid);
    }
    if (m_otherLabel) {
        auto* other = new QToolButton(panel);
        other->setObjectName(QStringLiteral("other"));
        other->setAutoRaise(true);
        // Doubled ampersands are parked as a control character while single ones, the shortcut
        // marks, are removed: "A && &B" becomes "A & B".
        other->setText(QString(*m_otherLabel)
                           .replace(QStringLiteral("&&"), QStringLiteral("\x01"))
                           .remove(QLatin1Char('&'))
                           .replace(QLatin1Char('\x01'), QLatin1Char('&')));
        other->setToolTip(m_otherTooltip);
        other->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(other, &QToolButton::clicked, this, [this] {
            // The colour dialog opens once the popup has closed.
            m_menu->close();
            QTimer::singleShot(0, this, &ColourButton::ChooseOther);
        });
        layout->addWidget(other);
    }
    auto* action = new QWidgetAction(m_menu);
    action->setDefaultWidget(panel);
    m_menu->addAction(action);
}

void AddSliderRow(QHBoxLayout* row, QSlider* slider, bool zoomButtons, QObject* context, std::function<void()> send) {
    QWidget* holder = slider->parentWidget();
    auto button = [&](const QString& text, int direction) {
        auto* b = new QToolButton(holder);
        b->setText(text);
        b->setAutoRaise(true);
        // Moving the slider with setValue does not emit sliderReleased, so the button calls send
        // itself. From 100 with a page step of 10, minus gives 90; setValue keeps the result
        // within the slider's range, and send runs even when the value did not move.
        QObject::connect(b, &QToolButton::clicked, context, [slider, direction, send] {
            slider->setValue(slider->value() + direction * slider->pageStep());
            send();
        });
        row->addWidget(b);
    };
    if (zoomButtons) button(QStringLiteral("\u2212"), -1);
    row->addWidget(slider);
    if (zoomButtons) button(QStringLiteral("+"), 1);
    QObject::connect(slider, &QSlider::sliderReleased, context, send);
}

} // namespace platform::ui
