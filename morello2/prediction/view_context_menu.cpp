// The editor's context menu: the sound-alike suggestions of an unknown word with "Ignorer" and "Ajouter au
// dictionnaire", then the word tools (cut, copy, paste, reading the word, look-ups); and the word look-up
// commands of the frame.
#include "morello2/adaptation/char_classes.h"
#include "morello2/adaptation/treatment_frame.h"
#include "morello2/app/control_ids.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/frame_waits.h"
#include "morello2/frame/main_frame.h"
#include "morello2/language/spell_check.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/prediction/spelling_suggestions.h"
#include "morello2/prediction/word_lookups.h"
#include "morello2/speech/audio_windows.h"
#include "morello2/speech/reading_segments.h"
#include "platform/input/input_service.h"
#include "platform/system/cp1252.h"
#include "platform/system/desktop_open.h"
#include "platform/system/outside_programs.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/menus.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <array>
#include <filesystem>
#include <memory>

std::string g_menuWord;
int g_menuWordStart = 0;
int g_menuWordEnd = 0;
int g_menuWordUnknown = 0;
std::string g_unknownMenuWord;
int g_menuSuggestionLimit = 5;

namespace {

QPoint g_menuPoint;

platform::ui::MenuItem Item(int id, const QString& text, bool disabled = false) {
    platform::ui::MenuItem item;
    item.id = id;
    item.text = text;
    item.disabled = disabled;
    return item;
}

constexpr int kCmdSpacer = 11009, kCmdMore = 12018;
constexpr int kCmdFirstSuggestion = 12020, kCmdLastSuggestion = 12031;
// The Windows name of the viewer, mapped to the desktop's viewers by the table of outside programs.
constexpr const char* kPdfViewerImage = "PDFXCview.exe";
constexpr int kWaitTickMs = 100;

// The word of the last context menu without its syllable separators.
std::string MenuWordText(CMorello2View& view) {
    return SplitSyllables(view.GetTextRange(g_menuWordStart, g_menuWordEnd));
}

// The look-ups whose page is waited for: the frame timer of the wait and the words of the page's window title.
struct WaitedLookup {
    LookupKind kind;
    unsigned timer;
    std::array<const char*, 2> titles;
};
constexpr WaitedLookup kWaitedLookups[] = {
    {LookupKind::Encyclopedia, kTimerWaitEncyclopedia, {"Vikidia", "Erreur de chargement"}},
    {LookupKind::Definition,
     kTimerWaitDefinition,
     {"Centre National de Ressources", "D\xC3\xA9"
                                       "finition"}},
    {LookupKind::Synonyms, kTimerWaitSynonyms, {"Centre National de Ressources", "Synonymie"}},
};

// True when a window of the desktop has one of these words in its title.
bool WindowTitledShown(const std::array<const char*, 2>& titles) {
    platform::input::InputService& input = platform::input::Input();
    for (platform::input::WindowId window : input.TopLevelWindows()) {
        const QString title = input.WindowTitle(window);
        for (const char* words : titles)
            if (title.contains(QString::fromUtf8(words), Qt::CaseInsensitive)) return true;
    }
    return false;
}

void LookUp(LookupKind kind, const std::string& word) {
    const std::string address = LookupAddress(kind, word);
    if (address.empty()) return;
    // The page may take a while to come: the waiting window turns until its window shows, 30 seconds at most.
    // A page already open needs no wait.
    for (const WaitedLookup& waited : kWaitedLookups) {
        if (waited.kind != kind || !g_mainFrame) continue;
        g_mainFrame->KillTimer(waited.timer);
        if (WindowTitledShown(waited.titles)) break;
        SetWindowFinder(waited.timer, [titles = waited.titles] { return WindowTitledShown(titles); });
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            PlaceWaitWindow(
                QRect(area.left() + (area.width() - 40) / 2, area.top() + (area.height() - 35) / 2, 80, 80));
        }
        g_mainFrame->SetTimer(waited.timer, kWaitTickMs);
    }
    platform::OpenWebAddress(address);
}

