// The frame's ribbon: its categories and panels, the commands its elements send, its colour lists and the
// commands that live only in the ribbon (STOP, zoom, profile combo).
#include "frame_fixture.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/treatment_state.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/ribbon_builders.h"
#include "platform/system/cp1252.h"
#include "platform/ui/controls.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/status_bar.h"

#include "morello2/frame/frame_state.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

using namespace frametest;
using platform::ui::Ribbon;

namespace {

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
     {"Lecture vocale du texte", "Masque", "Lecture mot suivant (+ épellation) ",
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

QString U(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

class RibbonTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(Start());
        ribbon = FrameRibbon(*Frame());
        ASSERT_NE(ribbon, nullptr);
    }
    Ribbon* ribbon = nullptr;
};

TEST_F(RibbonTest, EveryCategoryHoldsItsPanelsInOrder) {
    ASSERT_EQ(ribbon->CategoryCount(), int(std::size(kCategories)));
    for (int c = 0; c < ribbon->CategoryCount(); ++c) {
        const platform::ui::RibbonCategory* category = ribbon->Category(c);
        EXPECT_EQ(category->Name(), U(kCategories[c].category));
        QStringList panels, expected;
        for (const auto* panel : category->Panels())
            panels << panel->Name();
        for (const char* name : kCategories[c].panels)
            expected << U(name);
        EXPECT_EQ(panels, expected) << kCategories[c].category;
    }
}

TEST_F(RibbonTest, OptionalElementsFollowThePresenceOfTheOutsidePrograms) {
    // No grammar checker: no corrector button in "Edition", the online dictionaries in "Applications".
    EXPECT_EQ(ribbon->FindElement(12016), nullptr);
    EXPECT_NE(ribbon->FindElement(1596), nullptr);
    EXPECT_NE(ribbon->FindElement(1597), nullptr);
    // No dictation program: two buttons in the dictation panel.
    EXPECT_EQ(ribbon->FindCategory(U("Reconnaissance vocale"))->Panels()[0]->Elements().size(), 2u);

    Ribbon other;
    RibbonOptions options;
    options.antidote = true;
    options.dragon = true;
    BuildRibbonCategories(other, options);
    EXPECT_NE(other.FindElement(12016), nullptr);
    EXPECT_EQ(other.FindElement(1596), nullptr);
    EXPECT_NE(other.FindCategory(U("Applications"))->FindPanel(U("    Correcteur Antidote    ")), nullptr);
    EXPECT_EQ(other.FindCategory(U("Applications"))->FindPanel(U("    Dictionnaires en ligne    ")), nullptr);
    EXPECT_EQ(other.FindCategory(U("Reconnaissance vocale"))->Panels()[0]->Elements().size(), 3u);
    // The dictionaries button lists its sub-items in order.
    QToolButton* dictionaries = other.FindElement(13229)->Button();
    ASSERT_NE(dictionaries->menu(), nullptr);
    ASSERT_EQ(dictionaries->menu()->actions().size(), 10);
    EXPECT_EQ(dictionaries->menu()->actions()[0]->text(), U("Définitions"));
    EXPECT_EQ(dictionaries->menu()->actions()[9]->text(), U("Illustrations"));
}

TEST_F(RibbonTest, ClickingElementsSendsTheirCommandsToTheFrame) {
    // Bold reaches the editor view of the active document.
    CMorello2View* view = View();
    ASSERT_NE(view, nullptr);
    view->SetText("Bonjour");
    view->SetSel(0, 7);
    ribbon->FindElement(30786)->Click();
    EXPECT_TRUE(view->GetSelectionCharFormat().effects & platform::kCfmBold);

    // A treatment command reaches the frame.
    std::vector<int> received;
    for (int id : {2229, 1642, 26180})
        Frame()->OnCommand(id, [&received, id] { received.push_back(id); });
    Frame()->UpdateCommandUI(); // elements of commands without a handler stay disabled until then
    for (int id : {2229, 1642, 26180})
        ribbon->FindElement(id)->Click();
    EXPECT_EQ(received, (std::vector<int>{2229, 1642, 26180}));

    // STOP of the status bar asks the running treatment to stop; the treatment clears its own guard.
    g_treatmentRunning = 1;
    g_cancelTreatment = 0;
    platform::ui::StatusBar* bar = FrameStatusBar(*Frame());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->PaneText(kIdStopTreatment), QStringLiteral(" STOP "));
    bar->Click(kIdStopTreatment);
    EXPECT_EQ(g_cancelTreatment, 1);
    EXPECT_EQ(g_treatmentRunning, 1);
    g_treatmentRunning = 0;
    g_cancelTreatment = 0;
}

