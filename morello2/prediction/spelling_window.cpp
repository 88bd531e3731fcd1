// The spelling window: the line around the unknown word where the step-by-step check stopped, the word's
// sound-alike suggestions, and its buttons (ignore, correct here or everywhere, add to the user dictionary,
// speak the word); and the replacement of whole-word occurrences that the window and the context menu use.
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "morello2/language/phonetic_key.h"
#include "morello2/language/spell_check.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/prediction/spelling_suggestions.h"
#include "morello2/prediction/user_dictionaries.h"
#include "platform/richedit/rich_document.h"
#include "platform/system/cp1252.h"
#include "platform/system/paths.h"

#include <cstdio>

namespace {

using platform::ui::Notify;

// Weight stored beside each word that AddUserWord appends: "chat" goes into the user dictionary as
// "chat", a tab, "5", a blank and a line feed.
constexpr int kUserWordPriority = 5;
// Filler row for an empty list. The two correction handlers compare the chosen row with this same
// constant, so a change of wording stays in step and the message never gets into the pupil's text.
const char* const kNoSuggestion = "Aucune suggestion";

// The replacement in the case form of the text it replaces: all capitals, a capital first letter, or as is.
std::string InCaseOf(const std::string& match, const std::string& replacement) {
    // A byte counts as a capital when lower-casing changes it, which covers accented capitals too;
    // digits and hyphens do not change and so count as small.
    const auto upper = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return platform::ToLower1252(u) != u;
    };
    if (match.size() >= 2 && upper(match[0]) && upper(match[1])) return platform::ToUpper1252(replacement);
    if (!match.empty() && upper(match[0]) && !replacement.empty()) {
        std::string out = replacement;
        out[0] = static_cast<char>(platform::ToUpper1252(static_cast<unsigned char>(out[0])));
        return out;
    }
    return replacement;
}

platform::RichEdit* ContextBox(CHortho& window) {
    return window.ControlAs<platform::RichEdit>(spellid::kContext);
}

} // namespace

// Returns the number of occurrences met, including those left as they are because doReplace is
// false or because the editor refused the change. A negative start searches from the beginning of
// the text.
int ReplaceWordOccurrences(CMorello2View& view, bool replaceAll, int start, const std::string& word,
                           const std::string& replacement, bool doReplace) {
    if (word.empty()) return 0;
    int count = 0;
    int from = std::max(0, start);
    for (;;) {
        platform::CharRange found;
        const int at = view.FindText(word, from, -1, platform::kFindDown | platform::kFindWholeWord, &found);
        if (at < 0) break;
        // Done before the replacement, while the found range still covers the old word; afterwards
        // its length may differ.
        view.MarkMisspelled(found.min, found.max, false, false);
        int next = found.max;
        if (doReplace) {
            // The search ignores case, so each occurrence may carry other capitals than `word`;
            // its form is read from the document itself.
            const std::string match = view.GetTextRange(found.min, found.max);
            const std::string text = InCaseOf(match, replacement);
            // The next search starts after the new text: a word found at 10 to 15 and replaced by
            // 7 characters goes on from 17. Starting earlier could find the word again inside its
            // own replacement and never end.
            if (view.Document().ReplaceRange(found.min, found.max, text, true, true))
                next = found.min + static_cast<int>(text.size());
        }
        ++count;
        if (!replaceAll) break;
        from = next;
    }
    return count;
}

// `position` is the offset of the word's first character in the editor. The function fills the
// context line, then the suggestions, and ends by selecting the word in the editor.
void FillSpellingWindow(CMorello2View& view, const std::string& word, int position) {
    CHortho* window = SpellingWindow;
    if (!window) return;
    window->Create();
    window->ResetContent(spellid::kSuggestions);

    // The line around the word, the word's occurrences in it in bold red and larger.
    const int line = view.LineFromChar(position);
    std::string text = view.GetLine(line);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    if (platform::RichEdit* box = ContextBox(*window)) {
        box->SetText(text);
        const std::string shown = box->GetText();
        platform::CharRange found;
        int at = box->FindText(word, 0, -1, platform::kFindDown | platform::kFindMatchCase, &found);
        while (at >= 0 && !word.empty()) {
            // The format is taken afresh from the default for each occurrence, so the enlargement
            // does not build up: a height of 240 becomes 288 every time. The mask keeps the other
            // attributes, such as the font, out of the change.
            platform::CharFormat format = box->GetDefaultCharFormat();
            format.mask = platform::kCfmSize | platform::kCfmColor | platform::kCfmBold;
            format.effects = platform::kCfeBold;
            format.textColor = platform::Rgb(255, 0, 0);
            format.height = static_cast<int>(format.height * 1.2);
            box->SetCharFormatRange(found.min, found.max, format);
            at = box->FindText(word, found.max, -1, platform::kFindDown, &found);
        }
        (void)shown;
    }

    // SpellingSuggestions reads the list without loading it, so this must come first. That search
    // also sets g_spellingWord, the lower-cased word the buttons work on.
    EnsureSpellingDictionaryLoaded();
    for (const std::string& s : SpellingSuggestions(word, SuggestionSearch::SpellingWindow))
        window->AddItem(spellid::kSuggestions, platform::FromCp1252(s));
    if (window->ItemCount(spellid::kSuggestions) == 0)
        window->AddItem(spellid::kSuggestions, QString::fromLatin1(kNoSuggestion));
    // Suggestions come best first, so the correct buttons take the best one when the pupil chooses
    // nothing.
    window->SetCurSel(spellid::kSuggestions, 0);
    view.SetSel(position, position + static_cast<int>(word.size()));
}

