// The settings of the suggestions: each box sets its option and saves the configuration; the dictionary combo
// chooses the dictionary the suggestions come from.
#include "penwick/app/penwick_view.h"
#include "penwick/app/suggestion_windows.h"
#include "platform/system/cp1252.h"
#include "platform/system/folders.h"
#include "platform/system/settings.h"
#include "platform/ui/dialog_service.h"

#include <QDir>

#include <algorithm>

namespace penwick {

namespace {

// Where the chosen dictionary's file name is kept between runs ("" for the main dictionary).
constexpr std::string_view kChosenDictionaryKey = "Penwick";
constexpr std::string_view kChosenDictionarySection = "Dictionnaires";
constexpr std::string_view kChosenDictionaryEntry = "Choisi";

// Both separators are looked for, as the paths are built with "/" after a folder that may itself
// hold "\". "C:\dico/perso.dic" gives "perso.dic"; a path without a separator comes back whole,
// and one that ends in a separator gives an empty name.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace
namespace {

using platform::ui::Notify;

// Caps the distinct names offered. At the cap a new name is dropped, but a name already found can
// still have its path replaced by the user's copy.
constexpr std::size_t kDictionaryFilesLimit = 250;

// The language dictionaries the suggestion window's dictionary picture cycles through, with their pictures.
struct LanguageDictionary {
    // Held without ".dic": FillDictionaryCombos adds the extension to compare with file names,
    // OnDictionaryChange compares the bare name with the combo's text.
    const char* name;
    int picture;
};
// The order is shared: an entry's index here is also its index in the window's languageLine and in
// the pictures of CDialogDico::NextLanguageDictionary, so a language added or moved here must be
// changed there too.
constexpr LanguageDictionary kLanguages[] = {
    {"Dictionnaire-anglais", 239}, {"Dictionnaire-allemand", 240},  {"Dictionnaire-espagnol", 241},
    {"Dictionnaire-italien", 242}, {"Dictionnaire-portugais", 243},
};

// A ColorRef holds red in its lowest byte, then green, then blue: 0x00FF8000 becomes red 0, green
// 128, blue 255.
QColor ToColour(platform::ColorRef c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

platform::ColorRef FromColour(const QColor& c) {
    return platform::Rgb(c.red(), c.green(), c.blue());
}

} // namespace

CDialogDC::CDialogDC(CMorello2View* view) : platform::ui::Dialog(kTemplateId), m_view(view) {
    On(Notify::Clicked, kTextColour, [this] {
        // A cancelled choice returns no colour, so neither the swatches nor the saved
        // configuration change; ShowWindow runs in both cases.
        if (auto colour = platform::ui::ChooseColour(ToColour(listTextColour), QStringLiteral("Couleur du texte"))) {
            listTextColour = FromColour(*colour);
            PaintSwatches();
            SaveUnlessReading();
        }
        ShowWindow();
    });
    On(Notify::Clicked, kBackColour, [this] {
        if (auto colour = platform::ui::ChooseColour(ToColour(listBackColour), QStringLiteral("Couleur du fond"))) {
            listBackColour = FromColour(*colour);
            PaintSwatches();
            SaveUnlessReading();
        }
        ShowWindow();
    });
    On(Notify::Clicked, kListFont, [this] {
        m_view->ChooseSuggestionListFont();
        SaveUnlessReading();
    });
    On(Notify::Clicked, kTextFont, [this] {
        m_view->ChooseSuggestionTextFont();
        SaveUnlessReading();
    });
    On(Notify::Clicked, kSpeechSettings, [this] { m_view->ShowSpeechSettings(); });
    // The handlers passed to Saved do not save by themselves. One can therefore call another, as
    // OnHideNumbering calls OnKeypad, and the click still saves once, at the end.
    On(Notify::Clicked, kSpaceSelectsFirst, [this] { Saved(&CDialogDC::OnSpaceSelectsFirst); });
    On(Notify::Clicked, kInsertWithSpace, [this] {
        m_view->m_insertWithSpace = IsChecked(kInsertWithSpace) ? 1 : 0;
        SaveUnlessReading();
    });
    On(Notify::Clicked, kNoRepeatList, [this] { Saved(&CDialogDC::OnNoRepeatList); });
    On(Notify::Clicked, kNoRepeatFirst, [this] { Saved(&CDialogDC::OnNoRepeatFirst); });
    On(Notify::Clicked, kSingleSuggestion, [this] { Saved(&CDialogDC::OnSingleSuggestion); });
    On(Notify::Clicked, kLimitFive, [this] { Saved(&CDialogDC::OnLimitFive); });
    On(Notify::Clicked, kKeypad, [this] { Saved(&CDialogDC::OnKeypad); });
    On(Notify::Clicked, kHideNumbering, [this] { Saved(&CDialogDC::OnHideNumbering); });
    On(Notify::Clicked, kFollowCaret, [this] {
        m_view->m_listFollowsCaret = IsChecked(kFollowCaret) ? 1 : 0;
        if (!m_view->m_listFollowsCaret && m_view->PredictionListBox()) m_view->PredictionListBox()->hide();
        SaveUnlessReading();
    });
    On(Notify::Clicked, kSpellWhileTyping, [this] {
        m_view->m_spellCheckWhileTyping = IsChecked(kSpellWhileTyping) ? 1 : 0;
        if (!m_view->m_spellCheckWhileTyping) m_view->MarkMisspelled(0, -1, 0);
        SaveUnlessReading();
    });
    On(Notify::Clicked, kAbbreviations, [this] {
        m_view->m_useAbbreviations = IsChecked(kAbbreviations) ? 1 : 0;
        SaveUnlessReading();
    });
    On(Notify::Clicked, kAddWords, [this] {
        m_view->m_addNewWords = IsChecked(kAddWords) ? 1 : 0;
        SaveUnlessReading();
    });
    // No member of the view is set for these three boxes: the handler has the view go through the
    // text again and saves.
    for (const int stored : {kInlineCompletion, kDictionaryOff, kReadNumber})
        On(Notify::Clicked, stored, [this] {
            m_view->OnTextChanged();
            SaveUnlessReading();
        });
    On(Notify::Clicked, kKeypadPlus, [this] {
        m_view->RegisterSuggestionHotKeys(IsChecked(kKeypadPlus) ? 1 : 0);
        SaveUnlessReading();
    });
    On(Notify::SelChange, kDictionaryCombo, [this] { OnDictionaryChange(); });
    On(Notify::Clicked, kManageAbbreviations, [this] { m_view->ShowAbbreviations(); });
    On(Notify::Clicked, kManageDictionaries, [this] {
        if (m_view->m_pDictionaryManager) {
            m_view->m_pDictionaryManager->show();
            m_view->m_pDictionaryManager->raise();
        }
    });
    // Saves even while readingConfiguration is set, unlike the boxes, which go through
    // SaveUnlessReading.
    On(Notify::Clicked, kSaveDefault, [] { SaveDefaultConfiguration(); });
}

void CDialogDC::OnInitDialog() {
    PaintSwatches();
}

// The handler runs first, so that the configuration is saved with the new values and not with
// those from before the click.
void CDialogDC::Saved(void (CDialogDC::*handler)()) {
    (this->*handler)();
    SaveUnlessReading();
}

// While readingConfiguration is set, a change made to a control saves nothing; otherwise settings
// applied only in part could replace the stored ones.
void CDialogDC::SaveUnlessReading() {
    if (!readingConfiguration) SaveDefaultConfiguration();
}

// A swatch shows its colour as a background, so even the text colour goes in the last argument and
// the swatch's own text colour is left unset. The suggestion window may not exist yet; its list
// then simply is not painted here.
void CDialogDC::PaintSwatches() {
    SetControlColours(kTextSwatch, QColor(), ToColour(listTextColour));
    SetControlColours(kBackSwatch, QColor(), ToColour(listBackColour));
    if (CDialogDico* window = m_view->SuggestionWindow())
        window->SetControlColours(CDialogDico::kList, ToColour(listTextColour), ToColour(listBackColour));
}

// Sets both colours before one repaint and does not save: that is left to the caller.
void CDialogDC::SetListColours(platform::ColorRef text, platform::ColorRef back) {
    listTextColour = text;
    listBackColour = back;
    PaintSwatches();
}

void CDialogDC::OnSpaceSelectsFirst() {
    m_view->m_spaceSelectsFirst = IsChecked(kSpaceSelectsFirst) ? 1 : 0;
}

// The two boxes exclude each other, but the flags do not. With this box ticked both flags are 1;
// with it cleared and the first-word box ticked they are 0 and 1; with both cleared, 0 and 0. The
// repeat count starts again at each change.
void CDialogDC::OnNoRepeatList() {
    m_view->m_repeatCount = 0;
    const bool checked = IsChecked(kNoRepeatList);
    if (checked) SetCheck(kNoRepeatFirst, false);
    m_view->m_noRepeatList = checked ? 1 : 0;
    // The first word is not proposed again with the whole list, or by its own box.
    m_view->m_noRepeatFirstWord = (checked || IsChecked(kNoRepeatFirst)) ? 1 : 0;
}

void CDialogDC::OnNoRepeatFirst() {
    m_view->m_repeatCount = 0;
    const bool checked = IsChecked(kNoRepeatFirst);
    if (checked) SetCheck(kNoRepeatList, false);
    m_view->m_noRepeatList = 0;
    m_view->m_noRepeatFirstWord = checked ? 1 : 0;
}

// Ticking the box forces three others: the first word is not repeated, while the whole-list and
// five-row choices are taken off. Clearing it puts none of them back and only runs OnTextChanged;
// the ticked path gets that call through LayoutLabels.
void CDialogDC::OnSingleSuggestion() {
    if (!IsChecked(kSingleSuggestion)) {
        m_view->OnTextChanged();
        return;
    }
    SetCheck(kNoRepeatFirst, true);
    SetCheck(kNoRepeatList, false);
    SetCheck(kLimitFive, false);
    m_view->m_noRepeatList = 0;
    m_view->m_noRepeatFirstWord = 1;
    if (CDialogDico* window = m_view->SuggestionWindow()) window->LayoutLabels(0);
}

// LayoutLabels makes one numbering label visible whatever m_numberingShown says, so the labels
// must be hidden again after it, not before.
void CDialogDC::OnLimitFive() {
    const bool checked = IsChecked(kLimitFive);
    if (checked) SetCheck(kSingleSuggestion, false);
    if (CDialogDico* window = m_view->SuggestionWindow()) window->LayoutLabels(checked ? 1 : 0);
    if (!m_view->m_numberingShown) HideNumberingLabels();
}

void CDialogDC::HideNumberingLabels() {
    if (CDialogDico* window = m_view->SuggestionWindow())
        for (const int label :
             {CDialogDico::kLabelF10, CDialogDico::kLabelF5, CDialogDico::kLabelDigits5, CDialogDico::kLabelDigits10})
            window->ShowControl(label, false);
}

// The keypad mode is set first and the labels hidden last, so that hidden numbering stays hidden
// whatever the change of mode shows.
void CDialogDC::OnKeypad() {
    m_view->SetKeypadMode(IsChecked(kKeypad) ? 1 : 0);
    if (!m_view->m_numberingShown) HideNumberingLabels();
}

void CDialogDC::OnHideNumbering() {
    if (IsChecked(kHideNumbering)) {
        HideNumberingLabels();
        m_view->m_numberingShown = 0;
    } else {
        // The flag must be set before OnKeypad runs, since OnKeypad hides the labels again as long
        // as it is 0.
        m_view->m_numberingShown = 1;
        OnKeypad();
    }
}

void CDialogDC::FillDictionaryCombos() {
    // The dictionaries of the program folder, then the user's own (a name found in both is the user's).
    std::vector<std::pair<QString, std::string>> found;
    for (const std::string& folder : {g_appFolder, platform::UserFolder(platform::UserPlace::Data)}) {
        const QDir dir(platform::FromCp1252(folder));
        for (const QString& name : dir.entryList({QStringLiteral("*.dic")}, QDir::Files, QDir::Name)) {
            const std::string path = folder + "/" + platform::ToCp1252(name);
            auto same = std::find_if(found.begin(), found.end(), [&name](const auto& f) { return f.first == name; });
            if (same != found.end())
                same->second = path;
            else if (found.size() < kDictionaryFilesLimit)
                found.emplace_back(name, path);
        }
    }
    // Read before ResetContent, which empties the combo and with it the selection.
    const int remembered = CurSel(kDictionaryCombo);
    // With no dictionary file at all, the combo, the file list and the dictionary in force are
    // left as they were.
    if (found.empty()) return;
    ResetContent(kDictionaryCombo);
    AddItem(kDictionaryCombo, QStringLiteral("Dictionnaire principal"));
    dictionaryFiles.clear();
    CDialogDico* window = m_view->SuggestionWindow();
    // -1 marks a language without a file; lines of real files start at 1, which is why
    // NextLanguageDictionary tests for more than 0.
    if (window) window->languageLine.fill(-1);
    for (const auto& [name, path] : found) {
        // The text stops at the first dot, so "perso.v2.dic" is shown as "perso".
        const QString shown = name.section(QLatin1Char('.'), 0, 0);
        AddItem(kDictionaryCombo, shown);
        dictionaryFiles.push_back(path);
        const int line = static_cast<int>(dictionaryFiles.size());
        for (std::size_t l = 0; l < std::size(kLanguages); ++l)
            if (window && name == QString::fromLatin1(kLanguages[l].name) + QStringLiteral(".dic"))
                window->languageLine[l] = line;
    }
    // The dictionary in force stays chosen; when its file is gone, the main dictionary is back.
    const std::string inForce = m_dictionaryInForce;
    // The search goes by file name and not by path, so a dictionary now found in the other folder
    // is still recognised.
    const int line = inForce.empty() ? 0 : LineOfDictionary(FileNameOf(inForce));
    SetCurSel(kDictionaryCombo, line);
    if (line > 0 ? dictionaryFiles[static_cast<std::size_t>(line - 1)] != inForce : remembered > 0 || !inForce.empty())
        OnDictionaryChange();
}

// Returns a combo line, counted from 1. An empty name and a name not in the list both give 0, the
// line of the main dictionary.
int CDialogDC::LineOfDictionary(const std::string& fileName) const {
    if (fileName.empty()) return 0;
    for (std::size_t k = 0; k < dictionaryFiles.size(); ++k)
        if (FileNameOf(dictionaryFiles[k]) == fileName) return static_cast<int>(k) + 1;
    return 0;
}

// Needs dictionaryFiles filled, so FillDictionaryCombos must have run before.
void CDialogDC::RestoreChosenDictionary() {
    const platform::SettingsStore store(kChosenDictionaryKey);
    const int line = LineOfDictionary(store.GetString(kChosenDictionarySection, kChosenDictionaryEntry));
    if (line <= 0 || line == CurSel(kDictionaryCombo)) return;
    SetCurSel(kDictionaryCombo, line);
    OnDictionaryChange();
}

void CDialogDC::OnDictionaryChange() {
    const int line = CurSel(kDictionaryCombo);
    CDialogDico* window = m_view->SuggestionWindow();
    m_dictionaryInForce =
        line > 0 && line - 1 < static_cast<int>(dictionaryFiles.size()) ? dictionaryFiles[std::size_t(line - 1)] : "";
    // The choice is kept for the next run (the configuration file's layout has no place for it).
    platform::SettingsStore(kChosenDictionaryKey)
        .WriteString(kChosenDictionarySection, kChosenDictionaryEntry, FileNameOf(m_dictionaryInForce));
    if (line <= 0) {
        m_view->LoadMainDictionary();
        if (window) {
            // Back on the main dictionary, the next click on the dictionary picture starts again
            // at the first language.
            window->languageCounter = 0;
            window->SetPicture(CDialogDico::kDictionary, 238);
        }
    } else if (line - 1 < static_cast<int>(dictionaryFiles.size())) {
        m_view->LoadUserDictionary(dictionaryFiles[static_cast<std::size_t>(line - 1)]);
        // A dictionary that is not one of the languages matches no entry, and the window keeps the
        // picture it had.
        const QString text = ItemText(kDictionaryCombo, line);
        for (const LanguageDictionary& language : kLanguages)
            if (window && text == QString::fromLatin1(language.name))
                window->SetPicture(CDialogDico::kDictionary, language.picture);
    }
    // Comes after the load, so that the suggestions are worked out again with the new dictionary.
    m_view->OnTextChanged();
    SaveUnlessReading();
}

} // namespace penwick
