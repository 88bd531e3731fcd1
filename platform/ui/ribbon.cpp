// The ribbon widget: its categories, panels, elements, application menu, quick-access bar and looks.
#include "platform/ui/ribbon.h"

#include "platform/ui/controls.h"
#include "platform/ui/mdi.h"
#include "platform/ui/menus.h"
#include "platform/ui/strings.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <limits>

namespace platform::ui {
namespace {

// Builds a ribbon out of Qt widgets and ties it to command ids. The Add methods of a panel make a
// control, place it, and hand an element for it to the ribbon, which keeps its elements in one
// list sorted by category. User actions run through Ribbon::SendCommand to the attached frame, or
// to a sink when there is no frame; the frame's command states come back through
// ApplyCommandState. A category may wait with a fill function until it is shown or searched. On a
// resize, a category folds panels into single buttons whose elements move into a drop-down.
constexpr int kSmallIcon = 16;
constexpr int kLargeIcon = 32;
constexpr int kRowsPerColumn = 3;
constexpr int kPanelContentHeight = 72;
constexpr int kLargeLabelBreak = 12;  ///< labels longer than this go on two lines under a large picture
constexpr int kComboButtonWidth = 22; ///< the drop-down button beside a combo's text
constexpr int kCaptionHeight = 17;    ///< the panel's caption under its elements
constexpr int kPanelMargins = 6;      ///< the panel's left and right margins together
constexpr int kApplicationButtonSize = 45;

// The ribbon's style sheet for a look's colours.
QString RibbonStyle(const RibbonLook& look) {
    // A narrow sans-serif at 9 points, as ribbons are set, so that the panels' labels keep to two lines.
    QString sheet = QStringLiteral(R"(
* { font-family: "Liberation Sans", "Arial", sans-serif; font-size: 9pt; }
QWidget#Ribbon { background: @frame; }
QTabBar#RibbonTabs { background: transparent; }
QTabBar#RibbonTabs::tab { padding: 4px 6px 5px 6px; margin-right: 0; border: 1px solid transparent;
    border-bottom: none; color: @frameText; background: transparent; }
QTabBar#RibbonTabs::tab:hover { color: @selected; background: @hover; }
QTabBar#RibbonTabs::tab:selected { background: @page; border-color: @border; color: @selected; }
QStackedWidget#RibbonPages { background: @page; border-top: 1px solid @border; border-bottom: 1px solid @border; }
QWidget#RibbonCategory { background: @page; }
QFrame#RibbonPanel { background: transparent; border: none; border-right: 1px solid @border; }
QFrame#RibbonDropDown { background: @page; border: 1px solid @border; }
QLabel#RibbonPanelCaption { color: @caption; }
QWidget#RibbonCategory QLabel, QFrame#RibbonDropDown QLabel { color: @text; }
QWidget#RibbonCategory QCheckBox, QFrame#RibbonDropDown QCheckBox { color: @text; }
QToolButton { border: 1px solid transparent; border-radius: 2px; padding: 1px 3px; background: transparent;
    color: @text; }
QToolButton:hover { background: @hover; border-color: @pressed; }
QToolButton:pressed, QToolButton:checked { background: @pressed; border-color: @pressed; }
QToolButton:disabled { color: #a0a0a0; }
QToolButton#RibbonApplicationButton { background: qradialgradient(cx:0.5, cy:0.35, radius:0.7, fx:0.5, fy:0.3,
    stop:0 @accentLight, stop:1 @accent); border: 1px solid @accentDark; border-radius: 22px; padding: 0; }
QToolButton#RibbonApplicationButton:hover { background: @accentLight; }
QToolButton#RibbonApplicationButton[windows7="true"] { background: @accent; color: @accentText;
    border: 1px solid @accentDark; border-bottom: none; border-radius: 0; border-top-left-radius: 3px;
    border-top-right-radius: 3px; padding: 3px 10px 4px 8px; font-weight: bold; }
QToolButton#RibbonApplicationButton[windows7="true"]:hover { background: @accentLight; }
QToolButton#RibbonApplicationButton::menu-indicator { image: none; width: 0; }
QToolButton#RibbonQuickAccess { padding: 1px; }
QToolButton[compact="true"] { padding: 1px; }
QToolButton#RibbonMenuArrow::menu-indicator { image: none; width: 0; }
QToolButton#RibbonScrollArrow { background: @frame; border: 1px solid @border; border-radius: 0; }
QScrollArea#RibbonScroll, QScrollArea#RibbonScroll > QWidget { background: @page; }
QPushButton#RibbonMenuEntry { text-align: left; padding: 3px 8px 3px 4px; border: 1px solid transparent;
    border-radius: 2px; background: transparent; color: @text; }
QPushButton#RibbonMenuEntry:hover { background: @hover; border-color: @pressed; }
QPushButton#RibbonMenuEntry:disabled { color: #a0a0a0; }
QMenu#RibbonApplicationMenu { background: @page; border: 1px solid @border; }
QFrame#RibbonTabRow QLabel, QFrame#RibbonTabRow QCheckBox, QFrame#RibbonTabRow QToolButton { color: @frameText; }
QFrame#RibbonTabRow QToolButton[popupMode="2"] { padding-right: 14px; }
QToolButton#RibbonCollapsedPanel { padding: 1px 2px; font-size: 8pt; }
QToolButton::menu-indicator { subcontrol-origin: padding; subcontrol-position: bottom right; }
QToolButton[popupMode="1"] { padding-right: 16px; }
QToolButton::menu-button { border: none; border-left: 1px solid @border; width: 14px; background: transparent; }
QToolButton::menu-button:hover { background: @hover; }
QFrame#RibbonSeparator { color: @border; }
)");
    // Longer names first, so that "@accent" does not replace the start of "@accentLight".
    const std::pair<const char*, QColor> colours[] = {
        {"@accentLight", look.accent.lighter(130)},
        {"@accentDark", look.accent.darker(130)},
        {"@accentText", look.accentText},
        {"@accent", look.accent},
        {"@frameText", look.frameText},
        {"@frame", look.frame},
        {"@page", look.page},
        {"@border", look.border},
        {"@text", look.text},
        {"@caption", look.caption},
        {"@selected", look.selectedTab},
        {"@hover", look.hover},
        {"@pressed", look.pressed},
    };
    // An @name that is not in the table stays in the sheet as plain text, so a new name in the
    // sheet needs an entry above. QColor::name() gives "#rrggbb", so an alpha value in a look's
    // colour has no effect here.
    for (const auto& [name, colour] : colours)
        sheet.replace(QLatin1String(name), colour.name());
    return sheet;
}

// Splits a long label into two lines at one blank. "Insert Picture" has 14 characters, more than
// 12, so the middle is 7 and the blank at 6 becomes the line break. Up to 12 characters stay on
// one line, and a label that brings its own line break is left as it is.
QString WrapLargeLabel(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.size() <= kLargeLabelBreak || trimmed.contains(QLatin1Char('\n'))) return trimmed;
    // Break at the blank nearest the middle, as the ribbon lays out its large buttons' labels.
    const int middle = int(trimmed.size()) / 2;
    int best = -1;
    // The comparison is strict, so of two blanks equally far from the middle the first one wins.
    for (int i = 0; i < trimmed.size(); ++i)
        if (trimmed[i] == QLatin1Char(' ') && (best < 0 || std::abs(i - middle) < std::abs(best - middle))) best = i;
    // One long word has no blank to break at and stays whole, which makes the button wider.
    if (best < 0) return trimmed;
    return trimmed.left(best) + QLatin1Char('\n') + trimmed.mid(best + 1);
}

// The name of a collapsed panel under its picture: words kept whole, lines of about kCollapsedLine characters, at
// most kCollapsedLines lines, the drop-down mark at the end of the last one, so that collapsed panels stay narrow
// and a whole category fits a maximised window.
constexpr int kCollapsedLine = 10;
constexpr int kCollapsedLines = 3;
// Cuts the name into pieces, fills lines with them in order, then merges lines until the limit is
// met. "Cons./Voyelles" gives "Cons./" (6) and a glued "Voyelles" (8); together they are 14, over
// 10, so they take two lines and the mark gets the third.
QString WrapCollapsedName(const QString& name) {
    // Words, and the parts of a word around a slash ("Cons./Voyelles"), which may end a line.
    struct Piece {
        QString text;
        bool glued; // follows the previous piece without a blank
    };
    std::vector<Piece> pieces;
    // simplified() turns line breaks and runs of blanks into single blanks, so a name that already
    // holds a line break is wrapped afresh here.
    for (const QString& word : name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(QLatin1Char('/'));
        for (int i = 0; i < parts.size(); ++i) {
            const QString text = parts[i] + (i + 1 < parts.size() ? QStringLiteral("/") : QString());
            // A slash at the end of a word leaves an empty last part, which is dropped so that it
            // makes no empty line.
            if (!text.isEmpty()) pieces.push_back({text, i > 0});
        }
    }
    QStringList lines;
    for (const Piece& piece : pieces) {
        // The blank between words counts towards the width: a line of 4 and a word of 5 make 4 + 1
        // + 5 = 10 and still share a line. A piece longer than the limit is not cut; it gets a
        // line to itself.
        const int joined = lines.isEmpty() ? 0 : lines.back().size() + (piece.glued ? 0 : 1) + piece.text.size();
        if (!lines.isEmpty() && joined <= kCollapsedLine)
            lines.back() += (piece.glued ? QString() : QStringLiteral(" ")) + piece.text;
        else
            lines << piece.text;
    }
    // The limit on lines goes before the limit on width, so a merged line may be longer than
    // kCollapsedLine. With lines of 8, 3, 4 and 9 characters the neighbours add up to 11, 7 and
    // 13, so the second and third are joined.
    while (lines.size() > kCollapsedLines) {
        // Too many short lines: the two shortest neighbours share one.
        int best = 0;
        for (int i = 1; i + 1 < int(lines.size()); ++i)
            if (lines[i].size() + lines[i + 1].size() < lines[best].size() + lines[best + 1].size()) best = i;
        lines[best] += QLatin1Char(' ') + lines[best + 1];
        lines.removeAt(best + 1);
    }
    // The drop-down mark takes a line of its own while there is room for one.
    if (lines.size() < kCollapsedLines)
        lines << QStringLiteral("\u25BE");
    else
        lines.back() += QStringLiteral(" \u25BE");
    return lines.join(QLatin1Char('\n'));
}

