// A small backtracking regular-expression engine over 1252 byte strings, and RegexReplaceAll on top of it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One compiled pattern. The dialect: alternatives "|", groups "(...)" (at most 9), sets "[...]" and "[^...]"
// with ranges, ".", "^" (start of the searched text, wherever it stands), "$" (end of the text), "\" quoting
// one character, greedy "*", "+", "?". Matching compares bytes, case-sensitively.
//
// Calling order: Compile, then Search any number of times, each optionally followed by Substitute.
class RegExp {
public:
    static constexpr int kGroupCount = 10; // entry 0 is the whole match, 1 to 9 the parenthesised groups

    RegExp();
    ~RegExp();
    RegExp(const RegExp&) = delete;
    RegExp& operator=(const RegExp&) = delete;

    // Compiles a zero-ended pattern; returns this object on success, nullptr on any syntax error or when the
    // pattern is missing. A failed compilation leaves the object not compiled.
    RegExp* Compile(const char* pattern);

    // Searches a zero-ended text; returns the byte offset of the leftmost match or -1. On success the group
    // positions and a copy of the matched bytes are kept for MatchLength and Substitute.
    int Search(const char* text);

    // Length of the last match in bytes; 0 when there is none.
    int MatchLength() const;

    // The replacement for the last match: "&" and "\0" insert the whole match, "\1".."\9" a group, "\\" a
    // backslash, "\&" an ampersand; everything else is copied. Nothing when no match is kept or the template
    // is missing.
    std::optional<std::string> Substitute(const char* replacement) const;

    bool IsCompiled() const { return m_compiled; }

    // Hints taken from the compiled program (exposed for tests).
    char FirstCharacter() const { return m_firstCharacter; }
    bool IsAnchored() const { return m_anchored; }
    std::string RequiredLiteral() const;

    // Group n of the last match as offsets into the searched text, -1 when unset.
    int GroupStart(int n) const;
    int GroupEnd(int n) const;

private:
    // Compilation (the same code runs for the measuring and for the emitting pass).
    int ParseAlternatives(bool paren, int& flags);
    int ParseBranch(int& flags);
    int ParsePiece(int& flags);
    int ParseAtom(int& flags);
    int ParseSet(int& flags);
    int EmitNode(uint8_t kind);
    void EmitByte(uint8_t byte);
    void InsertNode(uint8_t kind, int operand);
    void SetTail(int node, int target);
    void SetOperandTail(int node, int target);
    int NextNode(int node) const;
    void TakeHints(int flags);

    // Matching.
    bool TryAt(const char* at);
    bool MatchFrom(int node, int depth);
    int CountRepeat(int node) const;

    bool m_emitting = false;
    bool m_compiled = false;
    std::optional<std::string> m_lastMatch;
    std::array<const char*, kGroupCount> m_groupStart{};
    std::array<const char*, kGroupCount> m_groupEnd{};
    char m_firstCharacter = 0;
    bool m_anchored = false;
    int m_requiredLiteral = -1; // offset of the operand in the program, -1 when none
    int m_requiredLiteralLength = 0;
    std::vector<uint8_t> m_program;

    const char* m_parse = nullptr;
    int m_groupCounter = 0;
    int m_emitPosition = 0;
    int m_programSize = 0;
    bool m_error = false;

    const char* m_matchPosition = nullptr;
    const char* m_textStart = nullptr;
    bool m_tooDeep = false;
};

// Replaces every match of the pattern in the text by the replacement (see RegExp::Substitute) and returns a
// copy of the result; the text is also changed in place. After each replacement the search resumes behind the
// inserted text, and that resume point is the start of the searched text, so "^" matches there again. A
// pattern that does not compile leaves the text unchanged.
std::string RegexReplaceAll(std::string& text, const char* pattern, const char* replacement);
