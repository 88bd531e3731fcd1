// The prediction context variables and the backward scan of the typed text that sets them.
#include "morello2/prediction/prediction_context.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/language/grammar.h"
#include "morello2/language/letter_index.h"

#include <string_view>

std::string g_keyboardTypedText;
std::string g_contextWord;
std::string g_contextWordBefore;
int g_contextCategory = 0;
int g_contextCategoryBefore = 0;
int g_contextIsEte = 0;
int g_contextAtTextStart = 0;
int g_contextNoPreviousWord = 0;
int g_contextAfterPunctuation = 0;
int g_contextIsVerb = 0;
int g_afterAvoirForm = 0;
int g_relativeGenderNumber = 0;
int g_relativePerson = 0;
int g_personBeforeQui = 0;

namespace {

bool IsStop(char c) {
    return c == '.' || c == '!' || c == ',' || c == ';' || c == '?' || c == ':';
}

bool IsApostrophe(char c) {
    return c == '\'' || c == '\x92';
}

std::string Without(std::string_view text, std::string_view removed) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (removed.find(c) == std::string_view::npos) out += c;
    return out;
}

// Text [from, to] both ends included, empty when the range is not inside the text.
std::string Slice(const std::string& text, int from, int to) {
    const int length = static_cast<int>(text.size());
    if (from < 0 || to < from || from >= length) return {};
    if (to >= length) to = length - 1;
    return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from + 1));
}

void ClearAgreement() {
    g_expectedPerson = 0;
    g_agreementState = 0;
    g_savedAgreementState = 0;
    g_relativeGenderNumber = 0;
}

} // namespace

void UpdatePredictionContext() {
    const std::string& t = g_keyboardTypedText;
    const int length = static_cast<int>(t.size());
    const auto word = [&](int p) { return IsWordOrSymbolCharAt(p, t); };

    g_contextAtTextStart = 0;
    g_contextNoPreviousWord = 0;
    // The flag says whether a stop stands before the word being typed in this text, so it starts clear.
    g_contextAfterPunctuation = 0;
    if (length == 0) {
        g_contextAtTextStart = 1;
        g_contextNoPreviousWord = 1;
        g_afterAvoirForm = 0;
    }

    // The word being typed, then the separators before it.
    int p = length - 1;
    while (p > 0 && word(p))
        --p;
    bool stop = false;
    while (p > 0 && !word(p)) {
        if (IsStop(t[static_cast<std::size_t>(p)])) {
            stop = true;
            g_contextAfterPunctuation = 1;
        }
        --p;
    }
    const int end = p;
    if (end < 1) {
        g_contextAtTextStart = 1;
        g_contextNoPreviousWord = 1;
        g_afterAvoirForm = 0;
    }

    // The previous word, with the separator before it when it does not start the text.
    while (p > 0 && word(p))
        --p;
    const int start = p;
    std::string w = end >= 0 ? Slice(t, start, end) : std::string();
    if (w.empty() || start == end) {
        g_contextAtTextStart = 1;
        g_afterAvoirForm = 0;
    }
    w = Without(AsciiToLower(w), " \r\t\n.;!,");

    if (w == "\xE9t\xE9") {
        g_contextIsEte = 1;
        g_agreementState = g_savedAgreementState;
    } else if (!w.empty()) {
        w = Without(w, "!.;,: ");
        g_contextWord = w;
        g_contextCategory = GetWordCategory(w);
        if (g_contextIsVerb == 1) g_contextAfterPunctuation = 0;
        UpdateDeterminerAgreement(0, w);
        UpdatePronounAgreement(w);
        if (g_contextCategory >= 5 && g_contextCategory <= 10) g_expectedPerson = g_contextCategory - 4;
        if (g_contextCategory >= 12 && g_contextCategory <= 15) g_afterAvoirForm = 0;
    } else {
        g_contextWord.clear();
        g_contextCategory = -1;
        ClearAgreement();
    }

    // A stop right before the word being typed: the sentence starts afresh.
    if (stop) {
        ClearAgreement();
        g_contextWord.clear();
        g_contextWordBefore.clear();
        g_contextCategory = -1;
        g_contextCategoryBefore = -1;
        return;
    }

    // A stop between the word before and the previous word drops the word before.
    p = start;
    bool stopBefore = false;
    while (p > 0 && p < length && !word(p)) {
        if (IsStop(t[static_cast<std::size_t>(p)])) stopBefore = true;
        --p;
    }
    if (stopBefore) {
        g_contextWordBefore.clear();
        g_contextCategoryBefore = -1;
        return;
    }
    while (p > 0 && word(p))
        --p;
    const int startBefore = p;

    std::string v = (startBefore >= 0 && startBefore < length) ? Slice(t, startBefore, start) : std::string();
    if (start >= 0 && start < length && IsApostrophe(t[static_cast<std::size_t>(start)]))
        v += '\'';
    else
        v = Without(v, "'");
    if (start > 0 && t[static_cast<std::size_t>(start - 1)] != 'u') v = Without(v, "'");
    v = Without(AsciiToLower(v), " \r\t\n");

    if (!v.empty() && start - startBefore > 0) {
        v = Without(v, "!.;,: \r\t\n");
        g_contextWordBefore = v;
        g_contextCategoryBefore = GetWordCategory(v);
    } else {
        g_contextWordBefore.clear();
        g_contextCategoryBefore = -1;
        g_relativeGenderNumber = 0;
        g_contextIsEte = 0;
    }
}

void ResetPredictionContext() {
    g_keyboardTypedText.clear();
    g_contextWord.clear();
    g_contextWordBefore.clear();
    g_contextCategory = 0;
    g_contextCategoryBefore = 0;
    g_contextIsEte = 0;
    g_contextAtTextStart = 0;
    g_contextNoPreviousWord = 0;
    g_contextAfterPunctuation = 0;
    g_contextIsVerb = 0;
    g_afterAvoirForm = 0;
    g_relativeGenderNumber = 0;
    g_relativePerson = 0;
    g_personBeforeQui = 0;
}