void ReplaceMenuWord(CMorello2View& view, const std::string& suggestion) {
    if (suggestion.empty()) return;
    const int firstLine = view.GetFirstVisibleLine();
    view.MarkMisspelled(g_menuWordStart, g_menuWordEnd, false, false);
    view.SetSel(g_menuWordStart, g_menuWordEnd);
    // One undo step of its own: the pupil's earlier typing and colouring stay in the history.
    view.ReplaceSel(suggestion, true);
    const int caret = g_menuWordStart + static_cast<int>(suggestion.size());
    view.SetSel(caret, caret);
    view.setFocus();
    if (view.GetFirstVisibleLine() != firstLine) RestoreFirstVisibleLine(view, firstLine);
}

// The word of the menu read aloud, highlighted as it is spoken: whole (12019), spelled letter by letter (12009) or
// syllable by syllable (12012). The caret goes back where the selection started.
void ReadMenuWord(CMorello2View& view, int command) {
    if (g_menuWordEnd <= g_menuWordStart) return;
    int oldStart = 0, oldEnd = 0;
    view.GetSel(oldStart, oldEnd);
    view.SetSel(oldStart, oldStart);
    if (command == wordtoolsmenuid::kSpellWord) {
        view.SetSel(g_menuWordStart, g_menuWordStart);
        // At the end of the spelling the caret comes back where the selection started.
        g_readingEndOffset = oldStart;
        view.ReadNextWordSpelledAlt();
        return;
    } else {
        // The syllable mode stays on for the word tracking while the word is spoken, as for the next word.
        g_syllableReadingMode = command == wordtoolsmenuid::kSyllableWord ? 1 : 0;
        view.ReadRange(g_menuWordStart, g_menuWordEnd);
    }
    g_readingEndCaret = oldStart;
}

void IgnoreMenuWord(CMorello2View& view) {
    if (g_unknownMenuWord.empty()) return;
    const std::string lower = platform::ToLower1252(g_unknownMenuWord);
    g_ignoredWords.push_back(lower);
    ReplaceWordOccurrences(view, true, 0, lower, lower, false);
}

void ShowEditorContextMenu(CMorello2View& view, int limit) {
    std::vector<platform::ui::MenuItem> items;
    const std::string& word = g_menuWord;
    if (g_spellingListLoaded && !word.empty() && g_menuWordUnknown == 1) {
        const int n = std::min(limit, g_suggestionCount);
        const std::string lowerWord = platform::ToLower1252(word);
        for (int i = 0; i < n; ++i) {
            const std::string& s = g_suggestions[static_cast<std::size_t>(i)];
            if (s.empty() || platform::ToLower1252(s) == lowerWord) continue;
            items.push_back(Item(kCmdFirstSuggestion + i, "-> " + platform::FromCp1252(s)));
        }
        if (n >= 1 && n <= 7) {
            items.push_back(Item(kCmdSpacer, QString(), true));
            items.push_back(Item(kCmdMore, QStringLiteral("Plus de suggestions...")));
        }
        if (const auto base = platform::ui::LoadMenuTemplate(unknownwordmenuid::kMenu))
            items.insert(items.end(), base->items.begin(), base->items.end());
    }
    if (const auto tools = platform::ui::LoadMenuTemplate(wordtoolsmenuid::kMenu))
        items.insert(items.end(), tools->items.begin(), tools->items.end());
    std::unique_ptr<QMenu> menu(platform::ui::BuildMenu(items, &view));
    const int command = platform::ui::TrackPopupMenu(*menu, g_menuPoint);
    if (command == 0) return;

    if (command >= kCmdFirstSuggestion && command <= kCmdLastSuggestion) {
        const int i = command - kCmdFirstSuggestion;
        if (i < g_suggestionCount) ReplaceMenuWord(view, g_suggestions[static_cast<std::size_t>(i)]);
        view.setFocus();
        return;
    }
    switch (command) {
    case kCmdMore:
        g_menuSuggestionLimit = 10;
        ShowEditorContextMenu(view, 10);
        return;
    case unknownwordmenuid::kIgnore:
        IgnoreMenuWord(view);
        return;
    case unknownwordmenuid::kAddWord:
        if (AddUserWord(platform::ToLower1252(g_unknownMenuWord)))
            ReplaceWordOccurrences(view, true, 0, g_unknownMenuWord, g_unknownMenuWord, false);
        return;
    case viewcmd::kCut:
        view.OnEditCut();
        return;
    case viewcmd::kCopy:
        view.OnEditCopy();
        return;
    case viewcmd::kPaste:
        view.OnEditPaste();
        return;
    case wordtoolsmenuid::kSpeakWord:
    case wordtoolsmenuid::kSpellWord:
    case wordtoolsmenuid::kSyllableWord:
        ReadMenuWord(view, command);
        return;
    case wordtoolsmenuid::kInsertVoiceNote:
        StartVoiceNoteAtCaret(view);
        return;
    case wordtoolsmenuid::kEncyclopedia:
        LookUp(LookupKind::Encyclopedia, MenuWordText(view));
        return;
    case wordtoolsmenuid::kSearch:
        LookUp(LookupKind::WebSearch, MenuWordText(view));
        return;
    case wordtoolsmenuid::kImages:
        LookUp(LookupKind::ImageSearch, MenuWordText(view));
        return;
    case wordtoolsmenuid::kDefinition:
        LookUp(LookupKind::Definition, MenuWordText(view));
        return;
    case wordtoolsmenuid::kSynonyms:
        LookUp(LookupKind::Synonyms, MenuWordText(view));
        return;
    default:
        // The reading and recording commands belong to the frame.
        if (g_mainFrame) g_mainFrame->SendCommand(command);
        return;
    }
}

