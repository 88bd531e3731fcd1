// The tree-control framework of the program (items as objects with hooks) and the profile pane "Appliquer un
// profil" whose items apply a pupil profile with one click; the colour dialog at the screen's corner.
#pragma once

#include "platform/richedit/formats.h"

#include <QColorDialog>
#include <QDockWidget>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSimpleTreeCtrl;

class CSimpleTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    // One object per tree item.
    class TreeCtrlItem {
    public:
        explicit TreeCtrlItem(std::string text) : text(std::move(text)) {}
        virtual ~TreeCtrlItem() = default;
        virtual void OnSelected() {}
        virtual void OnDeselected() {}
        virtual void OnContextMenu(int /*x*/, int /*y*/) {}
        virtual void OnDoubleClicked() {}
        virtual void OnInserted() {}

        std::string text; // 1252
        QTreeWidgetItem* item = nullptr;
        TreeCtrlItem* parent = nullptr;
        CSimpleTreeCtrl* tree = nullptr;
        std::vector<TreeCtrlItem*> children;
        platform::ColorRef backColour = platform::Rgb(255, 255, 255);
        platform::ColorRef textColour = 0;
    };

    explicit CSimpleTreeCtrl(QWidget* parent = nullptr);
    ~CSimpleTreeCtrl() override;

    // Appends a root item at the end; the tree owns the object.
    void AddItem(TreeCtrlItem* object);
    // Deletes every item and its object.
    void RemoveAllItems();

    int ItemCount() const { return static_cast<int>(m_items.size()); }
    TreeCtrlItem* ItemAt(int index) const;
    int IndexOf(const TreeCtrlItem* object) const;
    TreeCtrlItem* SelectedObject() const { return m_lastSelected; }

    // Hooks of derived trees.
    virtual void OnItemHook(TreeCtrlItem* /*object*/) {}
    virtual void OnContextMenuHook(TreeCtrlItem* /*object*/) {}

    // Applies the objects' colours to their items (the caret item keeps the selection colours).
    void ApplyItemColours();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void SelectionChanged();
    void DoubleClicked(QTreeWidgetItem* item);
    TreeCtrlItem* ObjectOf(const QTreeWidgetItem* item) const;

    std::vector<std::unique_ptr<TreeCtrlItem>> m_items;
    TreeCtrlItem* m_lastSelected = nullptr;
};

class MyNewTreeCtrl : public CSimpleTreeCtrl {
    Q_OBJECT
public:
    using CSimpleTreeCtrl::CSimpleTreeCtrl;

    class NewTreeCtrlItem : public TreeCtrlItem {
    public:
        using TreeCtrlItem::TreeCtrlItem;
        void OnSelected() override;
        void SetBkColor(platform::ColorRef colour) { backColour = colour; }
        void SetTextWhite() { textColour = platform::Rgb(255, 255, 255); }
    };
};

// What the profile pane needs of the profiles: their names, the reset of the reading formatting, applying
// profile k (0-based) and opening the profiles window. The profile subsystem installs them.
struct ProfilePaneHooks {
    std::function<std::vector<std::string>()> profileNames;
    std::function<void()> resetFormatting;
    std::function<void(int profile)> applyProfile;
    std::function<void()> openProfilesWindow;
};
void SetProfilePaneHooks(ProfilePaneHooks hooks);

// 1 while RebuildProfileTree fills the tree.
extern int g_profileTreeBusy;

// The dockable pane "Appliquer un profil".
class CWorkspaceBar : public QDockWidget {
    Q_OBJECT
public:
    // The item of "Créer/Modifier les profils" and the first profile, by their places in the tree.
    static constexpr int kEditProfilesItem = 1;
    static constexpr int kResetItem = 3;
    static constexpr int kFirstProfileItem = 5;

    explicit CWorkspaceBar(QWidget* parent = nullptr);
    ~CWorkspaceBar() override;

    MyNewTreeCtrl& Tree() { return *m_tree; }
    // The number of the clicked item: -5 for "Créer/Modifier les profils", 0 for the reset, k + 1 for profile
    // k, -1 for an empty item. Moves the selection back to the first, empty item.
    int GetSelectedProfileNumber();

    // The pane of the main frame, or null.
    static CWorkspaceBar* Current();

private:
    MyNewTreeCtrl* m_tree;
};

// Refills the profile pane's tree from the profiles.
void RebuildProfileTree();

// The background of profile k of n in the tree.
platform::ColorRef ProfileItemColour(int k, int n);

// The colour dialog of the program: at the screen's top-left corner, above the other windows.
class MyColorDialog : public QColorDialog {
    Q_OBJECT
public:
    explicit MyColorDialog(const QColor& initial, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};
