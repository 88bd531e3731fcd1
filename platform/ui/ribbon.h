// Our ribbon: categories of panels with buttons, check boxes, combos, sliders, colour buttons and galleries,
// the application button with its menu, the elements of the tab row and the quick-access bar.
#pragma once

#include "platform/ui/command.h"
#include "platform/ui/images.h"

#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QPaintEvent;
class QResizeEvent;
class QSlider;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace platform::ui {

class ColourButton;
class MdiFrame;
class Ribbon;
class RibbonCategory;

enum class RibbonElementKind { Button, CheckBox, Combo, FontCombo, Slider, ColourButton, Gallery };

/// A sub-item of a button's drop-down, or of an entry of the application menu.
struct RibbonSubItem {
    int id = 0;
    QString text;
    QString description;
};

/// One element of the ribbon that sends a command id and shows the command's state. Several elements may
/// share an id (the same command in several categories); the update reaches them all.
class RibbonElement : public QObject, public CommandElement {
    Q_OBJECT
public:
    RibbonElement(Ribbon* ribbon, RibbonElementKind kind, int id, QWidget* widget);
    int CommandId() const override { return m_id; }
    void ApplyCommandState(const CommandUI& ui) override;
    RibbonElementKind Kind() const { return m_kind; }
    /// The element's whole widget (with its label, for combos and sliders).
    QWidget* Widget() const { return m_widget; }

    QToolButton* Button() const;
    QCheckBox* CheckBox() const;
    QComboBox* Combo() const;
    QSlider* Slider() const;
    platform::ui::ColourButton* ColourPicker() const;

    bool IsEnabled() const;
    bool IsChecked() const;
    QString Text() const;
    QString ToolTip() const;
    /// Takes image index of the element's category list (the buttons whose picture shows a mode).
    void SetImage(int index);
    int ImageIndex() const { return m_image; }
    int CurSel() const;
    void SetCurSel(int index);
    QString EditText() const;
    int Pos() const;
    void SetPos(int position);
    QColor Colour() const;
    /// The last item chosen in a gallery, -1 before any.
    int LastSelectedItem() const { return m_lastSelected; }

    /// The user's actions (tests): a click, a choice in a combo, a move of a slider, a colour, a gallery item.
    void Click();
    void Choose(int index);
    void Move(int position);
    void ChooseColour(const QColor& colour);
    void ChooseGalleryItem(int index);

private:
    friend class RibbonPanel;
    friend class Ribbon;
    Ribbon* m_ribbon;
    RibbonElementKind m_kind;
    int m_id;
    QWidget* m_widget;
    QWidget* m_control = nullptr;
    const ImageList* m_images = nullptr;
    bool m_largeImage = false;
    int m_image = -1;
    int m_lastSelected = -1;
    int m_place = 0; // the index of its category; after every category for the tab row and quick-access bar
};

/// A panel: a named group of elements. Large elements take the full height; small ones stack three to a
/// column. A panel in row mode (the tab row) puts everything in one row. When its category lacks the room, a
/// panel collapses into one large button (its panel icon and name) that shows the elements in a drop-down.
class RibbonPanel : public QFrame {
    Q_OBJECT
public:
    RibbonPanel(Ribbon* ribbon, RibbonCategory* category, const QString& name, bool rowMode, QWidget* parent);
    QString Name() const { return m_name; }
    /// The picture shown by the collapsed panel.
    void SetPanelIcon(const QIcon& icon);
    void SetCollapsed(bool collapsed);
    bool IsCollapsed() const { return m_collapsed; }
    /// The width the panel takes with its elements shown, and collapsed.
    int ExpandedWidth() const;
    int CollapsedWidth() const;
    /// The collapsed panel's button (null in row mode).
    QToolButton* CollapsedButton() const { return m_collapsedButton; }
    /// Opens the drop-down of a collapsed panel; it closes on a click outside or on a command.
    void ShowDropDown();

