// The windows of the suggestions: the floating suggestion window the user sees (dialog 134) and the settings of
// the suggestions (dialog 195).
#pragma once

#include "penwick/app/control_ids.h"
#include "penwick/app/suggestion_engine.h"
#include "platform/richedit/formats.h"
#include "platform/ui/dialog.h"

#include <QPoint>

#include <array>
#include <memory>
#include <string>

class QContextMenuEvent;
class QMouseEvent;

namespace penwick {

class CMorello2View;

// The suggestion window: the list of up to ten suggestions, the keys that pick them, the paging buttons, the
// on/off switch, the dictionary in use and small buttons for the main commands. It floats on the desktop above the
// other applications and never takes the keyboard focus from them.
class CDialogDico : public platform::ui::Dialog, public SuggestionWindowIds {
    Q_OBJECT
public:
    CDialogDico(CMorello2View* view, platform::ui::DialogTemplate dialogTemplate);
    ~CDialogDico() override;

    // A suggestion window whose template font is replaced by the face (1252) at the size in points.
    static std::unique_ptr<CDialogDico> CreateWithFont(CMorello2View* view, const std::string& face, int size);

    // The choose-suggestion commands: n from 0; with the five-suggestion layout and lineFlag 0 the row is 2n.
    int ChooseSuggestion(int n, int lineFlag);
    void InsertSelectedSuggestion();
    void InsertListSelection();
    // Shows the numbering label that fits the layout (five or ten suggestions, F-keys or keypad digits).
    void LayoutLabels(int five);

    // The rows of a fill, the first selected; and the empty list.
    void ShowRows(const SuggestionRows& rows);
    void ClearRows();
    int RowCount() const { return ItemCount(kList); }
    // The word and kind of each row of the list (as the fill gave them).
    const std::vector<std::string>& RowWords() const { return m_words; }
    const std::vector<int>& RowKinds() const { return m_kinds; }

    // The menu's commands.
    void RunCommand(int command);
    void OnConfigure();
    void NextLanguageDictionary();

    // The line of each language dictionary (English, German, Spanish, Italian, Portuguese) in the settings
    // dialog's dictionary combo, -1 while the program folder has none.
    std::array<int, 5> languageLine{-1, -1, -1, -1, -1};
    int languageCounter = 0;

    // The inline completion and the previous word, kept in the window (in-process, never on the clipboard).
    std::string completionText;
    std::string previousWordText;

protected:
    void OnInitDialog() override;
    void OnClose() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void OnListSelChange();
    void SpeakChosenWord(const std::string& word);

    CMorello2View* m_view;
    std::vector<std::string> m_words;
    std::vector<int> m_kinds;
    QPoint m_dragStart;
    bool m_filling = false;
};

// The settings of the suggestions. Its check boxes are the stored form of most options: the other windows read
// them, and the configuration file is written from them. Every change is saved at once.
class CDialogDC : public platform::ui::Dialog, public SuggestionSettingsIds {
    Q_OBJECT
public:
    explicit CDialogDC(CMorello2View* view);

    platform::ColorRef listTextColour = platform::Rgb(100, 100, 180);
    platform::ColorRef listBackColour = platform::Rgb(255, 255, 255);

    // The handlers, also run by the configuration reader.
    void OnLimitFive();
    void OnKeypad();
    void OnHideNumbering();
    void OnSpaceSelectsFirst();
    void OnNoRepeatList();
    void OnNoRepeatFirst();
    void OnSingleSuggestion();
    // Refills the dictionary combo; the dictionary in force stays chosen while its file is there.
    void FillDictionaryCombos();
    void OnDictionaryChange();
    // The dictionary the pupil chose in an earlier run, chosen again when its file is still there.
    void RestoreChosenDictionary();
    // The four numbering labels of the suggestion window hidden.
    void HideNumberingLabels();
    // The list's colours, shown in the swatches and the suggestion window's list.
    void SetListColours(platform::ColorRef text, platform::ColorRef back);
    // The paths of the "*.dic" files, entry k at combo line k + 1 (at most 250).
    std::vector<std::string> dictionaryFiles;
    // While the configuration is read, the handlers do not save it.
    bool readingConfiguration = false;

protected:
    void OnInitDialog() override;

private:
    void Saved(void (CDialogDC::*handler)());
    void SaveUnlessReading();
    void PaintSwatches();
    // The combo line of the dictionary file of that name (1 and on), 0 when none.
    int LineOfDictionary(const std::string& fileName) const;
    CMorello2View* m_view;
    // The path of the user dictionary in force, "" for the main dictionary.
    std::string m_dictionaryInForce;
};

} // namespace penwick
