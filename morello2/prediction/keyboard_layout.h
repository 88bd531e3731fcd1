// The layout of the on-screen keyboard: its French AZERTY keys row by row, what each key shows in each state,
// the pictures of the second layer and the names read aloud.
#pragma once

#include <string_view>
#include <vector>

inline constexpr int kFirstKeyId = 500;
inline constexpr int kKeyboardKeyCount = 81;        // controls 500 to 580
inline constexpr int kFirstPredictionLabelId = 581; // 581 to 585
inline constexpr int kPredictionLabelCount = 5;
inline constexpr int kAddWordPictureId = 586;
inline constexpr int kTurboPictureId = 587;
inline constexpr int kKeyboardButtonCount = 88; // keys, labels and the two pictures

// Control ids of the keys the program handles by name.
namespace keyid {
inline constexpr int kAmpersand = 526, kEAcute = 527, kQuote = 528, kApostrophe = 529, kParen = 530, kHyphen = 531,
                     kEGrave = 532, kUnderscore = 533, kCCedilla = 534, kAGrave = 535, kCloseParen = 536, kEquals = 537;
inline constexpr int kBackspace = 538, kEnter = 539, kSquare = 540, kTab = 541, kCapsLock = 542, kShift = 543;
inline constexpr int kLess = 544, kComma = 545, kPoint = 546, kColon = 547, kExclamation = 548, kCircumflex = 549,
                     kDollar = 550, kUGrave = 551, kStar = 552, kHidden = 553;
inline constexpr int kLeft = 554, kUp = 555, kRight = 556, kDown = 557, kF1 = 558, kF12 = 569;
inline constexpr int kCtrl = 570, kWindows = 571, kAlt = 572, kAltGr = 573, kSpace = 574, kEscape = 575, kDelete = 576,
                     kHome = 577, kEnd = 578, kPageDown = 579, kPageUp = 580;
} // namespace keyid

// What a key shows: the text of its first layer, with the effective shift, and on the digit row's second layer
// (UTF-8; empty when the state shows nothing of its own).
struct KeyFace {
    const char* normal;
    const char* shifted;
    const char* digitLayer;
};
// The face of key index (0 to 80); a blank face outside.
KeyFace KeyFaceOf(int index);
// The second-layer character of a letter key (0 a to 25 z) as shown (lower case) and its two pictures; "" and 0
// for a and z, which keep their first-layer letter.
const char* AltLayerLetterLabel(int letter);
int AltLayerLetterPicture(int letter, bool hover);
// The letter whose second-layer picture this is, -1 when none.
int LetterOfAltLayerPicture(int pictureId);

// The rows of the keyboard from the top, each as control ids left to right: row 0 is the prediction labels, rows
// 1 to 6 the keys (the scanning offers them in this order).
const std::vector<std::vector<int>>& KeyboardRows();
// The width of a key in key widths (1 for most keys).
double KeyWidthUnits(int id);

// True for the keys of the latching modifiers (caps lock, Shift, Ctrl, Alt, AltGr).
bool IsLatchKey(int id);
