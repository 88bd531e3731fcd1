// The writing aid's dictionaries and suggestion list over the shared prediction engine.
#include "penwick/app/suggestion_engine.h"

#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "morello2/prediction/prediction_settings.h"
#include "penwick/engine/writing_aid_dictionaries.h"

namespace penwick {

// Any negative index becomes -1, so callers have a single value to test for "no bucket".
int SuggestionBucket(std::string_view word) {
    const int bucket = WordIndex(word);
    return bucket < 0 ? -1 : bucket;
}

std::vector<std::string> LoadStartupDictionaries() {
    return LoadWritingAidDictionaries().messages;
}

std::string LoadWritingAidMainDictionary() {
    return LoadMainDictionary().failureMessage;
}

std::string LoadWritingAidUserDictionary(const std::string& path) {
    return LoadUserDictionary(path).failureMessage;
}

// The options reach the engine through its global variables, which must all be set before
// FillPredictionList runs. With the dictionary off, the rows come back empty and the globals keep
// the values of the last call.
SuggestionRows BuildSuggestions(std::string_view typed, const SuggestionOptions& options) {
    SuggestionRows out;
    if (options.dictionaryOff) return out;
    g_suggestionPageOffset = options.offset < 0 ? 0 : options.offset;
    g_suggestionPageSize = options.pageSize;
    g_chooseWithKeypad = options.keypad ? 1 : 0;
    g_showSuggestionNumbers = options.numbersShown ? 1 : 0;
    // The whole-list option also turns on the general flag: noRepeatList alone gives 1 and 1,
    // noRepeatFirst alone gives 1 and 0.
    g_noRepeatActive = (options.noRepeatFirst || options.noRepeatList) ? 1 : 0;
    g_noRepeatWholeList = options.noRepeatList ? 1 : 0;
    g_useAbbreviations = options.abbreviations ? 1 : 0;
    PredictionRows rows = FillPredictionList(SuggestionBucket(typed), typed, options.capsLock);
    out.windowRows = std::move(rows.windowRows);
    out.caretRows = std::move(rows.caretRows);
    // Stops at the shorter of the two lists, so words can be fewer than windowRows; words and
    // kinds grow together and keep the same length.
    for (std::size_t i = 0; i < out.windowRows.size() && i < g_predictionSuggestions.size(); ++i) {
        out.words.push_back(g_predictionSuggestions[i]);
        out.kinds.push_back(g_suggestionIsAbbreviation[i]);
    }
    out.first = rows.first;
    return out;
}

std::string UpdateSuggestionContext(std::string_view textBeforeCaret) {
    // The engine reads the text from this global, so it is set before the update.
    g_keyboardTypedText = std::string(textBeforeCaret);
    ::UpdatePredictionContext();
    return g_contextWord;
}

void ResetSuggestionContext() {
    ResetPredictionContext();
}

} // namespace penwick
