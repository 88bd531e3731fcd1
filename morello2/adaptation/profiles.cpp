// The profile tables, the label rules and the windowless edits of profiles, rows and word-list entries.
#include "morello2/adaptation/profiles.h"

#include "platform/system/cp1252.h"

#include <algorithm>

using platform::ColorRef;
using platform::Rgb;

// Keeps the profiles, their rows and the word list in global tables and edits them in place. The
// tables have their full size from the start; g_profileCount, each header's rowCount and
// g_wordListCount tell how much of them is in use. Adding writes at the count and raises it,
// removing moves the later entries down, so used entries stay together from index 0. The edits
// report a ProfileEdit result where they can be refused and save nothing themselves. Changes to a
// profile's rows end with AssignPanelPositions, on which the panel relies.
std::vector<ProfileHeader> g_profileHeaders(kProfileTableCapacity);
std::vector<AdaptationRecord> g_profileFonts(kProfileTableCapacity);
// The inner vectors keep kProfileRowSlots records whatever the profile holds, so their size says
// nothing about the rows in use.
std::vector<std::vector<AdaptationRecord>> g_profileAdaptations(kProfileTableCapacity,
                                                                std::vector<AdaptationRecord>(kProfileRowSlots));
int g_profileCount = 0;
int g_currentProfile = 0;
std::vector<std::string> g_wordListWords(kWordListCapacity);
// 1 marks a word tool and 0 a sound; unused entries stay at 1.
std::vector<int> g_wordListIsWord(kWordListCapacity, 1);
int g_wordListCount = 0;
int g_keepExistingFormatting = 0;

void ResetProfileTables() {
    for (int p = 0; p < kProfileTableCapacity; ++p) {
        g_profileHeaders[p] = ProfileHeader{};
        g_profileFonts[p] = AdaptationRecord{};
        for (AdaptationRecord& r : g_profileAdaptations[p])
            r = AdaptationRecord{};
    }
    g_profileCount = 0;
    std::fill(g_wordListWords.begin(), g_wordListWords.end(), std::string());
    std::fill(g_wordListIsWord.begin(), g_wordListIsWord.end(), 1);
    g_wordListCount = 0;
    g_keepExistingFormatting = 0;
}

// The capacity is tested besides the count, so an accepted index lies inside the tables whatever
// the count says.
bool IsValidProfile(int index) {
    return index >= 0 && index < g_profileCount && index < kProfileTableCapacity;
}

// With no profiles g_currentProfile is still 0, so callers that need a real profile use this and
// test for -1.
int CurrentProfileOrNone() {
    return IsValidProfile(g_currentProfile) ? g_currentProfile : -1;
}

std::vector<std::string> ProfileNames() {
    std::vector<std::string> names;
    for (int p = 0; p < g_profileCount; ++p)
        names.push_back(g_profileHeaders[p].name);
    return names;
}