// Doubled ampersands are parked as a control character while the single ones are removed, then
// come back as one: "Cut && &Paste" becomes "Cut & Paste". Removing the single ones first would
// lose the doubled ones too.
QString WithoutMnemonic(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The command's own tooltip goes before the label passed in. A description that differs from it is
// added below as rich text, which is why both parts are escaped there. When there is no text at
// all, the widget's tooltip is not touched.
void ApplyTips(QWidget* widget, int id, const QString& text) {
    const CommandTexts texts = CommandTextsById(id);
    QString tip = texts.tooltip.isEmpty() ? text.trimmed() : texts.tooltip;
    if (!texts.description.isEmpty() && texts.description != tip)
        tip = QStringLiteral("<b>%1</b><br>%2").arg(tip.toHtmlEscaped(), texts.description.toHtmlEscaped());
    if (!tip.isEmpty()) widget->setToolTip(tip);
}

QFrame* VerticalLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    // The object name selects the separator's colour in the ribbon's style sheet.
    line->setObjectName(QStringLiteral("RibbonSeparator"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

// A button of the application menu that follows its command's enabled state.
class EntryElement : public CommandElement {
public:
    EntryElement(QWidget* widget, int id) : m_widget(widget), m_id(id) {}
    int CommandId() const override { return m_id; }
    void ApplyCommandState(const CommandUI& ui) override {
        // The pointer turns null when the widget is destroyed, so a state that comes later is
        // ignored. A state without an enabled value leaves the button as it was.
        if (m_widget && ui.enabled()) m_widget->setEnabled(*ui.enabled());
    }

private:
    QPointer<QWidget> m_widget;
    int m_id;
};

// In a folded panel's drop-down a combo opens its list on a click anywhere, its text included: a click there
// only meant "choose".
class OpenListOnClick : public QObject {
public:
    // The filter is a child of the combo and is deleted with it, so the plain pointer back to the
    // combo does not outlive its target.
    OpenListOnClick(QComboBox* combo) : QObject(combo), m_combo(combo) {}
    // Watches the combo's line edit. The object name of the window tells whether the combo is in a
    // folded panel's drop-down at the moment, since its body moves between panel and drop-down.
    // There, press and release are both swallowed, so the click does not reach the text; on an
    // open panel they pass through and the text can be edited.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool press = event->type() == QEvent::MouseButtonPress;
        const bool release = event->type() == QEvent::MouseButtonRelease;
        if ((press || release) && m_combo->isEnabled() &&
            m_combo->window()->objectName() == QLatin1String("RibbonDropDown") && !m_combo->view()->isVisible()) {
            // The list opens on the release: opened on the press, the release that follows would land on it and
            // close it again.
            if (release) m_combo->showPopup();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* m_combo;
};

// The drop-down of a collapsed panel: it tells the panel when it closes, so the panel takes its elements back.
class PanelDropDown : public QFrame {
public:
    PanelDropDown(QWidget* parent, std::function<void()> closed)
        : QFrame(parent, Qt::Popup), m_closed(std::move(closed)) {
        // The name does two jobs: it selects the style sheet's rules for the drop-down, and
        // OpenListOnClick compares it to know where its combo is.
        setObjectName(QStringLiteral("RibbonDropDown"));
        setAttribute(Qt::WA_StyledBackground);
    }

protected:
    void hideEvent(QHideEvent* event) override {
        QFrame::hideEvent(event);
        // A popup can close by a click outside, by Escape or by hide(), and each of these ends in
        // this event, so the panel gets its elements back whichever way it closes.
        if (m_closed) m_closed();
    }

private:
    std::function<void()> m_closed;
};

// The page of a category: it scrolls sideways, with an arrow at each end, only when the window is too narrow
// even for the collapsed panels, so that nothing is squeezed or cut.
class CategoryScroll : public QScrollArea {
public:
    explicit CategoryScroll(QWidget* parent) : QScrollArea(parent) {
        setObjectName(QStringLiteral("RibbonScroll"));
        setFrameShape(QFrame::NoFrame);
        // The category is stretched to the visible width but not made narrower than its
        // minimumSizeHint. The scroll range therefore stays empty until even the folded panels do
        // not fit.
        setWidgetResizable(true);
        // Switched off, the bar is not drawn, but it still holds the range and the offset that the
        // arrows read and change.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Ignoring the width hint keeps a wide category from forcing a minimum width on the
        // window.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Both arrows must exist before the connections below, because ShowArrows uses the two of
        // them.
        m_left = Arrow(Qt::LeftArrow, -1);
        m_right = Arrow(Qt::RightArrow, 1);
        connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &CategoryScroll::ShowArrows);
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &CategoryScroll::ShowArrows);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        // The arrows lie over the ends of the page and take no room from it, so showing one does
        // not change the width that the panels are fitted to.
        m_left->setGeometry(0, 0, kArrowWidth, height());
        m_right->setGeometry(width() - kArrowWidth, 0, kArrowWidth, height());
        ShowArrows();
    }

private:
    static constexpr int kArrowWidth = 14;
    QToolButton* Arrow(Qt::ArrowType type, int direction) {
        auto* arrow = new QToolButton(this);
        arrow->setObjectName(QStringLiteral("RibbonScrollArrow"));
        arrow->setArrowType(type);
        // Holding the arrow down keeps scrolling.
        arrow->setAutoRepeat(true);
        arrow->hide();
        connect(arrow, &QToolButton::clicked, this, [this, direction] {
            QScrollBar* bar = horizontalScrollBar();
            // A step is a third of the visible width but at least 40 pixels: 900 gives 300, while
            // 90 gives 40 and not 30. The bar itself limits the value to its range.
            bar->setValue(bar->value() + direction * std::max(40, viewport()->width() / 3));
        });
        return arrow;
    }
    void ShowArrows() {
        const QScrollBar* bar = horizontalScrollBar();
        // An arrow shows only while there is something left to scroll to on its side; with an
        // empty range minimum, value and maximum are equal and both are hidden.
        m_left->setVisible(bar->value() > bar->minimum());
        m_right->setVisible(bar->value() < bar->maximum());
        // The arrows are siblings of the viewport and must be above it to be seen and clicked.
        m_left->raise();
        m_right->raise();
    }
    QToolButton* m_left;
    QToolButton* m_right;
};

// The width at which the combo shows text whole in its field: the widths given for the original's fonts cut
// the longer items in ours.
int WidthShowing(const QComboBox& combo, const QString& text) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    // A trial rectangle 200 pixels wide: whatever the style does not leave for the text field is
    // the fixed cost of the frame and the drop-down button.
    option.rect = QRect(0, 0, 200, combo.sizeHint().height());
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    // A line edit keeps a small margin of its own inside the field.
    const int margin = combo.isEditable() ? 6 : 2;
    // With a text of 80 pixels, a field of 170 and a combo that is not editable, this gives 80 +
    // 30 + 2 = 112.
    return combo.fontMetrics().horizontalAdvance(text) + (200 - field.width()) + margin;
}

} // namespace

// ---- elements ----

RibbonElement::RibbonElement(Ribbon* ribbon, RibbonElementKind kind, int id, QWidget* widget)
    : QObject(widget), m_ribbon(ribbon), m_kind(kind), m_id(id), m_widget(widget) {}

// This and the casts after it return null when the control is of another kind, so the methods
// below test the pointer and do not look at the element's kind.
QToolButton* RibbonElement::Button() const {
    return qobject_cast<QToolButton*>(m_control);
}
QCheckBox* RibbonElement::CheckBox() const {
    return qobject_cast<QCheckBox*>(m_control);
}
// A font combo is a QComboBox too, so this serves the elements of AddCombo and of AddFontCombo
// alike.
QComboBox* RibbonElement::Combo() const {
    return qobject_cast<QComboBox*>(m_control);
}
QSlider* RibbonElement::Slider() const {
    return qobject_cast<QSlider*>(m_control);
}
ColourButton* RibbonElement::ColourPicker() const {
    return qobject_cast<ColourButton*>(m_control);
}

void RibbonElement::ApplyCommandState(const CommandUI& ui) {
    // An element without a command (a spacer, a menu button whose items do the work) keeps its state.
    if (m_id == 0) return;
    // The parts of a state are optional, and a part that is not set leaves the control as it is.
    if (ui.enabled()) {
        // For an unhandled button with an instant drop-down the result depends on the items'
        // enabled flags at this moment. Those are set through the items' own registered elements,
        // so the button follows the states its items have received so far.
        bool enabled = *ui.enabled();
        // A button whose click only opens its drop-down needs no command of its own: it can be used while one of
        // its items can.
        if (!enabled && ui.unhandled())
            if (QToolButton* button = Button();
                button && button->menu() && button->popupMode() == QToolButton::InstantPopup)
                for (QAction* action : button->menu()->actions())
                    enabled = enabled || (!action->isSeparator() && action->isEnabled());
        // This is the outer widget: for a combo or a slider it is the holder, so the label beside
        // it is greyed together with the control.
        m_widget->setEnabled(enabled);
    }
    // setChecked does not emit clicked, the signal on which the commands hang, so applying a state
    // sends no command back.
    if (ui.check()) {
        if (auto* box = CheckBox())
            box->setChecked(*ui.check() != 0);
        else if (auto* button = Button()) {
            // Buttons are made without a check state and become checkable when the first one
            // arrives. From then on a click also flips the button by itself, until the next state
            // sets it again.
            button->setCheckable(true);
            button->setChecked(*ui.check() != 0);
        }
    }
    if (ui.text()) {
        if (auto* box = CheckBox())
            box->setText(*ui.text());
        else if (auto* button = Button())
            button->setText(*ui.text());
    }
}

bool RibbonElement::IsEnabled() const {
    return m_widget->isEnabled();
}

bool RibbonElement::IsChecked() const {
    if (auto* box = CheckBox()) return box->isChecked();
    if (auto* button = Button()) return button->isChecked();
    return false;
}

// A large button returns its label as wrapped by WrapLargeLabel, so the text may hold a line break
// that the caller did not pass in.
QString RibbonElement::Text() const {
    if (auto* box = CheckBox()) return box->text();
    if (auto* button = Button()) return button->text();
    if (auto* combo = Combo()) return combo->currentText();
    return {};
}

QString RibbonElement::ToolTip() const {
    return m_control ? m_control->toolTip() : QString();
}

// The index is remembered even when there is nothing to show it on. A button takes the picture as
// its icon; a combo shows it in the label that SetComboImage put into its holder, found by object
// name. Without an image list the visible picture does not change.
void RibbonElement::SetImage(int index) {
    m_image = index;
    if (auto* button = Button(); button && m_images) button->setIcon(m_images->At(index));
    if (auto* picture = m_widget->findChild<QLabel*>(QStringLiteral("RibbonComboImage")); picture && m_images)
        picture->setPixmap(m_images->At(index).pixmap(kSmallIcon, kSmallIcon));
}

