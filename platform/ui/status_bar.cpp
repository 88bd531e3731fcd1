// The status bar with its elements by id.
#include "platform/ui/status_bar.h"

#include "platform/ui/controls.h"

#include "platform/ui/mdi.h"
#include "platform/ui/menus.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSlider>
#include <QToolButton>

namespace platform::ui {
namespace {

// Builds a status bar whose parts are found and changed through integer ids. Each Add method makes
// a widget, places it and hands it to Keep, which records it by id and, for buttons and links,
// wraps it in a WidgetElement so that the frame's command updates can enable it or set its text.
// User actions take the opposite path: they end in Send, which runs the before-command hook and
// then passes the id to the frame, or to the sink while no frame is attached. Elements may be
// added before or after AttachTo, since both routes register them.
class WidgetElement : public CommandElement {
public:
    WidgetElement(int id, QWidget* widget) : m_id(id), m_widget(widget) {}
    int CommandId() const override { return m_id; }
    void ApplyCommandState(const CommandUI& ui) override {
        if (m_widget && ui.enabled()) m_widget->setEnabled(*ui.enabled());
        if (auto* button = qobject_cast<QToolButton*>(m_widget.data()); button && ui.text())
            button->setText(*ui.text());
    }

private:
    int m_id;
    QPointer<QWidget> m_widget;
};

// A label that reports clicks.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, std::function<void()> onClick, QWidget* parent)
        : QLabel(text, parent), m_onClick(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Only a left release inside the label counts, so pressing and then dragging off it cancels
    // the click.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && m_onClick) m_onClick();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onClick;
};

// A status text that never widens the window: it takes the room the bar has and elides what does not fit, while
// keeping its whole text for whoever asks.
class ElidingLabel : public QLabel {
public:
    // QLabel gets no text here; SetFullText stores the whole string and lets Refit decide what is
    // shown.
    ElidingLabel(const QString& text, QWidget* parent) : QLabel(parent) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        SetFullText(text);
    }
    void SetFullText(const QString& text) {
        m_full = text;
        Refit();
        // The size hint depends on m_full, which can change while the elided text stays the same,
        // so the layout has to be told explicitly.
        updateGeometry();
    }
    const QString& FullText() const { return m_full; }
    // A minimum width of 0 lets the layout squeeze the label instead of widening the window.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    // Measured from the full text rather than the shown one; otherwise a label once elided would
    // ask only for its shortened width and not grow back.
    QSize sizeHint() const override {
        const QMargins m = contentsMargins();
        return {fontMetrics().horizontalAdvance(m_full) + m.left() + m.right() + 2 * margin(),
                QLabel::sizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        Refit();
    }

private:
    // With 100 pixels of room, a text 160 wide is cut with an ellipsis and the whole of it moves
    // to the tooltip; once 160 are available the full text returns and the tooltip is cleared.
    void Refit() {
        const int room = std::max(0, contentsRect().width() - 2 * margin());
        const QString shown = fontMetrics().horizontalAdvance(m_full) <= room
                                  ? m_full
                                  : fontMetrics().elidedText(m_full, Qt::ElideRight, room);
        QLabel::setText(shown.isNull() ? QStringLiteral("") : shown);
        setToolTip(shown == m_full ? QString() : m_full);
    }
    QString m_full;
};

} // namespace

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
    setStyleSheet(QStringLiteral("QStatusBar { background: #f3f3f3; border-top: 1px solid #d4d4d4; }"
                                 "QStatusBar::item { border: none; }"
                                 "QToolButton { border: 1px solid #b8b8b8; border-radius: 2px; padding: 0 6px;"
                                 " background: #fafafa; } QToolButton:hover { background: #dcebfc; }"));
}

// The command elements are freed with the bar, so the frame must drop its pointers to them first.
StatusBar::~StatusBar() {
    if (m_frame)
        for (auto& element : m_commandElements)
            m_frame->UnregisterCommandElement(element.get());
}

// Id 0 means the widget is neither findable nor updated. When an id repeats, lookups keep the
// first widget, but every command element is still registered, so updates reach the duplicates
// too.
void StatusBar::Keep(int id, QWidget* widget, bool commandElement) {
    if (id == 0) return;
    if (!m_elements.count(id)) m_elements[id] = widget;
    if (commandElement) {
        m_commandElements.push_back(std::make_unique<WidgetElement>(id, widget));
        if (m_frame) m_frame->RegisterCommandElement(m_commandElements.back().get());
    }
}

