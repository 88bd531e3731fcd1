// Morello2's window, control and command ids, each named once here; code uses the names, never the numbers.
//
// A control id is written Control(n): n must be an id of one of the program's dialog or menu templates
// (resources/morello2, listed by the build in the generated header morello2_template_ids.h), or the build stops,
// so a name cannot point at a control that no template has. Command ids belong to the ribbon, the menus and the
// accelerators that the frame builds in code; a command that nothing handles and that no ribbon element or menu
// item carries is reported when it is sent (and stops a test run). Windowless code may include this header too.
#pragma once

#include "morello2_template_ids.h"

// Command ids of the editor view.
namespace viewcmd {
inline constexpr int kBold = 30786, kItalic = 30793, kUnderline = 30799;
inline constexpr int kStrikeOut = 30795, kSuperscript = 30797, kSubscript = 30796;
inline constexpr int kCapitals = 30787, kCapitalsOff = 31091;
inline constexpr int kFontLarger = 30792, kFontSmaller = 30794, kClearFormat = 30788;
inline constexpr int kFontName = 30790, kFontSize = 30791;
inline constexpr int kTextColour = 30789, kTextColour2 = 30847, kHighlight = 30798;
inline constexpr int kAlignLeft = 22815, kAlignCentre = 22816, kAlignRight = 22817, kJustify = 30927;
inline constexpr int kIndentUp = 22818, kIndentDown = 22819, kBullets = 22823;
inline constexpr int kLineSpacing = 31098, kCharSpacing = 31099, kWordSpacing = 31100;
inline constexpr int kSave = 438, kSaveAsText = 2000, kSaveAsRtf = 2001, kNewText = 13318, kHideDocument = 2002;
inline constexpr int kOpenProject = 136, kSaveProject = 137;
inline constexpr int kAdaptText = 22827;
inline constexpr int kPrint = 57607, kPrintDirect = 57608, kPrintPreview = 57609;
inline constexpr int kUserManual = 22826, kLaunchWord = 22805;
inline constexpr int kCopy = 57634, kCut = 57635, kPaste = 57637, kUndo = 57643, kRedo = 57644;
inline constexpr int kSelectAll = 57642, kFindReplace = 57641;
inline constexpr int kMinimizeEditor = 22809, kChooseFont = 22774, kEnlargeText = 22847, kReduceText = 22848;
inline constexpr int kCutSyllables = 13239, kCutSyllables2 = 22831;
} // namespace viewcmd

// ---- The main frame's commands and elements: ribbon buttons, lists and sliders, the status bar, menus ----
// Command ids of the ribbon's own commands.
inline constexpr int kIdRibbonLink = 31073;
inline constexpr int kIdStopTreatment = 31076;
inline constexpr int kIdZoomSlider = 30848;
inline constexpr int kIdZoomPane = 30849;
inline constexpr int kIdNumberingGallery = 31069;
inline constexpr int kIdNumberingButton = 30939;
inline constexpr int kIdTextColourCommand = 13293;
inline constexpr int kIdBulletsCommand = 13307;
inline constexpr int kIdProfileCombo = 22986;
inline constexpr int kIdProgressBar = 31104;
inline constexpr int kIdStatusLabel = 1; // the status label: no command, an id of the status bar's own
inline constexpr int kIdA4View = 2261;
inline constexpr int kIdNormalView = 2262;
// "Barre d'outils Tranchet" of the "Tranchet" category: shows the floating syllable tool bar.
inline constexpr int kIdShowSyllableToolBar = 2232;
inline constexpr int kIdPageViewButton = 2248;  // "Vue A4/Normale" of "Edition" (menu 2263)
inline constexpr int kIdPageViewButton2 = 2247; // the same of "Tranchet"
inline constexpr int kMaskButtons[] = {2279, 2281, 2282, 2286};

// The ribbon elements the configuration and the voice list address.
inline constexpr int kIdVoiceCombo = 22987;
inline constexpr int kIdSpeedSlider = 22979;
inline constexpr int kIdVolumeSlider = 22981;
inline constexpr int kIdFollowModeCombo = 22980;
inline constexpr int kIdWordPauseCombo = 22989;
inline constexpr int kIdWorkLocationCombo = 13341;
inline constexpr int kIdAutoProfileCheck = 30060;
inline constexpr int kIdPageColourButton = 30846;

