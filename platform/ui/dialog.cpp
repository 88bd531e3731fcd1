// A window built from a dialog template: the controls, their notifications and the window's behaviour.
#include "platform/ui/dialog.h"

#include "platform/richedit/rich_edit.h"
#include "platform/system/cp1252.h"
#include "platform/ui/command.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/images.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <cstdio>

namespace platform::ui {
namespace {

// Made on first use, so SetRichEditFactory may be called before main without depending on the
// order in which static objects are built. It stays empty until someone sets it, and MakeControl
// then falls back on platform::RichEdit.
RichEditFactory& Factory() {
    static RichEditFactory factory;
    return factory;
}

// Windows captions mark the mnemonic with "&" and write a real ampersand "&&"; a QLabel shows text as is.
QString LabelText(const QString& caption) {
    QString out;
    // "Save && &Exit" becomes "Save & Exit": a doubled mark gives one ampersand, and a single mark
    // is dropped. A lone mark at the very end is dropped too.
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                // Steps over the second ampersand of the pair, which would otherwise be read as
                // the mark of the character after it.
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

// Runs a setter with the dialog's notifications held back.
struct Silence {
    // A depth rather than a flag: when one silenced setter runs inside another, notifications stay
    // held back until the outermost one has finished.
    explicit Silence(int& depth) : m_depth(depth) { ++m_depth; }
    ~Silence() { --m_depth; }
    int& m_depth;
};

// Reports a focus change of an edit as KillFocus.
class FocusWatcher : public QObject {
public:
    // The edit itself is passed as the parent, so the watcher is deleted together with the widget
    // it watches.
    FocusWatcher(Dialog* dialog, int id, QObject* parent) : QObject(parent), m_dialog(dialog), m_id(id) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Calls the dialog directly and not through the lambda in Connect, so the silence depth
        // does not apply to KillFocus. The event is then passed on, because the edit still has its
        // own work to do on losing the focus.
        if (event->type() == QEvent::FocusOut) m_dialog->Notify(m_id, Notify::KillFocus);
        return QObject::eventFilter(watched, event);
    }

private:
    Dialog* m_dialog;
    int m_id;
};

} // namespace

// The factory is read when a rich edit is built, so a change affects only dialogs created
// afterwards. An empty factory brings the default control back.
void SetRichEditFactory(RichEditFactory factory) {
    Factory() = std::move(factory);
}

// Only records the template's number and sets the window flags; the controls are built by Create.
// The flags replace those QDialog chose, and as no maximise hint is among them the window asks for
// no maximise button.
Dialog::Dialog(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
}

// The delegated constructor reads the id before the body moves the template away. Create then
// finds m_template already filled and does not load one by number.
Dialog::Dialog(DialogTemplate dialogTemplate, QWidget* parent) : Dialog(dialogTemplate.id, parent) {
    m_template = std::move(dialogTemplate);
}

Dialog::~Dialog() = default;

// Builds the window on the first call and does nothing on later ones, which is why ShowWindow,
// ShowNoActivate and DoModal can each call it first.
bool Dialog::Create() {
    if (m_created) return true;
    // Set before the work starts: OnInitDialog may show the window, which calls Create again, and
    // that inner call must not build a second set of controls.
    m_created = true;
    if (!m_template) m_template = LoadDialogTemplate(m_templateId);
    if (!m_template) {
        std::fprintf(stderr, "dialog template %d not found\n", m_templateId);
        // The hook runs even without a template. Control then returns null for whatever id it is
        // asked, so the setters called from the hook have no effect.
        OnInitDialog();
        return false;
    }
    setWindowTitle(m_template->caption);
    if (m_template->icon) setWindowIcon(IconById(m_template->icon));
    if (!m_template->fontFamily.isEmpty() || m_template->fontPoints > 0) {
        QFont dialogFont = font();
        // A family or size the template leaves out keeps the value of the font the dialog already
        // has.
        if (!m_template->fontFamily.isEmpty()) dialogFont.setFamily(m_template->fontFamily);
        if (m_template->fontPoints > 0) dialogFont.setPointSize(m_template->fontPoints);
        setFont(dialogFont);
    }
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    Build(m_template->controls, this, grid);
    // This is a lower bound, not a fixed size: the layout may still ask for more. A dimension of 0
    // puts no bound on that side.
    if (m_template->width > 0 || m_template->height > 0) setMinimumSize(m_template->width, m_template->height);
    // Comes last, so that the hook can already reach the finished controls by id.
    OnInitDialog();
    return true;
}

// Rows and columns count within the container's own grid. MakeControl calls back into this method
// for group boxes and tab pages, so the controls inside a group are registered before the group
// itself. MakeControl also sets the starting values before Connect runs, so these raise no
// notification.
void Dialog::Build(const std::vector<ControlTemplate>& controls, QWidget* container, QGridLayout* grid) {
    for (const ControlTemplate& control : controls) {
        QWidget* widget = MakeControl(control, container);
        if (!widget) continue;
        if (control.width > 0) widget->setMinimumWidth(control.width);
        if (control.height > 0) widget->setMinimumHeight(control.height);
        // An empty tooltip must not be set here: it would wipe the one MakeControl has given a
        // picture or colour button from its caption.
        if (!control.tooltip.isEmpty()) widget->setToolTip(control.tooltip);
        widget->setEnabled(!control.disabled);
        // With no alignment a widget fills its cell. The two picture kinds are centred instead and
        // keep their own size.
        Qt::Alignment alignment;
        if (control.kind == ControlKind::Picture || control.kind == ControlKind::PictureButton)
            alignment = Qt::AlignCenter;
        grid->addWidget(widget, control.row, control.col, control.rowSpan, control.colSpan, alignment);
        // An explicit hide outlasts the showing of the window, so the control stays out of sight
        // until ShowControl turns it on.
        if (control.hidden) widget->hide();
        Register(control, widget);
        Connect(control, widget);
    }
}

QWidget* Dialog::MakeControl(const ControlTemplate& control, QWidget* container) {
    switch (control.kind) {
    case ControlKind::Static: {
        auto* label = new QLabel(LabelText(control.text), container);
        label->setWordWrap(control.multiline);
        if (control.align == QLatin1String("center"))
            label->setAlignment(Qt::AlignCenter);
        else if (control.align == QLatin1String("right"))
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    }
    // The pictures are drawn at the window's first show (or first look at their size), not with the window.
    case ControlKind::Picture: {
        auto* label = new PictureLabel(container);
        label->setAlignment(Qt::AlignCenter);
        // The loader runs later, so it takes a copy of the number and holds no reference to the
        // template's entry.
        if (control.picture) label->SetPictureLater([id = control.picture] { return PictureById(id); });
        return label;
    }
    case ControlKind::PictureButton: {
        auto* button = new PictureButton(container);
        if (control.picture) button->SetPictureLater([id = control.picture] { return PictureById(id); });
        button->setToolTip(control.tooltip.isEmpty() ? control.text : control.tooltip);
        return button;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(control.text, container);
        // Push buttons in a QDialog are auto-default from the start, which would let Enter press a
        // button the template never marked. With that off, Enter goes to the button marked as
        // default.
        button->setAutoDefault(false);
        button->setDefault(control.isDefault);
        return button;
    }
    case ControlKind::Check: {
        auto* box = new QCheckBox(control.text, container);
        box->setChecked(control.checked);
        return box;
    }
    case ControlKind::Radio: {
        auto* radio = new QRadioButton(control.text, container);
        // Joins the group before being checked, so that checking it unchecks the others. If the
        // template marks two radios of one group, the later one wins.
        RadioGroup(container, control.group)->addButton(radio, control.id);
        radio->setChecked(control.checked);
        return radio;
    }
    case ControlKind::Edit: {
        if (control.multiline) {
            auto* edit = new QPlainTextEdit(control.text, container);
            edit->setReadOnly(control.readOnly);
            return edit;
        }
        auto* edit = new QLineEdit(control.text, container);
        edit->setReadOnly(control.readOnly);
        edit->setPlaceholderText(control.placeholder);
        return edit;
    }
    case ControlKind::Combo:
    case ControlKind::DropList: {
        auto* combo = new QComboBox(container);
        combo->setEditable(control.kind == ControlKind::Combo);
        // Otherwise Enter in an editable combo would add the typed text to the list as a new item.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Kept on the widget for InsertItem, which gives items added later the same capitals.
        combo->setProperty("upperCase", control.upperCase);
        for (const QString& item : control.items)
            combo->addItem(control.upperCase ? item.toUpper() : item);
        // Qt selects the first item as soon as it is added to an empty combo, so an index of -1
        // has to be set after the items to leave nothing selected.
        combo->setCurrentIndex(control.selected);
        // The free text is used only when no item is selected; otherwise it would overwrite the
        // selected item's text.
        if (control.kind == ControlKind::Combo && control.selected < 0) combo->setEditText(control.text);
        combo->setMaxVisibleItems(20);
        return combo;
    }
    case ControlKind::List: {
        auto* list = new QListWidget(container);
        list->setProperty("upperCase", control.upperCase);
        for (const QString& item : control.items)
            list->addItem(control.upperCase ? item.toUpper() : item);
        list->setCurrentRow(control.selected);
        return list;
    }
    case ControlKind::Trackbar: {
        auto* slider = new QSlider(control.vertical ? Qt::Vertical : Qt::Horizontal, container);
        // The range goes first because setValue clamps to the range in force. Qt starts with 0 to
        // 99, so a position of 150 in a range of 0 to 200 would end up as 99 if set before it.
        slider->setRange(control.minimum, control.maximum);
        slider->setValue(control.position);
        return slider;
    }
    case ControlKind::Spin: {
        auto* spin = new QSpinBox(container);
        spin->setRange(control.minimum, control.maximum);
        spin->setValue(control.position);
        return spin;
    }
    case ControlKind::Group: {
        auto* box = new QGroupBox(control.text, container);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(10, 8, 10, 8);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(5);
        // The inner controls go into the same maps as the outer ones. They are found by id
        // directly, and ids must be unique over the whole dialog, not just within a group.
        Build(control.controls, box, grid);
        return box;
    }
    case ControlKind::Progress: {
        auto* bar = new QProgressBar(container);
        bar->setOrientation(control.vertical ? Qt::Vertical : Qt::Horizontal);
        bar->setRange(control.minimum, control.maximum);
        bar->setValue(control.position);
        bar->setTextVisible(false);
        return bar;
    }
    case ControlKind::Tabs: {
        // Without pages only the strip of tabs is made, and the program switches the content
        // itself on SelChange. InsertItem, RemoveItem and ResetContent work on this bare strip,
        // not on the tab widget made below.
        if (control.pages.empty()) {
            auto* bar = new QTabBar(container);
            for (const QString& item : control.items)
                bar->addTab(item);
            // A negative index leaves Qt's own choice, which is the first tab added.
            if (control.selected >= 0) bar->setCurrentIndex(control.selected);
            return bar;
        }
        auto* tabs = new QTabWidget(container);
        for (const PageTemplate& page : control.pages) {
            auto* pageWidget = new QWidget(tabs);
            auto* grid = new QGridLayout(pageWidget);
            grid->setContentsMargins(10, 10, 10, 10);
            Build(page.controls, pageWidget, grid);
            tabs->addTab(pageWidget, page.text);
        }
        if (control.selected >= 0) tabs->setCurrentIndex(control.selected);
        return tabs;
    }
    case ControlKind::RichEdit: {
        // The fallback covers both an unset factory and one that returns null.
        QWidget* edit = Factory() ? Factory()(container) : nullptr;
        if (!edit) edit = new platform::RichEdit(container);
        // A factory may return a widget of another class. That one receives neither text nor
        // read-only state here, and Connect, which makes the same test, attaches no EditChange to
        // it.
        if (auto* text = qobject_cast<QTextEdit*>(edit)) {
            text->setPlainText(control.text);
            text->setReadOnly(control.readOnly);
        }
        return edit;
    }
    case ControlKind::Colour: {
        auto* button = new ColourButton(container);
        if (control.palette == QLatin1String("highlight"))
            button->SetPalette(HighlightPalette());
        else
            button->SetPalette(TextPalette());
        button->SetColumns(control.columns);
        if (control.automatic) button->EnableAutomatic(*control.automatic, control.colour.value_or(Qt::black));
        if (control.other) button->EnableOther(*control.other);
        // With no colour in the template, a highlight button starts white and a text button black.
        button->SetColour(
            control.colour.value_or(control.palette == QLatin1String("highlight") ? Qt::white : Qt::black));
        if (!control.text.isEmpty()) button->setToolTip(control.text);
        return button;
    }
    }
    // Reached only by a kind the switch does not list; Build skips the null.
    return nullptr;
}

// The key is the container together with the name, so equal names in two group boxes make two
// independent groups. A group is made when its first radio asks for it and belongs to the dialog.
QButtonGroup* Dialog::RadioGroup(QWidget* container, const QString& name) {
    auto& group = m_radioGroups[{container, name}];
    if (!group) {
        group = new QButtonGroup(this);
        group->setExclusive(true);
    }
    return group;
}

void Dialog::Register(const ControlTemplate& control, QWidget* widget) {
    // Controls with this id are never looked up by the program, so many may share it. Connect
    // leaves them out as well.
    if (control.id == kStaticId) return;
    widget->setObjectName(QStringLiteral("control_%1").arg(control.id));
    // The first control keeps the id, and lookups go on finding that one. Build still connects the
    // second, so its notifications arrive under the same number.
    if (m_controls.count(control.id)) {
        std::fprintf(stderr, "dialog template %d: control id %d used twice\n", m_templateId, control.id);
        return;
    }
    m_controls[control.id] = widget;
    m_kinds[control.id] = control.kind;
    m_order.push_back(control.id);
}

// Where Qt offers a signal for the user's actions alone (clicked, textEdited, activated), that one
// is used. The others (textChanged, valueChanged, currentRowChanged, currentChanged) also fire
// when the program changes the control, and for those the setters raise m_silent.
void Dialog::Connect(const ControlTemplate& control, QWidget* widget) {
    const int id = control.id;
    if (id == kStaticId) return;
    // The type is written in full because inside the class the plain name Notify finds the method.
    // In front of "::" a method is passed over in the lookup, so Notify::Clicked still means the
    // enumerator.
    auto notify = [this, id](platform::ui::Notify code) {
        // Tested when the signal arrives. Signals run their slots at once within the setter, while
        // its Silence object is still alive.
        if (m_silent == 0) Notify(id, code);
    };
    switch (control.kind) {
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Radio:
        connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this,
                [notify] { notify(Notify::Clicked); });
        break;
    case ControlKind::PictureButton:
        connect(static_cast<PictureButton*>(widget), &PictureButton::clicked, this,
                [notify] { notify(Notify::Clicked); });
        break;
    case ControlKind::Colour:
        connect(static_cast<ColourButton*>(widget), &ColourButton::colourChosen, this,
                [notify] { notify(Notify::Clicked); });
        break;
    case ControlKind::Edit:
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            connect(line, &QLineEdit::textEdited, this, [notify] { notify(Notify::EditChange); });
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            connect(plain, &QPlainTextEdit::textChanged, this, [notify] { notify(Notify::EditChange); });
        widget->installEventFilter(new FocusWatcher(this, id, widget));
        break;
    case ControlKind::Combo:
    case ControlKind::DropList: {
        auto* combo = static_cast<QComboBox*>(widget);
        // activated also comes when the user picks the item that is already selected, so SelChange
        // does not prove that the index has changed.
        connect(combo, qOverload<int>(&QComboBox::activated), this, [notify] { notify(Notify::SelChange); });
        // Only an editable combo has a line edit; for a drop list this is null.
        if (combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, [notify] { notify(Notify::EditChange); });
        break;
    }
    case ControlKind::List: {
        auto* list = static_cast<QListWidget*>(widget);
        connect(list, &QListWidget::currentRowChanged, this, [notify] { notify(Notify::SelChange); });
        connect(list, &QListWidget::itemDoubleClicked, this, [notify] { notify(Notify::DoubleClicked); });
        break;
    }
    case ControlKind::Trackbar:
        connect(static_cast<QSlider*>(widget), &QSlider::valueChanged, this, [notify] { notify(Notify::Scroll); });
        break;
    case ControlKind::Spin:
        connect(static_cast<QSpinBox*>(widget), qOverload<int>(&QSpinBox::valueChanged), this,
                [notify] { notify(Notify::Scroll); });
        break;
    case ControlKind::Tabs:
        if (auto* bar = qobject_cast<QTabBar*>(widget))
            connect(bar, &QTabBar::currentChanged, this, [notify] { notify(Notify::SelChange); });
        else if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            connect(tabs, &QTabWidget::currentChanged, this, [notify] { notify(Notify::SelChange); });
        break;
    case ControlKind::RichEdit:
        if (auto* text = qobject_cast<QTextEdit*>(widget))
            connect(text, &QTextEdit::textChanged, this, [notify] { notify(Notify::EditChange); });
        break;
    case ControlKind::Static:
    case ControlKind::Picture:
    case ControlKind::Group:
    case ControlKind::Progress:
        break;
    }
}

