// The editor's rules that need no window: save names, the school-bag folder, indent stops, numbering styles,
// line and letter spacing steps, font-size limits, the page margin and the margin-marker bars.
#pragma once

#include "platform/richedit/formats.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// ---- file names ----

// The name an RTF save writes to: ".rtf" is appended unless the name contains a "." that is not its first
// character, has more than 3 characters and ends in lower-case "rtf".
std::string RtfSaveName(std::string_view path);

// The name a save as text writes to: ".txt" appended unless the name ends in ".txt" (in any case).
std::string TextSaveName(std::string_view path);

// The default folder of the save dialogs: "<program folder>/Mon cartable/" when it exists, otherwise
// "Mon cartable/" at the root of the program folder's file system; empty when neither exists.
std::string SchoolBagFolder(std::string_view appFolder);

// The document name a save-as gives: the file name with its extension cut when the fourth character from the
// end is a ".".
std::string DocumentNameFromFileName(std::string_view fileName);

// The text file of a project: its settings file's full path followed by ".rtf".
std::string ProjectTextPath(std::string_view projectPath);

// ---- paragraphs ----

inline constexpr int kIndentStep = 640;     // twips between two indent stops
inline constexpr int kIndentStopCount = 32; // stops at 640 x 1 .. 640 x 32
inline constexpr int kLastIndentStop = kIndentStep * kIndentStopCount;

// The smallest stop above indent; nothing when indent is at or beyond the last stop.
std::optional<int> NextIndentStop(int indent);
// The largest stop below indent, or 0 when there is none.
int PreviousIndentStop(int indent);

// Numbering of SetNumbering's type 1 to 7: the kind and the style; any other type is "none".
struct NumberingStyle {
    int numbering = platform::kPfnNone;
    int style = platform::kPfnsPeriod;
};
NumberingStyle NumberingForType(int type);

// Line spacing in twentieths of a line for line-spacing item 0 to 3 (1 to 4 lines); other items single.
int LineSpacingForItem(int item);
// The line-spacing item of a spacing in twentieths (40, 60, 80 give 1, 2, 3; anything else 0).
int LineSpacingItem(int twentieths);

// ---- characters ----

// Letter spacing in twips of the presets 1 to 5 (the style files "cext1" to "cext5").
inline constexpr std::array<int, 5> kCharSpacingPresets = {0, 36, 60, 98, 158};
// The preset a number names: 1 to 5, any other number 1.
int CharSpacingPresetNumber(int preset);
// Item of the spacing combo from the selection's spacing, as the combo sync does it (36, 60, 98, 158 give
// items 1 to 4) and as the format-controls update does it (36, 60, 98, 188 give items 1 to 4).
int CharSpacingItemForSync(int spacing);
int CharSpacingItemForControls(int spacing);

// A font size in twips typed in the size combo is taken when it is 1 to 1638 points.
bool IsValidFontSizeTwips(int twips);
// The same bound in points, for sizes read from the settings files.
bool IsValidFontSizePoints(int points);

// The reading fonts, which do not become g_lastStandardFontName.
bool IsReadingFont(std::string_view face);

// ---- page view and margin markers ----

// Left offset of the text in the A4 page view for a view of width pixels: max(70, (width - 720) / 2).
int PageMargin(int width);

// The margin bars, 7 pixels wide from y = 0 to 1000: x of the green (left) and red (right) bars.
struct MarginBars {
    int greenLeft = 0, greenRight = 0;
    int redLeft = 0, redRight = 0;
};
// formatLeft: left edge of the formatting rectangle; clientWidth and clientRight: the view's client area.
MarginBars MarginBarsFor(bool a4PageView, int formatLeft, int clientWidth, int clientRight);

// The item of the word-spacing combo (0 to 3 for gaps of 1 to 4 spaces) that the paragraph around pos in text
// shows: its most frequent gap between words, 0 when it has none.
int WordSpacingItemAround(std::string_view text, int pos);
