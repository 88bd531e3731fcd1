// RichDocument: positions, text, formats and files of a rich text on a QTextDocument.
#include "platform/richedit/rich_document.h"

#include "platform/richedit/qt_formats.h"
#include "platform/richedit/rtf_io.h"
#include "platform/system/cp1252.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <unordered_map>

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
    m_batchDepth = 0;
    m_pending.reset();
    while (m_deferDepth > 0)
        EndDeferred();
}

void RichDocument::Connect() {
    connect(m_doc, &QTextDocument::contentsChange, this, &RichDocument::OnContentsChange);
}

// ---- positions ----

void RichDocument::OnContentsChange(int from, int removed, int added) {
    ++m_changeCount;
    // A change of formats (as many characters removed as added) moves no position: only its own range is read
    // again, however long, since a treatment laid out part by part reports one such change per part. An insertion
    // is read over its own range too, however long, since a text read part by part reports one per part; only a
    // long removal that puts other text in its place reads the whole text again.
    if (removed > 4096 && added != removed) {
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
    if (end - from > 64) {
        // The range's text run by run (a paragraph end is never a surrogate).
        for (QTextBlock b = m_doc->findBlock(std::max(0, from)); b.isValid() && b.position() < end; b = b.next())
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int at = fragment.position();
                if (at + fragment.length() <= from || at >= end) continue;
                const QString text = fragment.text();
                for (int i = std::max(0, from - at), n = std::min<int>(text.size(), end - at); i < n; ++i)
                    if (text[i].isHighSurrogate()) found.push_back(at + i);
            }
    } else {
        for (int p = std::max(0, from); p < end; ++p) {
            if (m_doc->characterAt(p).isHighSurrogate()) found.push_back(p);
        }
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
        // The characters as the document holds them, paragraph by paragraph, each paragraph's own end (or the mark
        // of a table's start or end) included. Read without a cursor: placing one works out where it would be
        // drawn, which shapes its line again, and the word at the caret is read at every key. Only the runs of
        // the range are copied, not their whole paragraphs.
        const int qs = ToQt(start), qe = ToQt(end);
        s.reserve(qe - qs);
        int pos = qs;
        for (QTextBlock b = m_doc->findBlock(qs); b.isValid() && pos < qe; b = b.next()) {
            const int blockStart = b.position();
            const int textEnd = blockStart + b.length() - 1; // the paragraph's end
            if (pos < textEnd) {
                const int to = std::min(qe, textEnd);
                int runStart = blockStart;
                for (QTextBlock::iterator it = b.begin(); !it.atEnd() && runStart < to; ++it) {
                    const QTextFragment run = it.fragment();
                    const int runEnd = runStart + run.length();
                    if (runEnd > pos)
                        s += run.text().midRef(std::max(pos, runStart) - runStart,
                                               std::min(to, runEnd) - std::max(pos, runStart));
                    runStart = runEnd;
                }
                pos = to;
            }
            if (pos == textEnd && pos < qe) {
                s += m_doc->characterAt(textEnd);
                ++pos;
            }
        }
    }
    ToSuiteConventions(s);
    return s;
}

