// Template dialogs: controls built from a template, driven by id, handlers bound by id and notification.
#include "control_ids.h"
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

#include <functional>

using namespace platform::ui;

namespace {

// A tool window written the way the programs write theirs: a message map of member handlers.
class SampleWindow : public Dialog {
public:
    // The handlers are bound in the constructor, before Create builds the controls, so the map
    // names controls by id and needs none of them to exist yet.
    SampleWindow() : Dialog(sampleid::kDialog) { BindMessageMap(this, kMap); }

    std::vector<std::string> log;
    int lastRadio = 0;
    bool initRan = false;

protected:
    // Called during Create; the flag lets a test check that it has run by the time Create returns.
    void OnInitDialog() override { initRan = true; }

private:
    void OnExecute() { log.push_back("execute"); }
    // The handlers read the control instead of getting a value, so the logged text also shows that
    // the control has its new state before the handler is called.
    void OnMode() { log.push_back("mode " + std::to_string(CurSel(sampleid::kModeList))); }
    void OnSilent() { log.push_back(std::string("silent ") + (IsChecked(sampleid::kSilentLetters) ? "1" : "0")); }
    void OnColour1() { log.push_back("colour " + Colour(sampleid::kFirstColour).name().toStdString()); }
    void OnSlider() { log.push_back("slider " + std::to_string(Pos(sampleid::kSlider))); }
    void OnSeparator() { log.push_back("sep " + Text(sampleid::kSeparatorCombo).toStdString()); }
    // Bound to a range of ids, so it is told which radio was clicked.
    void OnRadio(int id) { lastRadio = id; }
    void OnCloseButton() { HideWindow(); }

    static const MessageMap<SampleWindow> kMap;
};

// An entry is a notification, an id and a handler, or a notification, the first and last id of a
// range and a handler that takes the id. The last id belongs to the range: a click on kStruckOut
// reaches OnRadio.
const MessageMap<SampleWindow> SampleWindow::kMap = {
    {Notify::Clicked, sampleid::kExecute, &SampleWindow::OnExecute},
    {Notify::SelChange, sampleid::kModeList, &SampleWindow::OnMode},
    {Notify::Clicked, sampleid::kSilentLetters, &SampleWindow::OnSilent},
    {Notify::Clicked, sampleid::kFirstColour, &SampleWindow::OnColour1},
    {Notify::Scroll, sampleid::kSlider, &SampleWindow::OnSlider},
    {Notify::EditChange, sampleid::kSeparatorCombo, &SampleWindow::OnSeparator},
    {Notify::Clicked, sampleid::kNormal, sampleid::kStruckOut, &SampleWindow::OnRadio},
    {Notify::Clicked, sampleid::kClose, &SampleWindow::OnCloseButton},
};

class DialogTest : public ::testing::Test {
protected:
    // Puts a new fake in place for each test, so answers, colours and records left by one test do
    // not reach the next.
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
        {sampleid::kFirstColour, ControlKind::Colour},
        {sampleid::kModeList, ControlKind::DropList},
        {sampleid::kSilentLetters, ControlKind::Check},
        {sampleid::kSeparatorCombo, ControlKind::Combo},
        {sampleid::kNormal, ControlKind::Radio},
        {sampleid::kSlider, ControlKind::Trackbar},
        {sampleid::kDelayEdit, ControlKind::Edit},
        {sampleid::kList, ControlKind::List},
        {sampleid::kSpin, ControlKind::Spin},
        {sampleid::kProgress, ControlKind::Progress},
        {sampleid::kExecute, ControlKind::PictureButton},
        {sampleid::kClose, ControlKind::Button},
        {sampleid::kRichEdit, ControlKind::RichEdit},
        {sampleid::kTabs, ControlKind::Tabs},
    };
    // The control is asserted before its kind is asked, so a missing id stops the test with its
    // number instead of running into a second error.
    for (const auto& [id, kind] : kinds) {
        ASSERT_NE(window.Control(id), nullptr) << id;
        EXPECT_EQ(window.KindOf(id), kind) << id;
    }
    // An id the template does not have reaches nothing and is reported (a test run stops there by default).
    std::vector<QString> reported;
    // Collects the reports for the two calls that use a missing id. The previous handler is put
    // back at once, so a wrong id further down is treated as usual.
    const UnknownIdHandler previous = SetUnknownIdHandler([&](const QString& m) { reported.push_back(m); });
    constexpr int kNoSuchControl = 99999, kNoSuchBox = 99998; // ids no sample template has
    EXPECT_EQ(window.Control(kNoSuchControl), nullptr);
    // A setter on a missing control changes nothing but is reported like a lookup, hence two
    // messages.
    window.SetCheck(kNoSuchBox, true);
    SetUnknownIdHandler(previous);
    EXPECT_EQ(reported, (std::vector<QString>{QStringLiteral("dialog template 103 has no control 99999"),
                                              QStringLiteral("dialog template 103 has no control 99998")}));

