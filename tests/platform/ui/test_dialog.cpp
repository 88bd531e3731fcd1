// Template dialogs: controls built from a template, driven by id, handlers bound by id and notification.
#include "platform/richedit/rich_edit.h"
#include "platform/ui/command.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/images.h"
#include "platform/ui/strings.h"
#include "support/bounded_wait.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// A tool window written the way the programs write theirs: a message map of member handlers.
class SampleWindow : public Dialog {
public:
    SampleWindow() : Dialog(103) { BindMessageMap(this, kMap); }

    std::vector<std::string> log;
    int lastRadio = 0;
    bool initRan = false;

protected:
    void OnInitDialog() override { initRan = true; }

private:
    void OnExecute() { log.push_back("execute"); }
    void OnMode() { log.push_back("mode " + std::to_string(CurSel(1314))); }
    void OnSilent() { log.push_back(std::string("silent ") + (IsChecked(2052) ? "1" : "0")); }
    void OnColour1() { log.push_back("colour " + Colour(13097).name().toStdString()); }
    void OnSlider() { log.push_back("slider " + std::to_string(Pos(1460))); }
    void OnSeparator() { log.push_back("sep " + Text(1399).toStdString()); }
    void OnRadio(int id) { lastRadio = id; }
    void OnClose1581() { HideWindow(); }

    static const MessageMap<SampleWindow> kMap;
};

const MessageMap<SampleWindow> SampleWindow::kMap = {
    {Notify::Clicked, 1315, &SampleWindow::OnExecute},     {Notify::SelChange, 1314, &SampleWindow::OnMode},
    {Notify::Clicked, 2052, &SampleWindow::OnSilent},      {Notify::Clicked, 13097, &SampleWindow::OnColour1},
    {Notify::Scroll, 1460, &SampleWindow::OnSlider},       {Notify::EditChange, 1399, &SampleWindow::OnSeparator},
    {Notify::Clicked, 1630, 1641, &SampleWindow::OnRadio}, {Notify::Clicked, 1581, &SampleWindow::OnClose1581},
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { fake = &InstallFakeDialogs(); }
    FakeDialogService* fake = nullptr;
};

} // namespace

TEST_F(DialogTest, BuildsTheTemplateHiddenWithControlsById) {
    SampleWindow window;
    ASSERT_TRUE(window.Create());
    EXPECT_TRUE(window.initRan);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Module Tranchet : configuration"));

    // Every kind the template holds, by id.
    const std::vector<std::pair<int, ControlKind>> kinds = {
        {13097, ControlKind::Colour},   {1314, ControlKind::DropList},      {2052, ControlKind::Check},
        {1399, ControlKind::Combo},     {1630, ControlKind::Radio},         {1460, ControlKind::Trackbar},
        {1734, ControlKind::Edit},      {1470, ControlKind::List},          {1212, ControlKind::Spin},
        {31104, ControlKind::Progress}, {1315, ControlKind::PictureButton}, {1581, ControlKind::Button},
        {4000, ControlKind::RichEdit},  {4001, ControlKind::Tabs},
    };
    for (const auto& [id, kind] : kinds) {
        ASSERT_NE(window.Control(id), nullptr) << id;
        EXPECT_EQ(window.KindOf(id), kind) << id;
    }
    // An id the template does not have reaches nothing and is reported (a test run stops there by default).
    std::vector<QString> reported;
    const UnknownIdHandler previous = SetUnknownIdHandler([&](const QString& m) { reported.push_back(m); });
    EXPECT_EQ(window.Control(99999), nullptr);
    window.SetCheck(99998, true);
    SetUnknownIdHandler(previous);
    EXPECT_EQ(reported, (std::vector<QString>{QStringLiteral("dialog template 103 has no control 99999"),
                                              QStringLiteral("dialog template 103 has no control 99998")}));

    // Start values of the template.
    EXPECT_TRUE(window.IsChecked(2052));
    EXPECT_FALSE(window.IsChecked(13057));
    EXPECT_EQ(window.CurSel(1314), 0);
    EXPECT_EQ(window.ItemCount(1314), 8);
    EXPECT_EQ(window.ItemText(1314, 4), QString::fromUtf8("combinaison 1 & 3"));
    EXPECT_EQ(window.Text(1399), QStringLiteral("+"));
    EXPECT_EQ(window.ItemText(1399, 6), QString::fromUtf8("\u2022"));
    EXPECT_EQ(window.Pos(1460), 40);
    EXPECT_EQ(window.Pos(1212), 75);
    EXPECT_EQ(window.Text(1734), QStringLiteral("40 s"));
    EXPECT_EQ(window.Colour(13097), QColor(255, 0, 0));
    EXPECT_EQ(window.Colour(13103), QColor(255, 255, 255));
    EXPECT_FALSE(window.IsControlShown(2039));
    EXPECT_TRUE(window.IsControlShown(2052));
    // A list shown in capitals keeps its items' order; accented letters change case too.
    EXPECT_EQ(window.ItemText(1301, 2), QString::fromUtf8("À"));
    EXPECT_EQ(window.ItemText(1301, 3), QString::fromUtf8("Ç"));
    // Without a rich-edit factory the rich-edit layer's control is used.
    EXPECT_NE(window.ControlAs<platform::RichEdit>(4000), nullptr);
}

