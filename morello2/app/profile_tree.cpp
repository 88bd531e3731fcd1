// The tree-control framework, the profile pane with its coloured items and one-click profiles, the corner
// colour dialog.
#include "morello2/app/profile_tree.h"

#include "morello2/frame/main_frame.h"
#include "platform/system/cp1252.h"

#include <QContextMenuEvent>
#include <QShowEvent>

// Runs an action as soon as a row of a docked tree is selected, and places a colour dialog at the
// screen's corner. Each row pairs a Qt item with an owned object, and Qt's signals become calls on
// that object. A selected row asks the pane for its number, which picks the hook to run. Pane and
// hooks are reached through variables of this file, so both must be set before RebuildProfileTree
// can list profiles.
int g_profileTreeBusy = 0;

namespace {

ProfilePaneHooks g_profileHooks;
CWorkspaceBar* g_profilePane = nullptr;

constexpr unsigned kTimerOpenProfiles = 357;

QColor ToQColor(platform::ColorRef c) {
    return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
}

} // namespace

void SetProfilePaneHooks(ProfilePaneHooks hooks) {
    g_profileHooks = std::move(hooks);
}

// ---- the tree framework ----

CSimpleTreeCtrl::CSimpleTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(true);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CSimpleTreeCtrl::SelectionChanged);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) { DoubleClicked(item); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { ApplyItemColours(); });
}

CSimpleTreeCtrl::~CSimpleTreeCtrl() {
    RemoveAllItems();
}

void CSimpleTreeCtrl::AddItem(TreeCtrlItem* object) {
    auto* item = new QTreeWidgetItem(QStringList(platform::FromCp1252(object->text)));
    // The tree takes ownership here, so the object must come from new and be added only once.
    // Objects keep the order of the root rows, so IndexOf also gives a row's place.
    m_items.emplace_back(object);
    object->item = item;
    object->tree = this;
    addTopLevelItem(item);
    object->OnInserted();
    ApplyItemColours();
}

void CSimpleTreeCtrl::RemoveAllItems() {
    // Signals stay blocked so that clearing the rows does not run SelectionChanged while objects
    // still point to deleted items.
    const QSignalBlocker block(this);
    m_lastSelected = nullptr;
    clear();
    m_items.clear();
}

CSimpleTreeCtrl::TreeCtrlItem* CSimpleTreeCtrl::ItemAt(int index) const {
    if (index < 0 || index >= ItemCount()) return nullptr;
    return m_items[static_cast<std::size_t>(index)].get();
}

int CSimpleTreeCtrl::IndexOf(const TreeCtrlItem* object) const {
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == object) return static_cast<int>(i);
    return -1;
}

CSimpleTreeCtrl::TreeCtrlItem* CSimpleTreeCtrl::ObjectOf(const QTreeWidgetItem* item) const {
    for (const auto& object : m_items)
        if (object->item == item) return object.get();
    return nullptr;
}

void CSimpleTreeCtrl::ApplyItemColours() {
    for (const auto& object : m_items) {
        if (!object->item) continue;
        object->item->setBackground(0, ToQColor(object->backColour));
        object->item->setForeground(0, ToQColor(object->textColour));
    }
}

void CSimpleTreeCtrl::SelectionChanged() {
    TreeCtrlItem* object = ObjectOf(currentItem());
    // A row can stay current with nothing selected, as GetSelectedProfileNumber leaves it; that
    // counts as no object.
    if (selectedItems().isEmpty()) object = nullptr;
    OnItemHook(object);
    if (m_lastSelected) m_lastSelected->OnDeselected();
    // Stored before OnSelected runs, because GetSelectedProfileNumber reads it through
    // SelectedObject to learn which row was clicked.
    m_lastSelected = object;
    if (object) object->OnSelected();
}

void CSimpleTreeCtrl::DoubleClicked(QTreeWidgetItem* item) {
    TreeCtrlItem* object = ObjectOf(item);
    OnItemHook(object);
    if (object) object->OnDoubleClicked();
}

void CSimpleTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    QTreeWidgetItem* item = itemAt(event->pos());
    TreeCtrlItem* object = ObjectOf(item);
    // In the default single-selection mode this also selects the row, so a right click on an
    // unselected row runs OnSelected before the context menu hooks.
    if (item) setCurrentItem(item);
    OnContextMenuHook(object);
    if (object) object->OnContextMenu(event->globalPos().x(), event->globalPos().y());
}

// ---- the profile pane ----

