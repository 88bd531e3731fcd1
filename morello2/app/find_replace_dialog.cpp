// The editor's find-and-replace window: its controls, the search with one wrap round and the replacements.
#include "morello2/app/find_replace_dialog.h"

#include "morello2/adaptation/treatment_state.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"

#include <QLineEdit>

#include <algorithm>
#include <vector>

using platform::CharRange;
using platform::RichEdit;

namespace {

// A selection longer than this, or of more than one line, is not taken as the text to find.
constexpr int kLongestPrefill = 128;

platform::ui::ControlTemplate Control(int id, platform::ui::ControlKind kind, const char* text, int row, int col,
                                      int colSpan = 1) {
    platform::ui::ControlTemplate c;
    c.id = id;
    c.kind = kind;
    c.text = QString::fromUtf8(text);
    c.row = row;
    c.col = col;
    c.colSpan = colSpan;
    return c;
}

platform::ui::DialogTemplate FindReplaceTemplate() {
    using platform::ui::ControlKind;
    using D = FindReplaceDialog;
    platform::ui::DialogTemplate t;
    t.caption = QString::fromUtf8("Rechercher");
    t.controls = {
        Control(platform::ui::kStaticId, ControlKind::Static, "Rechercher :", 0, 0),
        Control(D::kIdFindText, ControlKind::Edit, "", 0, 1),
        Control(D::kIdFindNext, ControlKind::Button, "Suivant", 0, 2),
        Control(platform::ui::kStaticId, ControlKind::Static, "Remplacer par :", 1, 0),
        Control(D::kIdReplaceText, ControlKind::Edit, "", 1, 1),
        Control(D::kIdReplace, ControlKind::Button, "Remplacer", 1, 2),
        Control(D::kIdWholeWord, ControlKind::Check, "Mot entier", 2, 0, 2),
        Control(D::kIdReplaceAll, ControlKind::Button, "Remplacer tout", 2, 2),
        Control(D::kIdMatchCase, ControlKind::Check, "Respecter la casse", 3, 0, 2),
        Control(D::kIdClose, ControlKind::Button, "Fermer", 3, 2),
    };
    // These indexes are positions in the list above: 1 and 4 are the two edit fields, 2 is
    // "Suivant". A control inserted before them shifts them.
    t.controls[1].width = 220;
    t.controls[4].width = 220;
    t.controls[2].isDefault = true;
    return t;
}

} // namespace

std::optional<CharRange> FindNextWrapping(const RichEdit& edit, std::string_view text, int flags) {
    if (text.empty()) return std::nullopt;
    const CharRange sel = edit.GetSel();
    const int length = edit.GetTextLength();
    // With 5 to 8 selected the search starts at 6, so overlapping matches are still found: in
    // "aaa", "aa" at 0 is followed by "aa" at 1.
    const int start = std::min(sel.min < sel.max ? sel.min + 1 : sel.min, length);
    flags |= platform::kFindDown;
    CharRange found;
    if (edit.FindText(text, start, -1, flags, &found) >= 0) return found;
    // Once round from the start: a match may begin before the start and end after it.
    if (start > 0) {
        // The end admits just the matches that begin before start: for start 6 and a 3-character
        // text it is 8, so the last candidate is 5 to 8. A single match that is already selected
        // is therefore found again.
        const int end = std::min(length, start + static_cast<int>(text.size()) - 1);
        if (edit.FindText(text, 0, end, flags, &found) >= 0) return found;
    }
    return std::nullopt;
}

bool SelectionMatches(const RichEdit& edit, std::string_view text, int flags) {
    const CharRange sel = edit.GetSel();
    if (text.empty() || sel.max - sel.min != static_cast<int>(text.size())) return false;
    // The range has exactly the length of the text, so a match can begin only at sel.min; a failed
    // search returns a negative value and compares unequal.
    return edit.FindText(text, sel.min, sel.max, flags | platform::kFindDown) == sel.min;
}

int ReplaceAllMatches(RichEdit& edit, std::string_view text, std::string_view replacement, int flags) {
    // All positions are taken before the first change, so text brought in by a replacement is
    // never searched itself.
    const std::vector<int> matches = edit.Document().FindAll(text, flags);
    if (matches.empty()) return 0;
    // Remembers which replacements were carried out, since ReplaceRange can refuse one and the
    // positions computed below depend on it.
    std::vector<char> replaced(matches.size(), 0);
    {
        // From the last match back, so the positions of the matches before stay valid; one undo step.
        RichEdit::BulkFormatScope scope(edit);
        for (size_t i = matches.size(); i-- > 0;) {
            const int at = matches[i];
            replaced[i] = edit.Document().ReplaceRange(at, at + static_cast<int>(text.size()), replacement, true, true);
        }
    }
    int count = 0;
    int shift = 0;
    int caret = -1;
    const int delta = static_cast<int>(replacement.size()) - static_cast<int>(text.size());
    // The second pass goes forward to turn old positions into new ones. Replacing "un" by "deux"
    // at 0 and 10 gives delta 2: the caret is first 4, then 10 + 2 + 4 = 16. A refused match adds
    // no shift.
    for (size_t i = 0; i < matches.size(); ++i) {
        if (!replaced[i]) continue;
        caret = matches[i] + shift + static_cast<int>(replacement.size());
        shift += delta;
        ++count;
    }
    // When every replacement was refused, caret is still -1 and the selection is not set.
    if (caret >= 0) edit.SetSel(caret, caret);
    return count;
}

