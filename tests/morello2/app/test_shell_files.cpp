// RTF, text and project files of the editor: save names, round trips of text and formats, the save commands
// and their dialogs, closing with and without saving, bad input.
#include "shell_fixture.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/editor_rules.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/project_file.h"
#include "morello2/app/view_file_policy.h"
#include "morello2/documents/document_services.h"
#include "morello2/frame/main_frame.h"

#include "platform/richedit/rich_document.h"
#include "platform/system/safe_file.h"

#include <QFileInfo>

#include <cerrno>
#include <filesystem>

using namespace shelltest;

// Checks how the editor names, writes, reads and refuses its files, first through plain functions
// and then through a running shell. A shell test calls Start, queues file names in dialogs->files
// and answers in dialogs->answers, and only then runs the command that takes them; with no name
// queued, the save dialog counts as cancelled. The results are read from the recorded dialogs and
// message boxes, from the files in the test's folder and from the view. Backups are counted in the
// global g_workBackupCount. Most text goes in and out of the view as code page 1252 bytes with \r
// between paragraphs.
TEST(SaveNames, RtfIsAddedUnlessTheNameEndsInLowerCaseRtf) {
    // A name is kept when it ends in lower-case rtf and has a dot that is not its first character.
    // So "a.brtf" passes, while "rtf" has no dot and ".rtf" only a leading one, and both get the
    // ending.
    const std::pair<const char*, const char*> cases[] = {
        {"x", "x.rtf"},
        {"x.rtf", "x.rtf"},
        {"x.RTF", "x.RTF.rtf"},
        {"lecture.cm", "lecture.cm.rtf"},
        {"a.brtf", "a.brtf"},
        {".rtf", ".rtf.rtf"},
        {"rtf", "rtf.rtf"},
        {"/d/x.y/texte", "/d/x.y/texte.rtf"},
        {"x.rtfs", "x.rtfs.rtf"},
        // The dot rule looks at the last path element only: a folder's leading dot is no extension.
        {"./SAUVEGARDE_TRAVAIL/texte1.rtf", "./SAUVEGARDE_TRAVAIL/texte1.rtf"},
        {"./SAUVEGARDE_TRAVAIL/texte1", "./SAUVEGARDE_TRAVAIL/texte1.rtf"},
        {"/d/.cache/.rtf", "/d/.cache/.rtf.rtf"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(RtfSaveName(name), expected) << name;
}

TEST(WordSpacingOfText, TheParagraphAtTheCaretTellsItsGaps) {
    // Single spaces between words give item 0, double ones 1 and four 3; six also give 3, so the
    // item stops there. Blanks before the first word or after the last are no gaps, and a lone
    // word has none.
    const std::pair<const char*, int> cases[] = {
        {"un mot de plus", 0}, {"un  mot  de  plus", 1},  {"un    mot    de", 3},  {"un      mot", 3},
        {"seul", 0},           {"  blancs au bord  ", 0}, {"un  mot de  plus", 1},
    };
    for (const auto& [text, item] : cases)
        EXPECT_EQ(WordSpacingItemAround(text, 3), item) << text;
    // Only the caret's paragraph counts.
    EXPECT_EQ(WordSpacingItemAround("a  b  c\ra b c", 9), 0);
    // Positions count the paragraph mark: the first paragraph fills 0 to 6 and \r is at 7, so 9
    // falls in the second paragraph and 2 in the first, whose double gaps give 1.
    EXPECT_EQ(WordSpacingItemAround("a  b  c\ra b c", 2), 1);
    // A caret past the end of an empty text is accepted and gives the single-space item.
    EXPECT_EQ(WordSpacingItemAround("", 5), 0);
}

// Unlike the RTF rule, this one ignores case, so ".TXT" is kept. Another ending is not replaced
// but followed by .txt, and a name that is only ".txt" counts as having no ending.
TEST(SaveNames, TextGetsTxtOnce) {
    EXPECT_EQ(TextSaveName("a.txt"), "a.txt");
    EXPECT_EQ(TextSaveName("/dossier/Lecture.TXT"), "/dossier/Lecture.TXT");
    EXPECT_EQ(TextSaveName("a"), "a.txt");
    EXPECT_EQ(TextSaveName("a.rtf"), "a.rtf.txt");
    EXPECT_EQ(TextSaveName(".txt"), ".txt.txt");
    // Only the .rtf ending is dropped for the document name; "a.b" keeps its own.
    EXPECT_EQ(DocumentNameFromFileName("lecture.rtf"), "lecture");
    EXPECT_EQ(DocumentNameFromFileName("lecture"), "lecture");
    EXPECT_EQ(DocumentNameFromFileName("a.b"), "a.b");
}

TEST(ProjectFiles, EncodesNinetyFourLittleEndianIntegersInTableOrder) {
    ProjectSettings s;
    s.syllableColours = {0x000000FF, 0x0000FF00, 0x00FF0000, 1, 2, 3};
    s.lineNumbering = 1;
    s.wordColourFollow = 1;
    s.readingSpeed = -4;
    s.spellingSpeed = 3;
    s.volume = 60;
    s.voiceIndex = 2;
    s.limitSuggestions = 1;
    s.suggestionLayout = 5;
    // Odd sounds get a flag and multiples of three a box. Sound 3 therefore has both set and sound
    // 38 has neither, which the offsets below rely on.
    for (int k = 0; k < kComplexSoundCount; ++k) {
        s.soundFlags[static_cast<std::size_t>(k)] = k % 2;
        s.soundChecks[static_cast<std::size_t>(k)] = k % 3 == 0;
    }
    const std::string bytes = EncodeProjectSettings(s);
    // 94 integers of 4 bytes make 376.
    ASSERT_EQ(bytes.size(), 376u);
    // Rebuilds one integer from its four bytes, highest first, so the byte order is checked
    // without the decoder. For -4 the bytes FC FF FF FF give 0xFFFFFFFC, which the final cast
    // turns back into -4. The cast to unsigned char matters: a negative char would fill the upper
    // bits with ones.
    auto at = [&](int offset) {
        std::uint32_t u = 0;
        for (int b = 3; b >= 0; --b)
            u = (u << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(offset + b)]);
        return static_cast<std::int32_t>(u);
    };
    EXPECT_EQ(at(0), 0xFF);
    // An offset is four times the value's place in the table, so 24 is the place after six
    // integers.
    EXPECT_EQ(at(24), 1);
    EXPECT_EQ(at(28), 1);
    EXPECT_EQ(at(32), 1);
    EXPECT_EQ(at(40), -4);
    EXPECT_EQ(at(52), 2);
    EXPECT_EQ(at(60), 5);
    // After the first 16 integers, from byte 64, each sound takes 8 bytes: its flag, then its box.
    // The box of sound 38 is at 68 + 304 = 372 and ends exactly at 376.
    EXPECT_EQ(at(64 + 8 * 3), 1);  // flag of sound 3
    EXPECT_EQ(at(68 + 8 * 3), 1);  // box of sound 3
    EXPECT_EQ(at(68 + 8 * 38), 0); // box of sound 38 (the last value)
    const auto back = DecodeProjectSettings(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
    // Decoding and encoding again must give the same bytes, so that opening and saving a project
    // does not alter its file.
    EXPECT_EQ(EncodeProjectSettings(*back), bytes);
}

// The length is checked for equality, not as a minimum: 375 bytes are refused, and so are 1,900,
// although their first 376 would decode.
TEST(ProjectFiles, OnlyAFileOfExactly376BytesIsAProject) {
    const std::string good = EncodeProjectSettings(ProjectSettings{});
    EXPECT_FALSE(DecodeProjectSettings(""));
    EXPECT_FALSE(DecodeProjectSettings(good.substr(0, 375)));
    EXPECT_FALSE(DecodeProjectSettings(good + std::string(1524, '\0'))); // a configuration file is ~1,900 bytes
    EXPECT_TRUE(DecodeProjectSettings(good));
}

namespace {

// Sets up the text that ExpectFormattedText checks. The two belong together: a change of wording
// or formats here moves the positions probed there.
void TypeFormattedText(CMorello2View& view) {
    view.SetText("Le chat noir dort.\rLe soleil brille.");
    // Positions 3 to 7 cover "chat", the end not included.
    view.SetSel(3, 7);
    view.OnBold();
    platform::CharFormat red;
    // The mask names the colour alone, so the bold set just before stays.
    red.mask = platform::kCfmColor;
    red.textColor = platform::Rgb(255, 0, 0);
    view.SetSelectionCharFormat(red);
    // With the caret at the start and nothing selected, justification reaches the first paragraph
    // only; the second stays left-aligned and serves as the counter-check.
    view.SetSel(0, 0);
    view.OnJustify();
}

// Probes one place inside each format and one outside: 4 is in "chat" and 9 in "noir", while 20
// lies in the second paragraph, which starts at 19 after the \r at 18. A format that spread too
// far would fail as surely as a lost one.
void ExpectFormattedText(CMorello2View& view) {
    EXPECT_EQ(view.GetText(), "Le chat noir dort.\rLe soleil brille.");
    const platform::CharFormat chat = view.GetCharFormatAt(4);
    EXPECT_TRUE(chat.effects & platform::kCfeBold);
    EXPECT_EQ(chat.textColor, platform::Rgb(255, 0, 0));
    EXPECT_FALSE(view.GetCharFormatAt(9).effects & platform::kCfeBold);
    EXPECT_EQ(view.GetParaFormatRange(0, 1).alignment, platform::kPfaJustify);
    EXPECT_EQ(view.GetParaFormatRange(20, 21).alignment, platform::kPfaLeft);
}

} // namespace

TEST_F(ShellTest, RtfRoundTripKeepsTextBoldColourAndJustification) {
    ASSERT_TRUE(Start());
    CMorello2View* view = View();
    TypeFormattedText(*view);
    ASSERT_TRUE(view->SaveRtfFile(PathIn("chat")));
    EXPECT_TRUE(std::filesystem::exists(PathIn("chat.rtf")));
    // The pointer in view belongs to the session that ends here; from now on View() is asked
    // again.
    Stop();
    // Started again with the file: the text and its formats are back.
    ASSERT_TRUE(Start({QString::fromStdString(PathIn("chat.rtf"))}));
    ExpectFormattedText(*View());
    // And loaded into an existing view.
    View()->SetText("autre");
    ASSERT_TRUE(View()->LoadRtfFile(PathIn("chat.rtf")));
    ExpectFormattedText(*View());
    // Loading leaves the caret at the start of the text.
    EXPECT_EQ(View()->GetSel().max, 0);
}

TEST_F(ShellTest, SaveWithoutPathRunsTheDialogAndRemembersThePath) {
    ASSERT_TRUE(Start());
    CMorello2View* view = View();
    view->SetText("Bonjour");
    // Queued before the command, because the save dialog takes its answer while OnFileSave runs.
    dialogs->files.push_back({QString::fromStdString(PathIn("bonjour"))});
    view->OnFileSave();
    ASSERT_EQ(dialogs->FileDialogs().size(), 1u);
    const auto request = dialogs->FileDialogs()[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.filter, QStringLiteral(" Fichier RTF  (*.rtf)|*.rtf|Tous les fichiers (*.*)|*.*||"));
    EXPECT_TRUE(std::filesystem::exists(PathIn("bonjour.rtf")));
    // The path is remembered as it was chosen, without the ending, while the file on disk and the
    // recent list carry "bonjour.rtf". A later save has to derive the same name again from this
    // path.
    EXPECT_EQ(view->filePath, PathIn("bonjour"));
    EXPECT_EQ(view->documentName, "bonjour");
    EXPECT_EQ(g_workBackupCount, 1);
    EXPECT_EQ(app->MainFrame()->RecentFiles().At(0), QString::fromStdString(PathIn("bonjour.rtf")));
    // The next save writes there without a dialog.
    view->ReplaceSel(" encore");
    view->OnFileSave();
    EXPECT_EQ(dialogs->FileDialogs().size(), 1u);
    EXPECT_NE(ReadFile(PathIn("bonjour.rtf")).find("encore"), std::string::npos);
    // Each successful save adds one backup, with or without a dialog.
    EXPECT_EQ(g_workBackupCount, 2);
}

// No file name is queued, so the dialog is cancelled and only what it was opened with is checked:
// the "Mon cartable" folder with its closing slash, and the document name with .rtf added.
TEST_F(ShellTest, SaveAsUsesTheSchoolBagAndTheDocumentName) {
    std::filesystem::create_directory(PathIn("Mon cartable"));
    ASSERT_TRUE(Start());
    View()->documentName = "devoir";
    View()->OnFileSaveAsRtf();
    ASSERT_EQ(dialogs->FileDialogs().size(), 1u);
    EXPECT_EQ(dialogs->FileDialogs()[0].initialFolder, QString::fromStdString(PathIn("Mon cartable/")));
    EXPECT_EQ(dialogs->FileDialogs()[0].initialName, QStringLiteral("devoir.rtf"));
}

TEST_F(ShellTest, CancelledSaveWritesNothingAndMakesNoBackup) {
    ASSERT_TRUE(Start());
    View()->SetText("texte");
    // With no name queued the dialog is cancelled. The path must stay empty, or the next save
    // would write without asking for a name.
    View()->OnFileSave();
    EXPECT_EQ(g_workBackupCount, 0);
    EXPECT_TRUE(View()->filePath.empty());
}

TEST_F(ShellTest, SaveToAFolderThatCannotBeWrittenSaysSoAndKeepsTheText) {
    ASSERT_TRUE(Start());
    View()->SetText("texte important");
    // Missing folders are not created on the way: the save fails with one message. The path stays
    // empty, so a failed name is not taken for the document's own.
    dialogs->files.push_back({QString::fromStdString(PathIn("absent/dossier/texte"))});
    EXPECT_FALSE(View()->OnFileSaveAsRtf());
    ASSERT_EQ(dialogs->MessageBoxes().size(), 1u);
    EXPECT_TRUE(dialogs->MessageBoxes()[0].text.contains(QString::fromUtf8("Le dossier n'existe pas ou plus.")))
        << dialogs->MessageBoxes()[0].text.toStdString();
    EXPECT_TRUE(View()->filePath.empty());
    EXPECT_EQ(View()->GetText(), "texte important");
}

// A full disk (a failure injected into the writer: tests run as root, so permissions prove nothing): the save
// says so, the file of the former save stays whole and the text stays unsaved; a project alike.
// Each reason the system gives is said as the pupil can act on it.
TEST(WriteFailureReasons, SayWhyASaveFailed) {
    EXPECT_EQ(WriteFailureReason(ENOSPC), QString::fromUtf8("Le disque est plein."));
    EXPECT_EQ(WriteFailureReason(EROFS), QString::fromUtf8("Le disque ou la clé est en lecture seule."));
    EXPECT_EQ(WriteFailureReason(EACCES), QString::fromUtf8("Vous n'avez pas le droit d'écrire dans ce dossier."));
    // 0 means no error and gives no sentence. EXDEV stands for a code outside the three above: it
    // must still give some text.
    EXPECT_TRUE(WriteFailureReason(0).isEmpty());
    EXPECT_FALSE(WriteFailureReason(EXDEV).isEmpty());
}

TEST_F(ShellTest, SaveOntoAFullDiskSaysSoAndLeavesTheFormerFileWhole) {
    ASSERT_TRUE(Start());
    View()->SetText("version une");
    dialogs->files.push_back({QString::fromStdString(PathIn("devoir"))});
    View()->OnFileSave();
    const std::string former = ReadFile(PathIn("devoir.rtf"));
    ASSERT_NE(former.find("version une"), std::string::npos);
    // Messages are counted from here, so that the totals below cover only the failures that
    // follow.
    const size_t boxes = dialogs->MessageBoxes().size();

    View()->SetSel(0, 0);
    View()->ReplaceSel("nouvelle ");
    ASSERT_TRUE(View()->GetModify());
    // The save can fail while writing, while syncing or while renaming. In each case the former
    // file must be unchanged, since the new content goes to a temporary file and takes the name
    // only at the last step.
    for (auto step : {platform::SafeWriteStep::Write, platform::SafeWriteStep::Sync, platform::SafeWriteStep::Rename}) {
        platform::InjectSafeWriteFailure(step);
        View()->OnFileSave();
        // The injected failure is shared state and is switched off at once, before anything else
        // is written.
        platform::InjectSafeWriteFailure(platform::SafeWriteStep::None);
        EXPECT_EQ(ReadFile(PathIn("devoir.rtf")), former);
        // The text must still count as changed, or closing the document would drop it without a
        // question.
        EXPECT_TRUE(View()->GetModify());
        // The message says why.
        ASSERT_TRUE(dialogs->LastMessageBox());
        EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QString::fromUtf8("Le disque est plein.")))
            << dialogs->LastMessageBox()->text.toStdString();
    }
    EXPECT_EQ(dialogs->MessageBoxes().size(), boxes + 3);
    // rfind with start 0 returns 0 only for names that begin with ".devoir", the temporary files
    // of this save. A failed save has to remove its own.
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
        EXPECT_NE(entry.path().filename().string().rfind(".devoir", 0), 0u) << "a temporary file is left beside";

    // A project saved without failure first gives the bytes to compare with.
    dialogs->files.push_back({QString::fromStdString(PathIn("lecture.cm"))});
    View()->OnSaveProject();
    const std::string project = ReadFile(PathIn("lecture.cm"));
    ASSERT_EQ(project.size(), 376u);
    platform::InjectSafeWriteFailure(platform::SafeWriteStep::Write);
    dialogs->files.push_back({QString::fromStdString(PathIn("lecture.cm"))});
    View()->OnSaveProject();
    platform::InjectSafeWriteFailure(platform::SafeWriteStep::None);
    EXPECT_EQ(ReadFile(PathIn("lecture.cm")), project);
    // Three messages from the text and one from the failed project make four, so the successful
    // project save showed none.
    EXPECT_EQ(dialogs->MessageBoxes().size(), boxes + 4);
}

