// A rich text on a QTextDocument, addressed as the suite addresses text: 1252 characters and "\r" ends.
#pragma once

#include "platform/richedit/formats.h"

#include <QObject>
#include <QPointer>
#include <QTextCursor>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QTextDocument;
class QImage;

namespace platform {

namespace richedit_detail {
class SlicedRtfWriter;
}

/// Flags of RichDocument::Find and RichEdit::FindText.
inline constexpr int kFindDown = 0x1;      ///< search towards the end (else towards the start)
inline constexpr int kFindWholeWord = 0x2; ///< the match must not touch a letter or digit on either side
inline constexpr int kFindMatchCase = 0x4; ///< compare exactly (else with the code page's case mapping)

/// What a read of RTF found, for callers that want to tell the user about a damaged file.
struct RtfReadReport {
    bool ok = true;         ///< false when the input was not RTF at all (then nothing was inserted)
    bool truncated = false; ///< groups were still open at the end of the input
    int skippedGroups = 0;  ///< destinations skipped as unknown
    int keptObjects = 0;    ///< pictures or objects kept as written, without a picture shown
    int pictures = 0;       ///< pictures shown
};

/// A document of the rich-text layer: a QTextDocument whose characters carry CharFormat and ParaFormat
/// records. Positions count one per character of code page 1252 (a character outside the BMP is one position)
/// and one per paragraph end ("\r"); hidden characters keep their positions. The document always ends with a
/// paragraph that has no "\r" of its own, so Length() does not count the last paragraph end.
/// Positions given to the functions below are clamped to [0, Length()]; an end of -1 means Length().
class RichDocument : public QObject {
    Q_OBJECT
public:
    /// A new empty document of its own.
    explicit RichDocument(QObject* parent = nullptr);
    /// Works on an existing Qt document (the control's); does not own it.
    explicit RichDocument(QTextDocument* document, QObject* parent = nullptr);
    ~RichDocument() override;

    QTextDocument* QtDocument() const { return m_doc; }

    /// Number of positions (characters and paragraph ends) of the text.
    int Length() const;
    /// Number of paragraphs (always at least 1).
    int ParagraphCount() const;

    /// The whole text in 1252: "\r" per paragraph end, "\v" per line break inside a paragraph, "\t" tabs,
    /// the placeholder byte for a character outside the code page and for an embedded picture or object.
    std::string Text() const;
    /// The text of [start, end).
    std::string TextRange(int start, int end) const;
    /// The character at pos in 1252 (as Text() gives it), or 0 outside the text.
    char CharAt(int pos) const;
    /// The same range as Unicode (paragraph ends as "\r", line breaks as "\v").
    QString TextRangeUnicode(int start, int end) const;

    /// Replaces the whole content by plain 1252 text ("\r\n", "\r" and "\n" end paragraphs, "\v" breaks a
    /// line) in the default character format. Clears the undo history and the modify flag.
    void SetText(std::string_view text1252);
    /// The same from Unicode text, which keeps every character (a text file read as UTF-8).
    void SetTextUnicode(const QString& text);
    /// Replaces [start, end) by plain 1252 text. The new text takes the format of the first replaced
    /// character (of the insertion point when the range is empty); new paragraphs take the format of the
    /// paragraph they are inserted in. Returns false, changing nothing, when the range touches protected
    /// text and respectProtection is set. When canUndo is false the change is not recorded for undo (Qt's
    /// undo history is then emptied, as edits without undo record invalidate it).
    bool ReplaceRange(int start, int end, std::string_view text1252, bool canUndo = true,
                      bool respectProtection = true);
    /// Same with Unicode text (paragraph ends as "\r", "\n" or U+2029).
    bool ReplaceRangeUnicode(int start, int end, const QString& text, bool canUndo = true,
                             bool respectProtection = true);

    /// Makes [start, end), a run of the character c, count characters long, leaving the document as
    /// ReplaceRange(start, end, count times c) would (the run takes the format of its first character; a run
    /// that touches protected text is refused and false returned), but by inserting or removing at the run's
    /// end only, which costs a fraction of replacing it: widening every gap between the words of a book.
    /// Cursors inside the run stay where they are. A range that is not such a run is given to ReplaceRange.
    bool ResizeRun(int start, int end, char c, int count);

    /// True when an edit of [start, end) would change protected text: a character of the range is protected,
    /// or, for an empty range, the characters on both sides are.
    bool IsProtected(int start, int end) const;

    /// The character format of [start, end): mask names the attributes that are the same over the whole range.
    /// An empty range gives the format at the insertion point (the character before it; the first character
    /// of its paragraph at the start of a paragraph).
    CharFormat GetCharFormat(int start, int end) const;
    /// The format of the character at pos (mask kCfmAll).
    CharFormat CharFormatAt(int pos) const;
    /// Gives [start, end) the attributes that format's mask names; the others stay as they are. Paragraph
    /// ends inside the range take them too, so typing in an empty paragraph continues in that format. Inside a
    /// format batch the change is noted and written when the batch ends.
    void SetCharFormat(int start, int end, const CharFormat& format);

