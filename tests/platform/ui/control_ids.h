// The ids the platform layer's tests use, each named once here; the tests use the names, never the numbers:
// - sampleid: the sample dialogs and menus (tests/data/platform/ui/sample and samplelib);
// - samplecmd: the commands of the sample ribbon, status bar and task pane (tests/platform/ui/sample_ribbon.cpp);
// - routecmd, activecmd: the commands of the routing tests' own views, documents and frames.
//
// An id a template holds is written Control(n): n must be an id of one of the sample templates (listed by the build
// in the generated header sample_template_ids.h), or the build stops. The ribbon, status bar and task pane are built
// in code and no template holds their other commands: those are plain numbers.
#pragma once

#include "sample_template_ids.h"

namespace sampleid {
using sample_templates::Control;
inline constexpr int kDialog = Control(103);
inline constexpr int kOk = Control(1), kClose = Control(1581); // both "Fermer"
// The colour buttons: the first two of the template.
inline constexpr int kFirstColour = Control(13097), kSecondColour = Control(13103);
inline constexpr int kModeList = Control(1314);         // drop-down list of eight modes
inline constexpr int kSilentLetters = Control(2052);    // "Traiter les lettres muettes"
inline constexpr int kFinalSilentOnly = Control(13057); // "finales muettes seulement"
inline constexpr int kSeparatorCombo = Control(1399);   // editable combo of separators
// The two radio groups: "Normal", "Gras" and "Souligné", "Barré".
inline constexpr int kNormal = Control(1630), kBold = Control(1631);
inline constexpr int kUnderlined = Control(1640), kStruckOut = Control(1641);
inline constexpr int kSlider = Control(1460);
inline constexpr int kDelayEdit = Control(1734); // "40 s"
inline constexpr int kList = Control(1470);
inline constexpr int kLetterList = Control(1301); // drop-down list of letters
inline constexpr int kSpin = Control(1212);
inline constexpr int kExecute = Control(1315);       // picture button
inline constexpr int kLineNumbering = Control(2039); // "Numerotation des lignes", hidden at start
inline constexpr int kRichEdit = Control(4000), kTabs = Control(4001), kProgress = Control(31104);
// The dialog of the resources compiled into a static library (tests/data/platform/ui/samplelib).
inline constexpr int kLibraryDialog = Control(500);
// The menus: "Edition" (Couper, Copier, Coller, Sélectionner tout) and "Repères G/D"; the reading mask's menu.
inline constexpr int kEditMenu = Control(119), kMaskMenu = Control(2648);

// Whether one of the sample templates holds the id.
constexpr bool InATemplate(int id) {
    for (const int held : sample_templates::kIds)
        if (held == id) return true;
    return false;
}
inline constexpr int kNoSuchMenu = 4242; // a menu no template has
static_assert(!InATemplate(kNoSuchMenu));
} // namespace sampleid

// The sample ribbon, its application menu, tab row and quick-access bar, the status bar and the task pane, all made
// in code (tests/platform/ui/sample_ribbon.cpp). The commands the sample menus hold too are checked against them.
namespace samplecmd {
using sample_templates::Control;
// Every command id: the test frames take whatever they receive.
inline constexpr int kLowest = 1, kHighest = 65535;

// The application menu.
inline constexpr int kNewDocument = 57600, kOpenDocument = 57601, kSave = 438, kSaveAs = 2001;
inline constexpr int kPrint = 57607, kQuickPrint = 57608, kPrintPreview = 57609; // "Imprimer" and its two items
inline constexpr int kQuit = 57665;

// "Edition": the clipboard, undo and redo.
inline constexpr int kPaste = Control(57637), kCut = Control(57635), kCopy = Control(57634);
inline constexpr int kUndo = 57643, kRedo = 57644;
// The font panel: the font and size combos, the clearing button, highlight and text colour.
inline constexpr int kFontName = 30790, kFontSize = 30791, kClearFormat = 30788;
inline constexpr int kHighlight = 30798, kTextColour = 30789;
// The layout panel: the three spacing combos, the three font check boxes, the line markers ("Repères G/D"), the line
// underlining, the HTML links, and the reading mask's menu button with its three items.
inline constexpr int kLineSpacing = 31098, kWordSpacing = 31100, kLetterSpacing = 31099;
inline constexpr int kAccessDfaFont = 22858, kDyslexicFont = 22828, kNormalFont = 22821;
inline constexpr int kLineMarkers = Control(31101), kLineUnderlining = 31102, kNoHtmlLinks = 31132;
inline constexpr int kReadingMask = 2279;
inline constexpr int kLineMask = Control(2303), kWordMask = Control(2298), kMaskOff = Control(2302);
inline constexpr int kPalette = 30847; // "Palette", with the automatic colour and "Plus de couleurs..."
inline constexpr int kFind = 57641, kSelectAll = Control(57642), kJoinCutWords = 1652;
inline constexpr int kCheckSpelling = 1640, kCorrect = 1639; // "Vérifier", "Corriger"

// "Tranchet": the syllables, the alternating words, the complex sounds, the clearing, the pupils' profiles.
inline constexpr int kSyllables = 2235, kCutByHand = 2224, kLabelMode = 2225, kSyllableSettings = 2226;
inline constexpr int kAlternateWords = 1641, kAlternateWordsSettings = 2245;
inline constexpr int kComplexSounds = 1642, kComplexSoundsSettings = 2228;
inline constexpr int kResetFormatting = 1643; // "Raz du formatage du texte", also on the quick-access bar
inline constexpr int kPupilProfiles = 26160;  // "Profils élèves", also a task of the task pane
// "Lecture vocale": reading, its speed and volume sliders.
inline constexpr int kRead = 22982, kReadingSpeed = 22979, kVolume = 22981;

// The tab row: the page colour, three picture buttons, the profile combo, "AUTO" and "Aide".
inline constexpr int kPageColour = 30846, kOcrZone = 26200, kResetButton = 22991, kApplyProfile = 22990;
inline constexpr int kProfileCombo = 22986, kAutoProfile = 30060, kHelp = 22826;

// The status bar: the download link, the progress bar, STOP, the status text, the zoom pane and slider.
inline constexpr int kDownloadLink = 31073, kProgress = 31104, kStop = 31076, kStatusText = 1;
inline constexpr int kZoomPane = 30849, kZoomSlider = 30848;

// The task pane ("Accès rapides") and its tasks; the tree pane of profiles.
inline constexpr int kTaskPane = 986, kProfileTree = 985;
inline constexpr int kSpeechRecognition = 1339, kReadingBar = 31128, kTaskHelp = 13130;
} // namespace samplecmd

// The routing test's commands (tests/platform/ui/test_command_mdi.cpp), each named by who takes it.
namespace routecmd {
inline constexpr int kTakenByAll = 100;              // the view, the document, the frame and the application
inline constexpr int kTakenByDocumentAndFrame = 200; // the document and the frame
inline constexpr int kTakenByFrame = 300;            // the frame only, with an update handler
inline constexpr int kTakenByApplication = 400;      // the application only
inline constexpr int kTakenByNone = 500;             // no handler anywhere
inline constexpr int kCheckedByView = 600;           // only an update handler of the view, which checks it
} // namespace routecmd

// The active-view test's command (tests/platform/ui/test_mdi_active_view.cpp): each view and the frame take it.
namespace activecmd {
inline constexpr int kWhoTakesIt = 100;
} // namespace activecmd
