// The editor's standard editing commands sent through the frame: their states on the ribbon, the clipboard round
// trip, undo and redo, the refusals during a treatment and over protected text, and the find-and-replace window.
#include "shell_fixture.h"

#include "morello2/adaptation/treatment_frame.h"
#include "morello2/app/find_replace_dialog.h"
#include "morello2/frame/main_frame.h"
#include "morello2/frame/ribbon_builders.h"
#include "platform/system/clipboard.h"
#include "platform/system/cp1252.h"
#include "platform/ui/ribbon.h"

#include <QApplication>
#include <QMimeData>

#include <optional>
#include <vector>

using namespace shelltest;
using platform::CharRange;
using D = FindReplaceDialog;

namespace {

platform::CharFormat Effect(std::uint32_t mask, bool on) {
    platform::CharFormat f;
    f.mask = mask;
    // The mask names the attributes to change and the effects give their new values. Using the
    // mask bits as values relies on both using the same bit for an effect, as bold does; passing
    // off clears it.
    f.effects = on ? mask : 0;
    return f;
}

// Starts the shell for each test and drives the view through the frame's command route, as the
// ribbon does, instead of calling the view's edit methods.
class EditCommandsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use frame
        // and view without checking them again.
        ASSERT_TRUE(Start());
        frame = app->MainFrame();
        view = View();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(view, nullptr);
        // The clipboard outlives a test, and text left by an earlier one would make paste
        // available from the start.
        platform::EmptyClipboard();
    }

    void SetText(const char* text) {
        view->SetText(text);
        // Leaves a caret at the start, so tests that need a selection set it themselves.
        view->SetSel(0, 0);
    }
    bool Send(int id) { return frame->SendCommand(id); }
    // The state the update gives the command, as the ribbon shows it.
    bool Enabled(int id) {
        frame->UpdateCommandUI();
        // A command to which no handler gave a state counts as disabled.
        return platform::ui::RouteUpdate(frame->CommandChain(), id).enabled().value_or(false);
    }
    // Reads the state from the ribbon element itself, after the update has been pushed to it. An
    // id without an element gives false.
    bool RibbonShowsEnabled(int id) {
        frame->UpdateCommandUI();
        const platform::ui::RibbonElement* element = FrameRibbon(*frame)->FindElement(id);
        return element && element->IsEnabled();
    }
    D* OpenDialog() {
        // The command's result is not checked here; callers test the pointer. The dialog is one
        // shared window, so later calls return the same object.
        Send(viewcmd::kFindReplace);
        return SharedFindReplaceDialog();
    }

    CMainFrame* frame = nullptr;
    // Not owned. It is not cleared when its document is closed, so after CloseDocument the tests
    // must not use it.
    CMorello2View* view = nullptr;
};

} // namespace

