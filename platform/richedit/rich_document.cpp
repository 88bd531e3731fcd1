// RichDocument: positions, text, formats and files of a rich text on a QTextDocument.
#include "platform/richedit/rich_document.h"

#include "platform/richedit/qt_formats.h"
#include "platform/richedit/rtf_io.h"
#include "platform/system/cp1252.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>

namespace platform {

using namespace richedit_detail;

namespace {

// Ranges shorter than this are walked character by character (each look-up is logarithmic); longer ones
// fragment by fragment from the start of their paragraph.
constexpr int kProbeLimit = 64;
constexpr int kWalkAhead = 8;

CharFormat InitialDefaultFormat() {
    CharFormat f;
    f.mask = kCfmAll;
    f.effects = kCfeAutoColor | kCfeAutoBackColor;
    f.height = 240;
    f.faceName = "Arial";
    f.pitchAndFamily = 0x22; // swiss, variable pitch
    f.weight = 400;
    return f;
}

ParaFormat InitialParaFormat() {
    ParaFormat p;
    p.mask = kPfmAll;
    return p;
}

/// 1252 input to the Unicode the document holds: paragraph ends become U+2029, "\v" U+2028; NUL is dropped.
QString NormalizeInput(const QString& in) {
    QString out;
    out.reserve(in.size());
    const int n = in.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = in.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < n && in.at(i + 1) == QLatin1Char('\n')) ++i;
            out.append(QChar::ParagraphSeparator);
        } else if (c == QLatin1Char('\n')) {
            out.append(QChar::ParagraphSeparator);
        } else if (c.unicode() == 0x0B) {
            out.append(QChar::LineSeparator);
        } else if (c == QChar::ObjectReplacementCharacter || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1) {
            out.append(QChar::ReplacementCharacter); // kept by Qt for objects and frames
        } else if (c.unicode() != 0) {
            out.append(c);
        }
    }
    return out;
}

/// Document text to the suite's conventions: U+2029 to "\r", U+2028 to "\v"; the marks Qt keeps where a
/// table starts, between its cells and where it ends are paragraph ends too.
void ToSuiteConventions(QString& s) {
    QChar* d = s.data();
    const int n = s.size();
    for (int i = 0; i < n; ++i) {
        if (d[i] == QChar::ParagraphSeparator || d[i].unicode() == 0xFDD0 || d[i].unicode() == 0xFDD1)
            d[i] = QLatin1Char('\r');
        else if (d[i] == QChar::LineSeparator)
            d[i] = QChar(0x0B);
    }
}

bool IsWordByte(unsigned char c) {
    return std::isalnum(c) || c >= 0xC0 || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E ||
           c == 0x9F || c == 0xAA || c == 0xB5 || c == 0xBA;
}

/// The layout of a document that is never shown: it only lets the document report its changes.
class NullLayout : public QAbstractTextDocumentLayout {
public:
    explicit NullLayout(QTextDocument* doc) : QAbstractTextDocumentLayout(doc) {}
    void draw(QPainter*, const PaintContext&) override {}
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

} // namespace

RichDocument::RichDocument(QObject* parent) : QObject(parent), m_doc(new QTextDocument(this)), m_ownsDoc(true) {
    // Qt tells what changed only to a document that has a layout; a document without a view gets one that
    // lays out nothing.
    m_doc->setDocumentLayout(new NullLayout(m_doc));
    m_defaultFormat = InitialDefaultFormat();
    Connect();
    SetText({});
}

RichDocument::RichDocument(QTextDocument* document, QObject* parent) : QObject(parent), m_doc(document) {
    m_defaultFormat = InitialDefaultFormat();
    Connect();
    RebuildSurrogates();
}

RichDocument::~RichDocument() {
    while (m_deferDepth > 0)
        EndDeferred();
}

void RichDocument::Connect() {
    connect(m_doc, &QTextDocument::contentsChange, this, &RichDocument::OnContentsChange);
}

// ---- positions ----

