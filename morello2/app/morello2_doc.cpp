// CMorello2Doc and CChildFrame: opening by the RTF flag, the save question and the save dialog.
#include "morello2/app/morello2_doc.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/editor_rules.h"
#include "morello2/app/helpers.h"
#include "morello2/app/morello2_view.h"
#include "morello2/documents/document_services.h"
#include "morello2/frame/main_frame.h"
#include "morello2/speech/reading_state.h"
#include "platform/system/clipboard.h"
#include "platform/system/cp1252.h"
#include "platform/system/paths.h"
#include "platform/system/safe_file.h"
#include "platform/ui/dialog_service.h"

#include <QTimer>

#include <algorithm>

namespace {

// Reason for the latest refusal by OnOpenDocument, which empties it at the start of each attempt.
// The start-up code reads it right after a failed open, before another file can replace it.
QString g_lastOpenFailure;

// Leading blanks, tabs and line breaks are skipped, then five characters must match: in
// "\r\n{\rtf1" the search stops at index 2 and the comparison succeeds. Blank content gives npos
// and counts as not RTF.
bool LooksLikeRtfText(const std::string& content) {
    const std::size_t start = content.find_first_not_of(" \t\r\n");
    return start != std::string::npos && content.compare(start, 5, "{\\rtf") == 0;
}

} // namespace

const QString& LastOpenFailure() {
    return g_lastOpenFailure;
}

QString ReadFailureText(platform::ReadError error) {
    switch (error) {
    case platform::ReadError::None:
        return {};
    case platform::ReadError::Missing:
        return QString::fromUtf8("Le fichier est introuvable.");
    case platform::ReadError::NotRegularFile:
        return QString::fromUtf8("Ce nom ne désigne pas un fichier (c'est un dossier, un tube ou un périphérique).");
    case platform::ReadError::TooBig:
        // The limit is divided as a whole number, so a part of a megabyte is dropped from the
        // figure shown.
        return QString::fromUtf8("Le fichier est trop volumineux (plus de %1 Mo).")
            .arg(kMaxOpenedFileBytes / (1024 * 1024));
    case platform::ReadError::Unreadable:
        return QString::fromUtf8("Le fichier ne peut pas être lu.");
    }
    // Reached only by a value outside the cases above, which then gives no reason, as None does.
    return {};
}

CMorello2Doc::CMorello2Doc() {
    // Closing runs after the command, so the document is not destroyed inside its own handler.
    OnCommand(platform::ui::kIdFileClose, [this] {
        platform::ui::MdiFrame* frame = Frame();
        if (!frame) return;
        // The frame is the timer's context, so the call is dropped if the frame is destroyed
        // first. The document may also go before the timer fires, so its pointer is only compared
        // with the frame's current list until it is found there.
        QTimer::singleShot(0, frame, [frame, document = this] {
            const auto documents = frame->Documents();
            if (std::find(documents.begin(), documents.end(), document) != documents.end())
                static_cast<CMorello2Doc*>(document)->CloseAndSaveWork();
        });
    });
}

CMorello2Doc::~CMorello2Doc() {
    WriteLog(g_debugLogPath, "kill doc view\n");
    if (g_readingBarBusy) {
        // A dictation was running into this document: its clipboard hand-over ends with it.
        g_readingBarBusy = 0;
        ClearClipboard();
    }
}

// Case is folded first, so "LETTRE.RTF" counts; a match anywhere in the path is enough.
bool CMorello2Doc::PathIsRtf(const std::string& path1252) {
    return platform::ToLower1252(path1252).find(".rtf") != std::string::npos;
}

// Reads and checks the file but does not fill a view: the bytes wait in m_pending. A refusal
// leaves its reason in g_lastOpenFailure and m_pending as it was, though m_rtf already follows the
// new path. An empty .rtf file is accepted.
bool CMorello2Doc::OnOpenDocument(const QString& path) {
    const std::string path1252 = platform::ToCp1252(path);
    m_rtf = PathIsRtf(path1252);
    g_lastOpenFailure.clear();
    platform::FileRead read = platform::ReadWholeFile1252(path1252, kMaxOpenedFileBytes);
    if (!read.ok()) {
        g_lastOpenFailure = ReadFailureText(read.error);
        TraceLine(FormatText("file not opened (%s) : %s", platform::ReadErrorText(read.error), path1252.c_str()));
        return false;
    }
    // A file named .rtf that is not RTF (another program's file, a damaged copy) is not opened as an empty text.
    if (m_rtf && !read.bytes.empty() && !LooksLikeRtfText(read.bytes)) {
        g_lastOpenFailure = QString::fromUtf8("Ce n'est pas un fichier RTF.");
        TraceLine(FormatText("file not opened (not RTF) : %s", path1252.c_str()));
        return false;
    }
    m_pending = std::move(read.bytes);
    // A save of this file that was ended between its write and its rename left a hidden copy beside it.
    if (const int removed = platform::RemoveStaleTemporaries(platform::PathFrom1252(path1252)); removed > 0)
        TraceLine(FormatText("unfinished save copies removed : %d", removed));
    return true;
}