// Returns -1 both for an element that is no combo and for a combo with nothing selected.
int RibbonElement::CurSel() const {
    return Combo() ? Combo()->currentIndex() : -1;
}

// An index outside the list clears the selection, so -1 can be passed on purpose. The combo's
// signals are blocked, which keeps a selection made by code from looking like a change by the
// user.
void RibbonElement::SetCurSel(int index) {
    if (auto* combo = Combo()) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
}

QString RibbonElement::EditText() const {
    return Combo() ? Combo()->currentText() : QString();
}

// 0 also stands for an element that is no slider, so a caller who must tell the two apart has to
// look at the kind.
int RibbonElement::Pos() const {
    return Slider() ? Slider()->value() : 0;
}

// The slider limits the position to its range. Its signals are blocked, so listeners to its value
// do not take this for a drag; Move sends the command itself.
void RibbonElement::SetPos(int position) {
    if (auto* slider = Slider()) {
        const QSignalBlocker block(slider);
        slider->setValue(position);
    }
}

QColor RibbonElement::Colour() const {
    return ColourPicker() ? ColourPicker()->Colour() : QColor();
}

// Does what a user's click would do, so a disabled element does nothing and a button or check box
// sends its command through its own clicked signal. A button with a menu sends its id directly.
// Combos and sliders are not handled here; they have Choose and Move.
void RibbonElement::Click() {
    if (!m_widget->isEnabled()) return;
    if (auto* button = Button(); button && button->menu())
        m_ribbon->SendCommand(m_id); // a click would open the drop-down and wait there
    else if (button)
        button->click();
    else if (auto* box = CheckBox())
        box->click();
}

// Selects first and sends afterwards, because the command's handler may read the selection from
// this element.
void RibbonElement::Choose(int index) {
    if (!m_widget->isEnabled() || !Combo()) return;
    SetCurSel(index);
    m_ribbon->SendCommand(m_id);
}

// As in Choose, the new position is in place before the command goes out, so a handler that calls
// Pos() gets it.
void RibbonElement::Move(int position) {
    if (!m_widget->isEnabled() || !Slider()) return;
    SetPos(position);
    m_ribbon->SendCommand(m_id);
}

// Nothing is sent from here: AddColourButton ties the command to the button's colourChosen signal.
void RibbonElement::ChooseColour(const QColor& colour) {
    if (m_widget->isEnabled() && ColourPicker()) ColourPicker()->ChooseColour(colour);
}

// The index is stored before the command is sent, so the handler can learn which picture was
// picked.
void RibbonElement::ChooseGalleryItem(int index) {
    if (!m_widget->isEnabled()) return;
    m_lastSelected = index;
    m_ribbon->SendCommand(m_id);
}

// ---- panels ----

RibbonPanel::RibbonPanel(Ribbon* ribbon, RibbonCategory* category, const QString& name, bool rowMode, QWidget* parent)
    : QFrame(parent), m_ribbon(ribbon), m_category(category), m_name(name), m_rowMode(rowMode) {
    // The object name decides which rules of the style sheet apply: the tab row takes the colours
    // of the frame around it, a panel those of the page.
    setObjectName(rowMode ? QStringLiteral("RibbonTabRow") : QStringLiteral("RibbonPanel"));
    // A panel keeps the width its elements need; the category does not squeeze it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(rowMode ? 0 : kPanelMargins / 2, rowMode ? 0 : 3, rowMode ? 0 : kPanelMargins / 2,
                              rowMode ? 0 : 1);
    outer->setSpacing(0);
    // The elements sit in a body of their own, which a collapsed panel lends to its drop-down.
    m_body = new QWidget(this);
    m_columns = new QHBoxLayout(m_body);
    m_columns->setSpacing(rowMode ? 2 : 3);
    m_columns->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_body, 1);
    // The tab row has neither a caption nor a collapsed button. That is why SetPanelIcon tests the
    // pointer, and why the width and collapse methods test m_rowMode before they use these
    // members.
    if (rowMode) return;
    // A fixed height keeps panels with one row and panels with three equally high, with their
    // captions on one line.
    m_body->setFixedHeight(kPanelContentHeight);
    m_caption = new QLabel(name.trimmed(), this);
    m_caption->setObjectName(QStringLiteral("RibbonPanelCaption"));
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_caption->setFixedHeight(kCaptionHeight);
    QFont small = m_caption->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_caption->setFont(small);
    outer->addWidget(m_caption);

    m_collapsedButton = new QToolButton(this);
    m_collapsedButton->setObjectName(QStringLiteral("RibbonCollapsedPanel"));
    m_collapsedButton->setAutoRaise(true);
    // The name in a smaller type (the style sheet's), as the panel's caption it stands for.
    m_collapsedButton->setText(WrapCollapsedName(name));
    m_collapsedButton->setIconSize(QSize(kLargeIcon, kLargeIcon));
    m_collapsedButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_collapsedButton->setToolTip(name.trimmed());
    // 72 + 17 = 89 pixels, as much as body and caption together, so folding a panel does not
    // change the height of the category.
    m_collapsedButton->setFixedHeight(kPanelContentHeight + kCaptionHeight);
    m_collapsedButton->hide();
    outer->addWidget(m_collapsedButton);
    connect(m_collapsedButton, &QToolButton::clicked, this, &RibbonPanel::ShowDropDown);
    // A command sent from the drop-down closes it, as a menu closes on its choice.
    connect(ribbon, &Ribbon::commandSent, this, [this] {
        // commandSent is emitted before the command is carried out, so the drop-down is already
        // closed when a command opens a dialog. It reacts to each command of the ribbon, not just
        // to those of its own elements.
        if (m_dropDown && m_dropDown->isVisible()) m_dropDown->hide();
    });
}

// With the minimum equal to the hint, a layout short of room cannot press the elements together;
// folding is the way a panel gets narrower.
QSize RibbonPanel::minimumSizeHint() const {
    return sizeHint();
}

void RibbonPanel::SetPanelIcon(const QIcon& icon) {
    if (m_collapsedButton) m_collapsedButton->setIcon(icon);
    // A null icon counts as none, and SetCollapsed then borrows a picture from the elements.
    m_hasPanelIcon = !icon.isNull();
}

// Computed from the hints of body and caption, not from the current size, so it is right while the
// panel is folded too and FitPanels can weigh opening it. A body of 180, a caption of 60 and a
// frame of 7 give 187.
int RibbonPanel::ExpandedWidth() const {
    if (m_rowMode) return sizeHint().width();
    return std::max(m_body->sizeHint().width(), m_caption->sizeHint().width()) + FrameWidth();
}

// The counterpart of ExpandedWidth, likewise independent of whether the panel is folded now. The
// tab row cannot fold and returns its one width.
int RibbonPanel::CollapsedWidth() const {
    return m_rowMode ? sizeHint().width() : m_collapsedButton->sizeHint().width() + FrameWidth();
}

int RibbonPanel::FrameWidth() const {
    // The layout's margins and the frame's own (its border).
    const QMargins inner = layout()->contentsMargins();
    const QMargins outer = contentsMargins();
    return inner.left() + inner.right() + outer.left() + outer.right();
}

void RibbonPanel::SetCollapsed(bool collapsed) {
    // FitPanels calls this for its panels on every resize, so an unchanged state must return
    // before anything is hidden or laid out again.
    if (m_rowMode || collapsed == m_collapsed) return;
    m_collapsed = collapsed;
    // Hiding the drop-down runs its callback, which puts the body back into this panel.
    // m_collapsed already has its new value by then, and the body is home before its visibility is
    // set below.
    if (m_dropDown && m_dropDown->isVisible()) m_dropDown->hide();
    // Without a panel icon of its own, the collapsed panel shows the picture of its first element that has one.
    if (collapsed && !m_hasPanelIcon)
        for (RibbonElement* element : m_elements)
            if (QToolButton* button = element->Button(); button && !button->icon().isNull()) {
                // Borrowing does not set m_hasPanelIcon, so the picture is looked up again at the
                // next fold and follows a button whose icon has changed.
                m_collapsedButton->setIcon(button->icon());
                break;
            }
    m_body->setVisible(!collapsed);
    m_caption->setVisible(!collapsed);
    m_collapsedButton->setVisible(collapsed);
    updateGeometry();
}

// The drop-down is made at the first opening and kept. The body with the live elements is not
// copied: it moves into the drop-down here and returns when that hides, so the elements keep their
// state and their command connections.
void RibbonPanel::ShowDropDown() {
    if (!m_collapsed) return;
    if (!m_dropDown) {
        m_dropDown = new PanelDropDown(this, [this] {
            // The elements come back to the panel, hidden while it stays collapsed.
            auto* outer = static_cast<QVBoxLayout*>(layout());
            // The body leaves the drop-down's layout, changes its parent and goes back above the
            // caption at position 0. setParent hides a widget, so the visibility has to be set
            // again as the last step.
            m_dropDown->layout()->removeWidget(m_body);
            m_body->setParent(this);
            outer->insertWidget(0, m_body, 1);
            m_body->setVisible(!m_collapsed);
        });
        // The drop-down has a copy of the sheet, which Ribbon::SetLook renews when the look
        // changes.
        m_dropDown->setStyleSheet(m_ribbon->styleSheet());
        auto* box = new QVBoxLayout(m_dropDown);
        box->setContentsMargins(kPanelMargins / 2, 3, kPanelMargins / 2, 1);
        box->setSpacing(0);
        // The panel's caption under its elements, as on the open panel.
        auto* caption = new QLabel(m_name.trimmed(), m_dropDown);
        caption->setObjectName(QStringLiteral("RibbonPanelCaption"));
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        caption->setFixedHeight(kCaptionHeight);
        box->addWidget(caption);
    }
    auto* box = static_cast<QVBoxLayout*>(m_dropDown->layout());
    // Inserting at 0 puts the body above the caption, which stays in the drop-down from one
    // opening to the next. The layout also makes the body a child of the drop-down.
    box->insertWidget(0, m_body);
    // The body was hidden while the panel was folded, so it must be shown before adjustSize can
    // count it.
    m_body->show();
    m_dropDown->adjustSize();
    // Under the panel's button, but kept on the screen: a panel at the right edge opens leftwards, so that its last
    // elements can be reached.
    const QPoint under = m_collapsedButton->mapToGlobal(QPoint(0, m_collapsedButton->height()));
    auto place = [this, under] {
        QPoint at = under;
        if (const QScreen* screen = m_collapsedButton->screen()) {
            const QRect area = screen->availableGeometry();
            // right() of a QRect is one less than the true edge, hence the + 1. On a screen from 0
            // to 1919, a button at 1800 with a drop-down 300 wide is moved to 1919 + 1 - 300 =
            // 1620. A drop-down wider than the screen starts at the left edge.
            at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - m_dropDown->frameGeometry().width())));
        }
        m_dropDown->move(at);
    };
    place();
    m_dropDown->show();
    // Shown, the drop-down has its final size (its style's borders).
    place();
}

