// The configuration file as the view reads and writes it: the dialogs' boxes, the fonts and colours, and the
// settings kept for the windows that come with the reading tools.
#include "penwick/app/penwick_app.h"
#include "penwick/app/penwick_view.h"
#include "penwick/app/suggestion_windows.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"

namespace penwick {

WritingAidConfig CMorello2View::CurrentConfiguration() const {
    WritingAidConfig c = m_configuration;
    const CDialogDC* dc = m_pSuggestionConfig.get();
    if (dc) {
        c.listTextColour = dc->listTextColour;
        c.listBackColour = dc->listBackColour;
    }
    c.listFontFace = m_listCharFormat.faceName.substr(0, kListFaceMax);
    c.listFontHeight = m_listCharFormat.heightTwips;
    c.editorFontFace = g_currentFontName;
    c.editorFontSize = g_currentFontSize;
    c.suggestionFontFace = g_suggestionTextFontName;
    c.suggestionFontSize = g_suggestionTextFontSize;
    c.suggestionColour = g_suggestionTextColour;
    if (dc) {
        const auto box = [dc](int id) { return dc->IsChecked(id) ? 1 : 0; };
        c.limitFive = box(CDialogDC::kLimitFive);
        c.keypadChoice = box(CDialogDC::kKeypad);
        c.hideNumbers = box(CDialogDC::kHideNumbering);
        c.inlineCompletion = box(CDialogDC::kInlineCompletion);
        c.useAbbreviations = box(CDialogDC::kAbbreviations);
        c.addNewWords = box(CDialogDC::kAddWords);
        c.spellCheckWhileTyping = box(CDialogDC::kSpellWhileTyping);
        c.listFollowsCaret = box(CDialogDC::kFollowCaret);
        c.noRepeatFirst = box(CDialogDC::kNoRepeatFirst);
        c.noRepeatList = box(CDialogDC::kNoRepeatList);
        c.dictionaryOff = box(CDialogDC::kDictionaryOff);
        c.readSuggestionNumber = box(CDialogDC::kReadNumber);
        c.keypadPlusReads = box(CDialogDC::kKeypadPlus);
    }
    c.spaceSelectsFirst = m_spaceSelectsFirst;
    c.insertWithSpace = m_insertWithSpace;
    return c;
}

bool CMorello2View::WriteConfiguration(const std::string& path) {
    std::string error;
    if (WriteConfigurationFile(path, CurrentConfiguration(), &error)) return true;
    // Every change saves the file: a folder that refuses it is said once, not at every click.
    if (!m_saveFailureShown) {
        m_saveFailureShown = true;
        platform::ui::Warning(QStringLiteral("Penwick ne peut pas enregistrer ses réglages dans %1 : %2")
                                  .arg(platform::FromCp1252(path), QString::fromLocal8Bit(error.c_str())),
                              QStringLiteral("Penwick"));
    }
    return false;
}

bool CMorello2View::ReadConfiguration(const std::string& path, int apply) {
    WritingAidConfig config = CurrentConfiguration();
    const ConfigurationReadResult result = ReadConfigurationFile(path, config);
    if (!result.opened) return false;
    if (!result.problem.empty()) AddStartupProblem(platform::FromCp1252(result.problem));
    ApplyConfiguration(config, apply);
    if (g_autoSaveEnabled) ShowStartupProblems();
    return true;
}

void CMorello2View::ApplyConfiguration(const WritingAidConfig& c, int apply) {
    CDialogDC* dc = m_pSuggestionConfig.get();
    if (!dc) return;
    dc->readingConfiguration = true;
    m_configuration = c;
    dc->SetListColours(c.listTextColour, c.listBackColour);

    m_listCharFormat.faceName = c.listFontFace;
    m_listCharFormat.heightTwips = c.listFontHeight > 0 ? c.listFontHeight : 240;
    g_currentFontName = c.editorFontFace;
    g_currentFontSize = c.editorFontSize > 0 ? c.editorFontSize : 14;
    g_suggestionTextFontName = c.suggestionFontFace;
    g_suggestionTextFontSize = c.suggestionFontSize > 0 ? c.suggestionFontSize : 14;
    g_suggestionTextColour = c.suggestionColour;

    g_applyingStoredFont = 1;
    SelectFontInCombo(g_currentFontName, g_currentFontSize, 1, 0, 0, platform::Rgb(0, 0, 0));
    g_applyingStoredFont = 0;
    RecreateSuggestionWindow(m_listCharFormat.faceName, m_listCharFormat.heightTwips / 20);
    dc->SetListColours(c.listTextColour, c.listBackColour);
    platform::CharFormat text = GetDefaultCharFormat();
    text.mask |= platform::kCfmFace | platform::kCfmSize;
    text.faceName = m_textCharFormat.faceName;
    text.height = m_textCharFormat.heightTwips;
    SetDefaultCharFormat(text);

    dc->SetCheck(CDialogDC::kLimitFive, c.limitFive != 0);
    if (apply) dc->OnLimitFive();
    dc->SetCheck(CDialogDC::kKeypad, c.keypadChoice != 0);
    if (apply) dc->OnKeypad();
    m_numberingShown = c.hideNumbers ? 0 : 1;
    dc->SetCheck(CDialogDC::kHideNumbering, c.hideNumbers != 0);
    if (apply) dc->OnHideNumbering();

    m_spaceSelectsFirst = c.spaceSelectsFirst ? 1 : 0;
    dc->SetCheck(CDialogDC::kSpaceSelectsFirst, c.spaceSelectsFirst != 0);
    dc->OnSpaceSelectsFirst();
    m_insertWithSpace = c.insertWithSpace ? 1 : 0;
    dc->SetCheck(CDialogDC::kInsertWithSpace, c.insertWithSpace != 0);
    dc->SetCheck(CDialogDC::kInlineCompletion, c.inlineCompletion != 0);

    dc->SetCheck(CDialogDC::kAbbreviations, c.useAbbreviations != 0);
    m_useAbbreviations = c.useAbbreviations ? 1 : 0;
    dc->SetCheck(CDialogDC::kAddWords, c.addNewWords != 0);
    m_addNewWords = c.addNewWords ? 1 : 0;
    dc->SetCheck(CDialogDC::kSpellWhileTyping, c.spellCheckWhileTyping != 0);
    m_spellCheckWhileTyping = c.spellCheckWhileTyping ? 1 : 0;
    // Settings read with the check off leave no mark behind that nothing would take away.
    if (!m_spellCheckWhileTyping) MarkMisspelled(0, -1, 0);
    dc->SetCheck(CDialogDC::kFollowCaret, c.listFollowsCaret != 0);
    m_listFollowsCaret = c.listFollowsCaret ? 1 : 0;
    dc->SetCheck(CDialogDC::kNoRepeatFirst, c.noRepeatFirst != 0);
    dc->OnNoRepeatFirst();
    dc->SetCheck(CDialogDC::kNoRepeatList, c.noRepeatList != 0);
    dc->OnNoRepeatList();

    dc->SetCheck(CDialogDC::kDictionaryOff, c.dictionaryOff != 0);
    dc->SetCheck(CDialogDC::kReadNumber, c.readSuggestionNumber != 0);
    dc->SetCheck(CDialogDC::kKeypadPlus, c.keypadPlusReads != 0);
    // The hot keys follow the suggestions' state (the keypad "+" one only when its box is checked): a file
    // with that box unchecked must not take F1 to F10 away while the suggestions are on.
    RegisterSuggestionHotKeys(m_suggestionsActive && m_suggestionState != kOff ? 1 : 0);
    // The voice, rate and volume read are those the reading uses from now on, and the window shows them.
    ApplyStoredVoice();
    dc->readingConfiguration = false;
    OnTextChanged();
}

} // namespace penwick