void RichDocument::OnContentsChange(int from, int removed, int added) {
    if (added > 4096 || removed > 4096) {
        RebuildSurrogates();
        return;
    }
    const int delta = added - removed;
    if (!m_surrogates.empty()) {
        auto first = std::lower_bound(m_surrogates.begin(), m_surrogates.end(), from);
        auto last = std::lower_bound(first, m_surrogates.end(), from + removed);
        first = m_surrogates.erase(first, last);
        for (auto it = first; it != m_surrogates.end(); ++it)
            *it += delta;
    }
    const int end = std::min(from + added, m_doc->characterCount());
    std::vector<int> found;
    for (int p = std::max(0, from); p < end; ++p) {
        if (m_doc->characterAt(p).isHighSurrogate()) found.push_back(p);
    }
    if (!found.empty()) {
        auto at = std::lower_bound(m_surrogates.begin(), m_surrogates.end(), found.front());
        m_surrogates.insert(at, found.begin(), found.end());
    }
}

void RichDocument::RebuildSurrogates() {
    m_surrogates.clear();
    const QString raw = m_doc->toRawText();
    const QChar* d = raw.constData();
    for (int i = 0, n = raw.size(); i < n; ++i) {
        if (d[i].isHighSurrogate()) m_surrogates.push_back(i);
    }
}

int RichDocument::ToQt(int pos) const {
    if (pos < 0) pos = 0;
    if (m_surrogates.empty()) return pos;
    // Count the surrogate pairs that stand before document position pos: pair i starts at document
    // position m_surrogates[i] - i.
    int lo = 0, hi = static_cast<int>(m_surrogates.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (m_surrogates[mid] - mid < pos)
            lo = mid + 1;
        else
            hi = mid;
    }
    return pos + lo;
}

int RichDocument::FromQt(int qtPos) const {
    const auto k = std::lower_bound(m_surrogates.begin(), m_surrogates.end(), qtPos) - m_surrogates.begin();
    return qtPos - static_cast<int>(k);
}

int RichDocument::Length() const {
    return m_doc->characterCount() - 1 - static_cast<int>(m_surrogates.size());
}

int RichDocument::ParagraphCount() const {
    return m_doc->blockCount();
}

int RichDocument::ParagraphStart(int paragraph) const {
    const QTextBlock b = m_doc->findBlockByNumber(std::clamp(paragraph, 0, m_doc->blockCount() - 1));
    return FromQt(b.position());
}

int RichDocument::ParagraphFromPosition(int pos) const {
    return m_doc->findBlock(ToQt(std::clamp(pos, 0, Length()))).blockNumber();
}

// ---- text ----

QString RichDocument::TextRangeUnicode(int start, int end) const {
    const int len = Length();
    if (end < 0 || end > len) end = len;
    start = std::clamp(start, 0, len);
    if (end <= start) return {};
    QString s;
    if (start == 0 && end == len) {
        s = m_doc->toRawText(); // without the last paragraph's own end
    } else {
        QTextCursor c(m_doc);
        c.setPosition(ToQt(start));
        c.setPosition(ToQt(end), QTextCursor::KeepAnchor);
        s = c.selectedText();
    }
    ToSuiteConventions(s);
    return s;
}

std::string RichDocument::TextRange(int start, int end) const {
    return ToCp1252(TextRangeUnicode(start, end));
}

std::string RichDocument::Text() const {
    return TextRange(0, -1);
}

void RichDocument::SetText(std::string_view text1252) {
    SetTextUnicode(FromCp1252(text1252));
}

void RichDocument::SetTextUnicode(const QString& text) {
    const bool deferred = m_deferDepth > 0;
    if (deferred) m_deferCursor.endEditBlock();
    m_doc->setUndoRedoEnabled(false);
    m_doc->clear();
    m_doc->setProperty(kDocumentKeptGroups, QVariant()); // a new text has no headers of a file
    QTextCursor c(m_doc);
    c.beginEditBlock();
    QTextBlockFormat bf;
    ParaFormatToQt(InitialParaFormat(), bf);
    c.setBlockFormat(bf);
    const QTextCharFormat cf = CharFormatToQt(m_defaultFormat);
    c.setBlockCharFormat(cf);
    c.insertText(NormalizeInput(text), cf);
    c.endEditBlock();
    m_doc->setUndoRedoEnabled(true);
    m_doc->setModified(false);
    RebuildSurrogates();
    if (deferred) {
        m_deferCursor.beginEditBlock();
        m_deferUndoBase = m_doc->availableUndoSteps();
    }
}