TEST_F(DialogTest, UserActionsRunTheBoundHandlers) {
    SampleWindow window;
    window.Create();
    window.Click(2052);
    EXPECT_FALSE(window.IsChecked(2052));
    window.Choose(1314, 3);
    window.Move(1460, 100);
    window.Type(1399, QStringLiteral("/"));
    const std::vector<std::string> expected = {"silent 0", "mode 3", "slider 100", "sep /"};
    EXPECT_EQ(window.log, expected);
}

TEST_F(DialogTest, SettingControlsFromCodeNotifiesNothing) {
    SampleWindow window;
    window.Create();
    window.SetCheck(2052, false);
    window.SetCurSel(1314, 5);
    window.SetPos(1460, 10);
    window.SetText(1399, QStringLiteral("~"));
    window.SetColour(13097, Qt::green);
    window.AddItem(1470, QStringLiteral("Nouveau"));
    window.SetCurSel(1470, 3);
    EXPECT_TRUE(window.log.empty());
    EXPECT_EQ(window.CurSel(1314), 5);
    EXPECT_EQ(window.ItemText(1470, 3), QStringLiteral("Nouveau"));
    EXPECT_EQ(window.CurSel(1470), 3);
    // Texts in code page 1252 and numbers, as the programs read and write them.
    window.SetText1252(1734, "\xE9t\xE9 \x95");
    EXPECT_EQ(window.Text(1734), QString::fromUtf8("été •"));
    EXPECT_EQ(window.Text1252(1734), "\xE9t\xE9 \x95");
    window.SetInt(1734, 40);
    bool ok = false;
    EXPECT_EQ(window.Int(1734, &ok), 40);
    EXPECT_TRUE(ok);
    window.SetText(1734, "40 s");
    EXPECT_EQ(window.Int(1734, &ok), 0);
    EXPECT_FALSE(ok);
    // Coloured fields, as the swatches and read-only colour fields of the settings windows.
    EXPECT_FALSE(window.ControlBackground(1734).isValid()) << "never set: the style's own";
    window.SetControlColours(1734, QColor(), QColor(255, 0, 0));
    EXPECT_EQ(window.ControlBackground(1734), QColor(255, 0, 0));
    EXPECT_EQ(window.Control(1734)->palette().color(QPalette::Base), QColor(255, 0, 0));
    // Out-of-range selections clear the selection rather than pick an item.
    window.SetCurSel(1314, 42);
    EXPECT_EQ(window.CurSel(1314), -1);
}

TEST_F(DialogTest, PictureButtonFlashesBeforeItsHandlerRuns) {
    SampleWindow window;
    window.Create();
    auto* picture = window.ControlAs<PictureButton>(1315);
    ASSERT_NE(picture, nullptr);
    QElapsedTimer clock;
    clock.start();
    window.Click(1315);
    EXPECT_TRUE(picture->IsFlashing());
    EXPECT_EQ(picture->frameShape(), QFrame::Box);
    EXPECT_TRUE(window.log.empty());
    // A second click during the flash is the same click.
    window.Click(1315);
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return !window.log.empty(); }));
    EXPECT_GE(clock.elapsed(), kFlashMs - 5);
    EXPECT_EQ(picture->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(window.log, std::vector<std::string>{"execute"});
}