// Later changes belong in SetPaneText: a plain setText on the returned pointer bypasses the stored
// full text and is overwritten at the next resize.
QLabel* StatusBar::AddLabel(int id, const QString& text) {
    auto* label = new ElidingLabel(text, this);
    addWidget(label);
    Keep(id, label, false);
    return label;
}

// The address serves only as tooltip and as the LinkAddress result; a click sends the id and opens
// nothing here.
QLabel* StatusBar::AddLink(int id, const QString& text, const QString& address) {
    auto* link = new ClickLabel(
        QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), [this, id] { Send(id); }, this);
    // The anchor just gives the text its link look. Without text interaction QLabel does not act
    // on it, and ClickLabel handles the mouse.
    link->setTextInteractionFlags(Qt::NoTextInteraction);
    link->setToolTip(address);
    addWidget(link);
    m_links[id] = address;
    Keep(id, link, true);
    return link;
}

void StatusBar::AddSeparator() {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    addWidget(line);
}

QProgressBar* StatusBar::AddProgressBar(int id, int width, int height, int minimum, int maximum) {
    auto* bar = new QProgressBar(this);
    bar->setRange(minimum, maximum);
    bar->setValue(minimum);
    bar->setTextVisible(false);
    bar->setFixedSize(width, std::min(height, 18));
    addWidget(bar);
    Keep(id, bar, false);
    return bar;
}

QToolButton* StatusBar::AddButton(int id, const QString& text, const QString& tooltip) {
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setToolTip(tooltip);
    connect(button, &QToolButton::clicked, this, [this, id] { Send(id); });
    addWidget(button);
    Keep(id, button, true);
    return button;
}

QLabel* StatusBar::AddPane(int id, const QString& text, const QString& widthText) {
    auto* pane = new QLabel(text, this);
    pane->setAlignment(Qt::AlignCenter);
    // widthText is a sample that reserves room: if it measures 60 pixels, the pane is at least 68
    // wide, so shorter texts do not make it jump.
    pane->setMinimumWidth(QFontMetrics(pane->font()).horizontalAdvance(widthText) + 8);
    addPermanentWidget(pane);
    Keep(id, pane, false);
    return pane;
}

QSlider* StatusBar::AddSlider(int id, int width, int minimum, int maximum, int position, bool zoomButtons) {
    auto* holder = new QWidget(this);
    holder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto* slider = new QSlider(Qt::Horizontal, holder);
    slider->setRange(minimum, maximum);
    slider->setValue(position);
    // A twentieth of the range per page: 10 to 400 gives 390 / 20 = 19, while 0 to 10 would give 0
    // and is raised to 1.
    slider->setPageStep(std::max(1, (maximum - minimum) / 20));
    slider->setFixedWidth(width);
    AddSliderRow(row, slider, zoomButtons, this, [this, id] { Send(id); });
    // Qt emits actionTriggered before value() is updated, so the send is queued and its handler
    // reads the new position. Moves of the handle are left out here.
    connect(slider, &QSlider::actionTriggered, this, [this, slider, id](int action) {
        if (action != QAbstractSlider::SliderMove && !slider->isSliderDown())
            QMetaObject::invokeMethod(
                this, [this, id] { Send(id); }, Qt::QueuedConnection);
    });
    addPermanentWidget(holder);
    // The slider is kept, not its holder, because the position methods cast the element to
    // QSlider.
    Keep(id, slider, false);
    return slider;
}

QWidget* StatusBar::Element(int id) const {
    auto it = m_elements.find(id);
    return it == m_elements.end() ? nullptr : it->second;
}

void StatusBar::SetPaneText(int id, const QString& text) {
    // The eliding label must be tried first: it is also a QLabel, and the next branch would change
    // only its shown text.
    if (auto* eliding = dynamic_cast<ElidingLabel*>(Element(id)))
        eliding->SetFullText(text);
    else if (auto* label = qobject_cast<QLabel*>(Element(id)))
        label->setText(text);
    else if (auto* button = qobject_cast<QToolButton*>(Element(id)))
        button->setText(text);
}