QTextCharFormat RichDocument::InsertionFormat(int qtPos) const {
    const QTextBlock b = m_doc->findBlock(qtPos);
    QTextCharFormat f;
    if (qtPos == b.position()) {
        if (b.length() > 1) {
            QTextCursor c(m_doc);
            c.setPosition(qtPos + 1);
            f = c.charFormat();
        } else {
            f = b.charFormat();
        }
    } else {
        QTextCursor c(m_doc);
        c.setPosition(qtPos);
        f = c.charFormat();
    }
    if (!f.boolProperty(kPropOurs)) f = CharFormatToQt(MergeCharFormat(m_defaultFormat, CharFormatFromQt(f)));
    return f;
}

bool RichDocument::ReplaceQt(int qs, int qe, const QString& text, bool canUndo) {
    QTextCharFormat format;
    if (qe > qs) {
        // The new text continues in the format of the first character it replaces.
        const QTextBlock b = m_doc->findBlock(qs);
        if (qs == b.position() + b.length() - 1) {
            format = b.next().isValid() ? b.next().charFormat() : b.charFormat();
            if (!format.boolProperty(kPropOurs)) format = InsertionFormat(qs);
        } else {
            QTextCursor probe(m_doc);
            probe.setPosition(qs + 1);
            format = probe.charFormat();
            if (qs == b.position() && b.length() > 1) format = InsertionFormat(qs);
        }
        if (!format.boolProperty(kPropOurs))
            format = CharFormatToQt(MergeCharFormat(m_defaultFormat, CharFormatFromQt(format)));
    } else {
        format = InsertionFormat(qs);
    }
    const bool dropUndo = !canUndo && m_deferDepth == 0;
    if (dropUndo) m_doc->setUndoRedoEnabled(false);
    QTextCursor c(m_doc);
    c.setPosition(qs);
    c.setPosition(qe, QTextCursor::KeepAnchor);
    if (text.isEmpty())
        c.removeSelectedText();
    else
        c.insertText(text, format);
    if (dropUndo) m_doc->setUndoRedoEnabled(true);
    return true;
}

bool RichDocument::ReplaceRangeUnicode(int start, int end, const QString& text, bool canUndo, bool respectProtection) {
    const int len = Length();
    if (end < 0 || end > len) end = len;
    start = std::clamp(start, 0, len);
    if (end < start) std::swap(start, end);
    if (respectProtection && IsProtected(start, end)) return false;
    QString t = text;
    t.replace(QChar(0x0B), QChar::LineSeparator);
    return ReplaceQt(ToQt(start), ToQt(end), NormalizeInput(t), canUndo);
}

bool RichDocument::ReplaceRange(int start, int end, std::string_view text1252, bool canUndo, bool respectProtection) {
    return ReplaceRangeUnicode(start, end, FromCp1252(text1252), canUndo, respectProtection);
}

// ---- character formats ----