// ---- controls by id ----

QWidget* Dialog::Control(int id) const {
    // The lookup behind the methods below. They pass the null of an unknown id through
    // qobject_cast, which gives null again, so getters reach their default value and setters do
    // nothing.
    auto it = m_controls.find(id);
    if (it != m_controls.end()) return it->second;
    // Before the window is made there are no controls yet, and without a template there is nothing to compare.
    if (m_created && m_template)
        ReportUnknownId(QStringLiteral("dialog template %1 has no control %2").arg(m_templateId).arg(id));
    return nullptr;
}

// Unlike Control, this reports nothing for an unknown id, so it can be used to ask whether a
// control exists.
std::optional<ControlKind> Dialog::KindOf(int id) const {
    auto it = m_kinds.find(id);
    if (it == m_kinds.end()) return std::nullopt;
    return it->second;
}

bool Dialog::IsChecked(int id) const {
    auto* button = ControlAs<QAbstractButton>(id);
    return button && button->isChecked();
}

void Dialog::SetCheck(int id, bool checked) {
    auto* button = ControlAs<QAbstractButton>(id);
    if (!button) return;
    Silence silence(m_silent);
    // An exclusive group refuses to uncheck its checked radio; the system's radios may all be unchecked.
    QButtonGroup* group = button->group();
    if (group && !checked && group->exclusive()) {
        // Exclusivity is lifted for this one change only. If the radio was the checked one, its
        // group is left with none checked, and the next click follows the exclusive rule again.
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(true);
        return;
    }
    button->setChecked(checked);
}

