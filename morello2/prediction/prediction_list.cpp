// The prediction list builder and its paging.
#include "morello2/prediction/prediction_list.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/language/grammar.h"
#include "morello2/language/letter_index.h"
#include "morello2/language/word_lists.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_rules.h"
#include "morello2/prediction/prediction_settings.h"
#include "platform/system/cp1252.h"

#include <algorithm>
#include <cstdio>

// Builds one page of suggestions for the letters typed so far and moves that page through the
// dictionary matches. The context globals must be refreshed by UpdatePredictionContext first;
// FillPredictionList then puts matching abbreviations at the top, walks the bucket's entries
// through the grammar filters and hands accepted words to a ListBuilder. The builder writes each
// row both to the global tables and to the returned rows, so an index means the same row in
// either. The page offset and the remembered words outlive a call and shape the next list.
std::array<std::string, kPredictionRowCount> g_predictionSuggestions;
std::array<int, kPredictionRowCount> g_suggestionIsAbbreviation{};
// The value 5 also selects the spaced layout, where a blank row follows each suggestion.
int g_suggestionPageSize = 10;
// Counted in accepted dictionary words, not in rows: abbreviations and blank rows do not advance
// it.
int g_suggestionPageOffset = 0;
// Stored forms already offered, oldest first. IsDuplicate keeps them out of later lists.
std::vector<std::string> g_proposedWords;
int g_noRepeatActive = 0;
int g_noRepeatWholeList = 0;
int g_chooseWithKeypad = 0;
int g_keyboardLanguageIndex = 0;
std::vector<std::pair<std::string, std::string>> g_abbreviations;

