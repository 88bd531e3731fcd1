// The ribbon, the status bar, the panes: commands sent by id, update handlers disabling and checking items.
#include "control_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_service.h"
#include "sample_ribbon.h"
#include "support/bounded_wait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform::ui;
using namespace samplecmd;

namespace {

class TextView : public QWidget, public View {
public:
    explicit TextView(std::vector<int>* seen) {
        OnCommand(kPaste, [seen] { seen->push_back(-kPaste); });
    }
    QWidget* Widget() override { return this; }
};

class RibbonFrame : public MdiFrame {
public:
    RibbonFrame() {
        ribbon = new Ribbon;
        uitest::BuildSampleRibbon(*ribbon);
        ribbon->AttachTo(this);
        status = new StatusBar;
        uitest::BuildSampleStatusBar(*status);
        status->AttachTo(this);
        tasks = new TaskPane(kTaskPane, QString::fromUtf8("Accès rapides"));
        uitest::BuildSampleTaskPane(*tasks);
        tasks->AttachTo(this);
        tasks->DockTo(this, Qt::LeftDockWidgetArea);
        SetDocumentTemplate({[] { return std::make_unique<Document>(); },
                             [this](Document&) -> View* { return new TextView(&seen); },
                             {}});
        // Commands of the frame: everything the sample ribbon sends is recorded.
        OnCommandRange(kLowest, kHighest, [this](int id) { seen.push_back(id); });
        // The optional command follows its flag; the line markers show their state.
        OnUpdateCommand(kSyllables, [this](CommandUI& ui) { ui.Enable(syllablesEnabled); });
        OnUpdateCommand(kLineMarkers, [this](CommandUI& ui) { ui.SetCheck(lineMarkers ? 1 : 0); });
        OnUpdateCommand(kNoHtmlLinks, [](CommandUI& ui) { ui.SetCheck(0); });
    }
    Ribbon* ribbon;
    StatusBar* status;
    TaskPane* tasks;
    std::vector<int> seen;
    bool syllablesEnabled = true;
    bool lineMarkers = false;
};

} // namespace

TEST(RibbonTest, UpdateHandlersDisableAndCheckRibbonItems) {
    RibbonFrame frame;
    RibbonElement* syllables = frame.ribbon->FindElement(kSyllables);
    RibbonElement* markers = frame.ribbon->FindElement(kLineMarkers);
    ASSERT_TRUE(syllables && markers);
    frame.UpdateCommandUI();
    EXPECT_TRUE(syllables->IsEnabled());
    EXPECT_FALSE(markers->IsChecked());
    frame.syllablesEnabled = false;
    frame.lineMarkers = true;
    frame.UpdateCommandUI();
    EXPECT_FALSE(syllables->IsEnabled());
    EXPECT_TRUE(markers->IsChecked());
    // A disabled element sends nothing.
    syllables->Click();
    EXPECT_TRUE(frame.seen.empty());
    // A check box clicked by the user goes back to what its update handler says.
    RibbonElement* links = frame.ribbon->FindElement(kNoHtmlLinks);
    links->Click();
    EXPECT_EQ(frame.seen, std::vector<int>{kNoHtmlLinks});
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return !links->IsChecked(); }));
}

TEST(RibbonTest, ElementsSendTheirIdsToTheActiveViewFirst) {
    RibbonFrame frame;
    frame.ribbon->FindElement(kPaste)->Click();
    EXPECT_EQ(frame.seen, std::vector<int>{kPaste}) << "no document: the frame";
    frame.NewDocument();
    frame.seen.clear();
    frame.ribbon->FindElement(kPaste)->Click();
    EXPECT_EQ(frame.seen, std::vector<int>{-kPaste}) << "the active view before the frame";

    frame.seen.clear();
    RibbonElement* spacing = frame.ribbon->FindElement(kLineSpacing);
    spacing->Choose(2);
    EXPECT_EQ(spacing->CurSel(), 2);
    RibbonElement* speed = frame.ribbon->FindElement(kReadingSpeed);
    speed->Move(120);
    EXPECT_EQ(speed->Pos(), 120);
    RibbonElement* page = frame.ribbon->FindElement(kPageColour);
    // Its popup holds the three groups; the shades fill their grid column by column.
    const auto& groups = page->ColourPicker()->Groups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].title, QString::fromUtf8("Couleurs standards"));
    EXPECT_EQ(groups[2].colours.size(), 50u);
    EXPECT_TRUE(groups[2].byColumns);
    page->ChooseColour(QColor(238, 236, 225));
    EXPECT_EQ(page->Colour(), QColor(238, 236, 225));
    frame.ribbon->FindElement(kReadingMask)->Button()->menu()->actions().at(1)->trigger();
    const std::vector<int> expected = {kLineSpacing, kReadingSpeed, kPageColour, kWordMask};
    EXPECT_EQ(frame.seen, expected);

    // The font combo lists the installed families; the size combo starts on "12".
    RibbonElement* fontCombo = frame.ribbon->FindElement(kFontName);
    ASSERT_EQ(fontCombo->Kind(), RibbonElementKind::FontCombo);
    EXPECT_GT(fontCombo->Combo()->count(), 0);
    EXPECT_EQ(frame.ribbon->FindElement(kFontSize)->EditText(), QStringLiteral("12"));
}

