// Morello2's window, control and command ids, each named once here; code uses the names, never the numbers.
//
// A control id is written Control(n): n must be an id of one of the program's dialog or menu templates
// (resources/morello2), or the build stops, so a name cannot point at a control that no template has. Command
// ids belong to the ribbon, the menus and the accelerators that the frame builds in code; a command that nothing
// handles and that no ribbon element or menu item carries is reported when it is sent (and stops a test run).
#pragma once

#include "morello2_template_ids.h"
#include "platform/ui/template_ids.h"

namespace morello2_ids {
consteval int Control(int id) {
    return platform::ui::TemplateId(morello2_templates::kIds, id);
}
} // namespace morello2_ids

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

// The speech synthesis settings (dialog 931).
namespace synthid {
using morello2_ids::Control;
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
using morello2_ids::Control;
inline constexpr int kDialog = Control(103);
inline constexpr int kTextColour1 = Control(13097), kTextColour2 = Control(13099), kTextColour3 = Control(13101);
inline constexpr int kBackColour1 = Control(13103), kBackColour2 = Control(13105), kBackColour3 = Control(13107);
inline constexpr int kMode = Control(1314), kSeparator = Control(1399);
inline constexpr int kSilentLetters = Control(2052), kEndingsOnly = Control(13057), kColourSyllables = Control(2099);
inline constexpr int kSplitDoubles = Control(2089), kInsertSeparators = Control(2084), kKeepIrregular = Control(13175);
inline constexpr int kRun = Control(1315), kReset = Control(13178), kClose = Control(1581);
inline constexpr int kLineNumbering = Control(2039);
} // namespace cfgid