    /// A button with images of the category's lists: large when largeImage is given (not -1), else small.
    RibbonElement* AddButton(int id, const QString& text, int smallImage, int largeImage = -1);
    /// A button whose picture is an icon resource (IconById).
    RibbonElement* AddIconButton(int id, const QString& text, int iconId, bool large = true);
    /// A button with a drop-down of commands; its own command is sent by a click on its upper part.
    RibbonElement* AddMenuButton(int id, const QString& text, int smallImage, int largeImage,
                                 const std::vector<RibbonSubItem>& items);
    /// The same with the items of a menu of the resources (menus/<menuId>.json).
    RibbonElement* AddMenuButton(int id, const QString& text, int smallImage, int largeImage, int menuId);
    RibbonElement* AddCheckBox(int id, const QString& text);
    RibbonElement* AddCombo(int id, bool editable, int width, const QString& label, const QStringList& items,
                            int selected);
    /// Puts a small picture of the category's list before a combo (the voice combo shows the voice's language);
    /// RibbonElement::SetImage changes it afterwards.
    void SetComboImage(RibbonElement* combo, int smallImage);
    /// The font combo: the installed families, "Arial" (or the first family) selected.
    RibbonElement* AddFontCombo(int id, int width, const QString& label = QString());
    RibbonElement* AddSlider(int id, int width, int minimum, int maximum, int position, bool zoomButtons,
                             const QString& label = QString());
    RibbonElement* AddColourButton(int id, const QString& label, int smallImage = -1);
    /// A palette of pictures (image list galleryImages); choosing one records its index and sends id.
    RibbonElement* AddGallery(int id, const QString& label, int smallImage, int galleryImages, int columns);
    void AddLabel(const QString& text);
    void AddSeparator();
    /// Elements added between BeginGroup and EndGroup sit in one row (a buttons group).
    void BeginGroup();
    void EndGroup();

    const std::vector<RibbonElement*>& Elements() const { return m_elements; }
    QSize minimumSizeHint() const override;

private:
    friend class Ribbon;
    int FrameWidth() const;
    QWidget* Place(QWidget* widget, bool large);
    RibbonElement* Adopt(RibbonElementKind kind, int id, QWidget* widget, QWidget* control);
    QToolButton* MakeButton(int id, const QString& text, const QIcon& icon, bool large);