namespace {

/// Whether a paragraph end is where a table starts, a cell ends or a table ends: Qt keeps the table's and
/// the cell's own format (spans, shading) on these, which a character format must never replace.
bool IsFrameMark(const QTextCharFormat& f) {
    return f.isTableCellFormat() || f.objectIndex() != -1;
}

/// Calls fn(qtStart, qtEnd, format) for each run of one format in [qs, qe); paragraph ends inside the range
/// are given as their own runs (with the paragraph's end format) when withEnds is set.
template <typename Fn> void ForEachRun(QTextDocument* doc, int qs, int qe, bool withEnds, Fn&& fn) {
    if (qe <= qs) return;
    const QTextBlock first = doc->findBlock(qs);
    // Walking the fragments starts at the paragraph's start: a short range far into a long paragraph is
    // cheaper to look at character by character.
    if (qe - qs <= kProbeLimit || qs - first.position() > kWalkAhead * (qe - qs)) {
        QTextCursor c(doc);
        QTextBlock block = first;
        int blockEnd = block.position() + block.length() - 1; // the paragraph end's position
        int runStart = -1;
        QTextCharFormat runFormat;
        for (int p = qs; p < qe; ++p) {
            while (p > blockEnd) {
                block = block.next();
                blockEnd = block.position() + block.length() - 1;
            }
            if (p == blockEnd) {
                if (runStart >= 0) fn(runStart, p, runFormat);
                runStart = -1;
                // A paragraph end's format is the next paragraph's "block char format" in Qt.
                if (withEnds && block.next().isValid() && !IsFrameMark(block.next().charFormat()))
                    fn(p, p + 1, block.next().charFormat());
                continue;
            }
            c.setPosition(p == block.position() ? p : p + 1);
            const QTextCharFormat f = c.charFormat();
            if (runStart >= 0 && f == runFormat) continue;
            if (runStart >= 0) fn(runStart, p, runFormat);
            runStart = p;
            runFormat = f;
        }
        if (runStart >= 0) fn(runStart, qe, runFormat);
        return;
    }
    for (QTextBlock b = first; b.isValid() && b.position() < qe; b = b.next()) {
        int fe = b.position();
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int fs = fe; // fragments follow each other: no position look-up needed
            fe = fs + frag.length();
            if (fe <= qs) continue;
            if (fs >= qe) break;
            fn(std::max(fs, qs), std::min(fe, qe), frag.charFormat());
        }
        const int endPos = b.position() + b.length() - 1;
        if (withEnds && endPos >= qs && endPos < qe && b.next().isValid() && !IsFrameMark(b.next().charFormat()))
            fn(endPos, endPos + 1, b.next().charFormat());
    }
}

} // namespace

bool RichDocument::IsProtected(int start, int end) const {
    const int len = Length();
    start = std::clamp(start, 0, len);
    end = (end < 0 || end > len) ? len : end;
    if (end > start) {
        bool hit = false;
        ForEachRun(m_doc, ToQt(start), ToQt(end), false, [&](int, int, const QTextCharFormat& f) {
            if (f.intProperty(kPropEffects) & kCfeProtected) hit = true;
        });
        return hit;
    }
    if (start == 0 || start >= len) return false;
    return (CharFormatAt(start - 1).effects & kCfeProtected) && (CharFormatAt(start).effects & kCfeProtected);
}

CharFormat RichDocument::CharFormatAt(int pos) const {
    const int len = Length();
    pos = std::clamp(pos, 0, len);
    const int q = ToQt(pos);
    CharFormat out;
    bool found = false;
    if (pos < len) {
        ForEachRun(m_doc, q, q + 1, true, [&](int, int, const QTextCharFormat& f) {
            out =
                f.boolProperty(kPropOurs) ? CharFormatFromQt(f) : MergeCharFormat(m_defaultFormat, CharFormatFromQt(f));
            found = true;
        });
    }
    if (!found) out = CharFormatFromQt(InsertionFormat(q));
    out.mask = kCfmAll;
    return out;
}

CharFormat RichDocument::GetCharFormat(int start, int end) const {
    const int len = Length();
    start = std::clamp(start, 0, len);
    end = (end < 0 || end > len) ? len : end;
    if (end <= start) return CharFormatFromQt(InsertionFormat(ToQt(start)));
    CharFormat first;
    bool have = false;
    std::uint32_t mask = kCfmAll;
    QTextCharFormat last;
    ForEachRun(m_doc, ToQt(start), ToQt(end), false, [&](int, int, const QTextCharFormat& f) {
        if (have && f == last) return;
        last = f;
        const CharFormat c =
            f.boolProperty(kPropOurs) ? CharFormatFromQt(f) : MergeCharFormat(m_defaultFormat, CharFormatFromQt(f));
        if (!have) {
            first = c;
            have = true;
        } else {
            mask = SameCharAttributes(first, c, mask);
        }
    });
    if (!have) // only paragraph ends in the range
        return CharFormatFromQt(InsertionFormat(ToQt(start)));
    first.mask = mask;
    return first;
}

