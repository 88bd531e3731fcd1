// The editor's files: a project saved and opened again with its text, colours and settings; a PDF's text
// brought in at the caret; text and RTF files opened and saved.
#include "penwick/documents/project_file.h"
#include "penwick/sounds/colouring.h"
#include "support/hostile_inputs.h"
#include "tests/penwick/editor/editor_fixture.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>

namespace penwicktest {
namespace {

// Runs the editor's file commands through its menu actions and checks the text, the settings and
// the bytes on disk afterwards. Dialogs are answered from queues: a test first queues a path with
// Choose, or an answer to a question, and then triggers the command that takes it, so the order of
// these calls matters. Bytes and Write reach the disk without the editor, to prepare a file or to
// look at what a command left. Some tests change penwick's global options and put them back at
// their end, since these outlive the fixture.
class FilesTest : public EditorTest {
protected:
    void RunFromMenu(int id) {
        // The action is found by its object name, "command" followed by the id, and findChild also
        // searches the submenus.
        QAction* action = View()->Frame()->menuBar()->findChild<QAction*>(QStringLiteral("command%1").arg(id));
        // A failed ASSERT here leaves this helper, not the test that called it: the test goes on
        // with its next line.
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }
    // Adds one dialog result, a list holding a single path. A test that queues nothing stands for
    // a cancelled file dialog, as the "save dialog cancelled" case below does.
    void Choose(const std::string& path) { dialogs->files.push_back({QString::fromStdString(path)}); }
    // A file that cannot be opened gives the same empty array as an empty file, so check for
    // expected content rather than for emptiness.
    static QByteArray Bytes(const std::string& path) {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Replaces what the file held. The QFile closes when it goes out of scope, so the bytes are
    // there for the command that follows.
    static void Write(const std::string& path, const QByteArray& bytes) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(FilesTest, AProjectIsSavedAndOpenedAgainWithItsTextFormatsAndSettings) {
    View()->SetText("ami table");
    View()->OnCommand(penwick::colourcmd::kCutSyllables);
    // Changed after the syllables were coloured, so the text and the settings disagree on purpose:
    // after reopening, the second letter is still 255, 0, 0 while the setting reads 10, 20, 30.
    // This shows that opening does not recolour the text from the settings.
    View()->m_configuration.syllableColours[1] = platform::Rgb(10, 20, 30);
    View()->m_configuration.followText = 1;
    View()->m_configuration.volumePosition = 45;
    penwick::g_complexSoundChoice[4] = 0;
    const std::string path = Home() + "/projet.cm";
    Choose(path);
    RunFromMenu(penwick::doccmd::kSaveProject);
    // Sixteen fixed fields and two for each complex sound, at four bytes a field.
    EXPECT_EQ(Bytes(path).size(), (16 + 2 * penwick::kComplexSoundCount) * 4);
    EXPECT_FALSE(Bytes(path + ".rtf").isEmpty());
    const platform::ColorRef firstColour = View()->GetCharFormatAt(0).textColor;

    // The text and the settings get other values before the project is opened, so the values
    // expected below can come only from the files.
    View()->SetText("autre chose");
    View()->m_configuration.syllableColours[1] = platform::Rgb(0, 0, 255);
    View()->m_configuration.followText = 0;
    View()->m_configuration.volumePosition = 100;
    penwick::g_complexSoundChoice[4] = 1;
    Choose(path);
    RunFromMenu(penwick::doccmd::kOpenProject);
    EXPECT_EQ(View()->GetText(), "ami table");
    EXPECT_EQ(View()->GetCharFormatAt(0).textColor, firstColour);
    EXPECT_EQ(View()->GetCharFormatAt(1).textColor, platform::Rgb(255, 0, 0));
    EXPECT_EQ(View()->m_configuration.syllableColours[1], platform::Rgb(10, 20, 30));
    EXPECT_EQ(View()->m_configuration.followText, 1);
    EXPECT_EQ(View()->m_configuration.volumePosition, 45);
    EXPECT_EQ(penwick::g_complexSoundChoice[4], 0);
    // The choice of sounds is a global, so it is set back to all sounds for the tests that run
    // after this one.
    penwick::g_complexSoundChoice = penwick::AllComplexSounds();
}

TEST_F(FilesTest, AStoredVoiceBeyondTheInstalledVoicesLeavesTheVoice) {
    const std::string before = Speech()->Voice();
    penwick::ProjectSettings settings = View()->CurrentProjectSettings();
    settings.voiceIndex = 7;
    View()->ApplyProjectSettings(settings);
    EXPECT_EQ(Speech()->Voice(), before);
    // An index within the list does change the voice, which shows that the check above did not
    // pass merely because the field is ignored. It needs at least two voices in the fixture.
    settings.voiceIndex = 1;
    View()->ApplyProjectSettings(settings);
    EXPECT_EQ(Speech()->Voice(), Speech()->Voices()[1].token);
}

TEST_F(FilesTest, APdfsTextGoesInAtTheCaretAndTheUsersFilesStayAsTheyWere) {
    // The conversion depends on an external program; without it the test is skipped instead of
    // failing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "no pdftotext";
    const std::string pdf = Home() + "/lettre.pdf";
    {
        // The inner block matters: the painter is destroyed first, then the writer, and the PDF is
        // complete on disk only after that.
        QPdfWriter writer(QString::fromStdString(pdf));
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        painter.drawText(QPointF(200, 400), QStringLiteral("Bonjour les amis"));
    }
    // A file of the user's with the name the converter would give its text.
    const std::string own = Home() + "/lettre.txt";
    Write(own, "mes notes");
    const QByteArray pdfBytes = Bytes(pdf);
    View()->SetText("Avant  apres");
    // Position 6 lies between the two blanks, so the text brought in must leave "Avant " before it
    // and " apres" after it.
    View()->SetSel(6, 6);
    Choose(pdf);
    RunFromMenu(penwick::doccmd::kOpenPdfAsText);
    const std::string text = View()->GetText();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with "Avant ".
    EXPECT_EQ(text.rfind("Avant ", 0), 0u) << text;
    EXPECT_NE(text.find("Bonjour les amis"), std::string::npos) << text;
    EXPECT_NE(text.find(" apres"), std::string::npos) << text;
    EXPECT_EQ(Bytes(own), QByteArray("mes notes"));
    EXPECT_EQ(Bytes(pdf), pdfBytes);
    EXPECT_FALSE(dialogs->LastMessageBox().has_value());
}

TEST_F(FilesTest, AFileThatIsNotAPdfIsSaidAndTheTextStays) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "no pdftotext";
    const std::string pdf = Home() + "/faux.pdf";
    Write(pdf, "ceci n'est pas un pdf");
    View()->SetText("mon texte");
    Choose(pdf);
    RunFromMenu(penwick::doccmd::kOpenPdfAsText);
    EXPECT_EQ(View()->GetText(), "mon texte");
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains(QStringLiteral("faux.pdf")));
}

TEST_F(FilesTest, TextAndRtfFilesAreOpenedAndSaved) {
    const std::string txt = Home() + "/a.txt";
    Write(txt, QString::fromUtf8("l'été").toUtf8());
    Choose(txt);
    RunFromMenu(penwick::doccmd::kOpenTextOrRtf);
    EXPECT_EQ(View()->GetText(), L("l'été"));
    const std::string rtf = Home() + "/b.rtf";
    Choose(rtf);
    RunFromMenu(penwick::doccmd::kSaveAsRtf);
    // Emptied so that the text compared after opening comes from the RTF file and not from what
    // the editor still held.
    View()->SetText("");
    Choose(rtf);
    RunFromMenu(penwick::doccmd::kOpenTextOrRtf);
    EXPECT_EQ(View()->GetText(), L("l'été"));
    const std::string out = Home() + "/c.txt";
    Choose(out);
    RunFromMenu(penwick::doccmd::kSaveAsText);
    EXPECT_EQ(Bytes(out), QString::fromUtf8("l'été").toUtf8());
    // A file that cannot be read is said; the text stays.
    Choose(Home() + "/absent.txt");
    RunFromMenu(penwick::doccmd::kOpenTextOrRtf);
    EXPECT_EQ(View()->GetText(), L("l'été"));
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
}

// With the end of the first suggestion shown after the caret, the files hold only what the pupil typed.
TEST_F(FilesTest, TheEndOfASuggestionShownInTheTextIsNeverSaved) {
    Config()->SetCheck(penwick::CDialogDC::kInlineCompletion, true);
    Type("le ch");
    ASSERT_FALSE(Window()->completionText.empty());
    // GetText includes the suggestion's end while it is shown, so a save that simply took this
    // text would write letters the pupil did not type.
    ASSERT_NE(View()->GetText(), "le ch");
    const std::string rtf = Home() + "/devoir.rtf";
    Choose(rtf);
    RunFromMenu(penwick::doccmd::kSaveAsRtf);
    View()->SetText("");
    Choose(rtf);
    RunFromMenu(penwick::doccmd::kOpenTextOrRtf);
    EXPECT_EQ(View()->GetText(), "le ch");

    // The caret goes to the end of the five letters and blanks of "le ch"; the typed letter makes
    // "le che" and brings up a new suggestion, this time for the plain text save.
    View()->SetSel(5, 5);
    Type("e");
    ASSERT_FALSE(Window()->completionText.empty());
    const std::string txt = Home() + "/devoir.txt";
    Choose(txt);
    RunFromMenu(penwick::doccmd::kSaveAsText);
    EXPECT_EQ(Bytes(txt), QByteArray("le che"));
}

// Closing the editor empties it and gives the suggestions back to the other applications; a text changed since
// it was saved is never lost without the question.
TEST_F(FilesTest, ClosingTheEditorAsksFirstWhetherToSaveAChangedText) {
    using platform::ui::Answer;
    // One way of answering the question: the answers given, the paths for the save dialog, and
    // whether the editor ends up closed. Yes closes it only if a file was then chosen; with the
    // save dialog cancelled, the editor and its text stay.
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        std::vector<std::string> chosenFiles;
        bool closed;
    };
    const std::string saved = Home() + "/lettre.rtf";
    const std::vector<Case> cases = {
        {"cancelled", {Answer::Cancel}, {}, false},
        {"saved", {Answer::Yes}, {saved}, true},
        {"save dialog cancelled", {Answer::Yes}, {}, false},
        {"not saved", {Answer::No}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that closed the editor leaves it closed for the next one, so it is opened again
        // when needed.
        if (!View()->m_editorOpen) Window()->RunCommand(penwick::CDialogDico::kCmdOpenEditor);
        ASSERT_EQ(View()->m_suggestionState, penwick::kOnEditor);
        View()->SetText("");
        Type("le chat ");
        // Counted after the typing, so what is shown beyond this number comes from the close
        // command.
        const std::size_t before = dialogs->shown.size();
        // Assigning replaces the whole queue, so an answer left over from an earlier case cannot
        // serve this one.
        dialogs->answers.assign(c.answers.begin(), c.answers.end());
        for (const std::string& file : c.chosenFiles)
            Choose(file);
        View()->OnCommand(penwick::viewcmd::kCloseEditor);
        ASSERT_GT(dialogs->shown.size(), before); // asked
        EXPECT_EQ(View()->m_editorOpen, c.closed ? 0 : 1);
        EXPECT_EQ(View()->Frame()->isVisible(), !c.closed);
        EXPECT_EQ(View()->GetText(), c.closed ? "" : "le chat ");
        EXPECT_EQ(View()->m_suggestionState, c.closed ? penwick::kOnHookMode : penwick::kOnEditor);
        if (!c.chosenFiles.empty()) {
            EXPECT_TRUE(Bytes(saved).contains("le chat"));
        }
    }

    // A text just saved, or nothing typed, closes at once.
    Window()->RunCommand(penwick::CDialogDico::kCmdOpenEditor);
    Type("la chaise");
    Choose(saved);
    RunFromMenu(penwick::doccmd::kSaveAsRtf);
    // Taken after the save, so a dialog shown by the save itself is not mistaken for a question on
    // closing.
    std::size_t before = dialogs->shown.size();
    View()->OnCommand(penwick::viewcmd::kCloseEditor);
    EXPECT_EQ(dialogs->shown.size(), before);
    EXPECT_EQ(View()->m_editorOpen, 0);
    Window()->RunCommand(penwick::CDialogDico::kCmdOpenEditor);
    before = dialogs->shown.size();
    View()->Frame()->close(); // the window's own close button
    EXPECT_EQ(dialogs->shown.size(), before);
    EXPECT_EQ(View()->m_editorOpen, 0);
}

TEST_F(FilesTest, OpeningAFileOrEndingTheProgramOverAChangedTextAsksFirst) {
    const std::string txt = Home() + "/a.txt";
    Write(txt, "autre texte");
    Type("mon histoire");
    // Only the question gets an answer and no path is queued: Cancel has to stop the command with
    // the text unchanged.
    dialogs->answers = {platform::ui::Answer::Cancel};
    RunFromMenu(penwick::doccmd::kOpenTextOrRtf);
    EXPECT_EQ(View()->GetText(), "mon histoire");
    dialogs->answers = {platform::ui::Answer::Cancel};
    RunFromMenu(penwick::doccmd::kOpenProject);
    EXPECT_EQ(View()->GetText(), "mon histoire");
    bool ended = false;
    // Stands in for the real end of the program, which would take the test process with it. The
    // flag is a local held by reference, so the callback must not be called after this test.
    View()->endProgram = [&ended] { ended = true; };
    dialogs->answers = {platform::ui::Answer::Cancel};
    View()->QuitProgram();
    EXPECT_FALSE(ended);
    // Told not to save, the file comes in place of the text.
    dialogs->answers = {platform::ui::Answer::No};
    Choose(txt);
    RunFromMenu(penwick::doccmd::kOpenTextOrRtf);
    EXPECT_EQ(View()->GetText(), "autre texte");
    View()->QuitProgram(); // the text just opened is as it was: no question
    EXPECT_TRUE(ended);
}

TEST_F(FilesTest, AProjectSavedWithDoubledBlanksIsOpenedWithItsTextAsItWas) {
    View()->SetText("un deux");
    View()->SetDoubleSpaces(1);
    View()->SetDoubleLineSpacing(1);
    const std::string path = Home() + "/blancs.cm";
    ASSERT_TRUE(View()->SaveProject(path));
    View()->SetText("");
    ASSERT_TRUE(View()->OpenProject(path));
    // The single blank was doubled before saving. Had opening applied the restored option to the
    // text again, there would be more than two blanks here.
    EXPECT_EQ(View()->GetText(), "un  deux");
    EXPECT_EQ(penwick::g_layoutOptions.doubleSpaces, 1);
    EXPECT_EQ(View()->GetParaFormatRange(0, View()->GetTextLength()).lineSpacing, 40);
    // The layout options are global too, and opening the project has just set them.
    penwick::g_layoutOptions = {};
}

// A folder, a pipe, an unreadable file or one far too big chosen as a text, or standing as a project's text or
// settings: the editor says it cannot open it at once (never waits for a pipe's writer) and the pupil's text stays.
TEST_F(FilesTest, WhatIsNoTextToOpenIsSaidAtOnceAndTheTextStays) {
    const std::string chosen = Home() + "/lecture.txt";
    for (hostile::NotAFile kind : hostile::kNotAFiles) {
        SCOPED_TRACE(hostile::Name(kind));
        hostile::Make(chosen, kind);
        View()->SetText("mon texte");
        // Marked as unchanged so that the question about saving does not come first; the message
        // box found below is then the one about the file.
        View()->SetModify(false);
        dialogs->shown.clear();
        {
            // Lives just for this block, around the command: Released tells whether the pipe had
            // to be let go because the editor was waiting on it.
            hostile::PipeRelease release(chosen);
            Choose(chosen);
            RunFromMenu(penwick::doccmd::kOpenTextOrRtf);
            EXPECT_FALSE(release.Released()) << "the editor waited for a writer";
        }
        EXPECT_EQ(View()->GetText(), "mon texte");
        EXPECT_TRUE(dialogs->LastMessageBox().has_value());
    }
    hostile::Make(chosen, hostile::NotAFile::Dangling);
    const std::string big = Home() + "/grand.rtf";
    hostile::Spit(big, "{\\rtf1 ");
    // Grows the file to 67,108,865 bytes, one more than 64 MiB, without writing them out. It still
    // begins like an RTF file, so its start gives no reason to refuse it.
    std::filesystem::resize_file(big, (64u << 20) + 1);
    dialogs->shown.clear();
    Choose(big);
    RunFromMenu(penwick::doccmd::kOpenTextOrRtf);
    EXPECT_EQ(View()->GetText(), "mon texte");
    EXPECT_TRUE(dialogs->LastMessageBox().has_value());
    // A project whose settings file is a pipe: the text comes and the settings are not waited for.
    View()->SetText("un projet");
    const std::string project = Home() + "/projet.cm";
    ASSERT_TRUE(View()->SaveProject(project));
    // Only the settings file is replaced; the text lies in its own file beside it, with .rtf
    // appended to the name, and can still be read.
    hostile::Make(project, hostile::NotAFile::Pipe);
    View()->SetText("");
    {
        hostile::PipeRelease release(project);
        EXPECT_TRUE(View()->OpenProject(project));
        EXPECT_FALSE(release.Released());
    }
    EXPECT_EQ(View()->GetText(), "un projet");
}

} // namespace
} // namespace penwicktest
