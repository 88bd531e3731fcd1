// Morello2's window, control and command ids, each named once here; code uses the names, never the numbers.
//
// A control id is written Control(n): n must be an id of one of the program's dialog or menu templates
// (resources/morello2, listed by the build in the generated header morello2_template_ids.h), or the build stops,
// so a name cannot point at a control that no template has. Command ids belong to the ribbon, the menus and the
// accelerators that the frame builds in code; a command that nothing handles and that no ribbon element or menu
// item carries is reported when it is sent (and stops a test run). Windowless code may include this header too.
#pragma once

#include "morello2_template_ids.h"

#include <array>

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
// The rows 1 to 11 of the suggestion window chosen, and the suggestions cleared with the rest of the word; no menu
// carries them.
inline constexpr int kFirstSuggestion = 3001, kLastSuggestion = 3011, kClearSuggestions = 3014;
// The commands the view takes and does nothing with: "Ouvrir URL", "Barre de lecture vocale", and three others.
inline constexpr int kIgnoredCommands[] = {167, 153, 22825, 3012, 3013};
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
inline constexpr int kIdA4View = morello2_templates::Control(2261);     // "Vue Format A4" of menu 2263
inline constexpr int kIdNormalView = morello2_templates::Control(2262); // "Vue Normale"
// "Barre d'outils Tranchet" of the "Tranchet" category: shows the floating syllable tool bar.
inline constexpr int kIdShowSyllableToolBar = 2232;
inline constexpr int kIdPageViewButton = 2248;  // "Vue A4/Normale" of "Edition" (menu 2263)
inline constexpr int kIdPageViewButton2 = 2247; // the same of "Tranchet"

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
// "Tutoriels", and the same command without an element.
inline constexpr int kIdTutorialsButton = 26180, kIdTutorials2 = 26170;
inline constexpr int kIdTutorials[] = {kIdTutorials2, kIdTutorialsButton};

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

// The ribbon's menus (templates) and their items.
inline constexpr int kMenuPageView = morello2_templates::Control(2263);   // "Vue A4/Normale"
inline constexpr int kMenuReadingTags = morello2_templates::Control(202); // "Balises de lecture"; its button's id too
inline constexpr int kMenuLooks = morello2_templates::Control(200);       // "Style"
// The "Masque de lecture" menus of "Edition", "Tranchet", "Lecture vocale" and "Lecture étendue".
inline constexpr int kMenuMaskEdition = morello2_templates::Control(2648);
inline constexpr int kMenuMaskSyllables = morello2_templates::Control(2649);
inline constexpr int kMenuMaskReading = morello2_templates::Control(2650);
inline constexpr int kMenuMaskExtendedReading = morello2_templates::Control(2651);
// The items of the mask menus: "Masque ligne" and "Masque mot" of each menu, and "Désactiver le masque" of them all.
inline constexpr int kIdLineMaskEdition = morello2_templates::Control(2303);
inline constexpr int kIdLineMaskSyllables = morello2_templates::Control(2304);
inline constexpr int kIdLineMaskReading = morello2_templates::Control(2305);
inline constexpr int kIdLineMaskExtendedReading = morello2_templates::Control(2306);
inline constexpr int kIdWordMaskEdition = morello2_templates::Control(2298);
inline constexpr int kIdWordMaskSyllables = morello2_templates::Control(2299);
inline constexpr int kIdWordMaskReading = morello2_templates::Control(2300);
inline constexpr int kIdWordMaskExtendedReading = morello2_templates::Control(2301);
inline constexpr int kIdMaskOff = morello2_templates::Control(2302);
// The items of menu 202: the reading tags put at the caret, and the commands on them.
inline constexpr int kIdTagStop = morello2_templates::Control(161);     // "<#0>": the reading stops
inline constexpr int kIdTagPause1s = morello2_templates::Control(170);  // "<#1>"
inline constexpr int kIdTagPause2s = morello2_templates::Control(171);  // "<#2>"
inline constexpr int kIdTagPause5s = morello2_templates::Control(172);  // "<#5>"
inline constexpr int kIdTagPause10s = morello2_templates::Control(173); // "<#10>"
inline constexpr int kIdTagPause20s = morello2_templates::Control(174); // "<#20>"
inline constexpr int kIdTagPause30s = morello2_templates::Control(175); // "<#30>"
inline constexpr int kIdHideTags = morello2_templates::Control(158);    // "Cacher les balises"
inline constexpr int kIdShowTags = morello2_templates::Control(159);    // "Voir les balises"
inline constexpr int kIdDeleteTags = morello2_templates::Control(160);  // "Supprimer toutes les balises"
// The looks of the "Style" menu; the profile keeps the chosen one by its id.
inline constexpr int kIdLookClassic = morello2_templates::Control(205);      // "Classique"
inline constexpr int kIdLookLight = morello2_templates::Control(206);        // "Clair"
inline constexpr int kIdLookSystem = morello2_templates::Control(207);       // "Système"
inline constexpr int kIdLookBlueGradient = morello2_templates::Control(208); // "Dégradé bleu"
inline constexpr int kIdLookBeige = morello2_templates::Control(209);        // "Beige"
inline constexpr int kIdLookLightBlue = morello2_templates::Control(210);    // "Bleu clair"
inline constexpr int kIdLookBlue = morello2_templates::Control(215);         // "Bleu"
inline constexpr int kIdLookBlack = morello2_templates::Control(216);        // "Noir"
inline constexpr int kIdLookSilver = morello2_templates::Control(217);       // "Argent"
inline constexpr int kIdLookAqua = morello2_templates::Control(218);         // "Aqua"
inline constexpr int kIdLookModern = morello2_templates::Control(219);       // "Moderne"

// The ribbon's "Edition" and "Tranchet" elements.
inline constexpr int kIdAccessibleDfaFont = 22858;  // "Police Access DFA", "Accessible DFA"
inline constexpr int kIdOpenDyslexicFont = 22828;   // "Police Dyslexic"
inline constexpr int kIdNormalFont = 22821;         // "Police Normale"
inline constexpr int kIdAlphasFont = 22829;         // "Police des Alphas"
inline constexpr int kIdNormalFontKeepView = 22857; // "Annuler" of "Polices spéciales Dyslexie"
inline constexpr int kIdEnlargedCursors = 26231;    // "Curseurs agrandis"
// The four "Masque de lecture" buttons, of "Edition", "Tranchet", "Lecture vocale" and "Lecture étendue".
inline constexpr int kIdMaskButtonEdition = 2279, kIdMaskButtonSyllables = 2281;
inline constexpr int kIdMaskButtonReading = 2282, kIdMaskButtonExtendedReading = 2286;
inline constexpr int kMaskButtons[] = {kIdMaskButtonEdition, kIdMaskButtonSyllables, kIdMaskButtonReading,
                                       kIdMaskButtonExtendedReading};
