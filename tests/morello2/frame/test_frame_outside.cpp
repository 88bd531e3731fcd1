// The frame's commands that hand over to programs outside the suite: the word processor and the system's speech
// recognition.
#include "frame_fixture.h"

#include "morello2/frame/ribbon_builders.h"
#include "platform/ui/ribbon.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

using namespace frametest;

// Replaces the process's PATH with a temporary folder of tiny scripts, so a test decides which
// programs can be found, then sends frame commands and reads what was recorded. SetUp saves the
// real PATH before the frame starts and TearDown puts it back. In between, a test calls
// SearchPathWith, sends a command, and checks the recorded process calls through Starts and the
// message boxes through the dialogs object. Both records grow during a test, so a test that checks
// several cases clears them between cases.
class OutsideTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        m_oldPath = qgetenv("PATH");
        ASSERT_TRUE(Start());
    }
    void TearDown() override {
        // PATH belongs to the whole process: left changed, it would make the tests that run
        // afterwards search this test's folder.
        qputenv("PATH", m_oldPath);
        FrameTest::TearDown();
    }
    // A search path holding only the named programs (empty scripts that can be run).
    void SearchPathWith(const QStringList& programs) {
        // Names are added to whatever the folder already holds, so a test that needs a different
        // set must empty m_bin first.
        for (const QString& name : programs) {
            QFile file(m_bin.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
            file.close();
            // A search for programs passes over a file without the execute bit.
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The old value is replaced, not extended, so a word processor really installed on the
        // machine cannot be found and change the result.
        qputenv("PATH", m_bin.path().toUtf8());
    }
    size_t Starts() const {
        size_t n = 0;
        for (const auto& call : processes.calls)
            n += call.kind == platform::RecordingProcessRunner::Kind::StartDetached;
        return n;
    }

    QByteArray m_oldPath;
    QTemporaryDir m_bin;
};

TEST_F(OutsideTest, TheWordButtonOpensTheDesktopWordProcessorOnANewTextDocument) {
    // LibreOffice installs "soffice"; some systems only have the "libreoffice" name.
    for (const char* installed : {"soffice", "libreoffice"}) {
        // Emptying the folder takes the first name away, so the second pass shows that
        // "libreoffice" is found alone. The folder itself goes too and has to be made again.
        QDir(m_bin.path()).removeRecursively();
        QDir().mkpath(m_bin.path());
        SearchPathWith({QString::fromLatin1(installed)});
        processes.calls.clear();
        Frame()->SendCommand(kIdWordProcessor);
        ASSERT_EQ(Starts(), 1u) << installed;
        const auto& call = processes.calls.back();
        EXPECT_EQ(call.program, m_bin.filePath(QString::fromLatin1(installed)).toStdString());
        EXPECT_EQ(call.arguments, (std::vector<std::string>{"--writer"}));
        EXPECT_FALSE(dialogs->LastMessageBox()) << installed;
    }
}

TEST_F(OutsideTest, WithoutAWordProcessorTheButtonGoesOffAndSaysSo) {
    SearchPathWith({});
    // The button is put on first, otherwise the later check that it went off would pass without
    // the command doing anything.
    Frame()->SetWordButtonState(1);
    const platform::ui::Ribbon* ribbon = FrameRibbon(*Frame());
    ASSERT_NE(ribbon, nullptr);
    ASSERT_FALSE(ribbon->FindElements(kIdWordProcessor).empty());
    EXPECT_TRUE(ribbon->FindElements(kIdWordProcessor).front()->Button()->isChecked());
    Frame()->SendCommand(kIdWordProcessor);
    EXPECT_EQ(Starts(), 0u);
    const auto box = dialogs->LastMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, QString::fromUtf8("L'application Microsoft Word n'a pas été trouvée!  (:-(("));
    EXPECT_EQ(box->icon, platform::ui::MessageIcon::Warning);
    EXPECT_EQ(Frame()->WordButtonState(), 0);
    for (platform::ui::RibbonElement* element : ribbon->FindElements(kIdWordProcessor))
        EXPECT_FALSE(element->Button()->isChecked());
    // A word processor that cannot be started takes the same path.
    SearchPathWith({"soffice"});
    // The program is now found on the path, but the runner reports a failed start.
    processes.startResult = 0;
    // Without this the box from the first half would satisfy the last check.
    dialogs->shown.clear();
    Frame()->SendCommand(kIdWordProcessor);
    ASSERT_TRUE(dialogs->LastMessageBox());
}

TEST_F(OutsideTest, TheSystemSpeechRecognitionSaysItIsNotAvailableAndStartsNothing) {
    Frame()->SendCommand(kIdSystemSpeechRecognition);
    EXPECT_EQ(Starts(), 0u);
    const auto box = dialogs->LastMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, QString::fromUtf8("La reconnaissance vocale de Windows n'est pas disponible sur ce système."));
    EXPECT_EQ(box->icon, platform::ui::MessageIcon::Information);
}

TEST_F(OutsideTest, TheQuickAccessLaunchersStartTheirDesktopProgram) {
    // "lowriter" and "soffice" are both present, so each case shows which of them its command
    // picks, not merely which one was there.
    SearchPathWith({"mousepad", "lowriter", "soffice", "xdg-open"});
    struct Case {
        int command;
        const char* program; // empty: nothing is started
    };
    const Case cases[] = {{kIdWordpad, "lowriter"},
                          {kIdNotepad, "mousepad"},
                          {kIdOfficeWriter, "soffice"},
                          {kIdOfficeWriter2, "soffice"},
                          {kIdOneNote, ""}};
    for (const Case& c : cases) {
        processes.calls.clear();
        Frame()->SendCommand(c.command);
        if (!*c.program) {
            EXPECT_EQ(Starts(), 0u) << c.command;
            continue;
        }
        ASSERT_EQ(Starts(), 1u) << c.command;
        EXPECT_EQ(processes.calls.back().program, m_bin.filePath(QString::fromLatin1(c.program)).toStdString());
        // Unlike the Word button, which adds "--writer", these launchers pass no argument.
        EXPECT_TRUE(processes.calls.back().arguments.empty()) << c.command;
    }
    // The web search opens its page in the desktop's browser; a missing program says nothing.
    processes.calls.clear();
    Frame()->SendCommand(kIdWebSearch);
    ASSERT_EQ(Starts(), 1u);
    EXPECT_EQ(processes.calls.back().arguments, (std::vector<std::string>{"https://www.google.fr/"}));
    // The boxes were not cleared in this test, so this covers the launchers above as well,
    // including the one that starts nothing.
    EXPECT_FALSE(dialogs->LastMessageBox());
}
