// The regular-expression dialect: replacements, leftmost matches, groups, hints and compile errors.
#include "morello2/app/regex.h"

#include <gtest/gtest.h>

namespace {

struct ReplaceCase {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* expected;
};

TEST(RegexReplaceAll, RulesGiveTheExpectedTexts) {
    const ReplaceCase cases[] = {
        // A reference to a group the pattern does not have inserts nothing.
        {"PARLENT", "ENT$", "\\1E", "PARLE"},
        {"ENTENDENT", "ENT$", "\\1E", "ENTENDE"},
        {"OOOO", "O[O]+", "OU", "OU"},
        {"O", "O[O]+", "OU", "O"},
        {"BOO", "O[O]+", "OU", "BOU"},
        // Alternatives are tried in order at each offset; the leftmost offset wins.
        {"CHEVAUX", "X$|[TD]S$|[DS]$", "", "CHEVAU"},
        {"CHATS", "X$|[TD]S$|[DS]$", "", "CHA"},
        {"PIEDS", "X$|[TD]S$|[DS]$", "", "PIE"},
        {"GRAND", "X$|[TD]S$|[DS]$", "", "GRAN"},
        {"BRAS", "X$|[TD]S$|[DS]$", "", "BRA"},
        {"NEZ", "X$|[TD]S$|[DS]$", "", "NEZ"},
        {"CHOEUR", "(C|CH)OEU", "KE", "KER"},
        {"COEUR", "(C|CH)OEU", "KE", "KER"},
        {"ACCENT", "CC([IYE])", "KS\\1", "AKSENT"},
        {"ACCORD", "CC([IYE])", "KS\\1", "ACCORD"},
        // The search resumes behind the inserted text, which is never searched again.
        {"AAAA", "AA", "A", "AA"},
        {"AAAAA", "AA", "A", "AAA"},
        {"ABAB", "A", "AA", "AABAAB"},
        // "^" matches at every resume point.
        {"HHA", "^[H]", "", "A"},
        {"HAH", "^[H]", "", "AH"},
        {"SIEMESIEMA", "^(SC|S)IEM([EA])", "\\1IAM\\2", "SIAMESIAMA"},
        {"SCIEMA", "^(SC|S)IEM([EA])", "\\1IAM\\2", "SCIAMA"},
        {"XSIEMA", "^(SC|S)IEM([EA])", "\\1IAM\\2", "XSIEMA"},
        // "$" is the end of the whole text, wherever the search resumes.
        {"ESES", "S$", "Z", "ESEZ"},
        // The whole match, a backslash and an ampersand in the replacement.
        {"AB", "B", "[&]", "A[B]"},
        {"AB", "B", "[\\0]", "A[B]"},
        {"AB", "B", "\\\\\\&", "A\\&"},
        {"AB", "B", "\\x", "A\\x"},
        // No match, or a pattern that does not compile: the text stays as it was.
        {"PARLE", "ENT$", "E", "PARLE"},
        {"PARLENT", "ENT$|(", "E", "PARLENT"},
        {"", "A", "B", ""},
        // Bytes of code page 1252 compare as bytes.
        {"\xC9T\xC9", "\xC9", "E", "ETE"},
        {"C\x9C"
         "UR",
         "\x9C", "OE", "COEUR"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        const std::string returned = RegexReplaceAll(text, c.pattern, c.replacement);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.pattern << " -> " << c.replacement;
        EXPECT_EQ(returned, text);
    }
}

TEST(RegexReplaceAll, PatternThatMatchesEmptyTextEnds) {
    std::string text = "AB";
    RegexReplaceAll(text, "X*", "-");
    EXPECT_EQ(text, "-A-B-");
}

struct SearchCase {
    const char* pattern;
    const char* text;
    int offset;
    int length;
};

TEST(RegExp, SearchFindsTheLeftmostGreedyMatch) {
    const SearchCase cases[] = {
        // An operator after a literal run binds to the run's last character; after a group, to the group.
        {"AB*", "XABBBY", 1, 4},
        {"AB*", "XAY", 1, 1},
        {"AB+", "XAY", -1, 0},
        {"AB?C", "AC ABC", 0, 2},
        {"(AB)*C", "ABABC", 0, 5},
        {"(AB)+C", "AABABC", 1, 5},
        {"(AB)+C", "C", -1, 0},
        {"X(AB)?C", "XABC", 0, 4},
        {"ABC+", "ABCCCD", 0, 5},
        // Sets, ranges, negated sets.
        {"[A-C]+", "XYBCAZ", 2, 3},
        {"[^A-C]", "ABCD", 3, 1},
        {"[^A]", "AAA", -1, 0},
        {"[]A]+", "X]A]", 1, 3},
        {"[-A]+", "X-A", 1, 2},
        {"[A-]+", "X-A", 1, 2},
        {"[A-CX-Z]+", "DAYZ", 1, 3},
        {"[.*]", "A*", 1, 1},
        {"[\\]", "A\\", 1, 1},
        // Any character, never the ending zero.
        {".", "", -1, 0},
        {"A.C", "ABC", 0, 3},
        {".*", "ABC", 0, 3},
        {"A.*C", "ABCBC", 0, 5},
        // Anchors, wherever they stand.
        {"^A", "BA", -1, 0},
        {"A$", "AAB", -1, 0},
        {"A$", "BAA", 2, 1},
        {"$", "AB", 2, 0},
        {"B|^A", "CAB", 2, 1},
        {"(^A|B)", "AB", 0, 1},
        {"A^", "A", -1, 0},
        {"^?A", "BA", 1, 1},
        // Quoting and the first alternative that lets the rest match.
        {"\\.\\*", "A.*", 1, 2},
        {"\\(", "A(", 1, 1},
        {"(A|AB)C", "ABC", 0, 3},
        {"(A|AB)", "AB", 0, 1},
        // An empty alternative matches the empty text.
        {"(|A)B", "AB", 0, 2},
        {"(|A)B", "B", 0, 1},
        {"", "AB", 0, 0},
        // Characters that are not operators: "]", "{", "}".
        {"A]", "A]", 0, 2},
        {"{}", "X{}", 1, 2},
    };
    for (const auto& c : cases) {
        RegExp expression;
        ASSERT_NE(expression.Compile(c.pattern), nullptr) << c.pattern;
        EXPECT_EQ(expression.Search(c.text), c.offset) << c.pattern << " in " << c.text;
        EXPECT_EQ(expression.MatchLength(), c.length) << c.pattern << " in " << c.text;
    }
}

TEST(RegExp, RepeatedGroupKeepsItsLastPass) {
    RegExp expression;
    ASSERT_TRUE(expression.Compile("(A|B)+C"));
    ASSERT_EQ(expression.Search("XABAC"), 1);
    EXPECT_EQ(expression.GroupStart(1), 3);
    EXPECT_EQ(expression.GroupEnd(1), 4);
    EXPECT_EQ(*expression.Substitute("<\\1>"), "<A>");

    ASSERT_TRUE(expression.Compile("(([AB])C)*D"));
    ASSERT_EQ(expression.Search("ACBCD"), 0);
    EXPECT_EQ(*expression.Substitute("\\1|\\2|&"), "BC|B|ACBCD");
}

TEST(RegExp, SubstituteNeedsAMatchAndATemplate) {
    RegExp expression;
    EXPECT_FALSE(expression.Substitute("x"));
    ASSERT_TRUE(expression.Compile("(A)(B)?"));
    EXPECT_EQ(expression.Search("ZZ"), -1);
    EXPECT_FALSE(expression.Substitute("x"));
    EXPECT_EQ(expression.MatchLength(), 0);
    ASSERT_EQ(expression.Search("A"), 0);
    EXPECT_FALSE(expression.Substitute(nullptr));
    // Group 2 did not take part, group 9 does not exist: both insert nothing.
    EXPECT_EQ(*expression.Substitute("[\\1\\2\\9]"), "[A]");
}

TEST(RegExp, SearchWithoutPatternOrText) {
    RegExp expression;
    EXPECT_EQ(expression.Search("A"), -1); // nothing compiled
    EXPECT_EQ(expression.Compile(nullptr), nullptr);
    EXPECT_EQ(expression.Search("A"), -1);
    ASSERT_TRUE(expression.Compile("A"));
    EXPECT_EQ(expression.Search(nullptr), -1);
    // A failed compilation leaves the object not compiled, even after a good one.
    ASSERT_TRUE(expression.Compile("A"));
    EXPECT_EQ(expression.Compile("A("), nullptr);
    EXPECT_FALSE(expression.IsCompiled());
    EXPECT_EQ(expression.Search("A"), -1);
}

TEST(RegExp, CompileRefusesBadPatterns) {
    const char* bad[] = {
        "A**",
        "A*+",
        "A+?",
        "A?*", // two repetition operators in a row
        "*A",
        "+A",
        "?A", // an operator with nothing before it
        "(*A)",
        "A|*B",
        "(+)", // ... right after "(" or "|"
        "(AB",
        "((A)",
        "AB)",
        ")", // unclosed group, lone ")"
        "[AB",
        "[",
        "[]",
        "[^]", // unclosed set ("]" right after "[" is a member)
        "[B-A]",
        "[Z-A]", // descending range
        "AB\\",  // trailing backslash
        "^*",
        "$+",
        "()*",
        "(A|)+",                          // "*" or "+" after something that can match the empty text
        "(A)(B)(C)(D)(E)(F)(G)(H)(I)(J)", // a tenth group
    };
    for (const char* pattern : bad) {
        RegExp expression;
        EXPECT_EQ(expression.Compile(pattern), nullptr) << pattern;
    }
    const char* good[] = {"(A)(B)(C)(D)(E)(F)(G)(H)(I)", "(A|)?", "^?", "[A-A]", "[]]", "[^]]", "A|", "\\\\"};
    for (const char* pattern : good) {
        RegExp expression;
        EXPECT_NE(expression.Compile(pattern), nullptr) << pattern;
    }
}

TEST(RegExp, NineGroupsAreAllRecorded) {
    std::string text = "ABCDEFGHI";
    RegexReplaceAll(text, "(A)(B)(C)(D)(E)(F)(G)(H)(I)", "\\9\\8\\7\\6\\5\\4\\3\\2\\1");
    EXPECT_EQ(text, "IHGFEDCBA");
}

TEST(RegExp, HintsComeFromTheSingleTopLevelAlternative) {
    struct HintCase {
        const char* pattern;
        char first;
        bool anchored;
        const char* required;
    } cases[] = {
        {"ABC", 'A', false, ""},
        {"^AB", 0, true, ""},
        {"AB|C", 0, false, ""},
        // Begins with a repetition: the longest literal on the main chain, the later of equals.
        {"A*BCD*EF", 0, false, "EF"},
        {"X*ABC(DE)*FG", 0, false, "ABC"},
        {"(A*)BC", 0, false, "BC"},
        {"A?BC", 0, false, ""},
        {"X*(AB|CD)", 0, false, ""},
    };
    for (const auto& c : cases) {
        RegExp expression;
        ASSERT_TRUE(expression.Compile(c.pattern)) << c.pattern;
        EXPECT_EQ(expression.FirstCharacter(), c.first) << c.pattern;
        EXPECT_EQ(expression.IsAnchored(), c.anchored) << c.pattern;
        EXPECT_EQ(expression.RequiredLiteral(), c.required) << c.pattern;
    }
    // The required literal rejects a text before any match is tried, with the same result.
    RegExp expression;
    ASSERT_TRUE(expression.Compile("X*ABC"));
    EXPECT_EQ(expression.Search("XXABX"), -1);
    EXPECT_EQ(expression.Search("XXABC"), 0);
    EXPECT_EQ(expression.MatchLength(), 5);
}

TEST(RegExp, LongTextsDoNotExhaustTheStack) {
    // A repeated group recurses per pass; a very long run fails cleanly rather than overflowing the stack.
    std::string text(200000, 'A');
    RegExp expression;
    ASSERT_TRUE(expression.Compile("(A)*$"));
    EXPECT_EQ(expression.Search(text.c_str()), -1);
    EXPECT_EQ(expression.Search(text.substr(0, 2000).c_str()), 0);
    EXPECT_EQ(expression.MatchLength(), 2000);
    // Counted single-character repetitions do not recurse per character.
    ASSERT_TRUE(expression.Compile("A*B"));
    EXPECT_EQ(expression.Search((text + "B").c_str()), 0);
    EXPECT_EQ(expression.MatchLength(), 200001);
}

} // namespace