char RichDocument::CharAt(int pos) const {
    if (pos < 0 || pos >= Length()) return 0;
    const int q = ToQt(pos);
    QString one(m_doc->characterAt(q));
    if (one.at(0).isHighSurrogate()) one.append(m_doc->characterAt(q + 1));
    ToSuiteConventions(one);
    const std::string c = ToCp1252(one);
    return c.empty() ? 0 : c[0];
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
    DropFormatBatch(); // the text they were for is gone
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

QTextCharFormat RichDocument::ReplacementFormat(int qs, int qe) const {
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
    return format;
}

bool RichDocument::ReplaceQt(int qs, int qe, const QString& text, bool canUndo) {
    FlushFormatBatch();
    const QTextCharFormat format = ReplacementFormat(qs, qe);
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

bool RichDocument::ResizeRun(int start, int end, char c, int count) {
    const int len = Length();
    if (end < 0 || end > len) end = len;
    start = std::clamp(start, 0, len);
    if (end < start) std::swap(start, end);
    count = std::max(0, count);
    const std::string run(static_cast<std::size_t>(count), c);
    const int qs = ToQt(start), qe = ToQt(end);
    // Only a run of one plain character: paragraph ends, objects and characters outside ASCII go the long way.
    bool run1 = end > start && count > 0 && c >= 0x20 && c < 0x7F && qe - qs == end - start;
    for (int q = qs; run1 && q < qe; ++q)
        run1 = m_doc->characterAt(q) == QLatin1Char(c);
    if (!run1) return ReplaceRange(start, end, run, true, true);
    if (IsProtected(start, end)) return false;
    FlushFormatBatch();
    const QTextCharFormat format = ReplacementFormat(qs, qe);
    const int keep = std::min(count, end - start);
    QTextCursor cur(m_doc);
    cur.beginEditBlock();
    // The characters kept take the format the replacement would give them, where they have another.
    bool differs = false;
    ForEachRun(m_doc, qs, qs + keep, false, [&](int, int, const QTextCharFormat& f) { differs |= !(f == format); });
    if (differs) {
        cur.setPosition(qs);
        cur.setPosition(qs + keep, QTextCursor::KeepAnchor);
        cur.setCharFormat(format);
    }
    if (count > keep) {
        cur.setPosition(qs + keep);
        cur.insertText(FromCp1252(run.substr(static_cast<std::size_t>(keep))), format);
    } else if (qe > qs + keep) {
        cur.setPosition(qs + keep);
        cur.setPosition(qe, QTextCursor::KeepAnchor);
        cur.removeSelectedText();
    }
    cur.endEditBlock();
    return true;
}

// ---- format batches ----

// The changes of a batch: each distinct change once, the sequences of changes a character receives as chains
// (a chain is its last change and the chain before it), and the ranges with their chain, in text order and
// disjoint, so that the common case (each change after the ones before it) is an append.
namespace {
// The writes between two layouts when a batch is written in parts.
constexpr int kWritesPerPart = 1000;
} // namespace

struct RichDocument::PendingFormats {
    struct Segment {
        int start, end, chain;
    };
    struct Link {
        int parent, change;
    };
    // How far back from the last range a change may reach before the noted ones are written first: changes go
    // back a little (a word's silent letters after its syllables), never far, and the ranges stay a vector.
    static constexpr std::size_t kReachBack = 64;

    std::vector<CharFormat> changes;
    std::vector<Link> links{{-1, -1}}; // chain 0: no change
    std::unordered_map<std::uint64_t, int> linkOf;
    // What a format of the document (by its index) becomes under a chain, kept from write to write: a
    // treatment that edits the text between its formats writes many small batches of the same few formats.
    struct Outcome {
        int result;
        bool changed;
    };
    std::unordered_map<std::uint64_t, Outcome> outcomes;
    std::vector<QTextCharFormat> results;
    std::vector<Segment> segments;
    int lastChange = -1;

    int Intern(const CharFormat& c) {
        if (lastChange >= 0 && changes[static_cast<size_t>(lastChange)] == c) return lastChange;
        const int n = static_cast<int>(changes.size());
        for (int i = n - 1; i >= 0 && i >= n - 64; --i) {
            if (changes[static_cast<size_t>(i)] == c) return lastChange = i;
        }
        changes.push_back(c);
        return lastChange = n;
    }
    int Extend(int chain, int change) {
        const std::uint64_t key = (static_cast<std::uint64_t>(chain) << 32) | static_cast<std::uint32_t>(change);
        const auto [it, added] = linkOf.emplace(key, static_cast<int>(links.size()));
        if (added) links.push_back({chain, change});
        return it->second;
    }
    // The changes of a chain, the first given first.
    void ChangesOf(int chain, std::vector<int>& out) const {
        out.clear();
        for (int c = chain; c > 0; c = links[static_cast<size_t>(c)].parent)
            out.push_back(links[static_cast<size_t>(c)].change);
        std::reverse(out.begin(), out.end());
    }
    // Notes change over [start, end); false when it reaches too far back (write the notes first, then again).
    bool Add(int start, int end, int change) {
        std::vector<Segment>& v = segments;
        if (v.empty() || start >= v.back().end) {
            v.push_back({start, end, Extend(0, change)});
            return true;
        }
        const auto first = std::partition_point(v.begin(), v.end(), [&](const Segment& s) { return s.end <= start; });
        if (static_cast<std::size_t>(v.end() - first) > kReachBack) return false;
        std::vector<Segment> out;
        auto it = first;
        int pos = start;
        for (; it != v.end() && it->start < end; ++it) {
            const Segment s = *it;
            if (s.start < pos) out.push_back({s.start, pos, s.chain});
            if (s.start > pos) {
                out.push_back({pos, s.start, Extend(0, change)});
                pos = s.start;
            }
            const int overlapEnd = std::min(s.end, end);
            out.push_back({pos, overlapEnd, Extend(s.chain, change)});
            pos = overlapEnd;
            if (s.end > end) out.push_back({end, s.end, s.chain});
        }
        if (pos < end) out.push_back({pos, end, Extend(0, change)});
        const auto at = v.erase(first, it);
        v.insert(at, out.begin(), out.end());
        return true;
    }
};

QTextCharFormat RichDocument::WithChange(const QTextCharFormat& from, const CharFormat& change) const {
    const CharFormat base = from.boolProperty(kPropOurs) ? CharFormatFromQt(from)
                                                         : MergeCharFormat(m_defaultFormat, CharFormatFromQt(from));
    QTextCharFormat out = CharFormatToQt(MergeCharFormat(base, change));
    // A note stays with its reference, whatever its format becomes.
    for (const int kept : {kPropNoteRtf, kPropNoteNumbered}) {
        if (from.hasProperty(kept)) out.setProperty(kept, from.property(kept));
    }
    return out;
}

void RichDocument::BeginFormatBatch() {
    if (m_batchDepth++ == 0 && !m_pending) m_pending = std::make_unique<PendingFormats>();
}

void RichDocument::EndFormatBatch() {
    if (m_batchDepth == 0) return;
    if (--m_batchDepth == 0) {
        FlushFormatBatch();
        m_pending.reset();
    }
}

void RichDocument::DropFormatBatch() {
    if (!m_pending) return;
    ++m_batchDrops;
    m_pending->segments.clear();
    m_pending->outcomes.clear(); // a new text has a new table of formats
    m_pending->results.clear();
}

void RichDocument::FlushFormatBatch() const {
    WriteFormatBatch(nullptr);
}

bool RichDocument::FlushFormatBatchInParts(const std::function<void()>& betweenParts) {
    return WriteFormatBatch(&betweenParts);
}

// A change of the text as Qt tells it: [from, from + removed) became [from, from + added).
struct RichDocument::TextChange {
    int from, removed, added;
};

// The writes of a format batch: neighbouring pieces that end in the same format are one write.
struct RichDocument::Write {
    int qs, qe, result;
    bool changed;
};

// The writes (in text order) where they stand after a change of the text: moved when after it, cut where it
// touched them.
std::vector<RichDocument::Write> RichDocument::MovedWrites(const std::vector<Write>& writes, const TextChange& change) {
    const int changeEnd = change.from + change.removed, delta = change.added - change.removed;
    std::vector<Write> out;
    out.reserve(writes.size() + 1);
    for (const Write& w : writes) {
        if (w.qe <= change.from) {
            out.push_back(w);
        } else if (w.qs >= changeEnd) {
            out.push_back({w.qs + delta, w.qe + delta, w.result, w.changed});
        } else {
            if (w.qs < change.from) out.push_back({w.qs, change.from, w.result, w.changed});
            if (w.qe > changeEnd) out.push_back({change.from + change.added, w.qe + delta, w.result, w.changed});
        }
    }
    return out;
}

bool RichDocument::WriteFormatBatch(const std::function<void()>* betweenParts) const {
    if (!m_pending || m_pending->segments.empty()) return true;
    PendingFormats& p = *m_pending;
    std::vector<PendingFormats::Segment> segments;
    segments.swap(p.segments);
    // What each (format of the document, chain) becomes, computed once: the written formats are few.
    using Outcome = PendingFormats::Outcome;
    std::unordered_map<std::uint64_t, Outcome>& outcomes = p.outcomes;
    std::vector<QTextCharFormat>& results = p.results;
    std::vector<int> chainChanges;
    auto outcomeOf = [&](int formatIndex, int chain, auto&& formatOf) -> Outcome {
        const std::uint64_t key = (static_cast<std::uint64_t>(formatIndex) << 32) | static_cast<std::uint32_t>(chain);
        if (const auto it = outcomes.find(key); it != outcomes.end()) return it->second;
        const QTextCharFormat old = formatOf();
        QTextCharFormat now = old;
        p.ChangesOf(chain, chainChanges);
        for (const int c : chainChanges)
            now = WithChange(now, p.changes[static_cast<size_t>(c)]);
        int result = -1;
        for (std::size_t i = 0; i < results.size() && i < 256; ++i) {
            if (results[i] == now) {
                result = static_cast<int>(i);
                break;
            }
        }
        if (result < 0) {
            result = static_cast<int>(results.size());
            results.push_back(now);
        }
        const Outcome o{result, !(now == old)};
        outcomes.emplace(key, o);
        return o;
    };

    std::vector<Write> writes;
    auto piece = [&](int qs, int qe, int formatIndex, int chain, auto&& formatOf) {
        const Outcome o = outcomeOf(formatIndex, chain, formatOf);
        if (!writes.empty() && writes.back().qe == qs && writes.back().result == o.result) {
            writes.back().qe = qe;
            writes.back().changed |= o.changed;
        } else {
            writes.push_back({qs, qe, o.result, o.changed});
        }
    };
    // One walk over the fragments of the ranges, in text order; paragraph ends are pieces of their own, with
    // the paragraph end's format (the next paragraph's block char format), except the marks of tables.
    QTextBlock block;
    int blockEnd = -1, fragStart = 0;
    QTextBlock::iterator it;
    for (const PendingFormats::Segment& seg : segments) {
        const int qe = ToQt(seg.end);
        int pos = ToQt(seg.start);
        while (pos < qe) {
            if (!block.isValid() || pos > blockEnd) {
                block = m_doc->findBlock(pos);
                if (!block.isValid()) break;
                blockEnd = block.position() + block.length() - 1;
                it = block.begin();
                fragStart = block.position();
            }
            while (pos < qe && pos < blockEnd) {
                while (!it.atEnd() && fragStart + it.fragment().length() <= pos) {
                    fragStart += it.fragment().length();
                    ++it;
                }
                if (it.atEnd()) {
                    pos = blockEnd;
                    break;
                }
                const QTextFragment frag = it.fragment();
                const int fe = std::min({fragStart + frag.length(), qe, blockEnd});
                piece(pos, fe, frag.charFormatIndex(), seg.chain, [&] { return frag.charFormat(); });
                pos = fe;
            }
            if (pos >= qe) break;
            const QTextBlock next = block.next();
            if (next.isValid() && !IsFrameMark(next.charFormat()))
                piece(pos, pos + 1, next.charFormatIndex(), seg.chain, [&] { return next.charFormat(); });
            ++pos;
        }
    }
    QTextCursor c(m_doc);
    int inPart = 0;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const Write& w = writes[i];
        if (!w.changed) continue;
        c.setPosition(w.qs);
        c.setPosition(w.qe, QTextCursor::KeepAnchor);
        c.setCharFormat(results[static_cast<size_t>(w.result)]);
        if (betweenParts && m_deferDepth > 0 && ++inPart == kWritesPerPart) {
            // The part written so far is laid out now (writes go in text order, so it is one stretch of text),
            // and the caller lets the waiting events through.
            auto* self = const_cast<RichDocument*>(this);
            self->FlushDeferred();
            // The events may close the text (this document is then gone) or give it a new one: the writes left
            // are for a text that is no more.
            const QPointer<const RichDocument> alive(this);
            const int drops = m_batchDrops;
            const int changeCount = m_changeCount;
            std::vector<TextChange> changes;
            const QMetaObject::Connection watch =
                connect(m_doc, &QTextDocument::contentsChange, [&](int from, int removed, int added) {
                    changes.push_back({from, removed, added});
                });
            (*betweenParts)();
            if (!alive || m_batchDrops != drops) {
                // A text replaced keeps its document, which must stop telling of its changes to this frame.
                QObject::disconnect(watch);
                return false;
            }
            // What the events changed is told once the deferred block closes again.
            self->FlushDeferred();
            disconnect(watch);
            if (m_changeCount != changeCount) {
                // They changed the text: the writes left move with the text after each change and leave out what
                // it touched, which keeps what that change gave it.
                std::vector<Write> left(writes.begin() + static_cast<std::ptrdiff_t>(i) + 1, writes.end());
                for (const TextChange& change : changes)
                    left = MovedWrites(left, change);
                writes = std::move(left);
                i = static_cast<std::size_t>(-1); // on from the first write left
            }
            inPart = 0;
        }
    }
    return true;
}

// ForEachRun with the changes of the batch that are not written yet: each run as it will be.
template <typename Fn> void RichDocument::ForEachShownRun(int qs, int qe, bool withEnds, Fn&& fn) const {
    if (!m_pending || m_pending->segments.empty()) {
        ForEachRun(m_doc, qs, qe, withEnds, fn);
        return;
    }
    const std::vector<PendingFormats::Segment>& v = m_pending->segments;
    std::vector<int> chainChanges;
    ForEachRun(m_doc, qs, qe, withEnds, [&](int a, int b, const QTextCharFormat& f) {
        int x = a;
        auto seg = std::partition_point(v.begin(), v.end(),
                                        [&](const PendingFormats::Segment& s) { return ToQt(s.end) <= x; });
        while (x < b) {
            if (seg == v.end() || ToQt(seg->start) >= b) {
                fn(x, b, f);
                return;
            }
            const int ss = ToQt(seg->start), se = ToQt(seg->end);
            if (ss > x) {
                fn(x, ss, f);
                x = ss;
            }
            const int y = std::min(se, b);
            QTextCharFormat now = f;
            m_pending->ChangesOf(seg->chain, chainChanges);
            for (const int c : chainChanges)
                now = WithChange(now, m_pending->changes[static_cast<size_t>(c)]);
            fn(x, y, now);
            x = y;
            ++seg;
        }
    });
}

bool RichDocument::IsProtected(int start, int end) const {
    FlushFormatBatch();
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
        ForEachShownRun(q, q + 1, true, [&](int, int, const QTextCharFormat& f) {
            out =
                f.boolProperty(kPropOurs) ? CharFormatFromQt(f) : MergeCharFormat(m_defaultFormat, CharFormatFromQt(f));
            found = true;
        });
    }
    if (!found) {
        FlushFormatBatch();
        out = CharFormatFromQt(InsertionFormat(q));
    }
    out.mask = kCfmAll;
    return out;
}