    // Start values of the template.
    EXPECT_TRUE(window.IsChecked(sampleid::kSilentLetters));
    EXPECT_FALSE(window.IsChecked(sampleid::kFinalSilentOnly));
    EXPECT_EQ(window.CurSel(sampleid::kModeList), 0);
    EXPECT_EQ(window.ItemCount(sampleid::kModeList), 8);
    EXPECT_EQ(window.ItemText(sampleid::kModeList, 4), QString::fromUtf8("combinaison 1 & 3"));
    EXPECT_EQ(window.Text(sampleid::kSeparatorCombo), QStringLiteral("+"));
    EXPECT_EQ(window.ItemText(sampleid::kSeparatorCombo, 6), QString::fromUtf8("\u2022"));
    EXPECT_EQ(window.Pos(sampleid::kSlider), 40);
    EXPECT_EQ(window.Pos(sampleid::kSpin), 75);
    EXPECT_EQ(window.Text(sampleid::kDelayEdit), QStringLiteral("40 s"));
    EXPECT_EQ(window.Colour(sampleid::kFirstColour), QColor(255, 0, 0));
    EXPECT_EQ(window.Colour(sampleid::kSecondColour), QColor(255, 255, 255));
    // The template can hide a control at the start: it exists and answers by id, but is not shown.
    EXPECT_FALSE(window.IsControlShown(sampleid::kLineNumbering));
    EXPECT_TRUE(window.IsControlShown(sampleid::kSilentLetters));
    // A list shown in capitals keeps its items' order; accented letters change case too.
    EXPECT_EQ(window.ItemText(sampleid::kLetterList, 2), QString::fromUtf8("À"));
    EXPECT_EQ(window.ItemText(sampleid::kLetterList, 3), QString::fromUtf8("Ç"));
    // Without a rich-edit factory the rich-edit layer's control is used.
    EXPECT_NE(window.ControlAs<platform::RichEdit>(sampleid::kRichEdit), nullptr);
}

TEST_F(DialogTest, UserActionsRunTheBoundHandlers) {
    SampleWindow window;
    window.Create();
    // Click, Choose, Move and Type act as the user would and so notify, unlike the setters of the
    // next test. The box starts checked, so one click unchecks it and logs "silent 0".
    window.Click(sampleid::kSilentLetters);
    EXPECT_FALSE(window.IsChecked(sampleid::kSilentLetters));
    window.Choose(sampleid::kModeList, 3);
    window.Move(sampleid::kSlider, 100);
    window.Type(sampleid::kSeparatorCombo, QStringLiteral("/"));
    const std::vector<std::string> expected = {"silent 0", "mode 3", "slider 100", "sep /"};
    EXPECT_EQ(window.log, expected);
}