// Decides where a new widget goes: into the open group, into the tab row, into a column of its own
// when large, or else under the previous small one. A large button followed by four small ones
// makes three columns: the large one, three small ones, and the fourth.
QWidget* RibbonPanel::Place(QWidget* widget, bool large) {
    if (m_group) {
        m_group->addWidget(widget);
        return widget;
    }
    if (m_rowMode) {
        m_columns->addWidget(widget, 0, Qt::AlignVCenter);
        return widget;
    }
    if (large) {
        // Forgetting the column makes the next small widget start a new one to the right of this
        // one. Otherwise it would join the column before the large button and stand out of order.
        m_column = nullptr;
        m_columns->addWidget(widget, 0, Qt::AlignTop);
        return widget;
    }
    // Also true for the first small widget of a panel and for the first one after a large button
    // or a separator.
    if (!m_column || m_columnCount >= kRowsPerColumn) {
        m_column = new QVBoxLayout;
        m_column->setSpacing(1);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setAlignment(Qt::AlignTop);
        m_columns->addLayout(m_column);
        m_columnCount = 0;
    }
    m_column->addWidget(widget, 0, Qt::AlignLeft);
    ++m_columnCount;
    return widget;
}

// Widget is the outer part that was placed and is enabled or disabled; control is the part the
// user works with. They are the same for buttons and check boxes and differ for combos and
// sliders, which sit in a holder. The ribbon owns the element, and the panel keeps a plain pointer
// to it.
RibbonElement* RibbonPanel::Adopt(RibbonElementKind kind, int id, QWidget* widget, QWidget* control) {
    auto element = std::make_unique<RibbonElement>(m_ribbon, kind, id, widget);
    element->m_control = control;
    // The elements of the tab row come after those of every category.
    RibbonElement* raw =
        m_ribbon->Register(std::move(element), m_category ? m_category->m_index : std::numeric_limits<int>::max());
    m_elements.push_back(raw);
    return raw;
}

