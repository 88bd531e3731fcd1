// The recognised text of a dictation poll: marker, spoken punctuation, cancelled words, commands, new part.
#include "morello2/dictation/recognized_text.h"

#include "morello2/adaptation/char_classes.h"
#include "platform/system/cp1252.h"

#include <algorithm>

namespace {

// Turns the pasted text of a poll into a cleaned text plus a command code, and works out how to
// bring a window from the previous text to the new one. PrepareRecognizedText cuts the text out
// after the marker, looks for a command in a mended copy, then applies the cancelled words and the
// spoken phrases to the text itself. PlanHandOver compares the finished text with the previous one
// and keeps its memory in the caller's HandOverState. Texts are handled byte by byte, one byte to
// a character, so indexes and counts are characters too.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetterOrDigit(char c) {
    return IsVowelOrConsonant(c) || IsAccentedLetter(c) || IsDigit(c) || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

// Whether the neighbour of an edge character keeps an occurrence whole.
bool EdgeHolds(char edge, char neighbour) {
    // Edges that are neither letter, digit, point nor comma accept any neighbour, which lets a
    // phrase starting with a blank, such as " virgule", match right after a word.
    if (IsLetterOrDigit(edge)) return !IsLetterOrDigit(neighbour);
    if (edge == '.' || edge == ',') return !IsDigit(neighbour);
    return true;
}

bool WholeAt(std::string_view text, size_t at, size_t length) {
    // Without this test an empty occurrence would make the lines below read edge characters that
    // do not exist. The start and the end of the text count as holding edges.
    if (length == 0) return false;
    if (at > 0 && !EdgeHolds(text[at], text[at - 1])) return false;
    const size_t end = at + length;
    if (end < text.size() && !EdgeHolds(text[end - 1], text[end])) return false;
    return true;
}

std::string Lower(std::string_view s) {
    return platform::ToLower1252(s);
}

} // namespace

StatusMarker FindStatusMarker(std::string_view text) {
    StatusMarker m;
    const size_t dollar = text.find('$');
    if (dollar == std::string_view::npos || dollar + 1 >= text.size()) return m;
    m.found = true;
    m.status = text[dollar + 1];
    m.textStart = dollar + 2;
    return m;
}

void ReplaceTokens(std::string& text, std::string_view find, std::string_view replacement, bool noCase) {
    if (find.empty()) return;
    // The search runs in this copy while the output is cut from text at the same offsets, so
    // lower-casing must keep one byte for one byte. Replacements go into out and never into the
    // copy, which is why they are not searched again.
    const std::string hay = noCase ? Lower(text) : text;
    const std::string needle = noCase ? Lower(find) : std::string(find);
    std::string out;
    out.reserve(text.size());
    size_t walk = 0;
    for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) {
        // The search advances by one character, so a refused hit cannot hide a later one that
        // overlaps it. A hit starting before walk overlaps text already replaced: "2 2" in "2 2 2"
        // is taken at 0, walk becomes 3, and the hit at 2 is skipped.
        if (at < walk || !WholeAt(hay, at, needle.size())) continue;
        out.append(text, walk, at - walk);
        out.append(replacement);
        walk = at + needle.size();
    }
    out.append(text, walk, std::string::npos);
    text = std::move(out);
}

int FindToken(std::string_view text, std::string_view find, size_t start) {
    if (find.empty()) return -1;
    for (size_t at = text.find(find, start); at != std::string_view::npos; at = text.find(find, at + 1))
        if (WholeAt(text, at, find.size())) return static_cast<int>(at);
    return -1;
}