// The buttons that show a settings window of the "Tranchet" treatments.
inline constexpr int kIdSyllableSettings = 2226;       // "Ouvrir le panneau de configuration" (syllables)
inline constexpr int kIdConsonantVowelSettings = 2227; // "Ouvrir le panneau de configuration" (Cons./Voyelles)
inline constexpr int kIdComplexSoundSettings = 2228;   // "Configuration des sons complexes"
inline constexpr int kIdWordColourSettings = 2245;     // "Configuration de la représentation Mots Alternés"
inline constexpr int kIdAlternateLineSettings = 2246;  // "Couleurs d'alternance des lignes"
inline constexpr int kIdLetterSettings = 2234;         // "traiter des lettres particulières"
inline constexpr int kIdSyllableFileSettings = 2233;   // the syllable colouring files window; no element carries it

// The ribbon's "Lecture vocale" and "Lecture étendue" elements, and the reading commands sent by other windows.
inline constexpr int kIdGoToTextStart = 22788, kIdGoToTextStart2 = 22877;     // "Début"
inline constexpr int kIdStartReading = 22982, kIdStartReading2 = 22878;       // "Lecture"
inline constexpr int kIdPauseReading = 22984, kIdPauseReading2 = 22879;       // "Pause"
inline constexpr int kIdStopReading = 22777, kIdStopReading2 = 22880;         // "Stop"
inline constexpr int kIdRepeatReading = 22791, kIdRepeatReading2 = 22881;     // "répéter"
inline constexpr int kIdSyllableReading = 22998, kIdSyllableReading2 = 22999; // "Lecture syllabique"
inline constexpr int kIdStartReading3 = 22785, kIdStartReading4 = 1063;       // the same without an element
inline constexpr int kIdGoToTextStart3 = 1062, kIdPauseReading3 = 22983;
inline constexpr int kIdSpeakNextWord = 22792; // the next word of the text, one per use; no element carries it
// The voice-language buttons of "Voix de synthèse": "Voix Française", "Anglaise", "Allemande", "Espagnole",
// "Francophone Canadienne", "Italienne", "Néerlandaise".
inline constexpr int kIdFrenchVoice = 3024, kIdEnglishVoice = 3025, kIdGermanVoice = 3026, kIdSpanishVoice = 3027;
inline constexpr int kIdCanadianFrenchVoice = 3028, kIdItalianVoice = 3029, kIdDutchVoice = 3030;
// The synthesis settings window: "Configurer la synthèse vocale", "Ouvrir le panneau de configuration de la
// lecture vocale", and the same without an element.
inline constexpr int kIdSpeechSettings = 1100, kIdSpeechSettings2 = 22988, kIdSpeechSettings3 = 22790;
inline constexpr int kIdRecordAudio = 22804;           // "Enregistrer le texte sous un format audio"
inline constexpr int kIdReadNextWord = 22802;          // "Mot" of "Lecture mot suivant (+ épellation)"
inline constexpr int kIdSpellNextWord = 22803;         // "Épellation"
inline constexpr int kIdReadNextWordSyllables = 22811; // "Syllabes"
inline constexpr int kIdClickReadLine = 22845;         // "Lecture vocale de la ligne sur laquelle on clique"
inline constexpr int kIdClickReadSentence = 22846;     // "Lecture vocale de la phrase sur laquelle on clique"
inline constexpr int kIdClickReadWord = 22838;         // "Lecture vocale du mot sur lequel on clique"
inline constexpr int kIdHoverRead = 22844;       // "Lecture vocale du mot lorsque la souris est déplacée sur le mot"
inline constexpr int kIdExternalReading = 31103; // "Lecture vocale dans les applications externes": the reading bar
inline constexpr int kIdWordProcessor = 31105;   // "Microsoft Word": the desktop's word processor

// The ribbon's "Reconnaissance vocale", "OCR", "Consigne", "Applications" and "Aide" elements.
inline constexpr int kIdSpeechRecognition = 1339;                    // "Reconnaissance Tellaro": the recognition bar
inline constexpr int kIdSystemSpeechRecognition = 13174;             // "Reconnaissance Windows"
inline constexpr int kIdDictationProgram = 13157;                    // "Dragon Naturally Speaking"
inline constexpr int kIdOcr = 26210;                                 // "OCR ( Reconnaissance de caractères )"
inline constexpr int kIdOcrTabRow = 26200;                           // the OCR button of the tab row
inline constexpr int kIdOcrCentredZone = 26190;                      // the OCR zone, centred; no element carries it
inline constexpr int kIdOcrSettings = 26220, kIdOcrSettings2 = 1731; // "Configuration de l'OCR", "OCR"
inline constexpr int kIdShowInstruction = 22835;                     // "Définir la consigne"
inline constexpr int kIdReadInstruction = 22837;                     // "Lecture vocale de la consigne"
inline constexpr int kIdPrompter = 22856;                            // "Prompteur"
inline constexpr int kIdVirtualKeyboard = 13077;                     // "Clavier virtuel"
inline constexpr int kIdRecorder = 1390;                             // "Magnétophone"
inline constexpr int kIdMagnifier = 1227;                            // "Loupe dynamique"
inline constexpr int kIdCalculator = 1257;                           // "Calculatrice parlante"
inline constexpr int kIdPdfViewer = 1594;                            // "PDF-XChange"
inline constexpr int kIdEncyclopedia = 1595;                         // "Encyclopédie junior"
inline constexpr int kIdOnlineDefinitions = 1596;                    // " Définitions " of "Dictionnaires en ligne"
inline constexpr int kIdOnlineSynonyms = 1597;                       // " Synonymes "
inline constexpr int kIdWritingAid = 13340;                          // the suite's writing aid; no element carries it
inline constexpr int kIdShowUserManual = 13130;                      // "Manuel utilisateur"
// The launchers of the task pane's "Editeurs": "Wordpad", "Bloc Note", "Microsoft OneNote", and "LibreOffice" or
// "OpenOffice" (two commands for the same program).
inline constexpr int kIdWordpad = 31126, kIdNotepad = 31127, kIdOneNote = 31129;
inline constexpr int kIdOfficeWriter = 31130, kIdOfficeWriter2 = 31131;
// The ribbon's "Configurations" elements: the settings windows.
inline constexpr int kIdSyllableCutSettings = 1460;  // "Coupure syllabique"
inline constexpr int kIdComplexSoundsWindow = 1461;  // "Sons complexes"
inline constexpr int kIdSynthesisSettings = 13121;   // "Synthèse vocale"
inline constexpr int kIdRecognitionSettings = 13123; // "Reconnaissance vocale"
inline constexpr int kIdMagnifierSettings = 13125;   // "Loupe externe"
inline constexpr int kIdMenuCustomisation = 13128;   // "Menus"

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

