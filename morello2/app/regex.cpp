// The regular-expression engine: a pattern compiled into a node program, matched by recursive backtracking.
#include "morello2/app/regex.h"

#include <cstring>

namespace {

// Node kinds. A node is its kind byte, a 16-bit offset to the next node (0 = none; counted backwards for
// kLoopBack) and, for literals and sets, a zero-ended operand.
enum : uint8_t {
    kEnd = 0,
    kTextStart = 1,
    kTextEnd = 2,
    kAny = 3,
    kAnyOf = 4,
    kAnyBut = 5,
    kBranch = 6,
    kLoopBack = 7,
    kLiteral = 8,
    kNothing = 9,
    kStar = 10,
    kPlus = 11,
    kGroupOpen = 20,  // + group number 1..9
    kGroupClose = 30, // + group number 1..9
};

constexpr int kNodeHeader = 3;
// The next offset is 16 bits wide; a longer program is refused rather than linked wrongly.
constexpr int kMaxProgramSize = 0xFFFF;
// Recursion bound of the matcher: a repeated group recurses once per pass, so a pathological pattern on a very
// long text ends the search as "no match" instead of overflowing the stack. Words are far below it.
constexpr int kMaxMatchDepth = 10000;

// What a piece can match, as the compiler tracks it.
enum : int {
    kWorst = 0,
    kHasWidth = 1,         // never matches the empty text
    kSimple = 2,           // exactly one character: star and plus nodes can count it
    kStartsWithRepeat = 4, // begins with "*" or "+": worth looking for a required literal
};

constexpr const char* kMeta = "^$.[()|?+*\\";

bool IsRepeatOperator(char c) {
    return c == '*' || c == '+' || c == '?';
}

} // namespace

RegExp::RegExp() = default;
RegExp::~RegExp() = default;

RegExp* RegExp::Compile(const char* pattern) {
    m_compiled = false;
    m_program.clear();
    m_lastMatch.reset();
    m_groupStart.fill(nullptr);
    m_groupEnd.fill(nullptr);
    m_firstCharacter = 0;
    m_anchored = false;
    m_requiredLiteral = -1;
    m_requiredLiteralLength = 0;
    if (!pattern) return nullptr;

    // Measuring pass: counts the program's bytes and finds every error.
    m_emitting = false;
    m_error = false;
    m_parse = pattern;
    m_groupCounter = 1;
    m_programSize = 0;
    int flags = 0;
    if (ParseAlternatives(false, flags) < 0 || m_error || m_programSize > kMaxProgramSize) return nullptr;

    // Emitting pass into a program of exactly that size.
    m_program.assign(static_cast<size_t>(m_programSize), 0);
    m_emitting = true;
    m_parse = pattern;
    m_groupCounter = 1;
    m_emitPosition = 0;
    if (ParseAlternatives(false, flags) < 0 || m_error) {
        m_program.clear();
        return nullptr;
    }
    TakeHints(flags);
    m_compiled = true;
    return this;
}

int RegExp::EmitNode(uint8_t kind) {
    if (!m_emitting) {
        const int position = m_programSize;
        m_programSize += kNodeHeader;
        return position;
    }
    const int position = m_emitPosition;
    m_program[position] = kind;
    m_program[position + 1] = 0;
    m_program[position + 2] = 0;
    m_emitPosition += kNodeHeader;
    return position;
}

void RegExp::EmitByte(uint8_t byte) {
    if (!m_emitting)
        ++m_programSize;
    else
        m_program[m_emitPosition++] = byte;
}

// Puts a node in front of the operand node (the atom just emitted), moving the atom up.
void RegExp::InsertNode(uint8_t kind, int operand) {
    if (!m_emitting) {
        m_programSize += kNodeHeader;
        return;
    }
    std::memmove(&m_program[operand + kNodeHeader], &m_program[operand], m_emitPosition - operand);
    m_program[operand] = kind;
    m_program[operand + 1] = 0;
    m_program[operand + 2] = 0;
    m_emitPosition += kNodeHeader;
}

int RegExp::NextNode(int node) const {
    const int offset = m_program[node + 1] | (m_program[node + 2] << 8);
    if (offset == 0) return -1;
    return m_program[node] == kLoopBack ? node - offset : node + offset;
}