void RichDocument::ForEachCharFormatRun(int start, int end,
                                        const std::function<void(int, int, const CharFormat&)>& fn) const {
    const int len = Length();
    start = std::clamp(start, 0, len);
    end = (end < 0 || end > len) ? len : end;
    if (end <= start) return;
    bool have = false;
    QTextCharFormat last;
    CharFormat format;
    ForEachShownRun(ToQt(start), ToQt(end), false, [&](int a, int b, const QTextCharFormat& f) {
        if (!have || !(f == last)) {
            last = f;
            format =
                f.boolProperty(kPropOurs) ? CharFormatFromQt(f) : MergeCharFormat(m_defaultFormat, CharFormatFromQt(f));
            have = true;
        }
        fn(FromQt(a), FromQt(b), format);
    });
}

CharFormat RichDocument::GetCharFormat(int start, int end) const {
    const int len = Length();
    start = std::clamp(start, 0, len);
    end = (end < 0 || end > len) ? len : end;
    if (end <= start) {
        FlushFormatBatch();
        return CharFormatFromQt(InsertionFormat(ToQt(start)));
    }
    CharFormat first;
    bool have = false;
    std::uint32_t mask = kCfmAll;
    QTextCharFormat last;
    ForEachShownRun(ToQt(start), ToQt(end), false, [&](int, int, const QTextCharFormat& f) {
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
    if (!have) { // only paragraph ends in the range
        FlushFormatBatch();
        return CharFormatFromQt(InsertionFormat(ToQt(start)));
    }
    first.mask = mask;
    return first;
}

void RichDocument::SetCharFormat(int start, int end, const CharFormat& change) {
    const int len = Length();
    start = std::clamp(start, 0, len);
    end = (end < 0 || end > len) ? len : end;
    if (end <= start || change.mask == 0) return;
    if (m_batchDepth > 0) {
        PendingFormats& p = *m_pending;
        const int id = p.Intern(change);
        if (!p.Add(start, end, id)) {
            FlushFormatBatch();
            p.Add(start, end, id);
        }
        return;
    }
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
            cache[cacheNext] = {piece.format, WithChange(piece.format, change)};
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
    FlushFormatBatch();
    if (m_pending) { // the outcomes of formats that are not ours depend on the default
        m_pending->outcomes.clear();
        m_pending->results.clear();
    }
    m_defaultFormat = MergeCharFormat(m_defaultFormat, format);
    m_defaultFormat.mask = kCfmAll;
    ++m_changeCount;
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
    FlushFormatBatch();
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
    FlushFormatBatch();
    QTextCursor c(m_doc);
    c.setPosition(ToQt(std::clamp(pos, 0, Length())));
    InsertImageAt(c, image, widthTwips, heightTwips, original, format, {});
}

bool RichDocument::HasObject(int start, int end) const {
    FlushFormatBatch();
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
        m_deferJoinsLastStep = false;
    }
}

void RichDocument::BeginDeferredInLastStep() {
    if (m_deferDepth++ == 0) {
        m_deferCursor = QTextCursor(m_doc);
        m_deferCursor.joinPreviousEditBlock();
        m_deferUndoBase = m_doc->availableUndoSteps();
        m_deferJoinsLastStep = true;
    }
}

void RichDocument::EndDeferred() {
    if (m_deferDepth == 0) return;
    FlushFormatBatch(); // inside the step being built
    if (--m_deferDepth == 0) m_deferCursor.endEditBlock();
}

void RichDocument::FlushDeferred() {
    FlushFormatBatch();
    if (m_deferDepth == 0) return;
    // Qt lays out only what a closed edit block changed. Closing the block and joining it again keeps everything
    // done while deferred one undo step, however often the layout is asked for; an empty block is not joined, or
    // it would fold the user's previous edit into this step.
    const bool changed = m_doc->availableUndoSteps() > m_deferUndoBase;
    m_deferCursor.endEditBlock();
    if (changed || m_deferJoinsLastStep) {
        m_deferCursor.joinPreviousEditBlock();
    } else {
        m_deferCursor.beginEditBlock();
        m_deferUndoBase = m_doc->availableUndoSteps();
    }
}

// ---- files ----

std::string RichDocument::ToRtf(int start, int end) const {
    FlushFormatBatch();
    const int len = Length();
    start = std::clamp(start, 0, len);
    end = (end < 0 || end > len) ? len : end;
    return WriteRtf(*m_doc, ToQt(start), ToQt(std::max(start, end)), m_defaultFormat);
}

RtfInParts::RtfInParts(RichDocument& document) : m_doc(&document) {
    // A change the writer can follow (a key typed, mostly) is told to it, so the writing goes on from the
    // paragraph changed; any other makes it start again.
    m_watch = QObject::connect(document.QtDocument(), &QTextDocument::contentsChange, &document,
                               [this](int from, int removed, int added) {
                                   ++m_changesFollowed;
                                   if (m_writer && !m_writer->Changed(from, removed, added)) {
                                       m_writer.reset();
                                       m_done = false;
                                       ++m_restarts;
                                   } else if (m_writer) {
                                       m_done = false;
                                   }
                               });
}

RtfInParts::~RtfInParts() {
    QObject::disconnect(m_watch);
}

bool RtfInParts::Step(std::chrono::steady_clock::time_point deadline) {
    if (!m_doc || m_doc->IsDeferred() || m_doc->InFormatBatch() || m_doc->IsLoading()) return false;
    // A change of the document that is not one of its contents (its default format) starts the writing again.
    if (m_writer && m_doc->ChangeCount() != m_seenChange + m_changesFollowed) {
        m_writer.reset();
        m_done = false;
        ++m_restarts;
    }
    if (m_done) return true;
    if (!m_writer) {
        m_seenChange = m_doc->ChangeCount();
        m_changesFollowed = 0;
        m_writer = std::make_unique<SlicedRtfWriter>(*m_doc->QtDocument(), 0, m_doc->ToQt(m_doc->Length()),
                                                     m_doc->DefaultCharFormat());
    }
    m_done = m_writer->Step(deadline);
    return m_done;
}

std::string RtfInParts::Take() {
    if (!m_done || !m_writer) return {};
    m_done = false;
    std::string rtf = m_writer->Take();
    m_writer.reset();
    return rtf;
}

RtfReadReport RichDocument::LoadRtf(std::string_view rtf) {
    return LoadRtfInParts(rtf, {});
}

RtfReadReport RichDocument::LoadRtfInParts(std::string_view rtf, const std::function<void()>& betweenParts,
                                           std::chrono::milliseconds partTime) {
    if (!LooksLikeRtf(rtf)) {
        RtfReadReport r;
        r.ok = false;
        return r;
    }
    DropFormatBatch(); // the text they were for is gone
    const bool deferred = m_deferDepth > 0;
    if (deferred) m_deferCursor.endEditBlock();
    m_doc->setUndoRedoEnabled(false);
    m_doc->clear();
    m_surrogates.clear();
    QTextCursor c(m_doc);
    RtfReaderInParts reader(rtf, c, m_defaultFormat, true);
    // A deferred text keeps one edit block open around its changes: it is read at once.
    const bool inParts = betweenParts && !deferred;
    if (inParts) {
        // Each part is an edit block of its own, laid out when it ends; the text grows at its end only, so a part's
        // layout is that of the part.
        const QPointer<RichDocument> self(this);
        const QPointer<QTextDocument> doc(m_doc);
        m_loading = true;
        // The events run once before the first part too: what came before the reading (a window just made) is
        // shown apart from it.
        betweenParts();
        if (!self || !doc) return {};
        for (;;) {
            c.beginEditBlock();
            const bool read = reader.Step(std::chrono::steady_clock::now() + partTime);
            c.endEditBlock();
            if (read) break;
            betweenParts();
            if (!self || !doc) return {}; // the text was closed meanwhile
        }
        m_loading = false;
    }
    c.beginEditBlock();
    if (!inParts) reader.Step(std::chrono::steady_clock::time_point::max());
    const RtfReadReport report = reader.Finish();
    if (inParts) {
        // The last paragraph and the first are two changes: as one, everything between them would be laid out again.
        c.endEditBlock();
        c.beginEditBlock();
    }
    // The first paragraph gets the defaults only where the file gave it nothing.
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
    // Read in parts, the text's two-unit characters were noted part by part as each was added; read at once,
    // they are read now.
    if (!inParts) RebuildSurrogates();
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
    FlushFormatBatch();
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