// Makes and connects the button but leaves placing it to the caller, so large must already be the
// final choice, since it sets the icon size, the wrapping and the height.
QToolButton* RibbonPanel::MakeButton(int id, const QString& text, const QIcon& icon, bool large) {
    auto* button = new QToolButton(this);
    button->setIcon(icon);
    button->setAutoRaise(true);
    const QString label = WithoutMnemonic(text);
    if (large) {
        button->setIconSize(QSize(kLargeIcon, kLargeIcon));
        button->setToolButtonStyle(label.trimmed().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        button->setText(WrapLargeLabel(label));
        button->setMinimumWidth(46);
        button->setFixedHeight(kPanelContentHeight);
    } else {
        button->setIconSize(QSize(kSmallIcon, kSmallIcon));
        // With both a label and a picture the text stands beside the picture; with one of the two
        // missing only the other is shown, and with neither the button is set to text only.
        button->setToolButtonStyle(label.trimmed().isEmpty() || icon.isNull()
                                       ? (icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly)
                                       : Qt::ToolButtonTextBesideIcon);
        button->setText(label.trimmed().isEmpty() && !icon.isNull() ? QString() : label);
    }
    ApplyTips(button, id, label);
    // The ribbon is the receiver and the id is captured by value, so the connection does not
    // depend on the panel.
    connect(button, &QToolButton::clicked, m_ribbon, [ribbon = m_ribbon, id] { ribbon->SendCommand(id); });
    return button;
}

RibbonElement* RibbonPanel::AddButton(int id, const QString& text, int smallImage, int largeImage) {
    // A large picture is used only on a normal panel outside a group. In the tab row or within a
    // group the button falls back to its small picture, so callers may pass both numbers
    // everywhere.
    const bool large = largeImage >= 0 && !m_rowMode && !m_group;
    // Static because the element keeps the address of its list in m_images, and a button of the
    // tab row, which has no category, would otherwise point at a local that is gone.
    static const ImageList none;
    const ImageList& list = !m_category ? none : large ? m_category->LargeImages() : m_category->SmallImages();
    const int index = large ? largeImage : smallImage;
    QToolButton* button = MakeButton(id, text, list.At(index), large);
    RibbonElement* element = Adopt(RibbonElementKind::Button, id, Place(button, large), button);
    element->m_images = &list;
    element->m_largeImage = large;
    element->m_image = index;
    return element;
}

RibbonElement* RibbonPanel::AddIconButton(int id, const QString& text, int iconId, bool large) {
    // As in AddButton, the tab row and an open group have room for small buttons only. The picture
    // is found by its own id, so no image list is set on the element.
    large = large && !m_rowMode && !m_group;
    QToolButton* button = MakeButton(id, text, IconById(iconId), large);
    return Adopt(RibbonElementKind::Button, id, Place(button, large), button);
}

RibbonElement* RibbonPanel::AddMenuButton(int id, const QString& text, int smallImage, int largeImage,
                                          const std::vector<RibbonSubItem>& items) {
    RibbonElement* element = AddButton(id, text, smallImage, largeImage);
    QToolButton* button = element->Button();
    auto* menu = new QMenu(button);
    menu->setToolTipsVisible(true);
    for (const RibbonSubItem& item : items) {
        // An item without id and text is a separator.
        if (item.id == 0 && item.text.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(WithoutMnemonic(item.text));
        if (!item.description.isEmpty()) action->setToolTip(item.description);
        // Registering gives the action an element of its own, so its enabled state follows its
        // command independently of the button's. It also stores the id by which FindMenuItems
        // finds it.
        m_ribbon->RegisterMenuItem(action, item.id);
        connect(action, &QAction::triggered, m_ribbon,
                [ribbon = m_ribbon, subId = item.id] { ribbon->SendCommand(subId); });
    }
    button->setMenu(menu);
    // Its own command does nothing: a click opens the drop-down.
    button->setPopupMode(QToolButton::InstantPopup);
    return element;
}

RibbonElement* RibbonPanel::AddMenuButton(int id, const QString& text, int smallImage, int largeImage, int menuId) {
    std::vector<RibbonSubItem> items;
    // When the template cannot be loaded, the button still appears, with an empty drop-down.
    if (const auto menu = LoadMenuTemplate(menuId))
        for (const MenuItem& item : menu->items) {
            // A separator is passed on as id 0 without text, the form the other overload looks
            // for. Entries that have a submenu are left out, so the drop-down has a single level.
            if (item.separator)
                items.push_back({0, QString(), QString()});
            else if (item.items.empty())
                items.push_back({item.id, item.text, QString()});
        }
    return AddMenuButton(id, text, smallImage, largeImage, items);
}

// Expects a combo that AddCombo or AddFontCombo put into a row, and sets its picture at the front,
// before the label. The tab row has no image lists, so there, as for a null pointer or another
// kind of element, nothing happens.
void RibbonPanel::SetComboImage(RibbonElement* combo, int smallImage) {
    if (!combo || !combo->Combo() || !m_category) return;
    auto* row = qobject_cast<QHBoxLayout*>(combo->Combo()->parentWidget()->layout());
    if (!row) return;
    auto* picture = new QLabel(combo->Combo()->parentWidget());
    // SetImage finds the label by this name, so it must be set before the call below.
    picture->setObjectName(QStringLiteral("RibbonComboImage"));
    row->insertWidget(0, picture);
    combo->m_images = &m_category->SmallImages();
    combo->SetImage(smallImage);
}

RibbonElement* RibbonPanel::AddCheckBox(int id, const QString& text) {
    auto* box = new QCheckBox(WithoutMnemonic(text), this);
    ApplyTips(box, id, text);
    // clicked and not toggled: toggled would also fire when ApplyCommandState sets the mark, and
    // would send the command again.
    connect(box, &QCheckBox::clicked, m_ribbon, [ribbon = m_ribbon, id] { ribbon->SendCommand(id); });
    return Adopt(RibbonElementKind::CheckBox, id, Place(box, false), box);
}

RibbonElement* RibbonPanel::AddCombo(int id, bool editable, int width, const QString& label, const QStringList& items,
                                     int selected) {
    // The holder joins label and combo into one widget, so that they take a single row of the
    // column and are enabled together.
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    if (!label.isEmpty()) row->addWidget(new QLabel(WithoutMnemonic(label), holder));
    auto* combo = new QComboBox(holder);
    combo->setEditable(editable);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setCurrentIndex(selected);
    if (combo->lineEdit()) {
        // With the cursor at the start, a text longer than the field shows its beginning and not
        // its end.
        combo->lineEdit()->setCursorPosition(0);
        combo->lineEdit()->installEventFilter(new OpenListOnClick(combo));
    }
    // The given width counts the text only, so the drop-down button is added: 60 becomes 82. If
    // the selected item needs 95 to be shown whole, the combo becomes 95 wide. A width of 0 leaves
    // the size to Qt.
    if (width > 0)
        combo->setFixedWidth(std::max(width + kComboButtonWidth, WidthShowing(*combo, combo->currentText())));
    ApplyTips(combo, id, label);
    row->addWidget(combo);
    // activated comes from the user's choice alone, also when the same item is picked again, and
    // not from an index set by code.
    connect(combo, qOverload<int>(&QComboBox::activated), m_ribbon,
            [ribbon = m_ribbon, id] { ribbon->SendCommand(id); });
    // Return also sends the command, so that a typed text that is not in the list can be used; the
    // handler reads it with EditText. NoInsert above keeps such a text from being added to the
    // items.
    if (combo->lineEdit())
        connect(combo->lineEdit(), &QLineEdit::returnPressed, m_ribbon,
                [ribbon = m_ribbon, id] { ribbon->SendCommand(id); });
    return Adopt(RibbonElementKind::Combo, id, Place(holder, false), combo);
}

RibbonElement* RibbonPanel::AddFontCombo(int id, int width, const QString& label) {
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    if (!label.isEmpty()) row->addWidget(new QLabel(WithoutMnemonic(label), holder));
    auto* combo = new QFontComboBox(holder);
    combo->setEditable(true);
    combo->setMaxVisibleItems(25);
    // MatchFixedString ignores case. If there is no such font, findText gives -1 and the combo
    // keeps its own first choice.
    const int arial = combo->findText(QStringLiteral("Arial"), Qt::MatchFixedString);
    if (arial >= 0) combo->setCurrentIndex(arial);
    if (width > 0) combo->setFixedWidth(width);
    ApplyTips(combo, id, label);
    row->addWidget(combo);
    connect(combo, qOverload<int>(&QComboBox::activated), m_ribbon,
            [ribbon = m_ribbon, id] { ribbon->SendCommand(id); });
    return Adopt(RibbonElementKind::FontCombo, id, Place(holder, false), combo);
}

RibbonElement* RibbonPanel::AddSlider(int id, int width, int minimum, int maximum, int position, bool zoomButtons,
                                      const QString& label) {
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    if (!label.trimmed().isEmpty()) row->addWidget(new QLabel(WithoutMnemonic(label), holder));
    auto* slider = new QSlider(Qt::Horizontal, holder);
    // The range comes before the value: a slider starts with 0 to 99 and would cut a position of
    // 150 down to 99.
    slider->setRange(minimum, maximum);
    slider->setValue(position);
    // A page is a tenth of the range, so 10 to 400 gives 39. Ranges shorter than 10 would give 0
    // and make the page keys useless, hence at least 1.
    slider->setPageStep(std::max(1, (maximum - minimum) / 10));
    if (width > 0) slider->setFixedWidth(width);
    ApplyTips(slider, id, label);
    AddSliderRow(row, slider, zoomButtons, m_ribbon, [ribbon = m_ribbon, id] { ribbon->SendCommand(id); });
    connect(slider, &QSlider::actionTriggered, m_ribbon, [ribbon = m_ribbon, slider, id](int action) {
        // Covers keys, wheel-like steps and clicks on the groove; drags are left out here. Qt
        // emits actionTriggered before the slider's value is updated, so the command is queued and
        // its handler reads the new position, not the old one.
        if (action != QAbstractSlider::SliderMove && !slider->isSliderDown())
            QMetaObject::invokeMethod(
                ribbon, [ribbon, id] { ribbon->SendCommand(id); }, Qt::QueuedConnection);
    });
    return Adopt(RibbonElementKind::Slider, id, Place(holder, false), slider);
}

RibbonElement* RibbonPanel::AddColourButton(int id, const QString& label, int smallImage) {
    auto* button = new ColourButton(this);
    button->setAutoRaise(true);
    // The picture comes from the category's list. The tab row has no category, so a colour button
    // there must be given a negative image number.
    if (smallImage >= 0) button->SetBaseIcon(m_category->SmallImages().At(smallImage));
    if (!label.trimmed().isEmpty()) {
        button->setText(WithoutMnemonic(label));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    ApplyTips(button, id, label);
    // The command hangs on the choice of a colour, so a click that merely opens the picker does
    // not send it.
    connect(button, &ColourButton::colourChosen, m_ribbon, [ribbon = m_ribbon, id] { ribbon->SendCommand(id); });
    return Adopt(RibbonElementKind::ColourButton, id, Place(button, false), button);
}

// Starts from an ordinary small button and turns it into one that opens a grid of pictures.
// Picking one closes the menu, stores its index and sends the gallery's single id.
RibbonElement* RibbonPanel::AddGallery(int id, const QString& label, int smallImage, int galleryImages, int columns) {
    RibbonElement* element = AddButton(id, label, smallImage);
    element->m_kind = RibbonElementKind::Gallery;
    QToolButton* button = element->Button();
    // AddButton tied the click to the command. Without this a click on the gallery itself could
    // send the id with no picture chosen.
    disconnect(button, &QToolButton::clicked, m_ribbon, nullptr);
    auto* menu = new QMenu(button);
    auto* panel = new QWidget(menu);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(3);
    const ImageList& pictures = ImageListById(galleryImages);
    for (int i = 0; i < int(pictures.images.size()); ++i) {
        auto* picture = new QToolButton(panel);
        picture->setAutoRaise(true);
        picture->setIcon(pictures.At(i));
        picture->setIconSize(QSize(pictures.size, pictures.size));
        connect(picture, &QToolButton::clicked, element, [element, menu, i] {
            // The menu closes before the command runs, so that a dialog opened by the command does
            // not meet an open popup.
            menu->close();
            element->ChooseGalleryItem(i);
        });
        // Fills the grid row by row: with 4 columns, picture 6 goes to row 1, column 2. A column
        // count of 0 is treated as 1, which avoids a division by zero.
        grid->addWidget(picture, i / std::max(1, columns), i % std::max(1, columns));
    }
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(panel);
    // The grid is the menu's one action. As long as it is enabled, ApplyCommandState keeps the
    // button usable even when the gallery's own command is unhandled.
    menu->addAction(action);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return element;
}

// A label gets no element: it has no command, receives no state and cannot be found by an id. It
// still takes one of the three rows of its column.
void RibbonPanel::AddLabel(const QString& text) {
    auto* label = new QLabel(WithoutMnemonic(text), this);
    Place(label, false);
}

void RibbonPanel::AddSeparator() {
    if (m_group) {
        m_group->addWidget(VerticalLine(this));
        return;
    }
    // Ending the column makes the widgets after the line start a new one to its right.
    m_column = nullptr;
    m_columns->addWidget(VerticalLine(this));
}

void RibbonPanel::BeginGroup() {
    // Groups do not nest; a second call goes on with the group already open.
    if (m_group) return;
    auto* holder = new QWidget(this);
    m_group = new QHBoxLayout(holder);
    m_group->setContentsMargins(0, 0, 0, 0);
    m_group->setSpacing(0);
    QHBoxLayout* group = m_group;
    // The group is set aside while its holder is placed, because Place would otherwise add the
    // holder to its own layout. Placed as a small widget, the whole group takes one row of the
    // column.
    m_group = nullptr;
    Place(holder, false);
    m_group = group;
}

void RibbonPanel::EndGroup() {
    // The stretch keeps the group's widgets together at the left. The panel's column is not
    // changed, so the next small widget goes under the group.
    if (m_group) m_group->addStretch(1);
    m_group = nullptr;
}

// ---- categories ----

RibbonCategory::RibbonCategory(Ribbon* ribbon, const QString& name, int smallImages, int largeImages, QWidget* parent)
    : QWidget(parent), m_ribbon(ribbon), m_name(name), m_smallImages(smallImages), m_largeImages(largeImages) {
    setObjectName(QStringLiteral("RibbonCategory"));
    setAttribute(Qt::WA_StyledBackground);
    // The window decides the width; the category collapses panels to fit it, and is never narrower than its
    // collapsed panels (its page scrolls then).
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 0);
    m_layout->setSpacing(0);
    // This stretch stays the last item and takes the spare width, so the panels keep to the left;
    // AddPanel inserts in front of it.
    m_layout->addStretch(1);
}

// Asking for the panels fills a waiting category, although the method is const. Code that must not
// cause that, such as FitPanels and minimumSizeHint, reads m_panels directly.
const std::vector<RibbonPanel*>& RibbonCategory::Panels() const {
    const_cast<RibbonCategory*>(this)->Fill();
    return m_panels;
}

void RibbonCategory::Fill() {
    if (!m_fill) return;
    // The function is taken out and cleared before it runs. While it adds panels it may reach
    // Panels() or FindPanel(), which call Fill again; that call finds nothing to do instead of
    // starting over. It also means that a category is filled once for each function given.
    const std::function<void(RibbonCategory&)> fill = std::move(m_fill);
    m_fill = nullptr;
    // The panels are fitted to the width at the category's first show, as those of a category made whole.
    fill(*this);
    emit m_ribbon->categoryFilled(this);
}

RibbonPanel* RibbonCategory::AddPanel(const QString& name, int panelIcon, const QString& /*keys*/) {
    auto* panel = new RibbonPanel(m_ribbon, this, name, false, this);
    const ImageList& icons = ImageListById(m_ribbon->PanelImages());
    // An icon number outside the list is ignored, and the panel then shows the picture of one of
    // its elements when folded.
    if (panelIcon >= 0 && panelIcon < int(icons.images.size())) panel->SetPanelIcon(icons.At(panelIcon));
    m_layout->insertWidget(m_layout->count() - 1, panel);
    m_panels.push_back(panel);
    return panel;
}

// Fills first, so the fit is made with the real panels. A plain resize calls FitPanels alone and
// leaves a waiting category waiting.
void RibbonCategory::FitTo(int width) {
    Fill();
    FitPanels(width);
}

// Works on sums of widths and touches the panels only at the end. Take margins of 4, open widths
// 200, 150 and 100, folded 50 each, and a width of 400. The first panel open needs 304; with the
// second it is 404, too much, so the run ends. The last pass cannot open the second, but the third
// makes 354 and opens.
void RibbonCategory::FitPanels(int width) {
    const QMargins margins = m_layout->contentsMargins();
    const std::size_t count = m_panels.size();
    std::vector<int> open, shut;
    for (RibbonPanel* panel : m_panels) {
        open.push_back(panel->ExpandedWidth());
        // A panel that would not be narrower collapsed never collapses.
        shut.push_back(std::min(panel->CollapsedWidth(), open.back()));
    }
    // The panels at the start are the category's main ones: the longest run of open panels from the first one
    // that fits with the others collapsed stays open. The panels after the run open again where the room left
    // allows, the first first. Only a window narrower than every panel folded makes the page scroll.
    auto total = [&](const std::vector<bool>& collapse) {
        int sum = margins.left() + margins.right();
        for (std::size_t i = 0; i < count; ++i)
            sum += collapse[i] ? shut[i] : open[i];
        return sum;
    };
    std::vector<bool> collapse(count, true);
    // The first panel is taken as open without a test; the check after the run folds it if even
    // that is too wide. The condition keeps a category without panels from reading past the end.
    if (count) collapse[0] = false;
    for (std::size_t i = 1; i < count; ++i) {
        collapse[i] = false;
        if (total(collapse) > width) {
            // The panel that did not fit is folded again and the run stops here, so needed below
            // is the width of exactly this choice.
            collapse[i] = true;
            break;
        }
    }
    int needed = total(collapse);
    // A window too narrow even for that folds the first panel too, rather than hiding the last ones behind a
    // scroll arrow: every panel stays in sight with its caption.
    if (count && needed > width) {
        // The pass below cannot open this panel again, since that would lead back to the sum just
        // found too wide.
        collapse[0] = true;
        needed = total(collapse);
    }
    // needed grows with each panel that opens, so the later ones are measured against the room
    // that is really left.
    for (std::size_t i = 0; i < count; ++i)
        if (collapse[i] && needed + open[i] - shut[i] <= width) {
            collapse[i] = false;
            needed += open[i] - shut[i];
        }
    // A panel that is no narrower when folded stays open whatever was chosen. Its two widths are
    // equal in the sums, so this does not upset the fit.
    for (std::size_t i = 0; i < count; ++i)
        m_panels[i]->SetCollapsed(collapse[i] && shut[i] < open[i]);
}

QSize RibbonCategory::sizeHint() const {
    // 72 + 17 + 6 = 95 pixels high. AddCategory fixes the height of the scrolling page to this
    // value, so the constants must fit the real height of the panels.
    return QSize(200, kPanelContentHeight + kCaptionHeight + 6);
}

// Adds up the smaller width of each panel, whether it is folded now or not. The result therefore
// does not move while FitPanels folds and opens panels, and the scrolling page has a steady lower
// limit.
QSize RibbonCategory::minimumSizeHint() const {
    const QMargins margins = m_layout->contentsMargins();
    int width = margins.left() + margins.right();
    for (const RibbonPanel* panel : m_panels)
        width += std::min(panel->ExpandedWidth(), panel->CollapsedWidth());
    return QSize(width, sizeHint().height());
}

namespace {
// A widget class of our own paints the background of its style sheet itself.
void PaintStyledBackground(QWidget* widget) {
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}
} // namespace

void RibbonCategory::paintEvent(QPaintEvent* /*event*/) {
    PaintStyledBackground(this);
}

void Ribbon::paintEvent(QPaintEvent* /*event*/) {
    PaintStyledBackground(this);
}

// Folding changes the layout but not the width given by the page, and SetCollapsed returns early
// for unchanged panels, so this settles after one pass.
void RibbonCategory::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitPanels(width());
}

// Goes through Panels(), so a search by name fills a waiting category first. Of panels with the
// same name the first is returned.
RibbonPanel* RibbonCategory::FindPanel(const QString& name) const {
    for (RibbonPanel* panel : Panels())
        if (panel->Name() == name) return panel;
    return nullptr;
}

// Elements keep the address of the list returned here in m_images, so the reference has to stay
// valid as long as they live.
const ImageList& RibbonCategory::SmallImages() const {
    return ImageListById(m_smallImages);
}
const ImageList& RibbonCategory::LargeImages() const {
    return ImageListById(m_largeImages);
}

// ---- application menu ----

ApplicationMenu::ApplicationMenu(Ribbon* ribbon, QToolButton* button) : m_ribbon(ribbon), m_menu(new QMenu(button)) {
    // The menu holds a single widget with everything on it: commands at the left, recent files at
    // the right, and a row of buttons below a line.
    m_menu->setObjectName(QStringLiteral("RibbonApplicationMenu"));
    m_panel = new QWidget(m_menu);
    auto* outer = new QVBoxLayout(m_panel);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(2);
    auto* columns = new QHBoxLayout;
    m_left = new QVBoxLayout;
    m_left->setSpacing(0);
    m_left->setAlignment(Qt::AlignTop);
    m_recent = new QVBoxLayout;
    m_recent->setSpacing(0);
    m_recent->setAlignment(Qt::AlignTop);
    columns->addLayout(m_left);
    columns->addWidget(VerticalLine(m_panel));
    columns->addLayout(m_recent);
    outer->addLayout(columns);
    auto* line = new QFrame(m_panel);
    line->setFrameShape(QFrame::HLine);
    line->setObjectName(QStringLiteral("RibbonSeparator"));
    outer->addWidget(line);
    m_bottom = new QHBoxLayout;
    // The stretch comes first and pushes the bottom commands to the right edge.
    m_bottom->addStretch(1);
    outer->addLayout(m_bottom);
    auto* action = new QWidgetAction(m_menu);
    action->setDefaultWidget(m_panel);
    m_menu->addAction(action);
    button->setMenu(m_menu);
    button->setPopupMode(QToolButton::InstantPopup);
    // The recent files are read again just before each opening, so changes to the list need not be
    // reported to the menu.
    connect(m_menu, &QMenu::aboutToShow, this, &ApplicationMenu::RefreshRecent);
}

ApplicationMenu::~ApplicationMenu() {
    // The frame was given plain pointers to these elements, so they must be taken back before the
    // vector frees them. Ribbon's destructor relies on this when it resets the menu early.
    if (m_ribbon->m_frame)
        for (auto& element : m_commandElements)
            m_ribbon->m_frame->UnregisterCommandElement(element.get());
}

// The item must be an action or a widget, as the cast in the second case is not checked. With a
// frame attached the element is registered at once; otherwise AttachTo does it later.
void ApplicationMenu::Keep(int id, QObject* item) {
    if (auto* action = qobject_cast<QAction*>(item))
        m_commandElements.push_back(std::make_unique<ActionElement>(action, id));
    else
        m_commandElements.push_back(std::make_unique<EntryElement>(static_cast<QWidget*>(item), id));
    if (m_ribbon->m_frame) m_ribbon->m_frame->RegisterCommandElement(m_commandElements.back().get());
}

// Makes and connects an entry for both the left column and the bottom row, but adds it to neither;
// the caller places it.
QPushButton* ApplicationMenu::Entry(int id, const QString& text, const QIcon& icon) {
    auto* entry = new QPushButton(m_panel);
    entry->setObjectName(QStringLiteral("RibbonMenuEntry"));
    entry->setFlat(true);
    entry->setIcon(icon);
    entry->setIconSize(QSize(kLargeIcon, kLargeIcon));
    entry->setText(WithoutMnemonic(text));
    entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // EntryButton and Choose find the entry by this property.
    entry->setProperty("commandId", id);
    ApplyTips(entry, id, text);
    connect(entry, &QPushButton::clicked, this, [this, id] {
        m_menu->close();
        m_ribbon->SendCommand(id);
    });
    Keep(id, entry);
    // An entry now stands after the last line, so the next separator may draw one again.
    m_lastWasSeparator = false;
    return entry;
}

void ApplicationMenu::AddCommand(int id, const QString& text, const QIcon& icon) {
    m_left->addWidget(Entry(id, text, icon));
    // The menu keeps a plain record beside the widget, so that Entries() can tell what it holds
    // without searching the widgets.
    m_entries.push_back({id, text, false, QString(), {}});
}

void ApplicationMenu::AddCommandWithSubItems(int id, const QString& text, const QIcon& icon, const QString& label,
                                             const std::vector<RibbonSubItem>& items) {
    // The entry runs its own command; the arrow beside it opens the sub-items under their heading.
    auto* row = new QWidget(m_panel);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    QPushButton* entry = Entry(id, text, icon);
    // Entry makes the button a child of the panel; here it moves into the row. EntryButton still
    // finds it, because findChildren looks through the deeper levels too.
    entry->setParent(row);
    line->addWidget(entry, 1);
    auto* arrow = new QToolButton(row);
    arrow->setObjectName(QStringLiteral("RibbonMenuArrow"));
    arrow->setAutoRaise(true);
    arrow->setArrowType(Qt::RightArrow);
    arrow->setPopupMode(QToolButton::InstantPopup);
    arrow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    arrow->setToolTip(label);
    line->addWidget(arrow);
    auto* sub = new QMenu(arrow);
    sub->setToolTipsVisible(true);
    if (!label.isEmpty()) sub->addSection(label);
    std::vector<RibbonSubItem> kept;
    for (const RibbonSubItem& item : items) {
        // Sub-items always show their description, beside their text.
        QString description = item.description;
        // A sub-item without a description of its own takes that of its command's texts.
        if (description.isEmpty()) description = CommandTextsById(item.id).description;
        QAction* action = sub->addAction(WithoutMnemonic(item.text));
        action->setProperty("commandId", item.id);
        if (!description.isEmpty()) {
            action->setText(WithoutMnemonic(item.text) + QStringLiteral("  \u2014  ") + description);
            action->setToolTip(description);
        }
        connect(action, &QAction::triggered, this, [this, subId = item.id] {
            m_menu->close();
            m_ribbon->SendCommand(subId);
        });
        // Gives the sub-item its own command element, so it is enabled and disabled apart from the
        // entry that it belongs to.
        Keep(item.id, action);
        // The record keeps the description found above, not the possibly empty one passed in.
        kept.push_back({item.id, item.text, description});
    }
    arrow->setMenu(sub);
    m_left->addWidget(row);
    m_entries.push_back({id, text, false, label, kept});
}

void ApplicationMenu::AddSeparator() {
    // Each separator is recorded, even one that draws no line, so the record matches the calls
    // that were made.
    m_entries.push_back({0, QString(), true, QString(), {}});
    // Separators in a row draw one line.
    if (m_lastWasSeparator) return;
    m_lastWasSeparator = true;
    auto* line = new QFrame(m_panel);
    line->setFrameShape(QFrame::HLine);
    line->setObjectName(QStringLiteral("RibbonSeparator"));
    m_left->addWidget(line);
}

// May be called again, as AttachTo does: the heading and its line are made the first time, and
// later calls change the text, the width and the source. The paths come from a function, so the
// list can be read anew at each opening.
void ApplicationMenu::SetRecentFiles(const QString& title, int width, std::function<QStringList()> paths) {
    m_paths = std::move(paths);
    if (!m_recentTitle) {
        m_recentTitle = new QLabel(m_panel);
        QFont bold = m_recentTitle->font();
        bold.setBold(true);
        m_recentTitle->setFont(bold);
        m_recentTitle->setContentsMargins(6, 4, 6, 4);
        m_recent->addWidget(m_recentTitle);
        auto* line = new QFrame(m_panel);
        line->setFrameShape(QFrame::HLine);
        line->setObjectName(QStringLiteral("RibbonSeparator"));
        m_recent->addWidget(line);
    }
    m_recentTitle->setText(title);
    m_recentTitle->setFixedWidth(width);
    RefreshRecent();
}

void ApplicationMenu::AddBottomCommand(int id, const QString& text, const QIcon& icon) {
    QPushButton* entry = Entry(id, text, icon);
    // Entry sets up the look of the left column; a bottom command is changed to a small picture,
    // its natural width and a visible frame.
    entry->setIconSize(QSize(kSmallIcon, kSmallIcon));
    entry->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    entry->setFlat(false);
    m_bottom->addWidget(entry);
    m_bottomEntries.push_back({id, text, false, QString(), {}});
}

// Covers the left column and the bottom row. The recent files and the arrows are tool buttons, so
// they are not among the results.
QPushButton* ApplicationMenu::EntryButton(int id) const {
    for (auto* entry : m_panel->findChildren<QPushButton*>())
        if (entry->property("commandId").toInt() == id) return entry;
    return nullptr;
}

// Acts like a user's choice: the click or trigger closes the menu and sends the command. Entries
// are tried before sub-items, a disabled match ends the search without sending, and an unknown id
// does nothing.
void ApplicationMenu::Choose(int id) {
    if (QPushButton* entry = EntryButton(id)) {
        if (entry->isEnabled()) entry->click();
        return;
    }
    for (auto* sub : m_panel->findChildren<QMenu*>())
        for (QAction* action : sub->actions())
            if (action->property("commandId").toInt() == id) {
                if (action->isEnabled()) action->trigger();
                return;
            }
}

void ApplicationMenu::RefreshRecent() {
    // Deleting a widget also takes it out of its layout, so the column needs no clean-up of its
    // own.
    for (QWidget* entry : m_recentEntries)
        delete entry;
    m_recentEntries.clear();
    // The list is kept as shown, so the buttons and m_recentShown agree until the next refresh.
    // Without a source it is empty.
    m_recentShown = m_paths ? m_paths() : QStringList();
    for (int i = 0; i < m_recentShown.size(); ++i) {
        auto* entry = new QToolButton(m_panel);
        entry->setAutoRaise(true);
        // The number is the key to press: the first file reads "&1" and its name. The full path is
        // in the tooltip, which tells files of the same name apart.
        entry->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(m_recentShown[i]).fileName()));
        entry->setToolTip(m_recentShown[i]);
        entry->setIcon(
            QIcon(RenderImage(QJsonObject{{"theme", "x-office-document-symbolic"}, {"tint", "#1e5aa0"}}, 16)));
        entry->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Ids run on from kIdFileMru1, so the third file sends kIdFileMru1 + 2. The command
        // carries a position and no path, so its receiver must count the files in the same order.
        const int id = kIdFileMru1 + i;
        connect(entry, &QToolButton::clicked, this, [this, id] {
            m_menu->close();
            m_ribbon->SendCommand(id);
        });
        m_recent->addWidget(entry);
        m_recentEntries.push_back(entry);
    }
}