// Links the last node of the chain that starts at node to target.
void RegExp::SetTail(int node, int target) {
    if (!m_emitting) return;
    int scan = node;
    for (int next = NextNode(scan); next >= 0; next = NextNode(scan))
        scan = next;
    const int offset = m_program[scan] == kLoopBack ? scan - target : target - scan;
    m_program[scan + 1] = static_cast<uint8_t>(offset & 0xFF);
    m_program[scan + 2] = static_cast<uint8_t>((offset >> 8) & 0xFF);
}

// Links the end of a branch's alternative to target; no effect on other kinds.
void RegExp::SetOperandTail(int node, int target) {
    if (!m_emitting || m_program[node] != kBranch) return;
    SetTail(node + kNodeHeader, target);
}

int RegExp::ParseAlternatives(bool paren, int& flags) {
    flags = kHasWidth;
    int ret = -1;
    int group = 0;
    if (paren) {
        if (m_groupCounter >= kGroupCount) return -1;
        group = m_groupCounter++;
        ret = EmitNode(static_cast<uint8_t>(kGroupOpen + group));
    }
    int branchFlags = 0;
    int branch = ParseBranch(branchFlags);
    if (branch < 0) return -1;
    if (ret >= 0)
        SetTail(ret, branch);
    else
        ret = branch;
    if (!(branchFlags & kHasWidth)) flags &= ~kHasWidth;
    flags |= branchFlags & kStartsWithRepeat;
    while (*m_parse == '|') {
        ++m_parse;
        branch = ParseBranch(branchFlags);
        if (branch < 0) return -1;
        SetTail(ret, branch);
        if (!(branchFlags & kHasWidth)) flags &= ~kHasWidth;
        flags |= branchFlags & kStartsWithRepeat;
    }
    const int ender = EmitNode(static_cast<uint8_t>(paren ? kGroupClose + group : kEnd));
    SetTail(ret, ender);
    if (m_emitting)
        for (int node = ret; node >= 0; node = NextNode(node))
            SetOperandTail(node, ender);
    if (paren) {
        if (*m_parse != ')') return -1; // a "(" without its ")"
        ++m_parse;
    } else if (*m_parse != '\0') {
        return -1; // a ")" without its "("
    }
    return ret;
}

int RegExp::ParseBranch(int& flags) {
    flags = kWorst;
    const int ret = EmitNode(kBranch);
    int chain = -1;
    while (*m_parse != '\0' && *m_parse != '|' && *m_parse != ')') {
        int pieceFlags = 0;
        const int latest = ParsePiece(pieceFlags);
        if (latest < 0) return -1;
        flags |= pieceFlags & kHasWidth;
        if (chain < 0)
            flags |= pieceFlags & kStartsWithRepeat;
        else
            SetTail(chain, latest);
        chain = latest;
    }
    if (chain < 0) EmitNode(kNothing); // an empty alternative matches the empty text
    return ret;
}

int RegExp::ParsePiece(int& flags) {
    int atomFlags = 0;
    const int ret = ParseAtom(atomFlags);
    if (ret < 0) return -1;
    const char op = *m_parse;
    if (!IsRepeatOperator(op)) {
        flags = atomFlags;
        return ret;
    }
    if (!(atomFlags & kHasWidth) && op != '?') return -1; // "*" or "+" on something that can match the empty text
    flags = op == '*' ? (kWorst | kStartsWithRepeat) : op == '+' ? (kWorst | kHasWidth | kStartsWithRepeat) : kWorst;

    if (op == '*' && (atomFlags & kSimple)) {
        InsertNode(kStar, ret);
    } else if (op == '*') {
        // x* as a choice of (x, then back to the choice) or nothing.
        InsertNode(kBranch, ret);
        SetOperandTail(ret, EmitNode(kLoopBack));
        SetOperandTail(ret, ret);
        SetTail(ret, EmitNode(kBranch));
        SetTail(ret, EmitNode(kNothing));
    } else if (op == '+' && (atomFlags & kSimple)) {
        InsertNode(kPlus, ret);
    } else if (op == '+') {
        // x+ as x, then a choice of (back to x) or nothing.
        const int next = EmitNode(kBranch);
        SetTail(ret, next);
        SetTail(EmitNode(kLoopBack), ret);
        SetTail(next, EmitNode(kBranch));
        SetTail(ret, EmitNode(kNothing));
    } else {
        // x? as a choice of x or nothing.
        InsertNode(kBranch, ret);
        SetTail(ret, EmitNode(kBranch));
        const int next = EmitNode(kNothing);
        SetTail(ret, next);
        SetOperandTail(ret, next);
    }
    ++m_parse;
    if (IsRepeatOperator(*m_parse)) return -1; // two operators in a row
    return ret;
}

