// The sound recorder and the spoken-note window in the running frame: a 20-second recording made, kept, played
// from the slider with the position past twelve seconds, paused and stopped; files it refuses; notes recorded
// under numbers no file has, tagged in the text once recording runs, and played again from their tag.
#include "audio_test_files.h"
#include "frame_fixture.h"

#include "morello2/frame/main_frame.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/prediction/voice_notes.h"
#include "morello2/speech/speech_windows.h"
#include "platform/system/folders.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

using audiotest::Header;
using audiotest::Pattern;
using audiotest::ReadBytes;
using audiotest::U32At;
using audiotest::WavBytes;
using audiotest::WriteBytes;
using shelltest::RunEventsFor;
using shelltest::WaitFor;

constexpr uint32_t kSecond = 176400; // 44.1 kHz, 16 bits, stereo

// A click on a picture button, without waiting for its border's flash.
void Press(platform::ui::Dialog& window, int id) {
    window.Notify(id, platform::ui::Notify::Clicked);
}

class AudioWindows : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (m_home.path() + "/.local/share").toUtf8());
        devices = std::make_unique<audiotest::InstalledDevices>();
        ASSERT_TRUE(Start());
        ASSERT_NE(RecorderWindow, nullptr);
        ASSERT_NE(RecordMenuWindow, nullptr);
    }
    void TearDown() override {
        Stop();
        devices.reset();
        FrameTest::TearDown();
        if (m_oldData.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldData);
    }
    // A voice for the microphone: `bytes` bytes of CD-quality sound.
    std::string Microphone(size_t bytes) {
        const std::string path = PathIn("microphone.wav");
        const std::string voice = Pattern(bytes);
        WriteBytes(path, WavBytes(Header{}, voice));
        devices->RecordFrom(path);
        return voice;
    }
    QString Status() const { return RecorderWindow->Text(recorderid::kStatus); }

    std::unique_ptr<audiotest::InstalledDevices> devices;
    QByteArray m_oldData;
};