CHortho::CHortho(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    // Above the floating suggestion window, which stays on top of the editor too.
    SetStayOnTop(true);
    // The handlers receive nothing from the click: they act on g_spellingWord and
    // g_misspellingStart as these stand at that moment.
    On(Notify::Clicked, spellid::kIgnore, [this] { OnIgnore(); });
    On(Notify::Clicked, spellid::kIgnoreAll, [this] { OnIgnoreAll(); });
    On(Notify::Clicked, spellid::kCorrect, [this] { OnCorrect(); });
    On(Notify::Clicked, spellid::kCorrectAll, [this] { OnCorrectAll(); });
    On(Notify::Clicked, spellid::kAddWord, [this] { OnAddWord(); });
    On(Notify::Clicked, spellid::kSpeakWord, [this] { OnSpeakWord(); });
}

// The word joins g_ignoredWords, and its occurrences from the current one onwards are gone through
// with doReplace false, which updates their marks and leaves the text untouched.
void CHortho::OnIgnore() {
    CMorello2View* view = GetActiveEditView();
    if (!view) return;
    if (!g_spellingWord.empty()) g_ignoredWords.push_back(g_spellingWord);
    ReplaceWordOccurrences(*view, true, g_misspellingStart, g_spellingWord, g_spellingWord, false);
    view->FindNextMisspelling(1);
}

// Only moves the check on: the word is not recorded and its other occurrences are not visited.
void CHortho::OnIgnoreAll() {
    if (CMorello2View* view = GetActiveEditView()) view->FindNextMisspelling(1);
}

void CHortho::OnCorrect() {
    CMorello2View* view = GetActiveEditView();
    const int row = CurSel(spellid::kSuggestions);
    if (!view || row < 0) return;
    const QString item = ItemText(spellid::kSuggestions, row);
    // Without this test the filler row would be written into the text as if it were a word.
    if (item.compare(QString::fromLatin1(kNoSuggestion), Qt::CaseInsensitive) == 0) return;
    ReplaceWordOccurrences(*view, false, g_misspellingStart, g_spellingWord, platform::ToCp1252(item), true);
    // The check goes on from the corrected word, whose length may have changed.
    view->spellCheckPos = g_misspellingStart;
    view->FindNextMisspelling(0);
}

void CHortho::OnCorrectAll() {
    CMorello2View* view = GetActiveEditView();
    const int row = CurSel(spellid::kSuggestions);
    if (!view || row < 0) return;
    const QString item = ItemText(spellid::kSuggestions, row);
    if (item.compare(QString::fromLatin1(kNoSuggestion), Qt::CaseInsensitive) == 0) return;
    // Drawing stays off while the occurrences change and the check moves on. No return may be
    // added before it is switched on again below, or the editor would stay frozen; the update then
    // repaints what was held back.
    view->SetRedraw(false);
    ReplaceWordOccurrences(*view, true, g_misspellingStart, g_spellingWord, platform::ToCp1252(item), true);
    view->spellCheckPos = g_misspellingStart;
    view->FindNextMisspelling(0);
    view->SetRedraw(true);
    view->viewport()->update();
}

// The file comes first: a word that could not be stored is not accepted in memory either, and the
// caller gets false.
bool AddUserWord(const std::string& word) {
    if (word.empty()) return false;
    // The user's own copy, where the dictionaries are read from first (never the program folder).
    const std::string path = DictionaryWritePath(kUserDictionaryFileName);
    if (path.empty() || !AppendDictionaryEntry(path, word, kUserWordPriority)) return false;
    // The two lists run in parallel, the code at an index belonging to the word at the same index,
    // so both must grow together. The key is computed from the word in capitals.
    g_spellingWords.push_back(word);
    g_spellingCodes.push_back(PhoneticKey(platform::ToUpper1252(word)));
    return true;
}

void CHortho::OnAddWord() {
    // When the word could not be stored, the check does not move on and the window stays on it.
    if (!AddUserWord(g_spellingWord)) return;
    if (CMorello2View* view = GetActiveEditView()) view->FindNextMisspelling(0);
}

void CHortho::OnSpeakWord() {
    SpeakShortText(g_spellingWord);
}
