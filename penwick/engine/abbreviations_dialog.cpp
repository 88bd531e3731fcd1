// The abbreviations window: adding, showing and deleting entries, each change written to the file.
#include "penwick/engine/abbreviations.h"
#include "penwick/engine/dictionary_dialogs.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"

namespace penwick {

namespace {

// Keeps the window's list, its two fields and the abbreviation table in step. A button changes the
// table first, then the matching list line, and then saves the file. Line i of the list has to
// stay entry i of the table, since the selected line serves directly as the table index. Text is
// held in code page 1252 and converted for display.
void Tell(const std::string& message1252) {
    platform::ui::MessageBox(platform::FromCp1252(message1252));
}

} // namespace

DialogAbr::DialogAbr(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    using platform::ui::Notify;
    On(Notify::Clicked, kAdd, [this] { OnAdd(); });
    On(Notify::Clicked, kDeleteSelection, [this] { OnDeleteSelection(); });
    On(Notify::Clicked, kDeleteAll, [this] { OnDeleteAll(); });
    On(Notify::Clicked, kNew, [this] { OnNew(); });
    On(Notify::SelChange, kList, [this] { OnSelChange(); });
}

void DialogAbr::FillList() {
    ResetContent(kList);
    for (const AbbreviationPair& entry : Abbreviations())
        AddItem(kList, platform::FromCp1252(entry.first));
}

// An index outside the table, such as -1, empties both fields; the delete handlers and OnNew rely
// on this.
void DialogAbr::ShowEntry(int index) {
    const auto& entries = Abbreviations();
    if (index < 0 || index >= static_cast<int>(entries.size())) {
        SetText(kKey, QString());
        SetText(kText, QString());
        return;
    }
    SetText1252(kKey, entries[static_cast<std::size_t>(index)].first);
    SetText1252(kText, entries[static_cast<std::size_t>(index)].second);
}

void DialogAbr::LoadAbbreviations() {
    // The list control has to exist before FillList puts lines in it.
    if (!IsCreated()) Create();
    // The qualified name picks the free function; unqualified, it would name this method.
    if (penwick::LoadAbbreviations().opened) FillList();
}

void DialogAbr::OnAdd() {
    const std::string key = Text1252(kKey);
    const std::string text = Text1252(kText);
    const AbbreviationAdd result = AddAbbreviation(key, text);
    // A refused entry leaves the fields as typed, so the user can correct them.
    if (result != AbbreviationAdd::Added) {
        Tell(AbbreviationAddMessage(result, key));
        return;
    }
    AddItem(kList, platform::FromCp1252(key));
    // AddAbbreviation appends, so the new entry is the last line.
    SetCurSel(kList, ItemCount(kList) - 1);
    SaveAbbreviations();
}

void DialogAbr::OnDeleteSelection() {
    const int selected = CurSel(kList);
    if (ItemCount(kList) == 0 || selected < 0) return;
    if (!RemoveAbbreviation(selected)) return;
    RemoveItem(kList, selected);
    const int left = static_cast<int>(Abbreviations().size());
    if (left > 0) {
        const int next = selected < left ? selected : left - 1;
        SetCurSel(kList, next);
        ShowEntry(next);
    } else {
        ShowEntry(-1);
    }
    SaveAbbreviations();
}

void DialogAbr::OnDeleteAll() {
    RemoveAllAbbreviations();
    ResetContent(kList);
    ShowEntry(-1);
    SaveAbbreviations();
}

void DialogAbr::OnNew() {
    // Only the fields are emptied; table and file change when OnAdd runs.
    ShowEntry(-1);
}

void DialogAbr::OnSelChange() {
    const int selected = CurSel(kList);
    // Without this test, a lost selection (-1) would make ShowEntry empty the fields.
    if (selected >= 0 && selected < static_cast<int>(Abbreviations().size())) ShowEntry(selected);
}

} // namespace penwick