// ---- the ribbon ----

Ribbon::Ribbon(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Ribbon"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(RibbonStyle(m_look));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The header: the quick-access bar over the category tabs, the application button at their left, and the
    // elements of the tab row at the right of the top line, so that the tabs keep the whole width of theirs.
    m_header = new QGridLayout;
    m_header->setContentsMargins(2, 1, 4, 0);
    m_header->setHorizontalSpacing(4);
    m_header->setVerticalSpacing(0);
    outer->addLayout(m_header);

    m_quickBar = new QHBoxLayout;
    m_quickBar->setContentsMargins(2, 1, 0, 1);
    m_quickBar->setSpacing(1);
    // The bar ends with this stretch and the tab row. SetQuickAccessCommands counts back from the
    // end past these two, so a further item here would need that number changed.
    m_quickBar->addStretch(1);
    // The tab row is a panel in row mode without a category, which is why the panel's methods
    // allow for a null category.
    m_tabRow = new RibbonPanel(this, nullptr, QString(), true, this);
    m_quickBar->addWidget(m_tabRow, 0, Qt::AlignVCenter);

    m_tabLine = new QHBoxLayout;
    m_tabLine->setContentsMargins(0, 0, 0, 0);
    m_tabLine->setSpacing(6);
    m_applicationButton = new QToolButton(this);
    m_applicationButton->setObjectName(QStringLiteral("RibbonApplicationButton"));
    m_applicationButton->hide();
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("RibbonTabs"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    // A waiting category is filled before it shows, and before the frame hears of the change.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (RibbonCategory* category = Category(index)) category->Fill();
    });
    connect(m_tabs, &QTabBar::currentChanged, this, &Ribbon::activeCategoryChanged);
    m_tabLine->addWidget(m_tabs, 0, Qt::AlignBottom);
    m_tabLine->addStretch(1);
    // Needs the quick-access bar, the application button and the tab line, so it comes after all
    // three are made.
    LayOutHeader();

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("RibbonPages"));
    m_pages->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    outer->addWidget(m_pages);
    // A tab's index serves as its page's index. This holds because AddCategory adds one of each,
    // in the same order.
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
}