// Where the selection lies, or the word at the caret: a caret on the blank after a word takes the next word.
platform::CharRange LookupRangeOfView(CMorello2View& view) {
    const platform::CharRange sel = view.GetSel();
    if (sel.min != sel.max) return sel;
    const std::string text = view.GetText();
    int p = sel.min;
    while (p >= 0 && IsWordOrSymbolCharAt(p, text) && text[static_cast<std::size_t>(p)] != '\'')
        --p;
    const int start = p <= 0 ? 0 : p + 1;
    int end = start;
    while (end < static_cast<int>(text.size()) && IsWordOrSymbolCharAt(end, text))
        ++end;
    return {start, end};
}

// The selection, or the word at the caret, without its syllable separators.
std::string LookupWordOfView(CMorello2View& view) {
    const platform::CharRange range = LookupRangeOfView(view);
    return SplitSyllables(view.GetTextRange(range.min, range.max));
}

} // namespace

WordRange WordAtPoint(CMorello2View& view, const QPoint& point) {
    const std::string text = view.GetText();
    const int length = static_cast<int>(text.size());
    if (length == 0) return {"", 0, 0};
    int p = view.CharFromPos(point);
    if (p >= length) p = length - 1;
    const auto inWord = [&](int i) { return IsWordCharAt(i, text) || IsSyllableSeparatorAt(i, text); };
    if (p >= 1 && (text[static_cast<std::size_t>(p)] == ' ' || IsPunctuation(text[static_cast<std::size_t>(p)])) &&
        IsWordCharAt(p - 1, text))
        --p;
    while (p >= 0 && inWord(p))
        --p;
    const int start = p < 0 ? 0 : p + 1;
    int end = start;
    while (end < length && inWord(end))
        ++end;
    return {text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)), start, end};
}