// ---- The adaptation subsystem's windows ----
// The custom pronunciations (dialog 759): the associations of "modphon", edited and tested.
namespace pronid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(759);
inline constexpr int kList = Control(1424);
inline constexpr int kWritten = Control(1425);         // beside "Mot original"
inline constexpr int kSpoken = Control(1426);          // beside "Prononciation"
inline constexpr int kDeleteSelection = Control(1427); // "Supprimer la sélection"
inline constexpr int kDeleteAll = Control(1428);       // "Supprimer tout"
inline constexpr int kNew = Control(1429);             // "Créer une nouvelle association"
inline constexpr int kSave = Control(13113);           // "Sauvegarder"
inline constexpr int kDoNotUse = Control(13117);       // "Ne pas utiliser les modifications de prononciation"
inline constexpr int kTest = Control(1434);            // "Tester la nouvelle prononciation"
} // namespace pronid

// The spoken instruction (dialog 491): the text the instruction commands show and read aloud.
namespace instructionid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(491);
inline constexpr int kText = Control(1372);  // beside "( Tapez le texte qui sera lu en synthèse vocale )"
inline constexpr int kClear = Control(1154); // "Effacer"; also in 470, 492, 700, 762
} // namespace instructionid

// The consonant and vowel colours (dialog 813).
namespace vowelid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(813);
inline constexpr int kVowelText = Control(1570);      // "Voyelles"
inline constexpr int kConsonantText = Control(1571);  // "Consonnes"
inline constexpr int kVowelBack = Control(13110);     // "Voyelles"
inline constexpr int kConsonantBack = Control(13111); // "Consonnes"
inline constexpr int kStyle = Control(1567);          // drop-down list of the display styles
inline constexpr int kExecute = Control(1568);        // "Exécuter"
inline constexpr int kReset = Control(1569);          // "Raz"
inline constexpr int kClose = Control(1576);          // "Fermer"
} // namespace vowelid

// The alternate word colours (dialog 760).
namespace wordcolourid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(760);
inline constexpr int kWord1 = Control(13093);     // "Mot1"
inline constexpr int kWord2 = Control(13096);     // "Mot2"
inline constexpr int kWordBack1 = Control(13098); // "MotBack1"
inline constexpr int kWordBack2 = Control(13100); // "MotBack2"
inline constexpr int kMode = Control(1436);       // drop-down list of the display modes
inline constexpr int kExecute = Control(1437);    // "Exécuter"
inline constexpr int kReset = Control(1572);      // "Raz"
inline constexpr int kClose = Control(1577);      // "Fermer"
} // namespace wordcolourid

// The alternate line colours (dialog 770).
namespace linecolourid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(770);
// The colour buttons of lines 1 to 3, then of their highlights.
inline constexpr std::array<int, 6> kColourButtons = {Control(1520), Control(1521),  Control(1522),
                                                      Control(1523), Control(13183), Control(13184)};
inline constexpr int kExecute2 = Control(22764); // "Exécuter ( alternance 2 )"
inline constexpr int kExecute3 = Control(22765); // "Exécuter ( alternance 3 )"
inline constexpr int kReset = Control(1575);     // "Raz"
inline constexpr int kClose = Control(1578);     // "Fermer"
} // namespace linecolourid

// The letter spacing (dialog 444).
namespace letterspaceid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(444);
} // namespace letterspaceid

// The text layout (dialog 420): each change applies at once to the active editor view.
namespace layoutid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(420);
inline constexpr int kLineSpacing = Control(1325);         // drop-down list
inline constexpr int kWordSpacing = Control(1322);         // drop-down list
inline constexpr int kLetterSpacing = Control(2102);       // drop-down list
inline constexpr int kLineDelimiters = Control(2045);      // "Délimiteurs de lignes"
inline constexpr int kAlternateUnderlines = Control(2053); // "soulignage couleurs alternées"
} // namespace layoutid

// The magnifier settings (dialog 753).
namespace loupeid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(753);
inline constexpr int kWidthCombo = Control(1233);     // beside "X"
inline constexpr int kHeightCombo = Control(1234);    // beside "Y"
inline constexpr int kZoomCombo = Control(1235);      // beside "facteur"
inline constexpr int kRectangular = Control(2080);    // "Rectangulaire"
inline constexpr int kElliptic = Control(1238);       // "Elliptique"
inline constexpr int kBorder = Control(1239);         // "Bordure"
inline constexpr int kHighResolution = Control(1246); // "Haute résolution"
inline constexpr int kInvert = Control(1247);         // "Inversion des couleurs"
} // namespace loupeid

// The copy of the text (dialog 764).
namespace copyid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(764);
} // namespace copyid

// The pupil profiles (dialog 816).
namespace profileid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(816);
inline constexpr int kClose = Control(13221);         // "Fermer"
inline constexpr int kAdaptationList = Control(1470); // beside "Sélectionner les adaptations"
inline constexpr int kProfileRows = Control(1469);    // beside "Adaptations du profil"
inline constexpr int kAdd = Control(1473);            // "Ajouter l'adaptation choisie au profil"
inline constexpr int kRemove = Control(1471);         // "Retirer l'adaptation choisie du profil"
inline constexpr int kNewName = Control(1645);        // beside "Crééer un nouveau profil"
inline constexpr int kCreate = Control(22761);        // "créer"
inline constexpr int kProfileCombo = Control(13241);  // beside "Sélectionner un profil"
inline constexpr int kApply = Control(22762);         // "Appliquer le profil au texte"
inline constexpr int kDelete = Control(22763);        // "Supprimer le profil"
inline constexpr int kWordToolEdit = Control(13076);  // beside "Ajouter un mot outil à la liste"
inline constexpr int kAddWordTool = Control(13152);   // "Ajouter le mot outil à la liste des adaptations"
inline constexpr int kSoundEdit = Control(1265);      // beside "Ajouter un son complexe à la liste"
inline constexpr int kAddSound = Control(1583);       // "Ajouter le son complexe à la liste des adaptations"
inline constexpr int kRemoveEntry = Control(13155);   // "Retirer de la liste le mot outil ou le son choisi"
// "Conserver le formatage existant du texte  avant d'appliquer le profil"
inline constexpr int kKeepFormatting = Control(13159);
// "Appliquer automatiquement le profil sélectionné à l'ouverture d'un document"
inline constexpr int kAutoApply = Control(13214);
// "Ouvrir une nouvelle fenêtre <Profil> à chaque utilisation de la cible"
inline constexpr int kNewWindowEachTarget = Control(13217);
// "Ajouter au contenu ( ne pas effacer le texte existant dans la fenêtre <Profil> )"
inline constexpr int kAppendToProfileDocument = Control(13059);
// "Mise en forme du texte dans  l'éditeur externe ( Word, Office ..etc ) par déplacement de la cible"
inline constexpr int kPasteBack = Control(1563);
inline constexpr int kExportImport = Control(1564); // drop-down list of export and import
inline constexpr int kPanelFrame = Control(13119);  // the frame the profile panel fills
} // namespace profileid