    /// Formatting a whole text range by range: between BeginFormatBatch and the last EndFormatBatch,
    /// SetCharFormat only notes its change, and the notes are written together when the batch ends, in text
    /// order, one write per run of one resulting format (the cost of a write grows with the document, so a
    /// treatment that formats a book word by word pays it once per run instead of once per call and per
    /// fragment touched). Every character ends exactly as the same calls made one by one would leave it, the
    /// changes given in any order and over one another. GetCharFormat and CharFormatAt see the changes not
    /// written yet; everything else that needs the written formats or changes the text (an edit, a paragraph
    /// format, the default format, RTF, a layout flush, undo and redo of the control) writes them first. Calls
    /// nest. Code that reads the Qt document itself calls FlushFormatBatch first.
    void BeginFormatBatch();
    void EndFormatBatch();
    /// Writes the changes noted so far; the batch goes on.
    void FlushFormatBatch() const;
    /// The same for a long text while layout is deferred: the writes go a part at a time, each part laid out
    /// before betweenParts runs (it lets the waiting events through), so the layout of a text formatted all over
    /// never holds the window up at once. When betweenParts closes the document (it is deleted) or gives it a new
    /// text, the writes stop there and this returns false; when it changes the text, the writes left move with the
    /// text and leave out what the change touched.
    bool FlushFormatBatchInParts(const std::function<void()>& betweenParts);
    bool InFormatBatch() const { return m_batchDepth > 0; }
    /// The scope of a format batch.
    class FormatBatch {
    public:
        explicit FormatBatch(RichDocument& doc) : m_doc(doc) { m_doc.BeginFormatBatch(); }
        ~FormatBatch() { m_doc.EndFormatBatch(); }
        FormatBatch(const FormatBatch&) = delete;
        FormatBatch& operator=(const FormatBatch&) = delete;

    private:
        RichDocument& m_doc;
    };

    /// Each run of one character format in [start, end), paragraph ends left out, in order: its start and end and
    /// its format as GetCharFormat gives it. One walk over the text, for a change that must look at all of it.
    void ForEachCharFormatRun(int start, int end, const std::function<void(int, int, const CharFormat&)>& fn) const;

    /// The default character format: what new text and a new document start with (mask kCfmAll).
    const CharFormat& DefaultCharFormat() const { return m_defaultFormat; }
    /// Changes the default format (the attributes of the mask). The text keeps its own formats.
    void SetDefaultCharFormat(const CharFormat& format);

    /// The paragraph format of the paragraphs touched by [start, end) (the paragraph of start when empty);
    /// mask names the attributes that are the same in all of them.
    ParaFormat GetParaFormat(int start, int end) const;
    /// Gives the paragraphs touched by [start, end) the attributes of format's mask. A range that ends just
    /// after a paragraph end does not touch the next paragraph.
    void SetParaFormat(int start, int end, const ParaFormat& format);

    /// Position of the first character of paragraph i, and the paragraph holding pos.
    int ParagraphStart(int paragraph) const;
    int ParagraphFromPosition(int pos) const;

    /// Searches text from start towards end (start > end, or no kFindDown, searches backwards from start);
    /// returns the position of the match or -1. Paragraph ends match "\r"; hidden text is searched too.
    int Find(std::string_view text1252, int start, int end, int flags) const;
    /// Every match of text in the whole document, in order and not overlapping (each search goes on after the
    /// match before), with the flags of Find (kFindDown is implied). One pass over the text, so replacing all
    /// the matches of a long text stays linear.
    std::vector<int> FindAll(std::string_view text1252, int flags) const;

    /// Inserts a picture (one position) at pos; the picture keeps its original bytes for saving when
    /// given (format "png", "jpeg" or "bmp"). Sizes in twips; 0 uses the image's own size.
    void InsertPicture(int pos, const QImage& image, int widthTwips = 0, int heightTwips = 0,
                       const QByteArray& original = {}, const QByteArray& format = {});
    /// True when [start, end) holds an embedded picture or object.
    bool HasObject(int start, int end) const;

    /// Document positions to Qt's positions and back (Qt counts a character outside the BMP twice).
    int ToQt(int pos) const;
    int FromQt(int qtPos) const;

    /// Defers layout and change signals: formatting between BeginDeferred and EndDeferred is laid out once, at
    /// the last EndDeferred, and is one undo step. Calls nest.
    void BeginDeferred();
    /// As BeginDeferred, but what is done until EndDeferred joins the last undo step instead of making one of its
    /// own: text that only goes with the user's last edit (shown until the next key) never comes back by itself
    /// when that edit is undone or redone.
    void BeginDeferredInLastStep();
    void EndDeferred();
    bool IsDeferred() const { return m_deferDepth > 0; }
    /// Lays out what was deferred so far and goes on deferring (for queries that need the layout).
    void FlushDeferred();