    Ribbon* m_ribbon;
    RibbonCategory* m_category;
    QString m_name;
    bool m_rowMode;
    bool m_collapsed = false;
    bool m_hasPanelIcon = false;
    QWidget* m_body = nullptr;
    QLabel* m_caption = nullptr;
    QToolButton* m_collapsedButton = nullptr;
    QFrame* m_dropDown = nullptr;
    QHBoxLayout* m_columns;
    QVBoxLayout* m_column = nullptr;
    int m_columnCount = 0;
    QHBoxLayout* m_group = nullptr;
    std::vector<RibbonElement*> m_elements;
};

/// A category: a tab of the ribbon with its panels and its two image lists. A waiting category (see
/// Ribbon::AddWaitingCategory) gets its panels at its first fill; a look at its panels fills it.
class RibbonCategory : public QWidget {
    Q_OBJECT
public:
    RibbonCategory(Ribbon* ribbon, const QString& name, int smallImages, int largeImages, QWidget* parent);
    QString Name() const { return m_name; }
    RibbonPanel* AddPanel(const QString& name, int panelIcon = -1, const QString& keys = QString());
    const std::vector<RibbonPanel*>& Panels() const;
    RibbonPanel* FindPanel(const QString& name) const;
    /// True while the panels of a waiting category are still to be added.
    bool IsWaiting() const { return bool(m_fill); }
    /// Adds the panels of a waiting category (once); nothing for a category made whole.
    void Fill();
    const ImageList& SmallImages() const;
    const ImageList& LargeImages() const;
    /// Collapses panels from the last one on until the category fits width (all shown when it does).
    void FitTo(int width);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class Ribbon;
    friend class RibbonPanel;
    void FitPanels(int width);
    Ribbon* m_ribbon;
    QString m_name;
    int m_smallImages;
    int m_largeImages;
    QHBoxLayout* m_layout;
    std::vector<RibbonPanel*> m_panels;
    int m_index = 0;                             // its place among the categories
    std::function<void(RibbonCategory&)> m_fill; // set while the category waits
    std::vector<int> m_commands;                 // the commands of the elements its fill adds
    std::function<std::optional<QIcon>(const RibbonCategory&, int)> m_picture; // a command's picture while it waits
};

/// One entry of the application menu as it was added: a command (with its sub-items and their heading) or a
/// separator.
struct ApplicationMenuEntry {
    int id = 0;
    QString text;
    bool separator = false;
    QString label;
    std::vector<RibbonSubItem> subItems;
};

/// The menu of the application button: commands with pictures (some with sub-items), separators, the
/// recent-document list on the right and the commands at the bottom.
class ApplicationMenu : public QObject {
    Q_OBJECT
public:
    ApplicationMenu(Ribbon* ribbon, QToolButton* button);
    ~ApplicationMenu() override;
    void AddCommand(int id, const QString& text, const QIcon& icon);
    void AddCommandWithSubItems(int id, const QString& text, const QIcon& icon, const QString& label,
                                const std::vector<RibbonSubItem>& items);
    void AddSeparator();
    /// The recent-document list: its title, its width, and where its paths come from.
    void SetRecentFiles(const QString& title, int width, std::function<QStringList()> paths);
    void AddBottomCommand(int id, const QString& text, const QIcon& icon);
    QMenu* Menu() const { return m_menu; }
    /// The recent entries as they are shown now (after the menu was last opened).
    QStringList RecentShown() const { return m_recentShown; }
    /// Fills the recent-document list again (done each time the menu opens).
    void RefreshRecent();
    /// The panel's entries in order, and the commands at the bottom.
    const std::vector<ApplicationMenuEntry>& Entries() const { return m_entries; }
    const std::vector<ApplicationMenuEntry>& BottomEntries() const { return m_bottomEntries; }
    /// The entry button of a command (the first one when several share it), or null.
    QPushButton* EntryButton(int id) const;
    /// The user's choice of an entry or a sub-item (tests): sends its command when it is enabled.
    void Choose(int id);
    /// The command elements of the entries (the frame enables them by their update handlers).
    const std::vector<std::unique_ptr<CommandElement>>& CommandElements() const { return m_commandElements; }

private:
    QPushButton* Entry(int id, const QString& text, const QIcon& icon);
    void Keep(int id, QObject* item);
    Ribbon* m_ribbon;
    QMenu* m_menu;
    QWidget* m_panel;
    QVBoxLayout* m_left;
    QVBoxLayout* m_recent;
    QHBoxLayout* m_bottom;
    QLabel* m_recentTitle = nullptr;
    std::function<QStringList()> m_paths;
    QStringList m_recentShown;
    std::vector<QWidget*> m_recentEntries;
    std::vector<ApplicationMenuEntry> m_entries;
    std::vector<ApplicationMenuEntry> m_bottomEntries;
    std::vector<std::unique_ptr<CommandElement>> m_commandElements;
    bool m_lastWasSeparator = false;
};

/// The colours of a ribbon look: the row of the tabs and the quick-access bar (and its texts), the panels, their
/// borders and captions, the texts, the application button and the hover and pressed states.
struct RibbonLook {
    QColor frame{0xf3, 0xf3, 0xf3};
    QColor frameText{0x30, 0x30, 0x30};
    QColor page{0xfc, 0xfc, 0xfc};
    QColor border{0xd4, 0xd4, 0xd4};
    QColor text{0x30, 0x30, 0x30};
    QColor caption{0x6a, 0x6a, 0x6a};
    QColor accent{0x2b, 0x57, 0x97};
    QColor accentText{0xff, 0xff, 0xff};
    QColor selectedTab{0x1e, 0x5a, 0xa0};
    QColor hover{0xdc, 0xeb, 0xfc};
    QColor pressed{0xc3, 0xdc, 0xf7};
};

/// The ribbon widget. Attach it to the frame, which then receives its commands and updates its elements.
class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* parent = nullptr);
    ~Ribbon() override;

    /// Category names may carry a key tip after a line break ("Edition\nh"); only the name is shown.
    RibbonCategory* AddCategory(const QString& name, int smallImages, int largeImages);
    /// A category whose tab shows at once and whose panels `fill` adds later: when the category is first
    /// shown, at BuildNextWaitingCategory, at a look for an element of one of `commands` (the ids of every
    /// element the fill adds), or at any look at all the elements, the panels or the menu items. Its elements
    /// then take the place they would have had if it had been filled at once (FindElement finds the same one).
    /// `picture`, when given, tells the picture the first button of a command will have (a null icon when it
    /// has none), or nothing when it cannot tell: IconForCommand asks it rather than filling the category.
    RibbonCategory* AddWaitingCategory(const QString& name, int smallImages, int largeImages, std::vector<int> commands,
                                       std::function<void(RibbonCategory&)> fill,
                                       std::function<std::optional<QIcon>(const RibbonCategory&, int)> picture = {});
    /// Fills the first waiting category; false when none waits.
    bool BuildNextWaitingCategory();
    /// BuildNextWaitingCategory is filling a category (categoryFilled is heard from it).
    bool FillingNextWaiting() const { return m_fillingNext; }
    /// Fills every waiting category, in their order.
    void BuildWaitingCategories() const;
    /// The elements of id among those made so far: no waiting category is filled for them.
    std::vector<RibbonElement*> MadeElements(int id) const;
    int CategoryCount() const { return int(m_categories.size()); }
    RibbonCategory* Category(int index) const;
    RibbonCategory* FindCategory(const QString& name) const;
    void SetActiveCategory(int index);
    int ActiveCategory() const;

    /// The application button (picture, text and description) and its menu.
    ApplicationMenu* SetApplicationButton(int imageId, const QString& text, const QString& description);
    ApplicationMenu* Menu() const { return m_applicationMenu.get(); }
    QToolButton* ApplicationButton() const { return m_applicationButton; }
    /// The elements of the tab row (shown at the right end of the ribbon's top row).
    RibbonPanel* TabRow() const { return m_tabRow; }
    /// The quick-access bar: small buttons for these commands, with the pictures of the ribbon's elements.
    void SetQuickAccessCommands(const std::vector<int>& ids);
    const std::vector<RibbonElement*>& QuickAccessElements() const { return m_quickAccess; }
    std::vector<int> QuickAccessCommands() const;

    /// The image list whose pictures the collapsed panels show (by the panel icon index of AddPanel).
    void SetPanelImages(int imageListId) { m_panelImages = imageListId; }
    int PanelImages() const { return m_panelImages; }

    /// The colours of the ribbon and the look of its application button: a round picture button across the
    /// quick-access row and the tab row, or (the Windows 7 look) a tab of its own with its text at the left of
    /// the tab row.
    void SetLook(const RibbonLook& look);
    void SetWindows7Look(bool on);
    bool IsWindows7Look() const { return m_windows7Look; }

    /// The items of the menu buttons' drop-downs, by command id (they follow the frame's update handlers).
    QAction* FindMenuItem(int id) const;
    std::vector<QAction*> FindMenuItems(int id) const;

    RibbonElement* FindElement(int id) const;
    std::vector<RibbonElement*> FindElements(int id) const;
    const std::vector<std::unique_ptr<RibbonElement>>& Elements() const;

    /// Sends the ribbon's commands to the frame and registers every element for its updates.
    void AttachTo(MdiFrame* frame);
    /// Where commands go when the ribbon is not attached to a frame.
    void SetCommandSink(std::function<void(int)> sink);
    /// Called with each command id just before the command is sent (the owner writes the chosen values).
    void SetBeforeCommand(std::function<void(int)> hook);
    void SendCommand(int id);