// A label gives back what LabelText left of its caption: after setting "&Name" the text is "Name".
// A button keeps its marks and returns "&Name". Kinds not listed here, such as a trackbar, give an
// empty string.
QString Dialog::Text(int id) const {
    QWidget* widget = Control(id);
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return plain->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
    if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title();
    if (auto* text = qobject_cast<QTextEdit*>(widget)) return text->toPlainText();
    if (auto* list = qobject_cast<QListWidget*>(widget))
        return list->currentItem() ? list->currentItem()->text() : QString();
    return {};
}

void Dialog::SetText(int id, const QString& text) {
    QWidget* widget = Control(id);
    Silence silence(m_silent);
    // Tested before the other classes: a picture button shows its caption as a tooltip, just as
    // MakeControl sets it up.
    if (qobject_cast<PictureButton*>(widget))
        widget->setToolTip(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(LabelText(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // A drop list can show only its own items. Text that matches none gives index -1, which
        // clears the selection.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
    } else if (auto* box = qobject_cast<QGroupBox*>(widget))
        box->setTitle(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(widget))
        rich->setPlainText(text);
}

std::string Dialog::Text1252(int id) const {
    return ToCp1252(Text(id));
}

void Dialog::SetText1252(int id, std::string_view text) {
    SetText(id, FromCp1252(text));
}

// " 42 " gives 42, while "12a" and an empty text give 0. Only ok tells such a failure from a real
// 0.
int Dialog::Int(int id, bool* ok) const {
    bool parsed = false;
    const int value = Text(id).trimmed().toInt(&parsed);
    if (ok) *ok = parsed;
    return parsed ? value : 0;
}

void Dialog::SetInt(int id, int value) {
    SetText(id, QString::number(value));
}

// The value -1 stands for no selection, for an unknown id and for a control that has no selection
// at all.
int Dialog::CurSel(int id) const {
    QWidget* widget = Control(id);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentIndex();
    if (auto* list = qobject_cast<QListWidget*>(widget)) return list->currentRow();
    if (auto* bar = qobject_cast<QTabBar*>(widget)) return bar->currentIndex();
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) return tabs->currentIndex();
    return -1;
}

void Dialog::SetCurSel(int id, int index) {
    QWidget* widget = Control(id);
    Silence silence(m_silent);
    // An index out of range clears the selection of a combo or list: 5 in a combo of three items
    // becomes -1. Tabs keep their current page instead.
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    else if (auto* list = qobject_cast<QListWidget*>(widget))
        list->setCurrentRow(index >= 0 && index < list->count() ? index : -1);
    else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
        if (index >= 0 && index < bar->count()) bar->setCurrentIndex(index);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        if (index >= 0 && index < tabs->count()) tabs->setCurrentIndex(index);
    }
}

