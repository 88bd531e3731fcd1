// The categories, panels and elements of the main frame's ribbon, built from tables, and its colour lists.
#include "morello2/frame/ribbon_builders.h"

#include "morello2/app/control_ids.h"
#include "platform/system/cp1252.h"
#include "platform/ui/controls.h"
#include "platform/ui/images.h"
#include "platform/ui/ribbon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include <array>
#include <optional>

namespace {

using platform::ui::Ribbon;
using platform::ui::RibbonCategory;
using platform::ui::RibbonElement;
using platform::ui::RibbonPanel;
using platform::ui::RibbonSubItem;

// ---- colour lists ----

struct ColourEntry {
    // UTF-8 text that FillRibbonColourLists turns into the shown name. For a theme colour it is
    // also the first part of the names of its five shades.
    const char* name;
    // Red, green and blue from 0 to 255, handed unchanged to QColor.
    int r, g, b;
};

// The order is tied to kThemeShades: entry i here names column i there, and FillRibbonColourLists
// indexes this table by the column number. Moving an entry without its column gives the shades
// wrong names, and with fewer entries than columns the index would run past the end.
constexpr ColourEntry kThemeColours[] = {
    {"White, Background 1", 255, 255, 255},  {"Black, Text 1", 0, 0, 0},          {"Tan, Background 2", 238, 236, 225},
    {"Dark Blue, Text 2", 31, 73, 125},      {"Blue, Accent 1", 79, 129, 189},    {"Red, Accent 2", 192, 80, 77},
    {"Olive Green, Accent 3", 155, 187, 89}, {"Purple, Accent 4", 128, 100, 162}, {"Aqua, Accent 5", 75, 172, 198},
    {"Orange, Accent 6", 245, 150, 70},
};

// One shade: the suffix after the theme colour's name and the colour.
struct ShadeEntry {
    // Joined to the theme colour's name with a comma and a blank: row 0, column 3 becomes "Dark
    // Blue, Text 2, Lighter 80%" with the colour 210, 218, 229.
    const char* suffix;
    int r, g, b;
};

// Five rows of ten, one column per theme colour.
constexpr ShadeEntry kThemeShades[5][10] = {
    {{"Darker 5%", 242, 242, 242},
     {"Lighter 50%", 127, 127, 127},
     {"Darker 10%", 214, 212, 202},
     {"Lighter 80%", 210, 218, 229},
     {"Lighter 80%", 217, 228, 240},
     {"Lighter 80%", 244, 219, 218},
     {"Lighter 80%", 234, 241, 221},
     {"Lighter 80%", 229, 223, 235},
     {"Lighter 80%", 216, 237, 242},
     {"Lighter 80%", 255, 234, 218}},
    {{"Darker 15%", 215, 215, 215},
     {"Lighter 35%", 89, 89, 89},
     {"Darker 25%", 177, 176, 167},
     {"Lighter 60%", 161, 180, 201},
     {"Lighter 60%", 179, 202, 226},
     {"Lighter 60%", 233, 184, 182},
     {"Lighter 60%", 213, 226, 188},
     {"Lighter 60%", 203, 191, 215},
     {"Lighter 60%", 176, 220, 231},
     {"Lighter 60%", 255, 212, 181}},
    {{"Darker 25%", 190, 190, 190},
     {"Lighter 25%", 65, 65, 65},
     {"Darker 35%", 118, 117, 112},
     {"Lighter 40%", 115, 143, 175},
     {"Lighter 40%", 143, 177, 213},
     {"Lighter 40%", 222, 149, 147},
     {"Lighter 40%", 192, 213, 155},
     {"Lighter 40%", 177, 160, 197},
     {"Lighter 40%", 137, 203, 218},
     {"Lighter 40%", 255, 191, 145}},
    {{"Darker 35%", 163, 163, 163},
     {"Lighter 15%", 42, 42, 42},
     {"Darker 50%", 61, 61, 59},
     {"Darker 25%", 20, 57, 92},
     {"Darker 25%", 54, 96, 139},
     {"Darker 25%", 149, 63, 60},
     {"Darker 25%", 114, 139, 71},
     {"Darker 25%", 97, 76, 119},
     {"Darker 25%", 41, 128, 146},
     {"Darker 25%", 190, 112, 59}},
    {{"Darker 50%", 126, 126, 126},
     {"Lighter 5%", 20, 20, 20},
     {"Darker 90%", 29, 29, 28},
     {"Darker 50%", 17, 40, 64},
     {"Darker 50%", 38, 66, 94},
     {"Darker 50%", 100, 44, 43},
     {"Darker 50%", 77, 93, 49},
     {"Darker 50%", 67, 53, 81},
     {"Darker 50%", 31, 86, 99},
     {"Darker 50%", 126, 77, 42}},
};

// These colours have no shades, so their order ties in with no other table; it is just the order
// in which they enter the standard list.
constexpr ColourEntry kStandardColours[] = {
    {"White", 255, 255, 255}, {"Black", 0, 0, 0},          {"Red", 255, 20, 24},
    {"Orange", 255, 191, 40}, {"Yellow", 255, 255, 49},    {"Light Green", 138, 207, 87},
    {"Green", 0, 175, 84},    {"Light Blue", 0, 174, 238}, {"Blue", 0, 111, 189},
    {"Purple", 114, 50, 157},
};

// ---- element tables ----

enum class Kind {
    Button,     // id, text, small, large
    // The icon number travels in Element::extra and is an icon id of its own, not an index into
    // the category's picture lists.
    Icon,       // id, text, icon (large)
    Menu,       // id, text, small, large, menu
    // The one kind that keeps its menu id in Element::small, since extra already holds the icon
    // id.
    IconMenu,   // id, text, icon, menu
    SubItems,   // id, text, small, large, sub-items
    Check,      // id, text
    // A negative width marks the font combo, for which the label, items and selection given here
    // are not used.
    Combo,      // id, editable, width, label, items, selected
    Slider,     // id, width, min, max, pos
    Label,      // text
    Separator,  //
    Colour,     // id, label, small
    // The id given here only finds the tool-bar picture; the element itself is made with the
    // command kIdNumberingGallery.
    Gallery,    // id, label, palette, columns
    Tool,       // id, tooltip, glyph: a small button of a tool bar, drawn in code
    BeginGroup, //
    EndGroup,   //
};

// The condition under which a panel or element is built.
enum class When { Always, Antidote, NoAntidote, Dragon };

// One row of the ribbon tables. The kind decides what the number fields mean, so small, large and
// extra must be read only after looking at kind; Add, CommandOf and PictureOf all do this and have
// to agree with each other.
struct Element {
    // Only the fields shared by many kinds are set here; the helper functions below fill in the
    // rest. A picture index of -1 stands for no picture.
    Element(Kind k, int i = 0, const char* t = "", int s = -1, int l = -1)
        : kind(k), id(i), text(t), small(s), large(l) {}
    Kind kind;
    int id = 0;
    // Points to a string literal, which lives as long as the program. That keeps the copies of the
    // tables held by the ribbon's callbacks valid; a pointer into a temporary string would not be.
    const char* text = "";
    // Index into the category's small pictures, but the menu id for Kind::IconMenu.
    int small = -1;
    int large = -1;
    int extra = 0;                  // icon id, menu id, width or palette
    std::vector<const char*> items; // combo items, or "id=text" sub-items
    // Zero-based index into items. Add replaces it by -1 when the list is empty.
    int selected = 0;
    bool editable = true;
    int minimum = 0, maximum = 0, position = 0;
    const char* tip = nullptr; // the tooltip of an element without a label
    // Tested in addition to the panel's own condition, so an element appears only when both hold.
    When when = When::Always;
};

// A panel's elements are added in the order of the vector, which matters because Group and
// EndGroup act on what stands between them.
struct Panel {
    const char* name;
    int icon = -1;
    const char* keys = "";
    std::vector<Element> elements;
    // When this does not hold the panel is left out with all its elements, whatever their own
    // conditions say.
    When when = When::Always;
};

// A tab of the ribbon. The picture indexes of its elements refer to its own two lists, so an
// element moved to another category usually needs new indexes: the voice note command uses 40 in
// "Lecture étendue" and 23 in "Consigne".
struct Category {
    const char* name;
    int smallImages, largeImages;
    std::vector<Panel> panels;
};

// Without a large index the button takes its picture from the small list only. The tooltip also
// serves as a spare label, see Kind::Button in Add.
Element Btn(int id, const char* text, int small, int large = -1, const char* tip = nullptr) {
    Element e{Kind::Button, id, text, small, large};
    e.tip = tip;
    return e;
}
// Uses one index for both lists, so the category's small and large lists must keep the same
// picture at the same place.
Element Btn2(int id, const char* text, int image, const char* tip = nullptr) {
    return Btn(id, text, image, image, tip);
}
// The icon id goes into extra, leaving small and large at -1, because this picture does not come
// from the category's lists.
Element Icon(int id, const char* text, int icon, const char* tip = nullptr, When when = When::Always) {
    Element e{Kind::Icon, id, text};
    e.extra = icon;
    e.tip = tip;
    e.when = when;
    return e;
}
Element Menu(int id, const char* text, int image, int menu) {
    Element e{Kind::Menu, id, text, image, image};
    e.extra = menu;
    return e;
}
// Stores the menu id in small, against the field's name. Add and any other reader of this kind
// must take it from there and not treat it as a picture index.
Element IconMenu(int id, const char* text, int icon, int menu) {
    Element e{Kind::IconMenu, id, text};
    e.extra = icon;
    e.small = menu;
    return e;
}
// Each item is written "id=text" and is split only when the element is made.
Element Sub(int id, const char* text, int image, std::vector<const char*> items) {
    Element e{Kind::SubItems, id, text, image, image};
    e.items = std::move(items);
    return e;
}
// The width of -1 is the mark by which Add and RibbonComboItems tell this combo from one with its
// own list of items.
Element FontCombo(int id) {
    Element e{Kind::Combo, id};
    e.extra = -1;
    return e;
}
Element NumberingGallery(int id, int palette) {
    Element e{Kind::Gallery, id};
    e.extra = palette;
    return e;
}
Element Check(int id, const char* text) {
    return Element{Kind::Check, id, text};
}
// The selection is an index, not a value: the font size combo passes 4, which picks "12" from "8",
// "9", "10", "11", "12". The label is kept in text.
Element Combo(int id, int width, const char* label, std::vector<const char*> items, bool editable = true,
              int selected = 0, const char* tip = nullptr) {
    Element e{Kind::Combo, id, label};
    e.tip = tip;
    e.selected = selected;
    e.extra = width;
    e.items = std::move(items);
    e.editable = editable;
    return e;
}
// A combo with a small picture of the category before it.
Element WithImage(Element combo, int smallImage) {
    // The combo came in by value, so this changes a copy and the result must be used. Combos that
    // do not pass through here keep -1 and get no picture.
    combo.small = smallImage;
    return combo;
}
// The position is the starting value and should lie between minimum and maximum; nothing here
// checks it.
Element Slider(int id, int width, int minimum, int maximum, int position) {
    Element e{Kind::Slider, id};
    e.extra = width;
    e.minimum = minimum;
    e.maximum = maximum;
    e.position = position;
    return e;
}
Element Label(const char* text) {
    return Element{Kind::Label, 0, text};
}
Element Sep() {
    return Element{Kind::Separator};
}
// A negative small index asks for the picture of the tool-bar button with the same id instead of
// one from the category's list.
Element Colour(int id, const char* label, int small, const char* tip = nullptr) {
    Element e{Kind::Colour, id, label, small};
    e.tip = tip;
    return e;
}
// The glyph is kept in text and is drawn only when the tool bar's list has no picture for the id.
Element Tool(int id, const char* tip, const char* glyph) {
    Element e{Kind::Tool, id, glyph};
    e.tip = tip;
    return e;
}
// Opens a run of small buttons that EndGroup closes. The pair must be balanced within one panel,
// since PictureOf starts each panel as not grouped.
Element Group() {
    return Element{Kind::BeginGroup};
}
Element EndGroup() {
    return Element{Kind::EndGroup};
}

// Counts as blank after trimming, so a button labelled with it still falls back to its tooltip
// when its picture is missing.
constexpr const char* kBlank3 = "   ";
// Being zero or more, this index also keeps the "Palette" button from taking a tool-bar picture in
// Add.
constexpr int kPalettePicture = 3;
// The spacing combos are wide enough for their whole items in the default font.
constexpr int kSpacingComboWidth = 118;
// An icon id, as is kDropIcon; neither is an index into a category's lists, so the shared panels
// below look the same in every category that uses them.
constexpr int kTutorialsIcon = 2285;
constexpr int kDropIcon = 2296;

// Makes a new panel on each call. The command is the same each time; only the title can differ, as
// in "Applications", which pads it with blanks.
Panel Tutorials(const char* name = "Tutoriels") {
    return Panel{name, -1, "", {Icon(kIdTutorialsButton, "", kTutorialsIcon)}};
}
// The defaults serve most tabs that have this panel; "Lecture vocale" passes its own spelling of
// both texts. The tooltip is fixed.
Panel DropTarget(const char* name = "Ouvrir fichier", const char* text = "Glisser/Déposer") {
    return Panel{name, 0, "", {Icon(kIdDropTarget, text, kDropIcon, "Glisser - Déposer")}};
}

// Builds the whole set of tables afresh on each call and keeps nothing, so callers must hold the
// result while they use references into it. The order of the push_back calls is the order of the
// tabs, and it also decides which element RibbonComboItems finds first when an id stands in
// several categories.
std::vector<Category> Categories() {
    std::vector<Category> c;
    // The Tool buttons and the two colour buttons with index -1 find their pictures by command id
    // in kToolBars, so they can be reordered here freely. The mask button starts with picture 4,
    // which must stay equal to its normal picture in kMaskButtonPictures, or switching the mask
    // off would leave another picture than the first one.
    c.push_back(Category{
        "Edition\nh",
        7214,
        7215,
        {
            Panel{"Presse-papier",
                  25,
                  "",
                  {Btn(viewcmd::kPaste, "Coller", 0), Btn(viewcmd::kCut, "Couper", 1), Btn(viewcmd::kCopy, "Copier", 2),
                   Btn(viewcmd::kUndo, "Annuler", 10), Btn(viewcmd::kRedo, "Rétablir", 5)}},
            Panel{"Police",
                  2,
                  "zf",
                  {Group(),
                   FontCombo(viewcmd::kFontName),
                   Combo(viewcmd::kFontSize, 40, "",
                         {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"},
                         false, 4, "Taille de police"),
                   EndGroup(),
                   Group(),
                   Tool(viewcmd::kFontLarger, "Agrandir la police", "A+"),
                   Tool(viewcmd::kFontSmaller, "Diminuer la police", "A-"),
                   Sep(),
                   Tool(viewcmd::kClearFormat, "Effacer la mise en forme", "⌀"),
                   Sep(),
                   Tool(viewcmd::kBold, "Gras", "G"),
                   Tool(viewcmd::kItalic, "Italique", "I"),
                   Tool(viewcmd::kUnderline, "Souligné", "S"),
                   Tool(viewcmd::kStrikeOut, "Barré", "ab"),
                   Tool(viewcmd::kSubscript, "Indice", "x₂"),
                   Tool(viewcmd::kSuperscript, "Exposant", "x²"),
                   Tool(viewcmd::kCapitals, "Modifier la casse", "Aa"),
                   EndGroup(),
                   Group(),
                   Colour(viewcmd::kHighlight, "", -1, "Couleur de surbrillance du texte"),
                   Colour(viewcmd::kTextColour, "", -1, "Couleur de police"),
                   EndGroup()}},
            // The palette picture of the list: its entry 1 is the scissors of "Couper".
            Panel{"Couleur Texte", -1, "", {Colour(viewcmd::kTextColour2, "Palette", kPalettePicture)}},
            Panel{"Mise en forme",
                  -1,
                  "",
                  {Combo(viewcmd::kLineSpacing, kSpacingComboWidth, "",
                         {"Interligne x 1", "Interligne x 2", "Interligne x 3", "Interligne x 4"}),
                   Combo(viewcmd::kWordSpacing, kSpacingComboWidth, "",
                         {"Espace mots x 1", "Espace mots x 2", "Espace mots x 3", "Espace mots x 4"}),
                   Combo(viewcmd::kCharSpacing, kSpacingComboWidth, "",
                         {"Espace car. x 1", "Espace car. x 1", "Espace car. x 2", "Espace car. x 3", "Espace car. x 4",
                          "Espace car. x 5"}),
                   Sep(), Check(kIdAccessibleDfaFont, "Police Access DFA"),
                   Check(kIdOpenDyslexicFont, "Police Dyslexic"), Check(kIdNormalFont, "Police Normale"), Sep(),
                   Check(kIdLineMarkers, "Repères G/D"), Check(kIdLineUnderlining, "Soulignage"),
                   Check(kIdRemoveLinks, "Pas de liens HTML"), Sep(),
                   IconMenu(kIdPageViewButton, "Vue A4/Normale", 2264, kMenuPageView),
                   Menu(kIdMaskButtonEdition, "Masque de lecture", 4, kMenuMaskEdition)}},
            Panel{"Curseurs", -1, "", {Icon(kIdEnlargedCursors, " ", 26232)}},
            Panel{"Paragraphe",
                  3,
                  "zp",
                  {Group(), Tool(viewcmd::kBullets, "Puces ", "•"), NumberingGallery(kIdNumberingButton, 190),
                   Tool(viewcmd::kIndentDown, "Diminuer le retrait", "⇤"),
                   Tool(viewcmd::kIndentUp, "Augmenter le retrait", "⇥"), EndGroup(), Group(),
                   Tool(viewcmd::kAlignLeft, "Aligner le texte à gauche", "⫷"),
                   Tool(viewcmd::kAlignCentre, "Centrer le texte", "≡"),
                   Tool(viewcmd::kAlignRight, "Aligner le texte à droite", "⫸"),
                   Tool(viewcmd::kJustify, "Justifier", "☰"), EndGroup()}},
            Panel{"Modification",
                  25,
                  "",
                  {Btn(viewcmd::kFindReplace, "Rechercher", 4), Btn(viewcmd::kSelectAll, "Sélectionner", -1),
                   Check(kIdJoinCutWords, "Mots coupés")}},
            Panel{"   Orthographe   ",
                  25,
                  "",
                  {Btn(kIdSpellingCheck, "Vérifier       ", 8), Btn(kIdCorrectSpelling, "Corriger", 6),
                   Icon(kIdGrammarCorrector, "Antidote", 2273, nullptr, When::Antidote)}},
            Tutorials(),
            DropTarget(),
        }});
    // The page view button has its own id here but opens the same menu as the one in "Edition".
    // The mask button's picture 19 has to match the normal picture listed for
    // kIdMaskButtonSyllables in kMaskButtonPictures.
    c.push_back(Category{
        "Tranchet",
        953,
        950,
        {
            Panel{"Imprégnation syllabique",
                  -1,
                  "",
                  {Btn2(kIdSyllables, "Imprégnation syllabique (Alt+S)", 4),
                   Btn2(kIdManualCut, " Découper manuellement", 0), Btn2(kIdLabelMode, "Mode étiquette", 1),
                   Btn2(kIdSyllableSettings, "Ouvrir le panneau de configuration", 5)}},
            Panel{"Polices spéciales Dyslexie",
                  -1,
                  "",
                  {Btn2(kIdOpenDyslexicFont, "Police Dyslexic", 18), Icon(kIdAccessibleDfaFont, "Accessible DFA", 7196),
                   Icon(kIdAlphasFont, "Police des Alphas", 7204), Sep(),
                   Icon(kIdNormalFontKeepView, "Annuler", 7198)}},
            Panel{"   Mots alternés   ",
                  -1,
                  "",
                  {Btn2(kIdAlternateWords, " Alterner le formatage des mots", 6),
                   Btn2(kIdWordColourSettings, "Configuration de la représentation Mots Alternés", 7)}},
            Panel{"  Sons complexes  ",
                  -1,
                  "",
                  {Btn2(kIdComplexSounds, "Identifier les sons complexes", 8),
                   Btn2(kIdComplexSoundSettings, "Configuration des sons complexes", 9)}},
            Panel{"      Surlignage      ",
                  -1,
                  "",
                  {Btn2(kIdAlternateLines2, " Surligner les lignes par alternance 2", 10),
                   Btn2(kIdAlternateLines3, " Surligner les lignes par alternance 3", 11),
                   Btn2(kIdAlternateLineSettings, "Couleurs d'alternance des lignes", 5)}},
            Panel{"Cons./Voyelles",
                  -1,
                  "",
                  {Btn2(kIdConsonantsVowels, "Surligner les consonnes et voyelles  (Alt+V)", 12),
                   Btn2(kIdConsonantVowelSettings, "Ouvrir le panneau de configuration", 5)}},
            Panel{"  Lettres  ", -1, "", {Btn2(kIdLetterSettings, "traiter des lettres particulières", 13)}},
            Panel{" Annulation ", -1, "", {Btn2(kIdResetFormatting, "Raz du formatage du texte", 14)}},
            Panel{"Masque", -1, "", {Menu(kIdMaskButtonSyllables, "Masque de lecture", 19, kMenuMaskSyllables)}},
            Panel{"Format vue", -1, "", {Menu(kIdPageViewButton2, "Vue A4/Normale", 15, kMenuPageView)}},
            Panel{"Curseurs", -1, "", {Icon(kIdEnlargedCursors, "Curseurs agrandis", 26232)}},
            Panel{"Mise en forme",
                  -1,
                  "",
                  {Btn2(kIdShowProfiles, "Profils élèves", 16),
                   Btn2(viewcmd::kAdaptText, "Mise en forme du texte", 5, "Adapter le texte"),
                   Btn2(kIdShowSyllableToolBar, "Barre d'outils Tranchet", 4)}},
            Tutorials(),
            DropTarget(),
        }});
    // The voice buttons stand in a group and give only a small index; if that picture is missing,
    // the tooltip, such as "Voix Anglaise", becomes the label. The two buttons with id 0 have
    // neither picture nor tooltip and stay blank. The voice combo starts without items and so
    // without a selection. Mask picture 30 must match kMaskButtonPictures.
    c.push_back(
        Category{"Lecture vocale",
                 1580,
                 487,
                 {
                     Panel{"Lecture vocale",
                           -1,
                           "",
                           {Btn2(kIdGoToTextStart, "Début", 0), Btn2(kIdStartReading, "Lecture", 1),
                            Btn2(kIdPauseReading, "Pause", 2), Btn2(kIdStopReading, "Stop", 3),
                            Btn2(kIdRepeatReading, "répéter", 4), Btn2(kIdSyllableReading, "Lecture syllabique", 37)}},
                     Panel{"Masque", -1, "", {Menu(kIdMaskButtonReading, "Masque de lecture", 30, kMenuMaskReading)}},
                     Panel{"Mode de suivi de la lecture vocale",
                           -1,
                           "",
                           {Label(kBlank3), Combo(kIdFollowModeCombo, 190, kBlank3,
                                                  {"Surlignage Windows", "Surlignage couleur ( mot )",
                                                   "Surlignage couleurs ( mot et ligne )", "Surlignage Karaoké couleur",
                                                   "Changement couleur du texte", "Suivi par loupe", "Pas de suivi"})}},
                     Panel{"Vitesse de lecture", -1, "", {Label(kBlank3), Slider(kIdSpeedSlider, 60, 0, 200, 70)}},
                     Panel{"Pause entre les mots",
                           -1,
                           "",
                           {Label(kBlank3), Combo(kIdWordPauseCombo, 100, kBlank3,
                                                  {"Pas de coupure", "Courte", "Moyenne", "Longue", "Très longue"})}},
                     Panel{"Volume", -1, "", {Label(kBlank3), Slider(kIdVolumeSlider, 60, 0, 100, 60)}},
                     Panel{"Voix de synthèse",
                           -1,
                           "",
                           {Group(), Btn(0, " ", -1), Btn(kIdFrenchVoice, "", 25, -1, "Voix Française"),
                            Btn(kIdEnglishVoice, kBlank3, 26, -1, "Voix Anglaise"),
                            Btn(kIdGermanVoice, kBlank3, 27, -1, "Voix Allemande"),
                            Btn(kIdSpanishVoice, kBlank3, 28, -1, "Voix Espagnole"),
                            Btn(kIdCanadianFrenchVoice, kBlank3, 29, -1, "Voix Francophone Canadienne"),
                            Btn(kIdItalianVoice, kBlank3, 32, -1, "Voix Italienne"),
                            Btn(kIdDutchVoice, kBlank3, 33, -1, "Voix Néerlandaise"), Btn(0, " ", -1), EndGroup(),
                            Label(kBlank3), WithImage(Combo(kIdVoiceCombo, 120, "", {}), 25)}},
                     Panel{"Configuration", -1, "", {Btn2(kIdSpeechSettings, "Configurer la synthèse vocale", 21)}},
                     Tutorials(),
                     DropTarget("Ouvrir Fichier", "Glisser Déposer"),
                 }});
    // Shares the picture lists 1580 and 487 with "Lecture vocale", so equal indexes show equal
    // pictures. The reading buttons have ids of their own, which means that each command here must
    // be handled beside its twin in the other tab. The tags button uses its menu id as its command
    // id too.
    c.push_back(Category{
        "Lecture étendue",
        1580,
        487,
        {
            Panel{"Lecture vocale du texte",
                  -1,
                  "",
                  {Btn2(kIdGoToTextStart2, "Début", 0), Btn2(kIdStartReading2, "Lecture", 1),
                   Btn2(kIdPauseReading2, "Pause", 2), Btn2(kIdStopReading2, "Stop", 3),
                   Btn2(kIdRepeatReading2, "répéter", 4), Btn2(kIdSyllableReading2, "Lecture syllabique", 37),
                   Btn2(kIdRecordAudio, "Enregistrer le texte sous un format audio", 5)}},
            Panel{"Masque",
                  -1,
                  "",
                  {Menu(kIdMaskButtonExtendedReading, "Masque de lecture", 30, kMenuMaskExtendedReading)}},
            Panel{"Balises", -1, "", {Menu(kMenuReadingTags, "Balises de lecture", 41, kMenuReadingTags)}},
            Panel{"Lecture mot suivant (+ épellation) ",
                  -1,
                  "",
                  {Btn2(kIdReadNextWord, "Mot", 7), Sep(), Sep(), Btn2(kIdSpellNextWord, "Épellation", 6), Sep(), Sep(),
                   Btn2(kIdReadNextWordSyllables, "Syllabes", 39)}},
            Panel{"    Lecture sur clic ou passage souris    ",
                  -1,
                  "",
                  {Btn2(kIdClickReadLine, "Lecture vocale de la ligne sur  laquelle on clique", 8),
                   Btn2(kIdClickReadSentence, "Lecture vocale de la phrase sur  laquelle on clique", 9),
                   Btn2(kIdClickReadWord, "Lecture vocale du mot sur lequel on clique", 10),
                   Btn2(kIdHoverRead, "Lecture vocale du mot lorsque la souris est déplacée sur le mot", 11)}},
            Panel{"Insérer une note vocale",
                  -1,
                  "",
                  {Btn2(wordtoolsmenuid::kInsertVoiceNote, "Insérer une note vocale à l'endroit du curseur", 40)}},
            Panel{"    Lecture externe    ",
                  -1,
                  "",
                  {Btn2(kIdExternalReading, "Lecture vocale dans les applications externes", 20)}},
            Panel{"    Word    ", -1, "", {Btn2(kIdWordProcessor, "Microsoft Word", 23)}},
            Panel{"    Configuration    ",
                  -1,
                  "",
                  {Btn2(kIdSpeechSettings2, "Ouvrir le panneau de configuration de la lecture vocale", 21)}},
            Tutorials(),
            DropTarget(),
        }});
    // The picture indexes count in lists 428 and 422. They cannot be taken over from the similar
    // reading buttons of "Lecture étendue": "Syllabes" is 8 here and 39 there.
    c.push_back(Category{
        "Mots",
        428,
        422,
        {
            Panel{"Recherche Google sur le mot sélectionné",
                  -1,
                  "",
                  {Btn2(wordtoolsmenuid::kSearch, "Classique", 21), Sep(), Sep(),
                   Btn2(wordtoolsmenuid::kImages, "Images", 19)}},
            Panel{"Vikidia : encyclopédie junior", -1, "", {Btn2(wordtoolsmenuid::kEncyclopedia, "Vikidia", 10)}},
            Panel{"Définition du mot", -1, "", {Btn2(wordtoolsmenuid::kDefinition, "Définition", 12)}},
            Panel{"Synonymes du mot", -1, "", {Btn2(wordtoolsmenuid::kSynonyms, "Synonymes", 13)}},
            Panel{"Lecture vocale du mot",
                  -1,
                  "",
                  {Btn2(wordtoolsmenuid::kSpeakWord, "Mot", 7), Sep(), Sep(),
                   Btn2(wordtoolsmenuid::kSpellWord, "Épellation", 6), Sep(), Sep(),
                   Btn2(wordtoolsmenuid::kSyllableWord, "Syllabes", 8)}},
        }});
    // Btn2 has no parameter for the condition, so it is set on a named element. This must happen
    // before the element is listed in the panel below, which stores a copy.
    Element dragon = Btn2(kIdDictationProgram, "Dragon Naturally Speaking", 9);
    dragon.when = When::Dragon;
    c.push_back(Category{"Reconnaissance vocale",
                         7208,
                         7207,
                         {
                             Panel{"                 Reconnaissance Vocale                 ",
                                   -1,
                                   "",
                                   {Btn2(kIdSpeechRecognition, "  Reconnaissance Tellaro   ", 0),
                                    Btn2(kIdSystemSpeechRecognition, " Reconnaissance Windows ", 10), dragon}},
                             Tutorials(),
                         }});
    // The pictures here are icons with ids of their own, so the two list ids serve none of these
    // elements.
    c.push_back(Category{"OCR",
                         7208,
                         7207,
                         {
                             Panel{"    OCR ( Reconnaissance de caractères )    ", -1, "", {Icon(kIdOcr, "", 7205)}},
                             Panel{"    Configuration de l'OCR    ", -1, "", {Icon(kIdOcrSettings, "", 2236)}},
                             Tutorials(),
                         }});
    // The first two buttons have empty labels and rely on their pictures; if one is missing from
    // the lists, the button reads "Consigne" from its tooltip.
    c.push_back(Category{
        "Consigne",
        7208,
        7207,
        {
            Panel{"    Définir la consigne    ", -1, "", {Btn2(kIdShowInstruction, "", 6, "Consigne")}},
            Panel{"    Lecture vocale de la consigne    ", -1, "", {Btn2(kIdReadInstruction, "", 7, "Consigne")}},
            Panel{"Insérer une note vocale",
                  -1,
                  "",
                  {Btn2(wordtoolsmenuid::kInsertVoiceNote, "Insérer une note vocale à l'endroit du curseur", 23)}},
            Tutorials(),
        }});
    // The sub-items carry their command ids in the text: "1700=Définitions" becomes command 1700
    // with the label "Définitions". The number before the sign is what the program receives, so it
    // must not be changed along with a label.
    Panel antidote{
        "    Correcteur Antidote    ",
        -1,
        "",
        {Btn2(kIdGrammarCorrector, "Correcteur", 11),
         Sub(kIdGrammarDefinitions, "Dictionnaires", 12,
             {"1700=Définitions", "1701=Synonymes", "1702=Antonymes", "1703=Cooccurrences", "1704=ChampLexical",
              "1705=Conjugaison", "1706=Famille", "1707=Citations", "1708=Historique", "1709=Illustrations"}),
         Sub(kIdGrammarDefaultGuide, "Guides", 13,
             {"1720=Orthographe", "1721=Lexique", "1722=Grammaire", "1723=Syntaxe", "1724=Ponctuation", "1725=Style",
              "1726=Typographie", "1727=Phonétique", "1728=GuideHistorique", "1729=PointsDeLangue"})}};
    // Set before the panel is copied into "Applications" below; a later change to this variable
    // would not reach the category.
    antidote.when = When::Antidote;
    // The counterpart of the panel above. Their conditions are opposites, so for given options
    // exactly one of the two is built.
    Panel online{"    Dictionnaires en ligne    ",
                 -1,
                 "",
                 {Btn2(kIdOnlineDefinitions, " Définitions ", 16), Btn2(kIdOnlineSynonyms, " Synonymes ", 17)}};
    online.when = When::NoAntidote;
    // Both conditional panels are listed, each at its own place, and Holds picks between them
    // later. The tables therefore do not depend on the options and can be built without them.
    c.push_back(
        Category{"Applications",
                 7208,
                 7207,
                 {
                     Panel{"    Reconnaissance Vocale    ",
                           -1,
                           "",
                           {Btn2(kIdSpeechRecognition, "Reconnaissance vocale Tellaro", 0)}},
                     Panel{"    Prompteur    ", -1, "", {Btn2(kIdPrompter, "Prompteur", 1)}},
                     Panel{"    Clavier virtuel    ", -1, "", {Btn2(kIdVirtualKeyboard, "Clavier virtuel", 2)}},
                     Panel{"    Magnétophone    ", -1, "", {Btn2(kIdRecorder, "Magnétophone", 3)}},
                     Panel{"Enregistrement audio du texte",
                           -1,
                           "",
                           {Icon(kIdRecordAudio, "Enregistrer le texte sous un format audio", 11000)}},
                     Panel{"    Loupe externe    ", -1, "", {Btn2(kIdMagnifier, "Loupe dynamique", 4)}},
                     Panel{"    Curseurs agrandis    ",
                           -1,
                           "",
                           {Icon(kIdEnlargedCursors, "Utiliser des curseurs agrandis et/ou animés", 26232)}},
                     Panel{"    Calculatrice parlante    ", -1, "", {Btn2(kIdCalculator, "Calculatrice parlante", 5)}},
                     antidote,
                     Panel{"    Lecteur PDF    ", -1, "", {Icon(kIdPdfViewer, "PDF-XChange", 2249)}},
                     Panel{"    Vikidia    ", -1, "", {Btn2(kIdEncyclopedia, "Encyclopédie junior", 15)}},
                     online,
                     Tutorials("    Tutoriels    "),
                 }});
    // The icon buttons have neither label nor tooltip, and Kind::Icon has no spare text, so the
    // panel's title is the only wording that tells what they are for.
    c.push_back(Category{"Configurations",
                         7214,
                         7215,
                         {
                             Panel{"    Coupure syllabique    ", -1, "", {Icon(kIdSyllableCutSettings, "", 2236)}},
                             Panel{"    Sons complexes    ", -1, "", {Icon(kIdComplexSoundsWindow, "", 2265)}},
                             Panel{"    Synthèse vocale    ", -1, "", {Icon(kIdSynthesisSettings, "", 2266)}},
                             Panel{"    Reconnaissance vocale    ", -1, "", {Icon(kIdRecognitionSettings, "", 2267)}},
                             Panel{"    Loupe externe    ", -1, "", {Icon(kIdMagnifierSettings, "", 2268)}},
                             Panel{"    OCR    ", -1, "", {Icon(kIdOcrSettings2, "", 2265)}},
                             Panel{"    Menus    ", -1, "", {Icon(kIdMenuCustomisation, "", 2236)}},
                             Panel{"    Curseurs agrandis    ", -1, "", {Icon(kIdEnlargedCursors, "", 26232)}},
                             Panel{"Emplacement sauvegarde de l'espace de travail",
                                   -1,
                                   "",
                                   {Label(kBlank3), Combo(kIdWorkLocationCombo, 205, "",
                                                          {"Dossier Tellaro", "Dossier Utilisateur <Mes Documents>"})}},
                         }});
    c.push_back(Category{"Aide",
                         7214,
                         7215,
                         {
                             Panel{"Manuel utilisateur", -1, "", {Icon(kIdShowUserManual, "", 3021)}},
                             Tutorials(),
                         }});
    return c;
}

// The single place where conditions are decided. Filling a category, listing its commands and
// finding its pictures all ask here, which keeps the three in agreement.
bool Holds(When when, const RibbonOptions& options) {
    switch (when) {
    case When::Always:
        return true;
    case When::Antidote:
        return options.antidote;
    case When::NoAntidote:
        return !options.antidote;
    case When::Dragon:
        return options.dragon;
    }
    // Reached only by a value outside the enumeration; it lets the element in. The switch has no
    // default, so that a compiler can warn when a new condition is not handled.
    return true;
}

// The table literals hold accented letters and symbols in UTF-8, so they must be decoded as such.
// A null pointer gives an empty string.
QString Text(const char* text) {
    return QString::fromUtf8(text ? text : "");
}

// A small picture of a tool-bar button: its glyph drawn in the text colour.
QIcon GlyphIcon(int id, const QString& glyph) {
    // Drawn larger than the 20 by 20 size at which tool buttons show it, so the icon is scaled
    // down rather than up.
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined contents; without this fill the glyph could stand on leftover
    // pixels.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    // Two characters need a smaller font to fit: "A+" is drawn at 17 pixels and "•" at 22. The
    // size counts UTF-16 units, so a single symbol outside the basic plane would count as two.
    font.setPixelSize(glyph.size() > 1 ? 17 : 22);
    // The four style commands show their own effect: the "G" of bold is drawn bold, the "S" of
    // underline underlined. The others use the plain font.
    font.setBold(id == viewcmd::kBold);
    font.setItalic(id == viewcmd::kItalic);
    font.setUnderline(id == viewcmd::kUnderline);
    font.setStrikeOut(id == viewcmd::kStrikeOut);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

// The tool bars the "Police" and "Paragraphe" panels take their buttons from: the buttons in the order of the
// tool bar's picture list.
struct ToolBar {
    int imageList;
    // The position in this vector is the picture's index, so a button may not be inserted or
    // removed without the same change in the picture list.
    std::vector<int> buttons;
};
// For example, bold is the fourth button of the first bar and takes picture 3 of list 13154.
// Highlight and text colour, at 10 and 11, are used by the colour buttons rather than by Tool
// elements.
const ToolBar kToolBars[] = {
    {13154,
     {viewcmd::kFontLarger, viewcmd::kFontSmaller, viewcmd::kClearFormat, viewcmd::kBold, viewcmd::kItalic,
      viewcmd::kUnderline, viewcmd::kStrikeOut, viewcmd::kSubscript, viewcmd::kSuperscript, viewcmd::kCapitals,
      viewcmd::kHighlight, viewcmd::kTextColour}},
    {13150,
     {viewcmd::kBullets, kIdNumberingButton, viewcmd::kIndentDown, viewcmd::kIndentUp, viewcmd::kAlignLeft,
      viewcmd::kAlignCentre, viewcmd::kAlignRight, viewcmd::kJustify}},
};

// The picture of a tool-bar button in its tool bar's list; null when the list has none for it.
QIcon ToolBarPicture(int id) {
    // The first match decides. An id listed in both bars would get its picture from the first,
    // even if that list were too short.
    for (const ToolBar& bar : kToolBars)
        for (std::size_t i = 0; i < bar.buttons.size(); ++i)
            if (bar.buttons[i] == id) {
                const platform::ui::ImageList& list = platform::ui::ImageListById(bar.imageList);
                // The list can hold fewer pictures than the bar has buttons, or none; the check
                // turns that into a null icon, and the callers then use their fallback.
                return int(i) < int(list.images.size()) ? list.At(int(i)) : QIcon();
            }
    return {};
}

// Whether the category of panel has a picture at index (its lists may be missing).
bool HasImage(RibbonPanel& panel, int /*id*/, int index, bool large) {
    // Goes up through the parents, because the panel need not be a direct child of its category.
    // The panel must already have been placed in the category, or nothing is found.
    const auto* category = qobject_cast<const RibbonCategory*>(panel.parentWidget());
    for (QWidget* w = panel.parentWidget(); w && !category; w = w->parentWidget())
        category = qobject_cast<const RibbonCategory*>(w);
    // A panel outside any category, or an index of -1, counts as having no picture, so the caller
    // shows the tooltip as text.
    if (!category || index < 0) return false;
    return !(large ? category->LargeImages() : category->SmallImages()).At(index).isNull();
}

void SetTip(RibbonElement* element, const char* tip) {
    if (!tip || !element) return;
    // The button is preferred because it is what the pointer rests on; an element without one,
    // such as a combo, gets the tip on its widget.
    QWidget* control = element->Button() ? static_cast<QWidget*>(element->Button()) : element->Widget();
    // A tooltip already set while the element was made is kept, so the table's text only fills a
    // gap.
    if (control->toolTip().isEmpty()) control->setToolTip(Text(tip));
}

// Turns one table row into a ribbon element, or into a layout step with a null result for labels,
// separators and group marks. It must be called in table order, since BeginGroup changes how the
// panel takes the following elements. Any change to the command ids or pictures used here has to
// be repeated in CommandOf and PictureOf, which foretell them.
RibbonElement* Add(RibbonPanel& panel, const Element& e) {
    switch (e.kind) {
    case Kind::Button: {
        // An element without a label whose picture is missing shows its tooltip instead, so it can be found.
        QString text = Text(e.text);
        // A large index of zero or more makes the picture check look in the large list; otherwise
        // it looks in the small one.
        const bool large = e.large >= 0;
        if (text.trimmed().isEmpty() && e.tip && !HasImage(panel, e.id, large ? e.large : e.small, large))
            text = Text(e.tip);
        // An index whose picture is missing is still passed on; only the text has been adjusted to
        // make up for it.
        RibbonElement* element = panel.AddButton(e.id, text, e.small, e.large);
        SetTip(element, e.tip);
        return element;
    }
    case Kind::Icon: {
        RibbonElement* element = panel.AddIconButton(e.id, Text(e.text), e.extra, true);
        SetTip(element, e.tip);
        return element;
    }
    case Kind::Menu:
        return panel.AddMenuButton(e.id, Text(e.text), e.small, e.large, e.extra);
    case Kind::IconMenu: {
        // Here small is the menu id. The picture indexes are passed as -1 because the icon is set
        // by hand just below.
        RibbonElement* element = panel.AddMenuButton(e.id, Text(e.text), -1, -1, e.small);
        element->Button()->setIcon(platform::ui::IconById(e.extra));
        element->Button()->setIconSize(QSize(32, 32));
        // The icon does not come from the panel's picture handling, so the large layout with the
        // text below it has to be asked for here.
        element->Button()->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        return element;
    }
    case Kind::SubItems: {
        std::vector<RibbonSubItem> items;
        for (const char* item : e.items) {
            const QString entry = Text(item);
            // For "1700=Définitions" the sign is at 4: the left part "1700" is the id and the text
            // starts at 5. Without a sign the position is -1, and the whole entry is used both as
            // the number, which is 0 if it does not parse, and as the text.
            const qsizetype equals = entry.indexOf(QLatin1Char('='));
            items.push_back({entry.left(equals).toInt(), entry.mid(equals + 1), QString()});
        }
        return panel.AddMenuButton(e.id, Text(e.text), e.small, e.large, items);
    }
    case Kind::Check:
        return panel.AddCheckBox(e.id, Text(e.text));
    case Kind::Combo: {
        // Returns before the items are read. The width of 150 is fixed here, since the table's
        // width field only carries the mark.
        if (e.extra < 0) return panel.AddFontCombo(e.id, 150); // the font combo
        QStringList items;
        for (const char* item : e.items)
            items << Text(item);
        // An empty list, as for the voice combo, cannot have entry 0 selected, so -1 is passed
        // instead.
        RibbonElement* element =
            panel.AddCombo(e.id, e.editable, e.extra, Text(e.text), items, items.isEmpty() ? -1 : e.selected);
        // Only combos made through WithImage have an index here. The picture is added after the
        // combo exists because it is attached to the element.
        if (e.small >= 0) panel.SetComboImage(element, e.small);
        SetTip(element, e.tip);
        return element;
    }
    case Kind::Slider:
        return panel.AddSlider(e.id, e.extra, e.minimum, e.maximum, e.position, true);
    case Kind::Label:
        // Nothing is returned because a label has no command, which is also what CommandOf reports
        // for it.
        panel.AddLabel(Text(e.text));
        return nullptr;
    case Kind::Separator:
        panel.AddSeparator();
        return nullptr;
    case Kind::Colour: {
        RibbonElement* element = panel.AddColourButton(e.id, Text(e.text), e.small);
        SetTip(element, e.tip);
        // A button without a label is named for screen readers by its tooltip.
        if (e.tip && element && element->Widget()) element->Widget()->setAccessibleName(Text(e.tip));
        // The colour buttons that stand in for tool-bar buttons show their tool-bar letter over the colour.
        if (e.small < 0) {
            const QIcon picture = ToolBarPicture(e.id);
            // When the tool bar has no picture the button keeps the look it was made with. The
            // "Palette" button never gets here, because its index is 3.
            if (!picture.isNull() && element->ColourPicker()) element->ColourPicker()->SetBaseIcon(picture);
        }
        return element;
    }
    case Kind::Gallery: {
        // The gallery stands in for the tool-bar button 30939 and shows its picture.
        RibbonElement* element = panel.AddGallery(kIdNumberingGallery, QString(), -1, e.extra, 2);
        // Looks up the table's id, not the gallery's command: kIdNumberingButton is the second
        // button of list 13150, while kIdNumberingGallery is in neither bar.
        const QIcon picture = ToolBarPicture(e.id);
        if (!picture.isNull()) {
            element->Button()->setIcon(picture);
            element->Button()->setIconSize(QSize(20, 20));
            element->Button()->setToolButtonStyle(Qt::ToolButtonIconOnly);
            // The same mark as on the Tool buttons, so the gallery fits into their row. It is set
            // only together with the small picture.
            element->Button()->setProperty("compact", true);
        }
        SetTip(element, "Numérotation");
        return element;
    }
    case Kind::Tool: {
        // Made without text or pictures because neither comes from the category; both possible
        // icons are supplied by the next lines.
        RibbonElement* element = panel.AddButton(e.id, QString(), -1, -1);
        const QIcon picture = ToolBarPicture(e.id);
        // The glyph is drawn only as a fallback, so the button is never left blank when the
        // picture list is missing or short.
        element->Button()->setIcon(picture.isNull() ? GlyphIcon(e.id, Text(e.text)) : picture);
        element->Button()->setIconSize(QSize(20, 20));
        element->Button()->setToolButtonStyle(Qt::ToolButtonIconOnly);
        element->Button()->setProperty("compact", true); // tool-bar buttons sit close together
        SetTip(element, e.tip);
        return element;
    }
    case Kind::BeginGroup:
        panel.BeginGroup();
        return nullptr;
    case Kind::EndGroup:
        panel.EndGroup();
        return nullptr;
    }
    return nullptr;
}

} // namespace

// Flattens the three colour tables into lists that are made once and shared. The returned
// reference stays valid until the program ends, so callers may keep it.
const RibbonColourLists& FillRibbonColourLists() {
    // A local static is initialised on the first call only, and the language makes that safe if
    // two threads arrive together.
    static const RibbonColourLists lists = [] {
        RibbonColourLists l;
        for (const ColourEntry& c : kThemeColours)
            l.theme.push_back({QColor(c.r, c.g, c.b), QString::fromUtf8(c.name)});
        // The shades are stored row by row, so a shade's index is row times 10 plus column: row 4,
        // column 2 is entry 42, "Tan, Background 2, Darker 90%". Code that lays them out under the
        // theme colours depends on this order.
        for (const auto& row : kThemeShades)
            for (std::size_t column = 0; column < std::size(row); ++column)
                l.shades.push_back({QColor(row[column].r, row[column].g, row[column].b),
                                    QString::fromUtf8(kThemeColours[column].name) + QStringLiteral(", ") +
                                        QString::fromUtf8(row[column].suffix)});
        for (const ColourEntry& c : kStandardColours)
            l.standard.push_back({QColor(c.r, c.g, c.b), QString::fromUtf8(c.name)});
        return l;
    }();
    return lists;
}

namespace {

// The command of the element Add makes of e (0 for an element without one), nothing when it makes none.
std::optional<int> CommandOf(const Element& e) {
    // Must follow Add exactly: the ribbon is told these ids before the elements exist, and a wrong
    // one would make it look for a command in a category that never provides it.
    switch (e.kind) {
    case Kind::Label:
    case Kind::Separator:
    case Kind::BeginGroup:
    case Kind::EndGroup:
        return std::nullopt;
    // Add ignores the row's own id when it makes the gallery, so returning e.id here would report
    // a command that no element has.
    case Kind::Gallery:
        return kIdNumberingGallery;
    default:
        return e.id;
    }
}

// Calls visit for every element of category that the options let in.
template <typename Visit> void ForEachHeldElement(const Category& category, const RibbonOptions& options, Visit visit) {
    // The panel's condition is tested first, so an element of a skipped panel is not visited even
    // if its own condition holds. Visits come in table order, and the references passed on live
    // only as long as category does.
    for (const Panel& panel : category.panels)
        if (Holds(panel.when, options))
            for (const Element& element : panel.elements)
                if (Holds(element.when, options)) visit(panel, element);
}

// The picture the first element of id in category will show on its button, as Add makes it (a null icon for an
// element without one); nothing for the kinds whose picture only the made element tells.
std::optional<QIcon> PictureOf(const Category& category, const RibbonOptions& options, const RibbonCategory& built,
                               int id) {
    for (const Panel& panel : category.panels) {
        if (!Holds(panel.when, options)) continue;
        // Started anew for each panel, so a group cannot reach into the next one.
        bool grouped = false; // the buttons of a group are small
        for (const Element& e : panel.elements) {
            if (!Holds(e.when, options)) continue;
            if (e.kind == Kind::BeginGroup) grouped = true;
            if (e.kind == Kind::EndGroup) grouped = false;
            // Labels, separators and group marks have no command and so never equal id. The group
            // flag has to be updated before this test, or the marks would be skipped unseen.
            if (CommandOf(e) != id) continue;
            switch (e.kind) {
            case Kind::Button:
            case Kind::Menu:
            case Kind::SubItems: {
                // In a group even an element with a large index shows its small picture, so both
                // the list and the index must switch together.
                const bool large = e.large >= 0 && !grouped;
                const QIcon picture = (large ? built.LargeImages() : built.SmallImages()).At(large ? e.large : e.small);
                if (!picture.isNull()) return picture;
                // A missing picture does not end the search: a later element with the same id in
                // this category may still have one.
                continue;
            }
            case Kind::Icon:
                if (const QIcon picture = platform::ui::IconById(e.extra); !picture.isNull()) return picture;
                continue;
            case Kind::Check:
            case Kind::Combo:
            case Kind::Slider:
                // The search goes on because the same command can also stand on a button further
                // along.
                continue; // no button
            default:
                // Reached by IconMenu, Colour, Gallery and Tool. An empty result tells the caller
                // that the table cannot answer, which is different from the null icon returned at
                // the end.
                return std::nullopt;
            }
        }
    }
    // No element of id in this category has a picture, or none is let in by the options.
    return QIcon();
}

} // namespace

// Registers every category with the ribbon in table order, each with its commands and two
// callbacks: one that fills it and one that tells a picture without filling it. All three come
// from the same rows and the same options, so what is announced is what will be built.
void BuildRibbonCategories(Ribbon& ribbon, const RibbonOptions& options) {
    FillRibbonColourLists();
    // The tab shown at the start is filled at once; the others when first shown or looked into (see
    // Ribbon::AddWaitingCategory), so that the window shows sooner.
    for (const Category& category : Categories()) {
        // Collected now because the elements themselves do not exist yet; this list is how the
        // ribbon can tell which waiting category holds a command.
        std::vector<int> commands;
        ForEachHeldElement(category, options, [&commands](const Panel&, const Element& e) {
            // Tests whether there is an id, not whether it is zero, so the blank spacer buttons
            // add a 0 to the list.
            if (const std::optional<int> id = CommandOf(e)) commands.push_back(*id);
        });
        ribbon.AddWaitingCategory(
            Text(category.name), category.smallImages, category.largeImages, std::move(commands),
            [category, options](RibbonCategory& built) {
                // Runs later, when the tables returned by Categories() are gone. The callback
                // therefore holds copies of category and options; captured by reference they would
                // dangle.
                for (const Panel& panel : category.panels) {
                    if (!Holds(panel.when, options)) continue;
                    // The panel is added to the category before its elements, because HasImage
                    // climbs from the panel to the category to check for pictures.
                    RibbonPanel* p = built.AddPanel(Text(panel.name), panel.icon, Text(panel.keys));
                    for (const Element& element : panel.elements)
                        if (Holds(element.when, options)) Add(*p, element);
                }
            },
            [category, options](const RibbonCategory& waiting, int id) {
                return PictureOf(category, options, waiting, id);
            });
    }
}

// Gives the items of a combo from the tables, without needing the ribbon to be built. The result
// is empty when the id is unknown, when its first element is not a combo, and for the font combo.
// A combo without items, such as the voice combo, gives an empty vector instead.
std::optional<std::vector<std::string>> RibbonComboItems(int id, const RibbonOptions& options) {
    for (const Category& category : Categories()) {
        // Points into the tables being looped over, which the loop keeps alive until it ends, so
        // the pointer stays valid for the uses below.
        const Element* first = nullptr;
        ForEachHeldElement(category, options, [&first, id](const Panel&, const Element& e) {
            // The visit cannot be stopped early, so later matches are passed over by checking that
            // none was found yet.
            if (!first && CommandOf(e) == id) first = &e;
        });
        if (!first) continue;
        // Ends the whole search rather than going on to the next category: the first element with
        // this id decides, even if a combo with the same id follows.
        if (first->kind != Kind::Combo || first->extra < 0) return std::nullopt;
        std::vector<std::string> items;
        // The tables are UTF-8, but the items are handed out in code page 1252, so they must not
        // be compared byte by byte with the literals: "Très longue" differs in its second letter
        // pair.
        for (const char* item : first->items)
            items.push_back(platform::ToCp1252(Text(item)));
        return items;
    }
    // Also reached when the id exists only in panels or elements that the options leave out.
    return std::nullopt;
}
