// Pupil profiles: the profile and adaptation records, their fixed-capacity tables, the user word list, and the
// windowless edits of the profiles window (create, delete, add and remove rows and word-list entries).
#pragma once

#include "platform/richedit/formats.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// ---- capacities ----
inline constexpr int kProfileTableCapacity = 200;
inline constexpr int kProfileRowSlots = 60;
// Rows a profile file may hold for one profile (and the rows of the profile panel).
inline constexpr int kProfileRowLimit = 35;
// Rows of a mode other than 4 to 8 a profile may reach; modes 4 to 8 come once each on top.
inline constexpr int kProfileOtherRowLimit = 29;
inline constexpr int kWordListCapacity = 500;
// The fixed entries of the adaptation list (modes 0 to 99); word-list entry k is mode 100 + k.
inline constexpr int kFixedAdaptationModes = 100;
// Longest text a 255-byte field of the profile file keeps.
inline constexpr int kProfileTextLimit = 254;

// Adaptation modes with a meaning of their own.
enum AdaptationMode {
    kModeFont = 0,
    kModeLineSpacing = 1,
    kModeWordSpacing = 2,
    kModeLetterSpacing = 3,
    kModeSyllables = 4,
    kModeAlternateWords = 5,
    kModeConsonantsVowels = 6,
    kModeLines2 = 7,
    kModeLines3 = 8,
    kModeCapitals = 9,
    kModePunctuation = 10,
    kModeFirstGrammar = 11,
    kModeLastGrammar = 24,
    kModeFirstSound = 25,
    kModeLastSound = 63,
    kModeFirstLetter = 64,
    kModeLastLetter = 99,
};

struct ProfileHeader {
    int identifier = 0;
    std::string name;
    int rowCount = 0;
    int applyFont = 0;
};

// One adaptation: a row of a profile, or its font record.
struct AdaptationRecord {
    int mode = 0;
    int panelPosition = 0;
    int separator = 0;
    std::string label;
    std::string fontName;
    std::string word;
    int soundFlag = 0;
    int fontSizeChoice = 0;
    std::array<int, 3> spare{};
    std::array<platform::ColorRef, 3> textColours{};
    std::array<int, 3> textInUse{};
    std::array<platform::ColorRef, 3> backColours{};
    std::array<int, 3> backInUse{};
    std::string spareText;
    int value = 0;
    int useText = 0;
    int useBack = 0;

    bool operator==(const AdaptationRecord&) const = default;
};

// ---- the tables (main thread only) ----
extern std::vector<ProfileHeader> g_profileHeaders;                     // kProfileTableCapacity entries
extern std::vector<AdaptationRecord> g_profileFonts;                    // same index
extern std::vector<std::vector<AdaptationRecord>> g_profileAdaptations; // [profile][kProfileRowSlots]
extern int g_profileCount;
extern std::vector<std::string> g_wordListWords; // kWordListCapacity entries
extern std::vector<int> g_wordListIsWord;
extern int g_wordListCount;
// Box 13159 of the profiles window ("Conserver le formatage existant..."), kept with the profiles.
extern int g_keepExistingFormatting;

// g_currentProfile lives with the adaptation windows' settings.
extern int g_currentProfile;

// Empties every table: row counts and apply-font flags 0, every word-list entry a word tool.
void ResetProfileTables();
// True when index names a profile of the tables.
bool IsValidProfile(int index);
// The current profile's index, or -1 when g_currentProfile names none.
int CurrentProfileOrNone();
// The names of the profiles, in order.
std::vector<std::string> ProfileNames();

// ---- labels ----
// The text between the first single quote and the next one (or the end); empty without a quote.
std::string ExtractQuotedText(std::string_view label);
// 1 when the label's part before its first quote, lower-cased, contains "son".
int SoundFlagOfLabel(std::string_view label);
// The label of word-list entry k in the adaptation list.
std::string WordListLabel(int k);

// A new record of the given mode with the defaults of the profiles window; label and derived fields set.
AdaptationRecord NewAdaptationRecord(int mode, std::string_view label);

// ---- edits of the tables ----
enum class ProfileEdit { Done, EmptyName, NameExists, TableFull, Refused, Unchanged };
// Creates a profile at the end and makes it current.
ProfileEdit CreateProfileRecord(std::string_view name);
// Deletes profile index (0 to count - 1; anything else is refused), moving later profiles down.
ProfileEdit DeleteProfileRecord(int index);
// Adds an adaptation of mode with its list label to profile p. Refused when the label is already there
// (Unchanged), or for a mode outside 4-8 once the profile has kProfileOtherRowLimit rows (Refused).
ProfileEdit AddAdaptationRecord(int p, int mode, std::string_view label);
// Removes row index of profile p; a negative index clears the apply-font flag.
void RemoveAdaptationRecord(int p, int index);
// Adds a word tool (isWord 1) or a letter group (0) to the word list; refused when empty or full.
ProfileEdit AddWordListEntry(std::string_view text, int isWord);
// Removes word-list entry k.
ProfileEdit RemoveWordListEntry(int k);
// The panel position of each row of profile p (0-4 for modes 4-8, then 5 + k), written into the rows; a row
// whose position would reach kProfileRowLimit gets -1 (not shown).
void AssignPanelPositions(int p);