signals:
    /// A command went out (the drop-downs of collapsed panels close on it).
    void commandSent(int id);
    /// Another category became the active one (by a click on its tab or by SetActiveCategory).
    void activeCategoryChanged(int index);
    /// A waiting category got its panels; its elements are registered with the frame.
    void categoryFilled(platform::ui::RibbonCategory* category);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class RibbonPanel;
    friend class RibbonElement;
    friend class ApplicationMenu;
    RibbonElement* Register(std::unique_ptr<RibbonElement> element, int place);
    // Fills the waiting categories that hold an element of id.
    void FillCategoriesHolding(int id) const;
    void RegisterMenuItem(QAction* action, int id);
    void RegisterElement(CommandElement* element);
    QIcon IconForCommand(int id) const;
    void LayOutHeader();

    QToolButton* m_applicationButton;
    std::unique_ptr<ApplicationMenu> m_applicationMenu;
    QGridLayout* m_header;
    QHBoxLayout* m_quickBar;
    QHBoxLayout* m_tabLine;
    QTabBar* m_tabs;
    bool m_fillingNext = false;
    QStackedWidget* m_pages;
    RibbonPanel* m_tabRow;
    std::vector<RibbonCategory*> m_categories;
    std::vector<std::unique_ptr<RibbonElement>> m_elements;
    std::vector<RibbonElement*> m_quickAccess;
    std::vector<std::unique_ptr<CommandElement>> m_menuItems;
    QPointer<MdiFrame> m_frame;
    std::function<void(int)> m_sink;
    std::function<void(int)> m_beforeCommand;
    int m_panelImages = 0;
    bool m_windows7Look = false;
    RibbonLook m_look;
};

} // namespace platform::ui
