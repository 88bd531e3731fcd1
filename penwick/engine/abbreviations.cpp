// The writing aid's abbreviation table and its file.
#include "penwick/engine/abbreviations.h"

#include "morello2/prediction/prediction_list.h"
#include "platform/system/folders.h"

#include <algorithm>

namespace penwick {

// Keeps the abbreviations in one vector, g_abbreviations, which the suggestion list reads too.
// Adding and removing change only that vector; a change lasts beyond the session once the caller
// runs SaveAbbreviations. Entries are found by exact key or by position, so the order of insertion
// matters to callers that hold an index.
std::vector<AbbreviationPair>& Abbreviations() {
    return g_abbreviations;
}

std::string AbbreviationReadPath() {
    return platform::ReadFilePath(kAbbreviationFileName);
}

std::string AbbreviationWritePath() {
    return platform::UserFilePath(kAbbreviationFileName);
}

AbbreviationFileResult LoadAbbreviations() {
    return ReadAbbreviationListFile(AbbreviationReadPath(), g_abbreviations, kAbbreviationMax);
}

bool SaveAbbreviations() {
    return WriteAbbreviationListFile(AbbreviationWritePath(), g_abbreviations);
}

AbbreviationAdd AddAbbreviation(std::string_view key, std::string_view text) {
    if (static_cast<int>(g_abbreviations.size()) >= kAbbreviationMax) return AbbreviationAdd::TableFull;
    // Tested before the empty fields, so the first failing check decides the message: with both
    // fields empty and no empty key in the table, the answer is EmptyText.
    if (std::any_of(g_abbreviations.begin(), g_abbreviations.end(),
                    [key](const AbbreviationPair& e) { return e.first == key; }))
        return AbbreviationAdd::Duplicate;
    if (text.empty()) return AbbreviationAdd::EmptyText;
    if (key.empty()) return AbbreviationAdd::EmptyKey;
    g_abbreviations.emplace_back(std::string(key), std::string(text));
    return AbbreviationAdd::Added;
}

std::string AbbreviationAddMessage(AbbreviationAdd result, std::string_view key) {
    switch (result) {
    // The number is written out in the message and does not follow kAbbreviationMax.
    case AbbreviationAdd::TableFull:
        return "Nombre maximum d'abr\xE9viations atteint ( 999 )! ";
    case AbbreviationAdd::Duplicate:
        // The literal is split after \xE9 because a hex escape takes in every hex digit that
        // follows: "\xE9e" would be read as one escape.
        return " l'abr\xE9viation " + std::string(key) +
               "  est d\xE9j\xE0 utilis\xE9"
               "e! ";
    case AbbreviationAdd::EmptyText:
        return "Le champ texte associ\xE9 est vide! ";
    case AbbreviationAdd::EmptyKey:
        return "Le champ abr\xE9viation est vide! ";
    case AbbreviationAdd::Added:
        break;
    }
    return {};
}

bool IsAbbreviationKey(std::string_view word) {
    // Case counts: with the key "bjr", "Bjr" is not found.
    return !word.empty() && std::any_of(g_abbreviations.begin(), g_abbreviations.end(),
                                        [word](const AbbreviationPair& e) { return e.first == word; });
}

bool RemoveAbbreviation(int index) {
    if (index < 0 || index >= static_cast<int>(g_abbreviations.size())) return false;
    g_abbreviations.erase(g_abbreviations.begin() + index);
    return true;
}

void RemoveAllAbbreviations() {
    g_abbreviations.clear();
}

} // namespace penwick