TEST_F(DialogTest, RadiosOfOneGroupAreExclusiveAndGroupsAreApart) {
    SampleWindow window;
    window.Create();
    EXPECT_TRUE(window.IsChecked(1630));
    window.Click(1631);
    EXPECT_EQ(window.lastRadio, 1631);
    EXPECT_FALSE(window.IsChecked(1630));
    window.Click(1641);
    EXPECT_EQ(window.lastRadio, 1641);
    EXPECT_TRUE(window.IsChecked(1631)) << "group b leaves the first group alone";
    window.Click(1640);
    EXPECT_FALSE(window.IsChecked(1641));
    // Code may leave every radio of a group unchecked, as the configuration reader does.
    window.SetCheck(1631, false);
    EXPECT_FALSE(window.IsChecked(1630));
    EXPECT_FALSE(window.IsChecked(1631));
}

TEST_F(DialogTest, ColourButtonOffersPaletteAutomaticAndMoreColours) {
    SampleWindow window;
    window.Create();
    ColourButton* button = window.ColourButtonAt(13097);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->Groups().size(), 1u);
    ASSERT_EQ(button->Groups()[0].colours.size(), 20u);
    EXPECT_EQ(button->Groups()[0].colours[0], QColor(0, 0, 0));
    EXPECT_EQ(window.ColourButtonAt(13103)->Groups()[0].colours[0], QColor(255, 255, 255));
    EXPECT_EQ(button->Columns(), 10);
    ASSERT_TRUE(button->OtherLabel());
    EXPECT_EQ(*button->OtherLabel(), QStringLiteral("Plus de couleurs..."));

    // The popup holds the automatic entry, 20 swatches and the other-colours entry.
    QMenu* popup = button->Popup();
    ASSERT_NE(popup, nullptr);
    const auto swatches = popup->findChildren<QToolButton*>();
    int colourSwatches = 0;
    for (QToolButton* swatch : swatches)
        if (swatch->property("colour").isValid()) ++colourSwatches;
    EXPECT_EQ(colourSwatches, 20);
    auto* other = popup->findChild<QToolButton*>(QStringLiteral("other"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->text(), QStringLiteral("Plus de couleurs..."));

    // A swatch chosen by the user notifies; the more-colours entry asks the colour dialog seam.
    for (QToolButton* swatch : swatches)
        if (swatch->property("colour").value<QColor>() == QColor(0, 174, 238)) {
            swatch->click();
            break;
        }
    EXPECT_EQ(window.Colour(13097), QColor(0, 174, 238));
    fake->colours.push_back(QColor(1, 2, 3));
    button->ChooseOther();
    EXPECT_EQ(window.Colour(13097), QColor(1, 2, 3));
    button->ChooseOther(); // cancelled: nothing changes, nothing notifies
    EXPECT_EQ(window.Colour(13097), QColor(1, 2, 3));
    button->ChooseAutomatic();
    EXPECT_TRUE(button->IsAutomatic());
    EXPECT_EQ(window.Colour(13097), QColor(255, 0, 0)) << "the automatic entry holds the template's colour";
    const std::vector<std::string> expected = {"colour #00aeee", "colour #010203", "colour #ff0000"};
    EXPECT_EQ(window.log, expected);
}

TEST_F(DialogTest, ToolWindowHidesOnCloseAndIsNeverDestroyed) {
    SampleWindow window;
    window.Create();
    window.ShowWindow();
    ASSERT_TRUE(window.isVisible());
    window.close();
    EXPECT_FALSE(window.isVisible());
    window.ShowWindow();
    window.Click(1581);
    EXPECT_FALSE(window.isVisible());
    // Everything is kept while hidden.
    window.SetCheck(13057, true);
    window.ShowWindow();
    EXPECT_TRUE(window.IsChecked(13057));
    window.SetStayOnTop(true);
    EXPECT_TRUE(window.IsStayOnTop());
    EXPECT_TRUE(window.isVisible());
    window.SetNoActivate(true);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    window.HideWindow();
}