TEST_F(AudioWindows, TheRecorderRecordsTwentySecondsThenPlaysPausesAndStopsWithTheRightPosition) {
    CASound& recorder = *RecorderWindow;
    const std::string file = platform::UserFilePath("Enregistrements") + "/Enreg1.wav";
    EXPECT_EQ(recorder.Text1252(recorderid::kPath), file);
    EXPECT_EQ(recorder.CurrentPath(), file);

    const std::string voice = Microphone(20 * kSecond);
    Press(recorder, recorderid::kRecord);
    ASSERT_EQ(g_soundRecording, 1);
    EXPECT_TRUE(recorder.IsTimerArmed(CASound::kRecordTimer));
    EXPECT_TRUE(WaitFor([&] { return Status().startsWith("Enregistrement en cours : "); }));
    ASSERT_TRUE(WaitFor([&] { return recorder.RecordedBytes() + 8 * 17640 >= voice.size(); }, 30000));
    RunEventsFor(300);
    Press(recorder, recorderid::kRecord);
    EXPECT_EQ(g_soundRecording, 0);
    EXPECT_FALSE(recorder.IsTimerArmed(CASound::kRecordTimer));
    std::string bytes = ReadBytes(file);
    ASSERT_EQ(bytes.size(), 44 + voice.size());
    EXPECT_EQ(U32At(bytes, 4), 36 + voice.size());
    EXPECT_EQ(U32At(bytes, 40), voice.size());
    EXPECT_TRUE(bytes.substr(44) == voice);

    // Recording again over it asks first; "Non" keeps the file.
    dialogs->answers.push_back(platform::ui::Answer::No);
    Press(recorder, recorderid::kRecord);
    EXPECT_EQ(g_soundRecording, 0);
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_TRUE(dialogs->LastMessageBox()->text.contains("Enreg1.wav"));
    EXPECT_EQ(dialogs->LastMessageBox()->caption, "Confirmation");
    EXPECT_EQ(ReadBytes(file).size(), bytes.size());

    // Played from 14 s: the ring reads 0.8 s ahead, so the position reads 14.8 s, slider 740 of 1000.
    recorder.SetPos(recorderid::kPosition, 700);
    Press(recorder, recorderid::kPlay);
    audiotest::LockedWaveOut* out = devices->LastOut();
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(WaitFor([&] { return out->Queued() == 8 && Status() == "Lecture en cours : 14.8 s"; }));
    EXPECT_EQ(g_soundPlaying, 1);
    EXPECT_EQ(recorder.Pos(recorderid::kPosition), 740);
    EXPECT_EQ(recorder.PlayPosition(), 44u + 14 * kSecond + 8 * 17640);
    // What the device got starts at 14 s.
    out->PlayBuffers(1);
    EXPECT_TRUE(out->Played() == voice.substr(14 * kSecond, 17640));

    // Pause holds the device and the display.
    Press(recorder, recorderid::kPause);
    EXPECT_EQ(g_soundPlaying, 0);
    EXPECT_EQ(out->CountCalls("Pause"), 1u);
    EXPECT_FALSE(recorder.IsTimerArmed(CASound::kPlayTimer));

    // Play goes on from the slider, rounded down to a whole second; it runs to the end.
    recorder.SetPos(recorderid::kPosition, 920); // 18.4 s
    Press(recorder, recorderid::kPlay);
    out = devices->LastOut();
    ASSERT_TRUE(WaitFor([&] {
        out->PlayBuffers();
        return !recorder.IsTimerArmed(CASound::kPlayTimer) && out->Played().size() == 2 * kSecond;
    }));
    EXPECT_TRUE(out->Played() == voice.substr(18 * kSecond));
    EXPECT_EQ(Status(), "Lecture en cours : 20.0 s");
    EXPECT_EQ(g_soundPlaying, 0);

    // Stop puts the slider back at the start; choosing a file while playing does nothing.
    recorder.SetPos(recorderid::kPosition, 500);
    Press(recorder, recorderid::kPlay);
    ASSERT_TRUE(WaitFor([&] { return g_soundPlaying == 1; }));
    const size_t fileDialogs = dialogs->FileDialogs().size();
    Press(recorder, recorderid::kChooseFile);
    EXPECT_EQ(dialogs->FileDialogs().size(), fileDialogs);
    Press(recorder, recorderid::kStop);
    EXPECT_EQ(g_soundPlaying, 0);
    EXPECT_EQ(recorder.Pos(recorderid::kPosition), 0);

    // The slider moved by hand shows its time.
    recorder.Move(recorderid::kPosition, 250);
    EXPECT_EQ(Status(), "Position : 5.0 s ");

    // "Fermer" hides the window.
    recorder.ShowWindow();
    recorder.Click(platform::ui::kIdOk);
    EXPECT_FALSE(recorder.isVisible());
}

TEST_F(AudioWindows, ARecordingStopsByItselfAfterTwoHoursWhateverTheDate) {
    CASound& recorder = *RecorderWindow;
    Microphone(40 * 17640);
    Press(recorder, recorderid::kRecord);
    ASSERT_EQ(g_soundRecording, 1);
    // The clock counts from the start of the recording, so a month's end or a change of the time changes nothing.
    recorder.SkipRecordingTime(7199);
    ASSERT_TRUE(WaitFor([&] { return Status() == "Enregistrement en cours : 7199 s"; }));
    RunEventsFor(120);
    EXPECT_EQ(g_soundRecording, 1);
    recorder.SkipRecordingTime(2);
    ASSERT_TRUE(WaitFor([&] { return g_soundRecording == 0; }));
    EXPECT_FALSE(recorder.IsTimerArmed(CASound::kRecordTimer));
    const std::string bytes = ReadBytes(recorder.CurrentPath());
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(U32At(bytes, 40), bytes.size() - 44);
}