// The complex-sounds window (dialog 13313).
namespace soundid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(13313);
inline constexpr int kHighlight = Control(1600);   // beside "Surlignage"
inline constexpr int kDisplayMode = Control(1303); // beside "Mode de visualisation"
inline constexpr int kSelectAll = Control(1041);   // "Sélectionner tout"
inline constexpr int kDeselectAll = Control(1042); // "Désélectionner tout"
inline constexpr int kRun = Control(1043);         // "Exécuter"
inline constexpr int kReset = Control(1579);       // "Raz"
inline constexpr int kClose = Control(13219);      // "Fermer"
inline constexpr int kSoundColourField = Control(1304);
inline constexpr int kSoundBackField = Control(1305);
// The check box of sounds 1 to 39, in the order of the sound table.
inline constexpr std::array<int, 39> kSoundBoxes = {
    Control(1044), Control(1016), Control(1025), Control(1033), Control(1007), Control(1017), Control(1026),
    Control(1034), Control(2023), Control(1018), Control(1027), Control(1035), Control(1009), Control(1019),
    Control(1028), Control(1036), Control(1010), Control(1020), Control(1029), Control(1037), Control(1011),
    Control(1021), Control(1030), Control(1038), Control(1012), Control(1022), Control(1031), Control(1039),
    Control(1013), Control(1023), Control(1032), Control(1040), Control(1014), Control(1024), Control(1015),
    Control(1045), Control(1649), Control(1650), Control(1651)};
// The colour picker of sounds 1 to 39.
inline constexpr std::array<int, 39> kSoundPickers = {
    Control(1601), Control(1611), Control(1620), Control(1629), Control(1602), Control(1612), Control(1621),
    Control(1630), Control(1603), Control(1613), Control(1622), Control(1631), Control(1604), Control(1614),
    Control(1623), Control(1632), Control(1605), Control(1615), Control(1624), Control(1633), Control(1606),
    Control(1616), Control(1625), Control(1634), Control(1607), Control(1617), Control(1626), Control(1635),
    Control(1608), Control(1618), Control(1627), Control(1636), Control(1609), Control(1619), Control(1628),
    Control(1646), Control(1610), Control(1647), Control(1648)};
} // namespace soundid

// The letter window (dialog 413).
namespace letterid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(413);
inline constexpr int kStyle = Control(1308);         // beside "Mode de visualisation"
inline constexpr int kLetter = Control(1301);        // beside "Lettre"
inline constexpr int kLetterColour = Control(13091); // beside "Couleur de la lettre"
inline constexpr int kLetterBack = Control(13095);   // beside "Couleur du surlignage"
inline constexpr int kRun = Control(2037);           // "Exécuter"
inline constexpr int kReset = Control(1573);         // "Raz"
} // namespace letterid

// The syllable tool bar (dialog 367): picture buttons that start the treatments, and the syllable colours.
namespace sylbarid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(367);
inline constexpr int kRunSyllables = Control(1293); // "Exécuter le traitement d'opposition syllabique en couleurs"
inline constexpr int kTarget = Control(13085);      // the target dragged onto another editor
inline constexpr int kManualCut = Control(1330);    // "Découper en syllabes le mot sur lequel on clique"
// "Afficher dans une étiquette et en mode syllabique le mot sur lequel on clique"
inline constexpr int kLabelMode = Control(1331);
inline constexpr int kSwatch1 = Control(1327);
inline constexpr int kSwatch2 = Control(1328);
inline constexpr int kSwatch3 = Control(1329);
inline constexpr int kConfig = Control(1313);       // "Configuration des couleurs et des modes de représentation"
inline constexpr int kRunSounds = Control(1294);    // "Exécuter le traitement des sons complexes"
inline constexpr int kSoundsConfig = Control(1300); // "Configuration des sons complexes"
inline constexpr int kLetters = Control(1302);      // "Traitement et configuration des lettres"
// "Mise en forme du texte : interligne, espacement des mots et des lettres"
inline constexpr int kTextSpacing = Control(1323);
inline constexpr int kConsonantsVowels = Control(13325); // "Colorier les consonnes et voyelles (Alt+V)"
inline constexpr int kLines2 = Control(1310); // "Colorier les lignes en alternant les couleurs ( 2 couleurs )"
inline constexpr int kLines3 = Control(1311); // "Colorier les lignes en alternant les couleurs ( 3 couleurs )"
inline constexpr int kReset = Control(1312);  // "Réinitialiser le texte"
inline constexpr int kSave = Control(1316);   // "Sauvegarde des paramètres"; also in 419
inline constexpr int kMinimise = Control(1320);
inline constexpr int kHide = Control(1319);
} // namespace sylbarid

// The save-and-load window of the colouring configuration (dialog 419).
namespace sylsaveid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(419);
inline constexpr int kLoad = Control(1317);        // "Charger une configuration"
inline constexpr int kSave = Control(1316);        // "Enregistrer une configuration"; also in 367
inline constexpr int kSaveDefault = Control(1318); // "Enregistrer comme configuration par defaut"
} // namespace sylsaveid