int Dialog::ItemCount(int id) const {
    QWidget* widget = Control(id);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->count();
    if (auto* list = qobject_cast<QListWidget*>(widget)) return list->count();
    if (auto* bar = qobject_cast<QTabBar*>(widget)) return bar->count();
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) return tabs->count();
    return 0;
}

QString Dialog::ItemText(int id, int index) const {
    QWidget* widget = Control(id);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->itemText(index);
    // item returns null for a row that does not exist, hence the test. The Qt calls for the other
    // kinds return an empty string themselves.
    if (auto* list = qobject_cast<QListWidget*>(widget))
        return list->item(index) ? list->item(index)->text() : QString();
    if (auto* bar = qobject_cast<QTabBar*>(widget)) return bar->tabText(index);
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) return tabs->tabText(index);
    return {};
}

void Dialog::AddItem(int id, const QString& text) {
    InsertItem(id, -1, text);
}

void Dialog::InsertItem(int id, int index, const QString& text) {
    QWidget* widget = Control(id);
    Silence silence(m_silent);
    // MakeControl sets this property on combos and lists only. A tab bar has none, which reads as
    // false, so its text stays as given.
    const QString shown = widget && widget->property("upperCase").toBool() ? text.toUpper() : text;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Only the case of no selection needs repair. An existing selection is moved along by Qt:
        // with item 2 selected, an insertion at 0 makes it item 3.
        const int current = combo->currentIndex();
        combo->insertItem(index < 0 ? combo->count() : index, shown);
        // The system's combo keeps "no selection" when an item is added; Qt's would select the first.
        if (current < 0) combo->setCurrentIndex(-1);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        const int current = list->currentRow();
        list->insertItem(index < 0 ? list->count() : index, shown);
        if (current < 0) list->setCurrentRow(-1);
    } else if (auto* bar = qobject_cast<QTabBar*>(widget))
        bar->insertTab(index < 0 ? bar->count() : index, shown);
}