// Connects three buttons to the public methods, so a click and a direct call do the same work.
// "Fermer" gets no handler here: its id is kIdCancel, which is left to the base dialog.
FindReplaceDialog::FindReplaceDialog(QWidget* parent) : platform::ui::Dialog(FindReplaceTemplate(), parent) {
    using platform::ui::Notify;
    On(Notify::Clicked, kIdFindNext, [this] { FindNext(); });
    On(Notify::Clicked, kIdReplace, [this] { Replace(); });
    On(Notify::Clicked, kIdReplaceAll, [this] { ReplaceAll(); });
    On(Notify::EditChange, kIdFindText, [this] { UpdateButtons(); });
}

void FindReplaceDialog::OnInitDialog() {
    UpdateButtons();
}

void FindReplaceDialog::ShowFor(RichEdit* edit) {
    Create();
    // The QPointer becomes null when the view is destroyed, which matters because this modeless
    // window can outlive it; the actions test it before use.
    m_target = edit;
    if (edit) {
        const CharRange sel = edit->GetSel();
        // With no selection, or one over the limit, the field keeps the text of the previous
        // search.
        if (sel.min < sel.max && sel.max - sel.min <= kLongestPrefill) {
            const std::string selected = edit->GetSelText();
            if (selected.find_first_of("\r\v\n") == std::string::npos) SetText1252(kIdFindText, selected);
        }
    }
    // Called directly because the text may not have changed, in which case no edit notification
    // can be counted on.
    UpdateButtons();
    ShowWindow();
    if (auto* field = ControlAs<QLineEdit>(kIdFindText)) {
        field->setFocus();
        field->selectAll();
    }
}

int FindReplaceDialog::Flags() const {
    return (IsChecked(kIdWholeWord) ? platform::kFindWholeWord : 0) |
           (IsChecked(kIdMatchCase) ? platform::kFindMatchCase : 0);
}

std::string FindReplaceDialog::FindText1252() const {
    return Text1252(kIdFindText);
}

bool FindReplaceDialog::Writable() const {
    // The running treatment is tested on its own, beside the read-only state, so either one is
    // enough to block replacements.
    return m_target && !m_target->isReadOnly() && !g_treatmentRunning;
}

void FindReplaceDialog::UpdateButtons() {
    // Only the text to find decides, so the replace buttons stay enabled on a read-only view;
    // Replace and ReplaceAll check Writable themselves.
    const bool any = !Text(kIdFindText).isEmpty();
    for (int id : {kIdFindNext, kIdReplace, kIdReplaceAll})
        EnableControl(id, any);
}

void FindReplaceDialog::NotFound() {
    platform::ui::MessageBox(QString::fromUtf8(kTextNotFoundMessage), QString(), platform::ui::MessageButtons::Ok,
                             platform::ui::MessageIcon::Information);
}

bool FindReplaceDialog::FindNext() {
    RichEdit* edit = m_target.data();
    const std::string text = FindText1252();
    // False is returned here without a message; the message box is kept for a search that really
    // ran and found nothing.
    if (!edit || text.empty()) return false;
    const std::optional<CharRange> found = FindNextWrapping(*edit, text, Flags());
    if (!found) {
        NotFound();
        return false;
    }
    // The caret ends the selection, so setting it scrolls the match into view.
    edit->SetSel(found->min, found->max);
    edit->ScrollCaret();
    return true;
}

bool FindReplaceDialog::Replace() {
    RichEdit* edit = m_target.data();
    const std::string text = FindText1252();
    if (!edit || text.empty()) return false;
    bool replaced = false;
    // Replaces only a selection that already is a match under the current options. From a plain
    // caret, the first click therefore just selects the next match and the second one replaces it.
    if (Writable() && SelectionMatches(*edit, text, Flags())) replaced = edit->ReplaceSel(Text1252(kIdReplaceText));
    // Runs whether or not anything was replaced, so on a read-only view the button acts as
    // "Suivant". Its result is dropped: the return value speaks of the replacement alone.
    FindNext();
    return replaced;
}

int FindReplaceDialog::ReplaceAll() {
    RichEdit* edit = m_target.data();
    const std::string text = FindText1252();
    if (!edit || text.empty() || !Writable()) return 0;
    const int count = ReplaceAllMatches(*edit, text, Text1252(kIdReplaceText), Flags());
    // A count of 0 has two causes: no match, or matches that all refused replacement. The second
    // FindAll tells them apart, so the not-found message does not appear when the text is there.
    if (count > 0)
        edit->ScrollCaret();
    else if (edit->Document().FindAll(text, Flags()).empty())
        NotFound();
    return count;
}
