// The writing aid's dictionaries and suggestion list over the shared prediction engine.
#include "penwick/app/suggestion_engine.h"

#include "morello2/language/letter_index.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "platform/system/cp1252.h"

namespace penwick {
namespace {

bool HasBucket(unsigned char c) {
    const unsigned char lower = platform::ToLower1252(c);
    return (lower >= 'a' && lower <= 'z') || lower >= 0xC0;
}

std::string Join(const std::string& folder, std::string_view name) {
    return folder + "/" + std::string(name);
}

} // namespace

int SuggestionBucket(std::string_view word) {
    if (word.empty() || !HasBucket(static_cast<unsigned char>(word[0]))) return -1;
    return LetterIndex(word[0]);
}

std::vector<std::string> LoadWritingAidMainDictionary(const std::string& folder) {
    std::vector<std::string> missing;
    if (g_mainDictionary.BucketCapacity() != kWritingAidBucketCapacity)
        g_mainDictionary = DictionaryTable(kWritingAidBucketCapacity);
    const DictionaryLoadResult result = LoadMainDictionaryFile(Join(folder, kMainDictionaryFileName),
                                                               Join(folder, kUserDictionaryFileName), g_mainDictionary);
    g_languageDictionaryInForce = false;
    if (!result.opened) missing.push_back("Penwick ne peut pas ouvrir le fichier dic.lib .. ?? ");
    return missing;
}

std::string LoadWritingAidUserDictionary(const std::string& path) {
    const DictionaryLoadResult result = LoadFrequencyDictionary(path);
    return result.opened ? std::string() : "le dictionnaire " + path + "  est introuvable !";
}

void LoadWritingAidEntryWords(const std::string& folder) {
    LoadEntryWordListFile(Join(folder, kEntryWordFileName), g_entryWords);
}

SuggestionRows BuildSuggestions(std::string_view typed, int offset, int pageSize, bool capsLock) {
    g_suggestionPageOffset = offset < 0 ? 0 : offset;
    g_suggestionPageSize = pageSize;
    const int bucket = SuggestionBucket(typed);
    PredictionRows rows = FillPredictionList(bucket, typed, capsLock);
    SuggestionRows out;
    out.windowRows = std::move(rows.windowRows);
    out.caretRows = std::move(rows.caretRows);
    for (std::size_t i = 0; i < out.windowRows.size() && i < g_predictionSuggestions.size(); ++i) {
        out.words.push_back(g_predictionSuggestions[i]);
        out.kinds.push_back(g_suggestionIsAbbreviation[i]);
    }
    out.first = rows.first;
    return out;
}

std::string UpdateSuggestionContext(std::string_view textBeforeCaret) {
    g_keyboardTypedText = std::string(textBeforeCaret);
    ::UpdatePredictionContext();
    return g_contextWord;
}

void ResetSuggestionContext() {
    ResetPredictionContext();
}

int SuggestionWordCount() {
    return PredictionDictionary().TotalCount();
}

} // namespace penwick
