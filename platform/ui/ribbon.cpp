// The ribbon widget: its categories, panels, elements, application menu and quick-access bar.
#include "platform/ui/ribbon.h"

#include "platform/ui/controls.h"
#include "platform/ui/mdi.h"
#include "platform/ui/menus.h"
#include "platform/ui/strings.h"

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
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace platform::ui {
namespace {

constexpr int kSmallIcon = 16;
constexpr int kLargeIcon = 32;
constexpr int kRowsPerColumn = 3;
constexpr int kPanelContentHeight = 72;
constexpr int kLargeLabelBreak = 12;
constexpr int kComboButtonWidth = 22; ///< the drop-down button beside a combo's text
constexpr int kScrollBarHeight = 8;   ///< labels longer than this go on two lines under a large picture

const char* const kRibbonStyle = R"(
QWidget#Ribbon { background: #f3f3f3; }
QTabBar#RibbonTabs { background: transparent; }
QTabBar#RibbonTabs::tab { padding: 4px 8px 5px 8px; margin-right: 1px; border: 1px solid transparent;
    border-bottom: none; color: #303030; background: transparent; }
QTabBar#RibbonTabs::tab:hover { color: #1e5aa0; }
QTabBar#RibbonTabs::tab:selected { background: #fcfcfc; border-color: #d4d4d4; color: #1e5aa0; }
QStackedWidget#RibbonPages { background: #fcfcfc; border-top: 1px solid #d4d4d4; border-bottom: 1px solid #d4d4d4; }
QWidget#RibbonCategory { background: #fcfcfc; }
QFrame#RibbonPanel { background: transparent; border: none; border-right: 1px solid #e2e2e2; }
QLabel#RibbonPanelCaption { color: #6a6a6a; }
QToolButton { border: 1px solid transparent; border-radius: 2px; padding: 1px 3px; background: transparent; }
QToolButton:hover { background: #dcebfc; border-color: #a6c8ef; }
QToolButton:pressed, QToolButton:checked { background: #c3dcf7; border-color: #86b3e6; }
QToolButton:disabled { color: #a0a0a0; }
QToolButton#RibbonApplicationButton { background: #2b5797; color: white; border: 1px solid #1f4478;
    border-radius: 2px; padding: 3px 10px; font-weight: bold; }
QToolButton#RibbonApplicationButton:hover { background: #3868ad; }
QToolButton#RibbonApplicationButton::menu-indicator { image: none; }
QToolButton#RibbonQuickAccess { padding: 1px; }
QToolButton::menu-indicator { subcontrol-origin: padding; subcontrol-position: bottom right; }
QToolButton[popupMode="1"] { padding-right: 16px; }
QToolButton::menu-button { border: none; border-left: 1px solid #dcdcdc; width: 14px; background: transparent; }
QToolButton::menu-button:hover { background: #dcebfc; }
QFrame#RibbonSeparator { color: #e2e2e2; }
QScrollArea#RibbonScroll { background: #fcfcfc; }
QScrollArea#RibbonScroll QScrollBar:horizontal { height: 8px; background: #fcfcfc; border: none; }
QScrollArea#RibbonScroll QScrollBar::handle:horizontal { background: #c8c8c8; border-radius: 3px; min-width: 30px; }
QScrollArea#RibbonScroll QScrollBar::add-line, QScrollArea#RibbonScroll QScrollBar::sub-line { width: 0; }
)";

QString WrapLargeLabel(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.size() <= kLargeLabelBreak || trimmed.contains(QLatin1Char('\n'))) return trimmed;
    // Break at the blank nearest the middle, as the ribbon lays out its large buttons' labels.
    const int middle = int(trimmed.size()) / 2;
    int best = -1;
    for (int i = 0; i < trimmed.size(); ++i)
        if (trimmed[i] == QLatin1Char(' ') && (best < 0 || std::abs(i - middle) < std::abs(best - middle))) best = i;
    if (best < 0) return trimmed;
    return trimmed.left(best) + QLatin1Char('\n') + trimmed.mid(best + 1);
}

QString WithoutMnemonic(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

void ApplyTips(QWidget* widget, int id, const QString& text) {
    const CommandTexts texts = CommandTextsById(id);
    QString tip = texts.tooltip.isEmpty() ? text.trimmed() : texts.tooltip;
    if (!texts.description.isEmpty() && texts.description != tip)
        tip = QStringLiteral("<b>%1</b><br>%2").arg(tip.toHtmlEscaped(), texts.description.toHtmlEscaped());
    if (!tip.isEmpty()) widget->setToolTip(tip);
}

QFrame* VerticalLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("RibbonSeparator"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

} // namespace

// ---- elements ----

RibbonElement::RibbonElement(Ribbon* ribbon, RibbonElementKind kind, int id, QWidget* widget)
    : QObject(widget), m_ribbon(ribbon), m_kind(kind), m_id(id), m_widget(widget) {}

QToolButton* RibbonElement::Button() const {
    return qobject_cast<QToolButton*>(m_control);
}
QCheckBox* RibbonElement::CheckBox() const {
    return qobject_cast<QCheckBox*>(m_control);
}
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
    if (ui.enabled()) m_widget->setEnabled(*ui.enabled());
    if (ui.check()) {
        if (auto* box = CheckBox())
            box->setChecked(*ui.check() != 0);
        else if (auto* button = Button()) {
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

QString RibbonElement::Text() const {
    if (auto* box = CheckBox()) return box->text();
    if (auto* button = Button()) return button->text();
    if (auto* combo = Combo()) return combo->currentText();
    return {};
}

QString RibbonElement::ToolTip() const {
    return m_control ? m_control->toolTip() : QString();
}

void RibbonElement::SetImage(int index) {
    m_image = index;
    if (auto* button = Button(); button && m_images) button->setIcon(m_images->At(index));
}

int RibbonElement::CurSel() const {
    return Combo() ? Combo()->currentIndex() : -1;
}

void RibbonElement::SetCurSel(int index) {
    if (auto* combo = Combo()) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
}

QString RibbonElement::EditText() const {
    return Combo() ? Combo()->currentText() : QString();
}

int RibbonElement::Pos() const {
    return Slider() ? Slider()->value() : 0;
}

void RibbonElement::SetPos(int position) {
    if (auto* slider = Slider()) {
        const QSignalBlocker block(slider);
        slider->setValue(position);
    }
}

QColor RibbonElement::Colour() const {
    return ColourPicker() ? ColourPicker()->Colour() : QColor();
}

void RibbonElement::Click() {
    if (!m_widget->isEnabled()) return;
    if (auto* button = Button(); button && button->menu())
        m_ribbon->SendCommand(m_id); // a click would open the drop-down and wait there
    else if (button)
        button->click();
    else if (auto* box = CheckBox())
        box->click();
}

void RibbonElement::Choose(int index) {
    if (!m_widget->isEnabled() || !Combo()) return;
    SetCurSel(index);
    m_ribbon->SendCommand(m_id);
}

void RibbonElement::Move(int position) {
    if (!m_widget->isEnabled() || !Slider()) return;
    SetPos(position);
    m_ribbon->SendCommand(m_id);
}

void RibbonElement::ChooseColour(const QColor& colour) {
    if (m_widget->isEnabled() && ColourPicker()) ColourPicker()->ChooseColour(colour);
}

void RibbonElement::ChooseGalleryItem(int index) {
    if (!m_widget->isEnabled()) return;
    m_lastSelected = index;
    m_ribbon->SendCommand(m_id);
}

// ---- panels ----

RibbonPanel::RibbonPanel(Ribbon* ribbon, RibbonCategory* category, const QString& name, bool rowMode, QWidget* parent)
    : QFrame(parent), m_ribbon(ribbon), m_category(category), m_name(name), m_rowMode(rowMode) {
    setObjectName(rowMode ? QStringLiteral("RibbonTabRow") : QStringLiteral("RibbonPanel"));
    // A panel keeps the width its elements need; the category does not squeeze it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(rowMode ? 0 : 4, rowMode ? 0 : 3, rowMode ? 0 : 4, rowMode ? 0 : 1);
    outer->setSpacing(0);
    m_columns = new QHBoxLayout;
    m_columns->setSpacing(rowMode ? 2 : 3);
    m_columns->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_columns, 1);
    if (!rowMode) {
        setMinimumHeight(kPanelContentHeight + 20);
        auto* caption = new QLabel(name.trimmed(), this);
        caption->setObjectName(QStringLiteral("RibbonPanelCaption"));
        caption->setAlignment(Qt::AlignCenter);
        QFont small = caption->font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        caption->setFont(small);
        outer->addWidget(caption);
    }
}

QSize RibbonPanel::minimumSizeHint() const {
    return sizeHint();
}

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
        m_column = nullptr;
        m_columns->addWidget(widget, 0, Qt::AlignTop);
        return widget;
    }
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

RibbonElement* RibbonPanel::Adopt(RibbonElementKind kind, int id, QWidget* widget, QWidget* control) {
    auto element = std::make_unique<RibbonElement>(m_ribbon, kind, id, widget);
    element->m_control = control;
    RibbonElement* raw = m_ribbon->Register(std::move(element));
    m_elements.push_back(raw);
    return raw;
}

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
        button->setToolButtonStyle(label.trimmed().isEmpty() || icon.isNull()
                                       ? (icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly)
                                       : Qt::ToolButtonTextBesideIcon);
        button->setText(label.trimmed().isEmpty() && !icon.isNull() ? QString() : label);
    }
    ApplyTips(button, id, label);
    connect(button, &QToolButton::clicked, m_ribbon, [ribbon = m_ribbon, id] { ribbon->SendCommand(id); });
    return button;
}

RibbonElement* RibbonPanel::AddButton(int id, const QString& text, int smallImage, int largeImage) {
    const bool large = largeImage >= 0 && !m_rowMode && !m_group;
    const ImageList& list = large ? m_category->LargeImages() : m_category->SmallImages();
    const int index = large ? largeImage : smallImage;
    QToolButton* button = MakeButton(id, text, list.At(index), large);
    RibbonElement* element = Adopt(RibbonElementKind::Button, id, Place(button, large), button);
    element->m_images = &list;
    element->m_largeImage = large;
    element->m_image = index;
    return element;
}

RibbonElement* RibbonPanel::AddIconButton(int id, const QString& text, int iconId, bool large) {
    large = large && !m_rowMode && !m_group;
    QToolButton* button = MakeButton(id, text, IconById(iconId), large);
    return Adopt(RibbonElementKind::Button, id, Place(button, large), button);
}

RibbonElement* RibbonPanel::AddMenuButton(int id, const QString& text, int smallImage, int largeImage,
                                          const std::vector<RibbonSubItem>& items) {
    RibbonElement* element = AddButton(id, text, smallImage, largeImage);
    QToolButton* button = element->Button();
    auto* menu = new QMenu(button);
    for (const RibbonSubItem& item : items) {
        QAction* action = menu->addAction(WithoutMnemonic(item.text));
        if (!item.description.isEmpty()) action->setToolTip(item.description);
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
    if (const auto menu = LoadMenuTemplate(menuId))
        for (const MenuItem& item : menu->items)
            if (!item.separator && item.items.empty()) items.push_back({item.id, item.text, QString()});
    return AddMenuButton(id, text, smallImage, largeImage, items);
}

RibbonElement* RibbonPanel::AddCheckBox(int id, const QString& text) {
    auto* box = new QCheckBox(WithoutMnemonic(text), this);
    ApplyTips(box, id, text);
    connect(box, &QCheckBox::clicked, m_ribbon, [ribbon = m_ribbon, id] { ribbon->SendCommand(id); });
    return Adopt(RibbonElementKind::CheckBox, id, Place(box, false), box);
}

RibbonElement* RibbonPanel::AddCombo(int id, bool editable, int width, const QString& label, const QStringList& items,
                                     int selected) {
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
    if (combo->lineEdit()) combo->lineEdit()->setCursorPosition(0);
    if (width > 0) combo->setFixedWidth(width + kComboButtonWidth);
    ApplyTips(combo, id, label);
    row->addWidget(combo);
    connect(combo, qOverload<int>(&QComboBox::activated), m_ribbon,
            [ribbon = m_ribbon, id] { ribbon->SendCommand(id); });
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
    slider->setRange(minimum, maximum);
    slider->setValue(position);
    slider->setPageStep(std::max(1, (maximum - minimum) / 10));
    if (width > 0) slider->setFixedWidth(width);
    ApplyTips(slider, id, label);
    AddSliderRow(row, slider, zoomButtons, m_ribbon, [ribbon = m_ribbon, id] { ribbon->SendCommand(id); });
    connect(slider, &QSlider::actionTriggered, m_ribbon, [ribbon = m_ribbon, slider, id](int action) {
        if (action != QAbstractSlider::SliderMove && !slider->isSliderDown())
            QMetaObject::invokeMethod(
                ribbon, [ribbon, id] { ribbon->SendCommand(id); }, Qt::QueuedConnection);
    });
    return Adopt(RibbonElementKind::Slider, id, Place(holder, false), slider);
}

RibbonElement* RibbonPanel::AddColourButton(int id, const QString& label, int smallImage) {
    auto* button = new ColourButton(this);
    button->setAutoRaise(true);
    if (smallImage >= 0) button->SetBaseIcon(m_category->SmallImages().At(smallImage));
    if (!label.trimmed().isEmpty()) {
        button->setText(WithoutMnemonic(label));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    ApplyTips(button, id, label);
    connect(button, &ColourButton::colourChosen, m_ribbon, [ribbon = m_ribbon, id] { ribbon->SendCommand(id); });
    return Adopt(RibbonElementKind::ColourButton, id, Place(button, false), button);
}

RibbonElement* RibbonPanel::AddGallery(int id, const QString& label, int smallImage, int galleryImages, int columns) {
    RibbonElement* element = AddButton(id, label, smallImage);
    element->m_kind = RibbonElementKind::Gallery;
    QToolButton* button = element->Button();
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
            menu->close();
            element->ChooseGalleryItem(i);
        });
        grid->addWidget(picture, i / std::max(1, columns), i % std::max(1, columns));
    }
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(panel);
    menu->addAction(action);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return element;
}

void RibbonPanel::AddLabel(const QString& text) {
    auto* label = new QLabel(WithoutMnemonic(text), this);
    Place(label, false);
}

void RibbonPanel::AddSeparator() {
    if (m_group) {
        m_group->addWidget(VerticalLine(this));
        return;
    }
    m_column = nullptr;
    m_columns->addWidget(VerticalLine(this));
}

void RibbonPanel::BeginGroup() {
    if (m_group) return;
    auto* holder = new QWidget(this);
    m_group = new QHBoxLayout(holder);
    m_group->setContentsMargins(0, 0, 0, 0);
    m_group->setSpacing(0);
    QHBoxLayout* group = m_group;
    m_group = nullptr;
    Place(holder, false);
    m_group = group;
}

void RibbonPanel::EndGroup() {
    if (m_group) m_group->addStretch(1);
    m_group = nullptr;
}

// ---- categories ----

RibbonCategory::RibbonCategory(Ribbon* ribbon, const QString& name, int smallImages, int largeImages, QWidget* parent)
    : QWidget(parent), m_ribbon(ribbon), m_name(name), m_smallImages(smallImages), m_largeImages(largeImages) {
    setObjectName(QStringLiteral("RibbonCategory"));
    setAttribute(Qt::WA_StyledBackground);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
}

RibbonPanel* RibbonCategory::AddPanel(const QString& name, int /*panelIcon*/, const QString& /*keys*/) {
    auto* panel = new RibbonPanel(m_ribbon, this, name, false, this);
    m_layout->insertWidget(m_layout->count() - 1, panel);
    m_panels.push_back(panel);
    return panel;
}

RibbonPanel* RibbonCategory::FindPanel(const QString& name) const {
    for (RibbonPanel* panel : m_panels)
        if (panel->Name() == name) return panel;
    return nullptr;
}

const ImageList& RibbonCategory::SmallImages() const {
    return ImageListById(m_smallImages);
}
const ImageList& RibbonCategory::LargeImages() const {
    return ImageListById(m_largeImages);
}

// ---- application menu ----

ApplicationMenu::ApplicationMenu(Ribbon* ribbon, QToolButton* button) : m_ribbon(ribbon), m_menu(new QMenu(button)) {
    m_panel = new QWidget(m_menu);
    auto* outer = new QVBoxLayout(m_panel);
    outer->setContentsMargins(4, 4, 4, 4);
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
    m_bottom = new QHBoxLayout;
    m_bottom->addStretch(1);
    outer->addLayout(m_bottom);
    auto* action = new QWidgetAction(m_menu);
    action->setDefaultWidget(m_panel);
    m_menu->addAction(action);
    button->setMenu(m_menu);
    button->setPopupMode(QToolButton::InstantPopup);
    connect(m_menu, &QMenu::aboutToShow, this, &ApplicationMenu::RefreshRecent);
}

QToolButton* ApplicationMenu::Entry(int id, const QString& text, const QIcon& icon) {
    auto* entry = new QToolButton(m_panel);
    entry->setAutoRaise(true);
    entry->setIcon(icon);
    entry->setIconSize(QSize(kLargeIcon, kLargeIcon));
    entry->setText(WithoutMnemonic(text));
    entry->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    entry->setProperty("commandId", id);
    connect(entry, &QToolButton::clicked, this, [this, id] {
        m_menu->close();
        m_ribbon->SendCommand(id);
    });
    return entry;
}

void ApplicationMenu::AddCommand(int id, const QString& text, const QIcon& icon) {
    m_left->addWidget(Entry(id, text, icon));
}

void ApplicationMenu::AddCommandWithSubItems(int id, const QString& text, const QIcon& icon, const QString& label,
                                             const std::vector<RibbonSubItem>& items) {
    QToolButton* entry = Entry(id, text, icon);
    auto* sub = new QMenu(entry);
    if (!label.isEmpty()) sub->addSection(label);
    for (const RibbonSubItem& item : items) {
        QAction* action = sub->addAction(WithoutMnemonic(item.text));
        action->setToolTip(item.description);
        connect(action, &QAction::triggered, this, [this, subId = item.id] {
            m_menu->close();
            m_ribbon->SendCommand(subId);
        });
    }
    entry->setMenu(sub);
    entry->setPopupMode(QToolButton::MenuButtonPopup);
    m_left->addWidget(entry);
}

void ApplicationMenu::AddSeparator() {
    auto* line = new QFrame(m_panel);
    line->setFrameShape(QFrame::HLine);
    line->setObjectName(QStringLiteral("RibbonSeparator"));
    m_left->addWidget(line);
}

void ApplicationMenu::SetRecentFiles(const QString& title, int width, std::function<QStringList()> paths) {
    m_paths = std::move(paths);
    if (!m_recentTitle) {
        m_recentTitle = new QLabel(m_panel);
        QFont bold = m_recentTitle->font();
        bold.setBold(true);
        m_recentTitle->setFont(bold);
        m_recent->addWidget(m_recentTitle);
    }
    m_recentTitle->setText(title);
    m_recentTitle->setMinimumWidth(width);
    RefreshRecent();
}

void ApplicationMenu::AddBottomCommand(int id, const QString& text, const QIcon& icon) {
    QToolButton* entry = Entry(id, text, icon);
    entry->setIconSize(QSize(kSmallIcon, kSmallIcon));
    entry->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_bottom->addWidget(entry);
}

void ApplicationMenu::RefreshRecent() {
    for (QWidget* entry : m_recentEntries)
        delete entry;
    m_recentEntries.clear();
    m_recentShown = m_paths ? m_paths() : QStringList();
    for (int i = 0; i < m_recentShown.size(); ++i) {
        auto* entry = new QToolButton(m_panel);
        entry->setAutoRaise(true);
        entry->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(m_recentShown[i]).fileName()));
        entry->setToolTip(m_recentShown[i]);
        entry->setIcon(
            QIcon(RenderImage(QJsonObject{{"theme", "x-office-document-symbolic"}, {"tint", "#1e5aa0"}}, 16)));
        entry->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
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
    setStyleSheet(QString::fromLatin1(kRibbonStyle));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_quickBar = new QHBoxLayout;
    m_quickBar->setContentsMargins(4, 2, 4, 2);
    m_quickBar->setSpacing(1);
    m_quickBar->addStretch(1);
    // The elements of the tab row sit at the right of the top row, so that the category tabs keep the
    // whole width of theirs.
    m_tabRow = new RibbonPanel(this, nullptr, QString(), true, this);
    m_quickBar->addWidget(m_tabRow, 0, Qt::AlignVCenter);
    outer->addLayout(m_quickBar);

    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(2, 0, 4, 0);
    tabRow->setSpacing(6);
    m_applicationButton = new QToolButton(this);
    m_applicationButton->setObjectName(QStringLiteral("RibbonApplicationButton"));
    m_applicationButton->hide();
    tabRow->addWidget(m_applicationButton, 0, Qt::AlignBottom);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("RibbonTabs"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    tabRow->addWidget(m_tabs, 0, Qt::AlignBottom);
    tabRow->addStretch(1);
    outer->addLayout(tabRow);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("RibbonPages"));
    outer->addWidget(m_pages);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
}

Ribbon::~Ribbon() {
    if (m_frame)
        for (auto& element : m_elements)
            m_frame->UnregisterCommandElement(element.get());
    // The elements are children of their widgets; they are released here, before the widgets go.
    for (auto& element : m_elements)
        element->setParent(nullptr);
}

RibbonCategory* Ribbon::AddCategory(const QString& name, int smallImages, int largeImages) {
    const QString shown = name.section(QLatin1Char('\n'), 0, 0);
    // A category wider than the window scrolls sideways rather than squeezing its panels.
    auto* scroll = new QScrollArea(m_pages);
    scroll->setObjectName(QStringLiteral("RibbonScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* category = new RibbonCategory(this, shown, smallImages, largeImages, scroll);
    scroll->setWidget(category);
    scroll->setFixedHeight(kPanelContentHeight + 24 + kScrollBarHeight);
    m_categories.push_back(category);
    m_pages->addWidget(scroll);
    m_tabs->addTab(shown);
    return category;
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
    if (index >= 0 && index < m_tabs->count()) m_tabs->setCurrentIndex(index);
}

int Ribbon::ActiveCategory() const {
    return m_tabs->currentIndex();
}

ApplicationMenu* Ribbon::SetApplicationButton(int imageId, const QString& text, const QString& description) {
    m_applicationButton->setIcon(IconById(imageId));
    m_applicationButton->setIconSize(QSize(20, 20));
    m_applicationButton->setText(text);
    m_applicationButton->setToolTip(description.isEmpty() ? text
                                                          : QStringLiteral("<b>%1</b><br>%2").arg(text, description));
    m_applicationButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_applicationButton->show();
    if (!m_applicationMenu) m_applicationMenu = std::make_unique<ApplicationMenu>(this, m_applicationButton);
    if (m_frame) AttachTo(m_frame);
    return m_applicationMenu.get();
}

QIcon Ribbon::IconForCommand(int id) const {
    for (const auto& element : m_elements)
        if (element->CommandId() == id && element->Button() && !element->Button()->icon().isNull())
            return element->Button()->icon();
    if (m_applicationMenu)
        for (auto* entry : m_applicationMenu->Menu()->findChildren<QToolButton*>())
            if (entry->property("commandId").toInt() == id && !entry->icon().isNull()) return entry->icon();
    return IconById(id);
}

void Ribbon::SetQuickAccessCommands(const std::vector<int>& ids) {
    for (RibbonElement* element : m_quickAccess)
        element->Widget()->hide();
    m_quickAccess.clear();
    for (int id : ids) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("RibbonQuickAccess"));
        button->setAutoRaise(true);
        button->setIcon(IconForCommand(id));
        button->setIconSize(QSize(kSmallIcon, kSmallIcon));
        ApplyTips(button, id, QString());
        connect(button, &QToolButton::clicked, this, [this, id] { SendCommand(id); });
        m_quickBar->insertWidget(m_quickBar->count() - 2, button);
        auto element = std::make_unique<RibbonElement>(this, RibbonElementKind::Button, id, button);
        element->m_control = button;
        m_quickAccess.push_back(Register(std::move(element)));
    }
}

RibbonElement* Ribbon::FindElement(int id) const {
    for (const auto& element : m_elements)
        if (element->CommandId() == id) return element.get();
    return nullptr;
}

std::vector<RibbonElement*> Ribbon::FindElements(int id) const {
    std::vector<RibbonElement*> found;
    for (const auto& element : m_elements)
        if (element->CommandId() == id) found.push_back(element.get());
    return found;
}

RibbonElement* Ribbon::Register(std::unique_ptr<RibbonElement> element) {
    RibbonElement* raw = element.get();
    // Owned here; the widget parent would delete it too, so it is detached from the widget's children.
    raw->setParent(nullptr);
    m_elements.push_back(std::move(element));
    if (m_frame) m_frame->RegisterCommandElement(raw);
    return raw;
}

void Ribbon::AttachTo(MdiFrame* frame) {
    m_frame = frame;
    for (auto& element : m_elements)
        frame->RegisterCommandElement(element.get());
    if (frame->menuWidget() != this) frame->setMenuWidget(this);
    if (m_applicationMenu)
        m_applicationMenu->SetRecentFiles(
            QStringLiteral("Documents récents"), 300,
            [frame = QPointer<MdiFrame>(frame)] { return frame ? frame->RecentFiles().Paths() : QStringList(); });
}

void Ribbon::SetCommandSink(std::function<void(int)> sink) {
    m_sink = std::move(sink);
}

void Ribbon::SendCommand(int id) {
    if (m_frame)
        m_frame->SendCommand(id);
    else if (m_sink)
        m_sink(id);
}

} // namespace platform::ui