// Saving over an existing text picked in the dialog writes that text, not "a.txt.txt" beside it.
TEST_F(ShellTest, SaveAsTextWritesTheChosenTextInUtf8WithLineFeeds) {
    ASSERT_TRUE(Start());
    WriteFile(PathIn("a.txt"), "l'ancien texte");
    // The view takes code page 1252 bytes and \r, and the file gets UTF-8 and \n: \xE9 becomes C3
    // A9. No line feed is added at the end.
    View()->SetText("\xE9t\xE9\rfin");
    dialogs->files.push_back({QString::fromStdString(PathIn("a.txt"))});
    View()->OnFileSaveAsText();
    EXPECT_EQ(ReadFile(PathIn("a.txt")), "\xC3\xA9t\xC3\xA9\nfin");
    EXPECT_FALSE(std::filesystem::exists(PathIn("a.txt.txt")));
    ASSERT_FALSE(dialogs->FileDialogs().empty());
    EXPECT_TRUE(dialogs->FileDialogs().back().confirmOverwrite) << "the dialog asks before writing over a text";
    // A name without an ending gets .txt, while "a.txt" above was kept as it was.
    dialogs->files.push_back({QString::fromStdString(PathIn("b"))});
    View()->OnFileSaveAsText();
    EXPECT_EQ(ReadFile(PathIn("b.txt")), "\xC3\xA9t\xC3\xA9\nfin");
}

