// The state of the editor's reading tools: the zoom steps of the editor views, the font of the Font command, the
// font of the suggestion lists and the flag of the last mouse click.
#pragma once

#include <array>
#include <string>

// The nine zoom steps of the editor views: the factor is numerator / denominator.
struct ZoomStep {
    int numerator;
    int denominator;
};
inline constexpr std::array<ZoomStep, 9> kZoomSteps{
    {{1, 5}, {2, 5}, {6, 10}, {8, 10}, {1, 1}, {5, 4}, {16, 10}, {25, 10}, {5, 1}}};
inline constexpr int kZoomStartStep = 4;
inline constexpr int kZoomLastStep = static_cast<int>(kZoomSteps.size()) - 1;
// The zoom step of every editor view, 0 to 8; not saved.
extern int g_textZoomIndex;

// The margins of the formatting rectangle at a zoom step, in pixels: the text keeps the same margins on the
// screen whatever the zoom (50 and 35 pixels at factor 1).
struct ZoomMargins {
    int side; // left, and right from the client area's right edge
    int top;
};
ZoomMargins MarginsOfZoomStep(int step);

// The font the Font command's dialog opens with: the last one chosen (Arial 12 at start).
struct FontCommandFormat {
    std::string faceName = "Arial"; // 1252
    int height = 240;               // twips
};
extern FontCommandFormat g_fontCommandFormat;

// The font description of the suggestion lists' dialog: the face and size come from the suggestion window's font
// each time; the weight keeps what the previous choice left.
struct SuggestionListFont {
    std::string faceName; // 1252
    int points = 0;
    int weight = 0; // 0: not chosen yet
};
extern SuggestionListFont g_suggestionListLogFont;

// Set to 1 by every mouse button of the editor; other code reads and clears it.
extern int g_mouseClicked;

// Puts the group back to its start values (tests).
void ResetReadingToolsState();