    /// RTF of [start, end) (the whole document by default), as written by our writer.
    std::string ToRtf(int start = 0, int end = -1) const;
    /// A count that grows at every change of the text, of its formats and of the default format.
    int ChangeCount() const { return m_changeCount; }
    /// Replaces the whole content by an RTF text. Input that does not start like RTF is refused
    /// (report.ok false) and the content is kept. Clears the undo history and the modify flag.
    RtfReadReport LoadRtf(std::string_view rtf);
    /// The same for a long text, read and laid out a part at a time (about partTime of reading each, and about
    /// twice that of layout), with betweenParts run before the first part and between two parts to let the waiting
    /// events through: the text grows at its end, and ends exactly as LoadRtf leaves it. betweenParts must not
    /// change the document; when it closes it, the reading stops there (the document is gone). A deferred document
    /// is read at once.
    RtfReadReport LoadRtfInParts(std::string_view rtf, const std::function<void()>& betweenParts,
                                 std::chrono::milliseconds partTime = std::chrono::milliseconds(4));
    /// True while LoadRtfInParts reads: the text is not whole yet.
    bool IsLoading() const { return m_loading; }
    /// Inserts an RTF text in place of [start, end); returns what the reader found. The inserted text's end
    /// position is returned through insertedEnd when given.
    RtfReadReport InsertRtf(int start, int end, std::string_view rtf, int* insertedEnd = nullptr);

    /// The text as a plain-text file in 1252: each paragraph end written as "\r\n".
    std::string ToPlainText() const;
    /// Replaces the content by a plain 1252 text file ("\r\n", "\r" or "\n" end paragraphs).
    void LoadPlainText(std::string_view text1252);

private:
    void Connect();
    void OnContentsChange(int from, int removed, int added);
    void RebuildSurrogates();
    bool ReplaceQt(int qs, int qe, const QString& text, bool canUndo);
    QTextCharFormat InsertionFormat(int qtPos) const;
    QTextCharFormat ReplacementFormat(int qs, int qe) const;
    QTextCharFormat WithChange(const QTextCharFormat& from, const CharFormat& change) const;
    struct PendingFormats;
    template <typename Fn> void ForEachShownRun(int qs, int qe, bool withEnds, Fn&& fn) const;
    void DropFormatBatch();
    bool WriteFormatBatch(const std::function<void()>* betweenParts) const;
    struct Write;
    struct TextChange;
    static std::vector<Write> MovedWrites(const std::vector<Write>& writes, const TextChange& change);

    QTextDocument* m_doc = nullptr;
    bool m_ownsDoc = false;
    CharFormat m_defaultFormat;
    std::vector<int> m_surrogates; // Qt positions of the high half of each surrogate pair, ascending
    int m_deferDepth = 0;
    QTextCursor m_deferCursor;
    // Undo commands on Qt's stack when the deferred edit block was opened: more at a flush means the block holds
    // changes, and the block reopened after the flush must join them to stay one undo step.
    int m_deferUndoBase = 0;
    bool m_deferJoinsLastStep = false;
    int m_batchDepth = 0;
    mutable std::unique_ptr<PendingFormats> m_pending; // the changes of the format batch not written yet
    int m_batchDrops = 0;                              // how many times a new text dropped the batch's notes
    int m_changeCount = 0;
    bool m_loading = false;
};

/// The RTF of a whole document, what ToRtf() gives, written a part at a time by a caller that lets the event loop
/// run between the parts (a backup of a long text that must not hold the window up). A change of the document
/// between two parts starts the writing again from the beginning, so the RTF is always that of the document as it
/// stood through one writing; nothing is written while the document is in the middle of a change (its layout
/// deferred or its formats batched: a treatment that lets events run).
class RtfInParts {
public:
    explicit RtfInParts(RichDocument& document);
    ~RtfInParts();
    RtfInParts(const RtfInParts&) = delete;
    RtfInParts& operator=(const RtfInParts&) = delete;

    /// Writes on until the deadline (a paragraph at least); true once the RTF is whole (and the document unchanged
    /// since). False, writing nothing, when the document is gone or in the middle of a change.
    bool Step(std::chrono::steady_clock::time_point deadline);
    /// The RTF, once a Step said it is whole; empty otherwise.
    std::string Take();
    /// False once the document was destroyed.
    bool DocumentAlive() const { return !m_doc.isNull(); }
    /// How often a change of the document made the writing start again (a key typed does not: the writing
    /// goes on from the paragraph changed).
    int Restarts() const { return m_restarts; }

private:
    QPointer<RichDocument> m_doc;
    std::unique_ptr<richedit_detail::SlicedRtfWriter> m_writer;
    QMetaObject::Connection m_watch;
    int m_seenChange = 0;
    int m_changesFollowed = 0; // the changes of its contents told since the writer started
    int m_restarts = 0;
    bool m_done = false;
};

} // namespace platform