// The format follows m_rtf, not the extension of the path given, so a caller that changes the
// format must set the flag first. Without a view there is no text to write and the save fails.
bool CMorello2Doc::Serialize(const std::string& path1252) {
    CMorello2View* view = GetView();
    if (!view) return false;
    return m_rtf ? view->SaveRtfFile(path1252) : view->SaveTextFile(path1252);
}

bool CMorello2Doc::OnSaveDocument(const QString& path) {
    return Serialize(platform::ToCp1252(path));
}

// Gives the first view of the editor's type, or null when there is none, which callers have to
// test.
CMorello2View* CMorello2Doc::GetView() const {
    for (platform::ui::View* view : Views())
        if (auto* edit = dynamic_cast<CMorello2View*>(view)) return edit;
    return nullptr;
}

// True means the document may close. Without a view the question is asked whatever the document's
// own flag says.
bool CMorello2Doc::SaveModified() {
    // A text saved as it stands is closed without a question.
    if (CMorello2View* view = GetView(); view && !view->GetModify() && !IsModified()) return true;
    const QString text = QStringLiteral("\nVoulez vous enregistrer le document  %1  avant de le fermer ? \n")
                             .arg(PathName().isEmpty() ? Title() : PathName());
    const auto answer = platform::ui::MessageBox(text, QString(), platform::ui::MessageButtons::YesNo,
                                                 platform::ui::MessageIcon::Question);
    // Any answer but Yes lets the close go on without saving.
    if (answer != platform::ui::Answer::Yes) return true;
    // A save that was cancelled or failed keeps the document open: closing now would lose the text.
    return SaveAsRtf();
}

bool CMorello2Doc::SaveAsRtf() {
    platform::ui::FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save as RTF");
    request.filter = QStringLiteral("RTF Files(*.rtf)|*.rtf|");
    request.defaultExtension = QStringLiteral("rtf");
    request.confirmOverwrite = true;
    request.initialName = PathName();
    const std::string bag = SchoolBagFolder(g_appFolder);
    if (!bag.empty()) request.initialFolder = platform::FromCp1252(bag);
    const QStringList chosen = platform::ui::Dialogs().ShowFileDialog(request);
    if (chosen.isEmpty() || chosen.front().isEmpty()) return false;
    const QString path = platform::ui::WithDefaultExtension(chosen.front(), request.defaultExtension);
    // Set before OnSaveDocument, because Serialize picks the writer from it. The flag can only be
    // turned on here: a plain text saved as "a.rtf" becomes RTF, while an RTF document saved as
    // "a.txt" is still written as RTF.
    m_rtf = PathIsRtf(platform::ToCp1252(path)) || m_rtf;
    if (!OnSaveDocument(path)) {
        QString text = QStringLiteral("Le fichier %1 n'a pas pu être enregistré.").arg(path);
        if (!LastWriteFailure().isEmpty()) text += QLatin1Char('\n') + LastWriteFailure();
        platform::ui::Warning(text);
        return false;
    }
    // Reached only after a successful write. The view and the document each keep a modified flag,
    // and SaveModified tests both, so both are cleared.
    SetPathName(path, true);
    if (CMorello2View* view = GetView()) view->SetModify(false);
    SetModified(false);
    return true;
}

void CMorello2Doc::CloseAndSaveWork() {
    CMorello2View* view = GetView();
    // Read before the close, which may take the view away.
    const bool changed = view && view->GetModify();
    // A refused close returns here, so SaveAllWork does not run for a document that stays open.
    // Without a frame there is nothing to close and the work is saved directly.
    if (Frame() && !Frame()->CloseDocument(this, changed)) return;
    SaveAllWork();
}

CChildFrame::CChildFrame(QWidget* parent) : platform::ui::ChildFrame(parent) {}

// Only the view's flag decides whether SaveModified is called. A changed view that has no document
// closes without a question, since there is nothing to save through.
bool CChildFrame::QueryClose() {
    auto* view = dynamic_cast<CMorello2View*>(GetView());
    if (!view || !view->GetModify()) return true;
    auto* document = view->GetDocument();
    return !document || document->SaveModified();
}
