// The sound recorder "Magnétophone": recording the voice into a WAV file, playing a file from the slider's
// position with pause and stop, the position shown while playing, and the recorder's folder and file.
#include "morello2/app/app_globals.h"
#include "morello2/app/helpers.h"
#include "morello2/speech/audio_windows.h"
#include "morello2/speech/speech_windows.h"
#include "platform/system/cp1252.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/ui/dialog_service.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>

// Records sound into a WAV file and plays one back from the slider's position. Recording runs from
// a CWaveRecorder into a CWaveWriter, playing from a CWaveReader into a CWavePlayer, both on the
// file named by m_currentPath. The recorder and the player are opened on raw pointers to the
// writer and the reader, so they must be released first. Two timers refresh the status text, and
// the globals tell which activity runs, so that the buttons can end one before starting the other.
std::string g_recordingsFolder;
std::string g_recordingFileName = "Enreg1.wav";
int g_soundRecording = 0;
int g_soundPlaying = 0;
// Size in bytes of the file last given to OnPlay, -1 when it was missing.
int64_t g_playFileLength = 0;
// Divides byte positions into seconds, so it must not become 0.
int g_playBytesPerSecond = 1;

namespace {

const QString kChooseDestination = QStringLiteral("Choisissez un fichier de destination ( .wav )");
const QString kCannotCreate = QString::fromUtf8("Problème d'ouverture de fichier!");
const QString kChooseValidFile = QString::fromUtf8("Sélectionnez un fichier valide (.wav) ");
constexpr int64_t kSmallestPlayableFile = 1000;
constexpr int kStopWaitMs = 1000;

void Warn(const QString& text) {
    platform::ui::MessageBox(text, QString(), platform::ui::MessageButtons::Ok, platform::ui::MessageIcon::Warning);
}

// A missing file, a folder and a failed query all give -1, which both the "holds something" test
// and the "large enough to play" test treat as no file.
int64_t FileSize(const std::string& path) {
    std::error_code error;
    const std::filesystem::path p = platform::PathFrom1252(path);
    if (!std::filesystem::is_regular_file(p, error)) return -1;
    const auto size = std::filesystem::file_size(p, error);
    return error ? -1 : static_cast<int64_t>(size);
}

} // namespace

CASound::CASound(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    using platform::ui::Notify;
    On(Notify::Clicked, recorderid::kRecord, [this] { OnRecord(); });
    On(Notify::Clicked, recorderid::kPlay, [this] { OnPlay(); });
    On(Notify::Clicked, recorderid::kPause, [this] { OnPause(); });
    On(Notify::Clicked, recorderid::kStop, [this] { OnStop(); });
    On(Notify::Clicked, recorderid::kChooseFile, [this] { OnChooseFile(); });
    On(Notify::EditChange, recorderid::kPath, [this] { OnPathChange(); });
    On(Notify::Scroll, recorderid::kPosition, [this] { OnSliderDraw(); });
}

// The timers stop first so that no tick meets half-released members.
CASound::~CASound() {
    KillAllTimers();
    m_player.reset();
    m_recorder.reset();
    m_reader.reset();
    m_writer.reset();
    g_soundRecording = 0;
    g_soundPlaying = 0;
}

void CASound::OnInitDialog() {
    // The slider counts thousandths of the file's length, hence the factors 0.001 and 1000 in the
    // code that reads and sets it.
    SetRange(recorderid::kPosition, 0, 999);
    SetPos(recorderid::kPosition, 0);
    SetPicture(recorderid::kRecord, kIdlePicture);
}

uint64_t CASound::PlayPosition() const {
    return m_reader ? m_reader->GetPosition() : 0;
}

// Whole seconds since recording began, plus those added by SkipRecordingTime; 0 once StopRecording
// has invalidated the clock.
int CASound::RecordedSeconds() const {
    return m_recordClock.isValid() ? static_cast<int>(m_recordClock.elapsed() / 1000) + m_skippedSeconds : 0;
}

void CASound::SkipRecordingTime(int seconds) {
    m_skippedSeconds += seconds;
}

void CASound::StopTimers() {
    KillTimer(kRecordTimer);
    KillTimer(kPlayTimer);
}

void CASound::StartRecordingTimer() {
    SetTimer(kRecordTimer, 50);
}

