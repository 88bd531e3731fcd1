// DialogAbr: the abbreviations window, and the loading and saving of the table with it.
#include "morello2/app/helpers.h"
#include "morello2/prediction/abbreviations.h"
#include "morello2/prediction/prediction_list.h"
#include "morello2/prediction/prediction_windows.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"

#include <QKeyEvent>

#include <algorithm>

using platform::ui::Notify;

namespace {

// The text box gives its lines with LF; a text read from an older file may hold CR LF, shown as one break.
QString ShownText(const std::string& text) {
    // Only the CR LF pair is replaced, in the converted copy; the stored text keeps its own
    // breaks.
    return platform::FromCp1252(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

// Reads into a local table first, so a failed read leaves both the current abbreviations and the
// window's list as they were.
void LoadAbbreviations() {
    bool damaged = false;
    const std::string path = AbbreviationReadPath();
    AbbreviationTable table;
    if (!ReadAbbreviationFile(path, table, &damaged)) {
        if (damaged) TraceLine("abbreviations not read (not a list): " + path + "\n");
        return;
    }
    // A damaged list is still used, with the entries read before the damage.
    if (damaged) TraceLine(FormatText("abbreviations: the file is damaged, %d entries read\n", int(table.size())));
    // The table is replaced before the window is refreshed, since FillList reads g_abbreviations.
    g_abbreviations = std::move(table);
    if (AbbreviationsWindow) AbbreviationsWindow->FillList();
}

// A failure is only traced: the table in memory keeps its changes, and the next save writes the
// whole table again.
void SaveAbbreviations() {
    if (!WriteAbbreviationFile(AbbreviationWritePath(), g_abbreviations))
        TraceLine("abbreviations not written: " + AbbreviationWritePath() + "\n");
}

DialogAbr::DialogAbr(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    On(Notify::Clicked, abbrevid::kSave, [this] { OnSave(); });
    On(Notify::Clicked, abbrevid::kDeleteSelection, [this] { OnDeleteSelection(); });
    On(Notify::Clicked, abbrevid::kDeleteAll, [this] { OnDeleteAll(); });
    On(Notify::Clicked, abbrevid::kNew, [this] { OnNewAbbreviation(); });
    On(Notify::SelChange, abbrevid::kList, [this] { OnSelectAbbreviation(); });
}

void DialogAbr::OnInitDialog() {
    FillList();
}

// Rows are added in table order, so row k of the list is entry k of g_abbreviations. The selection
// and deletion handlers use the row directly as an index, and every change to the table must keep
// the two in step.
void DialogAbr::FillList() {
    ResetContent(abbrevid::kList);
    for (const auto& entry : g_abbreviations)
        AddItem(abbrevid::kList, platform::FromCp1252(entry.first));
    if (!g_abbreviations.empty()) {
        SetCurSel(abbrevid::kList, 0);
        // Called directly so that the two text boxes show the first entry along with the
        // selection.
        OnSelectAbbreviation();
    }
}

void DialogAbr::keyPressEvent(QKeyEvent* event) {
    // Enter belongs to the focused control (a new line in the text box); it never closes the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting the event keeps Qt from passing it on to the parent widget, and the return
        // keeps it from the base dialog.
        event->accept();
        return;
    }
    platform::ui::Dialog::keyPressEvent(event);
}

// Adds the entry in the boxes, or gives a new text to an existing short form. An empty box makes
// it do nothing.
void DialogAbr::OnSave() {
    const std::string shortForm = Text1252(abbrevid::kShortForm);
    std::string text = Text1252(abbrevid::kText);
    if (shortForm.empty() || text.empty()) return;
    if (static_cast<int>(g_abbreviations.size()) >= kAbbreviationLimit) {
        platform::ui::Warning(QStringLiteral("Nombre maximum d'abréviations atteint ( 999 )! "));
        return;
    }
    const int found = FindAbbreviation(g_abbreviations, shortForm);
    if (found >= 0) {
        // Only the text is replaced: saving "BJR" over "bjr" keeps the spelling "bjr", so the list
        // row needs no change.
        g_abbreviations[static_cast<std::size_t>(found)].second = std::move(text);
        SaveAbbreviations();
        return;
    }
    // The short form is copied because the list row below still needs it; the text is not used
    // again and can be moved. The entry goes last in the table, as its row does in the list.
    g_abbreviations.emplace_back(shortForm, std::move(text));
    AddItem(abbrevid::kList, platform::FromCp1252(shortForm));
    SetCurSel(abbrevid::kList, static_cast<int>(g_abbreviations.size()) - 1);
    SaveAbbreviations();
}

void DialogAbr::OnDeleteSelection() {
    const int selected = CurSel(abbrevid::kList);
    // No selection gives a negative row, and the upper bound guards the erase below.
    if (selected < 0 || selected >= static_cast<int>(g_abbreviations.size())) return;
    g_abbreviations.erase(g_abbreviations.begin() + selected);
    RemoveItem(abbrevid::kList, selected);
    if (!g_abbreviations.empty()) {
        // The selection stays at the same row, now the following entry, or falls back to the new
        // last one: deleting row 2 of three leaves two entries, and min(2, 1) selects row 1.
        SetCurSel(abbrevid::kList, std::min(selected, static_cast<int>(g_abbreviations.size()) - 1));
        OnSelectAbbreviation();
    } else {
        // With no entry left to select, the boxes would otherwise go on showing the deleted one.
        SetText(abbrevid::kShortForm, QString());
        SetText(abbrevid::kText, QString());
    }
    SaveAbbreviations();
}

// Anything but a yes returns before the table is touched. After a yes the emptied table is saved
// at once, as a file holding only a count of 0.
void DialogAbr::OnDeleteAll() {
    if (!platform::ui::AskYesNo(QStringLiteral("Êtes-vous sûr de vouloir tout effacer ?"),
                                QStringLiteral("Confirmation"), platform::ui::MessageIcon::Information))
        return;
    g_abbreviations.clear();
    ResetContent(abbrevid::kList);
    SetText(abbrevid::kShortForm, QString());
    SetText(abbrevid::kText, QString());
    SaveAbbreviations();
}

// Only the boxes are emptied; the table and its file change when the entry is saved.
void DialogAbr::OnNewAbbreviation() {
    SetText(abbrevid::kShortForm, QString());
    SetText(abbrevid::kText, QString());
}

// Copies the selected entry into the boxes. The other handlers also call it after moving the
// selection themselves, and it leaves the boxes alone when no valid row is selected.
void DialogAbr::OnSelectAbbreviation() {
    const int selected = CurSel(abbrevid::kList);
    if (selected < 0 || selected >= static_cast<int>(g_abbreviations.size())) return;
    SetText(abbrevid::kText, ShownText(g_abbreviations[static_cast<std::size_t>(selected)].second));
    SetText1252(abbrevid::kShortForm, g_abbreviations[static_cast<std::size_t>(selected)].first);
}