// A text file opens with its accents whatever wrote it: a Linux editor (UTF-8, with or without the mark) or an
// older program (code page 1252). What Morello2 writes back reads the same in a UTF-8 reader and in Morello2.
TEST_F(ShellTest, TextFilesOpenWithTheirAccentsAndSaveAsUtf8) {
    // The three files hold the same sentence. The last has a plain ? in place of ĉ, because code
    // page 1252 has no such letter.
    const std::pair<const char*, std::string> files[] = {
        {"utf8.txt", "L'\xC3\xA9l\xC3\xA8ve lit.\nFin \xE2\x82\xAC \xC4\x89"},
        {"bom.txt", "\xEF\xBB\xBFL'\xC3\xA9l\xC3\xA8ve lit.\r\nFin \xE2\x82\xAC \xC4\x89"},
        {"ancien.txt", "L'\xE9l\xE8ve lit.\r\nFin \x80 ?"},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        WriteFile(PathIn(name), bytes);
        ASSERT_TRUE(Start({QString::fromStdString(PathIn(name))}));
        ASSERT_NE(View(), nullptr);
        const bool old = std::string_view(name) == "ancien.txt";
        // This call answers in code page 1252: € is \x80, and ĉ comes out as ?. All three files
        // therefore look alike here, and only the Unicode text below shows whether ĉ was really
        // kept.
        EXPECT_EQ(View()->GetText(), "L'\xE9l\xE8ve lit.\rFin \x80 ?");
        EXPECT_EQ(View()->StreamOutUnicodeText(),
                  QString::fromUtf8(old ? "L'élève lit.\rFin € ?" : "L'élève lit.\rFin € ĉ"));
        // The text document saved in its own file is written back as UTF-8 with LF.
        ASSERT_TRUE(View()->GetDocument()->OnSaveDocument(QString::fromStdString(PathIn(name))));
        const std::string saved = ReadFile(PathIn(name));
        // Saving must start from the Unicode text, or ĉ would reach the file as ?. The byte order
        // mark of bom.txt is not written back, and \r\n becomes \n.
        EXPECT_EQ(saved, old ? "L'\xC3\xA9l\xC3\xA8ve lit.\nFin \xE2\x82\xAC ?"
                             : "L'\xC3\xA9l\xC3\xA8ve lit.\nFin \xE2\x82\xAC \xC4\x89");
        Stop();
        // Each file gets a fresh shell: globals left by one round would otherwise reach the next.
        ResetShellGlobals();
    }
}

