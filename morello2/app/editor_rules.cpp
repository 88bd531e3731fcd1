// The editor's rules that need no window: save names, indent stops, numbering, spacing steps, page margin.
#include "morello2/app/editor_rules.h"

#include "platform/system/cp1252.h"
#include "platform/system/paths.h"

#include <algorithm>
#include <filesystem>

// Computes the editor's small decisions from plain values: a path becomes a save name, an indent
// the next tab position, a combo item a spacing, a view width a margin. No state is kept, so the
// functions can be called in any order; SchoolBagFolder alone also looks at the disk. The two
// indent functions walk the same 640-twip grid in opposite directions, and the two line-spacing
// functions read one table both ways. Input outside a table gets a default instead of an error.
std::string RtfSaveName(std::string_view path) {
    // Only the file's own name counts: a folder such as "./SAUVEGARDE_TRAVAIL/" must not pass for its dot.
    const auto slash = path.find_last_of("/\\");
    const std::string_view fileName = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = fileName.find('.');
    const bool hasDot = dot != std::string_view::npos && dot != 0;
    const bool endsInRtf = path.size() > 3 && path.substr(path.size() - 3) == "rtf";
    std::string name(path);
    // Both tests must hold: "devoir" and "devoir.txt" become "devoir.rtf" and "devoir.txt.rtf",
    // while "devoir.rtf" stays.
    if (!(hasDot && endsInRtf)) name += ".rtf";
    return name;
}

std::string TextSaveName(std::string_view path) {
    // A name chosen with its ".txt" (an existing text picked in the dialog) is written as chosen, not as
    // "name.txt.txt" beside it, where the pupil would never find the text again.
    constexpr std::string_view kExtension = ".txt";
    // The size test comes first so that the subtraction cannot wrap below zero; being strict, it
    // also turns a bare ".txt" into ".txt.txt".
    if (path.size() > kExtension.size() &&
        platform::ToLower1252(std::string(path.substr(path.size() - kExtension.size()))) == kExtension)
        return std::string(path);
    return std::string(path) + ".txt";
}

std::string SchoolBagFolder(std::string_view appFolder) {
    const std::string inProgram = std::string(appFolder) + "/Mon cartable/";
    if (platform::PathIsDirectory(inProgram)) return inProgram;
    // The Windows programs fall back to the drive's root; here the root of the program folder's path.
    const std::filesystem::path root = platform::PathFrom1252(appFolder).root_path();
    const std::string atRoot = platform::PathTo1252(root) + "Mon cartable/";
    // A relative program folder has no root, and atRoot would then name a folder under the current
    // directory.
    if (!root.empty() && platform::PathIsDirectory(atRoot)) return atRoot;
    return {};
}

std::string DocumentNameFromFileName(std::string_view fileName) {
    std::string name(fileName);
    // The dot must be exactly fourth from the end: "lecon.rtf" gives "lecon", "page.html" is kept
    // whole.
    if (name.size() >= 4 && name[name.size() - 4] == '.') name.resize(name.size() - 4);
    return name;
}

std::string ProjectTextPath(std::string_view projectPath) {
    return std::string(projectPath) + ".rtf";
}

std::optional<int> NextIndentStop(int indent) {
    if (indent >= kLastIndentStop) return std::nullopt;
    // Adding 1 after the division moves an indent already on a stop to the next one: 639 gives
    // 640, 640 gives 1280. Every negative indent is raised to -1, which divides to 0 and so leads
    // to 640.
    const int stop = (std::max(indent, -1) / kIndentStep + 1) * kIndentStep;
    return std::max(stop, kIndentStep);
}

int PreviousIndentStop(int indent) {
    if (indent <= kIndentStep) return 0;
    // Subtracting 1 first makes an indent on a stop go down: 1280 gives 640, 1300 gives 1280.
    // Beyond the last stop the result is capped, so 25000 gives 20480 and not 24960.
    const int stop = ((indent - 1) / kIndentStep) * kIndentStep;
    return std::min(stop, kLastIndentStop);
}

namespace {

struct NumberingRow {
    int type;
    NumberingStyle style;
};

// Rows are found by their type field, not by position, so their order is free but each type must
// appear once.
constexpr std::array<NumberingRow, 7> kNumberingTable = {{
    {1, {platform::kPfnArabic, platform::kPfnsPeriod}},
    {2, {platform::kPfnArabic, platform::kPfnsParen}},
    {3, {platform::kPfnUcRoman, platform::kPfnsPeriod}},
    {4, {platform::kPfnUcLetter, platform::kPfnsPeriod}},
    {5, {platform::kPfnLcLetter, platform::kPfnsParen}},
    {6, {platform::kPfnLcLetter, platform::kPfnsPeriod}},
    {7, {platform::kPfnLcRoman, platform::kPfnsPeriod}},
}};

// The index is the combo item, so reordering these values changes what both line-spacing functions
// answer.
constexpr std::array<int, 4> kLineSpacings = {20, 40, 60, 80};

} // namespace