TEST_F(DialogTest, SettingControlsFromCodeNotifiesNothing) {
    SampleWindow window;
    window.Create();
    // The same controls as in the test of user actions, now changed by code. A program can thus
    // fill its window from its settings without running its own handlers.
    window.SetCheck(sampleid::kSilentLetters, false);
    window.SetCurSel(sampleid::kModeList, 5);
    window.SetPos(sampleid::kSlider, 10);
    window.SetText(sampleid::kSeparatorCombo, QStringLiteral("~"));
    window.SetColour(sampleid::kFirstColour, Qt::green);
    window.AddItem(sampleid::kList, QStringLiteral("Nouveau"));
    // Index 3 is the item added just above: the template's list holds three, so the new one comes
    // fourth.
    window.SetCurSel(sampleid::kList, 3);
    EXPECT_TRUE(window.log.empty());
    EXPECT_EQ(window.CurSel(sampleid::kModeList), 5);
    EXPECT_EQ(window.ItemText(sampleid::kList, 3), QStringLiteral("Nouveau"));
    EXPECT_EQ(window.CurSel(sampleid::kList), 3);
    // Texts in code page 1252 and numbers, as the programs read and write them.
    window.SetText1252(sampleid::kDelayEdit, "\xE9t\xE9 \x95");
    EXPECT_EQ(window.Text(sampleid::kDelayEdit), QString::fromUtf8("été •"));
    EXPECT_EQ(window.Text1252(sampleid::kDelayEdit), "\xE9t\xE9 \x95");
    window.SetInt(sampleid::kDelayEdit, 40);
    bool ok = false;
    EXPECT_EQ(window.Int(sampleid::kDelayEdit, &ok), 40);
    EXPECT_TRUE(ok);
    window.SetText(sampleid::kDelayEdit, "40 s");
    // The whole text must be a number: "40 s" gives 0, not 40. The flag is what tells this 0 from
    // a field that really holds 0.
    EXPECT_EQ(window.Int(sampleid::kDelayEdit, &ok), 0);
    EXPECT_FALSE(ok);
    // Coloured fields, as the swatches and read-only colour fields of the settings windows.
    EXPECT_FALSE(window.ControlBackground(sampleid::kDelayEdit).isValid()) << "never set: the style's own";
    // The second colour is the background. The first is left invalid, so no colour is chosen for
    // it.
    window.SetControlColours(sampleid::kDelayEdit, QColor(), QColor(255, 0, 0));
    EXPECT_EQ(window.ControlBackground(sampleid::kDelayEdit), QColor(255, 0, 0));
    EXPECT_EQ(window.Control(sampleid::kDelayEdit)->palette().color(QPalette::Base), QColor(255, 0, 0));
    // Out-of-range selections clear the selection rather than pick an item.
    window.SetCurSel(sampleid::kModeList, 42);
    EXPECT_EQ(window.CurSel(sampleid::kModeList), -1);
}

TEST_F(DialogTest, PictureButtonFlashesBeforeItsHandlerRuns) {
    SampleWindow window;
    window.Create();
    auto* picture = window.ControlAs<PictureButton>(sampleid::kExecute);
    ASSERT_NE(picture, nullptr);
    QElapsedTimer clock;
    // The clock starts before the click, so the elapsed time covers the whole flash.
    clock.start();
    window.Click(sampleid::kExecute);
    // The click returns while the flash is still on: the frame is drawn and the log is empty. The
    // handler runs later from the event loop, so code after a click must not count on its effects
    // yet.
    EXPECT_TRUE(picture->IsFlashing());
    EXPECT_EQ(picture->frameShape(), QFrame::Box);
    EXPECT_TRUE(window.log.empty());
    // A second click during the flash is the same click.
    window.Click(sampleid::kExecute);
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return !window.log.empty(); }));
    // The flash must last its full time before the handler runs; 5 ms are allowed because a timer
    // may fire slightly early.
    EXPECT_GE(clock.elapsed(), kFlashMs - 5);
    EXPECT_EQ(picture->frameShape(), QFrame::NoFrame);
    // One entry for two clicks: the one made during the flash neither queues a second run nor is
    // kept for later.
    EXPECT_EQ(window.log, std::vector<std::string>{"execute"});
}