TEST_F(EditCommandsTest, StatesFollowTheSelectionTheClipboardAndTheHistory) {
    SetText("Le chat dort.");
    struct Case {
        int id;
        bool enabled;
    };
    // A caret, an empty clipboard and a fresh text: only select all and find are available.
    for (const Case& c : {Case{viewcmd::kCopy, false}, Case{viewcmd::kCut, false}, Case{viewcmd::kPaste, false},
                          Case{viewcmd::kUndo, false}, Case{viewcmd::kRedo, false}, Case{viewcmd::kSelectAll, true},
                          Case{viewcmd::kFindReplace, true}}) {
        // The routed state and the ribbon button are checked apart, because a right answer from
        // the handlers could still fail to reach the button.
        EXPECT_EQ(Enabled(c.id), c.enabled) << c.id;
        EXPECT_EQ(RibbonShowsEnabled(c.id), c.enabled) << c.id;
    }

    ASSERT_TRUE(Send(viewcmd::kSelectAll));
    // The selection must cover the full text length, which is what then enables copy and cut.
    // Paste stays off since the clipboard is still empty.
    EXPECT_EQ(view->GetSel(), (CharRange{0, view->GetTextLength()}));
    EXPECT_TRUE(RibbonShowsEnabled(viewcmd::kCopy));
    EXPECT_TRUE(RibbonShowsEnabled(viewcmd::kCut));
    EXPECT_FALSE(Enabled(viewcmd::kPaste));

    ASSERT_TRUE(Send(viewcmd::kCopy));
    EXPECT_TRUE(RibbonShowsEnabled(viewcmd::kPaste));
    // Cutting "chat" creates the first undo step, with nothing yet to redo; one undo then swaps
    // the two states.
    view->SetSel(3, 7);
    ASSERT_TRUE(Send(viewcmd::kCut));
    EXPECT_TRUE(RibbonShowsEnabled(viewcmd::kUndo));
    EXPECT_FALSE(Enabled(viewcmd::kRedo));
    EXPECT_FALSE(Enabled(viewcmd::kCopy)) << "the cut leaves a caret";
    ASSERT_TRUE(Send(viewcmd::kUndo));
    EXPECT_TRUE(RibbonShowsEnabled(viewcmd::kRedo));
    EXPECT_FALSE(Enabled(viewcmd::kUndo));

    // Only text, RTF or a picture can be pasted.
    auto* data = new QMimeData;
    // The clipboard is not empty here, but it holds a format the editor cannot paste, so the state
    // must depend on the formats offered.
    data->setData("application/x-other", "x");
    ASSERT_TRUE(platform::SetClipboardMimeData(data));
    EXPECT_FALSE(Enabled(viewcmd::kPaste));
    ASSERT_TRUE(platform::SetClipboardRtf("{\\rtf1 x}"));
    EXPECT_TRUE(Enabled(viewcmd::kPaste));
}

TEST_F(EditCommandsTest, CopyCutAndPasteGoThroughTheClipboardWithTheirFormats) {
    SetText("Le chat dort.");
    // Positions 3 to 7 are "chat", end excluded; the rest of the line stays plain, so the two can
    // be compared after the paste.
    view->SetCharFormatRange(3, 7, Effect(platform::kCfmBold, true));
    view->SetSel(3, 7);
    ASSERT_TRUE(Send(viewcmd::kCopy));
    EXPECT_EQ(platform::GetClipboardText1252(), "chat");
    EXPECT_NE(platform::GetClipboardRtf().find("\\b"), std::string::npos);
    EXPECT_EQ(view->GetText(), "Le chat dort.") << "copy leaves the text";

    // Pasted RTF keeps its bold; the caret goes after it.
    view->SetSel(13, 13);
    ASSERT_TRUE(Send(viewcmd::kPaste));
    EXPECT_EQ(view->GetText(), "Le chat dort.chat");
    // The four characters went in at 13, so the caret stands at 17. Position 14 lies in the pasted
    // word and 12 is the old full stop, which must not turn bold.
    EXPECT_EQ(view->GetSel(), (CharRange{17, 17}));
    EXPECT_TRUE(view->GetCharFormatAt(14).effects & platform::kCfeBold);
    EXPECT_FALSE(view->GetCharFormatAt(12).effects & platform::kCfeBold);

    // Cut: the clipboard gets the text, the text loses it.
    view->SetSel(0, 3);
    ASSERT_TRUE(Send(viewcmd::kCut));
    EXPECT_EQ(view->GetText(), "chat dort.chat");
    EXPECT_EQ(platform::GetClipboardText1252(), "Le ");

    // Plain text from elsewhere takes the format at the caret, and 1252 letters come through as they are.
    ASSERT_TRUE(platform::SetClipboardText1252("\xE9t\xE9 \x9C"));
    // The caret is now inside the bold word, between "ch" and "at". The five pasted characters
    // fill positions 2 to 6 and must be bold like their neighbours.
    view->SetSel(2, 2);
    ASSERT_TRUE(Send(viewcmd::kPaste));
    // The literal is split because a hex escape runs on as long as hex digits follow: in one
    // piece, the "a" of "at" would be read as part of the escape.
    EXPECT_EQ(view->GetText(), "ch\xE9t\xE9 \x9C"
                               "at dort.chat");
    for (int pos = 2; pos < 7; ++pos)
        EXPECT_TRUE(view->GetCharFormatAt(pos).effects & platform::kCfeBold) << pos;
    EXPECT_TRUE(view->GetModify());

    // While a reading hides the selection, copy and cut still take the text's own selection.
    view->SetSel(7, 11);
    // Hiding changes what is drawn, not the range held by the view: 7 to 11 is still "at d" for
    // the commands.
    view->HideSelection(true);
    ASSERT_TRUE(Send(viewcmd::kCopy));
    EXPECT_EQ(platform::GetClipboardText1252(), "at d");
    view->SetSel(0, 2);
    ASSERT_TRUE(Send(viewcmd::kCut));
    EXPECT_EQ(platform::GetClipboardText1252(), "ch");
    view->HideSelection(false);
    EXPECT_EQ(view->GetText(), "\xE9t\xE9 \x9C"
                               "at dort.chat");
}