void CASound::StartPlaybackTimer() {
    SetTimer(kPlayTimer, 50);
}

// On true, m_writer and m_recorder both exist and are connected, but recording has not started. On
// false nothing may be recorded: there is no path, the pupil refused, or the file could not be
// created.
bool CASound::OpenRecordingFile() {
    if (m_currentPath.empty()) return false;
    // Recording replaces the file: a file that holds something is only replaced when the pupil says so.
    if (FileSize(m_currentPath) > 0) {
        const QString question = QString::fromUtf8("Le fichier %1 existe déjà.\nVoulez-vous le remplacer par "
                                                   "le nouvel enregistrement ?")
                                     .arg(platform::FromCp1252(m_currentPath));
        if (!platform::ui::AskYesNo(question)) return false;
    }
    // The recorder goes before the writer it was opened on. With both empty, a failed creation
    // below leaves no writer behind.
    m_recorder.reset();
    m_writer.reset();
    try {
        m_writer = std::make_unique<CWaveWriter>(m_currentPath);
    } catch (const WaveErrors::Error&) {
        Warn(kCannotCreate);
        return false;
    }
    m_recorder = std::make_unique<CWaveRecorder>();
    m_recorder->Open(m_writer.get());
    return true;
}

// The same button starts and stops. OnTimer also calls this to end a recording that has become too
// long.
void CASound::OnRecord() {
    if (m_stopping) return;
    if (g_soundRecording) {
        StopRecording();
        return;
    }
    // Recording and playing exclude each other.
    if (g_soundPlaying || m_player) {
        // m_player alone is enough to get here: it outlives a pause, and g_soundPlaying is still 0
        // before the first play tick.
        KillTimer(kPlayTimer);
        m_player.reset();
        m_reader.reset();
        g_soundPlaying = 0;
    }
    SetPos(recorderid::kPosition, 0);
    if (m_currentPath.empty()) {
        Warn(kChooseDestination);
        SetPicture(recorderid::kRecord, kIdlePicture);
        return;
    }
    if (!OpenRecordingFile()) {
        SetPicture(recorderid::kRecord, kIdlePicture);
        return;
    }
    if (!m_recorder->Start()) {
        // No sound input: nothing was recorded and the former file stays.
        m_recorder.reset();
        m_writer->Discard();
        m_writer.reset();
        SetPicture(recorderid::kRecord, kIdlePicture);
        SetText(recorderid::kStatus, QString::fromUtf8("Aucun micro n'est disponible."));
        return;
    }
    g_soundRecording = 1;
    StopTimers();
    SetText(recorderid::kStatus, QString());
    m_recordClock.start();
    m_skippedSeconds = 0;
    // 1 while the recording picture is shown, 2 while the blink picture is; OnTimer switches
    // between them.
    m_blink = 1;
    StartRecordingTimer();
    SetPicture(recorderid::kRecord, kRecordingPicture);
}

// Ends the recording in a fixed order: timer, wait, recorder, writer, flags. m_stopping makes the
// button handlers return at once during the wait, and g_soundRecording stays 1 until the file is
// closed.
void CASound::StopRecording() {
    if (m_stopping) return;
    m_stopping = true;
    SetPos(recorderid::kPosition, 0);
    KillTimer(kRecordTimer);
    SetPicture(recorderid::kRecord, kIdlePicture);
    // The device gives back its last buffers meanwhile.
    WaitMs(kStopWaitMs);
    // The recorder must be closed while its writer still exists, and the writer only once nothing
    // more is written to it.
    if (m_recorder) m_recorder->Close();
    m_recorder.reset();
    const bool kept = !m_writer || m_writer->Close();
    m_writer.reset();
    g_soundRecording = 0;
    m_stopping = false;
    m_recordClock.invalidate();
    // The warning comes last, when the flags already allow a new recording or playback.
    if (!kept) Warn(kCannotCreate);
}