TEST(RibbonTest, CategoriesPanelsTabRowAndQuickAccess) {
    RibbonFrame frame;
    EXPECT_EQ(frame.ribbon->CategoryCount(), 11);
    EXPECT_EQ(frame.ribbon->Category(0)->Name(), QStringLiteral("Edition")) << "the key tip is not shown";
    ASSERT_NE(frame.ribbon->FindCategory("Tranchet"), nullptr);
    EXPECT_NE(frame.ribbon->FindCategory("Tranchet")->FindPanel("  Sons complexes  "), nullptr);
    frame.ribbon->SetActiveCategory(1);
    EXPECT_EQ(frame.ribbon->ActiveCategory(), 1);
    // Tooltips come from the string table: "description\ntooltip".
    EXPECT_TRUE(frame.ribbon->FindElement(kPaste)->ToolTip().contains("Colle le contenu du presse-papiers"));
    // Large buttons with long labels break them on two lines.
    EXPECT_TRUE(frame.ribbon->FindElement(kSyllables)->Text().contains('\n'));
    // Images can be swapped, as the mask and mode buttons do.
    RibbonElement* manual = frame.ribbon->FindElement(kCutByHand);
    manual->SetImage(2);
    EXPECT_EQ(manual->ImageIndex(), 2);
    // The quick-access bar holds the commands in order, sharing their update.
    const auto& quick = frame.ribbon->QuickAccessElements();
    ASSERT_EQ(quick.size(), 8u);
    EXPECT_EQ(quick[0]->CommandId(), kNewDocument);
    EXPECT_FALSE(quick[0]->Button()->icon().isNull());
    EXPECT_EQ(frame.ribbon->FindElements(kResetFormatting).size(), 2u);
    quick[7]->Click();
    EXPECT_EQ(frame.seen, std::vector<int>{kResetFormatting});
    // The tab row holds the profile combo on its fourth item.
    EXPECT_EQ(frame.ribbon->FindElement(kProfileCombo)->CurSel(), 3);
}

namespace {

// Three categories, the same command in the second, the third and the tab row: made whole, or the last two waiting.
constexpr int kFirst = 41001, kSecond = 41002, kThird = 41003, kShared = 41004;

void FillSecond(RibbonCategory& category) {
    RibbonPanel* panel = category.AddPanel("Deux");
    panel->AddButton(kSecond, "Second", 0);
    panel->AddButton(kShared, "Shared in the second", 1);
}
void FillThird(RibbonCategory& category) {
    RibbonPanel* panel = category.AddPanel("Trois");
    panel->AddButton(kShared, "Shared in the third", 1);
    panel->AddCheckBox(kThird, "Third");
}

void BuildThreeCategories(Ribbon& ribbon, bool waiting) {
    RibbonCategory* first = ribbon.AddCategory("Un", 7214, 7215);
    first->AddPanel("Un")->AddButton(kFirst, "First", 0);
    if (waiting) {
        ribbon.AddWaitingCategory("Deux", 7214, 7215, {kSecond, kShared}, FillSecond);
        ribbon.AddWaitingCategory("Trois", 7214, 7215, {kShared, kThird}, FillThird);
    } else {
        FillSecond(*ribbon.AddCategory("Deux", 7214, 7215));
        FillThird(*ribbon.AddCategory("Trois", 7214, 7215));
    }
    ribbon.TabRow()->AddButton(kShared, "Shared in the tab row", -1);
    ribbon.SetQuickAccessCommands({kFirst});
}

std::vector<std::string> ElementTexts(const Ribbon& ribbon) {
    std::vector<std::string> texts;
    for (const auto& element : ribbon.Elements())
        texts.push_back(element->Text().toStdString());
    return texts;
}

} // namespace