void RichDocument::SetCharFormat(int start, int end, const CharFormat& change) {
    const int len = Length();
    start = std::clamp(start, 0, len);
    end = (end < 0 || end > len) ? len : end;
    if (end <= start || change.mask == 0) return;
    struct Piece {
        int qs, qe;
        QTextCharFormat format;
    };
    std::vector<Piece> pieces;
    ForEachRun(m_doc, ToQt(start), ToQt(end), true, [&](int a, int b, const QTextCharFormat& f) {
        pieces.push_back({a, b, f});
    });
    // Runs of equal formats usually repeat: remember the last results.
    struct Cached {
        QTextCharFormat in, out;
    };
    Cached cache[4];
    int cacheUsed = 0, cacheNext = 0;
    QTextCursor c(m_doc);
    for (const Piece& piece : pieces) {
        const QTextCharFormat* result = nullptr;
        for (int i = 0; i < cacheUsed; ++i) {
            if (cache[i].in == piece.format) {
                result = &cache[i].out;
                break;
            }
        }
        if (!result) {
            const CharFormat base = piece.format.boolProperty(kPropOurs)
                                        ? CharFormatFromQt(piece.format)
                                        : MergeCharFormat(m_defaultFormat, CharFormatFromQt(piece.format));
            QTextCharFormat out = CharFormatToQt(MergeCharFormat(base, change));
            // A note stays with its reference, whatever its format becomes.
            for (const int kept : {kPropNoteRtf, kPropNoteNumbered}) {
                if (piece.format.hasProperty(kept)) out.setProperty(kept, piece.format.property(kept));
            }
            cache[cacheNext] = {piece.format, out};
            result = &cache[cacheNext].out;
            cacheNext = (cacheNext + 1) % 4;
            cacheUsed = std::min(cacheUsed + 1, 4);
        }
        if (*result == piece.format) continue;
        c.setPosition(piece.qs);
        c.setPosition(piece.qe, QTextCursor::KeepAnchor);
        c.setCharFormat(*result);
    }
}

void RichDocument::SetDefaultCharFormat(const CharFormat& format) {
    m_defaultFormat = MergeCharFormat(m_defaultFormat, format);
    m_defaultFormat.mask = kCfmAll;
    QFont font = m_doc->defaultFont();
    if (!m_defaultFormat.faceName.empty()) font.setFamily(FromCp1252(m_defaultFormat.faceName));
    if (m_defaultFormat.height > 0) font.setPointSizeF(m_defaultFormat.height / 20.0);
    m_doc->setDefaultFont(font);
}

// ---- paragraph formats ----

ParaFormat RichDocument::GetParaFormat(int start, int end) const {
    const int len = Length();
    start = std::clamp(start, 0, len);
    end = (end < 0 || end > len) ? len : end;
    const int qs = ToQt(start);
    int qe = ToQt(std::max(start, end));
    QTextBlock b = m_doc->findBlock(qs);
    const QTextBlock last = m_doc->findBlock(qe > qs ? qe - 1 : qs);
    ParaFormat first = ParaFormatFromQt(b.blockFormat());
    std::uint32_t mask = kPfmAll;
    for (QTextBlock x = b.next(); x.isValid() && x.blockNumber() <= last.blockNumber(); x = x.next())
        mask = SameParaAttributes(first, ParaFormatFromQt(x.blockFormat()), mask);
    first.mask = mask;
    return first;
}