TEST_F(ShellTest, NewTextEmptiesTheTextAndForgetsThePath) {
    ASSERT_TRUE(Start());
    View()->SetText("texte");
    // The path only has to be non-empty; nothing is read from it.
    View()->filePath = "/x/y.rtf";
    View()->OnNewText();
    EXPECT_EQ(View()->GetText(), "");
    EXPECT_TRUE(View()->filePath.empty());
    // The open document is emptied and reused; no second one is created.
    EXPECT_EQ(app->MainFrame()->Documents().size(), 1u);
}

// With waits of ten minutes between attempts, a load that waited for a missing file would run into the test's
// time-out: no clock is read here.
TEST_F(ShellTest, MissingFileIsNotWaitedFor) {
    ASSERT_TRUE(Start());
    SetLoadRetryPolicy({60, 10 * 60 * 1000});
    View()->SetText("reste");
    // A failed load returns false before it touches the view, so the text survives.
    EXPECT_FALSE(View()->LoadRtfFile(PathIn("absent.rtf")));
    EXPECT_EQ(View()->GetText(), "reste");
}

TEST_F(ShellTest, BadRtfInputNeverChangesTheWrongTextNorCrashes) {
    ASSERT_TRUE(Start());
    // The lengths are given because the data holds zero bytes: without them "foreign" would stop
    // after 5 bytes and "binary" would be empty.
    const std::pair<const char*, std::string> cases[] = {
        {"foreign", std::string("PK\x03\x04\x14\x00 zip", 10)},
        {"empty", ""},
        {"binary", std::string("\0\0\0\0\xFF\xFE", 6)},
    };
    for (const auto& [name, bytes] : cases) {
        WriteFile(PathIn(std::string(name) + ".rtf"), bytes);
        // Set again in each round, so that a text lost in one case cannot hide in the next.
        View()->SetText("reste");
        EXPECT_FALSE(View()->LoadRtfFile(PathIn(std::string(name) + ".rtf"))) << name;
        EXPECT_EQ(View()->GetText(), "reste") << name;
    }
    // A truncated RTF gives what it holds.
    WriteFile(PathIn("cut.rtf"), "{\\rtf1\\ansi Le d\\'e9but {\\b gras");
    // The open groups and the missing end are tolerated, unlike the inputs above, because the data
    // does begin as RTF.
    EXPECT_TRUE(View()->LoadRtfFile(PathIn("cut.rtf")));
    // The literal is split because b is a hexadecimal digit: written in one piece, \xE9b would be
    // read as a single, longer escape. The eight characters are "Le début".
    EXPECT_EQ(View()->GetText().substr(0, 8), "Le d\xE9"
                                              "but");
}