TEST_F(DialogTest, RadiosOfOneGroupAreExclusiveAndGroupsAreApart) {
    SampleWindow window;
    window.Create();
    EXPECT_TRUE(window.IsChecked(sampleid::kNormal));
    // kNormal is checked by the template; checking another radio of its group by a click unchecks
    // it.
    window.Click(sampleid::kBold);
    EXPECT_EQ(window.lastRadio, sampleid::kBold);
    EXPECT_FALSE(window.IsChecked(sampleid::kNormal));
    window.Click(sampleid::kStruckOut);
    EXPECT_EQ(window.lastRadio, sampleid::kStruckOut);
    EXPECT_TRUE(window.IsChecked(sampleid::kBold)) << "group b leaves the first group alone";
    // kUnderlined shares its group with kStruckOut, so here the exclusion must work, while the
    // bold radio of the first group was left checked above.
    window.Click(sampleid::kUnderlined);
    EXPECT_FALSE(window.IsChecked(sampleid::kStruckOut));
    // Code may leave every radio of a group unchecked, as the configuration reader does.
    window.SetCheck(sampleid::kBold, false);
    EXPECT_FALSE(window.IsChecked(sampleid::kNormal));
    EXPECT_FALSE(window.IsChecked(sampleid::kBold));
}

TEST_F(DialogTest, ColourButtonOffersPaletteAutomaticAndMoreColours) {
    SampleWindow window;
    window.Create();
    ColourButton* button = window.ColourButtonAt(sampleid::kFirstColour);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->Groups().size(), 1u);
    // 20 colours over 10 columns make two rows. Each button has its own palette: the second
    // button's starts with white, not black.
    ASSERT_EQ(button->Groups()[0].colours.size(), 20u);
    EXPECT_EQ(button->Groups()[0].colours[0], QColor(0, 0, 0));
    EXPECT_EQ(window.ColourButtonAt(sampleid::kSecondColour)->Groups()[0].colours[0], QColor(255, 255, 255));
    EXPECT_EQ(button->Columns(), 10);
    ASSERT_TRUE(button->OtherLabel());
    EXPECT_EQ(*button->OtherLabel(), QStringLiteral("Plus de couleurs..."));

    // The popup holds the automatic entry, 20 swatches and the other-colours entry.
    QMenu* popup = button->Popup();
    ASSERT_NE(popup, nullptr);
    const auto swatches = popup->findChildren<QToolButton*>();
    int colourSwatches = 0;
    // Swatches are told from the other tool buttons of the popup by their "colour" property; a
    // button without it returns an invalid value and is not counted.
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
    EXPECT_EQ(window.Colour(sampleid::kFirstColour), QColor(0, 174, 238));
    // One colour is queued for two calls of ChooseOther: the first takes it, and the second finds
    // the queue empty, which counts as a cancelled dialog.
    fake->colours.push_back(QColor(1, 2, 3));
    button->ChooseOther();
    EXPECT_EQ(window.Colour(sampleid::kFirstColour), QColor(1, 2, 3));
    button->ChooseOther(); // cancelled: nothing changes, nothing notifies
    EXPECT_EQ(window.Colour(sampleid::kFirstColour), QColor(1, 2, 3));
    // Goes back to the colour the template gave the button, red, not to the one held before the
    // last choice.
    button->ChooseAutomatic();
    EXPECT_TRUE(button->IsAutomatic());
    EXPECT_EQ(window.Colour(sampleid::kFirstColour), QColor(255, 0, 0))
        << "the automatic entry holds the template's colour";
    // Four choices and three lines, as the cancelled one is silent. The names are hexadecimal: 0,
    // 174, 238 is 00, ae, ee.
    const std::vector<std::string> expected = {"colour #00aeee", "colour #010203", "colour #ff0000"};
    EXPECT_EQ(window.log, expected);
}