// A waiting category shows its tab at once and gets its panels at its first show, at its turn, or at the first
// look for one of its commands; its elements then stand where they would have stood had it been filled at once.
TEST(RibbonTest, AWaitingCategoryIsFilledAtItsFirstShowOrLookAsIfFilledAtOnce) {
    Ribbon whole;
    BuildThreeCategories(whole, false);

    struct Case {
        const char* look;
        std::function<void(Ribbon&)> act;
        std::vector<bool> waitingAfter; // the second and the third category
    };
    const Case cases[] = {
        {"an element of the second only", [](Ribbon& r) { r.FindElement(kSecond); }, {false, true}},
        {"a command of both", [](Ribbon& r) { r.FindElements(kShared); }, {false, false}},
        {"the third's panels", [](Ribbon& r) { r.Category(2)->Panels(); }, {true, false}},
        {"the third shown", [](Ribbon& r) { r.SetActiveCategory(2); }, {true, false}},
        {"one turn", [](Ribbon& r) { EXPECT_TRUE(r.BuildNextWaitingCategory()); }, {false, true}},
        {"every element", [](Ribbon& r) { r.Elements(); }, {false, false}},
        {"the elements made so far", [](Ribbon& r) { EXPECT_TRUE(r.MadeElements(kThird).empty()); }, {true, true}},
        {"the first's command", [](Ribbon& r) { r.FindElement(kFirst); }, {true, true}},
        {"the picture of a command of the third",
         [](Ribbon& r) {
             r.SetQuickAccessCommands({kThird});
             r.SetQuickAccessCommands({kFirst});
         },
         {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        Ribbon ribbon;
        std::vector<QString> filled;
        QObject::connect(&ribbon, &Ribbon::categoryFilled,
                         [&filled](RibbonCategory* category) { filled.push_back(category->Name()); });
        BuildThreeCategories(ribbon, true);
        EXPECT_EQ(ribbon.CategoryCount(), 3);
        EXPECT_FALSE(ribbon.Category(0)->IsWaiting()) << "a category made whole";
        EXPECT_TRUE(ribbon.Category(1)->IsWaiting());
        EXPECT_TRUE(ribbon.Category(2)->IsWaiting());
        EXPECT_EQ(ribbon.MadeElements(kShared).size(), 1u) << "the tab row's";
        c.act(ribbon);
        EXPECT_EQ(ribbon.Category(1)->IsWaiting(), c.waitingAfter[0]);
        EXPECT_EQ(ribbon.Category(2)->IsWaiting(), c.waitingAfter[1]);
        // Each category is filled once, in the order it was asked for.
        const std::size_t count = std::size_t(!c.waitingAfter[0]) + std::size_t(!c.waitingAfter[1]);
        EXPECT_EQ(filled.size(), count);
        // Whatever was filled first, the ribbon ends as the one made whole: the same elements in the same order.
        EXPECT_EQ(ElementTexts(ribbon), ElementTexts(whole));
        EXPECT_EQ(ribbon.FindElement(kShared)->Text(), QStringLiteral("Shared in the second"));
        EXPECT_FALSE(ribbon.BuildNextWaitingCategory()) << "nothing waits after a look at every element";
        EXPECT_EQ(filled.size(), 2u);
        EXPECT_EQ(ribbon.Category(2)->FindPanel("Trois")->Elements().size(), 2u);
    }
}

// A category filled once the ribbon is attached is shown to the frame: its elements follow the update handlers,
// and a category shown is filled before anyone hears that it became the active one.
TEST(RibbonTest, AWaitingCategoryFilledLaterIsRegisteredWithTheFrame) {
    RibbonFrame frame;
    Ribbon& ribbon = *frame.ribbon;
    const int index = ribbon.CategoryCount();
    ribbon.AddWaitingCategory("Plus tard", 7214, 7215, {kThird}, FillThird);
    frame.OnUpdateCommand(kThird, [](CommandUI& ui) {
        ui.Enable(false);
        ui.SetCheck(1);
    });
    bool filledWhenHeard = false;
    QObject::connect(&ribbon, &Ribbon::activeCategoryChanged, [&](int active) {
        if (active == index) filledWhenHeard = !ribbon.Category(index)->IsWaiting();
    });
    ribbon.SetActiveCategory(index);
    EXPECT_TRUE(filledWhenHeard);
    RibbonElement* third = ribbon.FindElement(kThird);
    ASSERT_NE(third, nullptr);
    frame.UpdateCommandUI();
    EXPECT_FALSE(third->IsEnabled());
    EXPECT_TRUE(third->IsChecked());
}

TEST(RibbonTest, ApplicationMenuShowsTheRecentFiles) {
    RibbonFrame frame;
    MemoryProfileStore store;
    frame.RecentFiles().SetStore(&store);
    frame.RecentFiles().Add("/tmp/un.rtf");
    frame.RecentFiles().Add("/tmp/deux.rtf");
    ApplicationMenu* menu = frame.ribbon->Menu();
    ASSERT_NE(menu, nullptr);
    menu->RefreshRecent();
    EXPECT_EQ(menu->RecentShown(), (QStringList{"/tmp/deux.rtf", "/tmp/un.rtf"}));
    for (QToolButton* entry : menu->Menu()->findChildren<QToolButton*>())
        if (entry->toolTip() == QLatin1String("/tmp/un.rtf")) entry->click();
    menu->Choose(kQuit);
    const std::vector<int> expected = {kIdFileMru1 + 1, kQuit};
    EXPECT_EQ(frame.seen, expected);
}

// A long status text (a treatment's progress, a file name) is elided: the window keeps the width the user gave it.
TEST(RibbonTest, ALongStatusTextNeverWidensTheWindow) {
    RibbonFrame frame;
    frame.resize(1100, 500);
    frame.show();
    QCoreApplication::processEvents();
    const int width = frame.width();
    const QString longText = QString(QStringLiteral("Traitement en cours du texte de la classe ")).repeated(12);
    frame.status->SetPaneText(kStatusText, longText);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.width(), width);
    EXPECT_LE(frame.minimumSizeHint().width(), width);
    EXPECT_EQ(frame.status->PaneText(kStatusText), longText);
    auto* label = qobject_cast<QLabel*>(frame.status->Element(kStatusText));
    ASSERT_NE(label, nullptr);
    EXPECT_LT(label->text().size(), longText.size());
    EXPECT_GT(label->text().size(), 10) << "the room the bar has is used";
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
    // A short text shows whole again.
    frame.status->SetPaneText(kStatusText, QStringLiteral("Fin"));
    QCoreApplication::processEvents();
    EXPECT_EQ(label->text(), QStringLiteral("Fin"));
}

TEST(RibbonTest, StatusBarPanesProgressAndButtons) {
    RibbonFrame frame;
    StatusBar* bar = frame.status;
    bar->SetProgress(kProgress, 42);
    EXPECT_EQ(bar->Progress(kProgress), 42);
    bar->SetProgress(kProgress, 500);
    EXPECT_EQ(bar->Progress(kProgress), 100);
    bar->SetPaneText(kZoomPane, "150%");
    EXPECT_EQ(bar->PaneText(kZoomPane), QStringLiteral("150%"));
    bar->MoveSlider(kZoomSlider, 150);
    EXPECT_EQ(bar->SliderPos(kZoomSlider), 150);
    bar->Click(kStop);
    bar->Click(kDownloadLink);
    EXPECT_EQ(bar->LinkAddress(kDownloadLink), QStringLiteral("https://example.invalid/telechargement"));
    const std::vector<int> expected = {kZoomSlider, kStop, kDownloadLink};
    EXPECT_EQ(frame.seen, expected);
    // The STOP button follows its command's state like any element.
    frame.OnUpdateCommand(kStop, [](CommandUI& ui) { ui.Enable(false); });
    frame.UpdateCommandUI();
    EXPECT_FALSE(bar->Element(kStop)->isEnabled());
}

TEST(PanesTest, TaskPaneSendsCommandsAndTreePaneReportsItems) {
    RibbonFrame frame;
    EXPECT_EQ(frame.tasks->GroupCount(), 2);
    EXPECT_EQ(frame.tasks->TaskTexts(0),
              (QStringList{"Reconnaissance vocale", "Lecture vocale", "Profils de formatage"}));
    frame.tasks->ClickTask(0, 2);
    frame.tasks->ClickTask(5, 0);
    EXPECT_EQ(frame.seen, std::vector<int>{kPupilProfiles});

    TreePane tree(kProfileTree, "Appliquer un profil");
    tree.DockTo(&frame, Qt::RightDockWidgetArea);
    tree.SetCanClose(false);
    EXPECT_FALSE(tree.features() & QDockWidget::DockWidgetClosable);
    tree.AddItem("Profil A", 0, QColor(5, 255, 255));
    QTreeWidgetItem* b = tree.AddItem("Profil B", 1, QColor(130, 255, 130));
    int chosen = -1;
    QObject::connect(&tree, &TreePane::itemChosen, [&](int data) { chosen = data; });
    tree.ClickItem(b);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(tree.SelectedData(), 1);
    EXPECT_EQ(b->background(0).color(), QColor(130, 255, 130));
}