TEST_F(ShellTest, CloseBoxOfAnUnchangedTextAsksNothing) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(View()->Frame()->close());
    // close() may return before the document has left the list, so the list is waited for and then
    // checked.
    WaitFor([&] { return app->MainFrame()->Documents().empty(); });
    EXPECT_TRUE(app->MainFrame()->Documents().empty());
    EXPECT_TRUE(dialogs->MessageBoxes().empty());
}

TEST_F(ShellTest, CloseBoxOfAChangedTextAsksAndACancelledSaveKeepsIt) {
    ASSERT_TRUE(Start());
    // ReplaceSel marks the text as changed, which is what makes closing ask.
    View()->ReplaceSel("texte du jour");
    dialogs->answers.push_back(platform::ui::Answer::Yes);
    // Yes, then the save dialog is cancelled: the document stays open with its text.
    EXPECT_FALSE(View()->Frame()->close());
    ASSERT_EQ(dialogs->MessageBoxes().size(), 1u);
    EXPECT_TRUE(dialogs->MessageBoxes()[0].text.contains(QStringLiteral("Voulez vous enregistrer le document")));
    // The question has no Cancel button; cancelling the save dialog that follows Yes is what keeps
    // the document open.
    EXPECT_EQ(dialogs->MessageBoxes()[0].buttons, platform::ui::MessageButtons::YesNo);
    // An assertion that stops the test, since the next line needs a view that is still open.
    ASSERT_EQ(app->MainFrame()->Documents().size(), 1u);
    EXPECT_EQ(View()->GetText(), "texte du jour");
    // Yes and a name: saved, then closed.
    dialogs->answers.push_back(platform::ui::Answer::Yes);
    dialogs->files.push_back({QString::fromStdString(PathIn("jour.rtf"))});
    EXPECT_TRUE(View()->Frame()->close());
    WaitFor([&] { return app->MainFrame()->Documents().empty(); });
    EXPECT_TRUE(app->MainFrame()->Documents().empty());
    EXPECT_NE(ReadFile(PathIn("jour.rtf")).find("texte du jour"), std::string::npos);
}

