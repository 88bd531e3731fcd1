// Menus of the resources: built with their ids, updated by the frame, shown through the seam.
#include "control_ids.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/mdi.h"
#include "platform/ui/menus.h"
#include "platform/ui/ribbon.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace platform::ui;
using namespace samplecmd;

// Loads menu templates by resource id, builds Qt menus from them and follows a chosen item to
// whoever receives its command id. That is a frame's handlers in the first test, the return value
// of the popup call in the second and a ribbon's command sink in the third.
TEST(MenusTest, ResourceMenuSendsItsIdsAndFollowsUpdateHandlers) {
    const auto menuTemplate = LoadMenuTemplate(sampleid::kEditMenu);
    ASSERT_TRUE(menuTemplate);
    ASSERT_EQ(menuTemplate->items.size(), 2u);
    EXPECT_EQ(menuTemplate->items[0].items.size(), 5u);
    EXPECT_FALSE(LoadMenuTemplate(sampleid::kNoSuchMenu));

    MdiFrame frame;
    std::vector<int> seen;
    frame.OnCommand(kCut, [&] { seen.push_back(kCut); });
    frame.OnCommand(kLineMarkers, [&] { seen.push_back(kLineMarkers); });
    frame.OnUpdateCommand(kLineMarkers, [](CommandUI& ui) { ui.SetCheck(1); });
    QMenu* menu = BuildMenu(menuTemplate->items, &frame, &frame);
    // The submenu has five entries but gives four ids, so an entry without a command is left out.
    // Ids inside a submenu come before those of the next top item.
    EXPECT_EQ(MenuCommandIds(*menu), (std::vector<int>{kCut, kCopy, kPaste, kSelectAll, kLineMarkers}));
    // The states read below are set by this call, so it has to come first.
    frame.UpdateCommandUI();
    QAction* markers = menu->actions().at(1);
    EXPECT_TRUE(markers->isChecked());
    EXPECT_TRUE(markers->isEnabled());
    QAction* copy = menu->actions().at(0)->menu()->actions().at(1);
    EXPECT_FALSE(copy->isEnabled()) << "no handler anywhere: disabled";
    // Cut has a handler, so the update left it enabled; QAction::trigger does nothing on a
    // disabled action.
    menu->actions().at(0)->menu()->actions().at(0)->trigger();
    markers->trigger();
    EXPECT_EQ(seen, (std::vector<int>{kCut, kLineMarkers}));
}

TEST(MenusTest, PopupMenuIsAnsweredByTheSeam) {
    FakeDialogService& fake = InstallFakeDialogs();
    const auto menuTemplate = LoadMenuTemplate(sampleid::kEditMenu);
    ASSERT_TRUE(menuTemplate);
    // Built without a frame, so the test owns the menu and the choice comes back only as the
    // return value.
    std::unique_ptr<QMenu> menu(BuildMenu(menuTemplate->items, nullptr));
    // The queue holds one answer: the first popup takes it and the second finds none.
    fake.menuChoices.push_back(kPaste);
    EXPECT_EQ(TrackPopupMenu(*menu, QPoint(10, 20)), kPaste);
    EXPECT_EQ(TrackPopupMenu(*menu, QPoint(0, 0)), 0) << "nothing queued: closed without a choice";
    const auto shown = fake.PopupMenus();
    ASSERT_EQ(shown.size(), 2u);
    // A submenu item is recorded with its parent's text before it, joined by a slash.
    EXPECT_EQ(shown[0].texts.first(), QStringLiteral("Edition/Couper"));
    EXPECT_EQ(shown[0].texts.last(), QString::fromUtf8("Repères G/D"));
    EXPECT_EQ(shown[0].position, QPoint(10, 20));
}

TEST(MenusTest, RibbonMenuButtonTakesAResourceMenu) {
    Ribbon ribbon;
    std::vector<int> seen;
    ribbon.SetCommandSink([&](int id) { seen.push_back(id); });
    RibbonPanel* panel = ribbon.AddCategory("Edition", 7214, 7215)->AddPanel("Masque");
    RibbonElement* mask = panel->AddMenuButton(kReadingMask, "Masque de lecture", 9, 9, sampleid::kMaskMenu);
    QMenu* menu = mask->Button()->menu();
    ASSERT_NE(menu, nullptr);
    // The resource's separator stays between the items.
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_TRUE(menu->actions().at(2)->isSeparator());
    EXPECT_EQ(menu->actions().at(3)->text(), QString::fromUtf8("Désactiver le masque"));
    // An item of the menu sends its own id, while a click on the button sends the button's id.
    menu->actions().at(3)->trigger();
    mask->Click();
    EXPECT_EQ(seen, (std::vector<int>{kMaskOff, kReadingMask}));
}