Ribbon::~Ribbon() {
    if (m_frame) {
        // The frame keeps plain pointers to these elements, so they are taken back before the
        // members that own them are destroyed.
        for (auto& element : m_elements)
            m_frame->UnregisterCommandElement(element.get());
        for (auto& item : m_menuItems)
            m_frame->UnregisterCommandElement(item.get());
    }
    // The application menu's entries unregister while the frame pointer is still known.
    m_applicationMenu.reset();
    // The elements are children of their widgets; they are released here, before the widgets go.
    for (auto& element : m_elements)
        element->setParent(nullptr);
}

// Takes the three parts out of the grid and puts them into the cells of the current look, so it
// can run again whenever the look changes. On the first run there is nothing to take out yet.
void Ribbon::LayOutHeader() {
    m_header->removeItem(m_quickBar);
    m_header->removeItem(m_tabLine);
    m_header->removeWidget(m_applicationButton);
    // The style sheet has separate rules for the button when this property is true.
    m_applicationButton->setProperty("windows7", m_windows7Look);
    if (m_windows7Look) {
        // The application button is the first tab of the tab line; the quick-access bar runs above them.
        m_applicationButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_applicationButton->setIconSize(QSize(kSmallIcon, kSmallIcon));
        // Lifts the fixed 45 by 45 size that the round look sets, which would otherwise cut off
        // the button's text.
        m_applicationButton->setMinimumSize(0, 0);
        m_applicationButton->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m_header->addLayout(m_quickBar, 0, 0, 1, 2);
        m_header->addWidget(m_applicationButton, 1, 0, Qt::AlignBottom);
        m_header->addLayout(m_tabLine, 1, 1);
    } else {
        // A round picture button across both lines, at the window's top left corner.
        m_applicationButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        m_applicationButton->setIconSize(QSize(kLargeIcon, kLargeIcon));
        m_applicationButton->setFixedSize(kApplicationButtonSize, kApplicationButtonSize);
        // The button spans both rows of the first column, and the quick-access bar and the tabs
        // share the second column.
        m_header->addWidget(m_applicationButton, 0, 0, 2, 1, Qt::AlignTop);
        m_header->addLayout(m_quickBar, 0, 1);
        m_header->addLayout(m_tabLine, 1, 1);
    }
    // The second column takes the spare width, so the first stays as narrow as the application
    // button.
    m_header->setColumnStretch(1, 1);
    // The property changed: the style sheet is applied again to the button.
    m_applicationButton->style()->unpolish(m_applicationButton);
    m_applicationButton->style()->polish(m_applicationButton);
}

void Ribbon::SetLook(const RibbonLook& look) {
    m_look = look;
    // This reaches the ribbon and the widgets in it; drop-downs that already exist have a copy of
    // the sheet and are given the new one below.
    setStyleSheet(RibbonStyle(m_look));
    // A waiting category has no drop-down yet: it takes the style sheet when one opens.
    for (RibbonCategory* category : m_categories)
        for (RibbonPanel* panel : category->m_panels)
            if (panel->m_dropDown) panel->m_dropDown->setStyleSheet(styleSheet());
}

void Ribbon::SetWindows7Look(bool on) {
    if (on == m_windows7Look) return;
    m_windows7Look = on;
    LayOutHeader();
}

// Adds a page, a tab and an entry in m_categories together, so that one index is valid for all
// three. Only the first line of the name is shown: "Home\nH" gives "Home".
RibbonCategory* Ribbon::AddCategory(const QString& name, int smallImages, int largeImages) {
    const QString shown = name.section(QLatin1Char('\n'), 0, 0);
    auto* scroll = new CategoryScroll(m_pages);
    auto* category = new RibbonCategory(this, shown, smallImages, largeImages, scroll);
    scroll->setWidget(category);
    scroll->setFixedHeight(category->sizeHint().height());
    // The index doubles as the place of the category's elements in the ribbon's list, so it must
    // be set before panels are added.
    category->m_index = int(m_categories.size());
    m_categories.push_back(category);
    // The page is added before the tab, because adding the first tab makes it current and switches
    // the pages at once.
    m_pages->addWidget(scroll);
    m_tabs->addTab(shown);
    return category;
}

// The commands must name the ids the fill function will add: FindElement fills only categories
// that list the id it looks for. The first tab became current inside AddCategory, when there was
// no fill function yet, so a first category has to be filled explicitly at the end.
RibbonCategory* Ribbon::AddWaitingCategory(const QString& name, int smallImages, int largeImages,
                                           std::vector<int> commands, std::function<void(RibbonCategory&)> fill,
                                           std::function<std::optional<QIcon>(const RibbonCategory&, int)> picture) {
    RibbonCategory* category = AddCategory(name, smallImages, largeImages);
    category->m_commands = std::move(commands);
    category->m_fill = std::move(fill);
    category->m_picture = std::move(picture);
    // The first category shows at once.
    if (category->m_index == m_tabs->currentIndex()) category->Fill();
    return category;
}

// Fills one category per call and returns false when none is waiting, so a caller can spread the
// work over idle moments and stop on false.
bool Ribbon::BuildNextWaitingCategory() {
    for (RibbonCategory* category : m_categories)
        if (category->IsWaiting()) {
            // The flag is up during the whole fill, including the categoryFilled signal, so a
            // receiver can tell this fill from one caused by a show or a search.
            m_fillingNext = true;
            category->Fill();
            m_fillingNext = false;
            return true;
        }
    return false;
}

void Ribbon::BuildWaitingCategories() const {
    for (RibbonCategory* category : m_categories)
        category->Fill();
}

// Fills just the waiting categories that list the id, so a search for one command does not build
// the whole ribbon.
void Ribbon::FillCategoriesHolding(int id) const {
    for (RibbonCategory* category : m_categories)
        if (category->IsWaiting() &&
            std::find(category->m_commands.begin(), category->m_commands.end(), id) != category->m_commands.end())
            category->Fill();
}

// Builds everything first, so the list is complete but the call may be slow. MadeElements is the
// variant that looks at what exists already and fills nothing.
const std::vector<std::unique_ptr<RibbonElement>>& Ribbon::Elements() const {
    BuildWaitingCategories();
    return m_elements;
}