// The text commands of the frame.
inline constexpr int kIdCorrectSpelling = 1639;
inline constexpr int kIdSpellingCheck = 1640;
inline constexpr int kIdJoinCutWords = 1652;
inline constexpr int kIdRemoveLinks = 31132;
inline constexpr int kIdLineMarkers = 31101;
inline constexpr int kIdLineUnderlining = 31102;
inline constexpr int kIdDropTarget = 31107;
inline constexpr int kIdTutorials[] = {26170, 26180};

// The treatments of the text.
inline constexpr int kIdSyllables = 2235;
inline constexpr int kIdManualCut = 2224;
inline constexpr int kIdLabelMode = 2225;
inline constexpr int kIdConsonantsVowels = 2231;
inline constexpr int kIdComplexSounds = 1642;
inline constexpr int kIdAlternateLines2 = 2229;
inline constexpr int kIdAlternateLines3 = 2230;
inline constexpr int kIdResetFormatting = 1643;
inline constexpr int kIdResetFormattingButton = 22991;
inline constexpr int kIdAlternateWords = 1641;

// Documents, profiles and the application.
inline constexpr int kIdCloseAllDocuments = 1999;
inline constexpr int kIdOpenScannedImage = 4168;
inline constexpr int kIdOpenPdfPlainText = 4169;
inline constexpr int kIdOpenPdfFormatted = 4170;
inline constexpr int kIdOpenPdfByFontTest = 4171;
// Applies the selected profile; box 13214 of the profiles window asks for it at every opening.
inline constexpr int kIdApplyProfile = 22990;
inline constexpr int kIdShowProfiles = 26160;
inline constexpr int kIdCheckForUpdate = 1598;
inline constexpr int kIdImportWebPage = 4172;
inline constexpr int kIdWebSearch = 31125;
inline constexpr int kIdReadingBarTask = 31128;
// Brings the browser window on screen (application menu).
inline constexpr int kIdShowWebBrowser = 4173;
inline constexpr int kIdPrintSetup = 57606;
inline constexpr int kIdAppExit = 57665;

// The commands of the corrector's tools: 12016 the corrector (tool 10), 13229 the definitions (0), 1700-1709
// the dictionaries (0-9), 1720-1729 the guides (20-29), 13329 the default guide (30).
inline constexpr int kIdGrammarCorrector = 12016, kIdGrammarDefinitions = 13229, kIdGrammarDefaultGuide = 13329;
inline constexpr int kIdFirstGrammarTool = 1700, kIdFirstGrammarGuide = 1720;