// The menu customisation (dialog 765): each box shows or hides an optional ribbon command; the picture above a box has
// the box's id plus 100000. The boxes of each ribbon category follow each other from the category's first.
namespace menuboxid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(765);
inline constexpr int kSelectAll = Control(13120);   // "Sélectionner tout"
inline constexpr int kDeselectAll = Control(13056); // "Désélectionner tout"
// "Menu Tranchet": 11050 to 11069.
inline constexpr int kSyllables = Control(11050);             // "Imprégnation syllabique"
inline constexpr int kManualCut = Control(11051);             // "Découper manuellement"
inline constexpr int kLabelMode = Control(11052);             // "Mode étiquette"
inline constexpr int kSyllableSettings = Control(11053);      // "Configuration des syllabes"
inline constexpr int kAlternateWords = Control(11054);        // "Alterner le formatage des mots"
inline constexpr int kAlternateWordSettings = Control(11055); // "Configuration des mots alternés"
inline constexpr int kComplexSounds = Control(11056);         // "Identifier les sons complexes"
inline constexpr int kComplexSoundSettings = Control(11057);  // "Configuration des sons complexes"
inline constexpr int kAlternateLines2 = Control(11058);       // "Surligner les lignes par alternance 2"
inline constexpr int kAlternateLines3 = Control(11059);       // "Surligner les lignes par alternance 3"
inline constexpr int kConsonantsVowels = Control(11060);      // "Surligner les consonnes et voyelles"
inline constexpr int kLetters = Control(11061);               // "Traiter des lettres particulières"
inline constexpr int kResetFormatting = Control(11062);       // "Raz du formatage du texte"
inline constexpr int kPageView = Control(11063);              // "Vue A4/Normale"
// the box without caption: the syllable file settings command
inline constexpr int kSyllableFileSettings = Control(11064);
inline constexpr int kDyslexicFont = Control(11065); // "Police Dyslexic"
inline constexpr int kLineColours = Control(11066);  // "Couleurs d'alternance des lignes"
inline constexpr int kProfiles = Control(11067);     // "Profils élèves"
inline constexpr int kAlphasFont = Control(11068);   // "Police des Alphas"
inline constexpr int kReadingMask = Control(11069);  // "Masque de lecture"
// "Menu Lecture Vocale /Commandes étendues": 11150 to 11166.
inline constexpr int kExtendedStart = Control(11150);           // "Début"
inline constexpr int kExtendedRead = Control(11151);            // "Lecture"
inline constexpr int kExtendedPause = Control(11152);           // "Pause"
inline constexpr int kExtendedStop = Control(11153);            // "Stop"
inline constexpr int kExtendedRepeat = Control(11154);          // "Répéter"
inline constexpr int kExtendedSaveAudio = Control(11155);       // "Enregistrer le texte sous un format audio"
inline constexpr int kExtendedNextWord = Control(11156);        // "Mot suivant"
inline constexpr int kExtendedSpell = Control(11157);           // "Épellation"
inline constexpr int kExtendedReadLine = Control(11158);        // "Lecture de la ligne cliquée"
inline constexpr int kExtendedReadSentence = Control(11159);    // "Lecture de la phrase cliquée"
inline constexpr int kExtendedReadWord = Control(11160);        // "Lecture du mot cliqué"
inline constexpr int kExtendedReadHovered = Control(11161);     // "Lecture du mot sous la souris"
inline constexpr int kExtendedExternalReading = Control(11162); // "Lecture externe", command 13 of the category
inline constexpr int kExtendedSpeechSettings = Control(11163);  // "Configuration de la lecture vocale"
inline constexpr int kExtendedWord = Control(11164);            // "Microsoft Word"
inline constexpr int kExtendedSyllableReading = Control(11165); // "Lecture syllabique"
inline constexpr int kExtendedReadingMask = Control(11166);     // "Masque de lecture"
// "Menu Lecture Vocale": 11250 to 11260.
inline constexpr int kSpeechStart = Control(11250);      // "Début"
inline constexpr int kSpeechRead = Control(11251);       // "Lecture"
inline constexpr int kSpeechPause = Control(11252);      // "Pause"
inline constexpr int kSpeechStop = Control(11253);       // "Stop"
inline constexpr int kSpeechRepeat = Control(11254);     // "Répéter"
inline constexpr int kSpeechFollowMode = Control(11255); // "Suivi lecture vocale"
inline constexpr int kSpeechSpeed = Control(11256);      // "Vitesse de Lecture"
inline constexpr int kSpeechVolume = Control(11257);     // "Volume"
inline constexpr int kSpeechVoice = Control(11258);      // "Choix de la voix"
inline constexpr int kSpeechSettings = Control(11259);   // "Configurer la synthèse vocale"
inline constexpr int kSpeechWordPause = Control(11260);  // "Pause entre les mots"
// "Menu Applications", "Menu Consigne" and "Menu OCR": 11350 to 11362.
inline constexpr int kAppDictation = Control(11350);         // "Reconnaissance vocale Tellaro"
inline constexpr int kAppPrompter = Control(11351);          // "Prompteur"
inline constexpr int kAppKeyboard = Control(11352);          // "Clavier virtuel"
inline constexpr int kAppRecorder = Control(11353);          // "Magnétophone"
inline constexpr int kAppMagnifier = Control(11354);         // "Loupe dynamique"
inline constexpr int kAppCalculator = Control(11355);        // "Calculatrice parlante"
inline constexpr int kInstructionDefine = Control(11356);    // "Définir la consigne"
inline constexpr int kInstructionRead = Control(11357);      // "Lecture vocale de la consigne"
inline constexpr int kOcr = Control(11358);                  // "OCR"
inline constexpr int kOcrSettings = Control(11359);          // "Configuration de l'OCR"
inline constexpr int kAppPdfReader = Control(11360);         // "Lecteur PDF"
inline constexpr int kAppEncyclopedia = Control(11361);      // "Encyclopédie junior"
inline constexpr int kAppSystemRecognition = Control(11362); // "Reconnaissance Windows"
} // namespace menuboxid

// The enlarged cursors (dialog 821): one radio per pointer, with its picture or animation.
namespace cursorid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(821);
inline constexpr int kKeepSystemPointers = Control(1630); // "Conserver les curseurs Windows"; also in 13313
// The radios of the pointer modes 0 (the system's pointers) to 29; there is no 1204.
inline constexpr std::array<int, 30> kRadios = {
    kKeepSystemPointers, Control(1189), Control(1190), Control(1191), Control(1192), Control(1193),
    Control(1194),       Control(1195), Control(1196), Control(1197), Control(1198), Control(1199),
    Control(1200),       Control(1201), Control(1202), Control(1203), Control(1205), Control(1206),
    Control(1207),       Control(1208), Control(1209), Control(1210), Control(1211), Control(1212),
    Control(1213),       Control(1214), Control(1215), Control(1216), Control(1217), Control(1218)};
// The picture beside the radio of each static pointer, modes 1 to 15.
inline constexpr std::array<int, 15> kStaticPictures = {Control(2875), Control(2879), Control(2883), Control(2887),
                                                        Control(2891), Control(2895), Control(2899), Control(2916),
                                                        Control(2917), Control(2918), Control(2919), Control(2920),
                                                        Control(2921), Control(2922), Control(2923)};
// The animated preview beside the radio of each animated pointer, modes 16 to 29.
inline constexpr std::array<int, 14> kAnimatedPreviews = {
    Control(2925), Control(2926), Control(2927), Control(2928), Control(2929), Control(2930), Control(2931),
    Control(2932), Control(2933), Control(2934), Control(2946), Control(2947), Control(2948), Control(2949)};
} // namespace cursorid

// ---- Word prediction's windows ----
// The abbreviations (dialog 203): the short forms in table order, the one being edited and its text.
namespace abbrevid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(203);
inline constexpr int kList = Control(13114);           // beside "Liste des abréviations"
inline constexpr int kShortForm = Control(13118);      // beside "Abréviation"
inline constexpr int kText = Control(13116);           // beside "Texte associé"
inline constexpr int kNew = Control(1175);             // "Nouvelle Abréviation"
inline constexpr int kSave = Control(2063);            // "Sauvegarder"
inline constexpr int kDeleteSelection = Control(2031); // "Supprimer la sélection"
inline constexpr int kDeleteAll = Control(2059);       // "Supprimer tout"
} // namespace abbrevid