TEST_F(EditCommandsTest, UndoAndRedoStepThroughTheEditsAndMoveTheCaret) {
    SetText("un deux trois");
    ASSERT_TRUE(platform::SetClipboardText1252(" quatre"));
    view->SetSel(13, 13);
    ASSERT_TRUE(Send(viewcmd::kPaste));
    view->SetSel(0, 3);
    ASSERT_TRUE(Send(viewcmd::kCut));
    ASSERT_EQ(view->GetText(), "deux trois quatre");

    // The third undo and the third redo have nothing left to act on and must leave the text as it
    // is.
    const std::vector<std::pair<int, const char*>> steps = {
        {viewcmd::kUndo, "un deux trois quatre"}, {viewcmd::kUndo, "un deux trois"},
        {viewcmd::kUndo, "un deux trois"},        {viewcmd::kRedo, "un deux trois quatre"},
        {viewcmd::kRedo, "deux trois quatre"},    {viewcmd::kRedo, "deux trois quatre"},
    };
    for (const auto& [id, text] : steps) {
        // The result is not asserted, since the steps past either end of the history have nothing
        // to do.
        Send(id);
        EXPECT_EQ(view->GetText(), text) << id;
    }
    view->SetSel(view->GetTextLength(), view->GetTextLength());
    // Undoing the cut puts "un " back at 0 to 3, so the selection must end by 3 although the caret
    // was just set at the end of the text.
    Send(viewcmd::kUndo);
    // The caret goes to the change undone, not left where it was.
    EXPECT_LE(view->GetSel().max, 3);
}

TEST_F(EditCommandsTest, EditsAreRefusedWhileATreatmentHoldsTheText) {
    SetText("Le chat dort.");
    ASSERT_TRUE(platform::SetClipboardText1252("XYZ"));
    view->SetSel(3, 7);
    // Gives undo something to reverse, so its refusal below is not simply due to an empty history.
    ASSERT_TRUE(Send(viewcmd::kCut));
    view->SetSel(0, 2);
    // The cut has just put "chat" on the clipboard, so the marker text must be set again.
    ASSERT_TRUE(platform::SetClipboardText1252("XYZ"));
    const std::string before = view->GetText();
    {
        TreatmentFrame treatment(*view, {});
        // If the treatment had not taken hold, the refusals below would prove nothing.
        ASSERT_TRUE(treatment.Started());
        for (int id : {viewcmd::kPaste, viewcmd::kCut, viewcmd::kUndo, viewcmd::kRedo}) {
            // Both guards are checked: the command shows as disabled, and sending it anyway
            // changes nothing.
            EXPECT_FALSE(Enabled(id)) << id;
            Send(id);
            EXPECT_EQ(view->GetText(), before) << id;
        }
        EXPECT_EQ(platform::GetClipboardText1252(), "XYZ") << "a refused cut copies nothing";
        EXPECT_TRUE(Enabled(viewcmd::kCopy));
        EXPECT_TRUE(Enabled(viewcmd::kSelectAll));
    }
    // Once the treatment is over the same paste works.
    view->SetSel(0, 2);
    ASSERT_TRUE(Send(viewcmd::kPaste));
    // Cutting "chat" left the spaces from both sides of it, hence the two spaces after "XYZ".
    EXPECT_EQ(view->GetText(), "XYZ  dort.");
}