// During a recording this button only stops it; a second click is needed to play.
void CASound::OnPlay() {
    if (m_stopping) return;
    if (g_soundRecording) {
        StopRecording();
        return;
    }
    KillTimer(kPlayTimer);
    g_soundPlaying = 0;
    // The former player is destroyed here while its reader still exists; m_reader is replaced
    // further down.
    m_player = std::make_unique<CWavePlayer>();
    if (m_currentPath.empty()) {
        Warn(kChooseValidFile);
        return;
    }
    g_playFileLength = FileSize(m_currentPath);
    // A missing file, with size -1, is refused here too; 1000 bytes are refused and 1001 go on.
    if (g_playFileLength <= kSmallestPlayableFile) {
        Warn(kChooseValidFile);
        return;
    }
    std::unique_ptr<CWaveReader> reader;
    try {
        // Opened into a local first, so a failure leaves m_reader as it was.
        reader = std::make_unique<CWaveReader>(m_currentPath);
    } catch (const WaveErrors::Error&) {
        Warn(QString::fromUtf8("Problème d'ouverture du fichier %1").arg(platform::FromCp1252(m_currentPath)));
        return;
    }
    m_player->Close();
    m_reader = std::move(reader);
    m_player->Open(m_reader.get());
    // Ten buffers are counted as one second; the lower bound of 1 protects the divisions by this
    // value.
    g_playBytesPerSecond = std::max<int>(1, static_cast<int>(m_player->BufferSize()) * 10);
    // From the slider's position, rounded down to a whole second.
    const int64_t bps = g_playBytesPerSecond;
    const auto at = static_cast<int64_t>(static_cast<double>(g_playFileLength) * 0.001 * Pos(recorderid::kPosition));
    // For a file of 1000000 bytes with the slider at 500, at is 500000; at 176400 bytes per second
    // the integer division gives 2, so playing starts at byte 352800.
    m_player->Seek(at / bps * bps);
    m_player->Start();
    StopTimers();
    // The flag becomes 1 at the first tick of the play timer.
    g_soundPlaying = 0;
    SetText(recorderid::kStatus, QString());
    StartPlaybackTimer();
}

// The slider stays where the last tick put it, so the next OnPlay goes on from there, rounded down
// to a whole second. During a recording the button stops it instead.
void CASound::OnPause() {
    if (m_stopping) return;
    if (g_soundRecording) {
        StopRecording();
        return;
    }
    if (g_soundPlaying && m_player) {
        m_player->Pause();
        KillTimer(kPlayTimer);
        g_soundPlaying = 0;
    }
}

void CASound::OnStop() {
    if (m_stopping) return;
    if (g_soundRecording) StopRecording();
    if (g_soundPlaying && m_player) {
        KillTimer(kPlayTimer);
        g_soundPlaying = 0;
        m_player->Pause();
    }
    // Unlike a pause, a stop makes the next OnPlay begin at the start of the file.
    SetPos(recorderid::kPosition, 0);
}

void CASound::OnChooseFile() {
    if (m_stopping) return;
    if (g_soundRecording || g_soundPlaying) return;
    platform::ui::FileDialogRequest request;
    // A name that does not exist yet is taken too: the same dialog chooses a file to record into.
    request.save = true;
    // OpenRecordingFile asks before replacing a file, and choosing one just to play it needs no
    // question.
    request.confirmOverwrite = false;
    request.title = QString::fromUtf8("Sélection/Création du fichier .wav pour lecture ou enregistrement");
    request.filter = QStringLiteral("WAV Files|*.wav||");
    request.defaultExtension = QStringLiteral("wav");
    request.initialFolder = platform::FromCp1252(g_recordingsFolder);
    const QStringList chosen = platform::ui::Dialogs().ShowFileDialog(request);
    if (chosen.isEmpty() || chosen.front().isEmpty()) return;
    const QString path = platform::ui::WithDefaultExtension(chosen.front(), QStringLiteral("wav"));
    StopTimers();
    g_soundPlaying = 0;
    SetPos(recorderid::kPosition, 0);
    SetText(recorderid::kPath, path);
    // The name now holds a whole path, and the folder is emptied below.
    g_recordingFileName = platform::ToCp1252(path);
    m_currentPath = g_recordingFileName;
    g_recordingsFolder.clear();
}

// The text is taken as typed, without a check; OnPlay and OpenRecordingFile test the path when it
// is used.
void CASound::OnPathChange() {
    m_currentPath = Text1252(recorderid::kPath);
}

void CASound::OnSliderDraw() {
    // Uses the length and rate of the last OnPlay: 1764000 bytes, slider at 250 and 176400 bytes
    // per second show 2.5 s. Before a first playback the length is 0 and so is the time shown.
    const double seconds =
        static_cast<double>(g_playFileLength) * 0.001 * Pos(recorderid::kPosition) / g_playBytesPerSecond;
    SetText(recorderid::kStatus, QString::asprintf("Position : %.1f s ", seconds));
}