QString StatusBar::PaneText(int id) const {
    if (auto* eliding = dynamic_cast<ElidingLabel*>(Element(id))) return eliding->FullText();
    if (auto* label = qobject_cast<QLabel*>(Element(id))) return label->text();
    if (auto* button = qobject_cast<QToolButton*>(Element(id))) return button->text();
    return {};
}

void StatusBar::SetProgress(int id, int position) {
    // QProgressBar ignores values outside its range; clamping makes 130 on a 0 to 100 bar show as
    // 100.
    if (auto* bar = qobject_cast<QProgressBar*>(Element(id)))
        bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}

int StatusBar::Progress(int id) const {
    auto* bar = qobject_cast<QProgressBar*>(Element(id));
    return bar ? bar->value() : 0;
}

void StatusBar::SetSliderPos(int id, int position) {
    if (auto* slider = qobject_cast<QSlider*>(Element(id))) {
        // Blocked signals keep a position set by the program from being taken for a user's move.
        const QSignalBlocker block(slider);
        slider->setValue(position);
    }
}

int StatusBar::SliderPos(int id) const {
    auto* slider = qobject_cast<QSlider*>(Element(id));
    return slider ? slider->value() : 0;
}

QString StatusBar::LinkAddress(int id) const {
    auto it = m_links.find(id);
    return it == m_links.end() ? QString() : it->second;
}

// The enabled check matters for links, which send directly; a disabled button would ignore click()
// anyway.
void StatusBar::Click(int id) {
    QWidget* widget = Element(id);
    if (!widget || !widget->isEnabled()) return;
    if (auto* button = qobject_cast<QToolButton*>(widget))
        button->click();
    else if (m_links.count(id))
        Send(id);
}

// SetSliderPos is silent, so the command is sent explicitly, once, after the value is in place.
void StatusBar::MoveSlider(int id, int position) {
    if (!qobject_cast<QSlider*>(Element(id))) return;
    SetSliderPos(id, position);
    Send(id);
}

void StatusBar::SetElementName(QWidget* element, const QString& name) {
    if (!element || name.trimmed().isEmpty()) return;
    m_names.emplace_back(element, name);
}

void StatusBar::ShowCustomisationMenu(const QPoint& globalPosition) {
    QMenu menu(this);
    std::vector<QWidget*> listed;
    for (const auto& [element, name] : m_names) {
        if (!element) continue;
        QAction* action = menu.addAction(name);
        listed.push_back(element);
        // Skipped elements get no number, so a number always maps to listed[number - 1]. With the
        // second of three gone, choosing 2 toggles the third.
        action->setProperty("commandId", int(listed.size())); // the menu's own numbers, from 1
        action->setCheckable(true);
        // isHidden reflects the element's own state, even while the bar itself is not on screen.
        action->setChecked(!element->isHidden());
    }
    if (listed.empty()) return;
    const int chosen = TrackPopupMenu(menu, globalPosition);
    if (chosen >= 1 && chosen <= int(listed.size())) {
        QWidget* element = listed[std::size_t(chosen - 1)];
        element->setVisible(element->isHidden());
    }
}

void StatusBar::contextMenuEvent(QContextMenuEvent* event) {
    ShowCustomisationMenu(event->globalPos());
}

// The frame must not be null. Elements made so far are registered here; Keep registers later ones.
void StatusBar::AttachTo(MdiFrame* frame) {
    m_frame = frame;
    for (auto& element : m_commandElements)
        frame->RegisterCommandElement(element.get());
    if (frame->statusBar() != this) frame->setStatusBar(this);
}

void StatusBar::SetCommandSink(std::function<void(int)> sink) {
    m_sink = std::move(sink);
}

void StatusBar::SetBeforeCommand(std::function<void(int)> hook) {
    m_beforeCommand = std::move(hook);
}

// The hook runs first, so values it writes are ready when the command is handled. An attached
// frame takes precedence over the sink; with neither, the command goes nowhere.
void StatusBar::Send(int id) {
    if (m_beforeCommand) m_beforeCommand(id);
    if (m_frame)
        m_frame->SendCommand(id);
    else if (m_sink)
        m_sink(id);
}

} // namespace platform::ui
