// The frame's ribbon: its categories and panels, the commands its elements send, its colour lists and the
// commands that live only in the ribbon (STOP, zoom, profile combo).
#include "frame_fixture.h"
#include "support/bounded_wait.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/treatment_state.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_view.h"
#include "morello2/app/panes.h"
#include "morello2/app/profile_tree.h"
#include "morello2/frame/ribbon_builders.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/reading_actions.h"
#include "morello2/speech/speech_windows.h"
#include "platform/system/cp1252.h"
#include "platform/system/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/status_bar.h"

#include "morello2/frame/frame_state.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>

#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <optional>
#include <set>
#include <string>

using namespace frametest;
using platform::ui::Ribbon;
using platform::ui::RibbonElement;

namespace {

// One expected category: its caption and its panels' captions from first to last. A row's place in
// kCategories is also the category's index in the ribbon. Captions are compared character for
// character, so the padding spaces count: "   Orthographe   " and "Orthographe" would be two
// different panels.
struct CategoryPanels {
    const char* category;
    std::vector<const char*> panels;
};

// Without the outside grammar checker and dictation program.
const CategoryPanels kCategories[] = {
    {"Edition",
     {"Presse-papier", "Police", "Couleur Texte", "Mise en forme", "Curseurs", "Paragraphe", "Modification",
      "   Orthographe   ", "Tutoriels", "Ouvrir fichier"}},
    {"Tranchet",
     {"Imprégnation syllabique", "Polices spéciales Dyslexie", "   Mots alternés   ", "  Sons complexes  ",
      "      Surlignage      ", "Cons./Voyelles", "  Lettres  ", " Annulation ", "Masque", "Format vue", "Curseurs",
      "Mise en forme", "Tutoriels", "Ouvrir fichier"}},
    {"Lecture vocale",
     {"Lecture vocale", "Masque", "Mode de suivi de la lecture vocale", "Vitesse de lecture", "Pause entre les mots",
      "Volume", "Voix de synthèse", "Configuration", "Tutoriels", "Ouvrir Fichier"}},
    {"Lecture étendue",
     {"Lecture vocale du texte", "Masque", "Balises", "Lecture mot suivant (+ épellation) ",
      "    Lecture sur clic ou passage souris    ", "Insérer une note vocale", "    Lecture externe    ",
      "    Word    ", "    Configuration    ", "Tutoriels", "Ouvrir fichier"}},
    {"Mots",
     {"Recherche Google sur le mot sélectionné", "Vikidia : encyclopédie junior", "Définition du mot",
      "Synonymes du mot", "Lecture vocale du mot"}},
    {"Reconnaissance vocale", {"                 Reconnaissance Vocale                 ", "Tutoriels"}},
    {"OCR", {"    OCR ( Reconnaissance de caractères )    ", "    Configuration de l'OCR    ", "Tutoriels"}},
    {"Consigne",
     {"    Définir la consigne    ", "    Lecture vocale de la consigne    ", "Insérer une note vocale", "Tutoriels"}},
    {"Applications",
     {"    Reconnaissance Vocale    ", "    Prompteur    ", "    Clavier virtuel    ", "    Magnétophone    ",
      "Enregistrement audio du texte", "    Loupe externe    ", "    Curseurs agrandis    ",
      "    Calculatrice parlante    ", "    Lecteur PDF    ", "    Vikidia    ", "    Dictionnaires en ligne    ",
      "    Tutoriels    "}},
    {"Configurations",
     {"    Coupure syllabique    ", "    Sons complexes    ", "    Synthèse vocale    ",
      "    Reconnaissance vocale    ", "    Loupe externe    ", "    OCR    ", "    Menus    ",
      "    Curseurs agrandis    ", "Emplacement sauvegarde de l'espace de travail"}},
    {"Aide", {"Manuel utilisateur", "Tutoriels"}},
};

// The literals here are UTF-8 while Qt's texts are QString, so accented captions go through this
// before a comparison. Texts kept in the frame's state take another road, platform::ToCp1252 and
// FromCp1252; mixing the two breaks the accented letters.
QString U(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

// Adds nothing to its base: the ribbon, the frame, the recorded dialogs and the recorded process
// starts that the tests use come with the included fixture. The name gives these cases a test
// suite of their own.
class RibbonTest : public RibbonFrameTest {};

// Walks the ribbon and kCategories side by side by index, so a new, renamed or moved category or
// panel must be changed in the table too.
TEST_F(RibbonTest, EveryCategoryHoldsItsPanelsInOrder) {
    // An ASSERT, because the loop uses c as an index into kCategories: with one category more than
    // the table has rows, it would read past the table's end.
    ASSERT_EQ(ribbon->CategoryCount(), int(std::size(kCategories)));
    for (int c = 0; c < ribbon->CategoryCount(); ++c) {
        const platform::ui::RibbonCategory* category = ribbon->Category(c);
        EXPECT_EQ(category->Name(), U(kCategories[c].category));
        // The names are gathered into two lists and compared at once, so a panel too many, one too
        // few or two swapped all fail, and the message shows both lists whole.
        QStringList panels, expected;
        for (const auto* panel : category->Panels())
            panels << panel->Name();
        for (const char* name : kCategories[c].panels)
            expected << U(name);
        EXPECT_EQ(panels, expected) << kCategories[c].category;
    }
}

// Looks first at the frame's ribbon, made without the two outside programs, then at a separate
// ribbon built with both options on. The second one has no frame behind it, so the options can
// change without touching the frame's ribbon.
TEST_F(RibbonTest, OptionalElementsFollowThePresenceOfTheOutsidePrograms) {
    // No grammar checker: no corrector button in "Edition", the online dictionaries in "Applications".
    EXPECT_EQ(ribbon->FindElement(kIdGrammarCorrector), nullptr);
    EXPECT_NE(ribbon->FindElement(kIdOnlineDefinitions), nullptr);
    EXPECT_NE(ribbon->FindElement(kIdOnlineSynonyms), nullptr);
    // No dictation program: two buttons in the dictation panel.
    EXPECT_EQ(ribbon->FindCategory(U("Reconnaissance vocale"))->Panels()[0]->Elements().size(), 2u);

    Ribbon other;
    RibbonOptions options;
    options.antidote = true;
    options.dragon = true;
    BuildRibbonCategories(other, options);
    EXPECT_NE(other.FindElement(kIdGrammarCorrector), nullptr);
    // With the grammar checker the online dictionaries give up their place: their button and their
    // panel go, and the corrector's panel appears in "Applications". The two must not be offered
    // together.
    EXPECT_EQ(other.FindElement(kIdOnlineDefinitions), nullptr);
    EXPECT_NE(other.FindCategory(U("Applications"))->FindPanel(U("    Correcteur Antidote    ")), nullptr);
    EXPECT_EQ(other.FindCategory(U("Applications"))->FindPanel(U("    Dictionnaires en ligne    ")), nullptr);
    EXPECT_EQ(other.FindCategory(U("Reconnaissance vocale"))->Panels()[0]->Elements().size(), 3u);
    // The dictionaries button lists its sub-items in order.
    QToolButton* dictionaries = other.FindElement(kIdGrammarDefinitions)->Button();
    ASSERT_NE(dictionaries->menu(), nullptr);
    // An ASSERT, since the next lines read places 0 and 9. With ten entries those are the first
    // and the last, so the two texts fix both ends of the list.
    ASSERT_EQ(dictionaries->menu()->actions().size(), 10);
    EXPECT_EQ(dictionaries->menu()->actions()[0]->text(), U("Définitions"));
    EXPECT_EQ(dictionaries->menu()->actions()[9]->text(), U("Illustrations"));
}

// The categories shown later wait; a look for any command finds what it found when every category was made at
// once, and the combos of waiting categories give the frame the items they will hold.
TEST_F(RibbonTest, ALookForACommandFindsItWhileItsCategoryWaits) {
    // Both settings are run because the set of commands differs between them: the online
    // dictionaries are there in one, the grammar corrector and a third dictation button in the
    // other.
    for (const bool outside : {false, true}) {
        SCOPED_TRACE(outside ? "with the outside programs" : "without them");
        RibbonOptions options;
        options.antidote = outside;
        options.dragon = outside;
        // The reference: all its categories are filled at once, so its elements are what a look
        // into a ribbon with waiting categories has to find.
        Ribbon whole;
        BuildRibbonCategories(whole, options);
        whole.BuildWaitingCategories();
        // Several elements may carry the same command. The set keeps one of each id, and
        // FindElements then compares all the elements of that id together.
        std::set<int> ids;
        for (const auto& element : whole.Elements())
            ids.insert(element->CommandId());
        for (const int id : ids) {
            // A new ribbon for each id, because a look fills the category it finds the command in.
            // With one ribbon for all, later ids could meet a category an earlier look had filled,
            // and the case under test would be gone.
            Ribbon waiting;
            BuildRibbonCategories(waiting, options);
            // The two ribbons hold different objects, so pointers cannot be compared. Text and
            // tooltip joined by a bar stand for an element, and the vectors also compare the
            // number of elements and their order.
            std::vector<std::string> found, expected;
            for (const RibbonElement* element : waiting.FindElements(id))
                found.push_back(element->Text().toStdString() + "|" + element->ToolTip().toStdString());
            for (const RibbonElement* element : whole.FindElements(id))
                expected.push_back(element->Text().toStdString() + "|" + element->ToolTip().toStdString());
            EXPECT_EQ(found, expected) << id;
            const RibbonElement* first = whole.FindElement(id);
            if (first->Kind() != platform::ui::RibbonElementKind::Combo) continue;
            std::vector<std::string> items;
            // RibbonComboItems gives byte strings in the Windows-1252 code page, so the combo's
            // own texts are converted before the comparison; without this, accented items would
            // differ.
            for (int i = 0; i < first->Combo()->count(); ++i)
                items.push_back(platform::ToCp1252(first->Combo()->itemText(i)));
            EXPECT_EQ(RibbonComboItems(id, options), std::optional(items)) << id;
        }
        // No value is a different answer from an empty list: it says that the function has no
        // items to tell for this command, as for a button or for the font combo.
        EXPECT_EQ(RibbonComboItems(viewcmd::kBold, options), std::nullopt) << "a button";
        EXPECT_EQ(RibbonComboItems(viewcmd::kFontName, options), std::nullopt) << "the font combo";
    }
    // The frame's ribbon: the shown category is filled, every other waits for the turns after the first paint
    // (none here: the fixture's frame was never painted) or a look into it; the quick-access pictures and the
    // voice list's picture do not fill theirs.
    Ribbon* shown = FrameRibbon(*Frame());
    EXPECT_FALSE(shown->Category(0)->IsWaiting());
    for (int index = 1; index < shown->CategoryCount(); ++index)
        EXPECT_TRUE(shown->Category(index)->IsWaiting()) << shown->Category(index)->Name().toStdString();
}

// A quick-access button shows the picture of the command's first button, whether its category waits or not; the
// categories that can tell it stay waiting.
TEST_F(RibbonTest, AQuickAccessButtonShowsItsCommandsPictureWhileItsCategoryWaits) {
    RibbonOptions options;
    Ribbon whole;
    BuildRibbonCategories(whole, options);
    whole.BuildWaitingCategories();
    // A vector searched with std::find, not a set, so that the ids stay in the order of the
    // elements and none comes twice. Both ribbons get this same list, which makes index i the same
    // command in both.
    std::vector<int> ids;
    for (const auto& element : whole.Elements())
        if (std::find(ids.begin(), ids.end(), element->CommandId()) == ids.end()) ids.push_back(element->CommandId());
    // Set after all categories were filled, so these pictures come from buttons that exist; they
    // are the reference for the ribbon whose categories still wait.
    whole.SetQuickAccessCommands(ids);
    Ribbon waiting;
    BuildRibbonCategories(waiting, options);
    waiting.SetQuickAccessCommands(ids);
    ASSERT_EQ(waiting.QuickAccessElements().size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const QIcon expected = whole.QuickAccessElements()[i]->Button()->icon();
        const QIcon found = waiting.QuickAccessElements()[i]->Button()->icon();
        // Compared before the pixels, so that a picture that is not there is reported apart from a
        // wrong one. It also accepts a command without a picture, as long as both ribbons agree on
        // it.
        EXPECT_EQ(found.isNull(), expected.isNull()) << ids[i];
        // QPixmap has no comparison of contents, QImage has: the 16-pixel pictures are turned into
        // images to be compared pixel by pixel.
        EXPECT_EQ(found.pixmap(16).toImage(), expected.pixmap(16).toImage()) << ids[i];
    }
    // A third ribbon on which nothing but the quick-access list was set, so the count below shows
    // what that step alone fills. For a ribbon of eleven categories, at least seven must still
    // wait.
    Ribbon start;
    BuildRibbonCategories(start, options);
    start.SetQuickAccessCommands(ids);
    int stillWaiting = 0;
    for (int index = 0; index < start.CategoryCount(); ++index)
        stillWaiting += start.Category(index)->IsWaiting() ? 1 : 0;
    EXPECT_GE(stillWaiting, start.CategoryCount() - 4) << "only those whose pictures the made buttons tell";
}

// A category filled during the frame's update (at a look for one of its commands) or in the turns after the first
// paint takes its state at the next idle update, without an update within the update; one filled because its tab
// was clicked has it before it shows.
TEST_F(RibbonTest, ACategoryFilledLaterTakesTheStateOfItsElementsWithoutAnUpdateWithinAnUpdate) {
    // A command element that looks for a command during its own update, and so fills a category in
    // the middle of the frame's update. It counts its updates and how deeply they nest, which
    // makes an update started by the fill visible.
    struct LookingElement : platform::ui::CommandElement {
        Ribbon* ribbon = nullptr;
        int depth = 0, deepest = 0, updates = 0;
        int CommandId() const override { return wordtoolsmenuid::kEncyclopedia; }
        void ApplyCommandState(const platform::ui::CommandUI&) override {
            ++updates;
            // Depth is raised before the look and lowered after it. If the fill started an update
            // at once, this method would be entered again with depth at 1, and deepest would
            // become 2; a value of 1 proves that no update ran inside another.
            deepest = std::max(deepest, ++depth);
            ribbon->FindElement(wordtoolsmenuid::kEncyclopedia); // fills "Mots" at the first update
            --depth;
        }
    } looking;
    looking.ribbon = ribbon;
    // Gives the command a state that can be recognised: the button made when "Aide" is filled has
    // to come out disabled, which the check after the click looks for.
    Frame()->OnUpdateCommand(kIdShowUserManual, [](platform::ui::CommandUI& ui) { ui.Enable(false); });
    Frame()->show();
    // A tab clicked (before any event is handled: the first paint starts filling the waiting categories).
    ASSERT_TRUE(ribbon->FindCategory(U("Aide"))->IsWaiting());
    int help = 0;
    // SetActiveCategory takes an index, so the category is searched by name. The loop has no upper
    // bound: it relies on "Aide" being there, which the ASSERT above has just used.
    while (ribbon->Category(help)->Name() != U("Aide"))
        ++help;
    ribbon->SetActiveCategory(help);
    const std::vector<RibbonElement*> manual = ribbon->MadeElements(kIdShowUserManual);
    ASSERT_EQ(manual.size(), 1u);
    // No event has been handled since the click, so the idle update cannot have done this: the
    // state must have been set within SetActiveCategory.
    EXPECT_FALSE(manual[0]->IsEnabled());
    ribbon->SetActiveCategory(0);
    // A fill within an update: the state comes at the next idle update.
    ASSERT_TRUE(ribbon->FindCategory(U("Mots"))->IsWaiting());
    // From here on, each update of the frame calls looking. It is registered after the click on
    // "Aide", so the counters start with the explicit update on the next line.
    Frame()->RegisterCommandElement(&looking);
    Frame()->UpdateCommandUI();
    EXPECT_FALSE(ribbon->FindCategory(U("Mots"))->IsWaiting());
    EXPECT_EQ(looking.deepest, 1);
    // One explicit update, one call. A second call here would mean that filling "Mots" had updated
    // the elements again before the first update was over.
    EXPECT_EQ(looking.updates, 1);
    // Nothing here asks for a further update, so a growing counter shows that the frame ran one
    // when idle. The wait handles events and gives up after ten seconds.
    EXPECT_TRUE(tellaro_test::WaitFor([&] { return looking.updates > 1; }, std::chrono::seconds(10)))
        << "the next idle update";
    EXPECT_EQ(looking.deepest, 1);
    // A category filled in the turns after the first paint does not run an update of its own either.
    const int updates = looking.updates;
    // Fills one waiting category per call until none is left. The loop handles no events, so no
    // idle update can fall into it, and a changed counter could come only from the fill.
    while (ribbon->BuildNextWaitingCategory()) {
    }
    EXPECT_EQ(looking.updates, updates);
    // The element is a local variable and the frame calls it at each update, so it has to be taken
    // out before the function ends and the object is gone.
    Frame()->UnregisterCommandElement(&looking);
    Frame()->hide();
}

// Follows clicks to three places: the editor view, handlers set on the frame by the test, and the
// status bar's STOP, which speaks to a running treatment through two globals.
TEST_F(RibbonTest, ClickingElementsSendsTheirCommandsToTheFrame) {
    // Bold reaches the editor view of the active document.
    CMorello2View* view = View();
    ASSERT_NE(view, nullptr);
    view->SetText("Bonjour");
    view->SetSel(0, 7);
    ribbon->FindElement(viewcmd::kBold)->Click();
    // The effects are a set of bits, so the bold bit is picked out; other effects on the selection
    // would not disturb the check.
    EXPECT_TRUE(view->GetSelectionCharFormat().effects & platform::kCfmBold);

    // Commands of ribbon elements reach the frame: those of the list the frame does not handle yet.
    std::vector<int> ids;
    // Commands that already have a handler, or have no element in this ribbon, are left out. The
    // recording handlers below thus replace none of the frame's own.
    for (int id : {kIdAlternateWords, kIdCorrectSpelling, kIdSpellingCheck, kIdRecognitionSettings,
                   kIdMagnifierSettings, kIdSyllableCutSettings, kIdComplexSoundsWindow})
        if (!Frame()->HasCommandHandler(id) && ribbon->FindElement(id)) ids.push_back(id);
    std::vector<int> received;
    // The id is captured by value because the loop variable is gone when the handler runs; the
    // list is captured by reference so that all handlers write into the same one, in the order of
    // the clicks.
    for (int id : ids)
        Frame()->OnCommand(id, [&received, id] { received.push_back(id); });
    Frame()->UpdateCommandUI(); // elements of commands without a handler stay disabled until then
    for (int id : ids)
        ribbon->FindElement(id)->Click();
    EXPECT_EQ(received, ids);
    // The alternating words of 1641 colour the first word in the word window's first colour.
    view->SetSel(0, 0);
    ribbon->FindElement(kIdAlternateWords)->Click();
    EXPECT_EQ(view->GetCharFormatAt(0).textColor, platform::Rgb(0, 0, 255));

    // STOP of the status bar asks the running treatment to stop; the treatment clears its own guard.
    g_treatmentRunning = 1;
    g_cancelTreatment = 0;
    platform::ui::StatusBar* bar = FrameStatusBar(*Frame());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->PaneText(kIdStopTreatment), QStringLiteral(" STOP "));
    bar->Click(kIdStopTreatment);
    EXPECT_EQ(g_cancelTreatment, 1);
    // The click raises the request and leaves the running flag alone. Were STOP to clear it, a
    // treatment could seem finished while it was still at work on the text.
    EXPECT_EQ(g_treatmentRunning, 1);
    // These are globals that outlive the frame, so they are put back; a later test would otherwise
    // start with a treatment running and already cancelled.
    g_treatmentRunning = 0;
    g_cancelTreatment = 0;
}

// Choosing in a combo does two things in order: the index goes into the frame's state under the
// command's id, then the command runs and reads it from there. The other order would make the
// command act on the item chosen before.
TEST_F(RibbonTest, CombosWriteTheChosenItemIntoTheFrameStateBeforeTheCommand) {
    platform::ui::RibbonElement* spacing = ribbon->FindElement(viewcmd::kCharSpacing);
    ASSERT_NE(spacing, nullptr);
    ASSERT_EQ(spacing->Combo()->count(), 6);
    EXPECT_EQ(spacing->Combo()->itemText(0), U("Espace car. x 1"));
    // Items 0 and 1 have the same text, so the text cannot say which of them is chosen; code that
    // deals with this combo has to keep the index.
    EXPECT_EQ(spacing->Combo()->itemText(1), U("Espace car. x 1"));
    EXPECT_EQ(spacing->Combo()->itemText(5), U("Espace car. x 5"));
    // The follow combo's command finds the item chosen: it checks the matching box of the synthesis settings.
    Frame()->UpdateCommandUI();
    ribbon->FindElement(kIdFollowModeCombo)->Choose(2);
    // The state holds the index chosen. The settings window below shows that the command found it:
    // its box is checked and the variable behind the box is set too.
    EXPECT_EQ(Frame()->Ribbon().Selection(kIdFollowModeCombo), 2);
    ASSERT_NE(SynthesisSettingsWindow, nullptr);
    EXPECT_TRUE(SynthesisSettingsWindow->IsChecked(synthid::kFollowWordAndLine));
    EXPECT_EQ(SynthesisSettingsWindow->m_followWordAndLine, 1);
    ribbon->FindElement(kIdWordPauseCombo)->Choose(3);
    EXPECT_EQ(Frame()->Ribbon().Selection(kIdWordPauseCombo), 3);
    // The size combo holds its sixteen sizes with 12 selected.
    platform::ui::RibbonElement* size = ribbon->FindElement(viewcmd::kFontSize);
    EXPECT_EQ(size->Combo()->count(), 16);
    EXPECT_EQ(size->Combo()->currentText(), QStringLiteral("12"));
}

TEST_F(RibbonTest, TheColourButtonsOfferTheirListsInGroups) {
    const RibbonColourLists& lists = FillRibbonColourLists();
    // Ten theme colours and fifty shades make five shades for each theme colour. The sizes are
    // asserted because the lines below read the lists at fixed places, up to shade 49.
    ASSERT_EQ(lists.theme.size(), 10u);
    ASSERT_EQ(lists.shades.size(), 50u);
    ASSERT_EQ(lists.standard.size(), 10u);
    EXPECT_EQ(lists.shades[0].name, U("White, Background 1, Darker 5%"));
    // White darkened by 5%: 255 x 0.95 = 242.25, cut to 242 in all three channels.
    EXPECT_EQ(lists.shades[0].colour, QColor(242, 242, 242));
    EXPECT_EQ(lists.shades[49].name, U("Orange, Accent 6, Darker 50%"));
    EXPECT_EQ(lists.shades[49].colour, QColor(126, 77, 42));
    EXPECT_EQ(lists.standard[2].colour, QColor(255, 20, 24));

    platform::ui::ColourButton* palette = ribbon->FindElement(viewcmd::kTextColour2)->ColourPicker();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->Groups().size(), 3u);
    EXPECT_EQ(palette->Groups()[0].title, U("Couleurs standards"));
    EXPECT_EQ(palette->Groups()[1].title, U("Theme Colors"));
    EXPECT_TRUE(palette->Groups()[2].byColumns);
    EXPECT_EQ(palette->Columns(), 4);
    EXPECT_EQ(palette->OtherLabel(), U("&Plus de couleurs..."));
    EXPECT_EQ(ribbon->FindElement(viewcmd::kHighlight)->ColourPicker()->AutomaticColour(), QColor(0, 0, 0));