TEST_F(EditCommandsTest, ProtectedTextRefusesPasteAndCut) {
    SetText("Le chat dort.");
    view->SetCharFormatRange(3, 7, Effect(platform::kCfmProtected, true));
    int refused = 0;
    QObject::connect(view, &platform::RichEdit::ProtectedEditRefused, [&] { ++refused; });
    ASSERT_TRUE(platform::SetClipboardText1252("XYZ"));
    // The selection starts on the space before the protected word and ends inside it. Touching
    // protected text is enough to refuse the whole edit, not just the protected part.
    view->SetSel(2, 5);
    Send(viewcmd::kPaste);
    Send(viewcmd::kCut);
    EXPECT_EQ(view->GetText(), "Le chat dort.");
    EXPECT_EQ(platform::GetClipboardText1252(), "XYZ");
    // One signal for each refused command. The clipboard check above shows that the refused cut
    // did not copy either.
    EXPECT_EQ(refused, 2);
    // Beside it both work.
    view->SetSel(8, 12);
    // Cutting "dort" leaves "Le chat ." and pasting at 0 inserts before the protected word, which
    // shifts it without changing it.
    ASSERT_TRUE(Send(viewcmd::kCut));
    view->SetSel(0, 0);
    ASSERT_TRUE(Send(viewcmd::kPaste));
    EXPECT_EQ(view->GetText(), "dortLe chat .");
}

TEST_F(EditCommandsTest, FindWindowOpensOnTheViewWithItsCaptionsAndTheSelection) {
    SetText("Le chaton dort.");
    view->SetSel(3, 9);
    D* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Target(), view);
    EXPECT_EQ(dialog->windowTitle(), "Rechercher");
    // The selection, 3 to 9, is offered as the text to find.
    EXPECT_EQ(dialog->Text(D::kIdFindText), "chaton");
    const std::pair<int, const char*> captions[] = {
        {D::kIdFindNext, "Suivant"},
        {D::kIdReplace, "Remplacer"},
        {D::kIdReplaceAll, "Remplacer tout"},
        {D::kIdWholeWord, "Mot entier"},
        {D::kIdMatchCase, "Respecter la casse"},
        {D::kIdClose, "Fermer"},
    };
    for (const auto& [id, text] : captions)
        EXPECT_EQ(dialog->Text(id), QString::fromUtf8(text)) << id;

    // Nothing to find: the search buttons wait for a text.
    dialog->Type(D::kIdFindText, "");
    for (int id : {D::kIdFindNext, D::kIdReplace, D::kIdReplaceAll})
        EXPECT_FALSE(dialog->IsControlEnabled(id)) << id;
    // The search buttons follow the field as it is typed in, with no need to reopen the window.
    dialog->Type(D::kIdFindText, "dort");
    EXPECT_TRUE(dialog->IsControlEnabled(D::kIdFindNext));

    // A selection over two paragraphs is not taken as the text to find; the window is the same one.
    view->SetText("un\rdeux");
    // An end of -1 selects to the end of the text, here across the paragraph mark, so the field
    // must keep the "dort" typed earlier.
    view->SetSel(0, -1);
    EXPECT_EQ(OpenDialog(), dialog);
    EXPECT_EQ(dialog->Text(D::kIdFindText), "dort");

    dialog->Click(D::kIdClose);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(EditCommandsTest, FindNextWrapsOnceWithCaseAndWholeWord) {
    SetText("Chat chat, le chaton. CHAT");
    struct Case {
        bool wholeWord;
        bool matchCase;
        std::vector<int> starts; // the matches found by successive clicks from the start
    };
    // Each list ends with a start already seen, which is the wrap back to the beginning. With both
    // options on, 5 is the one match, since 0 and 22 differ in case and 14 begins "chaton"; a
    // second click finds it again.
    const Case cases[] = {
        {false, false, {0, 5, 14, 22, 0}},
        {false, true, {5, 14, 5}},
        {true, false, {0, 5, 22, 0}},
        {true, true, {5, 5}},
    };
    D* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->Type(D::kIdFindText, "chat");
    for (const Case& c : cases) {
        dialog->SetCheck(D::kIdWholeWord, c.wholeWord);
        dialog->SetCheck(D::kIdMatchCase, c.matchCase);
        // Every case starts from a caret at 0, otherwise the last match of the previous case would
        // decide where the search begins.
        view->SetSel(0, 0);
        for (size_t i = 0; i < c.starts.size(); ++i) {
            dialog->Click(D::kIdFindNext);
            EXPECT_EQ(view->GetSel(), (CharRange{c.starts[i], c.starts[i] + 4}))
                << c.wholeWord << c.matchCase << " click " << i;
        }
    }
    // Wrapping round is silent; a box appears when there is no match at all.
    EXPECT_TRUE(dialogs->MessageBoxes().empty());

    // A caret inside the only match still finds it, wrapping round.
    SetText("xxabc");
    // The match is 2 to 5 and the caret is at 3. From 3 to the end there is nothing, so the second
    // pass has to run beyond the caret; stopping at 3 would miss it.
    view->SetSel(3, 3);
    EXPECT_EQ(FindNextWrapping(*view, "abc", 0), (std::optional<CharRange>(CharRange{2, 5})));
}