NumberingStyle NumberingForType(int type) {
    for (const NumberingRow& row : kNumberingTable)
        if (row.type == type) return row.style;
    return {};
}

int LineSpacingForItem(int item) {
    if (item < 0 || item >= static_cast<int>(kLineSpacings.size())) return kLineSpacings[0];
    return kLineSpacings[static_cast<std::size_t>(item)];
}

int LineSpacingItem(int twentieths) {
    // Entry 0 is skipped because single spacing and an unlisted value such as 30 both end in the 0
    // below.
    for (std::size_t i = 1; i < kLineSpacings.size(); ++i)
        if (kLineSpacings[i] == twentieths) return static_cast<int>(i);
    return 0;
}

int CharSpacingPresetNumber(int preset) {
    // An outside number is not brought to the nearest preset: 9 gives 1, not 5.
    return preset >= 1 && preset <= 5 ? preset : 1;
}

namespace {

// Items count from 1, which leaves 0 for a spacing that is not in the list.
int ItemOf(int spacing, const std::array<int, 4>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == spacing) return static_cast<int>(i) + 1;
    return 0;
}

} // namespace

int CharSpacingItemForSync(int spacing) {
    return ItemOf(spacing, {36, 60, 98, 158});
}

int CharSpacingItemForControls(int spacing) {
    return ItemOf(spacing, {36, 60, 98, 188});
}

bool IsValidFontSizeTwips(int twips) {
    // A point is 20 twips, so these limits are 1 x 20 and 1638 x 20; keep them equal to those of
    // IsValidFontSizePoints.
    return twips >= 20 && twips <= 32760;
}

bool IsValidFontSizePoints(int points) {
    return points >= 1 && points <= 1638;
}

bool IsReadingFont(std::string_view face) {
    return face == "OpenDyslexic" || face == "Alphas" || face == "Accessible Dfa";
}

int PageMargin(int width) {
    // Centres a 720-pixel column: width 1000 gives 140. Below 860 the minimum takes over, so 800
    // gives 70 rather than 40.
    return std::max(70, (width - 720) / 2);
}

MarginBars MarginBarsFor(bool a4PageView, int formatLeft, int clientWidth, int clientRight) {
    MarginBars bars;
    if (a4PageView) {
        bars.greenLeft = formatLeft - 30;
        bars.greenRight = formatLeft - 23;
        // Right edge of the centred 720-pixel column: with clientWidth and clientRight both 1000,
        // b is 860 and the red bar runs from 875 to 882.
        const int b = clientRight - (clientWidth - 720) / 2;
        bars.redLeft = b + 15;
        bars.redRight = b + 22;
    } else {
        bars.greenLeft = 18;
        bars.greenRight = 25;
        bars.redLeft = clientRight - 25;
        bars.redRight = clientRight - 18;
    }
    return bars;
}

int WordSpacingItemAround(std::string_view text, int pos) {
    pos = std::clamp(pos, 0, static_cast<int>(text.size()));
    // The paragraph holding pos, as far as the text reaches.
    const auto before = text.substr(0, static_cast<size_t>(pos)).find_last_of('\r');
    const size_t start = before == std::string_view::npos ? 0 : before + 1;
    // A pos standing on a '\r' belongs to the paragraph which that '\r' ends; without a later
    // '\r', the minimum turns npos into the end of the text.
    const size_t end = std::min(text.size(), text.find('\r', static_cast<size_t>(pos)));
    const std::string_view paragraph = text.substr(start, end - start);
    constexpr int kItems = 4;
    int counts[kItems + 1] = {};
    for (size_t i = 0; i < paragraph.size();) {
        if (paragraph[i] != ' ') {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < paragraph.size() && paragraph[j] == ' ')
            ++j;
        // Only gaps between words: not the blanks that open or close the paragraph.
        if (i > 0 && j < paragraph.size()) ++counts[std::min<size_t>(j - i, kItems)];
        i = j;
    }
    int best = 1;
    // The strict comparison gives a tie to the smaller gap, and leaves 1 when nothing was counted.
    // In "a b  c  d" the gaps are 1, 2 and 2, so best is 2 and the item 1.
    for (int n = 2; n <= kItems; ++n)
        if (counts[n] > counts[best]) best = n;
    return best - 1;
}
