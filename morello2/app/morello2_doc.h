// CMorello2Doc and CChildFrame: one open text, read and written as RTF or plain text, in its document window.
#pragma once

#include "platform/system/file_reader.h"
#include "platform/ui/mdi.h"

#include <QString>

#include <cstdint>
#include <string>

class CMorello2View;

// The largest file the editor opens or restores: far above any pupil's text with pictures, and small enough that
// the rich-text reader never stalls the window for minutes or exhausts the memory.
inline constexpr std::uintmax_t kMaxOpenedFileBytes = 64ull * 1024 * 1024;

// Why the last CMorello2Doc::OnOpenDocument failed, as a French sentence for the user ("" after a success).
const QString& LastOpenFailure();
// The French sentence for a read that failed; the empty text for a read that succeeded.
QString ReadFailureText(platform::ReadError error);

class CMorello2Doc : public platform::ui::Document {
public:
    CMorello2Doc();
    ~CMorello2Doc() override;

    // Whether the file is read and written as RTF: ".rtf" anywhere in the lower-cased path.
    bool IsRtf() const { return m_rtf; }
    static bool PathIsRtf(const std::string& path1252);

    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    // Asks whether to save the text before the document closes; true lets it close. A cancelled or failed save
    // keeps the document open, so the text is never lost.
    bool SaveModified() override;
    // The save dialog "Save as RTF"; true when the text was written.
    bool SaveAsRtf();
    // Command 57602 "&Fermer": closes (asking first when the text changed), then writes the work backup.
    void CloseAndSaveWork();

    // The view of the document, or null.
    CMorello2View* GetView() const;

    // What the opened file held, streamed into the view by its first update.
    const std::string& PendingContent() const { return m_pending; }
    void ClearPendingContent() { m_pending.clear(); }

    // Writes the view's text to path as RTF or plain text by the document's flag; false when it failed.
    bool Serialize(const std::string& path1252);

private:
    bool m_rtf = true;
    std::string m_pending;
};

class CChildFrame : public platform::ui::ChildFrame {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);
    // The close box: a text that changed since it was last saved is not closed without asking.
    bool QueryClose() override;
};