// The on-screen keyboard settings (dialog 339).
namespace keyboardsetid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(339);
inline constexpr int kDwell = Control(2051); // "Click automatique temporisé"
inline constexpr int kDwellDelay = Control(1267);
inline constexpr int kScanning = Control(2054); // "Sélection par balayage"
inline constexpr int kScanDelay = Control(2095);
inline constexpr int kTurbo = Control(1296); // "Mode turbo"
// "Mise en évidence des caractères pouvant compléter le mot en cours"
inline constexpr int kHighlight = Control(1292);
inline constexpr int kSpeakTyping = Control(2097);         // "Lecture vocale de la frappe clavier"
inline constexpr int kReadLabels = Control(2044);          // "Propositions"
inline constexpr int kReadLetters = Control(1281);         // "Caractères alphanumériques  ( A-Z  0-9 )"
inline constexpr int kReadOthers = Control(1282);          // "Autres caractères"
inline constexpr int kReadNamed = Control(1283);           // "Touches de fontion"
inline constexpr int kShowPredictions = Control(2083);     // "Affichage des propositions"
inline constexpr int kAddSpace = Control(2088);            // "Ajout d'un espace après insertion"
inline constexpr int kFont = Control(2036);                // "Police"
inline constexpr int kTextColour = Control(1273);          // "Couleur du texte"
inline constexpr int kBackColour = Control(1275);          // "Couleur du fond"
inline constexpr int kAbbreviations = Control(1278);       // "Utiliser les abréviations"
inline constexpr int kManageAbbreviations = Control(2061); // "Gestion des abréviations"
inline constexpr int kDictionary = Control(1280);
inline constexpr int kAddWords = Control(2098);           // "Ajout des nouveaux mots au dictionnaire"
inline constexpr int kManageDictionaries = Control(1279); // "Gestion des dictionnaires"
inline constexpr int kSpellingCursor = Control(1288);     // "Verificateur orthographique"
inline constexpr int kSaveDefaults = Control(2068);       // "Sauvegarde par defaut"
} // namespace keyboardsetid

// The dictionary manager (dialog 13330).
namespace dictmgrid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(13330);
inline constexpr int kCombo = Control(1181); // beside "Sélection du dictionnaire"
inline constexpr int kText = Control(2056);
inline constexpr int kUpdate = Control(2060); // "Mise à jour du dictionnaire"
inline constexpr int kName = Control(1180);   // beside "Nom"
inline constexpr int kCreate = Control(2065); // "Créer"
inline constexpr int kDelete = Control(2032); // "Supprimer"
} // namespace dictmgrid

// The prediction settings (dialog 195): the suggestion list's colours, the options of the prediction and the numbering
// of the suggestion window.
namespace predictid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(195);
inline constexpr int kTextColour = Control(2029); // "Couleur du texte"
inline constexpr int kBackColour = Control(2058); // "Couleur du fond"
inline constexpr int kTextSample = Control(1151); // "Couleur du texte"
inline constexpr int kBackSample = Control(1152); // "Couleur du fond"
// "Utilisation de  la  touche Espace pour sélectionner la première suggestion"
inline constexpr int kSpaceSelects = Control(1163);
inline constexpr int kAbbreviations = Control(2079);    // "Utilisation des abréviations"
inline constexpr int kAddWords = Control(1183);         // "Ajout des nouveaux mots au dictionnaire"
inline constexpr int kKeypad = Control(1184);           // "Choix par pavé numérique ( 0-9 )"
inline constexpr int kHideNumbers = Control(1208);      // "Cacher la numérotation des suggestions"; also in 821
inline constexpr int kLimitFive = Control(2042);        // "limitation du  nombre de suggestions (5)"
inline constexpr int kSingleSuggestion = Control(2081); // "Mode suggestion unique"
inline constexpr int kNoRepeatList = Control(1193);     // "Ne pas reproposer la liste"; also in 821
inline constexpr int kNoRepeatFirst = Control(1195);    // "Ne pas reproposer le 1er mot de la liste"; also in 821
inline constexpr int kEndInText = Control(2050);        // "Proposition de la fin  du mot incluse dans le texte"
// "La liste est placée sous le texte en cours et se déplace en suivant la frappe"
inline constexpr int kFollowCaret = Control(2085);
inline constexpr int kSpellWhileTyping = Control(2086); // "Vérifier l'orthographe en cours de frappe"
inline constexpr int kSynthesis = Control(1159);        // "Paramètrage"
inline constexpr int kListFont = Control(2062);         // "Police"
inline constexpr int kEditFont = Control(1158);         // "Police"
inline constexpr int kDictionaryCombo = Control(1207);  // also in 821
} // namespace predictid

// The suggestion list (dialog 134).
namespace suggestid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(134);
inline constexpr int kList = Control(1054);
inline constexpr int kNextPage = Control(1056);      // ">>"
inline constexpr int kPreviousPage = Control(1057);  // "<<"
inline constexpr int kNextRow = Control(1059);       // ">"
inline constexpr int kPreviousRow = Control(1058);   // "<"
inline constexpr int kLabelF10 = Control(1185);      // "F1  F2  F3  F4  F5  F6  F7  F8  F9  F10"
inline constexpr int kLabelF5 = Control(1188);       // "F1      F2      F3      F4      F5"
inline constexpr int kLabelDigits10 = Control(1186); // "0 1 2 3  4  5  6  7  8  9"
inline constexpr int kLabelDigits5 = Control(1187);  // "0       1       2      3      4"
inline constexpr int kSpeak = Control(2034);         // "Lire la suggestion"
inline constexpr int kNoAction = Control(2066);
} // namespace suggestid

// The spelling suggestions (dialog 762).
namespace spellid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(762);
inline constexpr int kContext = Control(1438);     // beside "Mot non présent dans le dictionnaire"
inline constexpr int kSuggestions = Control(1439); // beside "Suggestions"
inline constexpr int kIgnore = Control(13067);     // "Ignorer"
inline constexpr int kIgnoreAll = Control(1442);   // "Ignorer tout"
inline constexpr int kCorrect = Control(1440);     // "Corriger"
inline constexpr int kCorrectAll = Control(1441);  // "Corriger tout"
inline constexpr int kAddWord = Control(1154);     // "Ajouter au dictionnaire"; also in 470, 491, 492, 700
inline constexpr int kSpeakWord = Control(13122);  // "Lire le mot"
} // namespace spellid

// The new words to add (dialog 364).
namespace addwordid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(364);
inline constexpr int kWord = Control(1290);
inline constexpr int kPriority = Control(1291); // beside "Priorité"
inline constexpr int kAdd = Control(2069);      // "Ajout"
} // namespace addwordid