// The speech synthesis settings (dialog 931).
namespace synthid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(931);
// The voice and how it speaks.
inline constexpr int kVoice = Control(1049);        // drop-down list of the voices
inline constexpr int kRate = Control(1051);         // slider, position 10 + rate
inline constexpr int kSpellingRate = Control(2041); // slider, the rate of spelled reading
inline constexpr int kVolume = Control(1050);       // slider 0..100
// How the word being read is followed.
inline constexpr int kFollowWindowsHighlight = Control(1574);
inline constexpr int kFollowWordColour = Control(1052);
inline constexpr int kFollowWordAndLine = Control(1053);
inline constexpr int kFollowKaraoke = Control(1435);
inline constexpr int kFollowTextColour = Control(13127);
inline constexpr int kFollowMagnifier = Control(1250);
inline constexpr int kWordColour = Control(13092); // colour buttons of the following
inline constexpr int kLineColour = Control(13094);
inline constexpr int kMagnifierZoom = Control(2092); // drop-down list
inline constexpr int kMagnifierInvert = Control(1251);
inline constexpr int kMagnifierHighRes = Control(1252);
// Reading what is typed.
inline constexpr int kEchoInEditor = Control(2087);
inline constexpr int kEchoInOtherPrograms = Control(13058);
inline constexpr int kReadTypedWord = Control(2049);
inline constexpr int kSpellTypedWord = Control(1164);
inline constexpr int kReadTypedSentence = Control(1165);
inline constexpr int kNumpadCommands = Control(2082);
// How the text is read.
inline constexpr int kWordPause = Control(13055);    // drop-down list
inline constexpr int kNumberReading = Control(1423); // drop-down list: soixante-dix or septante
inline constexpr int kReadPunctuation = Control(13129);
inline constexpr int kUnreadCharacters = Control(1737); // edit
inline constexpr int kPronunciations = Control(13115);  // button: the list of custom pronunciations
inline constexpr int kKeepFinalMuteESyllable = Control(13073);
inline constexpr int kKeepCapitalWords = Control(13081);
inline constexpr int kPauseBetweenSyllables = Control(1286);
inline constexpr int kPauseList1 = Control(13087); // the two drop-down lists of pauses the configuration keeps
inline constexpr int kPauseList2 = Control(1383);
// Reading the text of other programs.
inline constexpr int kOpenEditorOnReading = Control(2091);
inline constexpr int kKeepSourceFormat = Control(2106);
inline constexpr int kReadWithoutCopying = Control(13068);
inline constexpr int kOnlyExternalReaderAtStart = Control(13069);
inline constexpr int kHideEditorAfterReading = Control(1223);
// The flags that choose a voice of their language, and the flag of the chosen voice's language.
inline constexpr int kFrenchVoices = Control(22768), kEnglishVoices = Control(13234), kGermanVoices = Control(13238);
inline constexpr int kSpanishVoices = Control(13134), kCanadianFrenchVoices = Control(13136);
inline constexpr int kItalianVoices = Control(13139), kDutchVoices = Control(13141);
inline constexpr int kVoiceLanguageFlag = Control(22767);
inline constexpr int kClose = Control(1584);
inline constexpr int kSaveAsDefault = Control(2067);
} // namespace synthid

// Control ids of the syllable window (dialog 103).
namespace cfgid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(103);
inline constexpr int kTextColour1 = Control(13097), kTextColour2 = Control(13099), kTextColour3 = Control(13101);
inline constexpr int kBackColour1 = Control(13103), kBackColour2 = Control(13105), kBackColour3 = Control(13107);
inline constexpr int kMode = Control(1314), kSeparator = Control(1399);
inline constexpr int kSilentLetters = Control(2052), kEndingsOnly = Control(13057), kColourSyllables = Control(2099);
inline constexpr int kSplitDoubles = Control(2089), kInsertSeparators = Control(2084), kKeepIrregular = Control(13175);
inline constexpr int kRun = Control(1315), kReset = Control(13178), kClose = Control(1581);
inline constexpr int kLineNumbering = Control(2039);
} // namespace cfgid

// The speech recognition settings (dialog 470): the voice-command list editor, the recognition page's language,
// server and waiting delay, the microphone and the antivirus list.
namespace recoid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(470);
inline constexpr int kLanguage = Control(13084), kServer = Control(13109);  // drop-down lists
inline constexpr int kSlider = Control(13070), kSliderText = Control(1734); // the waiting delay, 10 to 160 s
inline constexpr int kUseTarget = Control(13124);                           // "Utiliser la cible"
// The voice-command list and the fields of the selected command.
inline constexpr int kList = Control(1358), kPhrase = Control(1357), kFile = Control(13060);
inline constexpr int kArgument = Control(1354), kMail = Control(1356), kRtf = Control(1380);
inline constexpr int kSave = Control(1359), kNewCommand = Control(13065), kDeleteSelection = Control(1352);
inline constexpr int kDeleteAll = Control(1353), kTestCommand = Control(1154);
inline constexpr int kMicrophoneTest = Control(1048);     // "Test du Micro et de la reconnaissance vocale"
inline constexpr int kMicrophoneSettings = Control(2070); // "Configuration Windows du Micro"
inline constexpr int kAntivirusList = Control(1191), kAntivirusHelp = Control(1544);
inline constexpr int kOpenAbbreviations = Control(1363);
} // namespace recoid