    // A colour chosen in the palette is in the frame's state for the command.
    ribbon->FindElement(viewcmd::kTextColour2)->ChooseColour(QColor(255, 20, 24));
    // The colour is filed under the command's id, like a combo's index, and changes from QColor to
    // the platform's packed value on the way.
    EXPECT_EQ(Frame()->Ribbon().Colour(viewcmd::kTextColour2), platform::Rgb(255, 20, 24));
}

TEST_F(RibbonTest, TheZoomSliderWritesItsPaneAndZoomsTheView) {
    CMorello2View* view = View();
    ASSERT_NE(view, nullptr);
    platform::ui::StatusBar* bar = FrameStatusBar(*Frame());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->PaneText(kIdZoomPane), QStringLiteral("100%"));
    // The slider's move reaches the handler with its position.
    auto zoomTo = [&](int position) { bar->MoveSlider(kIdZoomSlider, position); };
    // One move of the slider has two effects, the text of the pane and the zoom of the view; both
    // are checked from the same position.
    zoomTo(200);
    EXPECT_EQ(bar->PaneText(kIdZoomPane), QStringLiteral("200%"));
    int numerator = 0, denominator = 0;
    view->GetZoom(numerator, denominator);
    // The view gives its zoom as a fraction, whose terms are free. Multiplying crosswise accepts
    // any form of 200%: for 2/1, 2 x 100 equals 1 x 200, and 200/100 passes as well.
    EXPECT_EQ(numerator * 100, denominator * 200);
    // At 0 the pane reads 0% and the view keeps its zoom.
    zoomTo(0);
    EXPECT_EQ(bar->PaneText(kIdZoomPane), QStringLiteral("0%"));
    int n2 = 0, d2 = 0;
    view->GetZoom(n2, d2);
    // The same crosswise comparison, now between the fraction read before the move to 0 and the
    // one read after it: the ratio has to stay, not the exact terms.
    EXPECT_EQ(n2 * denominator, numerator * d2);
}