TEST_F(DialogTest, ToolWindowHidesOnCloseAndIsNeverDestroyed) {
    SampleWindow window;
    window.Create();
    window.ShowWindow();
    ASSERT_TRUE(window.isVisible());
    // The close request of the title bar: the window is hidden and its controls stay, so it can be
    // shown again below.
    window.close();
    EXPECT_FALSE(window.isVisible());
    window.ShowWindow();
    // Goes another way: the template's close button runs the window's own handler, which calls
    // HideWindow.
    window.Click(sampleid::kClose);
    EXPECT_FALSE(window.isVisible());
    // Everything is kept while hidden.
    window.SetCheck(sampleid::kFinalSilentOnly, true);
    window.ShowWindow();
    EXPECT_TRUE(window.IsChecked(sampleid::kFinalSilentOnly));
    // Qt hides a window when its flags change, so a visible window has to be shown again for the
    // new flag; the visibility check below covers this.
    window.SetStayOnTop(true);
    EXPECT_TRUE(window.IsStayOnTop());
    EXPECT_TRUE(window.isVisible());
    window.SetNoActivate(true);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    window.HideWindow();
}

TEST_F(DialogTest, ModalDialogsAreAnsweredThroughTheSeam) {
    SampleWindow window;
    // The queued function takes the place of the user: it gets the dialog, works its controls and
    // returns the result DoModal is to give, so no loop waits for input.
    fake->modalHandlers.push_back([](Dialog& dialog) {
        dialog.Click(sampleid::kSilentLetters);
        return kIdOk;
    });
    EXPECT_EQ(window.DoModal(), kIdOk);
    // The window keeps its state after the modal run: the box the answer clicked can still be
    // read, as programs do after OK.
    EXPECT_FALSE(window.IsChecked(sampleid::kSilentLetters));
    ASSERT_EQ(fake->shown.size(), 1u);
    EXPECT_EQ(std::get<ModalDialogRecord>(fake->shown[0]).templateId, 103);
    EXPECT_EQ(window.DoModal(), kIdCancel) << "no answer queued: cancelled";
}

TEST_F(DialogTest, RichEditFactoryIsUsedWhenInstalled) {
    class Marked : public QTextEdit {
    public:
        using QTextEdit::QTextEdit;
    };
    // The factory gets the parent for the new control and passes it on, so the control belongs to
    // the window and goes with it.
    SetRichEditFactory([](QWidget* parent) -> QWidget* {
        auto* edit = new Marked(parent);
        edit->setObjectName("factory");
        return edit;
    });
    SampleWindow window;
    window.Create();
    // The factory is a global setting, needed only while Create builds the controls. It is cleared
    // before the first assertion, so a failure cannot leave it in place for later tests.
    SetRichEditFactory({});
    ASSERT_NE(window.Control(sampleid::kRichEdit), nullptr);
    // The cast tells the factory's own class from the standard control, and the text functions
    // must work on it by id as well.
    EXPECT_NE(dynamic_cast<Marked*>(window.Control(sampleid::kRichEdit)), nullptr);
    window.SetText(sampleid::kRichEdit, QStringLiteral("abc"));
    EXPECT_EQ(window.Text(sampleid::kRichEdit), QStringLiteral("abc"));
}

TEST(DialogTemplateTest, MissingTemplateGivesAnEmptyWindowNotACrash) {
    Dialog dialog(424242);
    // Create reports the missing template by returning false. The calls after it must still be
    // harmless: lookups give null, false or an empty text, and setting or clicking does nothing.
    EXPECT_FALSE(dialog.Create());
    constexpr int kAnyControl = platform::ui::kIdOk; // a window without a template has no control at all
    EXPECT_EQ(dialog.Control(kAnyControl), nullptr);
    EXPECT_FALSE(dialog.IsChecked(kAnyControl));
    EXPECT_EQ(dialog.Text(kAnyControl), QString());
    dialog.SetCheck(kAnyControl, true);
    dialog.Click(kAnyControl);
}

