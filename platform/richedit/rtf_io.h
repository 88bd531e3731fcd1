// Internal: our RTF reader and writer on a QTextDocument, and the embedded pictures they share.
#pragma once

#include "platform/richedit/formats.h"
#include "platform/richedit/rich_document.h"

#include <QByteArray>
#include <QTextCursor>
#include <QTextListFormat>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

class QImage;
class QTextBlock;
class QTextDocument;

namespace platform::richedit_detail {

/// True when the text starts (after blanks) with "{\rtf".
bool LooksLikeRtf(std::string_view rtf);

/// Reads RTF and inserts its text at the cursor (which has no selection). With wholeDocument the last
/// paragraph takes the RTF's paragraph format too (when loading a file); otherwise it keeps the format of
/// the paragraph it lands in. Never throws; damaged input keeps what could be read.
RtfReadReport ReadRtfAt(std::string_view rtf, QTextCursor& cursor, const CharFormat& defaultFormat, bool wholeDocument);

/// ReadRtfAt a part at a time: each Step reads on until the deadline (it looks at the clock every few dozen
/// tokens) and is true once the input is read; Finish then ends the text as ReadRtfAt does and gives its report.
/// The document may be laid out and looked at between the parts, but changed only by this reader.
class RtfReaderInParts {
public:
    RtfReaderInParts(std::string_view rtf, QTextCursor& cursor, const CharFormat& defaultFormat, bool wholeDocument);
    ~RtfReaderInParts();
    RtfReaderInParts(const RtfReaderInParts&) = delete;
    RtfReaderInParts& operator=(const RtfReaderInParts&) = delete;
    bool Step(std::chrono::steady_clock::time_point deadline);
    RtfReadReport Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// Writes [qtStart, qtEnd) of a document (Qt positions) as RTF.
std::string WriteRtf(const QTextDocument& doc, int qtStart, int qtEnd, const CharFormat& defaultFormat);

/// WriteRtf a part at a time: each Step writes on until the deadline (a paragraph at least) and is true once
/// everything is written; Take then gives exactly what WriteRtf gives of the document as it is then, provided
/// every change between the parts was told to Changed (the caller starts a new writer when Changed is false).
class SlicedRtfWriter {
public:
    SlicedRtfWriter(const QTextDocument& doc, int qtStart, int qtEnd, const CharFormat& defaultFormat);
    ~SlicedRtfWriter();
    SlicedRtfWriter(const SlicedRtfWriter&) = delete;
    SlicedRtfWriter& operator=(const SlicedRtfWriter&) = delete;
    bool Step(std::chrono::steady_clock::time_point deadline);
    std::string Take();
    /// The document changed (Qt positions, as its contentsChange tells): true when the writing goes on, from
    /// the paragraph before the change when that one was written; false when it must start again (a whole
    /// document only; a change that reorders the font or colour tables; lists, tables, shaded paragraphs).
    bool Changed(int from, int removed, int added);

private:
    struct State;
    std::unique_ptr<State> m_state;
    bool m_done = false;
};

/// Inserts a picture (or a kept object when rawRtf is given) at the cursor, in the cursor's char format.
void InsertImageAt(QTextCursor& cursor, const QImage& image, int widthTwips, int heightTwips,
                   const QByteArray& original, const QByteArray& format, const QByteArray& rawRtf);

/// The Qt list format that shows a numbering (bullet: the character of a bullet list).
QTextListFormat ListFormatFor(const ParaFormat& para, char16_t bullet);

/// Puts a paragraph in the list its numbering asks for: the list of the paragraph before when that one has
/// the same numbering, else a new list; none takes it out of its list.
void ApplyListNumbering(QTextDocument* doc, const QTextBlock& block, const ParaFormat& para);

} // namespace platform::richedit_detail