// The combo starts with five fixed items and the pupils' profiles follow, so item number = profile
// number + 5. "Lucie" is item 5 and profile 0, "Tom" is item 6 and profile 1.
TEST_F(RibbonTest, TheProfileComboKeepsTheCurrentProfileOnItsFixedItems) {
    platform::ui::RibbonElement* combo = ribbon->FindElement(kIdProfileCombo);
    ASSERT_NE(combo, nullptr);
    ASSERT_GE(combo->Combo()->count(), 5);
    EXPECT_EQ(combo->Combo()->itemText(3), U("Appliquer un profil élève ->"));
    combo->Combo()->addItem(QStringLiteral("Lucie"));
    combo->Combo()->addItem(QStringLiteral("Tom"));
    g_currentProfile = 1;
    ASSERT_NE(ProfilesWindow, nullptr);
    // Hidden first, so that seeing the window after the choice proves the command opened it.
    ProfilesWindow->hide();
    combo->Choose(3);
    // Item 3 is an invitation and not a profile: choosing it opens the profiles window and the
    // combo goes back to the current profile, 1 + 5 = 6.
    EXPECT_EQ(combo->CurSel(), 6);
    EXPECT_TRUE(ProfilesWindow->isVisible());
    ProfilesWindow->hide();
    combo->Choose(5);
    // Item 5 is the first profile: 5 - 5 = 0. Here the chosen item stays, because it stands for a
    // profile.
    EXPECT_EQ(g_currentProfile, 0);
    EXPECT_EQ(combo->CurSel(), 5);
}