TEST_F(RibbonTest, CombosWriteTheChosenItemIntoTheFrameStateBeforeTheCommand) {
    platform::ui::RibbonElement* spacing = ribbon->FindElement(kIdCharSpacingCombo);
    ASSERT_NE(spacing, nullptr);
    ASSERT_EQ(spacing->Combo()->count(), 6);
    EXPECT_EQ(spacing->Combo()->itemText(0), U("Espace car. x 1"));
    EXPECT_EQ(spacing->Combo()->itemText(1), U("Espace car. x 1"));
    EXPECT_EQ(spacing->Combo()->itemText(5), U("Espace car. x 5"));
    int seen = -2;
    Frame()->OnCommand(kIdFollowModeCombo, [&] { seen = Frame()->Ribbon().Selection(kIdFollowModeCombo); });
    Frame()->UpdateCommandUI();
    ribbon->FindElement(kIdFollowModeCombo)->Choose(2);
    EXPECT_EQ(seen, 2);
    ribbon->FindElement(kIdWordPauseCombo)->Choose(3);
    EXPECT_EQ(Frame()->Ribbon().Selection(kIdWordPauseCombo), 3);
    // The size combo holds its sixteen sizes with 12 selected.
    platform::ui::RibbonElement* size = ribbon->FindElement(kIdFontSizeCombo);
    EXPECT_EQ(size->Combo()->count(), 16);
    EXPECT_EQ(size->Combo()->currentText(), QStringLiteral("12"));
}

TEST_F(RibbonTest, TheColourButtonsOfferTheirListsInGroups) {
    const RibbonColourLists& lists = FillRibbonColourLists();
    ASSERT_EQ(lists.theme.size(), 10u);
    ASSERT_EQ(lists.shades.size(), 50u);
    ASSERT_EQ(lists.standard.size(), 10u);
    EXPECT_EQ(lists.shades[0].name, U("White, Background 1, Darker 5%"));
    EXPECT_EQ(lists.shades[0].colour, QColor(242, 242, 242));
    EXPECT_EQ(lists.shades[49].name, U("Orange, Accent 6, Darker 50%"));
    EXPECT_EQ(lists.shades[49].colour, QColor(126, 77, 42));
    EXPECT_EQ(lists.standard[2].colour, QColor(255, 20, 24));

    platform::ui::ColourButton* palette = ribbon->FindElement(kIdTextColourButton2)->ColourPicker();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->Groups().size(), 3u);
    EXPECT_EQ(palette->Groups()[0].title, U("Couleurs standards"));
    EXPECT_EQ(palette->Groups()[1].title, U("Theme Colors"));
    EXPECT_TRUE(palette->Groups()[2].byColumns);
    EXPECT_EQ(palette->Columns(), 4);
    EXPECT_EQ(palette->OtherLabel(), U("&Plus de couleurs..."));
    EXPECT_EQ(ribbon->FindElement(kIdHighlightButton)->ColourPicker()->AutomaticColour(), QColor(0, 0, 0));

    // A colour chosen in the palette is in the frame's state for the command.
    ribbon->FindElement(kIdTextColourButton2)->ChooseColour(QColor(255, 20, 24));
    EXPECT_EQ(Frame()->Ribbon().Colour(kIdTextColourButton2), platform::Rgb(255, 20, 24));
}

TEST_F(RibbonTest, TheZoomSliderWritesItsPaneAndZoomsTheView) {
    CMorello2View* view = View();
    ASSERT_NE(view, nullptr);
    platform::ui::StatusBar* bar = FrameStatusBar(*Frame());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->PaneText(kIdZoomPane), QStringLiteral("100%"));
    // The slider's move reaches the handler with its position.
    auto zoomTo = [&](int position) { bar->MoveSlider(kIdZoomSlider, position); };
    zoomTo(200);
    EXPECT_EQ(bar->PaneText(kIdZoomPane), QStringLiteral("200%"));
    int numerator = 0, denominator = 0;
    view->GetZoom(numerator, denominator);
    EXPECT_EQ(numerator * 100, denominator * 200);
    // At 0 the pane reads 0% and the view keeps its zoom.
    zoomTo(0);
    EXPECT_EQ(bar->PaneText(kIdZoomPane), QStringLiteral("0%"));
    int n2 = 0, d2 = 0;
    view->GetZoom(n2, d2);
    EXPECT_EQ(n2 * denominator, numerator * d2);
}