// Each turn cuts from the separator before the cancelled word to the end of "annuler". In "le chat
// annuler noir" b is 8, w goes back over the blank and over "chat" to 2, and "le" plus " noir"
// remain. Each turn shortens the text by at least the word "annuler", so the loop ends.
std::string RemoveCancelledWords(std::string text) {
    static constexpr std::string_view kCancel = "annuler";
    for (;;) {
        const int b = FindToken(text, kCancel);
        // At index 0 there is no word to take away; the replacement after the loop removes
        // "annuler" alone.
        if (b <= 0) break;
        int w = b - 1;
        while (w > 0 && !IsTokenCharAt(w, text))
            --w;
        while (w > 0 && IsTokenCharAt(w, text))
            --w;
        text = text.substr(0, static_cast<size_t>(w)) + text.substr(static_cast<size_t>(b) + kCancel.size());
    }
    ReplaceTokens(text, kCancel, "", true);
    return text;
}

int ParseLineSpacingCommand(std::string_view text) {
    int last = -1;
    for (int at = FindToken(text, "interligne"); at >= 0; at = FindToken(text, "interligne", size_t(at) + 1))
        last = at;
    if (last < 0) return 0;
    // Starting two characters before the last "interligne" leaves earlier ones out of the search:
    // "a interligne 2 et interligne 3" gives 8.
    const int start = last - 2;
    if (start < 0) return 0;
    struct Form {
        const char* words;
        int code;
    };
    static constexpr Form kForms[] = {{"interligne 1", 6},     {"interligne un", 6}, {"interligne 2", 7},
                                      {"interligne deux", 7},  {"interligne de", 7}, {"interligne 3", 8},
                                      {"interligne trois", 8}, {"interligne 4", 9},  {"interligne quatre", 9}};
    int code = 0;
    // At most one form can fit, since whole tokens keep "interligne de" out of "interligne deux"
    // and "interligne 1" out of "interligne 12".
    for (const Form& f : kForms)
        if (FindToken(text, f.words, size_t(start)) >= 0) code = f.code;
    return code;
}

// Each row works on the result of the rows above it, so their order matters. "point virgule" must
// come before "virgule" and "point", and "a la ligne" first becomes "nouvelle ligne", which a
// later row turns into a line end. The "\r" row stands before the rows that produce line ends, or
// it would expand theirs again. "Bonjour virgule il pleut point" becomes "Bonjour, il pleut .";
// the blank before the comma goes because " virgule" is tried before "virgule".
void ApplySpokenPhrases(std::string& text) {
    struct Row {
        std::initializer_list<const char*> finds;
        const char* replacement;
    };
    // 1252 bytes; a hexadecimal escape is closed by splitting the literal where a hex digit follows it.
    static const Row kRows[] = {
        {{"coupure"}, ""},
        {{"exc\xE8s terra"}, "etc. "},
        {{"et cetera", "et caetera"}, "etc."},
        {{"sfr"}, ""},
        {{"tabulation"}, "\t"},
        {{"\r"}, " \r\n"},
        {{" a la ligne", " \xE0 la ligne"}, " nouvelle ligne"},
        {{"a la ligne", "\xE0 la ligne"}, "nouvelle ligne"},
        {{" nouvelle ligne", "nouvelle ligne"}, "\r\n"},
        {{"nouveau paragraphe"}, "\r\n\r\n"},
        {{"ouvrir parenth\xE8ses"}, "("},
        {{"fermer parenth\xE8ses", "fermez parenth\xE8ses",
          "ferm\xE9"
          "e parenth\xE8ses",
          "ferm\xE9 parenth\xE8ses"},
         ")"},
        {{"ouvrir parenth\xE8se"}, "("},
        {{"fermer parenth\xE8se", "fermez parenth\xE8se",
          "ferm\xE9"
          "e parenth\xE8se",
          "ferm\xE9 parenth\xE8se"},
         ")"},
        {{"parenth\xE8ses ouvertes", "parenth\xE8ses ou verte", "parenth\xE8se ouverte", "parenth\xE8se ou verte",
          "parenth\xE8se fermer",
          "parenth\xE8se ferm\xE9"
          "e",
          "parenth\xE8se fermez", "parenth\xE8se ferm\xE9"},
         "("},
        {{"ouvrir parenth\xE8se"}, "("},
        {{"fermer parenth\xE8se", "fermez parenth\xE8se"}, ")"},
        {{"tiret"}, "-"},
        {{"deux points", "de point", "2 points", "2 point", "2.", "2x", "2 x"}, ":"},
        {{"point virgule", ". virgule"}, ";"},
        {{" virgule", "virgule"}, ","},
        {{"point d'exclamation", ". d'exclamation", ". exclamation", "point exclamation"}, "!"},
        {{"point d'interrogation", ". d'interrogation", "point interrogation", ". interrogation"}, "?"},
        {{"point"}, "."},
        {{"arr\xEAt micro"}, ""},
        {{"interligne 2", "interligne 3", "interligne 4", "interligne 1", "interligne 5", "interligne deux",
          "interligne de", "interligne trois", "interligne quatre", "interligne un", "interligne cinq"},
         ""},
        {{"imprimer", "sauvegarder"}, ""},
        {{"www.deezer.com", "deezer.com", "www.facebook.com", "facebook.com", "www.google.com", "google.com",
          "www.gmail.com", "gmail.com", "www.yahoo.com", "yahoo.com", "www.aol.com", "aol.com", "www.youtube.com",
          "youtube.com", "www.lemonde.com", "lemonde.com", "www.darty.com", "darty.com", "aol.com"},
         ""},
        {{"abr\xE9viation 1"}, "\n\n\t  Fin de la d\xE9monstration de reconnaisance vocale !"},
    };
    for (const Row& row : kRows)
        for (const char* find : row.finds)
            ReplaceTokens(text, find, row.replacement, true);
}

