// CMorello2View: the standard editing commands (clipboard, undo, select all, find and replace) and their states.
#include "morello2/adaptation/treatment_state.h"
#include "morello2/app/find_replace_dialog.h"
#include "morello2/app/morello2_view.h"
#include "platform/system/clipboard.h"

#include <QPointer>

namespace {

// The find-and-replace window the views share, owned by the main window of the view that opened it first.
QPointer<FindReplaceDialog> g_findReplaceDialog;

} // namespace

FindReplaceDialog* SharedFindReplaceDialog() {
    return g_findReplaceDialog.data();
}

bool CMorello2View::CanEditText() const {
    return !isReadOnly() && !g_treatmentRunning;
}

void CMorello2View::BindEditCommands() {
    using V = CMorello2View;
    const platform::ui::CommandMap<V> map = {
        platform::ui::CommandEntry<V>(viewcmd::kCopy, &V::OnEditCopy),
        platform::ui::CommandEntry<V>(viewcmd::kCut, &V::OnEditCut),
        platform::ui::CommandEntry<V>(viewcmd::kPaste, &V::OnEditPaste),
        platform::ui::CommandEntry<V>(viewcmd::kUndo, &V::OnEditUndo),
        platform::ui::CommandEntry<V>(viewcmd::kRedo, &V::OnEditRedo),
        platform::ui::CommandEntry<V>(viewcmd::kSelectAll, &V::OnEditSelectAll),
        platform::ui::CommandEntry<V>(viewcmd::kFindReplace, &V::OnEditFindReplace),
    };
    platform::ui::BindCommandMap(this, map);

    auto hasSelection = [this] {
        const platform::CharRange sel = GetSel();
        return sel.min < sel.max;
    };
    OnUpdateCommand(viewcmd::kCopy, [hasSelection](platform::ui::CommandUI& ui) { ui.Enable(hasSelection()); });
    OnUpdateCommand(viewcmd::kCut,
                    [this, hasSelection](platform::ui::CommandUI& ui) { ui.Enable(CanEditText() && hasSelection()); });
    OnUpdateCommand(viewcmd::kPaste, [this](platform::ui::CommandUI& ui) { ui.Enable(CanEditText() && CanPaste()); });
    OnUpdateCommand(viewcmd::kUndo, [this](platform::ui::CommandUI& ui) { ui.Enable(CanEditText() && CanUndo()); });
    OnUpdateCommand(viewcmd::kRedo, [this](platform::ui::CommandUI& ui) { ui.Enable(CanEditText() && CanRedo()); });
    OnUpdateCommand(viewcmd::kSelectAll, [](platform::ui::CommandUI& ui) { ui.Enable(); });
    OnUpdateCommand(viewcmd::kFindReplace, [](platform::ui::CommandUI& ui) { ui.Enable(); });
}

void CMorello2View::OnEditCopy() {
    const platform::CharRange sel = GetSel();
    if (sel.min >= sel.max) return;
    // The selection as RTF and as Unicode text together, from the text's own selection (also while it is
    // hidden during a reading).
    platform::SetClipboardMimeData(createMimeDataFromSelection());
}

void CMorello2View::OnEditCut() {
    const platform::CharRange sel = GetSel();
    if (sel.min >= sel.max || !CanEditText()) return;
    if (Document().IsProtected(sel.min, sel.max)) {
        emit ProtectedEditRefused();
        return;
    }
    OnEditCopy();
    ReplaceSel("", true);
    setFocus();
}

void CMorello2View::OnEditPaste() {
    if (!CanEditText()) return;
    // The control's own paste: RTF first, else the plain text in the format at the caret; refused over
    // protected text.
    Paste();
    setFocus();
}

void CMorello2View::OnEditUndo() {
    if (!CanEditText() || !CanUndo()) return;
    // The undo moves the caret to the change it undoes.
    UndoMovingCaret();
    setFocus();
    ScheduleFormatSync();
}

void CMorello2View::OnEditRedo() {
    if (!CanEditText() || !CanRedo()) return;
    RedoMovingCaret();
    setFocus();
    ScheduleFormatSync();
}

void CMorello2View::OnEditSelectAll() {
    SetSel(0, -1);
    setFocus();
}

void CMorello2View::OnEditFindReplace() {
    if (!g_findReplaceDialog) g_findReplaceDialog = new FindReplaceDialog(window());
    g_findReplaceDialog->ShowFor(this);
}