TEST_F(EditCommandsTest, TextFoundNowhereSaysSoAndKeepsTheSelection) {
    SetText("Le chat dort.");
    view->SetSel(3, 7);
    D* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    for (int button : {D::kIdFindNext, D::kIdReplace, D::kIdReplaceAll}) {
        // Empties the record first, so that the box read below comes from this button and not from
        // the one before.
        dialogs->shown.clear();
        dialog->Type(D::kIdFindText, "chien");
        dialog->Click(button);
        const auto box = dialogs->LastMessageBox();
        ASSERT_TRUE(box.has_value()) << button;
        EXPECT_EQ(box->text, QString::fromUtf8("Le texte recherché est introuvable."));
        EXPECT_EQ(view->GetSel(), (CharRange{3, 7}));
        EXPECT_EQ(view->GetText(), "Le chat dort.");
    }
    // Case matters when asked: "CHAT" is not there.
    dialogs->shown.clear();
    dialog->Type(D::kIdFindText, "CHAT");
    // The text holds "chat", which would match without this option.
    dialog->SetCheck(D::kIdMatchCase, true);
    dialog->Click(D::kIdFindNext);
    EXPECT_EQ(dialogs->MessageBoxes().size(), 1u);
}

TEST_F(EditCommandsTest, ReplaceChangesTheMatchSelectedThenFindsTheNext) {
    SetText("le chat et le chien");
    D* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // Typed in capitals to show that the comparison with the selected "le" ignores case as well,
    // not just the search.
    dialog->Type(D::kIdFindText, "LE");
    dialog->Type(D::kIdReplaceText, "un");
    // First click: the caret is no match, so it only finds.
    dialog->Click(D::kIdReplace);
    EXPECT_EQ(view->GetText(), "le chat et le chien");
    EXPECT_EQ(view->GetSel(), (CharRange{0, 2}));
    // The selection now is a match, so it is replaced and the search goes on. "un" has the same
    // length as "le", so the second match is still at 11 to 13.
    dialog->Click(D::kIdReplace);
    EXPECT_EQ(view->GetText(), "un chat et le chien");
    EXPECT_EQ(view->GetSel(), (CharRange{11, 13}));
    EXPECT_TRUE(dialogs->MessageBoxes().empty());
    dialog->Click(D::kIdReplace);
    EXPECT_EQ(view->GetText(), "un chat et un chien");
    // No match is left to go on to.
    EXPECT_EQ(dialogs->MessageBoxes().size(), 1u);
}