void RichDocument::SetParaFormat(int start, int end, const ParaFormat& change) {
    const int len = Length();
    start = std::clamp(start, 0, len);
    end = (end < 0 || end > len) ? len : end;
    const int qs = ToQt(start);
    const int qe = ToQt(std::max(start, end));
    const QTextBlock first = m_doc->findBlock(qs);
    const int lastNumber = m_doc->findBlock(qe > qs ? qe - 1 : qs).blockNumber();
    QTextCursor c(m_doc);
    c.beginEditBlock();
    for (QTextBlock b = first; b.isValid() && b.blockNumber() <= lastNumber; b = b.next()) {
        const ParaFormat base = ParaFormatFromQt(b.blockFormat());
        const ParaFormat next = MergeParaFormat(base, change);
        QTextBlockFormat bf = b.blockFormat();
        ParaFormatToQt(next, bf);
        c.setPosition(b.position());
        c.setBlockFormat(bf);
        if (change.mask & (kPfmNumbering | kPfmNumberingStyle)) ApplyListNumbering(m_doc, b, next);
    }
    c.endEditBlock();
}

// ---- find ----

int RichDocument::Find(std::string_view what, int start, int end, int flags) const {
    if (what.empty()) return -1;
    const int len = Length();
    start = std::clamp(start, 0, len);
    end = (end < 0 || end > len) ? len : end;
    const bool down = (flags & kFindDown) && start <= end;
    const int lo = std::min(start, end), hi = std::max(start, end);
    const std::string text = TextRange(lo, hi);
    const bool matchCase = flags & kFindMatchCase;
    const std::string needle = matchCase ? std::string(what) : ToLower1252(what);
    const std::string hay = matchCase ? text : ToLower1252(text);
    // Whole words look at the characters just outside the range too.
    auto wordAt = [&](int pos) {
        if (pos < 0 || pos >= len) return false;
        if (pos >= lo && pos < hi) return IsWordByte(static_cast<unsigned char>(text[static_cast<size_t>(pos - lo)]));
        const std::string one = TextRange(pos, pos + 1);
        return !one.empty() && IsWordByte(static_cast<unsigned char>(one[0]));
    };
    auto accept = [&](size_t at) {
        if (!(flags & kFindWholeWord)) return true;
        const int p = lo + static_cast<int>(at);
        return !wordAt(p - 1) && !wordAt(p + static_cast<int>(needle.size()));
    };
    if (down) {
        for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) {
            if (accept(at)) return lo + static_cast<int>(at);
        }
    } else {
        if (hay.size() < needle.size()) return -1;
        for (size_t at = hay.rfind(needle); at != std::string::npos;
             at = at == 0 ? std::string::npos : hay.rfind(needle, at - 1)) {
            if (accept(at)) return lo + static_cast<int>(at);
        }
    }
    return -1;
}

std::vector<int> RichDocument::FindAll(std::string_view what, int flags) const {
    std::vector<int> found;
    if (what.empty()) return found;
    const std::string text = Text();
    const bool matchCase = flags & kFindMatchCase;
    const std::string needle = matchCase ? std::string(what) : ToLower1252(what);
    const std::string hay = matchCase ? text : ToLower1252(text);
    const size_t n = needle.size();
    auto wordAt = [&](size_t pos) { return pos < hay.size() && IsWordByte(static_cast<unsigned char>(text[pos])); };
    for (size_t at = hay.find(needle); at != std::string::npos;) {
        const bool whole = !(flags & kFindWholeWord) || ((at == 0 || !wordAt(at - 1)) && !wordAt(at + n));
        if (whole) {
            found.push_back(static_cast<int>(at));
            at = hay.find(needle, at + n);
        } else {
            at = hay.find(needle, at + 1);
        }
    }
    return found;
}

// ---- objects ----

void RichDocument::InsertPicture(int pos, const QImage& image, int widthTwips, int heightTwips,
                                 const QByteArray& original, const QByteArray& format) {
    QTextCursor c(m_doc);
    c.setPosition(ToQt(std::clamp(pos, 0, Length())));
    InsertImageAt(c, image, widthTwips, heightTwips, original, format, {});
}

bool RichDocument::HasObject(int start, int end) const {
    const int len = Length();
    start = std::clamp(start, 0, len);
    end = (end < 0 || end > len) ? len : end;
    bool hit = false;
    ForEachRun(m_doc, ToQt(start), ToQt(end), false, [&](int, int, const QTextCharFormat& f) {
        if (f.isImageFormat()) hit = true;
    });
    return hit;
}

