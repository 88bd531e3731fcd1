// A started Morello2 for the frame's tests: the shell's fixture with a fake speech engine, a private home folder
// and the frame's state groups reset.
#pragma once

#include "shell_fixture.h"

#include "morello2/frame/main_frame.h"
#include "morello2/frame/ribbon_builders.h"
#include "platform/speech/fake_speech_engine.h"
#include "platform/system/clipboard.h"

#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

namespace frametest {

// A voice of the fake engine whose token is the given key name.
platform::speech::VoiceInfo Voice(const std::string& token, const std::string& language = "fr-FR");

// Little-endian int at offset of a byte string.
int IntAt(const std::string& bytes, size_t offset);
// The zero-terminated text at offset.
std::string TextAt(const std::string& bytes, size_t offset);
// A long text (1,500 paragraphs, code page 1252), and the RTF of it coloured, a colour every 11 characters: long
// enough to be read and backed up in many parts.
std::string LongText();
std::string LongColouredRtf();
// The texts the fake voice was asked to speak, purges left out.
std::vector<std::string> SpokenTexts(const platform::speech::FakeSpeechEngine& engine);

class FrameTest : public shelltest::ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs a fake engine with these voices (before Start).
    void InstallVoices(std::vector<platform::speech::VoiceInfo> voices);
    CMainFrame* Frame() const;
    // Starts the frame on the real X display with the real input layer. The delayed start-up is stopped: it empties
    // the clipboard, and must not run in the middle of what the test does. Call it through ASSERT_NO_FATAL_FAILURE.
    void StartOnX11();
    // Writes the configuration from the current settings and returns its bytes (saving is enabled first).
    std::string WriteNow(const std::string& name = "out.cm");

    // Puts a stand-in desktop opener (a script that does nothing) first on the path, so commands that open
    // files or addresses find one on every machine; TearDown puts the path back.
    void PutStandInOpenerOnPath();

    QTemporaryDir m_home;
    QTemporaryDir m_openerBin;
    std::optional<QByteArray> m_pathBeforeOpener;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
    platform::speech::FakeSpeechEngine* engine = nullptr;
};

// A started frame and its ribbon.
class RibbonFrameTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(Start());
        ribbon = FrameRibbon(*Frame());
        ASSERT_NE(ribbon, nullptr);
    }
    platform::ui::Ribbon* ribbon = nullptr;
};

// The title of the separate editor program the tests of other applications start.
inline constexpr const char* kOtherTitle = "Autre application";

// A file's whole text (UTF-8), empty when it cannot be read.
QString ReadText(const QString& path);
// Puts a user's own clipboard: text, a web form and a private format of some program.
void PutUserClipboard();
// True when the two clipboards hold the same formats with the same data, in any order.
bool SameClipboard(platform::ClipboardSnapshot a, platform::ClipboardSnapshot b);

} // namespace frametest