// Writes pictures of the frame into the folder named by RIBBON_SHOTS (a look at the layout): each category at
// 1400 and at 1024 pixels wide, the open application menu, and the look 219. Not part of the test run: run it
// with --gtest_also_run_disabled_tests --gtest_filter=*PicturesOfEachCategory.
TEST_F(RibbonTest, DISABLED_PicturesOfEachCategory) {
    const QByteArray folder = qgetenv("RIBBON_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "RIBBON_SHOTS not set";
    const QString path = QString::fromUtf8(folder) + QLatin1Char('/');
    // Handling an event can post others, such as a layout followed by a repaint. Three rounds let
    // these follow before a picture is taken.
    auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    Frame()->show();
    Frame()->UpdateCommandUI();
    for (int width : {1400, 1100}) {
        Frame()->resize(width, 780);
        for (int c = 0; c < ribbon->CategoryCount(); ++c) {
            ribbon->SetActiveCategory(c);
            settle();
            // The category's number is filled up to two digits, so that the files sort in the
            // order of the tabs: category 3 at 1400 pixels gives w1400-category03.png.
            Frame()->grab().save(path + QStringLiteral("w%1-category%2.png").arg(width).arg(c, 2, 10, QChar('0')));
        }
    }
    Frame()->resize(1400, 700);
    ribbon->SetActiveCategory(0);
    // The application menu, drawn on its own (a popup is a window of its own).
    QMenu* menu = ribbon->Menu()->Menu();
    // popup() returns at once, unlike exec(), which would wait for a choice nobody makes here. The
    // point is the lower left corner of the button, turned into screen coordinates.
    menu->popup(ribbon->ApplicationButton()->mapToGlobal(QPoint(0, ribbon->ApplicationButton()->height())));
    shelltest::WaitFor([menu] { return menu->isVisible(); }, 1000);
    settle();
    menu->grab().save(path + QStringLiteral("application-menu.png"));
    menu->close();
    // A collapsed panel's drop-down at 1024.
    Frame()->resize(1024, 700);
    settle();
    for (platform::ui::RibbonPanel* panel : ribbon->Category(0)->Panels())
        if (panel->IsCollapsed()) {
            panel->ShowDropDown();
            settle();
            if (auto* drop = panel->findChild<QFrame*>(QStringLiteral("RibbonDropDown"))) {
                drop->grab().save(path + QStringLiteral("dropdown.png"));
                drop->hide();
            }
            // One open panel is enough for the picture, so the search ends at the first collapsed
            // one.
            break;
        }
    Frame()->resize(1400, 700);
    for (int look : {kIdLookModern, kIdLookBlack}) {
        Frame()->OnApplicationLook(look);
        settle();
        Frame()->grab().save(path + QStringLiteral("look%1.png").arg(look));
    }
}

// Compares the room a combo's style leaves for the text, the arrow and frame taken off, with the
// width of the current text in the combo's own font. A text one pixel too wide would be cut on
// screen.
TEST_F(RibbonTest, EveryComboShowsItsItemWhole) {
    Frame()->resize(1400, 700);
    Frame()->show();
    std::vector<const RibbonElement*> combos;
    for (const auto& element : ribbon->Elements())
        if (element->Kind() == platform::ui::RibbonElementKind::Combo) combos.push_back(element.get());
    // Keeps the loop below from passing on an empty or nearly empty list, which would prove
    // nothing about the combos.
    ASSERT_GT(combos.size(), 8u);
    for (const RibbonElement* element : combos) {
        const QComboBox* combo = element->Combo();
        QStyleOptionComboBox option;
        // QComboBox fills its style option in a protected method, so the test does it by hand.
        // Whether the combo is editable, has a frame and how large it is all bear on the text
        // field's rectangle, hence the three lines after this one.
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.rect = QRect(QPoint(0, 0), combo->size());
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        EXPECT_GE(field.width(), combo->fontMetrics().horizontalAdvance(combo->currentText()))
            << element->CommandId() << " \"" << combo->currentText().toStdString() << "\"";
    }
    // The profile combo of the tab row shows its whole invitation.
    EXPECT_EQ(ribbon->FindElement(kIdProfileCombo)->Combo()->currentText(), U("Appliquer un profil élève ->"));
}

// The way back from the editor: it writes a text or an index into the frame's state, and the next
// update carries it to the widgets. Without the UpdateCommandUI call the combos would still show
// their old items.
TEST_F(RibbonTest, TheCombosFollowWhatTheEditorWritesIntoTheFrameState) {
    Frame()->Ribbon().SetText(viewcmd::kFontSize, "18");
    Frame()->Ribbon().SetSelection(viewcmd::kLineSpacing, 2);
    Frame()->UpdateCommandUI();
    EXPECT_EQ(ribbon->FindElement(viewcmd::kFontSize)->Combo()->currentText(), QStringLiteral("18"));
    EXPECT_EQ(ribbon->FindElement(viewcmd::kLineSpacing)->CurSel(), 2);
    // The second of the two equal letter-spacing items stays chosen.
    Frame()->Ribbon().SetSelection(viewcmd::kCharSpacing, 1);
    Frame()->UpdateCommandUI();
    // Items 0 and 1 read the same. If the update looked the item up by its text, it would stop at
    // 0, so this check needs the index to be carried through.
    EXPECT_EQ(ribbon->FindElement(viewcmd::kCharSpacing)->CurSel(), 1);
    // The font combo finds the family by its name in its own list.
    QComboBox* fonts = ribbon->FindElement(viewcmd::kFontName)->Combo();
    ASSERT_GT(fonts->count(), 1);
    // The last family of the list: with more than one item it is not the first, so a combo that
    // simply fell back to item 0 would be caught.
    const QString family = fonts->itemText(fonts->count() - 1);
    Frame()->Ribbon().SetText(viewcmd::kFontName, platform::ToCp1252(family));
    Frame()->UpdateCommandUI();
    EXPECT_EQ(fonts->currentText(), family);
}

namespace {

// The application menu's panel, top to bottom: command id (0 for a separator), text, and the sub-items.
struct MenuRow {
    int id;
    const char* text;
    // The commands of the drop-down beside the entry, in order; empty when the entry has none.
    std::vector<int> subItems;
};

// The row number is the entry's index in the menu, and the test below also uses numbers 2 (PDF)
// and 19 (printing) directly: a row put in before them shifts both. Two separators in a row are
// two entries. An entry may share its command with one of its own sub-items, as the PDF and
// project entries do.
const MenuRow kApplicationMenuRows[] = {
    {platform::ui::kIdFileNew, "Nouveau document (Ctrl+N)", {}},
    {platform::ui::kIdFileOpen,
     "Ouvrir un document (Ctrl+O) ( *.rtf, *.txt, *.docx, *.odt, *.html, *.epub, *.mobi, *.azw )...",
     {}},
    {kIdOpenPdfFormatted, "Ouvrir un document PDF( .pdf )", {kIdOpenPdfPlainText, kIdOpenPdfFormatted}},
    {0, "", {}},
    {kIdOpenScannedImage, "Extraire le texte d'une image( .jpg, .tiff, .bmp, .gif, .png ... )", {}},
    {0, "", {}},
    {kIdImportWebPage, "Ouvrir une page web à partir de son adresse http", {}},
    {kIdShowWebBrowser, "Navigateur web ( transférer le texte d'une page )", {}},
    {0, "", {}},
    {0, "", {}},
    {viewcmd::kSave, "Enregistrer (Ctrl+S)", {}},
    {viewcmd::kSaveAsRtf, "Enregistrer sous (.rtf) ...", {}},
    {viewcmd::kSaveAsText, "Enregistrer sous (.txt) ...", {}},
    {0, "", {}},
    {0, "", {}},
    {platform::ui::kIdFileClose, "Fermer le document actif(Alt+X)", {}},
    {kIdCloseAllDocuments, "Fermer tous les documents", {}},
    {0, "", {}},
    {0, "", {}},
    {viewcmd::kPrint, "Imprimer(Ctrl+P)", {viewcmd::kPrintDirect, viewcmd::kPrintPreview, kIdPrintSetup}},
    {0, "", {}},
    {0, "", {}},
    {viewcmd::kOpenProject, "Gerer les projets ", {viewcmd::kOpenProject, viewcmd::kSaveProject}},
    {0, "", {}},
    {kIdCheckForUpdate, "Mise à jour du logiciel", {}},
    {0, "", {}},
    {viewcmd::kUserManual, "Aide", {}},
};

} // namespace

TEST_F(RibbonTest, TheApplicationMenuHoldsItsEntriesInOrderWithTheirCommands) {
    platform::ui::ApplicationMenu* menu = ribbon->Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ribbon->ApplicationButton()->text(), U("Menu Principal"));
    EXPECT_TRUE(ribbon->ApplicationButton()->toolTip().contains(U("Cliquez ici pour ouvrir, enregistrer, imprimer")));
    const auto& entries = menu->Entries();
    // Same length first, because the loop uses one index for the menu and for the table.
    ASSERT_EQ(entries.size(), std::size(kApplicationMenuRows));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MenuRow& row = kApplicationMenuRows[i];
        EXPECT_EQ(entries[i].separator, row.id == 0) << i;
        EXPECT_EQ(entries[i].id, row.id) << i;
        EXPECT_EQ(entries[i].text, U(row.text)) << i;
        std::vector<int> subItems;
        for (const auto& item : entries[i].subItems)
            subItems.push_back(item.id);
        EXPECT_EQ(subItems, row.subItems) << i;
    }
    EXPECT_EQ(entries[2].label, U("Fichiers PDF"));
    EXPECT_EQ(entries[19].label, U("Commandes d'impression"));
    EXPECT_EQ(entries[19].subItems[1].text, U("Aperçu avant impression"));
    ASSERT_EQ(menu->BottomEntries().size(), 1u);
    EXPECT_EQ(menu->BottomEntries()[0].id, kIdAppExit);
    EXPECT_EQ(menu->BottomEntries()[0].text, U("Quitter l'application (Alt+Q)"));

    // An entry reaches its command: a new document opens.
    const std::size_t before = Frame()->Documents().size();
    Frame()->UpdateCommandUI();
    menu->Choose(platform::ui::kIdFileNew);
    EXPECT_EQ(Frame()->Documents().size(), before + 1);
    // A sub-item reaches its command: opening a project asks for the file.
    const std::size_t asked = dialogs->FileDialogs().size();
    menu->Choose(viewcmd::kOpenProject);
    EXPECT_EQ(dialogs->FileDialogs().size(), asked + 1);
    // Every entry has its command, the update check and the two web windows included.
    for (int id : {kIdCheckForUpdate, kIdImportWebPage, kIdShowWebBrowser}) {
        ASSERT_NE(menu->EntryButton(id), nullptr) << id;
        EXPECT_TRUE(menu->EntryButton(id)->isEnabled()) << id;
    }
}