PreparedText PrepareRecognizedText(std::string_view pasted) {
    PreparedText out;
    const StatusMarker marker = FindStatusMarker(pasted);
    if (!marker.found) {
        out.code = kCommandNoMarker;
        out.text.assign(pasted);
        return out;
    }
    const std::string all(pasted);
    size_t first = marker.textStart;
    while (first < all.size() && !IsTokenCharAt(int(first), all))
        ++first;
    // With no token character at all, end stays equal to first and the text is empty, which leads
    // to kCommandEmptyText below.
    size_t end = first;
    for (size_t k = first; k < all.size(); ++k)
        if (IsTokenCharAt(int(k), all)) end = k + 1;
    std::string text = all.substr(first, end - first);

    // The command copy: number words and frequent misrecognitions mended, for the tests below only.
    std::string copy = text;
    for (const char* f : {"sons complexe", "son complexes", "sont complexe", "sont complexes", "son complexe"})
        ReplaceTokens(copy, f, "sons complexes", false);
    static constexpr const char* kNumbers[][2] = {
        {"un", "1"}, {"deux", "2"}, {"trois", "3"}, {"quatre", "4"}, {"cinq", "5"}};
    // Only the copy gets digits, so a dictated "deux chats" keeps its words in the text handed
    // over.
    for (const auto& n : kNumbers)
        ReplaceTokens(copy, n[0], n[1], false);
    ReplaceTokens(copy, "character", "caract\xE8re", false);
    ReplaceTokens(copy, "interline", "interligne", false);
    ReplaceTokens(copy, "micros", "micro", false);

    // Later tests overwrite earlier ones, so the order from here to the kWords loop is the
    // priority of the commands. "espace caractère 3" gives 23 and stays so, because "espace 3" is
    // not found in it; with both "imprimer" and "sauvegarder" the later row gives 31.
    int code = kCommandNone;
    static constexpr const char* kDigitWords[5][2] = {
        {"1", "un"}, {"2", "de"}, {"3", "trois"}, {"4", "quatre"}, {"5", "cinq"}};
    for (int n = 1; n <= 5; ++n)
        for (const char* word : kDigitWords[n - 1])
            if (FindToken(copy, std::string("espace caract\xE8re ") + word) >= 0) code = 20 + n;
    for (int n = 1; n <= 5; ++n)
        for (const char* word : kDigitWords[n - 1])
            if (FindToken(copy, std::string("espace ") + word) >= 0) code = 30 + n;
    const int spacing = ParseLineSpacingCommand(copy);
    if (spacing >= 6 && spacing <= 9) code = spacing;
    struct Word {
        const char* words;
        int code;
    };
    static constexpr Word kWords[] = {{"coupure", kCommandSyllables},
                                      {"arr\xEAt micro", kCommandStopMicrophone},
                                      {"sons complexes", kCommandComplexSounds},
                                      {"r \xE0 z", kCommandResetText},
                                      {"imprimer", kCommandPrint},
                                      {"sauvegarder", kCommandSave}};
    for (const Word& w : kWords)
        if (FindToken(copy, w.words) >= 0) code = w.code;

    // Cancelling must come before the phrases: in "bonjour virgule annuler" it takes the spoken
    // word "virgule", which would no longer be there once turned into a comma.
    text = RemoveCancelledWords(std::move(text));
    ApplySpokenPhrases(text);
    out.text = std::move(text);
    // An empty text replaces any command code found above.
    out.code = out.text.empty() ? kCommandEmptyText : code;
    return out;
}

