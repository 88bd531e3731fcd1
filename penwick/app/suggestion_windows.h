// The windows of the suggestions: the floating suggestion window the user sees (dialog 134) and the settings of
// the suggestions (dialog 195).
#pragma once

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
class CDialogDico : public platform::ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 134;
    static constexpr int kList = 1054;
    static constexpr int kLabelF10 = 1185, kLabelDigits10 = 1186, kLabelDigits5 = 1187, kLabelF5 = 1188;
    static constexpr int kNextPage = 1056, kPreviousPage = 1057, kPreviousLine = 1058, kNextLine = 1059;
    static constexpr int kOnOff = 1154, kEditorBar = 1228, kOffBar = 1229, kDictionary = 1225;
    static constexpr int kManual = 1213, kOpenEditor = 2003, kSettings = 1215, kDictionaries = 1219;
    static constexpr int kReadAll = 1223, kHide = 1217, kQuit = 1218;
    static constexpr int kCompletion = 1127, kPreviousWord = 1129;
    static constexpr int kNoActionCheck = 1053;
    // Menu 196 and its commands.
    static constexpr int kMenuId = 196;
    static constexpr int kCmdConfigure = 197, kCmdLoadConfig = 200, kCmdSaveConfig = 199, kCmdDictionaries = 198;
    static constexpr int kCmdAbbreviations = 214, kCmdOpenEditor = 215, kCmdMinimise = 206, kCmdQuit = 205;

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
class CDialogDC : public platform::ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 195;
    static constexpr int kTextColour = 1048, kBackColour = 1153, kTextSwatch = 1151, kBackSwatch = 1152;
    static constexpr int kListFont = 1154, kTextFont = 1158, kSpeechSettings = 1159;
    static constexpr int kSpaceSelectsFirst = 1163, kInsertWithSpace = 1216;
    static constexpr int kNoRepeatList = 1193, kNoRepeatFirst = 1195, kSingleSuggestion = 1194;
    static constexpr int kLimitFive = 1053, kKeypad = 1184, kHideNumbering = 1208;
    static constexpr int kFollowCaret = 1197, kSpellWhileTyping = 1199, kAbbreviations = 1176, kAddWords = 1183;
    static constexpr int kInlineCompletion = 1120, kDictionaryOff = 1234, kKeypadPlus = 1236;
    static constexpr int kReadNumber = 1237, kDictionaryCombo = 1207;
    static constexpr int kManageAbbreviations = 1220, kManageDictionaries = 1221, kSaveDefault = 1222;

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