TEST_F(RibbonTest, TheRecentDocumentsListTheFramesRecentFiles) {
    Frame()->RecentFiles().Add(QStringLiteral("/tmp/lecture.rtf"));
    ribbon->Menu()->RefreshRecent();
    // value(0) gives an empty default when nothing is listed, so an empty list fails the
    // comparison instead of being read out of range.
    EXPECT_EQ(ribbon->Menu()->RecentShown().value(0), QStringLiteral("/tmp/lecture.rtf"));
    auto* title = ribbon->Menu()->Menu()->findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), U("Documents récents"));
    EXPECT_EQ(title->width() > 0 ? title->minimumWidth() : 300, 300);
}

// The places in the list matter as much as the ids: the lines below reach the elements through
// row[0] to row[7]. The last id is 0 because "Style" sends no command itself and only opens a
// menu.
TEST_F(RibbonTest, TheTabRowHoldsItsElementsInOrder) {
    std::vector<int> ids;
    for (const platform::ui::RibbonElement* element : ribbon->TabRow()->Elements())
        ids.push_back(element->CommandId());
    EXPECT_EQ(ids, (std::vector<int>{kIdPageColourButton, kIdOcrTabRow, kIdResetFormattingButton, kIdApplyProfile,
                                     kIdProfileCombo, kIdAutoProfileCheck, viewcmd::kUserManual, 0}));
    const auto& row = ribbon->TabRow()->Elements();
    EXPECT_EQ(row[0]->Text(), U("Couleur Page"));
    EXPECT_EQ(row[0]->Colour(), QColor(255, 255, 255));
    EXPECT_EQ(row[0]->ColourPicker()->Columns(), 3);
    EXPECT_EQ(row[1]->ToolTip(), U("OCR - Reconnaissance de caractères"));
    EXPECT_EQ(row[2]->ToolTip(), U("( Efface la mise en forme du texte (Alt+Z)"));
    // The profile combo: 130 wide, its five fixed items, the fourth selected.
    QComboBox* profiles = row[4]->Combo();
    EXPECT_EQ(profiles->count(), 5);
    // Place 3 is the invitation "Appliquer un profil élève ->". The profile tests rely on it and
    // on the count of five, since pupils' profiles come from place 5 on.
    EXPECT_EQ(profiles->currentIndex(), 3);
    // The third item is a drawn line, nine em dashes built from the character's code point.
    EXPECT_EQ(profiles->itemText(2), QString(9, QChar(0x2014)));
    EXPECT_GE(profiles->width(), 130);
    EXPECT_EQ(row[5]->Text(), U("AUTO"));
    EXPECT_EQ(row[6]->Text(), U("Aide"));
    // "Style" opens the looks 205-219; being without a command, it stays enabled.
    Frame()->UpdateCommandUI();
    EXPECT_EQ(row[7]->Text(), U("Style"));
    EXPECT_TRUE(row[7]->IsEnabled());
    ASSERT_NE(row[7]->Button()->menu(), nullptr);
    EXPECT_EQ(
        platform::ui::MenuCommandIds(*row[7]->Button()->menu()),
        (std::vector<int>{kIdLookClassic, kIdLookLight, kIdLookSystem, kIdLookBlueGradient, kIdLookBeige,
                          kIdLookLightBlue, kIdLookBlue, kIdLookBlack, kIdLookSilver, kIdLookAqua, kIdLookModern}));
}

TEST_F(RibbonTest, TheQuickAccessBarHoldsItsCommandsAndFollowsTheFrame) {
    EXPECT_EQ(ribbon->QuickAccessCommands(),
              (std::vector<int>{platform::ui::kIdFileNew, platform::ui::kIdFileOpen, kIdOpenPdfPlainText,
                                viewcmd::kSave, viewcmd::kSaveAsRtf, viewcmd::kPrint, platform::ui::kIdFileClose,
                                viewcmd::kUndo, viewcmd::kRedo, kIdResetFormatting}));
    // A quick-access button reaches its command.
    const std::size_t before = Frame()->Documents().size();
    // Elements follow the handlers of their commands at an update, and a button still disabled
    // would not send its command; so the update comes before the click.
    Frame()->UpdateCommandUI();
    ribbon->QuickAccessElements()[0]->Click();
    EXPECT_EQ(Frame()->Documents().size(), before + 1);
    // The configuration may set other commands: the bar follows at the next update.
    Frame()->SetQuickAccessCommands({viewcmd::kSave, platform::ui::kIdFileNew});
    // The new list is given to the frame and reaches the ribbon here, during the update, not in
    // SetQuickAccessCommands itself.
    Frame()->UpdateCommandUI();
    EXPECT_EQ(ribbon->QuickAccessCommands(), (std::vector<int>{viewcmd::kSave, platform::ui::kIdFileNew}));
    // The application menu keeps its own entry for this command, but menu entries are not ribbon
    // elements and do not count here.
    EXPECT_EQ(ribbon->FindElements(platform::ui::kIdFileOpen).size(), 0u) << "the old button is gone with its element";
    // Again in the same session: the buttons made at the last change (after the follower) go during the update.
    Frame()->SetQuickAccessCommands({platform::ui::kIdFileOpen, kIdResetFormatting, viewcmd::kUndo});
    Frame()->UpdateCommandUI();
    Frame()->SetQuickAccessCommands({viewcmd::kRedo});
    Frame()->UpdateCommandUI();
    EXPECT_EQ(ribbon->QuickAccessCommands(), (std::vector<int>{viewcmd::kRedo}));
    // The list of ids could be right while old buttons remained, so the elements are counted as
    // well.
    EXPECT_EQ(ribbon->QuickAccessElements().size(), 1u);
}

TEST_F(RibbonTest, TheRibbonIsTheWindowsTopAndEveryCommandOfTheOldMenusStaysWithinReach) {
    EXPECT_EQ(Frame()->menuWidget(), ribbon);
    EXPECT_TRUE(Frame()->findChildren<QToolBar*>().isEmpty());
    // Each command is on the ribbon, in its application menu, or in a menu of its buttons.
    const int commands[] = {platform::ui::kIdFileNew,
                            platform::ui::kIdFileOpen,
                            viewcmd::kSave,
                            viewcmd::kSaveAsRtf,
                            viewcmd::kSaveAsText,
                            viewcmd::kOpenProject,
                            viewcmd::kSaveProject,
                            viewcmd::kPrint,
                            viewcmd::kPrintPreview,
                            platform::ui::kIdFileClose,
                            kIdAppExit,
                            viewcmd::kBold,
                            viewcmd::kItalic,
                            viewcmd::kUnderline,
                            viewcmd::kStrikeOut,
                            viewcmd::kSuperscript,
                            viewcmd::kSubscript,
                            viewcmd::kCapitals,
                            viewcmd::kFontLarger,
                            viewcmd::kFontSmaller,
                            viewcmd::kClearFormat,
                            viewcmd::kAlignLeft,
                            viewcmd::kAlignCentre,
                            viewcmd::kAlignRight,
                            viewcmd::kJustify,
                            viewcmd::kIndentUp,
                            viewcmd::kIndentDown,
                            viewcmd::kBullets,
                            kIdA4View,
                            kIdNormalView,
                            kIdPageColourButton,
                            viewcmd::kTextColour,
                            viewcmd::kHighlight,
                            viewcmd::kFontName,
                            viewcmd::kFontSize,
                            viewcmd::kLineSpacing};
    // Gathers the ids of the ribbon's elements, of the application menu with its sub-items and of
    // the menu's bottom row. The separators' 0 gets in too and does no harm, as no command looked
    // for is 0.
    std::set<int> reachable;
    for (const auto& element : ribbon->Elements())
        reachable.insert(element->CommandId());
    for (const auto& entry : ribbon->Menu()->Entries()) {
        reachable.insert(entry.id);
        for (const auto& item : entry.subItems)
            reachable.insert(item.id);
    }
    for (const auto& entry : ribbon->Menu()->BottomEntries())
        reachable.insert(entry.id);
    // The menus that open from buttons are not in the set; FindMenuItem looks there, for example
    // for the two page views.
    for (int id : commands)
        EXPECT_TRUE(reachable.count(id) || ribbon->FindMenuItem(id)) << id;
    // The profile pane and the quick-access pane are docked beside the documents.
    EXPECT_NE(Frame()->findChild<CWorkspaceBar*>(), nullptr);
    EXPECT_NE(Frame()->findChild<CTaskPane*>(), nullptr);
}