// The context menu of the suggestion list (menu 196).
namespace suggestmenuid {
using morello2_templates::Control;
inline constexpr int kMenu = Control(196);
inline constexpr int kConfigure = Control(2011);      // "Configurer l'application"
inline constexpr int kLoadConfig = Control(13002);    // "Charger une configuration"
inline constexpr int kSaveConfig = Control(199);      // "Sauver la configuration"
inline constexpr int kDictionaries = Control(198);    // "Gérer les dictionnaires"
inline constexpr int kAbbreviations = Control(13334); // "Gérer les abréviations"
inline constexpr int kOpenEditor = Control(13011);    // "Ouvrir le traitement de texte"
inline constexpr int kHide = Control(2012);           // "Masquer le dictionnaire"
inline constexpr int kQuit = Control(13003);          // "Quitter"
} // namespace suggestmenuid

// The head of the editor's context menu on an unknown word (menu 96); the suggestions follow in code.
namespace unknownwordmenuid {
using morello2_templates::Control;
inline constexpr int kMenu = Control(96);
inline constexpr int kIgnore = Control(11007);  // "Ignorer"
inline constexpr int kAddWord = Control(11010); // "Ajouter au dictionnaire"
} // namespace unknownwordmenuid

// The word tools of the editor's context menu (menu 97), also the ribbon's "Mots" buttons and its "Insérer une note
// vocale"; cut, copy and paste are viewcmd's, the audio recording the ribbon's.
namespace wordtoolsmenuid {
using morello2_templates::Control;
inline constexpr int kMenu = Control(97);
inline constexpr int kSpeakWord = Control(12019);       // "Lecture vocale du mot"
inline constexpr int kSpellWord = Control(12009);       // "Lecture du mot avec épellation"
inline constexpr int kSyllableWord = Control(12012);    // "Lecture du mot syllabe/syllabe"
inline constexpr int kInsertVoiceNote = Control(12017); // "Insérer une note vocale"
inline constexpr int kEncyclopedia = Control(12015);    // "Mot sélectionné-> Vikidia : encyclopédie junior"
inline constexpr int kSearch = Control(12011);          // "Mot sélectionné-> Recherche Google"
inline constexpr int kImages = Control(12010);          // "Mot sélectionné-> Recherche Google (Images)"
inline constexpr int kDefinition = Control(12013);      // "Définition du mot"
inline constexpr int kSynonyms = Control(12014);        // "Synonymes du mot"
} // namespace wordtoolsmenuid

// The dictation bar's context menu (menu 815).
namespace dictbarmenuid {
using morello2_templates::Control;
inline constexpr int kMenu = Control(815);
inline constexpr int kSoundPanel = Control(30921); // "Ouvrir le panneau d'enregistrement de Windows"
} // namespace dictbarmenuid

// ---- The speech, dictation, tool and document windows ----
// The Voxygen voices window (dialog 805).
namespace voxid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(805);
} // namespace voxid

// The reading bar (dialog 13000).
namespace readbarid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(13000);
inline constexpr int kRead = Control(1092);          // "Démarrer la lecture vocale du texte"
inline constexpr int kStop = Control(1093);          // "Arrêter la lecture"
inline constexpr int kRepeat = Control(1094);        // "Relire le dernier passage lu"
inline constexpr int kReadClipboard = Control(1095); // "Lire le contenu du presse-papiers"
inline constexpr int kRecordWave = Control(1098); // "Enregistrer le texte sélectionné dans un fichier audio (*.wav)"
inline constexpr int kSettings = Control(1100);   // "Paramètres de la synthèse vocale"
inline constexpr int kWord = Control(1103);       // "Ouvrir ou fermer Microsoft Word"
inline constexpr int kMinimise = Control(1219);   // "Réduire la barre de lecture"
inline constexpr int kMinimise2 = Control(1733);  // "Réduire la barre de lecture"
inline constexpr int kOpenEditorOnRead = Control(1221); // "Ouvrir l'éditeur au démarrage de la lecture (oui / non)"
inline constexpr int kPause = Control(1242);            // "Mettre la lecture en pause ou la reprendre"
inline constexpr int kGoToStart = Control(1243);        // "Revenir au début du texte"
inline constexpr int kShrink = Control(1297);           // "Agrandir ou réduire la barre"
inline constexpr int kZoomOut = Control(1378);          // "Réduire le zoom de l'application au premier plan"
inline constexpr int kZoomIn = Control(1379);           // "Agrandir le zoom de l'application au premier plan"
inline constexpr int kOcr = Control(13182);             // "Reconnaissance de texte (OCR) d'une zone de l'écran"
inline constexpr int kProfileCombo = Control(13215);    // "Profil appliqué au texte déplacé avec la cible"
// "Faites glisser la cible sur une fenêtre pour y appliquer le profil sélectionné"
inline constexpr int kTarget = Control(13218);
inline constexpr int kDictation = Control(13224); // "Dictée vocale"
inline constexpr int kDictationProgress = Control(13228);
inline constexpr int kHiddenBox = Control(1117); // a box without caption, kept in the configuration file
} // namespace readbarid

// The sound recorder (dialog 683).
namespace recorderid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(683);
inline constexpr int kStatus = Control(1389);
inline constexpr int kPath = Control(1735);        // beside "Sélection du fichier son ( .wav )"
inline constexpr int kChooseFile = Control(13066); // "Choisir un fichier"
inline constexpr int kPosition = Control(13071);   // beside "Lecture d'un fichier audio"
inline constexpr int kPlay = Control(1394);        // "Lecture"
inline constexpr int kPause = Control(1393);       // "Pause"
inline constexpr int kStop = Control(1397);        // "Arrêt"
inline constexpr int kRecord = Control(13090);     // "Enregistrer / arrêter l'enregistrement"
} // namespace recorderid

// The voice note recorder (dialog 766).
namespace voicenoteid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(766);
inline constexpr int kRecordButton = Control(13126);
} // namespace voicenoteid

// The dictation bar (dialog 457).
namespace dictbarid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(457);
inline constexpr int kStartDictation = Control(1346); // "Démarrer la dictée par reconnaissance vocale"
// "Démarrer le processus de commandes système par reconnaissance vocale"
inline constexpr int kStartCommands = Control(13089);
// "Copie automatique du contenu de l'interface Quenmar vers une autre application"
inline constexpr int kTarget = Control(13082);
inline constexpr int kSettings = Control(1361); // "Ouvrir l'interface de configuration de la reconnaissance vocale"
inline constexpr int kManual = Control(1362);   // "Ouvrir la documentation de la reconnaissance vocale"
inline constexpr int kHide = Control(1348);
inline constexpr int kMinimise = Control(1349);
inline constexpr int kLevel = Control(13226);
} // namespace dictbarid

