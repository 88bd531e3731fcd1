// The sound recorder window "Magnétophone" and the spoken-note window "Note vocale", with the recorder's
// folder and file and the calls the editor makes to play a note.
#pragma once

#include "morello2/app/control_ids.h"
#include "morello2/speech/wave_engine.h"
#include "platform/ui/dialog.h"

#include <QElapsedTimer>

#include <cstdint>
#include <memory>
#include <string>

class CMorello2View;

// The recordings folder: set at start-up, emptied once the user chose a file (the file dialog then opens where
// it last was).
extern std::string g_recordingsFolder;
// The file to record into and play: "Enreg1.wav" at first, then the last file chosen.
extern std::string g_recordingFileName;
extern int g_soundRecording; // 1 while the recorder records
extern int g_soundPlaying;   // 1 while the recorder plays
// The size in bytes of the file being played, and its byte rate (the player's buffer size x 10; 1 before the
// first playback).
extern int64_t g_playFileLength;
extern int g_playBytesPerSecond;

// The sound recorder (dialog 683): records the voice into a WAV file and plays WAV files with a position slider.
class CASound : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = recorderid::kDialog;
    // Pictures of the record button: idle, recording and its blinking alternate.
    static constexpr int kIdlePicture = 697, kRecordingPicture = 698, kBlinkPicture = 699;
    // Timers: the recording clock and the playback position, every 50 ms.
    static constexpr unsigned kRecordTimer = 333, kPlayTimer = 334;
    // A recording stops by itself after two hours.
    static constexpr int kLongestRecordingSeconds = 7200;

    explicit CASound(QWidget* parent = nullptr);
    ~CASound() override;

    void OnRecord();
    void OnPlay();
    void OnPause();
    void OnStop();
    void OnChooseFile();
    void OnPathChange();
    void OnSliderDraw();

    const std::string& CurrentPath() const { return m_currentPath; }
    void SetCurrentPath(const std::string& path) { m_currentPath = path; }
    // The position of the file being played, in bytes from its first byte (0 when nothing plays).
    uint64_t PlayPosition() const;
    // Moves the recording clock on by some seconds (tests of a long recording).
    void SkipRecordingTime(int seconds);
    // The bytes of the recording under way that have reached its file.
    uint64_t RecordedBytes() const { return m_writer ? m_writer->BytesWritten() : 0; }

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(unsigned id) override;

private:
    bool OpenRecordingFile();
    void StopRecording();
    void StopTimers();
    void StartRecordingTimer();
    void StartPlaybackTimer();
    int RecordedSeconds() const;

    std::string m_currentPath;
    std::unique_ptr<CWaveReader> m_reader;
    std::unique_ptr<CWaveWriter> m_writer;
    std::unique_ptr<CWavePlayer> m_player;
    std::unique_ptr<CWaveRecorder> m_recorder;
    QElapsedTimer m_recordClock;
    int m_blink = 1;
    int m_skippedSeconds = 0;
    bool m_stopping = false; // the last buffers of a recording are coming in: the buttons wait
};

// Puts the recorder's values back to their start values (tests).
void ResetAudioWindowState();
// Sets the recordings folder ("Enregistrements" in the program folder, created when missing) and shows the
// current file in the recorder.
void InitRecordFolder();
// Makes a file the recorder's current file, when it neither records nor plays.
void SetRecorderFile(const std::string& path);
// Plays a file through the recorder without showing its window (the voice-note tags of the editor).
void PlayWaveInRecorder(const std::string& path);

// The spoken-note window (dialog 766): a click starts a note, the next one ends it. The note's sound goes to a
// numbered file of "ANNOTATIONS_VOCALES" in the program folder and its tag into the text at the caret.
class CDialEnregMenu : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = voicenoteid::kDialog;
    static constexpr int kIdlePicture = 768, kRecordingPicture = 769, kBlinkPicture = 13045;
    static constexpr unsigned kBlinkTimer = 1;

    explicit CDialEnregMenu(QWidget* parent = nullptr);
    ~CDialEnregMenu() override;

    void OnRecordNote();
    // Creates the next note file and attaches the recorder to it; false when it could not.
    bool CreateNoteFile();
    // Forgets a note being recorded (ending it as a close does), so that the next click starts a new one.
    void ResetRecording();
    bool IsRecording() const { return m_recording; }
    const std::string& NotePath() const { return m_notePath; }

protected:
    void OnInitDialog() override;
    void OnClose() override;
    void OnCancel() override;
    void OnTimer(unsigned id) override;

private:
    void EndNote();

    std::unique_ptr<CWaveWriter> m_writer;
    std::unique_ptr<CWaveRecorder> m_recorder;
    std::string m_notePath;
    bool m_recording = false;
    int m_blink = 1;
};

// The file name of note n ("0007.wav" for 7, "1234.wav" for 1234).
std::string VoiceNoteFileName(int number);
// The first note number from `from` on whose file is not in the notes folder.
int FirstUnusedVoiceNoteNumber(int from);
// The editor's command "Insérer une note vocale": the caret stays where it is, the note window shows, ready to
// record a new note.
void StartVoiceNoteAtCaret(CMorello2View& view);