TEST_F(ShellTest, AnsweringNoClosesWithoutSaving) {
    ASSERT_TRUE(Start());
    View()->ReplaceSel("brouillon");
    dialogs->answers.push_back(platform::ui::Answer::No);
    EXPECT_TRUE(View()->Frame()->close());
    WaitFor([&] { return app->MainFrame()->Documents().empty(); });
    EXPECT_TRUE(app->MainFrame()->Documents().empty());
    // After No, no save dialog may open.
    EXPECT_TRUE(dialogs->FileDialogs().empty());
}

TEST_F(ShellTest, FermerAsksForAChangedTextThenWritesTheBackup) {
    ASSERT_TRUE(Start());
    View()->ReplaceSel("brouillon");
    dialogs->answers.push_back(platform::ui::Answer::No);
    // Closes through the menu command instead of the window's close box; the question is asked
    // once here too.
    app->MainFrame()->SendCommand(platform::ui::kIdFileClose);
    WaitFor([&] { return app->MainFrame()->Documents().empty(); });
    EXPECT_TRUE(app->MainFrame()->Documents().empty());
    EXPECT_EQ(dialogs->MessageBoxes().size(), 1u);
    // The backup is written even though the answer was No, so the discarded text still counts as
    // one backup.
    EXPECT_EQ(g_workBackupCount, 1);
}