// Takes the text between the first two quotes: "Mot Outil 'est'" gives est. Without a second quote
// the rest of the label is taken, and without any quote the result is empty.
std::string ExtractQuotedText(std::string_view label) {
    const size_t first = label.find('\'');
    if (first == std::string_view::npos) return {};
    const size_t second = label.find('\'', first + 1);
    return std::string(
        label.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
}

// Looks for "son" only before the first quote, so that the quoted word cannot set the flag: "Son
// 'ou'" gives 1, "Mot Outil 'maison'" gives 0. A label without quotes is searched whole.
int SoundFlagOfLabel(std::string_view label) {
    const size_t first = label.find('\'');
    const std::string before = platform::ToLower1252(label.substr(0, first));
    return before.find("son") != std::string::npos ? 1 : 0;
}

// Builds the label form that ExtractQuotedText and SoundFlagOfLabel take apart again. An index
// outside the list gives an empty string.
std::string WordListLabel(int k) {
    if (k < 0 || k >= g_wordListCount) return {};
    return (g_wordListIsWord[k] ? "Mot Outil '" : "Son '") + g_wordListWords[k] + "'";
}

namespace {

// The text colour a new grammar row starts with, one per category, so that a profile of several categories shows
// them apart at once: determiners in greens, verbs in reds, nouns in blue, pronouns in purples, adjectives in
// orange, conjunctions in pink and adverbs in brown.
constexpr std::array<ColorRef, kModeLastGrammar - kModeFirstGrammar + 1> kGrammarColours = {
    Rgb(0, 150, 0),    // articles
    Rgb(0, 130, 130),  // demonstrative determiners
    Rgb(100, 140, 0),  // possessive determiners
    Rgb(0, 200, 120),  // other determiners
    Rgb(220, 0, 0),    // conjugated verbs
    Rgb(150, 0, 60),   // infinitives
    Rgb(0, 0, 230),    // common nouns
    Rgb(140, 0, 170),  // subject personal pronouns
    Rgb(200, 0, 200),  // other personal pronouns
    Rgb(90, 60, 200),  // possessive pronouns
    Rgb(170, 90, 170), // other pronouns
    Rgb(235, 130, 0),  // adjectives
    Rgb(230, 60, 140), // coordinating conjunctions
    Rgb(140, 80, 20),  // adverbs
};

} // namespace

// Makes a complete record from mode and label. The word and the sound flag are derived from the
// label, so a record whose label is changed later needs them worked out again.
AdaptationRecord NewAdaptationRecord(int mode, std::string_view label) {
    constexpr ColorRef kBlack = 0, kRed = Rgb(255, 0, 0), kBlue = Rgb(0, 0, 255), kGrey = Rgb(155, 155, 155);
    AdaptationRecord r;
    r.mode = mode;
    r.label = std::string(label);
    r.word = ExtractQuotedText(label);
    r.soundFlag = SoundFlagOfLabel(label);
    r.fontName = "Arial";
    // An index in the panel's size list, where 6 is 16 points.
    r.fontSizeChoice = 6;
    r.useText = 1;
    r.backColours = {Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(255, 255, 255)};
    // The same slots are marked in use for text and highlight, so the two sides of a record start
    // out alike.
    auto set = [&r](std::array<ColorRef, 3> colours, std::array<int, 3> inUse) {
        r.textColours = colours;
        r.textInUse = inUse;
        r.backInUse = inUse;
    };
    if (mode == kModeFont)
        set({kBlack, kBlack, kBlack}, {1, 0, 0});
    else if (mode >= 1 && mode <= 3)
        set({kBlack, kBlack, kBlack}, {0, 0, 0});
    else if (mode == kModeSyllables || mode == kModeLines3)
        set({kRed, kBlue, kGrey}, {1, 1, 1});
    else if (mode >= 5 && mode <= 7)
        set({kRed, kBlue, kBlack}, {1, 1, 0});
    else if (mode >= kModeFirstGrammar && mode <= kModeLastGrammar)
        set({kGrammarColours[mode - kModeFirstGrammar], kBlack, kBlack}, {1, 0, 0});
    else
        set({kRed, kBlack, kBlack}, {1, 0, 0});
    return r;
}

// Reuses the slot after the last profile without clearing its old font and rows. With rowCount and
// applyFont at 0 they are out of reach, and AddAdaptationRecord writes a new record before it
// raises either.
ProfileEdit CreateProfileRecord(std::string_view name) {
    if (name.empty()) return ProfileEdit::EmptyName;
    for (int p = 0; p < g_profileCount; ++p)
        if (g_profileHeaders[p].name == name) return ProfileEdit::NameExists;
    if (g_profileCount >= kProfileTableCapacity) return ProfileEdit::TableFull;
    ProfileHeader& h = g_profileHeaders[g_profileCount];
    h.name = std::string(name.substr(0, kProfileTextLimit));
    h.rowCount = 0;
    h.applyFont = 0;
    g_currentProfile = g_profileCount;
    ++g_profileCount;
    return ProfileEdit::Done;
}

ProfileEdit DeleteProfileRecord(int index) {
    // A stale index (equal to the count, read back from a configuration) must not take the last real profile.
    if (!IsValidProfile(index)) return ProfileEdit::Refused;
    const bool wasLast = index == g_profileCount - 1;
    for (int p = index; p + 1 < g_profileCount; ++p) {
        g_profileHeaders[p] = g_profileHeaders[p + 1];
        g_profileFonts[p] = g_profileFonts[p + 1];
        g_profileAdaptations[p] = g_profileAdaptations[p + 1];
    }
    --g_profileCount;
    // When the last profile goes, the current index steps back by one: with three profiles and the
    // third current, deleting it makes index 1 current.
    if (wasLast && g_profileCount > 0 && g_currentProfile > 0) --g_currentProfile;
    if (g_profileCount == 0) g_currentProfile = 0;
    return ProfileEdit::Done;
}

// Adds a row at the end, or turns on the font, which is kept apart from the rows and marked by
// applyFont. A label already in the profile, or a font already on, gives Unchanged.
ProfileEdit AddAdaptationRecord(int p, int mode, std::string_view label) {
    if (!IsValidProfile(p) || mode < 0) return ProfileEdit::Refused;
    ProfileHeader& h = g_profileHeaders[p];
    // The modes from kModeSyllables to kModeLines3 have panel positions of their own, so they are
    // held only to the full row limit and not to the one for other rows.
    const bool multi = mode >= kModeSyllables && mode <= kModeLines3;
    if (!multi && h.rowCount >= kProfileOtherRowLimit) return ProfileEdit::Refused;
    if (h.rowCount >= kProfileRowLimit) return ProfileEdit::Refused;
    if (mode == kModeFont) {
        if (h.applyFont) return ProfileEdit::Unchanged;
        g_profileFonts[p] = NewAdaptationRecord(kModeFont, "Police");
        h.applyFont = 1;
        return ProfileEdit::Done;
    }
    for (int r = 0; r < h.rowCount; ++r)
        if (g_profileAdaptations[p][r].label == label) return ProfileEdit::Unchanged;
    g_profileAdaptations[p][h.rowCount] = NewAdaptationRecord(mode, label);
    ++h.rowCount;
    AssignPanelPositions(p);
    return ProfileEdit::Done;
}

// A negative index means the font: only its flag is cleared, and its record is replaced when the
// font is added again. An index past the last row does nothing.
void RemoveAdaptationRecord(int p, int index) {
    if (!IsValidProfile(p)) return;
    ProfileHeader& h = g_profileHeaders[p];
    if (index < 0) {
        h.applyFont = 0;
        return;
    }
    if (h.rowCount <= 0 || index >= h.rowCount) return;
    std::vector<AdaptationRecord>& rows = g_profileAdaptations[p];
    for (int r = index; r + 1 < h.rowCount; ++r)
        rows[r] = rows[r + 1];
    --h.rowCount;
    AssignPanelPositions(p);
}

ProfileEdit AddWordListEntry(std::string_view text, int isWord) {
    if (text.empty()) return ProfileEdit::EmptyName;
    if (g_wordListCount >= kWordListCapacity) return ProfileEdit::TableFull;
    // The longest label WordListLabel makes adds 12 characters, 11 for "Mot Outil '" and one for
    // the closing quote, so a label built from this text stays within kProfileTextLimit.
    g_wordListWords[g_wordListCount] = std::string(text.substr(0, kProfileTextLimit - 12));
    g_wordListIsWord[g_wordListCount] = isWord ? 1 : 0;
    ++g_wordListCount;
    return ProfileEdit::Done;
}

ProfileEdit RemoveWordListEntry(int k) {
    if (k < 0 || k >= g_wordListCount) return ProfileEdit::Refused;
    for (int i = k; i + 1 < g_wordListCount; ++i) {
        g_wordListWords[i] = g_wordListWords[i + 1];
        g_wordListIsWord[i] = g_wordListIsWord[i + 1];
    }
    --g_wordListCount;
    // The slot left free at the end returns to the state ResetProfileTables gives it.
    g_wordListWords[g_wordListCount].clear();
    g_wordListIsWord[g_wordListCount] = 1;
    return ProfileEdit::Done;
}

// Gives each row its place in the panel. The modes from kModeSyllables to kModeLines3 have fixed
// places 0 to 4, and the others follow from 5 in row order: an other row, a syllables row and
// another other row get 5, 0 and 6. Two rows of the same fixed mode share one place.
void AssignPanelPositions(int p) {
    if (!IsValidProfile(p)) return;
    int others = 0;
    const int count = std::clamp(g_profileHeaders[p].rowCount, 0, kProfileRowLimit);
    for (int r = 0; r < count; ++r) {
        AdaptationRecord& row = g_profileAdaptations[p][r];
        if (row.mode >= kModeSyllables && row.mode <= kModeLines3) {
            row.panelPosition = row.mode - kModeSyllables;
        } else {
            const int position = 5 + others++;
            // A row past the last place gets -1: RowAt does not find it and ShowRow skips it, but
            // it stays in the profile.
            row.panelPosition = position < kProfileRowLimit ? position : -1;
        }
    }
}