TEST_F(AudioWindows, TheRecorderRefusesFilesItCannotPlayWithAMessage) {
    CASound& recorder = *RecorderWindow;
    const std::string data = Pattern(8000);
    const auto with = [&](auto change) {
        Header h;
        change(h);
        return WavBytes(h, data);
    };
    const std::string good = WavBytes(Header{}, data);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"a text file", std::string(2000, 'a')},
        {"a header cut short", good.substr(0, 30) + std::string(2000, '\0')},
        {"zero channels", with([](Header& h) { h.channels = 0; })},
        {"0 Hz", with([](Header& h) { h.rate = 0; })},
        {"32-bit float", with([](Header& h) {
             h.formatTag = 3;
             h.bits = 32;
         })},
        {"a 4 GB data size", with([](Header& h) { h.dataSize = 0xFFFFFFF0u; })},
        {"data cut short", good.substr(0, good.size() - 3000)},
    };
    const std::string path = PathIn("hostile.wav");
    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        recorder.Type(recorderid::kPath, QString::fromStdString(path));
        Press(recorder, recorderid::kPlay);
        ASSERT_TRUE(dialogs->LastMessageBox().has_value()) << c.what;
        EXPECT_EQ(dialogs->LastMessageBox()->text,
                  QString::fromUtf8("Problème d'ouverture du fichier ") + QString::fromStdString(path))
            << c.what;
        EXPECT_EQ(dialogs->LastMessageBox()->icon, platform::ui::MessageIcon::Warning);
        EXPECT_FALSE(recorder.IsTimerArmed(CASound::kPlayTimer)) << c.what;
        dialogs->shown.clear();
    }
    // A file of 1000 bytes or less, even a valid one, and a missing file: choose another.
    Header mono;
    mono.channels = 1;
    WriteBytes(path, WavBytes(mono, Pattern(900)));
    for (const std::string& name : {path, PathIn("missing.wav")}) {
        recorder.Type(recorderid::kPath, QString::fromStdString(name));
        Press(recorder, recorderid::kPlay);
        ASSERT_TRUE(dialogs->LastMessageBox().has_value());
        EXPECT_EQ(dialogs->LastMessageBox()->text, QString::fromUtf8("Sélectionnez un fichier valide (.wav) "));
    }
    // Recording without a file asks for one.
    recorder.Type(recorderid::kPath, QString());
    Press(recorder, recorderid::kRecord);
    EXPECT_EQ(dialogs->LastMessageBox()->text, "Choisissez un fichier de destination ( .wav )");
    EXPECT_EQ(g_soundRecording, 0);
}

TEST_F(AudioWindows, ANewFileChosenInTheDialogIsRecordedInto) {
    CASound& recorder = *RecorderWindow;
    const std::string path = PathIn("ma voix.wav");
    dialogs->files.push_back({QString::fromStdString(PathIn("ma voix"))}); // the extension is added
    Press(recorder, recorderid::kChooseFile);
    ASSERT_EQ(dialogs->FileDialogs().size(), 1u);
    EXPECT_EQ(dialogs->FileDialogs()[0].title,
              QString::fromUtf8("Sélection/Création du fichier .wav pour lecture ou enregistrement"));
    EXPECT_EQ(recorder.CurrentPath(), path);
    EXPECT_EQ(g_recordingFileName, path);
    EXPECT_TRUE(g_recordingsFolder.empty());

    const std::string voice = Microphone(3 * 17640 + 100);
    Press(recorder, recorderid::kRecord);
    ASSERT_EQ(g_soundRecording, 1);
    ASSERT_TRUE(WaitFor([&] { return recorder.RecordedBytes() + 8 * 17640 >= voice.size(); }));
    Press(recorder, recorderid::kStop); // stop ends a recording too
    EXPECT_EQ(g_soundRecording, 0);
    EXPECT_TRUE(ReadBytes(path).substr(44) == voice);
}