// ---- deferral ----

void RichDocument::BeginDeferred() {
    if (m_deferDepth++ == 0) {
        m_deferCursor = QTextCursor(m_doc);
        m_deferCursor.beginEditBlock();
        m_deferUndoBase = m_doc->availableUndoSteps();
    }
}

void RichDocument::EndDeferred() {
    if (m_deferDepth == 0) return;
    if (--m_deferDepth == 0) m_deferCursor.endEditBlock();
}

void RichDocument::FlushDeferred() {
    if (m_deferDepth == 0) return;
    // Qt lays out only what a closed edit block changed. Closing the block and joining it again keeps everything
    // done while deferred one undo step, however often the layout is asked for; an empty block is not joined, or
    // it would fold the user's previous edit into this step.
    const bool changed = m_doc->availableUndoSteps() > m_deferUndoBase;
    m_deferCursor.endEditBlock();
    if (changed) {
        m_deferCursor.joinPreviousEditBlock();
    } else {
        m_deferCursor.beginEditBlock();
        m_deferUndoBase = m_doc->availableUndoSteps();
    }
}

// ---- files ----

std::string RichDocument::ToRtf(int start, int end) const {
    const int len = Length();
    start = std::clamp(start, 0, len);
    end = (end < 0 || end > len) ? len : end;
    return WriteRtf(*m_doc, ToQt(start), ToQt(std::max(start, end)), m_defaultFormat);
}

RtfReadReport RichDocument::LoadRtf(std::string_view rtf) {
    if (!LooksLikeRtf(rtf)) {
        RtfReadReport r;
        r.ok = false;
        return r;
    }
    const bool deferred = m_deferDepth > 0;
    if (deferred) m_deferCursor.endEditBlock();
    m_doc->setUndoRedoEnabled(false);
    m_doc->clear();
    QTextCursor c(m_doc);
    c.beginEditBlock();
    // The first paragraph gets the defaults only where the file gave it nothing.
    const RtfReadReport report = ReadRtfAt(rtf, c, m_defaultFormat, true);
    QTextCursor first(m_doc);
    if (!first.blockFormat().boolProperty(kPropParaOurs)) {
        QTextBlockFormat bf = first.blockFormat();
        ParaFormatToQt(InitialParaFormat(), bf);
        first.setBlockFormat(bf);
    }
    if (!first.blockCharFormat().boolProperty(kPropOurs)) first.setBlockCharFormat(CharFormatToQt(m_defaultFormat));
    c.endEditBlock();
    m_doc->setUndoRedoEnabled(true);
    m_doc->setModified(false);
    RebuildSurrogates();
    if (deferred) {
        m_deferCursor.beginEditBlock();
        m_deferUndoBase = m_doc->availableUndoSteps();
    }
    return report;
}

RtfReadReport RichDocument::InsertRtf(int start, int end, std::string_view rtf, int* insertedEnd) {
    if (!LooksLikeRtf(rtf)) {
        RtfReadReport r;
        r.ok = false;
        return r;
    }
    const int len = Length();
    start = std::clamp(start, 0, len);
    end = (end < 0 || end > len) ? len : end;
    QTextCursor c(m_doc);
    c.beginEditBlock();
    c.setPosition(ToQt(start));
    c.setPosition(ToQt(std::max(start, end)), QTextCursor::KeepAnchor);
    c.removeSelectedText();
    const RtfReadReport report = ReadRtfAt(rtf, c, m_defaultFormat, false);
    c.endEditBlock();
    if (insertedEnd) *insertedEnd = FromQt(c.position());
    return report;
}

std::string RichDocument::ToPlainText() const {
    const std::string t = Text();
    std::string out;
    out.reserve(t.size() + t.size() / 16);
    for (char ch : t) {
        if (ch == '\r')
            out += "\r\n";
        else
            out.push_back(ch);
    }
    return out;
}

void RichDocument::LoadPlainText(std::string_view text1252) {
    SetText(text1252);
}

} // namespace platform
