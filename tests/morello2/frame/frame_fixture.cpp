// The frame's test fixture: fake voices, a private home folder (its Documents) and reset state groups.
#include "frame_fixture.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/tool_windows.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/speech_windows.h"
#include "morello2/tools/screen_tool_windows.h"
#include "platform/input/input_service.h"
#include "platform/richedit/rich_document.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace frametest {

// The token also serves as name and engine id, so one key identifies the voice whichever field is
// looked at.
platform::speech::VoiceInfo Voice(const std::string& token, const std::string& language) {
    platform::speech::VoiceInfo voice;
    voice.token = token;
    voice.name = token;
    voice.language = language;
    voice.engineId = token;
    return voice;
}

// Gives -99999 when fewer than 4 bytes are left. The bytes 01 02 00 00 give 1 + 2 * 256 = 513.
int IntAt(const std::string& bytes, size_t offset) {
    if (offset + 4 > bytes.size()) return -99999;
    unsigned u = 0;
    // Without the unsigned char cast, a byte from 80 up could be sign-extended and fill the higher
    // bytes with ones.
    for (int i = 0; i < 4; ++i)
        u |= unsigned(static_cast<unsigned char>(bytes[offset + size_t(i)])) << (8 * i);
    return int(u);
}

// Text without a zero of its own stops at the end of the string, where c_str() supplies one.
std::string TextAt(const std::string& bytes, size_t offset) {
    if (offset >= bytes.size()) return {};
    return std::string(bytes.c_str() + offset);
}

// The break goes before each paragraph but the first, so the text does not end with an empty one.
// When changing the words, remember that a \x escape also swallows any letter from a to f that
// follows it.
std::string LongText() {
    std::string text;
    for (int paragraph = 0; paragraph < 1500; ++paragraph)
        text += std::string(paragraph ? "\r" : "") + "Le petit h\xE9risson traversait la for\xEAt en \xE9t\xE9.";
    return text;
}

std::string LongColouredRtf() {
    platform::RichDocument source;
    source.SetText(LongText());
    {
        // The inner block ends the batch before ToRtf reads the document.
        const platform::RichDocument::FormatBatch batch(source);
        // Colours 5 characters and leaves 6 plain. The red value goes 0, 11, 22 up to 198, then 9,
        // so neighbouring ranges differ in colour.
        for (int at = 0; at + 5 < source.Length(); at += 11) {
            platform::CharFormat colour;
            colour.mask = platform::kCfmColor;
            colour.textColor = platform::Rgb(at % 200, 40, 90);
            source.SetCharFormat(at, at + 5, colour);
        }
    }
    return source.ToRtf();
}

std::vector<std::string> SpokenTexts(const platform::speech::FakeSpeechEngine& engine) {
    std::vector<std::string> texts;
    for (const auto& spoken : engine.SpokenTexts())
        if (!spoken.text.empty()) texts.push_back(spoken.text);
    return texts;
}

namespace {
// Run by both SetUp and TearDown, so a test neither inherits these states nor leaves them behind.
void ResetFrameGroups() {
    DestroyToolWindows();
    ResetFrameState();
    ResetSpeechWindowState();
    ResetPredictionWindowState();
    ResetScreenToolState();
    ResetAdaptationWindowState();
}
} // namespace

void FrameTest::SetUp() {
    shelltest::ShellTest::SetUp();
    ResetFrameGroups();
    // Both values must be read before they are replaced below; TearDown puts them back.
    m_oldHome = qgetenv("HOME");
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + "/.config").toUtf8());
    QDir(m_home.path()).mkpath("Documents");
    // An engine without voices, so that the engine pointer is set in every test. A test that needs
    // voices calls InstallVoices again before Start.
    InstallVoices({});
}

void FrameTest::PutStandInOpenerOnPath() {
    const QString opener = m_openerBin.path() + QStringLiteral("/xdg-open");
    shelltest::WriteFile(opener.toStdString(), "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Saved only once: a second call would otherwise keep the changed path as the original. The
    // new path is built from the saved one, so repeated calls do not lengthen it.
    if (!m_pathBeforeOpener) m_pathBeforeOpener = qgetenv("PATH");
    qputenv("PATH", m_openerBin.path().toLocal8Bit() + ":" + *m_pathBeforeOpener);
}

void FrameTest::TearDown() {
    if (m_pathBeforeOpener) qputenv("PATH", *m_pathBeforeOpener);
    m_pathBeforeOpener.reset();
    // The base fixture is torn down while the private home and the fake engine are still in place;
    // they are withdrawn only afterwards.
    shelltest::ShellTest::TearDown();
    ResetFrameGroups();
    platform::speech::InstallEngine(nullptr);
    engine = nullptr;
    qputenv("HOME", m_oldHome);
    // An empty saved value is taken as "was not set", so the variable is removed instead of being
    // left empty.
    if (m_oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

void FrameTest::InstallVoices(std::vector<platform::speech::VoiceInfo> voices) {
    auto fake = std::make_unique<platform::speech::FakeSpeechEngine>(std::move(voices));
    // Taken before the move, which hands the engine over; this pointer does not own it. A further
    // call replaces it, so do not keep an older copy.
    engine = fake.get();
    platform::speech::InstallEngine(std::move(fake));
}

void FrameTest::StartOnX11() {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    platform::input::InstallDefaultInput();
    ASSERT_TRUE(Start());
    // Possible only once Start has created the frame.
    Frame()->KillTimer(kTimerDelayedStart);
}

CMainFrame* FrameTest::Frame() const {
    return g_mainFrame;
}

// Saving stays enabled afterwards. The bytes are read back from the file, so they are what was
// really written.
std::string FrameTest::WriteNow(const std::string& name) {
    g_configurationSaveEnabled = 1;
    const std::string path = PathIn(name);
    EXPECT_TRUE(Frame()->WriteConfiguration(path));
    return shelltest::ReadFile(path);
}

// A missing file and an empty one look the same to the caller.
QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void PutUserClipboard() {
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8("ce que l'élève avait copié"));
    data->setHtml(QString::fromUtf8("<b>ce que l'élève avait copié</b>"));
    data->setData("application/x-tellaro-test", QByteArray("\x01\x02\x03", 3));
    platform::SetClipboardMimeData(data);
}

// The snapshots are taken by value, so sorting leaves the caller's own order alone.
bool SameClipboard(platform::ClipboardSnapshot a, platform::ClipboardSnapshot b) {
    std::sort(a.formats.begin(), a.formats.end());
    std::sort(b.formats.begin(), b.formats.end());
    return a.formats == b.formats;
}

} // namespace frametest