TEST_F(RibbonTest, TheProfileComboKeepsTheCurrentProfileOnItsFixedItems) {
    platform::ui::RibbonElement* combo = ribbon->FindElement(kIdProfileCombo);
    ASSERT_NE(combo, nullptr);
    ASSERT_GE(combo->Combo()->count(), 5);
    EXPECT_EQ(combo->Combo()->itemText(3), U("Appliquer un profil élève ->"));
    combo->Combo()->addItem(QStringLiteral("Lucie"));
    combo->Combo()->addItem(QStringLiteral("Tom"));
    g_currentProfile = 1;
    ASSERT_NE(ProfilesWindow, nullptr);
    ProfilesWindow->hide();
    combo->Choose(3);
    EXPECT_EQ(combo->CurSel(), 6);
    EXPECT_TRUE(ProfilesWindow->isVisible());
    ProfilesWindow->hide();
    combo->Choose(5);
    EXPECT_EQ(g_currentProfile, 0);
    EXPECT_EQ(combo->CurSel(), 5);
}

// Writes pictures of the frame into the folder named by RIBBON_SHOTS (a look at the layout): each category at
// 1400 and at 1024 pixels wide, the open application menu, and the look 219.
TEST_F(RibbonTest, PicturesOfEachCategory) {
    const QByteArray folder = qgetenv("RIBBON_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "RIBBON_SHOTS not set";
    const QString path = QString::fromUtf8(folder) + QLatin1Char('/');
    auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    Frame()->show();
    Frame()->UpdateCommandUI();
    for (int width : {1400, 1024}) {
        Frame()->resize(width, 700);
        for (int c = 0; c < ribbon->CategoryCount(); ++c) {
            ribbon->SetActiveCategory(c);
            settle();
            Frame()->grab().save(path + QStringLiteral("w%1-category%2.png").arg(width).arg(c, 2, 10, QChar('0')));
        }
    }
    Frame()->resize(1400, 700);
    ribbon->SetActiveCategory(0);
    // The application menu, drawn on its own (a popup is a window of its own).
    QMenu* menu = ribbon->Menu()->Menu();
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
            break;
        }
    Frame()->resize(1400, 700);
    for (int look : {219, 216}) {
        Frame()->OnApplicationLook(look);
        settle();
        Frame()->grab().save(path + QStringLiteral("look%1.png").arg(look));
    }
}

TEST_F(RibbonTest, TheCombosFollowWhatTheEditorWritesIntoTheFrameState) {
    Frame()->Ribbon().SetText(kIdFontSizeCombo, "18");
    Frame()->Ribbon().SetSelection(kIdLineSpacingCombo, 2);
    Frame()->UpdateCommandUI();
    EXPECT_EQ(ribbon->FindElement(kIdFontSizeCombo)->Combo()->currentText(), QStringLiteral("18"));
    EXPECT_EQ(ribbon->FindElement(kIdLineSpacingCombo)->CurSel(), 2);
    // The second of the two equal letter-spacing items stays chosen.
    Frame()->Ribbon().SetSelection(kIdCharSpacingCombo, 1);
    Frame()->UpdateCommandUI();
    EXPECT_EQ(ribbon->FindElement(kIdCharSpacingCombo)->CurSel(), 1);
    // The font combo finds the family by its name in its own list.
    QComboBox* fonts = ribbon->FindElement(kIdFontNameCombo)->Combo();
    ASSERT_GT(fonts->count(), 1);
    const QString family = fonts->itemText(fonts->count() - 1);
    Frame()->Ribbon().SetText(kIdFontNameCombo, platform::ToCp1252(family));
    Frame()->UpdateCommandUI();
    EXPECT_EQ(fonts->currentText(), family);
}
