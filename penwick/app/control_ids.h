// Penwick's window, control and command ids, each named once here; code and tests use the names, never the
// numbers.
//
// A control id is written Control(n): n must be an id of one of Penwick's dialog or menu templates
// (resources/penwick, listed by the build in the generated header penwick_template_ids.h), or the build stops, so a
// name cannot point at a control that no template has. The windows Penwick builds in code (the colouring settings, the
// sound choice, the reading bars, the editor frame's tool bar) and the commands of its menus and accelerators have no
// template: their ids are plain numbers, named here all the same. A window class takes the names of its template from
// its Ids structure.
#pragma once

#include "penwick_template_ids.h"

namespace penwick {

// ---- commands ----

// Command ids the view handles (menus, accelerators and the suggestion window's buttons).
namespace viewcmd {
using penwick_templates::Control;
inline constexpr int kChooseSuggestion1 = 3001; // 3001 .. 3011: choose suggestion 1 .. 11
inline constexpr int kChooseSuggestion11 = 3011;
inline constexpr int kIgnore3013 = 3013, kClearSuggestions = 3014, kIgnore3015 = 3015;
inline constexpr int kShowSuggestionWindow = 32801, kConfigure = 32807, kSpeechSettings = 32790;
inline constexpr int kShowConfig = 32794, kOpenUrl = 167, kReadingBar = 153, kComplexSounds = 32779;
inline constexpr int kCloseEditor = 2002, kAbout = 57664, kRecentFile = 57616;
// The reading tags of the editor's context menu (menu 202): 161 and 170 .. 175 insert a tag; 158 hides the
// tags, 159 shows them, 160 removes them. 32808 closes nothing.
inline constexpr int kContextMenu = Control(202);
inline constexpr int kInsertStopTag = Control(161), kInsertPauseTag1 = Control(170), kInsertPauseTag2 = Control(171);
inline constexpr int kInsertPauseTag5 = Control(172), kInsertPauseTag10 = Control(173);
inline constexpr int kInsertPauseTag20 = Control(174), kInsertPauseTag30 = Control(175);
inline constexpr int kHideTags = Control(158), kShowTags = Control(159), kRemoveTags = Control(160);
inline constexpr int kIgnoreClose = 32808;
} // namespace viewcmd

// Reading commands of the editor and of the reading tool bar.
namespace readcmd {
inline constexpr int kStopReading = 32777, kStartReading = 32784, kGoToTextStart = 32788;
inline constexpr int kRepeatLastReading = 32791, kReadNextTextRun = 32792, kReadNextWord = 32802;
inline constexpr int kSpellNextWord = 32803, kRecordToWav = 32804;
} // namespace readcmd

// The editor's colouring commands.
namespace colourcmd {
inline constexpr int kCutSyllables = 32772; // "coupure syllabique"
inline constexpr int kComplexSounds = 32787;
inline constexpr int kLines2 = 32793, kLines3 = 32799;
inline constexpr int kVowelsConsonants = 32783;
inline constexpr int kResetColours = 32781;
inline constexpr int kSet1 = 32778, kSet2 = 32782, kSet3 = 32786;
} // namespace colourcmd

// The editor's formatting commands.
namespace fmtcmd {
inline constexpr int kBold = 32812, kItalic = 32813, kUnderline = 32814;
inline constexpr int kAlignLeft = 32815, kAlignCenter = 32816, kAlignRight = 32817;
inline constexpr int kIndentMore = 32818, kIndentLess = 32819, kLineSpacing = 32820;
inline constexpr int kBullets = 32823, kNumbered = 32824, kTextColour = 32810, kFont = 32774;
} // namespace fmtcmd

// The editor's file commands.
namespace doccmd {
inline constexpr int kOpenTextOrRtf = 57601, kOpenPdfAsText = 4169, kOpenPdfWithReader = 4170;
inline constexpr int kOpenPdfWithAcrobat = 4171, kOpenProject = 136, kSaveProject = 137;
inline constexpr int kSaveAsText = 2000, kSaveAsRtf = 2001;
} // namespace doccmd

// ---- windows made from a template ----

// The about box (dialog 100).
inline constexpr int kAboutDialog = penwick_templates::Control(100);

// The names of each window's template, which its class takes as a base.
namespace templateids {
using penwick_templates::Control;

// The suggestion window (dialog 134) and the commands of its menu (196, made in code).
struct SuggestionWindowIds {
    static constexpr int kTemplateId = Control(134);
    static constexpr int kList = Control(1054);
    static constexpr int kLabelF10 = Control(1185), kLabelDigits10 = Control(1186), kLabelDigits5 = Control(1187),
                         kLabelF5 = Control(1188);
    static constexpr int kNextPage = Control(1056), kPreviousPage = Control(1057), kPreviousLine = Control(1058),
                         kNextLine = Control(1059);
    static constexpr int kOnOff = Control(1154), kEditorBar = Control(1228), kOffBar = Control(1229),
                         kDictionary = Control(1225);
    static constexpr int kManual = Control(1213), kOpenEditor = Control(2003), kSettings = Control(1215),
                         kDictionaries = Control(1219);
    static constexpr int kReadAll = Control(1223), kHide = Control(1217), kQuit = Control(1218);
    static constexpr int kCompletion = Control(1127), kPreviousWord = Control(1129);
    static constexpr int kNoActionCheck = Control(1053);
    // Menu 196 and its commands.
    static constexpr int kMenuId = 196;
    static constexpr int kCmdConfigure = 197, kCmdLoadConfig = 200, kCmdSaveConfig = 199, kCmdDictionaries = 198;
    static constexpr int kCmdAbbreviations = 214, kCmdOpenEditor = 215, kCmdMinimise = 206, kCmdQuit = 205;
};

// The settings of the suggestions (dialog 195).
struct SuggestionSettingsIds {
    static constexpr int kTemplateId = Control(195);
    static constexpr int kTextColour = Control(1048), kBackColour = Control(1153), kTextSwatch = Control(1151),
                         kBackSwatch = Control(1152);
    static constexpr int kListFont = Control(1154), kTextFont = Control(1158), kSpeechSettings = Control(1159);
    static constexpr int kSpaceSelectsFirst = Control(1163), kInsertWithSpace = Control(1216);
    static constexpr int kNoRepeatList = Control(1193), kNoRepeatFirst = Control(1195),
                         kSingleSuggestion = Control(1194);
    static constexpr int kLimitFive = Control(1053), kKeypad = Control(1184), kHideNumbering = Control(1208);
    static constexpr int kFollowCaret = Control(1197), kSpellWhileTyping = Control(1199),
                         kAbbreviations = Control(1176), kAddWords = Control(1183);
    static constexpr int kInlineCompletion = Control(1120), kDictionaryOff = Control(1234), kKeypadPlus = Control(1236);
    static constexpr int kReadNumber = Control(1237), kDictionaryCombo = Control(1207);
    static constexpr int kManageAbbreviations = Control(1220), kManageDictionaries = Control(1221),
                         kSaveDefault = Control(1222);
};

// The abbreviations (dialog 203).
struct AbbreviationsIds {
    static constexpr int kTemplateId = Control(203);
    static constexpr int kList = Control(1172), kDeleteSelection = Control(1048), kDeleteAll = Control(1153);
    static constexpr int kKey = Control(1125), kNew = Control(1175), kAdd = Control(1154), kText = Control(1174);
};

// The new word of a dictionary (dialog 204).
struct AddWordIds {
    static constexpr int kTemplateId = Control(204);
    static constexpr int kWord = Control(1177), kAdd = Control(1154), kPriority = Control(1178);
};

// The user dictionaries (dialog 207).
struct DictionariesIds {
    static constexpr int kTemplateId = Control(207);
    static constexpr int kCombo = Control(1181), kDelete = Control(1048), kEditor = Control(1125),
                         kUpdate = Control(1153), kName = Control(1180), kCreate = Control(1154);
};

// The web browser window (dialog 166).
struct BrowserIds {
    static constexpr int kTemplateId = Control(166);
    static constexpr int kClose = Control(1), kAddress = Control(1073), kGo = Control(1048), kBack = Control(1078),
                         kForward = Control(1079), kStop = Control(1049), kOpenFile = Control(1081),
                         kTransferFormatted = Control(1074), kTransferPlain = Control(1075),
                         kPlaceholder = Control(1090);
};

} // namespace templateids
using templateids::AbbreviationsIds;
using templateids::AddWordIds;
using templateids::BrowserIds;
using templateids::DictionariesIds;
using templateids::SuggestionSettingsIds;
using templateids::SuggestionWindowIds;

// ---- windows made in code ----

// The editor frame's tool bar: the font name and size combos.
struct EditorFrameIds {
    static constexpr int kFontCombo = 3016, kSizeCombo = 3017;
};

// The colouring settings.
struct ColouringSettingsIds {
    static constexpr int kDoubleLineSpacing = 1045, kDoubleSpaces = 1046, kLineNumbering = 1053;
    // The colour buttons of the syllables' text and highlight, and the boxes that show each colour.
    static constexpr int kText1 = 1000, kText2 = 1001, kText3 = 1004;
    static constexpr int kHighlight1 = 1002, kHighlight2 = 1003, kHighlight3 = 1010;
    static constexpr int kText1Edit = 1005, kText2Edit = 1006, kText3Edit = 1009;
    static constexpr int kHighlight1Edit = 1007, kHighlight2Edit = 1008, kHighlight3Edit = 1011;
};

// The choice of complex sounds.
struct SoundChoiceIds {
    static constexpr int kSelectAll = 1041, kDeselectAll = 1042;
    // The box of each complex sound, by sound number (1 .. 34): "an", "on", "eu", "gn" ...
    static constexpr int kSoundBoxes[34] = {1044, 1016, 1025, 1033, 1007, 1017, 1026, 1034, 1008, 1018, 1027, 1035,
                                            1009, 1019, 1028, 1036, 1010, 1020, 1029, 1037, 1011, 1021, 1030, 1038,
                                            1012, 1022, 1031, 1039, 1013, 1023, 1032, 1040, 1014, 1024};
};

// "Parametres du synhétiseur vocal" (object names "<kind><id>").
struct SpeechSettingsIds {
    static constexpr int kVoice = 1049, kRate = 1051, kLetterPause = 1053, kSpellingGroup = 1101, kVolume = 1050;
    static constexpr int kFollowGroup = 1102, kFollowText = 1052, kFollowColour = 1048, kFollowColourEdit = 1210;
    static constexpr int kReadCharacter = 1199, kReadWord = 1120, kSpell = 1164, kSentence = 1165;
};

// The second reading bar: the word box and its check box.
struct WordBarIds {
    static constexpr int kWordBox = 1116, kShowWord = 1117;
};

// The pictures of the reading tool bar (object names "picture<id>").
namespace readingbarid {
inline constexpr int kGoToTextStart = 1062, kStartReading = 1063, kStopReading = 1064, kRepeatLastReading = 1065;
inline constexpr int kReadNextWord = 1066, kRecord = 1067, kReadLine = 1068, kSpellNextWord = 1070;
} // namespace readingbarid

} // namespace penwick
