// The view's windows over the word lists: the abbreviations, the add-word window and the dictionary manager,
// created hidden with the view and tied to the suggestion settings' choice of dictionary.
#include "penwick/app/penwick_view.h"
#include "penwick/app/suggestion_windows.h"
#include "penwick/engine/dictionary_dialogs.h"
#include "penwick/engine/user_dictionaries.h"

namespace penwick {

void CMorello2View::CreateWordListWindows() {
    auto* abbreviations = new DialogAbr(this);
    abbreviations->LoadAbbreviations();
    m_pAbbreviationsDialog = abbreviations;

    auto* addWord = new DialogAjout(this);
    addWord->Create();
    addWord->chosenDictionary = [this]() -> std::string {
        const CDialogDC* settings = m_pSuggestionConfig.get();
        if (!settings) return {};
        const int line = settings->CurSel(CDialogDC::kDictionaryCombo);
        if (line <= 0 || line - 1 >= static_cast<int>(settings->dictionaryFiles.size())) return {};
        return settings->dictionaryFiles[static_cast<std::size_t>(line - 1)];
    };
    m_pAddWordDialog = addWord;

    auto* manager = new GestionDico(this);
    manager->Create();
    manager->refillLists = [this] {
        if (m_pSuggestionConfig) m_pSuggestionConfig->FillDictionaryCombos();
    };
    manager->dictionaryList = [this] {
        return m_pSuggestionConfig ? m_pSuggestionConfig->dictionaryFiles : FindDictionaryFiles();
    };
    g_dictionaryFiles = manager->dictionaryList();
    manager->FillCombo();
    if (!g_dictionaryFiles.empty()) {
        manager->LoadDictionaryIntoEditor(g_dictionaryFiles.front());
        manager->SetCurSel(GestionDico::kCombo, 0);
    }
    m_pDictionaryManager = manager;
}

} // namespace penwick