int RegExp::ParseAtom(int& flags) {
    flags = kWorst;
    int ret = -1;
    const char c = *m_parse++;
    switch (c) {
    case '^':
        ret = EmitNode(kTextStart);
        break;
    case '$':
        ret = EmitNode(kTextEnd);
        break;
    case '.':
        ret = EmitNode(kAny);
        flags |= kHasWidth | kSimple;
        break;
    case '[':
        ret = ParseSet(flags);
        break;
    case '(': {
        int groupFlags = 0;
        ret = ParseAlternatives(true, groupFlags);
        if (ret < 0) return -1;
        flags |= groupFlags & (kHasWidth | kStartsWithRepeat);
        break;
    }
    case '\0':
    case '|':
    case ')':
    case '?':
    case '+':
    case '*':
        return -1; // an operator with nothing before it (the callers stop before "|", ")" and the end)
    case '\\':
        if (*m_parse == '\0') return -1; // a trailing "\"
        ret = EmitNode(kLiteral);
        EmitByte(static_cast<uint8_t>(*m_parse++));
        EmitByte(0);
        flags |= kHasWidth | kSimple;
        break;
    default: {
        --m_parse;
        size_t length = std::strcspn(m_parse, kMeta);
        // An operator after a run binds to the run's last character alone.
        if (length > 1 && IsRepeatOperator(m_parse[length])) --length;
        flags |= kHasWidth;
        if (length == 1) flags |= kSimple;
        ret = EmitNode(kLiteral);
        for (; length > 0; --length)
            EmitByte(static_cast<uint8_t>(*m_parse++));
        EmitByte(0);
        break;
    }
    }
    return ret;
}

int RegExp::ParseSet(int& flags) {
    int ret;
    if (*m_parse == '^') {
        ret = EmitNode(kAnyBut);
        ++m_parse;
    } else {
        ret = EmitNode(kAnyOf);
    }
    if (*m_parse == ']' || *m_parse == '-') EmitByte(static_cast<uint8_t>(*m_parse++));
    while (*m_parse != '\0' && *m_parse != ']') {
        if (*m_parse != '-') {
            EmitByte(static_cast<uint8_t>(*m_parse++));
            continue;
        }
        ++m_parse;
        if (*m_parse == ']' || *m_parse == '\0') {
            EmitByte('-');
            continue;
        }
        // The range's first character was emitted already; add the rest up to the second.
        int from = static_cast<unsigned char>(m_parse[-2]) + 1;
        const int to = static_cast<unsigned char>(m_parse[0]);
        if (from > to + 1) return -1; // a descending range
        for (; from <= to; ++from)
            EmitByte(static_cast<uint8_t>(from));
        ++m_parse;
    }
    EmitByte(0);
    if (*m_parse != ']') return -1; // a set without its "]"
    ++m_parse;
    flags |= kHasWidth | kSimple;
    return ret;
}

void RegExp::TakeHints(int flags) {
    const int first = NextNode(0);
    if (first < 0 || m_program[first] != kEnd) return; // more than one top-level alternative
    int scan = kNodeHeader;
    if (m_program[scan] == kLiteral)
        m_firstCharacter = static_cast<char>(m_program[scan + kNodeHeader]);
    else if (m_program[scan] == kTextStart)
        m_anchored = true;
    if (!(flags & kStartsWithRepeat)) return;
    // The longest literal on the main chain: every match contains it. Of equally long ones, the later wins.
    for (; scan >= 0; scan = NextNode(scan)) {
        if (m_program[scan] != kLiteral) continue;
        const int operand = scan + kNodeHeader;
        const int length = static_cast<int>(std::strlen(reinterpret_cast<const char*>(&m_program[operand])));
        if (length >= m_requiredLiteralLength) {
            m_requiredLiteral = operand;
            m_requiredLiteralLength = length;
        }
    }
}

