// The writing aid's windows over its word lists: the abbreviations (dialog 203), adding a word to a dictionary
// (dialog 204) and the dictionary manager (dialog 207). Each is created once, hidden, and only shown and hidden.
#pragma once

#include "penwick/app/control_ids.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <string>
#include <vector>

namespace penwick {

// Dialog 203 "Abréviations": the list of abbreviations in insertion order (line i is entry i), the
// abbreviation being edited and its text. Every change is written to the abbreviation file at once.
class DialogAbr : public platform::ui::Dialog, public AbbreviationsIds {
public:
    explicit DialogAbr(QWidget* parent = nullptr);

    // Reads the abbreviation file into the table and the list (once, at start-up).
    void LoadAbbreviations();
    void OnAdd();
    void OnDeleteSelection();
    void OnDeleteAll();
    void OnNew();
    void OnSelChange();

private:
    void FillList();
    void ShowEntry(int index);
};

// Dialog 204 "Ajout au dictionnaire": the word and its priority (1 to 20).
class DialogAjout : public platform::ui::Dialog, public AddWordIds {
public:
    explicit DialogAjout(QWidget* parent = nullptr);

    // The path of the dictionary chosen in the suggestion settings, "" for the main dictionary (the word then
    // goes to the new-words file). Without one, words go to the new-words file.
    std::function<std::string()> chosenDictionary;

    // Offers a word: the word in the edit, priority 1, the window at the screen's top left corner, shown without
    // taking the keyboard from the text being typed.
    void Offer(const std::string& word);
    void AddNewWordToDictionary();
};

// Dialog 207 "Gestion des dictionnaires ": the dictionaries (line j is g_dictionaryFiles[j]), the chosen one's
// text to edit and write back, and a new dictionary by name.
class GestionDico : public platform::ui::Dialog, public DictionariesIds {
public:
    explicit GestionDico(QWidget* parent = nullptr);

    // Refills the other lists of dictionaries (the suggestion settings' combo) after a file was created or
    // deleted; and the list of dictionary paths those lists show, which this combo follows. Without them the
    // files are found again and only this combo is filled.
    std::function<void()> refillLists;
    std::function<std::vector<std::string>()> dictionaryList;

    // Fills the combo from g_dictionaryFiles, file names cut before their first point.
    void FillCombo();
    // The path of the selected line, "" when none.
    std::string SelectedPath() const;
    // The dictionary's text into the editor; a file that cannot be read leaves the editor as it was.
    void LoadDictionaryIntoEditor(const std::string& path);
    void OnSelChangeDictionary();
    void OnCreate();
    void OnDelete();
    void OnUpdate();

protected:
    // Shown: the combo follows the list of dictionaries as it is now.
    void showEvent(QShowEvent* event) override;

private:
    void Refill();
    void FollowList();
};

} // namespace penwick