void CASound::OnOK() {
    StopTimers();
    g_soundPlaying = 0;
    SetText(recorderid::kStatus, QString());
    HideWindow();
}

void CASound::OnCancel() {
    OnOK();
}

void CASound::OnTimer(unsigned id) {
    if (id == kRecordTimer) {
        const int seconds = RecordedSeconds();
        SetText(recorderid::kStatus, QString::asprintf("Enregistrement en cours : %d s", seconds));
        // The timer ticks every 50 ms, but m_blink lets the picture change only when the second
        // turns odd or even.
        if (seconds % 2 == 1 && m_blink == 1) {
            SetPicture(recorderid::kRecord, kBlinkPicture);
            m_blink = 2;
        } else if (seconds % 2 == 0 && m_blink == 2) {
            SetPicture(recorderid::kRecord, kRecordingPicture);
            m_blink = 1;
        }
        // g_soundRecording is 1 here, so OnRecord takes its stopping branch.
        if (seconds > kLongestRecordingSeconds) OnRecord();
        return;
    }
    if (id == kPlayTimer) {
        g_soundPlaying = 1;
        const uint64_t position = PlayPosition();
        SetText(recorderid::kStatus,
                QString::asprintf("Lecture en cours : %.1f s", static_cast<double>(position) / g_playBytesPerSecond));
        // In 64 bits: a position times 1000 passes 2^31 after twelve seconds of CD-quality sound.
        const int64_t length = std::max<int64_t>(1, g_playFileLength);
        // Byte 500000 of 1000000 gives 500; the limit of 999 keeps the end of the file within the
        // slider's range.
        SetPos(recorderid::kPosition,
               static_cast<int>(std::min<int64_t>(999, static_cast<int64_t>(position) * 1000 / length)));
        // The length is that of the whole file, WAV header included, so the end counts as reached
        // at 99.9 percent.
        if (static_cast<double>(position) / static_cast<double>(length) >= 0.999) {
            KillTimer(kPlayTimer);
            g_soundPlaying = 0;
        }
    }
}

void ResetAudioWindowState() {
    g_recordingsFolder.clear();
    g_recordingFileName = "Enreg1.wav";
    g_soundRecording = 0;
    g_soundPlaying = 0;
    g_playFileLength = 0;
    g_playBytesPerSecond = 1;
}

void InitRecordFolder() {
    g_recordingsFolder = platform::UserFilePath("Enregistrements");
    // The folder is created even when there is no recorder window to show it.
    QDir().mkpath(platform::FromCp1252(g_recordingsFolder));
    const std::string path = g_recordingsFolder + "/" + g_recordingFileName;
    if (!RecorderWindow) return;
    RecorderWindow->SetCurrentPath(path);
    RecorderWindow->SetText(recorderid::kStatus, QString());
    RecorderWindow->SetText1252(recorderid::kPath, path);
}

// Does nothing while a recording or playback runs. An empty path keeps the current file but still
// resets the slider and the folder. The path box is left to the caller.
void SetRecorderFile(const std::string& path) {
    if (!RecorderWindow || g_soundRecording || g_soundPlaying) return;
    RecorderWindow->KillTimer(CASound::kRecordTimer);
    RecorderWindow->KillTimer(CASound::kPlayTimer);
    g_soundPlaying = 0;
    RecorderWindow->SetPos(recorderid::kPosition, 0);
    if (!path.empty()) {
        g_recordingFileName = path;
        RecorderWindow->SetCurrentPath(path);
    }
    g_recordingsFolder.clear();
}

void PlayWaveInRecorder(const std::string& path) {
    if (!RecorderWindow) return;
    SetRecorderFile(path);
    RecorderWindow->SetText1252(recorderid::kPath, path);
    // OnPause and OnStop end what is running, a recording included, and put the slider at 0 so
    // that the new file plays from its beginning.
    RecorderWindow->OnPause();
    RecorderWindow->OnStop();
    // A note being played does not wait for the one before to end.
    RecorderWindow->SetCurrentPath(path);
    RecorderWindow->OnPlay();
}