TEST(DialogTemplateTest, ParsesPlacesAndReportsBadEntries) {
    // Small cases for the parser: entries with and without a place, one of an unknown kind, a
    // trackbar with a range but no position, and a page of tabs holding a control.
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
    // Six entries give five controls: the unknown kind is left out and reported as the one error,
    // and the entries after it are still read.
    ASSERT_EQ(t.controls.size(), 5u);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(t.controls[0].row, 0);
    // An entry with a column but no row stays on the row of the one before it: id 11 sits at row
    // 0, column 1.
    EXPECT_EQ(t.controls[1].row, 0);
    EXPECT_EQ(t.controls[1].col, 1);
    // The dropped entry uses up no row, so id 13, now at index 2, comes on row 1. A row that is
    // given, like the 5 of id 14, is taken as it stands.
    EXPECT_EQ(t.controls[2].row, 1);
    EXPECT_EQ(t.controls[3].row, 5);
    EXPECT_EQ(t.controls[3].position, 3) << "the position starts at the minimum";
    EXPECT_EQ(t.controls[4].items, QStringList{"P1"});
    // The control inside the page is not among the five at the top; AllControls goes into the
    // pages and makes it six.
    EXPECT_EQ(AllControls(t).size(), 6u);
}

TEST(DialogTemplateTest, ResourcesOfAStaticLibraryAreFoundAndEarlierFoldersWin) {
    const auto fromLibrary = LoadDialogTemplate(sampleid::kLibraryDialog);
    ASSERT_TRUE(fromLibrary);
    EXPECT_EQ(fromLibrary->caption, QString::fromUtf8("Depuis une bibliothèque"));
    EXPECT_EQ(StringById(500), QString::fromUtf8("de la bibliothèque"));
    // Two folders may hold the same id. The order in which they are searched decides, so a
    // program's own text can stand before a library's.
    EXPECT_EQ(CommandTextsById(57637).tooltip, QStringLiteral("Coller")) << "the first folder's entry wins";
    EXPECT_EQ(StringById(99999), QString());
}

TEST(FlashBorderTest, AWindowWithoutFrameGetsABorderForTheFlashOnly) {
    QWidget window;
    window.resize(100, 60);
    bool after = false;
    // Returns while the border is still on; the function given is called when the flash ends.
    FlashBorder(&window, [&] { after = true; });
    // The border is a child widget laid over the window and found by its name. A style sheet on
    // the window would also reach its children, hence the check that it stays empty.
    EXPECT_NE(window.findChild<QWidget*>("platform_ui_flash_border"), nullptr);
    EXPECT_TRUE(window.styleSheet().isEmpty()) << "the children keep their looks";
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return after; }));
    // The border must be gone by the time the function has run, or code that shows or grabs the
    // window afterwards would still find it.
    EXPECT_EQ(window.findChild<QWidget*>("platform_ui_flash_border"), nullptr);
}