TEST_F(DialogTest, ModalDialogsAreAnsweredThroughTheSeam) {
    SampleWindow window;
    fake->modalHandlers.push_back([](Dialog& dialog) {
        dialog.Click(2052);
        return kIdOk;
    });
    EXPECT_EQ(window.DoModal(), kIdOk);
    EXPECT_FALSE(window.IsChecked(2052));
    ASSERT_EQ(fake->shown.size(), 1u);
    EXPECT_EQ(std::get<ModalDialogRecord>(fake->shown[0]).templateId, 103);
    EXPECT_EQ(window.DoModal(), kIdCancel) << "no answer queued: cancelled";
}

TEST_F(DialogTest, RichEditFactoryIsUsedWhenInstalled) {
    class Marked : public QTextEdit {
    public:
        using QTextEdit::QTextEdit;
    };
    SetRichEditFactory([](QWidget* parent) -> QWidget* {
        auto* edit = new Marked(parent);
        edit->setObjectName("factory");
        return edit;
    });
    SampleWindow window;
    window.Create();
    SetRichEditFactory({});
    ASSERT_NE(window.Control(4000), nullptr);
    EXPECT_NE(dynamic_cast<Marked*>(window.Control(4000)), nullptr);
    window.SetText(4000, QStringLiteral("abc"));
    EXPECT_EQ(window.Text(4000), QStringLiteral("abc"));
}

TEST(DialogTemplateTest, MissingTemplateGivesAnEmptyWindowNotACrash) {
    Dialog dialog(424242);
    EXPECT_FALSE(dialog.Create());
    EXPECT_EQ(dialog.Control(1), nullptr);
    EXPECT_FALSE(dialog.IsChecked(1));
    EXPECT_EQ(dialog.Text(1), QString());
    dialog.SetCheck(1, true);
    dialog.Click(1);
}

TEST(DialogTemplateTest, ParsesPlacesAndReportsBadEntries) {
    const QByteArray json = R"({"id": 7, "caption": "x", "controls": [
        {"id": 10, "kind": "check", "text": "a"},
        {"id": 11, "kind": "check", "text": "b", "col": 1},
        {"id": 12, "kind": "sparkle"},
        {"id": 13, "kind": "edit"},
        {"id": 14, "kind": "trackbar", "row": 5, "min": 3, "max": 9},
        {"kind": "tabs", "id": 15, "pages": [{"text": "P1", "controls": [{"id": 16, "kind": "static"}]}]}
    ]})";
    QStringList errors;
    const DialogTemplate t = ParseDialogTemplate(QJsonDocument::fromJson(json).object(), &errors);
    ASSERT_EQ(t.controls.size(), 5u);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(t.controls[0].row, 0);
    EXPECT_EQ(t.controls[1].row, 0);
    EXPECT_EQ(t.controls[1].col, 1);
    EXPECT_EQ(t.controls[2].row, 1);
    EXPECT_EQ(t.controls[3].row, 5);
    EXPECT_EQ(t.controls[3].position, 3) << "the position starts at the minimum";
    EXPECT_EQ(t.controls[4].items, QStringList{"P1"});
    EXPECT_EQ(AllControls(t).size(), 6u);
}

TEST(DialogTemplateTest, ResourcesOfAStaticLibraryAreFoundAndEarlierFoldersWin) {
    const auto fromLibrary = LoadDialogTemplate(500);
    ASSERT_TRUE(fromLibrary);
    EXPECT_EQ(fromLibrary->caption, QString::fromUtf8("Depuis une bibliothèque"));
    EXPECT_EQ(StringById(500), QString::fromUtf8("de la bibliothèque"));
    EXPECT_EQ(CommandTextsById(57637).tooltip, QStringLiteral("Coller")) << "the first folder's entry wins";
    EXPECT_EQ(StringById(99999), QString());
}

TEST(FlashBorderTest, AWindowWithoutFrameGetsABorderForTheFlashOnly) {
    QWidget window;
    window.resize(100, 60);
    bool after = false;
    FlashBorder(&window, [&] { after = true; });
    EXPECT_NE(window.findChild<QWidget*>("platform_ui_flash_border"), nullptr);
    EXPECT_TRUE(window.styleSheet().isEmpty()) << "the children keep their looks";
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return after; }));
    EXPECT_EQ(window.findChild<QWidget*>("platform_ui_flash_border"), nullptr);
}