TEST_F(ShellTest, OpenedFileIsRtfByItsNameAnyCase) {
    WriteFile(PathIn("A.RTF"), "{\\rtf1 {\\b Gras}}");
    // RTF markup under a .txt name must be shown as plain characters: the name decides, not the
    // content. Here case is ignored, whereas saving under "x.RTF" adds another .rtf.
    WriteFile(PathIn("b.txt"), "{\\rtf1 pas du RTF ici}");
    ASSERT_TRUE(Start({QString::fromStdString(PathIn("A.RTF")), QString::fromStdString(PathIn("b.txt"))}));
    const auto documents = app->MainFrame()->Documents();
    // Stops the test before the two indexed reads below; the documents come in the order of the
    // arguments.
    ASSERT_EQ(documents.size(), 2u);
    auto* rtf = static_cast<CMorello2Doc*>(documents[0]);
    auto* text = static_cast<CMorello2Doc*>(documents[1]);
    EXPECT_TRUE(rtf->IsRtf());
    EXPECT_FALSE(text->IsRtf());
    EXPECT_EQ(rtf->GetView()->GetText(), "Gras");
    EXPECT_EQ(text->GetView()->GetText(), "{\\rtf1 pas du RTF ici}");
}

// ---- projects ----

TEST_F(ShellTest, ProjectIsA376ByteFileWithItsTextBeside) {
    ASSERT_TRUE(Start());
    TypeFormattedText(*View());
    dialogs->files.push_back({QString::fromStdString(PathIn("lecture.cm"))});
    View()->OnSaveProject();
    EXPECT_EQ(std::filesystem::file_size(PathIn("lecture.cm")), 376u);
    // The text's name is the project's full name with .rtf added, the same rule as for
    // "lecture.cm" in the save names.
    EXPECT_TRUE(std::filesystem::exists(PathIn("lecture.cm.rtf")));
    // Replaced so that the formatted text can only come back from the files.
    View()->SetText("autre");
    dialogs->files.push_back({QString::fromStdString(PathIn("lecture.cm"))});
    View()->OnOpenProject();
    ExpectFormattedText(*View());
}