// takeItem hands the list's item over to the caller, hence the delete; for a row out of range it
// returns null, and deleting null does nothing. Removing the selected entry can move the
// selection, and Silence keeps that from being sent as SelChange.
void Dialog::RemoveItem(int id, int index) {
    QWidget* widget = Control(id);
    Silence silence(m_silent);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->removeItem(index);
    else if (auto* list = qobject_cast<QListWidget*>(widget))
        delete list->takeItem(index);
    else if (auto* bar = qobject_cast<QTabBar*>(widget))
        bar->removeTab(index);
}

// QTabBar has no call that empties it, so its tabs are taken off the front until none is left.
// Silence covers the changes of the current tab on the way.
void Dialog::ResetContent(int id) {
    QWidget* widget = Control(id);
    Silence silence(m_silent);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->clear();
    else if (auto* list = qobject_cast<QListWidget*>(widget))
        list->clear();
    else if (auto* bar = qobject_cast<QTabBar*>(widget))
        while (bar->count() > 0)
            bar->removeTab(0);
}

// Compares exactly, including case, and returns the first of several equal items. In a control
// with the upperCase property the items are stored in capitals, so "abc" is not found there but
// "ABC" is.
int Dialog::FindItem(int id, const QString& text) const {
    const int count = ItemCount(id);
    for (int i = 0; i < count; ++i)
        if (ItemText(id, i) == text) return i;
    return -1;
}