// The talking calculator (dialog 108).
namespace calcid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(108);
inline constexpr int kExpressionLine = Control(1255);
inline constexpr int kResultLine = Control(1260);
inline constexpr int kFirstDigit = Control(300);
inline constexpr int kPlus = Control(310);
inline constexpr int kMinus = Control(311);
inline constexpr int kMultiply = Control(312);
inline constexpr int kDivide = Control(313);
inline constexpr int kPoint = Control(314);
inline constexpr int kChangeSign = Control(315);  // "Changer le signe"
inline constexpr int kParenthesis = Control(316); // "Parenthèse"
inline constexpr int kErase = Control(318);       // "Effacer le dernier caractère"
inline constexpr int kClear = Control(319);       // "Tout effacer"
inline constexpr int kEquals = Control(320);
inline constexpr int kMemoryClear = Control(321);  // "Effacer la mémoire"
inline constexpr int kMemoryRecall = Control(322); // "Rappeler la mémoire"
inline constexpr int kMemoryMinus = Control(323);  // "Retirer de la mémoire"
inline constexpr int kMemoryPlus = Control(324);   // "Ajouter à la mémoire"
inline constexpr int kSayAgain = Control(325);     // "Répéter le dernier calcul"
inline constexpr int kCopyToggle = Control(326);   // "Écrire les calculs dans le texte"
inline constexpr int kSpeechToggle = Control(327); // "Calculatrice parlante"
inline constexpr int kClose = Control(1274);       // "Fermer"
inline constexpr int kMinimise = Control(1277);    // "Réduire"
} // namespace calcid

// The magnifier window (dialog 752).
namespace magnifierid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(752);
inline constexpr int kStart = Control(13102);    // "Démarrer la loupe"
inline constexpr int kSettings = Control(13104); // "Paramétrage de la loupe"
} // namespace magnifierid

// The prompter (dialog 700).
namespace prompterid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(700);
inline constexpr int kText = Control(1400);
inline constexpr int kSpeed = Control(1212);        // also in 765, 821
inline constexpr int kPlay = Control(1401);         // "Faire défiler le texte"
inline constexpr int kStop = Control(1402);         // "Arrêter le défilement"
inline constexpr int kOpenSettings = Control(1403); // "police, couleurs, interlignes.."
inline constexpr int kRewind = Control(1404);       // "Revenir au début"
inline constexpr int kOpenFile = Control(1407);     // "Ouvrir un fichier"
// "Utiliser les paramètres de Quenmar    ( police et couleur du texte)"; also in 931
inline constexpr int kUseEditorSettings = Control(1053);
inline constexpr int kTransfer = Control(1154); // "Transférer le texte de Quenmar"; also in 470, 491, 492, 762
} // namespace prompterid

// The prompter's colours and font (dialog 13034).
namespace promptercolourid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(13034);
inline constexpr int kBackgroundButton = Control(1405); // "couleur fond"
inline constexpr int kBackgroundSwatch = Control(1736);
inline constexpr int kTextButton = Control(1406); // "couleur police"
inline constexpr int kTextSwatch = Control(13061);
inline constexpr int kFont = Control(1153);        // "Police"
inline constexpr int kLineSpacing = Control(1410); // beside "Interlignes"
inline constexpr int kCharSpacing = Control(1408); // beside "Espacement des caractères"
} // namespace promptercolourid

// The OCR settings (dialog 362).
namespace ocrid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(362);
inline constexpr int kQuality = Control(13193);      // quality, kept in the configuration only
inline constexpr int kLanguage = Control(13185);     // language, shown only with the marker file "cext7"
inline constexpr int kLanguageLabel = Control(1732); // "Langue"
inline constexpr int kAutoLaunch = Control(13194);   // start by itself after the mouse has been still; also in 13046
inline constexpr int kLaunchDoubleClick = Control(13188); // "Double clic"
inline constexpr int kLaunchRightButton = Control(13191); // "Bouton droit souris"
inline constexpr int kCancelEscape = Control(13190);      // "Touche "Esc""
inline constexpr int kCancelRightButton = Control(13189); // "Bouton droit souris"
inline constexpr int kNewWindowEachTime = Control(13196); // "Ouvrir une nouvelle fenêtre à chaque appel de l'OCR"
// "Ajouter au contenu ( ne pas effacer le texte existant dans la fenêtre OCR )"
inline constexpr int kAppendToText = Control(13198);
inline constexpr int kAdaptToProfile = Control(1537); // adapt the text to the chosen profile
// keep the editor out of sight (several selections in a text)
inline constexpr int kKeepEditorHidden = Control(13201);
} // namespace ocrid

// The speech recognition failure window (dialog 492).
namespace recofailid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(492);
inline constexpr int kMessage = Control(1374);
// "Panneau de configuration ( Test micro )"; also in 470, 491, 700, 762
inline constexpr int kOpenSettings = Control(1154);
} // namespace recofailid

// The image OCR window (dialog 776).
namespace ocrimageid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(776);
inline constexpr int kSelectZone = Control(1519);    // runs a zone selection over a frozen picture of the screen
inline constexpr int kOpenSettings = Control(13180); // shows the OCR settings
} // namespace ocrimageid

// The software update window (dialog 13046).
namespace updateid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(13046);
inline constexpr int kPicture = Control(13194); // also in 362
inline constexpr int kProgress = Control(13161);
inline constexpr int kNewVersion = Control(13186);
inline constexpr int kYes = Control(13165);      // "Oui"
inline constexpr int kNo = Control(13163);       // "Non"
inline constexpr int kOk = Control(13167);       // "OK"
inline constexpr int kClose = Control(2004);     // "Fermer"
inline constexpr int kCancel = Control(13187);   // "Annuler"
inline constexpr int kSiteIcon = Control(13192); // "Le site de Tellaro"
} // namespace updateid

// The web page import (dialog 820).
namespace webimportid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(820);
inline constexpr int kAddress = Control(1594);     // beside "Adresse web"
inline constexpr int kClear = Control(1596);       // "Effacer"
inline constexpr int kLoad = Control(1653);        // "Charger la page web"
inline constexpr int kRemoveLinks = Control(1599); // "Supprimer les liens HTML"
inline constexpr int kTextOnly = Control(1598);    // "Récupérer seulement le texte ( non formaté )"
} // namespace webimportid

// The web browser (dialog 166).
namespace browserid {
using morello2_templates::Control;
inline constexpr int kDialog = Control(166);
// "Fermer"; also in 103, 13034, 362, 444, 470, 491, 683, 753, 759, 762, 765, 820, 821
inline constexpr int kClose = Control(1);
inline constexpr int kAddress = Control(1073);
inline constexpr int kGo = Control(2028);                // "Go"
inline constexpr int kBack = Control(1078);              // "<<"
inline constexpr int kForward = Control(1079);           // ">>"
inline constexpr int kStop = Control(2038);              // "Stop"
inline constexpr int kOpenFile = Control(1081);          // "Ouvrir fichier"
inline constexpr int kTransferFormatted = Control(1074); // ">>Transférer la sélection ( avec formatage )"
inline constexpr int kTransferPlain = Control(1075);     // ">>Transférer la sélection  ( sans formatage )"
inline constexpr int kPlaceholder = Control(1090);
} // namespace browserid