namespace {

const std::string kFiftyBlanks(50, ' ');

// Compared byte by byte in place: the typed letters are few, most words of a walk differ in the first ones, and
// a call to compare costs more than the whole test.
bool BeginsWith(std::string_view w, std::string_view prefix) {
    if (w.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (w[i] != prefix[i]) return false;
    return true;
}

// Appends to the global tables from row 0, so the tables must be cleared before a new builder is
// used.
class ListBuilder {
public:
    ListBuilder(std::string_view typed, bool capsLock) : m_typed(typed), m_capsLock(capsLock) {
        // The rows must stay within the table: at most 12, at most 6 words with blank rows.
        m_pageSize = std::clamp(g_suggestionPageSize, 1, kPredictionRowCount);
        if (m_pageSize == 5) m_pageSize = 5;
    }

    // Abbreviations count as words here: with a page of 10 and two abbreviations, eight dictionary
    // words still fit.
    bool Full() const { return m_words >= m_pageSize || m_row >= kPredictionRowCount; }
    bool BlankRows() const { return g_suggestionPageSize == 5; }

    // Stops only at the end of the table, not at the page size, so many abbreviations can take the
    // whole page and leave no room for words.
    void AddAbbreviation(const std::string& text) {
        if (m_row >= kPredictionRowCount) return;
        AddRow(text, 1);
        ++m_words;
        if (BlankRows()) AddBlank();
    }

    void AddWord(const std::string& stored, bool remember) {
        if (m_row >= kPredictionRowCount) return;
        const std::string shown = SuggestionDisplayForm(stored, m_typed, m_capsLock);
        // Abbreviations are not in m_addedStored, so the first dictionary word counts as first
        // even below an abbreviation.
        const bool firstWord = m_addedStored.empty();
        m_addedStored.push_back(stored);
        AddRow(shown, 0);
        ++m_words;
        if (remember) {
            if (g_noRepeatActive == 1) {
                // Without the whole-list setting, only the first word of each list is held back
                // from the following ones.
                if (g_noRepeatWholeList == 1 || firstWord) {
                    g_proposedWords.push_back(stored);
                    // Drops the oldest words so that the newest kProposedWordsLimit remain.
                    if (static_cast<int>(g_proposedWords.size()) > kProposedWordsLimit)
                        g_proposedWords.erase(g_proposedWords.begin(), g_proposedWords.end() - kProposedWordsLimit);
                }
            } else {
                // With no-repeat off nothing may carry over, or words from earlier lists would
                // still be rejected as duplicates.
                g_proposedWords.clear();
            }
        }
        if (BlankRows()) AddBlank();
    }

    // Compares stored forms, not displayed ones, so capitals taken from the typing do not hide a
    // repeat.
    bool IsDuplicate(const std::string& stored) const {
        const auto same = [&stored](const std::string& w) { return SameWord(w, stored); };
        return std::any_of(m_addedStored.begin(), m_addedStored.end(), same) ||
               std::any_of(g_proposedWords.begin(), g_proposedWords.end(), same);
    }

    PredictionRows rows;

private:
    // Does not check the row itself; callers must have made sure that m_row is inside the table.
    void AddRow(const std::string& word, int abbreviation) {
        g_predictionSuggestions[static_cast<std::size_t>(m_row)] = word;
        g_suggestionIsAbbreviation[static_cast<std::size_t>(m_row)] = abbreviation;
        ++m_row;
        // Blank rows do not advance this number, so in the spaced layout the third word is F3
        // although it stands in row 4.
        ++m_number;
        rows.windowRows.push_back("  " + word + kFiftyBlanks);
        char prefix[16];
        if (g_showSuggestionNumbers == 0)
            prefix[0] = '\0';
        else if (g_chooseWithKeypad == 1)
            std::snprintf(prefix, sizeof prefix, "%d   ", m_number - 1);
        else if (m_number < 10)
            std::snprintf(prefix, sizeof prefix, "F%d   ", m_number);
        else
            std::snprintf(prefix, sizeof prefix, "F%d  ", m_number);
        rows.caretRows.push_back(prefix + word);
    }
    void AddBlank() {
        if (m_row >= kPredictionRowCount) return;
        g_predictionSuggestions[static_cast<std::size_t>(m_row)].clear();
        g_suggestionIsAbbreviation[static_cast<std::size_t>(m_row)] = 0;
        ++m_row;
        rows.windowRows.emplace_back();
        rows.caretRows.emplace_back();
    }

    std::string_view m_typed;
    bool m_capsLock;
    int m_pageSize = 10;
    int m_row = 0;
    int m_words = 0;
    int m_number = 0;
    std::vector<std::string> m_addedStored;
};

} // namespace

// Carries the capitals of the typing over to the stored word: for "bonjour", typing "B" or "Bo"
// gives "Bonjour" and "BO" gives "BONJOUR". Only the first two letters are examined.
std::string SuggestionDisplayForm(std::string_view stored, std::string_view typed, bool capsLock) {
    if (capsLock) return AsciiToUpper(stored);
    if (stored.empty() || typed.empty() || stored[0] == typed[0]) return std::string(stored);
    if (typed.size() == 1 || (stored.size() > 1 && stored[1] == typed[1])) {
        std::string out(stored);
        out[0] = static_cast<char>(platform::ToUpper1252(static_cast<unsigned char>(out[0])));
        return out;
    }
    return platform::ToUpper1252(stored);
}

// Abbreviations are added before any dictionary test, so the early returns below still deliver
// them.
PredictionRows FillPredictionList(int bucket, std::string_view typed, bool capsLock) {
    g_predictionSuggestions.fill(std::string());
    g_suggestionIsAbbreviation.fill(0);
    ListBuilder list(typed, capsLock);

    if (!typed.empty() && g_useAbbreviations == 1)
        for (const auto& [shortForm, text] : g_abbreviations)
            if (shortForm == typed) list.AddAbbreviation(text);

    if (g_contextWord.empty()) {
        g_afterAvoirForm = 0;
        g_contextAtTextStart = 1;
    }
    // At the start of a text the context is emptied and its categories become 0 instead of the -1
    // of a missing word. The elided "j" and "l" keep theirs.
    if ((g_contextNoPreviousWord == 1 || g_contextAtTextStart == 1) && g_contextWord != "j" && g_contextWord != "l") {
        g_contextWord.clear();
        g_contextWordBefore.clear();
        g_contextCategory = 0;
        g_contextCategoryBefore = 0;
        g_contextAtTextStart = 1;
    }
    g_lookupWord = AsciiToLower(typed);

    const DictionaryTable& table = PredictionDictionary();
    if (bucket < 0 || bucket >= kDictionaryBucketCount || table.Count(bucket) == 0) return std::move(list.rows);
    const std::vector<DictionaryEntry>& entries = table.Bucket(bucket);
    // The positions walked, most frequent first: with two letters typed or more, only the entries that begin
    // with the first two (the others cannot match); with one, the whole bucket.
    const std::vector<int>* indexed =
        g_lookupWord.size() >= 2 ? &table.PositionsBeginningWith(bucket, g_lookupWord) : nullptr;
    const int walked = indexed ? static_cast<int>(indexed->size()) : static_cast<int>(entries.size());
    auto position = [indexed](int k) { return indexed ? (*indexed)[static_cast<std::size_t>(k)] : k; };
    int first = 0;
    while (first < walked && !BeginsWith(entries[static_cast<std::size_t>(position(first))].word, g_lookupWord))
        ++first;
    if (first == walked) return std::move(list.rows);

    const ContextClasses context = ComputeContextClasses();
    // Read by the next UpdatePredictionContext, which then ignores a stop before the typed word. A
    // list that returned earlier leaves the previous value.
    g_contextIsVerb = context.verb ? 1 : 0;

    int accepted = 0;
    for (int k = first; k < walked && !list.Full(); ++k) {
        const int i = position(k);
        const DictionaryEntry& e = entries[static_cast<std::size_t>(i)];
        if (!BeginsWith(e.word, g_lookupWord)) continue;
        // Set again for each candidate, before the filters run.
        if (g_contextCategory == 18 || g_contextCategory == 33 || g_contextCategory == 34) g_expectedPerson = 6;
        bool keep;
        if (g_keyboardLanguageIndex != 0) {
            keep = true;
        } else {
            const int quick = AgreementFilter(bucket, i, context);
            // The agreement filter answers -1 when it cannot decide, and only then do the context
            // rules settle the matter. Languages other than index 0 skip both and accept every
            // match.
            keep = quick == -1 ? ContextRulesVerdict(bucket, i, context) == 1 : quick == 1;
        }
        if (!keep || list.IsDuplicate(e.word)) continue;
        ++accepted;
        // Words before the page are counted but not shown: with an offset of 10, the eleventh
        // accepted word fills the first row.
        if (accepted > g_suggestionPageOffset) list.AddWord(e.word, true);
    }

    // The grammar left rows free: further words that agree with a determiner before them.
    for (int k = first; k < walked && !list.Full(); ++k) {
        const int i = position(k);
        const DictionaryEntry& e = entries[static_cast<std::size_t>(i)];
        if (!BeginsWith(e.word, g_lookupWord) || list.IsDuplicate(e.word)) continue;
        ++accepted;
        // These fillers are not remembered, so they neither enter nor clear g_proposedWords.
        if (DeterminerAgreementFilter(bucket, i) == 1 && accepted > g_suggestionPageOffset) list.AddWord(e.word, false);
    }

    list.rows.first = g_predictionSuggestions[0];
    // The first row may be an abbreviation; the result names the first dictionary word only when one matched.
    return std::move(list.rows);
}

// In the spaced layout words stand on even rows, so choice 3 is row 6. Choice 5, row 10, can be
// filled when six abbreviations match. Returns -1 for a choice out of range.
int SuggestionRowForChoice(int n) {
    if (g_suggestionPageSize == 5) return (n >= 0 && n <= 5) ? 2 * n : -1;
    return (n >= 0 && n < kPredictionRowCount) ? n : -1;
}

// Moves the offset and refreshes the context; it does not build the list itself. The callback,
// which may be empty, gets false before the refresh and true after it.
void ScrollPredictionList(int direction, bool oneLine, int shownRows, const std::function<void(bool)>& aroundUpdate) {
    const int step = oneLine ? 1 : g_suggestionPageSize;
    // Words remembered from the page being left would otherwise be rejected as duplicates, and
    // would not come back when scrolling up.
    g_proposedWords.clear();
    if (direction > 0) {
        // A page that is not full is the last one, so there is nothing further down.
        if (shownRows < g_suggestionPageSize) return;
        g_suggestionPageOffset += step;
    } else {
        g_suggestionPageOffset -= step;
    }
    // Scrolling up from offset 4 by a page of 10 gives -6, which becomes the top of the list.
    if (g_suggestionPageOffset < 0) g_suggestionPageOffset = 0;
    if (aroundUpdate) aroundUpdate(false);
    UpdatePredictionContext();
    if (aroundUpdate) aroundUpdate(true);
}

// Cuts the word being typed off the end of the text: "l'arb" gives the word "arb" and the context
// "l' arb". After a separator the word is empty and the context is the text unchanged.
TypedText SplitTypedText(std::string_view before) {
    TypedText out;
    std::size_t start = before.size();
    const std::string text(before);
    while (start > 0 && IsWordOrSymbolCharAt(static_cast<int>(start - 1), text) && text[start - 1] != '\'' &&
           text[start - 1] != '\x92')
        --start;
    out.word = text.substr(start);
    out.context = text.substr(0, start);
    // After an apostrophe the elided word stands as the previous word, apart from the word being typed.
    if (start > 0 && (text[start - 1] == '\'' || text[start - 1] == '\x92')) out.context += ' ';
    out.context += out.word;
    return out;
}

// Covers only the list's own state; the typed text and context variables are emptied by
// ResetPredictionContext.
void ResetPredictionList() {
    g_predictionSuggestions.fill(std::string());
    g_suggestionIsAbbreviation.fill(0);
    g_suggestionPageSize = 10;
    g_suggestionPageOffset = 0;
    g_proposedWords.clear();
    g_noRepeatActive = 0;
    g_noRepeatWholeList = 0;
    g_chooseWithKeypad = 0;
    g_keyboardLanguageIndex = 0;
    g_abbreviations.clear();
}