int Dialog::Pos(int id) const {
    QWidget* widget = Control(id);
    if (auto* slider = qobject_cast<QSlider*>(widget)) return slider->value();
    if (auto* spin = qobject_cast<QSpinBox*>(widget)) return spin->value();
    if (auto* bar = qobject_cast<QProgressBar*>(widget)) return bar->value();
    return 0;
}

// Sliders and spin boxes clamp for themselves, but a progress bar ignores a value outside its
// range. Clamped first, 120 in a range of 0 to 100 shows as 100 and does not leave the old value
// standing.
void Dialog::SetPos(int id, int position) {
    QWidget* widget = Control(id);
    Silence silence(m_silent);
    if (auto* slider = qobject_cast<QSlider*>(widget))
        slider->setValue(position);
    else if (auto* spin = qobject_cast<QSpinBox*>(widget))
        spin->setValue(position);
    else if (auto* bar = qobject_cast<QProgressBar*>(widget))
        bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}

// Set the range before the position, since SetPos is limited by the range in force. A slider or
// spin box pulls its value into the new range, silently here; a progress bar whose value falls
// outside is reset.
void Dialog::SetRange(int id, int minimum, int maximum) {
    QWidget* widget = Control(id);
    Silence silence(m_silent);
    if (auto* slider = qobject_cast<QSlider*>(widget))
        slider->setRange(minimum, maximum);
    else if (auto* spin = qobject_cast<QSpinBox*>(widget))
        spin->setRange(minimum, maximum);
    else if (auto* bar = qobject_cast<QProgressBar*>(widget))
        bar->setRange(minimum, maximum);
}

ColourButton* Dialog::ColourButtonAt(int id) const {
    return ControlAs<ColourButton>(id);
}

QColor Dialog::Colour(int id) const {
    auto* button = ColourButtonAt(id);
    return button ? button->Colour() : QColor();
}

void Dialog::SetColour(int id, const QColor& colour) {
    if (auto* button = ColourButtonAt(id)) button->SetColour(colour);
}

void Dialog::SetPicture(int id, int pictureId) {
    // The template's picture may still be waiting for the first show, and it must not come in
    // later over the one set here.
    if (auto* picture = ControlAs<PictureLabel>(id)) picture->DropWaitingPicture(); // even if none is drawn
    if (auto* label = ControlAs<QLabel>(id)) label->setPixmap(PictureById(pictureId));
}

void Dialog::SetControlColours(int id, const QColor& text, const QColor& background) {
    QWidget* widget = Control(id);
    if (!widget) return;
    QPalette palette = widget->palette();
    // Set for the three groups so that the colours also hold in an inactive window and on a
    // disabled control. An invalid colour leaves its palette entries alone.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (text.isValid()) {
            // Labels draw with WindowText and Window, edits and lists with Text and Base. Setting
            // both pairs avoids asking for the kind of control.
            palette.setColor(group, QPalette::WindowText, text);
            palette.setColor(group, QPalette::Text, text);
        }
        if (background.isValid()) {
            palette.setColor(group, QPalette::Window, background);
            palette.setColor(group, QPalette::Base, background);
        }
    }
    widget->setPalette(palette);
    // A plain label does not paint its background by itself, so a valid colour needs the fill
    // turned on.
    widget->setAutoFillBackground(background.isValid());
    // Both colours are stored exactly as passed, even when invalid, for ControlBackground and
    // ControlTextColour to return. These therefore report what was asked for, not what the palette
    // holds.
    widget->setProperty("platformUiBackground", background);
    widget->setProperty("platformUiText", text);
    widget->update();
}

QColor Dialog::ControlBackground(int id) const {
    QWidget* widget = Control(id);
    return widget ? widget->property("platformUiBackground").value<QColor>() : QColor();
}

QColor Dialog::ControlTextColour(int id) const {
    QWidget* widget = Control(id);
    return widget ? widget->property("platformUiText").value<QColor>() : QColor();
}