std::vector<RibbonElement*> Ribbon::MadeElements(int id) const {
    std::vector<RibbonElement*> found;
    for (const auto& element : m_elements)
        if (element->CommandId() == id) found.push_back(element.get());
    return found;
}

RibbonCategory* Ribbon::Category(int index) const {
    return index >= 0 && index < int(m_categories.size()) ? m_categories[size_t(index)] : nullptr;
}

RibbonCategory* Ribbon::FindCategory(const QString& name) const {
    for (RibbonCategory* category : m_categories)
        if (category->Name() == name) return category;
    return nullptr;
}

void Ribbon::SetActiveCategory(int index) {
    // An index out of range is ignored. A valid change goes through the tab bar, whose signal
    // fills the category, tells the listeners and switches the page.
    if (index >= 0 && index < m_tabs->count()) m_tabs->setCurrentIndex(index);
}

int Ribbon::ActiveCategory() const {
    return m_tabs->currentIndex();
}

ApplicationMenu* Ribbon::SetApplicationButton(int imageId, const QString& text, const QString& description) {
    m_applicationButton->setIcon(IconById(imageId));
    m_applicationButton->setText(text);
    m_applicationButton->setToolTip(description.isEmpty() ? text
                                                          : QStringLiteral("<b>%1</b><br>%2").arg(text, description));
    m_applicationButton->show();
    // The menu is made once; a later call changes the button's picture and texts and keeps the
    // entries.
    if (!m_applicationMenu) m_applicationMenu = std::make_unique<ApplicationMenu>(this, m_applicationButton);
    // Attaching to the same frame again reaches a menu made after the first attachment, which
    // still needs its source of recent files.
    if (m_frame) AttachTo(m_frame);
    return m_applicationMenu.get();
}

// Searches in three steps: the ribbon's elements, the application menu, then the icon of the id
// itself.
QIcon Ribbon::IconForCommand(int id) const {
    // A waiting category that can tell the picture of its command is left waiting; the others are filled.
    const auto holds = [id](const RibbonCategory* category) {
        return category->IsWaiting() &&
               std::find(category->m_commands.begin(), category->m_commands.end(), id) != category->m_commands.end();
    };
    // After this loop a category that is still waiting and holds the id has a picture function
    // that gave an answer, so the code below may call it without a test.
    for (RibbonCategory* category : m_categories)
        if (holds(category) && (!category->m_picture || !category->m_picture(*category, id))) category->Fill();
    // The first picture in the elements' order, the waiting categories standing at their place.
    auto next = m_categories.begin();
    // Asks the waiting categories up to the given place. The iterator moves forward only, so no
    // category is asked twice. With category 1 waiting, the elements of category 0 are looked at
    // first, and category 1 is asked before the first element of category 2.
    const auto waitingBefore = [&](int place) -> QIcon {
        for (; next != m_categories.end() && (*next)->m_index <= place; ++next)
            if (holds(*next))
                if (const std::optional<QIcon> picture = (*next)->m_picture(**next, id); picture && !picture->isNull())
                    return *picture;
        return {};
    };
    for (const auto& element : m_elements) {
        if (const QIcon picture = waitingBefore(element->m_place); !picture.isNull()) return picture;
        if (element->CommandId() == id && element->Button() && !element->Button()->icon().isNull())
            return element->Button()->icon();
    }
    // Asks the waiting categories that no element came after.
    if (const QIcon picture = waitingBefore(std::numeric_limits<int>::max()); !picture.isNull()) return picture;
    if (m_applicationMenu) {
        // The menu's own pictures are large; the small list of the menu has the same picture at 16 pixels.
        if (QPushButton* entry = m_applicationMenu->EntryButton(id); entry && !entry->icon().isNull())
            return entry->icon();
        // Sub-items have no picture of their own, so the one of the entry they belong to is used.
        for (const ApplicationMenuEntry& entry : m_applicationMenu->Entries())
            for (const RibbonSubItem& item : entry.subItems)
                if (item.id == id)
                    if (QPushButton* parent = m_applicationMenu->EntryButton(entry.id)) return parent->icon();
    }
    return IconById(id);
}

// Replaces the whole bar: the old buttons go first, then one is made for each id in the given
// order.
void Ribbon::SetQuickAccessCommands(const std::vector<int>& ids) {
    for (RibbonElement* element : m_quickAccess) {
        // The frame has to forget the element before it is freed below.
        if (m_frame) m_frame->UnregisterCommandElement(element);
        // The widget is fetched now because the erase destroys the element that knows it.
        QWidget* widget = element->Widget();
        m_elements.erase(std::remove_if(m_elements.begin(), m_elements.end(),
                                        [element](const auto& owned) { return owned.get() == element; }),
                         m_elements.end());
        delete widget;
    }
    m_quickAccess.clear();
    for (int id : ids) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("RibbonQuickAccess"));
        button->setAutoRaise(true);
        button->setIcon(IconForCommand(id));
        button->setIconSize(QSize(kSmallIcon, kSmallIcon));
        ApplyTips(button, id, QString());
        connect(button, &QToolButton::clicked, this, [this, id] { SendCommand(id); });
        // The last two items are the stretch and the tab row. With just these two the first button
        // goes to 0, the next to 1, so the order of the ids is kept.
        m_quickBar->insertWidget(m_quickBar->count() - 2, button);
        auto element = std::make_unique<RibbonElement>(this, RibbonElementKind::Button, id, button);
        element->m_control = button;
        // The highest place puts these after the elements of the categories, so FindElement
        // returns the button on a panel before its copy on this bar.
        m_quickAccess.push_back(Register(std::move(element), std::numeric_limits<int>::max()));
    }
}

std::vector<int> Ribbon::QuickAccessCommands() const {
    std::vector<int> ids;
    for (const RibbonElement* element : m_quickAccess)
        ids.push_back(element->CommandId());
    return ids;
}

// The categories listing the id are filled first, so the result does not depend on which pages
// have been opened. Of several elements with the id, the first in category order is returned.
RibbonElement* Ribbon::FindElement(int id) const {
    FillCategoriesHolding(id);
    for (const auto& element : m_elements)
        if (element->CommandId() == id) return element.get();
    return nullptr;
}

std::vector<RibbonElement*> Ribbon::FindElements(int id) const {
    FillCategoriesHolding(id);
    return MadeElements(id);
}

QAction* Ribbon::FindMenuItem(int id) const {
    const std::vector<QAction*> items = FindMenuItems(id);
    return items.empty() ? nullptr : items.front();
}

std::vector<QAction*> Ribbon::FindMenuItems(int id) const {
    // Fills all categories, not just those that list the id, so this costs more than FindElement
    // on a ribbon that is still waiting.
    BuildWaitingCategories();
    std::vector<QAction*> found;
    for (const auto& element : m_elements)
        if (QToolButton* button = element->Button(); button && button->menu())
            for (QAction* action : button->menu()->actions())
                if (MenuActionId(action) == id) found.push_back(action);
    // The elements of the tab row were registered with the ribbon too, so their actions may have
    // been found above; the test keeps them from being listed twice.
    for (const auto& element : m_tabRow->Elements())
        if (QToolButton* button = element->Button(); button && button->menu())
            for (QAction* action : button->menu()->actions())
                if (MenuActionId(action) == id && std::find(found.begin(), found.end(), action) == found.end())
                    found.push_back(action);
    return found;
}

// Keeps m_elements sorted by place. With places 0, 0 and 2 in the list, a new 1 goes before the 2,
// and a new 0 goes after the other two, so elements of one category stay in the order they were
// added. IconForCommand relies on this order.
RibbonElement* Ribbon::Register(std::unique_ptr<RibbonElement> element, int place) {
    RibbonElement* raw = element.get();
    // Owned here; the widget parent would delete it too, so it is detached from the widget's children.
    raw->setParent(nullptr);
    raw->m_place = place;
    // After the elements of its category and those before, ahead of those of later categories.
    const auto at = std::upper_bound(m_elements.begin(), m_elements.end(), place,
                                     [](int p, const std::unique_ptr<RibbonElement>& e) { return p < e->m_place; });
    m_elements.insert(at, std::move(element));
    // Elements added after AttachTo are registered here, the earlier ones by AttachTo.
    if (m_frame) m_frame->RegisterCommandElement(raw);
    return raw;
}

void Ribbon::RegisterMenuItem(QAction* action, int id) {
    action->setData(id);
    action->setProperty("commandId", id);
    // The ribbon owns the element that carries the command's state to the action, and its
    // destructor unregisters it from the frame.
    m_menuItems.push_back(std::make_unique<ActionElement>(action, id));
    if (m_frame) m_frame->RegisterCommandElement(m_menuItems.back().get());
}

void Ribbon::AttachTo(MdiFrame* frame) {
    // Compared before the pointer is replaced. On a repeated call for the same frame the elements
    // and menu items are already registered and are skipped.
    const bool again = m_frame == frame;
    m_frame = frame;
    if (!again) {
        for (auto& element : m_elements)
            frame->RegisterCommandElement(element.get());
        for (auto& item : m_menuItems)
            frame->RegisterCommandElement(item.get());
    }
    if (m_applicationMenu)
        for (auto& element : m_applicationMenu->CommandElements())
            frame->RegisterCommandElement(element.get());
    // The frame takes ownership of its menu widget, so the ribbon is handed over once and not
    // again on a repeated call.
    if (frame->menuWidget() != this) frame->setMenuWidget(this);
    if (m_applicationMenu)
        m_applicationMenu->SetRecentFiles(
            QStringLiteral("Documents récents"), 300,
            [frame = QPointer<MdiFrame>(frame)] { return frame ? frame->RecentFiles().Paths() : QStringList(); });
}

void Ribbon::SetCommandSink(std::function<void(int)> sink) {
    // The sink receives commands only while no frame is attached.
    m_sink = std::move(sink);
}

void Ribbon::SetBeforeCommand(std::function<void(int)> hook) {
    m_beforeCommand = std::move(hook);
}

// The common way out for clicks, choices and menu items. The hook runs first, then the signal
// closes open drop-downs, and the receiver comes last. The frame goes before the sink; with
// neither, just the hook and the signal take place.
void Ribbon::SendCommand(int id) {
    if (m_beforeCommand) m_beforeCommand(id);
    emit commandSent(id);
    if (m_frame)
        m_frame->SendCommand(id);
    else if (m_sink)
        m_sink(id);
}

} // namespace platform::ui
