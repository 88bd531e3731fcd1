// The view's file commands: open a text or RTF file, bring in a PDF's text at the caret, save as RTF or text,
// and save or open a project (its RTF text and its settings file).
#include "penwick/app/penwick_app.h"
#include "penwick/app/penwick_view.h"
#include "penwick/app/suggestion_engine.h"
#include "penwick/app/suggestion_windows.h"
#include "penwick/documents/project_file.h"
#include "penwick/reading/speech_settings_dialog.h"
#include "penwick/sounds/colouring.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/outside_programs.h"
#include "platform/system/process.h"
#include "platform/ui/dialog_service.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextCodec>

namespace penwick {

namespace {

constexpr int kPdfTextTimeoutMs = 120000;
constexpr std::uintmax_t kMaxOpenedFileBytes = 64u << 20;
const char* const kTextFilter = "  *.txt;  *.rtf |*.txt;*.rtf|Tous les fichiers (*.*)|*.*||";
const char* const kPdfFilter = "fichiers pdf ( *.pdf )|*.pdf|Tous les fichiers (*.*)|*.*||";

std::string g_documentPath; // the path of the last file chosen in a dialog (1252)
std::string g_documentName;

QString Q(const std::string& text1252) {
    return platform::FromCp1252(text1252);
}

void RememberChosen(const QString& path) {
    g_documentPath = platform::ToCp1252(path);
    g_documentName = platform::ToCp1252(QFileInfo(path).fileName());
}

// A text, a project or a PDF's text: a regular file of at most 64 MB. A folder, a pipe (never waited on) or
// anything larger is not opened.
bool ReadWholeFile(const QString& path, QByteArray& bytes) {
    const platform::FileRead read =
        platform::ReadWholeFile(std::filesystem::path(QFile::encodeName(path).toStdString()), kMaxOpenedFileBytes);
    if (!read.ok()) return false;
    bytes = QByteArray(read.bytes.data(), static_cast<int>(read.bytes.size()));
    return true;
}

// Writes a file whole or not at all: a failed write leaves the former file as it was.
bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// A plain text in 1252: UTF-8 when it is valid UTF-8 (a byte-order mark dropped), else 1252 as it stands.
std::string TextAs1252(const QByteArray& bytes) {
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0) {
        QString clean = text;
        if (clean.startsWith(QChar(0xFEFF))) clean.remove(0, 1);
        return platform::ToCp1252(clean);
    }
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void CannotOpen(const QString& path) {
    platform::ui::Warning(QStringLiteral("Le fichier %1 ne peut pas être ouvert.").arg(path));
}

void CannotWrite(const QString& path) {
    platform::ui::Warning(QStringLiteral("Le fichier %1 ne peut pas être enregistré.").arg(path));
}

} // namespace

// The text of a PDF through pdftotext, written into a private temporary folder (never beside the PDF, where a
// file of the user's may have the same name) and read once the program has ended. Empty when there is none.
static bool PdfText(const QString& pdfPath, std::string& text1252) {
    const auto program = platform::FindOutsideProgram("pdftotext.exe");
    if (!program) {
        platform::ui::Warning(QStringLiteral("Le programme pdftotext n'est pas installé : le fichier %1 ne peut pas "
                                             "être converti.")
                                  .arg(QFileInfo(pdfPath).fileName()));
        return false;
    }
    QTemporaryDir folder;
    if (!folder.isValid()) return false;
    const QString output = folder.filePath(QStringLiteral("texte.txt"));
    platform::RunRequest request;
    request.program = program->program;
    request.arguments = program->arguments;
    for (const char* option : {"-enc", "UTF-8"})
        request.arguments.push_back(option);
    request.arguments.push_back(platform::ToCp1252(pdfPath));
    request.arguments.push_back(platform::ToCp1252(output));
    request.timeoutMs = kPdfTextTimeoutMs;
    const platform::ProcessResult result = platform::Processes().Run(request);
    QByteArray bytes;
    if (!result.started || !result.finished || result.exitCode != 0 || !ReadWholeFile(output, bytes)) {
        platform::ui::Warning(
            QStringLiteral("Le fichier %1 n'a pas pu être converti en texte.").arg(QFileInfo(pdfPath).fileName()));
        return false;
    }
    // pdftotext ends each page with a form feed.
    bytes.replace('\f', "\n");
    text1252 = TextAs1252(bytes);
    return true;
}

void CMorello2View::ImportPdfAsText(const std::string& path) {
    const QString qpath = Q(path);
    switch (ImportKindOf(path)) {
    case ImportKind::Pdf: {
        std::string text;
        if (!PdfText(qpath, text)) return;
        if (text.find_first_not_of(" \n\r\t") == std::string::npos) {
            platform::ui::Warning(
                QStringLiteral("Le fichier %1 ne contient pas de texte.").arg(QFileInfo(qpath).fileName()));
            return;
        }
        // The PDF's text goes in at the caret, in place of the selection: the pupil's text stays.
        ReplaceSel(text);
        return;
    }
    case ImportKind::Rtf: {
        QByteArray bytes;
        if (!ReadWholeFile(qpath, bytes)) return CannotOpen(qpath);
        StreamInRtf(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        return;
    }
    case ImportKind::Text: {
        QByteArray bytes;
        if (!ReadWholeFile(qpath, bytes)) return CannotOpen(qpath);
        StreamInText(TextAs1252(bytes));
        return;
    }
    }
}

bool CMorello2View::SaveRtf(const std::string& path) {
    RemoveShownCompletion(); // the end of a suggestion shown after the caret is not the pupil's text
    const std::string rtf = StreamOutRtf();
    if (!WriteWholeFile(Q(path), QByteArray(rtf.data(), static_cast<int>(rtf.size())))) return false;
    SetModify(false);
    return true;
}

bool CMorello2View::LoadRtfWithRetry(const std::string& path) {
    QByteArray bytes;
    if (!ReadWholeFile(Q(path), bytes)) return false;
    StreamInRtf(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    return true;
}

bool CMorello2View::LetTextGo() {
    if (!GetModify() || GetTextLength() == 0) return true;
    switch (platform::ui::MessageBox(QStringLiteral("Le texte a été modifié. Voulez-vous l'enregistrer ?"),
                                     QStringLiteral("Editeur Penwick"), platform::ui::MessageButtons::YesNoCancel,
                                     platform::ui::MessageIcon::Question)) {
    case platform::ui::Answer::Yes:
        return SaveAsRtf();
    case platform::ui::Answer::No:
        return true;
    default:
        return false;
    }
}

void CMorello2View::OnCloseEditor() {
    if (!LetTextGo()) return; // the editor stays open with the pupil's text
    StopReading();
    m_editorOpen = 0;
    SetText("");
    if (m_frame) m_frame->hide();
    g_typedWord.clear();
    ResetSuggestionContext();
    // The suggestions that followed the editor follow the other applications again; suggestions that were off
    // stay off.
    if (m_suggestionState != kOff) ToggleSuggestions();
}

void CMorello2View::OnOpenTextOrRtf() {
    if (!LetTextGo()) return;
    const QString path = platform::ui::GetOpenFileName(QString(), QString::fromUtf8(kTextFilter));
    if (path.isEmpty()) return;
    RememberChosen(path);
    ImportPdfAsText(platform::ToCp1252(path));
}

void CMorello2View::OnOpenPdfAsText() {
    const QString path = platform::ui::GetOpenFileName(QString(), QString::fromUtf8(kPdfFilter));
    if (path.isEmpty()) return;
    RememberChosen(path);
    ImportPdfAsText(platform::ToCp1252(path));
}

void CMorello2View::OnSaveAsRtf() {
    SaveAsRtf();
}

bool CMorello2View::SaveAsRtf() {
    const QString path = platform::ui::GetSaveFileName(
        QString(), QStringLiteral(" Fichier RTF  (*.rtf)|*.rtf|Tous les fichiers (*.*)|*.*||"), QStringLiteral("rtf"));
    if (path.isEmpty()) return false;
    if (SaveRtf(platform::ToCp1252(path))) return true;
    CannotWrite(path);
    return false;
}

void CMorello2View::OnSaveAsText() {
    const QString path = platform::ui::GetSaveFileName(QString(), QString(), QString());
    if (path.isEmpty()) return;
    RemoveShownCompletion();
    // Plain text is written in UTF-8, which every program of this desktop reads.
    if (!WriteWholeFile(path, StreamOutUnicodeText().toUtf8()))
        CannotWrite(path);
    else
        SetModify(false);
}

ProjectSettings CMorello2View::CurrentProjectSettings() const {
    ProjectSettings s;
    for (size_t i = 0; i < s.syllableColours.size(); ++i)
        s.syllableColours[i] = m_configuration.syllableColours[i];
    s.doubleLineSpacing = g_layoutOptions.doubleLineSpacing;
    s.doubleSpaces = g_layoutOptions.doubleSpaces;
    s.lineNumbering = g_layoutOptions.lineNumbering;
    s.followText = m_configuration.followText;
    s.ratePosition = m_configuration.speedPosition;
    s.letterPausePosition = m_configuration.spellingSpeedPosition;
    s.volumePosition = m_configuration.volumePosition;
    s.voiceIndex = m_configuration.voiceLine;
    s.fiveSuggestions = m_fiveSuggestions;
    s.suggestionListLayout = m_suggestionListLayout;
    for (int j = 1; j <= kComplexSoundCount; ++j) {
        s.soundStored[j] = g_complexSoundStored[j];
        s.soundChecked[j] = g_complexSoundChoice[j];
    }
    return s;
}

void CMorello2View::ApplyProjectSettings(const ProjectSettings& s) {
    for (size_t i = 0; i < s.syllableColours.size(); ++i)
        m_configuration.syllableColours[i] = s.syllableColours[i];
    // Line spacing and numbering are formats: applying them again changes nothing. The doubled blanks are in
    // the stored text already, so only the box follows (doubling them again would change the pupil's text at
    // every opening).
    SetDoubleLineSpacing(s.doubleLineSpacing != 0);
    SetLineNumbering(s.lineNumbering != 0);
    g_layoutOptions.doubleSpaces = s.doubleSpaces != 0;
    m_configuration.followText = s.followText != 0;
    m_configuration.speedPosition = std::clamp(s.ratePosition, 0, 20);
    m_configuration.spellingSpeedPosition = std::clamp(s.letterPausePosition, 0, 10);
    m_configuration.volumePosition = std::clamp(s.volumePosition, 0, 100);
    if (s.voiceIndex >= 0 && s.voiceIndex < VoiceCount())
        SelectVoice(s.voiceIndex, 0);
    else
        ApplySpeechRateAndVolume();
    m_fiveSuggestions = s.fiveSuggestions != 0;
    if (s.suggestionListLayout == 5 || s.suggestionListLayout == 10) m_suggestionListLayout = s.suggestionListLayout;
    if (CDialogDC* dc = SuggestionConfig()) dc->SetCheck(CDialogDC::kLimitFive, m_fiveSuggestions != 0);
    for (int j = 1; j <= kComplexSoundCount; ++j) {
        g_complexSoundStored[j] = s.soundStored[j] != 0;
        g_complexSoundChoice[j] = s.soundChecked[j] != 0;
    }
    if (auto* dialog = findChild<DialogSynt*>(QString(), Qt::FindDirectChildrenOnly)) dialog->Refresh();
}

bool CMorello2View::SaveProject(const std::string& path) {
    if (!SaveRtf(ProjectTextPath(path))) return false;
    const std::vector<char> bytes = WriteProjectSettings(CurrentProjectSettings());
    return WriteWholeFile(Q(path), QByteArray(bytes.data(), static_cast<int>(bytes.size())));
}

bool CMorello2View::OpenProject(const std::string& path) {
    if (!LoadRtfWithRetry(ProjectTextPath(path))) return false;
    QByteArray bytes;
    if (!ReadWholeFile(Q(path), bytes)) return true; // the text came; nothing else is applied
    ProjectSettings settings = CurrentProjectSettings();
    ReadProjectSettings(std::vector<char>(bytes.begin(), bytes.end()), settings);
    ApplyProjectSettings(settings);
    return true;
}

void CMorello2View::OnSaveProject() {
    const QString path = platform::ui::GetSaveFileName(
        QString(), QStringLiteral("Fichiers CM  (*.cm)|*.cm|Tous les fichiers (*.*)|*.*||"), QStringLiteral("cm"));
    if (path.isEmpty()) return;
    if (!SaveProject(platform::ToCp1252(path))) CannotWrite(path);
}

void CMorello2View::OnOpenProject() {
    if (!LetTextGo()) return;
    const QString path = platform::ui::GetOpenFileName(
        QString(), QStringLiteral("Fichiers projet (*.cm)|*.cm|Tous les fichiers (*.*)|*.*||"));
    if (path.isEmpty()) return;
    RememberChosen(path);
    if (!OpenProject(platform::ToCp1252(path))) CannotOpen(Q(ProjectTextPath(platform::ToCp1252(path))));
}

bool CMorello2View::OnDocumentCommand(int id) {
    switch (id) {
    case doccmd::kOpenTextOrRtf:
        OnOpenTextOrRtf();
        return true;
    case doccmd::kOpenPdfAsText:
        OnOpenPdfAsText();
        return true;
    case doccmd::kOpenProject:
        OnOpenProject();
        return true;
    case doccmd::kSaveProject:
        OnSaveProject();
        return true;
    case doccmd::kSaveAsText:
        OnSaveAsText();
        return true;
    case doccmd::kSaveAsRtf:
        OnSaveAsRtf();
        return true;
    case viewcmd::kOpenUrl:
        OnOpenUrl();
        return true;
    default:
        return false;
    }
}

} // namespace penwick