TEST_F(AudioWindows, ANoteGoesUnderTheFirstFreeNumberAndItsTagGoesInOnceRecordingRuns) {
    CDialEnregMenu& notes = *RecordMenuWindow;
    const std::string folder = VoiceNoteFolder();
    QDir().mkpath(QString::fromStdString(folder));
    // The configuration says 7, but 0007.wav is already on disk (an older configuration, or a crash).
    const std::string earlier = WavBytes(Header{}, Pattern(5000));
    WriteBytes(folder + "/0007.wav", earlier);
    g_nextVoiceNoteNumber = 7;

    View()->SetText("Ma note ici.");
    View()->SetSel(7, 7);
    Frame()->SendCommand(wordtoolsmenuid::kInsertVoiceNote);
    EXPECT_TRUE(notes.isVisible());
    EXPECT_EQ(View()->GetText(), "Ma note ici."); // nothing before recording starts

    const std::string voice = Microphone(2 * 17640 + 12);
    Press(notes, voicenoteid::kRecordButton);
    ASSERT_TRUE(notes.IsRecording());
    EXPECT_EQ(notes.NotePath(), folder + "/0008.wav");
    EXPECT_EQ(View()->GetText(), "Ma note  E<0008.wav>   ici.");
    EXPECT_EQ(View()->GetSel().min, 7);
    EXPECT_EQ(g_nextVoiceNoteNumber, 9);
    EXPECT_TRUE(notes.IsTimerArmed(CDialEnregMenu::kBlinkTimer));
    RunEventsFor(500);
    Press(notes, voicenoteid::kRecordButton);
    EXPECT_FALSE(notes.IsRecording());
    EXPECT_FALSE(notes.isVisible());
    const std::string note = ReadBytes(folder + "/0008.wav");
    EXPECT_EQ(note.size(), 44 + voice.size());
    EXPECT_TRUE(note.substr(44) == voice);
    EXPECT_TRUE(ReadBytes(folder + "/0007.wav") == earlier);

    // The next note right after gets the next number and its own tag; closing the window ends it with a whole
    // file.
    View()->SetSel(0, 0);
    Frame()->SendCommand(wordtoolsmenuid::kInsertVoiceNote);
    Press(notes, voicenoteid::kRecordButton);
    ASSERT_TRUE(notes.IsRecording());
    EXPECT_EQ(notes.NotePath(), folder + "/0009.wav");
    EXPECT_EQ(View()->GetText().substr(0, 15), "  E<0009.wav>  ");
    RunEventsFor(300);
    notes.close();
    EXPECT_FALSE(notes.IsRecording());
    const std::string second = ReadBytes(folder + "/0009.wav");
    ASSERT_GE(second.size(), 44u);
    EXPECT_EQ(U32At(second, 40), second.size() - 44);
    EXPECT_EQ(g_nextVoiceNoteNumber, 10);
}

TEST_F(AudioWindows, ANoteThatCannotBeRecordedLeavesNoTagAndNoFile) {
    CDialEnregMenu& notes = *RecordMenuWindow;
    devices->FailInputs(true);
    g_nextVoiceNoteNumber = 3;
    View()->SetText("Texte.");
    View()->SetSel(6, 6);
    Frame()->SendCommand(wordtoolsmenuid::kInsertVoiceNote);
    Press(notes, voicenoteid::kRecordButton);
    EXPECT_FALSE(notes.IsRecording());
    EXPECT_EQ(View()->GetText(), "Texte.");
    const std::string path = VoiceNoteFolder() + "/0003.wav";
    ASSERT_TRUE(dialogs->LastMessageBox().has_value());
    EXPECT_EQ(dialogs->LastMessageBox()->text,
              QString::fromUtf8("L'application ne peut pas ouvrir le fichier ") + QString::fromStdString(path));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

} // namespace