void CMorello2View::contextMenuEvent(QContextMenuEvent* event) {
    g_menuWord.clear();
    g_menuWordStart = g_menuWordEnd = 0;
    const WordRange word = WordAtPoint(*this, viewport()->mapFromGlobal(event->globalPos()));
    g_menuWord = word.word;
    g_menuWordStart = std::max(0, word.start);
    g_menuWordEnd = std::max(0, word.end);
    EnsureSpellingDictionaryLoaded();
    g_menuWordUnknown = (!g_menuWord.empty() && !IsKnownWord(g_menuWord)) ? 1 : 0;
    g_unknownMenuWord.clear();
    g_suggestionCount = 0;
    if (g_menuWordUnknown == 1) {
        g_unknownMenuWord = platform::ToLower1252(g_menuWord);
        FindContextSuggestions(g_menuWord);
    }
    g_menuPoint = event->globalPos() + QPoint(30, 0);
    g_menuSuggestionLimit = 5;
    ShowEditorContextMenu(*this, 5);
}

void BindWordLookupCommands(platform::ui::CommandTarget& frame) {
    const auto bind = [&frame](int id, LookupKind kind) {
        frame.OnCommand(id, [kind] {
            if (CMorello2View* view = GetActiveEditView()) LookUp(kind, LookupWordOfView(*view));
        });
    };
    bind(kIdEncyclopedia, LookupKind::Encyclopedia);
    bind(wordtoolsmenuid::kEncyclopedia, LookupKind::Encyclopedia);
    bind(kIdOnlineDefinitions, LookupKind::Definition);
    bind(kIdOnlineSynonyms, LookupKind::Synonyms);
    // The ribbon's "Mots" buttons: the look-ups and the readings of the context menu, on the selected word (or
    // the word at the caret).
    bind(wordtoolsmenuid::kSearch, LookupKind::WebSearch);
    bind(wordtoolsmenuid::kImages, LookupKind::ImageSearch);
    bind(wordtoolsmenuid::kDefinition, LookupKind::Definition);
    bind(wordtoolsmenuid::kSynonyms, LookupKind::Synonyms);
    for (const int id : {wordtoolsmenuid::kSpeakWord, wordtoolsmenuid::kSpellWord, wordtoolsmenuid::kSyllableWord}) {
        frame.OnCommand(id, [id] {
            CMorello2View* view = GetActiveEditView();
            if (!view) return;
            const platform::CharRange range = LookupRangeOfView(*view);
            g_menuWordStart = range.min;
            g_menuWordEnd = range.max;
            ReadMenuWord(*view, id);
        });
    }
    frame.OnCommand(kIdPdfViewer, [] { OpenPdfInViewer(std::string()); });
}

bool OpenPdfInViewer(const std::string& path) {
    const std::optional<platform::OutsideProgram> viewer = platform::FindOutsideProgram(kPdfViewerImage);
    if (!viewer) {
        platform::ui::Warning(QStringLiteral("Aucun lecteur de documents PDF n'est installé."));
        return false;
    }
    std::vector<std::string> arguments = viewer->arguments;
    if (!path.empty()) {
        // An absolute path, so that a name starting with "-" is never read as an option.
        arguments.push_back(platform::PathTo1252(std::filesystem::absolute(platform::PathFrom1252(path))));
    }
    // The viewer's windows go by the name of its program.
    const QString name = QString::fromStdString(platform::PathFrom1252(viewer->program).filename().string()).toLower();
    const auto viewerShown = [name] {
        platform::input::InputService& input = platform::input::Input();
        for (platform::input::WindowId window : input.TopLevelWindows())
            if (input.WindowClass(window).toLower().contains(name)) return true;
        return false;
    };
    const bool alreadyOpen = viewerShown();
    const int64_t pid = platform::Processes().StartDetached(viewer->program, arguments);
    if (alreadyOpen || !g_mainFrame) return pid != 0;
    g_mainFrame->KillTimer(kTimerWaitPdfViewer);
    // A viewer that could not start ends the wait at the next tick.
    SetWindowFinder(kTimerWaitPdfViewer, pid == 0 ? WindowFinder([] { return true; }) : WindowFinder(viewerShown));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        PlaceWaitWindow(QRect(area.left() + (area.width() - 40) / 2, area.top() + (area.height() - 40) / 2, 80, 80));
    }
    g_mainFrame->SetTimer(kTimerWaitPdfViewer, kWaitTickMs);
    return pid != 0;
}
