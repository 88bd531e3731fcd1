// The sound-alike key of a French word, and the packed form of words and keys in the spelling list "dcp.lib".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct PhoneticRule {
    std::string_view pattern;
    std::string_view replacement;
};

// The ordered rewrite rules of the key, each one call of RegexReplaceAll.
inline constexpr int kPhoneticRuleCount = 374;
extern const std::array<PhoneticRule, kPhoneticRuleCount> g_phoneticRules;

// The key of a word given in capitals (code page 1252, upper-cased by the caller with ToUpper1252): spellings
// of one sound become the same letters, silent endings go. A key shorter than 2 characters after the accent
// rules is returned as it stands; one that shrinks below 2 characters later gives the word itself.
std::string PhoneticKey(std::string_view word);

// One letter group of the packed spelling list and the single character that stands for it.
struct PhoneticCode {
    char code;
    std::string_view group;
};
inline constexpr int kPhoneticCodeCount = 14;
// Key lines: capital groups. Word lines: lower-case groups. The two tables use different code characters.
extern const std::array<PhoneticCode, kPhoneticCodeCount> g_keyCodes;
extern const std::array<PhoneticCode, kPhoneticCodeCount> g_wordCodes;

// A key line of "dcp.lib" back to its key, and a word line back to its word: every code character is replaced
// by its group, pair after pair in table order.
std::string PhoneticCodesToUpper(std::string_view line);
std::string PhoneticCodesToLower(std::string_view line);

// The writer's side: a key (capitals) or a word (lower case) packed for "dcp.lib"; nothing when the text
// already holds one of the table's code characters, which could not be told apart from a packed group.
std::optional<std::string> PackPhoneticKey(std::string_view key);
std::optional<std::string> PackSpellingWord(std::string_view word);