// A template's pictures are drawn at the window's first show or at the first look at their size, the same picture
// as drawn at once; a picture or a text given meanwhile stands.
TEST_F(DialogTest, APictureIsDrawnWhenFirstNeededUnlessAnotherWasGiven) {
    const QPixmap drawn = PictureById(368);
    // A plain label with the same picture and alignment is the measure: its size hints are what a
    // waiting label must answer before it is first shown.
    QLabel atOnce;
    atOnce.setAlignment(Qt::AlignCenter);
    atOnce.setPixmap(drawn);
    struct Case {
        const char* what;
        std::function<void(PictureLabel&)> act;
        // True where the action itself must make the label draw its waiting picture, false where
        // something given first must cancel it.
        bool drawsTheWaitingPicture;
    };
    const QPixmap other = PictureById(2212);
    const Case cases[] = {
        {"shown", [](PictureLabel& l) { l.show(); }, true},
        {"asked for its size", [&](PictureLabel& l) { EXPECT_EQ(l.sizeHint(), atOnce.sizeHint()); }, true},
        {"asked for its least size", [&](PictureLabel& l) { EXPECT_EQ(l.minimumSizeHint(), atOnce.minimumSizeHint()); },
         true},
        {"given another picture, then shown",
         [&](PictureLabel& l) {
             l.setPixmap(other);
             l.show();
         },
         false},
        {"given a text, then shown",
         [](PictureLabel& l) {
             l.setText(QStringLiteral("texte"));
             l.show();
         },
         false},
        {"given an empty picture, then shown",
         [](PictureLabel& l) {
             l.setPixmap(QPixmap());
             l.show();
             // An empty picture is a choice too: showing the label must not bring the waiting
             // picture back.
             EXPECT_TRUE(l.pixmap(Qt::ReturnByValue).isNull());
         },
         false},
        {"cleared, then shown",
         [](PictureLabel& l) {
             l.clear();
             l.show();
             EXPECT_TRUE(l.pixmap(Qt::ReturnByValue).isNull());
         },
         false},
        {"given another picture as a plain label, then shown",
         [&](PictureLabel& l) {
             // QLabel's setPixmap is not virtual, so a call through the base class does not go
             // through PictureLabel's own functions. The label must still notice that it has a
             // picture and drop the waiting one.
             static_cast<QLabel&>(l).setPixmap(other);
             l.show();
             EXPECT_EQ(l.pixmap(Qt::ReturnByValue).toImage(), other.toImage());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureLabel label;
        label.setAlignment(Qt::AlignCenter);
        int draws = 0;
        // Only the function is handed over. The counter shows when and how often it is called; the
        // label must be without a picture until then.
        label.SetPictureLater([&draws] {
            ++draws;
            return PictureById(368);
        });
        EXPECT_TRUE(label.PictureWaits());
        EXPECT_TRUE(label.pixmap(Qt::ReturnByValue).isNull());
        c.act(label);
        // Whatever the action, nothing waits any more: the picture was either drawn or given up.
        EXPECT_FALSE(label.PictureWaits());
        EXPECT_EQ(draws, c.drawsTheWaitingPicture ? 1 : 0);
        if (c.drawsTheWaitingPicture) {
            EXPECT_EQ(label.pixmap(Qt::ReturnByValue).toImage(), drawn.toImage());
        }
        // A second show must not call the function again, neither to redraw the picture nor to
        // draw one that was given up.
        label.hide();
        label.show();
        EXPECT_EQ(draws, c.drawsTheWaitingPicture ? 1 : 0) << "drawn once";
    }
    // A window's picture button waits until the window shows.
    SampleWindow window;
    window.Create();
    auto* picture = window.ControlAs<PictureButton>(sampleid::kExecute);
    ASSERT_NE(picture, nullptr);
    // Create builds the button without drawing its picture, so a window that is created but not
    // opened does not pay for it.
    EXPECT_TRUE(picture->PictureWaits());
    window.ShowWindow();
    EXPECT_FALSE(picture->PictureWaits());
    EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull());
    window.HideWindow();
    // A picture given through the window before its first show stands.
    SampleWindow given;
    given.Create();
    // Given by the picture's id, this one replaces the waiting picture at once, so nothing waits
    // even though the window was not shown yet.
    given.SetPicture(sampleid::kExecute, 2212);
    auto* givenPicture = given.ControlAs<PictureButton>(sampleid::kExecute);
    ASSERT_NE(givenPicture, nullptr);
    EXPECT_FALSE(givenPicture->PictureWaits());
    given.ShowWindow();
    // Compared after the show, the moment at which the template's own picture would otherwise have
    // been drawn over the new one. Images are compared because QPixmap has no comparison of its
    // contents.
    EXPECT_EQ(givenPicture->pixmap(Qt::ReturnByValue).toImage(), PictureById(2212).toImage());
    given.HideWindow();
}