std::string RegExp::RequiredLiteral() const {
    if (m_requiredLiteral < 0) return {};
    return std::string(reinterpret_cast<const char*>(&m_program[m_requiredLiteral]),
                       static_cast<size_t>(m_requiredLiteralLength));
}

int RegExp::Search(const char* text) {
    m_lastMatch.reset();
    m_groupStart.fill(nullptr);
    m_groupEnd.fill(nullptr);
    if (!text || !m_compiled) return -1;
    if (m_requiredLiteral >= 0 && !std::strstr(text, reinterpret_cast<const char*>(&m_program[m_requiredLiteral])))
        return -1;
    m_textStart = text;
    m_tooDeep = false;

    const char* found = nullptr;
    if (m_anchored) {
        if (TryAt(text)) found = text;
    } else if (m_firstCharacter != 0) {
        for (const char* s = std::strchr(text, m_firstCharacter); s && !found && !m_tooDeep;
             s = std::strchr(s + 1, m_firstCharacter))
            if (TryAt(s)) found = s;
    } else {
        const char* s = text;
        do {
            if (TryAt(s)) found = s;
        } while (!found && !m_tooDeep && *s++ != '\0');
    }
    if (!found) return -1;
    m_lastMatch.emplace(m_groupStart[0], m_groupEnd[0]);
    return static_cast<int>(found - text);
}

bool RegExp::TryAt(const char* at) {
    m_matchPosition = at;
    m_groupStart.fill(nullptr);
    m_groupEnd.fill(nullptr);
    if (!MatchFrom(0, 0)) return false;
    m_groupStart[0] = at;
    m_groupEnd[0] = m_matchPosition;
    return true;
}

int RegExp::CountRepeat(int node) const {
    const char* s = m_matchPosition;
    const char* operand = reinterpret_cast<const char*>(m_program.data() + node + kNodeHeader);
    size_t count = 0;
    switch (m_program[node]) {
    case kAny:
        count = std::strlen(s);
        break;
    case kLiteral:
        while (s[count] == operand[0])
            ++count;
        break;
    case kAnyOf:
        while (s[count] != '\0' && std::strchr(operand, s[count]))
            ++count;
        break;
    case kAnyBut:
        while (s[count] != '\0' && !std::strchr(operand, s[count]))
            ++count;
        break;
    default:
        break;
    }
    return static_cast<int>(count);
}

bool RegExp::MatchFrom(int node, int depth) {
    if (depth > kMaxMatchDepth) m_tooDeep = true;
    if (m_tooDeep) return false;
    for (int scan = node; scan >= 0;) {
        int next = NextNode(scan);
        const uint8_t kind = m_program[scan];
        const char* operand = reinterpret_cast<const char*>(m_program.data() + scan + kNodeHeader);
        switch (kind) {
        case kEnd:
            return true;
        case kTextStart:
            if (m_matchPosition != m_textStart) return false;
            break;
        case kTextEnd:
            if (*m_matchPosition != '\0') return false;
            break;
        case kAny:
            if (*m_matchPosition == '\0') return false;
            ++m_matchPosition;
            break;
        case kLiteral: {
            const size_t length = std::strlen(operand);
            if (std::strncmp(operand, m_matchPosition, length) != 0) return false;
            m_matchPosition += length;
            break;
        }
        case kAnyOf:
            if (*m_matchPosition == '\0' || !std::strchr(operand, *m_matchPosition)) return false;
            ++m_matchPosition;
            break;
        case kAnyBut:
            if (*m_matchPosition == '\0' || std::strchr(operand, *m_matchPosition)) return false;
            ++m_matchPosition;
            break;
        case kNothing:
        case kLoopBack:
            break;
        case kBranch:
            if (next < 0 || m_program[next] != kBranch) {
                next = scan + kNodeHeader; // the only alternative: no choice to make
                break;
            }
            // The first alternative that lets the rest match wins.
            for (int alternative = scan; alternative >= 0 && m_program[alternative] == kBranch;
                 alternative = NextNode(alternative)) {
                const char* save = m_matchPosition;
                if (MatchFrom(alternative + kNodeHeader, depth + 1)) return true;
                m_matchPosition = save;
            }
            return false;
        case kStar:
        case kPlus: {
            // Count the run, then give back one character at a time. When a literal follows, only positions
            // where its first character stands are worth trying.
            const char nextCharacter =
                next >= 0 && m_program[next] == kLiteral ? static_cast<char>(m_program[next + kNodeHeader]) : '\0';
            const int minimum = kind == kStar ? 0 : 1;
            const char* save = m_matchPosition;
            for (int count = CountRepeat(scan + kNodeHeader); count >= minimum; --count) {
                m_matchPosition = save + count;
                if ((nextCharacter == '\0' || *m_matchPosition == nextCharacter) && MatchFrom(next, depth + 1))
                    return true;
            }
            return false;
        }
        default:
            if ((kind > kGroupOpen && kind < kGroupOpen + kGroupCount) ||
                (kind > kGroupClose && kind < kGroupClose + kGroupCount)) {
                // Record the position only once the rest matched, and only if no later pass recorded it.
                const bool open = kind < kGroupClose;
                auto& recorded = open ? m_groupStart : m_groupEnd;
                const int group = kind - (open ? kGroupOpen : kGroupClose);
                const char* save = m_matchPosition;
                if (!MatchFrom(next, depth + 1)) return false;
                if (!recorded[group]) recorded[group] = save;
                return true;
            }
            return false; // not a node kind: a damaged program never matches
        }
        scan = next;
    }
    return false;
}