TEST_F(EditCommandsTest, ReplaceAllIsOneUndoStepAndSkipsProtectedText) {
    SetText("Le chat voit le chat du chat.");
    const std::string original = view->GetText();
    // Protects the third "chat", the last word of the sentence; the other two, at 3 and 16, stay
    // free.
    view->SetCharFormatRange(24, 28, Effect(platform::kCfmProtected, true));
    // Clears the history so that the replacement is the first step in it. A single undo must then
    // leave nothing more to undo.
    view->EmptyUndoBuffer();
    D* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->Type(D::kIdFindText, "chat");
    dialog->Type(D::kIdReplaceText, "petit chien");
    // Returns the number of replacements made. The protected match is neither counted nor reported
    // in a message box.
    EXPECT_EQ(dialog->ReplaceAll(), 2);
    const std::string replaced = "Le petit chien voit le petit chien du chat.";
    EXPECT_EQ(view->GetText(), replaced);
    // Each replacement adds 7 characters (11 for 4). The second match moves from 16 to 23 and its
    // replacement ends at 23 + 11 = 34.
    EXPECT_EQ(view->GetSel(), (CharRange{34, 34})) << "the caret follows the last replacement";
    EXPECT_TRUE(dialogs->MessageBoxes().empty());

    ASSERT_TRUE(Send(viewcmd::kUndo));
    EXPECT_EQ(view->GetText(), original);
    EXPECT_FALSE(Enabled(viewcmd::kUndo)) << "the whole replacement was one step";
    ASSERT_TRUE(Send(viewcmd::kRedo));
    EXPECT_EQ(view->GetText(), replaced);

    // While a treatment holds the text nothing is replaced.
    dialog->Type(D::kIdFindText, "petit");
    dialog->Type(D::kIdReplaceText, "grand");
    {
        TreatmentFrame treatment(*view, {});
        dialog->Click(D::kIdReplaceAll);
        // Selects "petit", so the Replace button faces a ready match and would change it at once
        // if the treatment did not hold the text.
        view->SetSel(3, 8);
        dialog->Click(D::kIdReplace);
        EXPECT_EQ(view->GetText(), replaced);
    }
}

TEST(RichDocumentFindAll, MatchesWithoutOverlapAndWholeWordsOf1252) {
    platform::RichDocument doc;
    // The words start at 0, 5, 9 and 14. The third is the second with an "s" added, and the fourth
    // is the second in capitals.
    doc.SetText("aaaa \xE9t\xE9 \xE9t\xE9s \xC9T\xC9");
    const struct {
        const char* find;
        int flags;
        std::vector<int> found;
    } cases[] = {
        {"aa", 0, {0, 2}},
        {"\xE9t\xE9", 0, {5, 9, 14}},
        {"\xE9t\xE9", platform::kFindWholeWord, {5, 14}},
        {"\xE9t\xE9", platform::kFindWholeWord | platform::kFindMatchCase, {5}},
        {"", 0, {}},
    };
    // A match at 1 would overlap the one at 0, so "aa" gives 0 and 2. The accented capitals match
    // without the case flag, the whole-word flag drops 9 because a letter follows, and an empty
    // search text gives no match.
    for (const auto& c : cases)
        EXPECT_EQ(doc.FindAll(c.find, c.flags), c.found) << c.find << " " << c.flags;
}

TEST_F(EditCommandsTest, WindowOfAClosedViewDoesNothing) {
    SetText("Le chat dort.");
    D* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->Type(D::kIdFindText, "chat");
    ASSERT_TRUE(frame->CloseDocument(frame->ActiveDocument(), false));
    // Qt holds back objects passed to deleteLater until control returns to the event loop. Sending
    // these events here destroys them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window outlives the view, so it must let go of its target; the calls below would
    // otherwise reach a destroyed object.
    EXPECT_TRUE(WaitFor([&] { return dialog->Target() == nullptr; }));
    EXPECT_FALSE(dialog->FindNext());
    EXPECT_EQ(dialog->ReplaceAll(), 0);
    // Having no view is not the same as finding no match: the calls return false and 0 without
    // showing the message box.
    EXPECT_TRUE(dialogs->MessageBoxes().empty());
}