void Dialog::ShowControl(int id, bool visible) {
    if (QWidget* widget = Control(id)) widget->setVisible(visible);
}

// isHidden looks at the control's own state. A control that was not hidden counts as shown even
// before the window appears or while its tab page is in the background, where isVisible would say
// false.
bool Dialog::IsControlShown(int id) const {
    QWidget* widget = Control(id);
    return widget && !widget->isHidden();
}

void Dialog::EnableControl(int id, bool enabled) {
    if (QWidget* widget = Control(id)) widget->setEnabled(enabled);
}

// False as well for a control whose group box or window is disabled, because Qt passes that state
// down to the children.
bool Dialog::IsControlEnabled(int id) const {
    QWidget* widget = Control(id);
    return widget && widget->isEnabled();
}

// ---- the user's actions ----

void Dialog::Click(int id) {
    // A disabled control ignores this, as it would a real click. For Qt's own buttons click()
    // toggles the state and emits clicked, so the notification comes through Connect and none is
    // sent from here.
    QWidget* widget = Control(id);
    if (!widget || !widget->isEnabled()) return;
    if (auto* picture = qobject_cast<PictureButton*>(widget))
        picture->Click();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->click();
}

// SetCurSel is silent, so exactly one SelChange goes out, by hand. It is sent even if the index
// was already selected, which matches what a combo does when the user picks the same item again.
void Dialog::Choose(int id, int index) {
    if (!Control(id) || !Control(id)->isEnabled()) return;
    SetCurSel(id, index);
    Notify(id, Notify::SelChange);
}

// Follows the pattern of Choose: the silent setter first, then one EditChange, so a handler
// already reads the new text.
void Dialog::Type(int id, const QString& text) {
    if (!Control(id) || !Control(id)->isEnabled()) return;
    SetText(id, text);
    Notify(id, Notify::EditChange);
}

// The handler should read Pos and not rely on the value passed in: moving a trackbar of 0 to 100
// to 250 leaves it at 100 before Scroll is sent.
void Dialog::Move(int id, int position) {
    if (!Control(id) || !Control(id)->isEnabled()) return;
    SetPos(id, position);
    Notify(id, Notify::Scroll);
}

void Dialog::ChooseColour(int id, const QColor& colour) {
    if (auto* button = ColourButtonAt(id); button && button->isEnabled()) button->ChooseColour(colour);
}

// ---- handlers ----

void Dialog::On(platform::ui::Notify code, int id, Handler handler) {
    // Stored as a range of a single id, with a wrapper that drops the id, so Notify has only one
    // kind of binding to deal with.
    m_bindings.push_back({code, id, id, [handler = std::move(handler)](int) { handler(); }});
}

void Dialog::OnRange(platform::ui::Notify code, int first, int last, RangeHandler handler) {
    // Both ends belong to the range.
    m_bindings.push_back({code, first, last, std::move(handler)});
}

// Runs the bindings that match, in the order they were added. OnNotify is asked only if there was
// none, and the built-in OK and Cancel come last. A handler bound to a click on kIdOk therefore
// replaces OnOK and has to end the dialog itself.
void Dialog::Notify(int id, platform::ui::Notify code) {
    bool handled = false;
    // Copied first: a handler may bind further handlers.
    const auto bindings = m_bindings;
    for (const Binding& binding : bindings)
        if (binding.code == code && id >= binding.first && id <= binding.last) {
            binding.handler(id);
            handled = true;
        }
    if (handled || OnNotify(id, code)) return;
    if (code == Notify::Clicked && id == kIdOk)
        OnOK();
    else if (code == Notify::Clicked && id == kIdCancel)
        OnCancel();
}

// Claims nothing, which lets Notify go on to the built-in OK and Cancel.
bool Dialog::OnNotify(int, platform::ui::Notify) {
    return false;
}

// ---- the window ----

void Dialog::ShowWindow() {
    Create();
    // Undoes what an earlier ShowNoActivate left behind. A window made non-activating by
    // SetNoActivate carries the X11 attribute and so stays that way.
    setAttribute(Qt::WA_ShowWithoutActivating, testAttribute(Qt::WA_X11DoNotAcceptFocus));
    showNormal();
    raise();
    if (!(windowFlags() & Qt::WindowDoesNotAcceptFocus)) activateWindow();
}

void Dialog::ShowNoActivate() {
    Create();
    // Has to be set before show, which reads it when the window appears. It stays on until
    // ShowWindow or SetNoActivate changes it.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    raise();
}

void Dialog::HideWindow() {
    hide();
}

void Dialog::SetStayOnTop(bool onTop) {
    // Read first, because changing a window flag hides a visible window in Qt. It is then shown
    // again without activation, so that the focus does not jump to it.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (wasVisible) ShowNoActivate();
}

bool Dialog::IsStayOnTop() const {
    return windowFlags() & Qt::WindowStaysOnTopHint;
}