TEST_F(ShellTest, ProjectValuesGoToTheWindowsAndComeBackByteExact) {
    ASSERT_TRUE(Start());
    ProjectSettings applied;
    int voices = 3;
    ProjectSettingsHooks hooks;
    // apply keeps what opening a project hands over and collect returns it for saving, so the two
    // hooks stand in for the windows and the values make a full circle.
    hooks.apply = [&](const ProjectSettings& s) { applied = s; };
    hooks.collect = [&] { return applied; };
    hooks.voiceCount = [&] { return voices; };
    SetProjectSettingsHooks(hooks);
    ProjectSettings stored;
    stored.syllableColours = {1, 2, 3, 4, 5, 6};
    // With three voices the indexes run from 0 to 2, so this is the last valid one.
    stored.voiceIndex = 2;
    stored.volume = 77;
    // The very last integer of the file, so the byte comparison reaches its end.
    stored.soundChecks[38] = 1;
    const std::string bytes = EncodeProjectSettings(stored);
    WriteFile(PathIn("p.cm"), bytes);
    WriteFile(PathIn("p.cm.rtf"), "{\\rtf1 texte}");
    EXPECT_TRUE(View()->OpenProject(PathIn("p.cm")));
    EXPECT_EQ(applied, stored);
    ASSERT_TRUE(View()->SaveProject(PathIn("q.cm")));
    EXPECT_EQ(ReadFile(PathIn("q.cm")), bytes);
    // A voice index past the voice list leaves the voice alone.
    stored.voiceIndex = 100;
    WriteFile(PathIn("p.cm"), EncodeProjectSettings(stored));
    EXPECT_TRUE(View()->OpenProject(PathIn("p.cm")));
    // The index 100 is replaced by -1 before apply is called, and the other values, such as the
    // volume, still go through.
    EXPECT_EQ(applied.voiceIndex, -1);
    EXPECT_EQ(applied.volume, 77);
}

TEST_F(ShellTest, ShortOrForeignProjectFileAppliesNothing) {
    ASSERT_TRUE(Start());
    int applied = 0;
    ProjectSettingsHooks hooks;
    hooks.apply = [&](const ProjectSettings&) { ++applied; };
    SetProjectSettingsHooks(hooks);
    const std::string good = EncodeProjectSettings(ProjectSettings{});
    // Empty, 200 and 1,876 bytes: the size is checked before apply is called, so no settings are
    // applied in part.
    for (const std::string& bytes : {std::string(), good.substr(0, 200), good + std::string(1500, '\x01')}) {
        WriteFile(PathIn("x.cm"), bytes);
        EXPECT_FALSE(View()->OpenProject(PathIn("x.cm")));
    }
    EXPECT_EQ(applied, 0);
}

TEST_F(ShellTest, ProjectWithoutItsTextStillAppliesItsSettingsAtOnce) {
    ASSERT_TRUE(Start());
    int applied = 0;
    ProjectSettingsHooks hooks;
    hooks.apply = [&](const ProjectSettings&) { ++applied; };
    SetProjectSettingsHooks(hooks);
    WriteFile(PathIn("seul.cm"), EncodeProjectSettings(ProjectSettings{}));
    View()->SetText("garde");
    // As above: the missing text is not waited for, or the test runs into its time-out.
    SetLoadRetryPolicy({60, 10 * 60 * 1000});
    // The result speaks for the settings, not for the text: it is true although seul.cm.rtf does
    // not exist, and the view keeps what it had.
    EXPECT_TRUE(View()->OpenProject(PathIn("seul.cm")));
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(View()->GetText(), "garde");
}

// The RTF reader gives the last paragraph of a file (the one without \par) the default paragraph format, so a
// text of one justified paragraph opens left-aligned. Enabled once the reader keeps it.
TEST_F(ShellTest, SingleJustifiedParagraphStaysJustified) {
    // \qj asks for justification, and the closing brace ends the text without a \par, so the
    // format has to be taken over at the end of the file.
    WriteFile(PathIn("one.rtf"), "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\qj Le chat dort.}");
    ASSERT_TRUE(Start({QString::fromStdString(PathIn("one.rtf"))}));
    EXPECT_EQ(View()->GetParaFormatRange(0, 1).alignment, platform::kPfaJustify);
}
