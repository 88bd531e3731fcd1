// FindReplaceDialog: the editor's modeless find-and-replace window, and the searches it runs on a text.
#pragma once

#include "platform/richedit/rich_edit.h"
#include "platform/ui/dialog.h"

#include <QPointer>

#include <optional>
#include <string>
#include <string_view>

// The text that is neither found after the start nor, wrapping round once, before it.
inline constexpr const char* kTextNotFoundMessage = "Le texte recherché est introuvable.";

// The next match of text after the selection of the editor, wrapping round to the start of the text once. A
// selection starts the search one character after its start, so that finding again moves on to the next match;
// a caret starts it at the caret. Flags are those of RichEdit::FindText (kFindDown is implied). Returns the
// range of the match, or an empty optional when the text holds none.
std::optional<platform::CharRange> FindNextWrapping(const platform::RichEdit& edit, std::string_view text, int flags);

// True when the selection of the editor is exactly one match of text (case and whole word as the flags say).
bool SelectionMatches(const platform::RichEdit& edit, std::string_view text, int flags);

// Replaces every match of text in the editor by replacement, as one undo step laid out once; matches in
// protected text stay. The caret goes after the last replacement. Returns how many matches were replaced.
int ReplaceAllMatches(platform::RichEdit& edit, std::string_view text, std::string_view replacement, int flags);

// The find-and-replace window of the editor views. It works on the view that opened it last; the texts and the
// two options stay between openings. Searching selects the match and scrolls to it; a text found nowhere says
// so in a message box. While the editor is read-only (a treatment holds the text) the replacements change
// nothing.
class FindReplaceDialog : public platform::ui::Dialog {
    Q_OBJECT
public:
    // The controls, with the ids of the system's own find-and-replace dialog.
    static constexpr int kIdFindText = 1152;
    static constexpr int kIdReplaceText = 1153;
    static constexpr int kIdWholeWord = 1040;
    static constexpr int kIdMatchCase = 1041;
    static constexpr int kIdFindNext = platform::ui::kIdOk;
    static constexpr int kIdReplace = 1024;
    static constexpr int kIdReplaceAll = 1025;
    static constexpr int kIdClose = platform::ui::kIdCancel;

    explicit FindReplaceDialog(QWidget* parent = nullptr);

    // Shows the window in front, working on edit. A selection of one short line becomes the text to find.
    void ShowFor(platform::RichEdit* edit);
    platform::RichEdit* Target() const { return m_target.data(); }

    // What the buttons do, with the texts and options of the window.
    bool FindNext();
    bool Replace();
    int ReplaceAll();

protected:
    void OnInitDialog() override;

private:
    int Flags() const;
    std::string FindText1252() const;
    bool Writable() const;
    void UpdateButtons();
    void NotFound();

    QPointer<platform::RichEdit> m_target;
};

// The window the editor views share (created by the first view that opens it); null before that.
FindReplaceDialog* SharedFindReplaceDialog();