TEST_F(RibbonTest, TheApplicationLookIsAppliedMarkedAndKept) {
    Frame()->UpdateCommandUI();
    // The two actions are looked up once and used through all the changes of look, so a change
    // must leave the menu's actions in place and move only the check mark.
    QAction* modern = ribbon->FindMenuItem(kIdLookModern);
    QAction* aqua = ribbon->FindMenuItem(kIdLookAqua);
    ASSERT_NE(modern, nullptr);
    ASSERT_NE(aqua, nullptr);
    // The default look is 218, marked in the menu.
    EXPECT_EQ(Frame()->ApplicationLook(), kIdLookAqua);
    EXPECT_TRUE(aqua->isChecked());
    EXPECT_FALSE(ribbon->IsWindows7Look());

    modern->trigger();
    Frame()->UpdateCommandUI();
    EXPECT_EQ(Frame()->ApplicationLook(), kIdLookModern);
    EXPECT_TRUE(ribbon->IsWindows7Look());
    EXPECT_TRUE(modern->isChecked());
    EXPECT_FALSE(aqua->isChecked());
    // The default 0 is none of the looks, so a setting that was not written fails here instead of
    // passing for a look.
    EXPECT_EQ(platform::SettingsStore("Kvx").GetInt("Workspace", "ApplicationLook", 0), kIdLookModern);

    aqua->trigger();
    Frame()->UpdateCommandUI();
    EXPECT_FALSE(ribbon->IsWindows7Look());
    EXPECT_EQ(platform::SettingsStore("Kvx").GetInt("Workspace", "ApplicationLook", 0), kIdLookAqua);

    // The next start applies the kept look.
    Frame()->SendCommand(kIdLookBlack);
    // The actions found above belong to the frame that ends here. After the restart only Frame()
    // is asked, which gives the new one.
    Stop();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame()->ApplicationLook(), kIdLookBlack);
}

TEST_F(RibbonTest, TheStatusBarLinkOpensTheSettingsAddressWithTheDesktopsOpenerAndNoShell) {
    platform::ui::StatusBar* bar = FrameStatusBar(*Frame());
    ASSERT_NE(bar, nullptr);
    Frame()->UpdateCommandUI();
    // Without a setting, the default address.
    processes.calls.clear();
    bar->Click(kIdRibbonLink);
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls[0].program, "xdg-open");
    EXPECT_EQ(processes.calls[0].arguments, (std::vector<std::string>{DownloadPageAddress()}));
    EXPECT_EQ(DownloadPageAddress().rfind("https://", 0), 0u);

    // The setting's address goes as the opener's one argument; anything but a web address is refused.
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://www.exemple.org/telecharger?v=2", true},
        {"http://exemple.org/", true},
        {"--help", false},
        {"-https://exemple.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Written while the frame runs and expected to count at the very next click: the address
        // has to be read at each click, not kept from the start.
        platform::SettingsStore("Kvx").WriteString("Liens", "Telechargement", c.address);
        processes.calls.clear();
        bar->Click(kIdRibbonLink);
        // The number of processes started is the proof: one for an accepted address, none for a
        // refused one. An ASSERT, because the block below reads the first call.
        ASSERT_EQ(processes.calls.size(), c.opened ? 1u : 0u) << c.address;
        if (c.opened) {
            EXPECT_EQ(processes.calls[0].program, "xdg-open");
            EXPECT_EQ(processes.calls[0].arguments, (std::vector<std::string>{c.address})) << c.address;
        }
    }
}

TEST_F(RibbonTest, TheStatusBarShowsTheProgressAndTheTreatmentsStatus) {
    platform::ui::StatusBar* bar = FrameStatusBar(*Frame());
    ASSERT_NE(bar, nullptr);
    // qobject_cast gives null when the element is of another class, so the ASSERT after it checks
    // both that the element exists and that it is a progress bar.
    auto* progress = qobject_cast<QProgressBar*>(bar->Element(kIdProgressBar));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->maximum(), 100);
    EXPECT_EQ(progress->width(), 250);
    EXPECT_EQ(bar->PaneText(kIdRibbonLink).contains(U("Téléchargement")), true);
    // Timer 245 keeps the treatment's progress; the bar shows it at the next update, and 0 once it ended.
    g_treatmentProgress = 40;
    // The timer's handler is called directly, so the test need not wait for it. The value passes
    // from the treatment's global to the frame here, and from the frame to the bar at the update
    // after it.
    Frame()->OnTimer(kTimerProgress);
    Frame()->UpdateCommandUI();
    EXPECT_EQ(bar->Progress(kIdProgressBar), 40);
    // The idle value is a mark and not a percentage; the bar has to turn it into 0.
    g_treatmentProgress = kProgressIdle;
    Frame()->OnTimer(kTimerProgress);
    Frame()->UpdateCommandUI();
    EXPECT_EQ(bar->Progress(kIdProgressBar), 0);
    // The customisation menu lists the named elements; a choice hides the element, a second shows it again.
    QWidget* zoom = bar->Element(kIdZoomPane);
    ASSERT_NE(zoom, nullptr);
    // isHidden tells whether the widget itself was hidden, even when its window is not on the
    // screen; isVisible would be false for that reason alone.
    EXPECT_FALSE(zoom->isHidden());
    // The answer is queued before the menu is asked for, since the call that shows the menu takes
    // its choice from here. The same answer given twice hides the pane, then brings it back.
    dialogs->menuChoices.push_back(2);
    bar->ShowCustomisationMenu(QPoint(5, 5));
    ASSERT_FALSE(dialogs->PopupMenus().empty());
    EXPECT_EQ(dialogs->PopupMenus().back().texts,
              (QStringList{U("Visiter le site Brevantis"), U("Zoom"), U("Zoom Slider")}));
    EXPECT_TRUE(zoom->isHidden());
    dialogs->menuChoices.push_back(2);
    bar->ShowCustomisationMenu(QPoint(5, 5));
    EXPECT_FALSE(zoom->isHidden());
    // The treatments' status text goes to the status label.
    ASSERT_TRUE(GetTreatmentHooks().setStatusText);
    GetTreatmentHooks().setStatusText("Imprégnation syllabique en cours");
    // The hook takes bytes that are read as Windows-1252. The expected text is made from the same
    // literal by the same conversion, so the two agree whatever bytes the accent has in this
    // source.
    EXPECT_EQ(bar->PaneText(kIdStatusLabel), platform::FromCp1252("Imprégnation syllabique en cours"));
}

TEST_F(RibbonTest, TheMaskMenusReachTheirCommandsAndSwitchTheButtonsPictures) {
    struct MaskMenu {
        // The button's command, its two mask commands, and the numbers of its picture without and
        // with a mask. The two reading buttons share their pictures, 30 and 31.
        int button, line, word, normalImage, activeImage;
    };
    const MaskMenu menus[] = {
        {kIdMaskButtonEdition, kIdLineMaskEdition, kIdWordMaskEdition, 4, 5},
        {kIdMaskButtonSyllables, kIdLineMaskSyllables, kIdWordMaskSyllables, 19, 20},
        {kIdMaskButtonReading, kIdLineMaskReading, kIdWordMaskReading, 30, 31},
        {kIdMaskButtonExtendedReading, kIdLineMaskExtendedReading, kIdWordMaskExtendedReading, 30, 31}};
    CMorello2View* view = View();
    ASSERT_NE(view, nullptr);
    view->SetText("Le chat dort.\rLe chien court.");
    Frame()->UpdateCommandUI();
    // The mask is one state for the whole frame, so the four buttons have to change together: a
    // single one with the other picture makes the answer false.
    auto imagesAre = [&](bool active) {
        for (const MaskMenu& m : menus)
            if (ribbon->FindElement(m.button)->ImageIndex() != (active ? m.activeImage : m.normalImage)) return false;
        return true;
    };
    for (const MaskMenu& m : menus) {
        QMenu* menu = ribbon->FindElement(m.button)->Button()->menu();
        ASSERT_NE(menu, nullptr) << m.button;
        // Line and word have commands of their own in each of the four menus, while turning the
        // mask off is the same command in all of them.
        EXPECT_EQ(platform::ui::MenuCommandIds(*menu), (std::vector<int>{m.line, m.word, kIdMaskOff})) << m.button;
        ASSERT_EQ(menu->actions().size(), 3);
        EXPECT_EQ(menu->actions()[0]->text(), U("Masque ligne"));
        EXPECT_EQ(menu->actions()[1]->text(), U("Masque mot"));
        EXPECT_EQ(menu->actions()[2]->text(), U("Désactiver le masque"));

        // Emptied so that the check below sees what this choice alone has run: a line mask stops
        // the reading, once.
        g_readingActionsRun.clear();
        menu->actions()[0]->trigger();
        EXPECT_EQ(g_readingMaskOn, 1);
        EXPECT_EQ(g_readingMaskByWord, 0);
        EXPECT_EQ(view->maskActive, 1);
        EXPECT_TRUE(imagesAre(true)) << m.button;
        EXPECT_EQ(g_readingActionsRun, std::vector<ReadingAction>{ReadingAction::StopReading});

        // From the line mask straight to the word mask, without turning it off between: the mask
        // stays on and only its kind changes.
        menu->actions()[1]->trigger();
        EXPECT_EQ(g_readingMaskByWord, 1);
        EXPECT_TRUE(imagesAre(true));

        menu->actions()[2]->trigger();
        EXPECT_EQ(g_readingMaskOn, 0);
        EXPECT_EQ(g_readingMaskByWord, 0);
        EXPECT_EQ(view->maskActive, 0);
        EXPECT_EQ(view->maskedLine, -1);
        EXPECT_TRUE(imagesAre(false)) << m.button;
    }
}