CWorkspaceBar::CWorkspaceBar(QWidget* parent)
    : QDockWidget(QStringLiteral("Appliquer un profil"), parent), m_tree(new MyNewTreeCtrl(this)) {
    setObjectName(QStringLiteral("profilePane"));
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setWidget(m_tree);
    g_profilePane = this;
}

CWorkspaceBar::~CWorkspaceBar() {
    if (g_profilePane == this) g_profilePane = nullptr;
}

CWorkspaceBar* CWorkspaceBar::Current() {
    return g_profilePane;
}

int CWorkspaceBar::GetSelectedProfileNumber() {
    MyNewTreeCtrl& tree = Tree();
    const int index = tree.IndexOf(tree.SelectedObject());
    // Back to the first, empty item, so the same item can be clicked again at once.
    {
        // Without the block, moving the selection would enter SelectionChanged again in the middle
        // of handling the click.
        const QSignalBlocker block(&tree);
        if (tree.topLevelItemCount() > 0) tree.setCurrentItem(tree.topLevelItem(0));
        tree.clearSelection();
    }
    tree.ApplyItemColours();
    // The fixed items are known by their places: a profile whose name holds "Modifier" is still a profile.
    if (index == kEditProfilesItem) return -5;
    if (index == kResetItem) return 0;
    // Row 5 gives 1 and row 7 gives 3; OnSelected subtracts 1 again to get the 0-based profile.
    if (index >= kFirstProfileItem) return index - kFirstProfileItem + 1;
    return -1;
}

void MyNewTreeCtrl::NewTreeCtrlItem::OnSelected() {
    CWorkspaceBar* pane = CWorkspaceBar::Current();
    if (!pane) return;
    const int n = pane->GetSelectedProfileNumber();
    // Tested after the call above, so the selection is moved back even while the tree is being
    // filled, but no hook runs.
    if (g_profileTreeBusy) return;
    if (n == 0) {
        if (g_profileHooks.resetFormatting) g_profileHooks.resetFormatting();
    } else if (n >= 1) {
        if (g_profileHooks.applyProfile) g_profileHooks.applyProfile(n - 1);
    } else if (n == -5) {
        if (g_mainFrame)
            g_mainFrame->SetTimer(kTimerOpenProfiles, 200);
        else if (g_profileHooks.openProfilesWindow)
            g_profileHooks.openProfilesWindow();
    }
}

platform::ColorRef ProfileItemColour(int k, int n) {
    if (n <= 0) return platform::Rgb(255, 255, 255);
    // Red rises and blue falls with k: for n = 5 the step is 50, giving (5, 255, 255) for k = 0
    // and (205, 255, 55) for k = 4. With k from 0 to n - 1 both stay within 5 to 255; above 250
    // profiles the step is 0 and the rows share one colour.
    const int s = 250 / n;
    return platform::Rgb(k * s + 5, 255, (n - k) * s + 5);
}

void RebuildProfileTree() {
    CWorkspaceBar* pane = CWorkspaceBar::Current();
    if (!pane) return;
    g_profileTreeBusy = 1;
    MyNewTreeCtrl& tree = pane->Tree();
    tree.RemoveAllItems();
    using Item = MyNewTreeCtrl::NewTreeCtrlItem;
    // The fixed rows take places 0 to 4 and must agree with kEditProfilesItem, kResetItem and
    // kFirstProfileItem, since clicks are decoded by place alone.
    tree.AddItem(new Item(""));
    auto* edit = new Item(platform::ToCp1252(QString::fromUtf8("Créer/Modifier les profils")));
    edit->SetBkColor(platform::Rgb(0, 172, 198));
    edit->SetTextWhite();
    tree.AddItem(edit);
    tree.AddItem(new Item(""));
    tree.AddItem(new Item("0. Effacer la mise en forme du texte"));
    tree.AddItem(new Item(""));
    const std::vector<std::string> names =
        g_profileHooks.profileNames ? g_profileHooks.profileNames() : std::vector<std::string>{};
    const int n = static_cast<int>(names.size());
    for (int k = 0; k < n; ++k) {
        auto* item = new Item(std::to_string(k + 1) + ". " + names[static_cast<std::size_t>(k)]);
        item->SetBkColor(ProfileItemColour(k, n));
        tree.AddItem(item);
    }
    tree.ApplyItemColours();
    g_profileTreeBusy = 0;
}

// ---- the colour dialog ----

MyColorDialog::MyColorDialog(const QColor& initial, QWidget* parent) : QColorDialog(initial, parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void MyColorDialog::showEvent(QShowEvent* event) {
    QColorDialog::showEvent(event);
    // Done at each show event, after the base class has handled it, so a position set earlier
    // gives way to the corner.
    move(0, 0);
}