int RegExp::MatchLength() const {
    if (!m_groupStart[0] || !m_groupEnd[0]) return 0;
    return static_cast<int>(m_groupEnd[0] - m_groupStart[0]);
}

int RegExp::GroupStart(int n) const {
    if (n < 0 || n >= kGroupCount || !m_groupStart[n] || !m_textStart) return -1;
    return static_cast<int>(m_groupStart[n] - m_textStart);
}

int RegExp::GroupEnd(int n) const {
    if (n < 0 || n >= kGroupCount || !m_groupEnd[n] || !m_textStart) return -1;
    return static_cast<int>(m_groupEnd[n] - m_textStart);
}

std::optional<std::string> RegExp::Substitute(const char* replacement) const {
    if (!replacement || !m_lastMatch || !m_groupStart[0] || !m_groupEnd[0]) return std::nullopt;
    std::string result;
    for (const char* source = replacement; *source != '\0';) {
        char c = *source++;
        int group = -1;
        if (c == '&')
            group = 0;
        else if (c == '\\' && *source >= '0' && *source <= '9')
            group = *source++ - '0';
        if (group < 0) {
            if (c == '\\' && (*source == '\\' || *source == '&')) c = *source++;
            result.push_back(c);
            continue;
        }
        // Unset groups, empty groups and groups the pattern does not have insert nothing.
        const char* start = m_groupStart[group];
        const char* end = m_groupEnd[group];
        if (!start || !end || end <= start) continue;
        const std::ptrdiff_t from = start - m_groupStart[0];
        const std::ptrdiff_t length = end - start;
        if (from < 0 || static_cast<size_t>(from + length) > m_lastMatch->size()) continue;
        result.append(*m_lastMatch, static_cast<size_t>(from), static_cast<size_t>(length));
    }
    return result;
}

std::string RegexReplaceAll(std::string& text, const char* pattern, const char* replacement) {
    RegExp expression;
    if (!expression.Compile(pattern)) return text;
    size_t resume = 0;
    while (resume <= text.size()) {
        // The part from the resume point on is the searched text: "^" matches at the resume point.
        const int offset = expression.Search(text.c_str() + resume);
        if (offset < 0) break;
        const std::optional<std::string> inserted = expression.Substitute(replacement);
        if (!inserted) break;
        const size_t at = resume + static_cast<size_t>(offset);
        const size_t length = static_cast<size_t>(expression.MatchLength());
        text.replace(at, length, *inserted);
        resume = at + inserted->size();
        if (length == 0) {
            // An empty match would be found again at the same place: step over one character of the text.
            if (resume >= text.size()) break;
            ++resume;
        }
    }
    return text;
}