TEST_F(RibbonTest, TheMaskOffKeepsTheTextsColours) {
    CMorello2View* view = View();
    ASSERT_NE(view, nullptr);
    view->SetText("ma moto");
    view->SetSel(0, 2);
    platform::CharFormat red;
    // The mask says which fields of the format count. With the colour alone in it, the font and
    // the other attributes of "ma" stay as they are.
    red.mask = platform::kCfmColor;
    red.textColor = platform::Rgb(200, 0, 0);
    view->SetSelectionCharFormat(red);
    ASSERT_EQ(view->GetSelectionCharFormat().textColor, platform::Rgb(200, 0, 0));
    view->SetSel(0, 0);
    Frame()->UpdateCommandUI();
    Frame()->SendCommand(kIdLineMaskEdition);
    Frame()->SendCommand(kIdMaskOff);
    view->SetSel(0, 2);
    // Had the mask been made by colouring the text itself, turning it off could only put one
    // colour back everywhere; the red of "ma" shows that the text's own format was left alone.
    EXPECT_EQ(view->GetSelectionCharFormat().textColor, platform::Rgb(200, 0, 0));
}

TEST_F(RibbonTest, TheClosesMaskResetActsOnlyWhenAskedAndAMaskIsOn) {
    CMorello2View* first = View();
    ASSERT_NE(first, nullptr);
    first->SetText("ma moto roule");
    first->SetSel(0, 2);
    platform::CharFormat red;
    red.mask = platform::kCfmColor;
    red.textColor = platform::Rgb(200, 0, 0);
    first->SetSelectionCharFormat(red);
    first->SetSel(4, 4);
    platform::ui::Document* other = Frame()->NewDocument();
    ASSERT_NE(other, nullptr);
    ASSERT_FALSE(other->Views().empty());
    auto* second = dynamic_cast<CMorello2View*>(other->Views().front());
    ASSERT_NE(second, nullptr);
    second->SetText("le chat dort");
    // The whole texts with their formats, taken before any mask. Comparing them after each case
    // finds a change of colour anywhere, not just in the word looked at.
    const std::string firstText = first->StreamOutRtf(), secondText = second->StreamOutRtf();
    // Two documents, because the reset has to reach all open views and not just the active one.
    const std::vector<CMorello2View*> views{first, second};

    struct Case {
        const char* what;
        bool maskOn; // a mask command turned the masks on
        int reset;
        bool cleared;
    };
    const Case cases[] = {
        {"reset 0 leaves the masks", true, 0, false},
        {"no mask chosen: nothing to do", false, 1, false},
        {"reset with a mask on", true, 1, true},
    };
    for (const Case& c : cases) {
        // Both views masked, the buttons showing their active pictures.
        Frame()->SendCommand(kIdLineMaskEdition);
        for (CMorello2View* view : views) {
            view->maskedLine = -1;
            view->ApplyLineMask();
            ASSERT_EQ(view->maskActive, 1) << c.what;
        }
        // Set after the views were masked, so the second case has masks on the views and the flag
        // off. It shows that the reset goes by the flag and leaves the views alone when it is 0.
        g_readingMaskOn = c.maskOn ? 1 : 0;
        Frame()->ResetReadingMasks(c.reset);
        EXPECT_EQ(g_readingMaskOn, c.cleared ? 0 : int(c.maskOn)) << c.what;
        for (CMorello2View* view : views) {
            EXPECT_EQ(view->maskActive, c.cleared ? 0 : 1) << c.what;
            EXPECT_EQ(view->maskedLine, c.cleared ? -1 : 0) << c.what;
            EXPECT_EQ(view->MaskShown(), !c.cleared) << c.what;
        }
        // 4, 19 and 30 are the pictures without a mask. The inner comparison asks whether the
        // button shows its own, and that must be true in the cleared case and false in the other
        // two.
        for (int button : kMaskButtons)
            EXPECT_EQ(ribbon->FindElement(button)->ImageIndex() == (button == kIdMaskButtonEdition     ? 4
                                                                    : button == kIdMaskButtonSyllables ? 19
                                                                                                       : 30),
                      c.cleared)
                << c.what << " " << button;
        // The texts keep their own colours: nothing is blackened.
        EXPECT_EQ(first->StreamOutRtf(), firstText) << c.what;
        EXPECT_EQ(second->StreamOutRtf(), secondText) << c.what;
        first->SetSel(0, 2);
        EXPECT_EQ(first->GetSelectionCharFormat().textColor, platform::Rgb(200, 0, 0)) << c.what;
        first->SetSel(4, 4);
        // Two of the cases leave their masks on purpose; turning them off here gives the next one
        // a clean start.
        Frame()->SendCommand(kIdMaskOff);
    }
}

TEST_F(RibbonTest, ThePageViewMenusSwitchTheView) {
    // The same menu hangs on two buttons, and both copies are checked for their commands and
    // texts.
    for (int button : {kIdPageViewButton, kIdPageViewButton2}) {
        QMenu* menu = ribbon->FindElement(button)->Button()->menu();
        ASSERT_NE(menu, nullptr) << button;
        EXPECT_EQ(platform::ui::MenuCommandIds(*menu), (std::vector<int>{kIdA4View, kIdNormalView}));
        EXPECT_EQ(menu->actions()[0]->text(), U("Vue Format A4"));
        EXPECT_EQ(menu->actions()[1]->text(), U("Vue Normale"));
    }
    Frame()->UpdateCommandUI();
    ribbon->FindMenuItem(kIdA4View)->trigger();
    EXPECT_EQ(g_a4PageView, 1);
    ribbon->FindMenuItem(kIdNormalView)->trigger();
    EXPECT_EQ(g_a4PageView, 0);
}

// Follows one button through its panel's life: folded and unseen, shown in the drop-down, back in
// the folded panel after its command, and in the open panel once the window is wide.
TEST_F(RibbonTest, NarrowWindowsCollapseTheLastPanelsIntoDropDownsThatStillWork) {
    Frame()->resize(1400, 700);
    Frame()->show();
    platform::ui::RibbonCategory* edition = ribbon->Category(0);
    ASSERT_TRUE(shelltest::WaitFor([&] { return edition->width() > 1000; }));
    auto collapsedCount = [&] {
        int count = 0;
        for (const auto* panel : edition->Panels())
            count += panel->IsCollapsed() ? 1 : 0;
        return count;
    };
    // How many panels fold at 1400 depends on the fonts. The number is kept and the narrower
    // window is only asked to fold more, which holds whatever it is.
    const int wide = collapsedCount();
    Frame()->resize(1024, 700);
    ASSERT_TRUE(shelltest::WaitFor([&] { return edition->width() < 1100; }));
    EXPECT_GT(collapsedCount(), wide);
    // Whatever is collapsed, the panels are never squeezed below the width they ask for.
    for (const auto* panel : edition->Panels())
        EXPECT_GE(panel->width(), panel->sizeHint().width()) << panel->Name().toStdString();
    // The first panel ("Presse-papier") keeps its place longest.
    EXPECT_FALSE(edition->Panels().front()->IsCollapsed());
    // A collapsed panel shows its elements in its drop-down; a command from there closes it. (The colour buttons
    // open their palette first.)
    const std::set<int> kColourButtons = {viewcmd::kTextColour, viewcmd::kTextColour2, viewcmd::kHighlight};
    // The first button in a folded panel that sends its command at a plain click: one with a menu
    // would open it, a colour button would open its palette, and an id of 0 has no command to look
    // for. Testing folded in the condition keeps the first one found.
    platform::ui::RibbonPanel* folded = nullptr;
    platform::ui::RibbonElement* button = nullptr;
    for (platform::ui::RibbonPanel* panel : edition->Panels())
        if (panel->IsCollapsed())
            for (platform::ui::RibbonElement* element : panel->Elements())
                if (!folded && element->Button() && !element->Button()->menu() && element->CommandId() != 0 &&
                    !kColourButtons.count(element->CommandId())) {
                    folded = panel;
                    button = element;
                }
    ASSERT_NE(folded, nullptr);
    Frame()->UpdateCommandUI();
    ASSERT_TRUE(button->IsEnabled()) << button->CommandId();
    // While the panel is folded its elements exist and take part in updates, but are not on the
    // screen; the line before shows the button enabled all the same.
    EXPECT_FALSE(button->Widget()->isVisible());
    folded->ShowDropDown();
    auto* drop = folded->findChild<QFrame*>(QStringLiteral("RibbonDropDown"));
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(shelltest::WaitFor([&] { return drop->isVisible(); }));
    EXPECT_TRUE(button->Widget()->isVisible());
    // Records what the ribbon sends, so that the click from the drop-down can be seen to send its
    // command once and no other.
    std::vector<int> sent;
    QObject::connect(ribbon, &Ribbon::commandSent, ribbon, [&sent](int id) { sent.push_back(id); });
    button->Click();
    EXPECT_EQ(sent, std::vector<int>{button->CommandId()});
    EXPECT_FALSE(drop->isVisible());
    EXPECT_FALSE(button->Widget()->isVisible()) << "the elements went back to the collapsed panel";
    // Wide again, the panel opens with its elements.
    Frame()->resize(1900, 700);
    // Unfolding follows the layout of the new width, which needs events to be handled; hence the
    // wait instead of a check at once.
    ASSERT_TRUE(shelltest::WaitFor([&] { return !folded->IsCollapsed(); }));
    EXPECT_TRUE(shelltest::WaitFor([&] { return button->Widget()->isVisible(); }));
    Frame()->hide();
}