std::string CapitaliseSentences(std::string text) {
    // Starts false, so the first letter of the text keeps its case. The flag outlasts blanks and
    // line ends until a letter uses it up.
    bool pending = false;
    for (size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (IsSentenceEnd(c)) {
            const bool decimal =
                c == '.' && k > 0 && IsDigit(text[k - 1]) && k + 1 < text.size() && IsDigit(text[k + 1]);
            if (!decimal) pending = true;
            continue;
        }
        if (pending && (IsVowel(c) || IsConsonant(c))) {
            text[k] = static_cast<char>(platform::ToUpper1252(static_cast<unsigned char>(c)));
            pending = false;
        }
    }
    return text;
}

bool HoldsServiceAddress(std::string_view text, size_t start) {
    // The start is capped because substr throws when it lies beyond the end. The search below
    // takes plain substrings, not whole tokens.
    const std::string lower = Lower(text.substr(std::min(start, text.size())));
    for (const char* f :
         {"google.com", "google.fr", "www.google", "deezer.com", "deezer.fr", "www.deezer", "facebook.com",
          "facebook.fr", "www.facebook", "youtube.com", "youtube.fr", "www.youtube", "gmail"})
        if (lower.find(f) != std::string::npos) return true;
    return false;
}

HandOverStep PlanHandOver(HandOverState& state, const std::string& newText, uint64_t target) {
    HandOverStep step;
    if (target != state.target) {
        // A new window: it has received nothing of this cycle.
        state.target = target;
        // Done before the comparison of texts, so a change of window is recorded even when the
        // text is the same.
        state.ownedFrom = state.cycleText.size();
    }
    if (newText == state.cycleText) return step;
    const std::string& old = state.cycleText;
    // b is the length of the common beginning. From "je vais " to "je veux " it is 4, so a window
    // owning everything gets 4 deletions and then "eux ".
    size_t b = 0;
    while (b < old.size() && b < newText.size() && old[b] == newText[b])
        ++b;
    // Only what this window received can be deleted; what came before it stays where it went.
    const size_t from = std::max(b, std::min(state.ownedFrom, newText.size()));
    // A window that arrived after "je vais " owns from 8: for "je veux bien " nothing is deleted
    // and typing starts at 8 with "bien ".
    const size_t owned = std::min(state.ownedFrom, old.size());
    step.act = true;
    step.deleteCount = static_cast<int>(old.size() > std::max(b, owned) ? old.size() - std::max(b, owned) : 0);
    step.fromIndex = static_cast<int>(from);
    // old refers to this same string, so the counts above must be worked out before it is
    // overwritten.
    state.cycleText = newText;
    // Keeps ownedFrom within the text now stored when the new text is shorter.
    state.ownedFrom = std::min(state.ownedFrom, newText.size());
    return step;
}