void Dialog::SetNoActivate(bool noActivate) {
    const bool wasVisible = isVisible();
    // The flag can hide the window, as in SetStayOnTop, so the attributes are set before it is
    // shown again.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, noActivate);
    setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
    setAttribute(Qt::WA_X11DoNotAcceptFocus, noActivate);
    if (wasVisible) ShowNoActivate();
}

void Dialog::SetMovedByAnySpot(bool moved) {
    m_movedByAnySpot = moved;
    // Also ends a drag in progress, so the window stops following the pointer at once.
    m_spotDrag.reset();
}

void Dialog::mousePressEvent(QMouseEvent* event) {
    // Only presses that the control under the pointer leaves unhandled arrive here: a plain label
    // lets them through, a button keeps them.
    if (m_movedByAnySpot && event->button() == Qt::LeftButton) {
        m_spotDrag = SpotDrag{event->globalPos(), pos()};
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void Dialog::mouseMoveEvent(QMouseEvent* event) {
    if (m_spotDrag && (event->buttons() & Qt::LeftButton)) {
        // Measured from the press in screen coordinates. Positions relative to the window would
        // shift as the window itself moves.
        const QPoint delta = event->globalPos() - m_spotDrag->pointer;
        // A click that shakes a little is still a click.
        if (!m_spotDrag->moving && delta.manhattanLength() >= QApplication::startDragDistance())
            m_spotDrag->moving = true;
        // Pressed at (100, 100) with the window at (40, 50), a pointer at (130, 110) gives a delta
        // of (30, 10) and puts the window at (70, 60). Once moving is set it stays set, so the
        // window also follows the pointer back to where it started.
        if (m_spotDrag->moving) move(m_spotDrag->window + delta);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void Dialog::mouseReleaseEvent(QMouseEvent* event) {
    if (m_spotDrag && event->button() == Qt::LeftButton) {
        m_spotDrag.reset();
        event->accept();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

void Dialog::EndDialog(int result) {
    // done is called directly because accept and reject are overridden below to run OnOK and
    // OnCancel, which end up here again; calling either would recurse without end.
    done(result);
}

namespace {

// Room left for the title bar and borders the window manager adds around a window that has never been shown
// (nothing can measure them yet).
constexpr int kUnmeasuredFrameHeight = 40;
constexpr int kUnmeasuredFrameWidth = 8;

} // namespace

void Dialog::PlaceOnScreenIfOwnerHidden() {
    // Over a visible owner Qt centres the dialog and keeps it on the owner's screen. With no owner shown (a
    // program's first dialog, before its main window), the dialog is centred on the screen with its frame
    // inside the work area, as Windows does, rather than left where the hidden owner happens to be.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // Keeps a position the program has chosen with move. The move at the end of this method sets
    // the same attribute, so a later run does not centre the dialog again.
    if ((owner && owner->isVisible()) || testAttribute(Qt::WA_Moved) || isVisible()) return;
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // A window never shown has only Qt's provisional size, so it takes the size of its layout
    // first, unless the program has resized it.
    if (!testAttribute(Qt::WA_Resized)) adjustSize();
    // A dialog of 400 by 300 is placed as if it were 408 by 340.
    const QSize outer = size() + QSize(kUnmeasuredFrameWidth, kUnmeasuredFrameHeight);
    QRect frame(QPoint(), outer);
    frame.moveCenter(area.center());
    // QRect::right is the last pixel inside, hence the + 1. The outer max wins when the frame is
    // wider than the area: with an area from 0 to 999 and a frame of 1200, min gives -200 and max
    // brings it back to 0. The next line does the same for the top, which keeps the title bar in
    // reach.
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - outer.width())));
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - outer.height())));
    // A window not shown yet is moved by its frame's corner.
    move(frame.topLeft());
}

int Dialog::DoModal() {
    // The controls must exist before the dialog is placed, since its size comes from their layout.
    Create();
    PlaceOnScreenIfOwnerHidden();
    return Dialogs().RunModal(*this);
}

void Dialog::OnOK() {
    EndDialog(kIdOk);
}
void Dialog::OnCancel() {
    // By default the Cancel button, Escape and the close box all lead here, so one result stands
    // for the three.
    EndDialog(kIdCancel);
}
void Dialog::OnClose() {
    OnCancel();
}
void Dialog::OnTimer(unsigned) {}

void Dialog::reject() {
    // QDialog calls reject on Escape. Sending it to OnCancel gives the key the same path as the
    // Cancel button; the window is then hidden by done in EndDialog.
    OnCancel();
}
void Dialog::accept() {
    OnOK();
}

void Dialog::closeEvent(QCloseEvent* event) {
    // The window stays alive: the close box runs OnClose, which hides it by default.
    event->ignore();
    // As the event is ignored, close() returns false to its caller even when OnClose has hidden
    // the window.
    OnClose();
}

} // namespace platform::ui
