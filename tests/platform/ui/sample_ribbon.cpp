// The sample ribbon, status bar and task pane of the tests.
#include "sample_ribbon.h"

#include "control_ids.h"

#include "platform/ui/controls.h"
#include "platform/ui/images.h"

namespace uitest {

using namespace platform::ui;
using namespace samplecmd;

namespace {
std::vector<ColourGroup> SampleColourGroups();
}

namespace {
// Gives the page colour picker three groups: ten standard colours, ten theme colours and fifty
// shades worked out from the theme colours. The order of the theme list is also the order of the
// shade columns.
std::vector<ColourGroup> SampleColourGroups() {
    const std::vector<QColor> standard = {{255, 255, 255}, {0, 0, 0},    {255, 20, 24}, {255, 191, 40}, {255, 255, 49},
                                          {138, 207, 87},  {0, 175, 84}, {0, 174, 238}, {0, 111, 189},  {114, 50, 157}};
    const std::vector<QColor> theme = {{255, 255, 255}, {0, 0, 0},     {238, 236, 225}, {31, 73, 125},
                                       {79, 129, 189},  {192, 80, 77}, {155, 187, 89},  {128, 100, 162},
                                       {75, 172, 198},  {245, 150, 70}};
    // Five shades a column, one column per theme colour.
    std::vector<QColor> shades;
    // Light bases are darkened, as white has no lighter shade; the others are lightened. White,
    // with lightness 255, gets darker(112) to darker(160). The dark blue 31, 73, 125 has lightness
    // 78 and gets lighter(125) to lighter(225). Only the first and third theme colours pass the
    // limit of 200.
    for (const QColor& base : theme)
        for (int step = 1; step <= 5; ++step)
            shades.push_back(base.lightness() > 200 ? base.darker(100 + step * 12) : base.lighter(100 + step * 25));
    // Only the shades set the last flag, and only they are stored column by column, five entries
    // for each theme colour.
    return {{QString::fromUtf8("Couleurs standards"), standard, {}, false},
            {"Theme Colors", theme, {}, false},
            {QString(), shades, {}, true}};
}
} // namespace

// Fills an existing ribbon from left to right: application menu, categories with their panels, tab
// row, then quick-access bar. Each Add call returns the object that the next calls fill, and
// nothing here deletes those objects, so the pointers serve only while building. The ids come from
// samplecmd, which lets tests reach an element by its command.
void BuildSampleRibbon(Ribbon& ribbon) {
    ApplicationMenu* menu = ribbon.SetApplicationButton(7210, QString::fromUtf8("Menu"),
                                                        "Cliquez ici pour ouvrir, enregistrer, imprimer vos documents");
    const ImageList& images = ImageListById(7212);
    menu->AddCommand(kNewDocument, "Nouveau document (Ctrl+N)", images.At(0));
    menu->AddCommand(kOpenDocument, "Ouvrir un document (Ctrl+O)...", images.At(1));
    menu->AddSeparator();
    menu->AddCommand(kSave, "Enregistrer (Ctrl+S)", images.At(2));
    menu->AddCommand(kSaveAs, "Enregistrer sous (.rtf) ...", images.At(3));
    menu->AddSeparator();
    // The entry has a command of its own besides its two sub-items, so three different ids can
    // come from this one place.
    menu->AddCommandWithSubItems(
        kPrint, "Imprimer(Ctrl+P)", images.At(6), "Commandes d'impression",
        {{kQuickPrint, "Impression rapide", ""}, {kPrintPreview, QString::fromUtf8("Aperçu avant impression"), ""}});
    menu->AddBottomCommand(kQuit, "Quitter l'application (Alt+Q)", ImageListById(7211).At(15));

    // The two numbers name the category's image lists, and the buttons below give positions rather
    // than images. The same position recurs elsewhere, as 4 does for kFind here and for kSyllables
    // under "Tranchet", which has other lists. A button moved between categories therefore needs
    // its position chosen again.
    RibbonCategory* edit = ribbon.AddCategory("Edition\nh", 7214, 7215);
    RibbonPanel* clipboard = edit->AddPanel("Presse-papier", 25);
    clipboard->AddButton(kPaste, "Coller", 0, 0);
    clipboard->AddButton(kCut, "Couper", 1);
    clipboard->AddButton(kCopy, "Copier", 2);
    clipboard->AddButton(kUndo, "Annuler", 10);
    clipboard->AddButton(kRedo, QString::fromUtf8("Rétablir"), 5);
    RibbonPanel* font = edit->AddPanel("Police", 2, "zf");
    // Each BeginGroup needs its EndGroup before the next group starts: the two combos form the
    // first, the clearing and colour buttons the second.
    font->BeginGroup();
    font->AddFontCombo(kFontName, 150);
    // The last argument is a position counted from 0 in the list, so 4 starts the combo at "12".
    // Adding a smaller size at the front would shift the start to "11".
    font->AddCombo(kFontSize, false, 48, QString(),
                   {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"}, 4);
    font->EndGroup();
    font->BeginGroup();
    font->AddButton(kClearFormat, QString(), 3);
    font->AddSeparator();
    font->AddColourButton(kHighlight, QString(), 11);
    font->AddColourButton(kTextColour, QString(), 3);
    font->EndGroup();
    RibbonPanel* layout = edit->AddPanel("Mise en forme");
    layout->AddCombo(kLineSpacing, true, 110, QString(),
                     {"Interligne x 1", "Interligne x 2", "Interligne x 3", "Interligne x 4"}, 0);
    layout->AddCombo(kWordSpacing, true, 110, QString(),
                     {"Espace mots x 1", "Espace mots x 2", "Espace mots x 3", "Espace mots x 4"}, 0);
    layout->AddCombo(kLetterSpacing, true, 110, QString(), {"Espace car. x 1", "Espace car. x 2", "Espace car. x 3"},
                     0);
    layout->AddSeparator();
    // The three fonts are separate check boxes with separate commands; nothing in this function
    // makes one exclude the others.
    layout->AddCheckBox(kAccessDfaFont, "Police Access DFA");
    layout->AddCheckBox(kDyslexicFont, "Police Dyslexic");
    layout->AddCheckBox(kNormalFont, "Police Normale");
    layout->AddSeparator();
    layout->AddCheckBox(kLineMarkers, QString::fromUtf8("Repères G/D"));
    layout->AddCheckBox(kLineUnderlining, "Soulignage");
    layout->AddCheckBox(kNoHtmlLinks, "Pas de liens HTML");
    layout->AddSeparator();
    // The three items use ids that the sample templates hold as well, so a command from this
    // button and one from a template menu arrive with the same number.
    layout->AddMenuButton(kReadingMask, "Masque de lecture", 9, 9,
                          {{kLineMask, "Masque ligne", ""},
                           {kWordMask, "Masque mot", ""},
                           {kMaskOff, QString::fromUtf8("Désactiver le masque"), ""}});
    RibbonPanel* colour = edit->AddPanel("Couleur Texte");
    RibbonElement* palette = colour->AddColourButton(kPalette, "Palette", 11);
    // The picker is reached through the element that AddColourButton returned. No groups are set
    // here, unlike the page colour button in the tab row, which gets its own.
    palette->ColourPicker()->EnableAutomatic("&Automatique", Qt::white);
    palette->ColourPicker()->EnableOther("&Plus de couleurs...", "Plus de couleurs");
    palette->ColourPicker()->SetColumns(4);
    RibbonPanel* modify = edit->AddPanel("Modification", 25);
    modify->AddButton(kFind, "Rechercher", 4, 4);
    // Image positions count from 0, so -1 points at no image and the button relies on its text.
    modify->AddButton(kSelectAll, QString::fromUtf8("Sélectionner"), -1);
    modify->AddCheckBox(kJoinCutWords, QString::fromUtf8("Mots coupés"));
    // The spaces around this name are part of the string, as in some names further down; code that
    // looks a panel up by name must include them.
    RibbonPanel* spelling = edit->AddPanel("   Orthographe   ", 25);
    spelling->AddButton(kCheckSpelling, QString::fromUtf8("Vérifier       "), 8, 8);
    spelling->AddButton(kCorrect, "Corriger", 6, 6);

    RibbonCategory* tranchet = ribbon.AddCategory("Tranchet", 953, 950);
    RibbonPanel* syllables = tranchet->AddPanel(QString::fromUtf8("Imprégnation syllabique"));
    syllables->AddButton(kSyllables, QString::fromUtf8("Imprégnation syllabique (Alt+S)"), 4, 4);
    syllables->AddButton(kCutByHand, QString::fromUtf8(" Découper manuellement"), 0, 0);
    syllables->AddButton(kLabelMode, QString::fromUtf8("Mode étiquette"), 1, 1);
    syllables->AddButton(kSyllableSettings, "Ouvrir le panneau de configuration", 5, 5);
    RibbonPanel* words = tranchet->AddPanel(QString::fromUtf8("   Mots alternés   "));
    words->AddButton(kAlternateWords, " Alterner le formatage des mots", 6, 6);
    words->AddButton(kAlternateWordsSettings, QString::fromUtf8("Configuration de la représentation Mots Alternés"), 7,
                     7);
    RibbonPanel* sounds = tranchet->AddPanel("  Sons complexes  ");
    sounds->AddButton(kComplexSounds, "Identifier les sons complexes", 8, 8);
    sounds->AddButton(kComplexSoundsSettings, "Configuration des sons complexes", 9, 9);
    RibbonPanel* cancel = tranchet->AddPanel(" Annulation ");
    cancel->AddButton(kResetFormatting, "Raz du formatage du texte", 14, 14);
    RibbonPanel* profiles = tranchet->AddPanel("Mise en forme");
    profiles->AddButton(kPupilProfiles, QString::fromUtf8("Profils élèves"), 16, 16);
    RibbonCategory* speech = ribbon.AddCategory("Lecture vocale", 7214, 7215);
    speech->AddPanel("Lecture vocale")->AddButton(kRead, "Lecture", 5, 5);
    // The range is 0 to 200 with a start at 70; the volume below runs from 0 to 100 and starts at
    // 60. A new start value has to stay within its range.
    speech->AddPanel("Vitesse de lecture")->AddSlider(kReadingSpeed, 60, 0, 200, 70, true, "   ");
    speech->AddPanel("Volume")->AddSlider(kVolume, 60, 0, 100, 60, true, "   ");
    // These eight categories get no panels; they bring the ribbon to eleven tabs. The names are
    // UTF-8 bytes, hence the conversion of each one, which leaves the plain ASCII ones unchanged.
    for (const char* name : {"Lecture étendue", "Mots", "Reconnaissance vocale", "OCR", "Consigne", "Applications",
                             "Configurations", "Aide"})
        ribbon.AddCategory(QString::fromUtf8(name), 7214, 7215);

    // The tab row is filled with the same calls as a panel, but it belongs to the ribbon and not
    // to any category.
    RibbonPanel* row = ribbon.TabRow();
    RibbonElement* page = row->AddColourButton(kPageColour, "Couleur Page");
    page->ColourPicker()->SetColour(Qt::white);
    page->ColourPicker()->SetGroups(SampleColourGroups());
    page->ColourPicker()->EnableOther("&Plus de couleurs...", "Plus de couleurs");
    // Icon buttons take the number of an icon, not a position in a category's image list. The
    // number 7199 used for help below is the one the task pane passes to IconById.
    row->AddIconButton(kOcrZone, QString(), 7205, false);
    row->AddIconButton(kResetButton, QString(), 2275, false);
    row->AddSeparator();
    row->AddIconButton(kApplyProfile, QString(), 2274, false);
    // Counted from 0, position 3 is "Appliquer un profil élève ->", so the combo starts on that
    // prompt rather than on the blank first entry. Inserting an entry above it means raising the
    // number.
    row->AddCombo(kProfileCombo, false, 130, QString(),
                  {"   ", QString::fromUtf8("Créer/Modifier les profils"), QString::fromUtf8("—————————"),
                   QString::fromUtf8("Appliquer un profil élève ->"), "............................"},
                  3);
    row->AddCheckBox(kAutoProfile, "AUTO");
    row->AddSeparator();
    row->AddIconButton(kHelp, "Aide", 7199, false);
    // Only ids are given, without text or image. Each of the eight was added above, in the
    // application menu or on a panel, which is where its text and image are stated.
    ribbon.SetQuickAccessCommands(
        {kNewDocument, kOpenDocument, kSave, kSaveAs, kPrint, kUndo, kRedo, kResetFormatting});
}

void BuildSampleStatusBar(StatusBar& bar) {
    // This label only holds blank text under id 0. The later one, kStatusText, starts empty and
    // has an id by which its text can be set.
    bar.AddLabel(0, "   ");
    bar.AddLink(kDownloadLink, QString::fromUtf8("Téléchargement"), "https://example.invalid/telechargement");
    bar.AddSeparator();
    bar.AddProgressBar(kProgress, 250, 27, 0, 100);
    bar.AddButton(kStop, " STOP ", QString::fromUtf8("Arrêt du traitement"));
    bar.AddLabel(kStatusText, QString());
    // The text "100%" agrees with the start value 100 of the slider added next, whose range is 0
    // to 200; change the two together.
    bar.AddPane(kZoomPane, "100%", "1000%");
    bar.AddSlider(kZoomSlider, 100, 0, 200, 100, true);
}

// AddGroup returns a number that the task and separator calls need, so a group has to be made
// before its contents. Tasks are listed in the order of the calls.
void BuildSampleTaskPane(TaskPane& pane) {
    const ImageList& images = ImageListById(7214);
    // The same pair of colours is repeated on each task of this group to keep them alike; the
    // second group and its task pass none.
    const int functions = pane.AddGroup("Fonctions", QColor(1, 69, 130), QColor(2, 109, 204));
    pane.AddTask(functions, "Reconnaissance vocale", images.At(7), kSpeechRecognition, QColor(1, 69, 130),
                 QColor(2, 109, 204));
    pane.AddSeparator(functions);
    pane.AddTask(functions, "Lecture vocale", images.At(5), kReadingBar, QColor(1, 69, 130), QColor(2, 109, 204));
    pane.AddTask(functions, "Profils de formatage", images.At(9), kPupilProfiles, QColor(1, 69, 130),
                 QColor(2, 109, 204));
    const int help = pane.AddGroup("Aide");
    // Same caption and icon as the help button of the tab row, but another command: kTaskHelp
    // here, kHelp there.
    pane.AddTask(help, "Aide", IconById(7199), kTaskHelp);
}

} // namespace uitest
