// The checked openers: only web addresses reach the browser, as one encoded argument; files by absolute path.
#include "platform/system/desktop_open.h"
#include "platform/system/process.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

using namespace platform;

namespace {

// Checks what the desktop openers would start, without starting anything. The fixture installs a
// recording process runner in place of the real one, and the tests read the program and arguments
// from its list of calls. The runner is a member of the fixture, so TearDown takes it out again
// before it is destroyed.
class DesktopOpenTest : public ::testing::Test {
protected:
    void SetUp() override { SetProcesses(&m_processes); }
    void TearDown() override { SetProcesses(nullptr); }
    RecordingProcessRunner m_processes;
};

} // namespace

TEST_F(DesktopOpenTest, OnlyWebAddressesWithAHostReachTheBrowser) {
    // Each pair is the text given and the argument handed on: scheme and host become lower case,
    // outer blanks go, an existing %20 is not encoded twice, and the 1252 byte 0xE9 becomes
    // %C3%A9.
    const std::pair<const char*, const char*> accepted[] = {
        {"https://fr.wiktionary.org/wiki/chat", "https://fr.wiktionary.org/wiki/chat"},
        {"HTTP://Tellaro.fr/aide", "http://tellaro.fr/aide"},
        {" https://x.fr/a%20b ", "https://x.fr/a%20b"},
        {"https://fr.wiktionary.org/wiki/\xE9t\xE9", "https://fr.wiktionary.org/wiki/%C3%A9t%C3%A9"},
        {"https://x.fr/?q=a;b&c=$(id)", "https://x.fr/?q=a;b&c=$(id)"},
    };
    for (const auto& [text, handed] : accepted) {
        m_processes.calls.clear();
        EXPECT_TRUE(OpenWebAddress(text)) << text;
        ASSERT_EQ(m_processes.calls.size(), 1u) << text;
        EXPECT_EQ(m_processes.calls[0].program, "xdg-open");
        // The whole address is one argument, so ";" and "$(id)" stay plain characters in it.
        EXPECT_EQ(m_processes.calls[0].arguments, std::vector<std::string>{handed}) << text;
    }
    const char* refused[] = {
        "",
        "file:///etc/passwd",
        "/etc/passwd",
        "~/Documents/texte.rtf",
        "--help",
        "-e xterm",
        "javascript:alert(1)",
        "ftp://x.fr/f",
        "http:///sans-hote",
        "www.tellaro.fr",
        "smb://serveur/partage",
        "https://x.fr/\"; rm -rf ~",
        "mailto:eleve@ecole.fr",
    };
    // Drops the last accepted call, so the empty list after the loop speaks for the refused texts
    // alone.
    m_processes.calls.clear();
    for (const char* text : refused) {
        EXPECT_FALSE(OpenWebAddress(text)) << text;
        EXPECT_EQ(CheckedWebAddress(text), "") << text;
    }
    EXPECT_TRUE(m_processes.calls.empty());
}

TEST_F(DesktopOpenTest, FilesGoByAbsolutePathAndOnlyWhenTheyExist) {
    QTemporaryDir folder;
    // The file name starts with a dash, but the absolute path starts with a slash and cannot be
    // taken for an option.
    const std::string name = folder.path().toStdString() + "/-manuel.pdf";
    std::ofstream(name) << "%PDF";
    EXPECT_FALSE(OpenFileWithDesktop(folder.path().toStdString() + "/absent.pdf"));
    EXPECT_FALSE(OpenFileWithDesktop(""));
    EXPECT_TRUE(m_processes.calls.empty());
    // The result depends on whether the machine has an opener; either way, the recorded calls must
    // agree with it.
    if (OpenFileWithDesktop(name)) {
        ASSERT_EQ(m_processes.calls.size(), 1u);
        EXPECT_EQ(m_processes.calls[0].arguments, std::vector<std::string>{name});
    } else {
        EXPECT_TRUE(m_processes.calls.empty()) << "no desktop opener on this machine";
    }
}
