// The add-word window and the dictionary manager.
#include "penwick/engine/dictionary_dialogs.h"
#include "penwick/engine/user_dictionaries.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"

#include <QGuiApplication>
#include <QScreen>

namespace penwick {

namespace {

// Two windows act on dictionaries from control events: one adds an offered word, the other
// chooses, creates, deletes and edits dictionary files. File work is left to the functions of
// user_dictionaries, and the windows carry text between them and the controls. In the manager a
// combo line is also an index into g_dictionaryFiles, so the combo must be filled again whenever
// the order or length of that list changes; FollowList does both in turn. Dictionary text is 1252
// bytes and Qt text is QString.
void Tell(const std::string& message1252) {
    platform::ui::MessageBox(platform::FromCp1252(message1252));
}

} // namespace

DialogAjout::DialogAjout(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    On(platform::ui::Notify::Clicked, kAdd, [this] { AddNewWordToDictionary(); });
}

void DialogAjout::Offer(const std::string& word) {
    if (!IsCreated()) Create();
    SetText1252(kWord, word);
    SetCurSel(kPriority, 0);
    // There may be no screen, and the window then keeps its place. The available geometry leaves
    // out the system's bars, which would otherwise cover the corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().topLeft());
    // Shown beside the typing, which keeps the keyboard: the pupil clicks into it to add the word.
    ShowNoActivate();
}

void DialogAjout::AddNewWordToDictionary() {
    // Lines count from 0 and priorities from 1. With no line chosen the sum falls below
    // kPriorityMin and is raised to it in the call below.
    const int priority = CurSel(kPriority) + 1;
    const std::string word = Text1252(kWord);
    if (word.empty()) return;
    // Without a chooser the path stays empty, which means the new-words dictionary.
    const std::string dictionary = chosenDictionary ? chosenDictionary() : std::string();
    // The namespace is needed: inside the class, the method of the same name hides the free
    // function.
    switch (penwick::AddNewWordToDictionary(word, priority < kPriorityMin ? kPriorityMin : priority, dictionary)) {
    case AddWordResult::RefusedWord:
        Tell(RefusedWordMessage());
        break;
    case AddWordResult::FileNotWritten:
        // The word is already in memory here; the window just closes, while a refused word leaves
        // it open to be corrected.
        HideWindow();
        break;
    case AddWordResult::Added:
    case AddWordResult::EmptyWord:
        break;
    }
}

GestionDico::GestionDico(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    using platform::ui::Notify;
    On(Notify::SelChange, kCombo, [this] { OnSelChangeDictionary(); });
    On(Notify::Clicked, kCreate, [this] { OnCreate(); });
    On(Notify::Clicked, kDelete, [this] { OnDelete(); });
    On(Notify::Clicked, kUpdate, [this] { OnUpdate(); });
}

// The window is created when needed, because its controls must exist before they are filled.
// Choosing a line is left to the callers.
void GestionDico::FillCombo() {
    if (!IsCreated()) Create();
    ResetContent(kCombo);
    for (const std::string& path : g_dictionaryFiles)
        AddItem(kCombo, platform::FromCp1252(DictionaryDisplayName(path)));
}

void GestionDico::FollowList() {
    // The line chosen before stays chosen when the combo is filled again.
    const QString chosen = CurSel(kCombo) >= 0 ? Text(kCombo) : QString();
    if (dictionaryList)
        g_dictionaryFiles = dictionaryList();
    else
        RefreshDictionaryFiles();
    FillCombo();
    if (!chosen.isEmpty()) SetCurSel(kCombo, FindItem(kCombo, chosen));
}

// refillLists goes first, so that the list FollowList then asks for can already hold the change on
// disk.
void GestionDico::Refill() {
    if (refillLists) refillLists();
    FollowList();
}

void GestionDico::showEvent(QShowEvent* event) {
    // An unchanged list leaves the combo alone.
    if (IsCreated() && dictionaryList && dictionaryList() != g_dictionaryFiles) FollowList();
    platform::ui::Dialog::showEvent(event);
}

// Returns "" when no line is chosen or the line lies past the list; callers take that as nothing
// to do.
std::string GestionDico::SelectedPath() const {
    const int line = CurSel(kCombo);
    if (line < 0 || line >= static_cast<int>(g_dictionaryFiles.size())) return {};
    return g_dictionaryFiles[static_cast<std::size_t>(line)];
}

void GestionDico::LoadDictionaryIntoEditor(const std::string& path) {
    if (!IsCreated()) Create();
    bool opened = false;
    const std::string text = DictionaryEditorText(path, &opened);
    if (opened) SetText1252(kEditor, text);
}

void GestionDico::OnSelChangeDictionary() {
    SetText(kName, QString());
    LoadDictionaryIntoEditor(SelectedPath());
}

void GestionDico::OnCreate() {
    const std::string name = Text1252(kName);
    if (name.empty()) return;
    // An empty path covers both a refused name and a failed creation. The name of an existing
    // dictionary gives its path, so the code below then selects that one.
    if (CreateDictionary(name).empty()) return;
    Refill();
    const int line = FindItem(kCombo, platform::FromCp1252(name));
    if (line >= 0) {
        SetCurSel(kCombo, line);
        OnSelChangeDictionary();
    }
}

void GestionDico::OnDelete() {
    const std::string path = SelectedPath();
    if (path.empty()) return;
    // Whatever the result, the list is read again: a shipped dictionary stays in it, and one that
    // a user copy was hiding comes back under the same name.
    DeleteDictionary(path);
    Refill();
    SetCurSel(kCombo, 0);
    SetText(kName, QString());
    // The path is asked for again because Refill has rebuilt the list and the first line is now
    // the chosen one.
    LoadDictionaryIntoEditor(SelectedPath());
}

void GestionDico::OnUpdate() {
    // A path that is not empty also proves that the combo's line is a valid index, which the
    // assignment at the end relies on.
    const std::string path = SelectedPath();
    if (path.empty()) return;
    if (!WriteDictionaryText(path, Text1252(kEditor))) {
        Tell(DictionaryOpenProblemMessage(path));
        return;
    }
    // The user's copy now stands for the dictionary, in every list that names it.
    g_dictionaryFiles[static_cast<std::size_t>(CurSel(kCombo))] = DictionaryWritePath(path);
}

} // namespace penwick