TEST_F(RibbonTest, TheReadingFontsKeepTheNormalFontAndApplyToTheWholeText) {
    CMorello2View* view = View();
    ASSERT_NE(view, nullptr);
    view->SetText("Le chat dort.");
    view->SetSel(3, 3);
    RibbonControls& controls = Frame()->Ribbon();
    // The list of fonts is filled by the test, so it does not depend on what the machine has
    // installed.
    controls.SetItems(viewcmd::kFontName, {"Arial", "Verdana", "OpenDyslexic", "Accessible Dfa"});
    controls.SetSelection(viewcmd::kFontName, 1);
    // Deliberately not the font selected above, "Verdana": when the variable reads "Verdana"
    // later, the command must have written it.
    g_lastStandardFontName = "Arial";
    Frame()->UpdateCommandUI();
    // Reads the font of one character by selecting it, so the caret moves at each call. That is
    // why the caret is put back to 3 before a command that must act without a selection.
    auto faceAt = [&](int position) {
        view->SetSel(position, position + 1);
        return view->GetSelectionCharFormat().faceName;
    };

    // "Accessible Dfa" twice: the font chosen before the first time stays the normal font.
    Frame()->SendCommand(kIdAccessibleDfaFont);
    EXPECT_EQ(g_lastStandardFontName, "Verdana");
    EXPECT_EQ(view->GetSel().min, 3) << "the caret stays where it was";
    EXPECT_EQ(view->GetSel().max, 3);
    EXPECT_EQ(faceAt(0), "Accessible Dfa");
    EXPECT_EQ(faceAt(10), "Accessible Dfa");
    view->SetSel(3, 3);
    Frame()->SendCommand(kIdAccessibleDfaFont);
    // At the second call the current font is already "Accessible Dfa". Were it remembered as the
    // normal one, the way back to "Verdana" would be lost.
    EXPECT_EQ(g_lastStandardFontName, "Verdana");
    // OpenDyslexic after it keeps the same normal font.
    Frame()->SendCommand(kIdOpenDyslexicFont);
    EXPECT_EQ(g_lastStandardFontName, "Verdana");
    EXPECT_EQ(faceAt(5), "OpenDyslexic");
    // Back to the normal font.
    view->SetSel(3, 3);
    Frame()->SendCommand(kIdNormalFont);
    EXPECT_EQ(controls.Text(viewcmd::kFontName), "Verdana");
    EXPECT_EQ(faceAt(0), "Verdana");
    EXPECT_EQ(faceAt(10), "Verdana");
    // A selection gets the font alone.
    view->SetSel(0, 2);
    Frame()->SendCommand(kIdOpenDyslexicFont);
    EXPECT_EQ(faceAt(0), "OpenDyslexic");
    // Character 10 lies in "dort", outside the selected "Le", so it must keep the font of the
    // whole text.
    EXPECT_EQ(faceAt(10), "Verdana");
}

TEST_F(RibbonTest, TheAlphasFontIsAppliedWhenInstalledAndOfferedOtherwise) {
    CMorello2View* view = View();
    ASSERT_NE(view, nullptr);
    view->SetText("papa");
    RibbonControls& controls = Frame()->Ribbon();
    // "Alphas" is not in this list, which is how the command sees that the font is not installed;
    // the list set further down has it.
    controls.SetItems(viewcmd::kFontName, {"Arial", "Verdana"});
    controls.SetSelection(viewcmd::kFontName, 1);
    Frame()->UpdateCommandUI();
    // The content is of no account: the command hands the file's path to the desktop's opener, and
    // that start is recorded here.
    shelltest::WriteFile(PathIn("45738843.ttf"), "font");
    // Not installed: the offer; "Non" opens nothing, "Oui" opens the font file with the desktop's program.
    dialogs->answers.push_back(platform::ui::Answer::No);
    processes.calls.clear();
    Frame()->SendCommand(kIdAlphasFont);
    ASSERT_FALSE(dialogs->MessageBoxes().empty());
    EXPECT_EQ(dialogs->MessageBoxes().back().caption, QStringLiteral("Confirmation"));
    EXPECT_TRUE(dialogs->MessageBoxes().back().text.contains(U("Planète des Alphas")));
    // The list of starts was emptied just before, so an empty list means that "Non" started
    // nothing.
    EXPECT_TRUE(processes.calls.empty());
    dialogs->answers.push_back(platform::ui::Answer::Yes);
    Frame()->SendCommand(kIdAlphasFont);
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(QFileInfo(QString::fromStdString(processes.calls[0].program)).fileName(), QStringLiteral("xdg-open"));
    EXPECT_EQ(processes.calls[0].arguments, (std::vector<std::string>{g_appFolder + "/45738843.ttf"}));
    // Installed: applied at once, without a question and without changing the normal font.
    g_lastStandardFontName = "Verdana";
    controls.SetItems(viewcmd::kFontName, {"Arial", "Verdana", "Alphas"});
    // The current font is now "Arial" and the normal one "Verdana". A command that remembered the
    // current font, as the reading fonts do, would change the variable to "Arial" and fail below.
    controls.SetSelection(viewcmd::kFontName, 0);
    const std::size_t asked = dialogs->MessageBoxes().size();
    view->SetSel(0, 0);
    Frame()->SendCommand(kIdAlphasFont);
    EXPECT_EQ(dialogs->MessageBoxes().size(), asked);
    EXPECT_EQ(g_lastStandardFontName, "Verdana");
    view->SetSel(1, 2);
    EXPECT_EQ(view->GetSelectionCharFormat().faceName, "Alphas");
}

TEST_F(RibbonTest, TheKeyboardSettingsWindowIsCreatedOnceAndShown) {
    ShowKeyboardSettings();
    ASSERT_NE(KeyboardSettingsWindow, nullptr);
    EXPECT_TRUE(KeyboardSettingsWindow->isVisible());
    // The pointer is kept over the hide: the second call must show this same window again, and a
    // newly made one would have another address.
    platform::ui::Dialog* first = KeyboardSettingsWindow;
    KeyboardSettingsWindow->hide();
    ShowKeyboardSettings();
    EXPECT_EQ(KeyboardSettingsWindow, first);
    EXPECT_TRUE(KeyboardSettingsWindow->isVisible());
    KeyboardSettingsWindow->hide();
}

// Every category fits a maximised window of 1400 pixels without scrolling; in the default 1100-pixel window the
// folded panels keep their captions, and a combo in a folded panel's drop-down opens on a click.
TEST_F(RibbonTest, EveryCategoryFitsAt1400AndFoldedPanelsStayUsableAt1100) {
    Frame()->show();
    for (int width : {1400, 1100}) {
        Frame()->resize(width, 780);
        for (int c = 0; c < ribbon->CategoryCount(); ++c) {
            ribbon->SetActiveCategory(c);
            platform::ui::RibbonCategory* category = ribbon->Category(c);
            // The 20 pixels leave room for the margins around the category. The result is not used
            // here, since the width check below decides.
            shelltest::WaitFor([&] { return category->width() >= width - 20; }, 1000);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            // The smallest width the category can take, its panels folded as the layout chose,
            // must fit into the width it got; otherwise the row would have to scroll.
            EXPECT_LE(category->minimumSizeHint().width(), category->width())
                << category->Name().toStdString() << " scrolls at " << width;
        }
    }
    // At 1100 the follow-mode combo of "Lecture vocale" sits in a folded panel: its drop-down holds it with the
    // panel's caption, and a click opens the combo's list.
    ribbon->SetActiveCategory(2);
    platform::ui::RibbonElement* follow = ribbon->FindElement(kIdFollowModeCombo);
    ASSERT_NE(follow, nullptr);
    platform::ui::RibbonPanel* folded = nullptr;
    for (platform::ui::RibbonPanel* panel : ribbon->Category(2)->Panels())
        for (platform::ui::RibbonElement* element : panel->Elements())
            if (element == follow) folded = panel;
    ASSERT_NE(folded, nullptr);
    ASSERT_TRUE(shelltest::WaitFor([&] { return folded->IsCollapsed(); }));
    folded->ShowDropDown();
    auto* drop = folded->findChild<QFrame*>(QStringLiteral("RibbonDropDown"));
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(shelltest::WaitFor([&] { return drop->isVisible(); }));
    bool captioned = false;
    for (QLabel* label : drop->findChildren<QLabel*>())
        captioned = captioned || (label->isVisible() && label->text() == folded->Name().trimmed());
    EXPECT_TRUE(captioned) << "the drop-down shows the panel's caption";
    QComboBox* combo = follow->Combo();
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isVisible());
    Frame()->UpdateCommandUI();
    // On its text, not only on its arrow: in a drop-down, the whole combo opens its list.
    const QPoint centre = combo->rect().center();
    // The click lands on the widget under the mouse there, the combo's text field.
    QWidget* target = combo->childAt(centre) ? combo->childAt(centre) : combo;
    // A mouse event carries its position in the coordinates of the widget that receives it, so the
    // combo's centre is translated for the child.
    const QPoint at = target->mapFrom(combo, centre);
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
    EXPECT_TRUE(shelltest::WaitFor([&] { return combo->view()->isVisible(); })) << "the list opens";
    // The update writes the frame's state into the combos; done to one whose list is open, it must
    // not close the list under the user's hand.
    Frame()->UpdateCommandUI();
    QCoreApplication::processEvents();
    EXPECT_TRUE(combo->view()->isVisible()) << "and stays open through the idle update";
    combo->hidePopup();
    drop->hide();
    Frame()->hide();
}
