// The spoken-note window "Note vocale": a click records a numbered note into the notes folder and puts its tag
// at the caret of the editor, the next click ends it; and the editor's command that shows the window.
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/prediction/voice_notes.h"
#include "morello2/speech/audio_windows.h"
#include "morello2/speech/speech_windows.h"
#include "platform/system/cp1252.h"
#include "platform/system/paths.h"
#include "platform/ui/dialog_service.h"

#include <QDateTime>
#include <QDir>

#include <climits>
#include <cstdio>

namespace {

void Warn(const QString& text) {
    platform::ui::MessageBox(text, QString(), platform::ui::MessageButtons::Ok, platform::ui::MessageIcon::Warning);
}

// Looks in the notes folder as it is now, so a note deleted on disk frees its number for the
// search below.
bool NoteFileExists(int number) {
    return platform::PathExists(VoiceNoteFolder() + "/" + VoiceNoteFileName(number));
}

} // namespace

std::string VoiceNoteFileName(int number) {
    char name[32];
    // The width is a minimum: 7 gives "0007.wav" and 12345 gives "12345.wav". A negative number is
    // named as 0.
    std::snprintf(name, sizeof name, "%04d.wav", number < 0 ? 0 : number);
    return name;
}

int FirstUnusedVoiceNoteNumber(int from) {
    // With 3 as the start and 0003.wav and 0004.wav on disk, the search returns 5. The INT_MAX
    // test in the loop keeps the increment from overflowing.
    int number = std::max(0, from);
    // Numbers are never reused: a configuration older than the notes on disk must not write over one.
    while (number < INT_MAX && NoteFileExists(number))
        ++number;
    return number;
}

CDialEnregMenu::CDialEnregMenu(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    On(platform::ui::Notify::Clicked, voicenoteid::kRecordButton, [this] { OnRecordNote(); });
}

CDialEnregMenu::~CDialEnregMenu() {
    KillAllTimers();
    // The recorder goes before the writer: it holds a plain pointer to it, and its destructor
    // still flushes the last buffers into it.
    m_recorder.reset();
    m_writer.reset();
}

void CDialEnregMenu::OnInitDialog() {
    m_recording = false;
    SetPicture(voicenoteid::kRecordButton, kIdlePicture);
}

bool CDialEnregMenu::CreateNoteFile() {
    const std::string folder = VoiceNoteFolder();
    // The result of mkpath is not looked at; the directory test after it decides.
    QDir().mkpath(platform::FromCp1252(folder));
    if (!platform::PathIsDirectory(folder)) return false;
    g_nextVoiceNoteNumber = FirstUnusedVoiceNoteNumber(g_nextVoiceNoteNumber);
    m_notePath = folder + "/" + VoiceNoteFileName(g_nextVoiceNoteNumber);
    m_recorder.reset();
    m_writer.reset();
    try {
        m_writer = std::make_unique<CWaveWriter>(m_notePath);
    } catch (const WaveErrors::Error&) {
        Warn(QString::fromUtf8("Problème d'ouverture de fichier! "));
        return false;
    }
    m_recorder = std::make_unique<CWaveRecorder>();
    m_recorder->Close();
    // A device that fails to open is not reported here; it shows when Start returns false.
    m_recorder->Open(m_writer.get());
    // The number is used up once the file could be created, even if recording then fails to start
    // and the file is discarded.
    ++g_nextVoiceNoteNumber;
    return true;
}

void CDialEnregMenu::OnRecordNote() {
    if (m_recording) {
        EndNote();
        HideWindow();
        return;
    }
    m_recording = true;
    // Taken before CreateNoteFile, which moves the global counter past the note. Both searches
    // start from the same counter, so the tag and the file get the same number.
    const int number = FirstUnusedVoiceNoteNumber(g_nextVoiceNoteNumber);
    if (CreateNoteFile() && m_recorder->Start()) {
        // The tag goes in once the note is really being recorded, so that it never names a note that is not.
        if (CMorello2View* view = GetActiveEditView()) InsertVoiceNoteTag(*view, number);
        m_blink = 1;
        SetTimer(kBlinkTimer, 50);
        SetPicture(voicenoteid::kRecordButton, kRecordingPicture);
        return;
    }
    KillTimer(kBlinkTimer);
    m_recording = false;
    // Destroying the recorder joins its pump threads, so nothing writes to the file when it is
    // discarded.
    m_recorder.reset();
    if (m_writer) m_writer->Discard(); // nothing was recorded: no file is left
    m_writer.reset();
    SetPicture(voicenoteid::kRecordButton, kIdlePicture);
    Warn(QString::fromUtf8("L'application ne peut pas ouvrir le fichier %1").arg(platform::FromCp1252(m_notePath)));
}

// Also runs when no note is being recorded (closing the window, or a reset before showing it),
// hence the null tests and the remembered flag that keeps the warning quiet.
void CDialEnregMenu::EndNote() {
    const bool wasRecording = m_recording;
    m_recording = false;
    KillTimer(kBlinkTimer);
    SetPicture(voicenoteid::kRecordButton, kIdlePicture);
    // Closing the recorder writes its last buffers to the store, so it must come before the
    // writer's Close, which puts the finished file in place.
    if (m_recorder) m_recorder->Close();
    m_recorder.reset();
    const bool kept = !m_writer || m_writer->Close();
    m_writer.reset();
    if (wasRecording && !kept)
        Warn(QString::fromUtf8("L'application ne peut pas ouvrir le fichier %1").arg(platform::FromCp1252(m_notePath)));
}

void CDialEnregMenu::ResetRecording() {
    EndNote();
}

void CDialEnregMenu::OnClose() {
    EndNote();
    HideWindow();
}

void CDialEnregMenu::OnCancel() {
    OnClose();
}

// The timer ticks every 50 ms, but the picture follows the parity of the clock's second. At second
// 7 the first tick shows the blink picture and sets m_blink to 2; further ticks do nothing until
// second 8 turns it back.
void CDialEnregMenu::OnTimer(unsigned id) {
    if (id != kBlinkTimer) return;
    const int second = QTime::currentTime().second();
    if (second % 2 == 1 && m_blink == 1) {
        SetPicture(voicenoteid::kRecordButton, kBlinkPicture);
        m_blink = 2;
    } else if (second % 2 == 0 && m_blink == 2) {
        SetPicture(voicenoteid::kRecordButton, kRecordingPicture);
        m_blink = 1;
    }
}

void StartVoiceNoteAtCaret(CMorello2View& view) {
    view.setFocus();
    view.window()->raise();
    const platform::CharRange selection = view.GetSel();
    // Collapses the selection to its end: 5 to 9 becomes a caret at 9. Recording itself waits for
    // the click in the window.
    view.SetSel(selection.max, selection.max);
    view.viewport()->update();
    if (!RecordMenuWindow) return;
    RecordMenuWindow->ResetRecording();
    RecordMenuWindow->ShowWindow();
}
