// Our RTF writer: font and colour tables, then paragraphs and runs written as changes from the run before.
#include "platform/richedit/qt_formats.h"
#include "platform/richedit/rtf_io.h"
#include "platform/system/cp1252.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

namespace platform::richedit_detail {

namespace {

using Clock = std::chrono::steady_clock;

struct FontKey {
    std::string name;
    std::uint8_t charset;
    std::uint8_t pitch;
    bool operator<(const FontKey& o) const {
        return std::tie(name, charset, pitch) < std::tie(o.name, o.charset, o.pitch);
    }
};

/// Whether a reader takes \'xx bytes of a font of this character set in code page 1252 (the ANSI, default
/// and symbol sets, and sets it does not know); others are written as \uN.
bool CharsetUses1252(std::uint8_t charset) {
    static constexpr std::uint8_t kOther[] = {77,  128, 129, 130, 134, 136, 161, 162,
                                              163, 177, 178, 186, 204, 222, 238, 255};
    for (std::uint8_t o : kOther) {
        if (o == charset) return false;
    }
    return true;
}

constexpr const char* kFamilyWords[] = {"fnil", "froman", "fswiss", "fmodern", "fscript", "fdecor"};

// Underline control words by type (low nibble); 0 and unknown types write a plain underline.
constexpr const char* kUnderlineWords[16] = {"ul",      "ul",       "ulw",    "uldb", "uld",    "uldash",
                                             "uldashd", "uldashdd", "ulwave", "ulth", "ulhair", "ululdbwave",
                                             "ulhwave", "ulldash",  "ul",     "ul"};

/// A level of a list as the list table describes it.
struct ListLevelOut {
    bool seen = false;
    int numbering = kPfnArabic;
    int style = kPfnsPeriod;
    int start = 1;
    char16_t bullet = 0x2022;
};

/// A list of the list table: the paragraphs of one list (\ls), at up to nine levels.
struct ListOut {
    std::array<ListLevelOut, 9> levels;
};

class Writer {
public:
    Writer(const QTextDocument& doc, int qs, int qe, const CharFormat& def)
        : m_doc(doc), m_qs(qs), m_qe(qe), m_default(def) {}

    std::string Run();
    // The same work a part at a time: true once everything is written, false when the deadline came first.
    bool Step(Clock::time_point deadline);
    std::string Take() { return std::move(m_out); }
    // The document changed between two parts (Qt positions, as the document tells it): true when the writing
    // goes on from where it stands or from the paragraph before the change, false when it must start again.
    bool Changed(int from, int removed, int added);

private:
    enum class Stage { Start, Collecting, Writing, Done };
    // Where the output stood before a paragraph was written: enough to write on from there.
    struct Checkpoint {
        int position = 0; // the paragraph's, in the document as it is now
        size_t outSize = 0;
        CharFormat cur, beforeLink;
        bool linkOpen = false;
        std::string linkTarget;
        ParaFormat curPara;
        int curLs = 0, curIlvl = 0, curShade = -1;
        bool curPageBreak = false, curInTable = false, paraWritten = false, needSpace = false, bytesAre1252 = true;
        // The state, in the order of Writer::StateFields.
        auto Fields() {
            return std::tie(cur, beforeLink, linkOpen, linkTarget, curPara, curLs, curIlvl, curShade, curPageBreak,
                            curInTable, paraWritten, needSpace, bytesAre1252);
        }
        bool SameState(Checkpoint& o) { return Fields() == o.Fields(); }
    };
    // What a reader has at this point of the output, which the writing of the next paragraph depends on.
    auto StateFields() {
        return std::tie(m_cur, m_beforeLink, m_linkOpen, m_linkTarget, m_curPara, m_curLs, m_curIlvl, m_curShade,
                        m_curPageBreak, m_curInTable, m_paraWritten, m_needSpace, m_bytesAre1252);
    }
    // What was written after a change, kept while the paragraphs changed are written again: once the writing
    // comes to one of its points in the same state, the rest is the same and is taken back as it was.
    struct Tail {
        std::string out;                // from its first point on
        std::vector<Checkpoint> points; // their positions in the document as it is now, sizes within out
        Checkpoint end;                 // where the writing stood (position INT_MAX: the body was whole)
    };
    Checkpoint State(int position);
    void NoteCheckpoint();
    bool TakeBackTheTail();
    bool TailStays(int from, int removed, int added);
    void BackTo(Checkpoint point);
    bool TablesStay(int from, int removed, int added);
    void NoteWhereTheWritingStands() { m_nextPosition = m_block.isValid() ? m_block.position() : INT_MAX; }
    bool Collect(Clock::time_point deadline);
    void WriteHeader();
    bool WriteBody(Clock::time_point deadline);
    bool WriteBlock(); // the block m_block, which then moves on; true when it was the last one written
    int FontIndex(const CharFormat& f) const;
    int ColorIndex(ColorRef c) const;
    void Word(const char* w) {
        m_out.push_back('\\');
        m_out.append(w);
        m_needSpace = true;
    }
    void Word(const char* w, int v) {
        m_out.push_back('\\');
        m_out.append(w);
        m_out.append(std::to_string(v));
        m_needSpace = true;
    }
    void Text(const QString& s);
    void WriteCharChanges(const CharFormat& f);
    void WriteParagraph(const ParaFormat& p, int ls, int ilvl, int shade, bool pageBreak, bool inTable);
    void WriteBlockText(const QTextBlock& b, bool inTable);
    void WriteTable(const QTextTable& t);
    void WriteListTable();
    void WriteListText(const QTextBlock& b, int ls, int ilvl);
    void WriteObject(const QTextCharFormat& f);
    void OpenLink(const std::string& target);
    void CloseLink();

    const CharFormat& FormatOf(const QTextFragment& frag);

    const QTextDocument& m_doc;
    int m_qs, m_qe;
    std::vector<std::pair<int, CharFormat>> m_formatCache; // by Qt format index, most recent first
    std::vector<int> m_noteFormats;                        // the format indexes that carry a note
    CharFormat m_default;
    std::string m_out;
    bool m_needSpace = false;
    bool m_bytesAre1252 = true; // a reader takes \'xx in the current font's code page: 1252 or not

    std::map<FontKey, int> m_fonts;
    std::vector<FontKey> m_fontList;
    std::map<ColorRef, int> m_colors;
    std::vector<ColorRef> m_colorList;
    // Where each font and colour is first used (the tables list them in that order); -1 for the default font.
    std::vector<int> m_fontFirstUse;
    std::vector<int> m_colorFirstUse;
    // Lists, bullets, shaded paragraphs or cells, tables: tables of their own that a change can reorder. Such a
    // text is written again from its start at any change.
    bool m_structured = false;

    CharFormat m_cur; // what a reader has at this point of the output
    CharFormat m_beforeLink;
    bool m_linkOpen = false;
    std::string m_linkTarget;
    ParaFormat m_curPara;
    int m_curLs = 0, m_curIlvl = 0;
    int m_curShade = -1;
    bool m_curPageBreak = false;
    bool m_curInTable = false;
    QByteArray m_lastNote; // the note just written, so a number cut in two runs writes its note once
    bool m_paraWritten = false;

    // Lists: each Qt list to its list number (\ls, from 1) and level; the lists in the order of their numbers.
    std::map<const QTextList*, std::pair<int, int>> m_listOf;
    std::map<int, int> m_lsOfFileList; // the list of a file read earlier (its \ls) to ours
    std::vector<ListOut> m_lists;

    // Where a writing done a part at a time stands.
    Stage m_stage = Stage::Start;
    QTextBlock m_block;
    bool m_bullets = false;
    int m_lastIndex = -1;
    bool m_whole = false;
    int m_nextPosition = 0; // where m_block stood when the last part ended (INT_MAX: past the end)
    std::vector<Checkpoint> m_checkpoints;
    int m_blocksSinceCheckpoint = 0;
    Checkpoint m_bodyEnd; // the state once the last paragraph was written, before the document's end
    std::unique_ptr<Tail> m_tail;
};

CharFormat OurFormat(const QTextCharFormat& f, const CharFormat& def) {
    if (f.boolProperty(kPropOurs)) return CharFormatFromQt(f);
    return MergeCharFormat(def, CharFormatFromQt(f));
}

const CharFormat& Writer::FormatOf(const QTextFragment& frag) {
    const int index = frag.charFormatIndex();
    for (auto& e : m_formatCache) {
        if (e.first == index) return e.second;
    }
    if (m_formatCache.size() >= 64) m_formatCache.pop_back();
    const QTextCharFormat qf = frag.charFormat();
    if (qf.hasProperty(kPropNoteRtf) &&
        std::find(m_noteFormats.begin(), m_noteFormats.end(), index) == m_noteFormats.end())
        m_noteFormats.push_back(index);
    m_formatCache.insert(m_formatCache.begin(), {index, OurFormat(qf, m_default)});
    return m_formatCache.front().second;
}

bool Writer::Collect(Clock::time_point deadline) {
    auto addFont = [&](const CharFormat& f, int at) {
        const FontKey k{f.faceName, f.charSet, f.pitchAndFamily};
        if (m_fonts.emplace(k, static_cast<int>(m_fontList.size())).second) {
            m_fontList.push_back(k);
            m_fontFirstUse.push_back(at);
        }
    };
    auto addColor = [&](ColorRef c, int at) {
        if (m_colors.emplace(c, static_cast<int>(m_colorList.size()) + 1).second) {
            m_colorList.push_back(c);
            m_colorFirstUse.push_back(at);
        }
    };
    if (m_stage == Stage::Start) {
        addFont(m_default, -1);
        m_block = m_doc.findBlock(m_qs);
        m_stage = Stage::Collecting;
    }
    bool& bullets = m_bullets;
    int& lastIndex = m_lastIndex;
    bool first = true; // each part goes one paragraph on at least
    for (QTextBlock& b = m_block; b.isValid() && b.position() < std::max(m_qe, m_qs + 1); b = b.next()) {
        if (!first && Clock::now() > deadline) return false;
        first = false;
        if (b.blockFormat().intProperty(kPropNumbering) == kPfnBullet) {
            // A change before the collecting ends may take the last bullet away, and with it the Symbol font.
            bullets = true;
            m_structured = true;
        }
        if (b.blockFormat().hasProperty(kPropParaShading)) {
            addColor(static_cast<ColorRef>(b.blockFormat().intProperty(kPropParaShading)), b.position());
            m_structured = true;
        }
        if (QTextList* list = b.textList(); list && b.blockFormat().intProperty(kPropNumbering) != kPfnNone) {
            m_structured = true;
            auto found = m_listOf.find(list);
            if (found == m_listOf.end()) {
                // A list read from a file keeps its list and level; one made here is a list of one level.
                const QTextListFormat lf = list->format();
                int ls = 0, level = 0;
                if (lf.hasProperty(kPropListOverride)) {
                    const auto [it, added] =
                        m_lsOfFileList.emplace(lf.intProperty(kPropListOverride), static_cast<int>(m_lists.size()) + 1);
                    if (added) m_lists.emplace_back();
                    ls = it->second;
                    level = std::clamp(lf.intProperty(kPropListLevel), 0, 8);
                } else {
                    m_lists.emplace_back();
                    ls = static_cast<int>(m_lists.size());
                }
                found = m_listOf.emplace(list, std::make_pair(ls, level)).first;
                ListLevelOut& out = m_lists[static_cast<size_t>(ls - 1)].levels[static_cast<size_t>(level)];
                if (!out.seen) {
                    const ParaFormat p = ParaFormatFromQt(b.blockFormat());
                    out.seen = true;
                    out.numbering = p.numbering;
                    out.style = p.numberingStyle & 0xF00;
                    out.start = std::max(0, p.numberingStart);
                    if (lf.hasProperty(kPropListBullet))
                        out.bullet = static_cast<char16_t>(lf.intProperty(kPropListBullet));
                    else if (lf.style() == QTextListFormat::ListCircle)
                        out.bullet = 0x25E6;
                    else if (lf.style() == QTextListFormat::ListSquare)
                        out.bullet = 0x25AA;
                }
            }
        }
        int pos = b.position();
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int fs = pos;
            pos += frag.length();
            if (pos <= m_qs || fs >= m_qe) continue;
            if (frag.charFormatIndex() == lastIndex) continue;
            lastIndex = frag.charFormatIndex();
            const CharFormat& f = FormatOf(frag);
            const int at = std::max(fs, m_qs);
            addFont(f, at);
            if (!(f.effects & kCfeAutoColor)) addColor(f.textColor, at);
            if (!(f.effects & kCfeAutoBackColor)) addColor(f.backColor, at);
            if ((f.underlineType >> 4) != 0) addColor(kUnderlineColors[f.underlineType >> 4], at);
        }
    }
    for (QTextFrame* frame : m_doc.rootFrame()->childFrames()) {
        const QTextTable* table = qobject_cast<const QTextTable*>(frame);
        if (!table) continue;
        m_structured = true;
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCellFormat cf = table->cellAt(r, c).format().toTableCellFormat();
                if (cf.hasProperty(kPropCellShading))
                    addColor(static_cast<ColorRef>(cf.intProperty(kPropCellShading)), INT_MAX);
            }
        }
    }
    if (bullets) {
        CharFormat symbol;
        symbol.faceName = "Symbol";
        symbol.charSet = kSymbolCharSet;
        symbol.pitchAndFamily = 0x12;
        addFont(symbol, INT_MAX);
        m_structured = true;
    }
    return true;
}

int Writer::FontIndex(const CharFormat& f) const {
    const auto it = m_fonts.find(FontKey{f.faceName, f.charSet, f.pitchAndFamily});
    return it == m_fonts.end() ? 0 : it->second;
}

int Writer::ColorIndex(ColorRef c) const {
    const auto it = m_colors.find(c);
    return it == m_colors.end() ? 0 : it->second;
}

void Writer::Text(const QString& s) {
    const QChar* d = s.constData();
    for (int i = 0, n = s.size(); i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c == u'\t') {
            Word("tab");
            continue;
        }
        if (c == 0x2028) {
            Word("line");
            continue;
        }
        if (c == 0x00A0) {
            m_out.append("\\~");
            m_needSpace = false;
            continue;
        }
        if (c < 0x20 || c == 0xFFFC || c == 0x2029) continue;
        if (m_needSpace) {
            m_out.push_back(' ');
            m_needSpace = false;
        }
        if (c == '\\' || c == '{' || c == '}') {
            m_out.push_back('\\');
            m_out.push_back(static_cast<char>(c));
        } else if (c < 0x80) {
            m_out.push_back(static_cast<char>(c));
        } else {
            const int b = m_bytesAre1252 ? UnicodeToCp1252(c) : -1;
            if (b >= 0 && !(b >= 0x80 && b <= 0x9F && Cp1252ToUnicode(static_cast<unsigned char>(b)) == b)) {
                static const char kHex[] = "0123456789abcdef";
                m_out.append("\\'");
                m_out.push_back(kHex[(b >> 4) & 0xF]);
                m_out.push_back(kHex[b & 0xF]);
            } else {
                // Outside the code page: the Unicode value (as a signed 16-bit number) with "?" for old readers.
                m_out.append("\\u");
                m_out.append(std::to_string(static_cast<int>(static_cast<std::int16_t>(c))));
                m_out.push_back('?');
            }
        }
    }
}

void Writer::WriteCharChanges(const CharFormat& f) {
    CharFormat& c = m_cur;
    if (f.faceName != c.faceName || f.charSet != c.charSet || f.pitchAndFamily != c.pitchAndFamily) {
        Word("f", FontIndex(f));
        m_bytesAre1252 = CharsetUses1252(f.charSet);
        c.faceName = f.faceName;
        c.charSet = f.charSet;
        c.pitchAndFamily = f.pitchAndFamily;
    }
    if (f.height != c.height) {
        Word("fs", (f.height + 5) / 10);
        c.height = f.height;
    }
    struct Toggle {
        std::uint32_t bit;
        const char* word;
    };
    static constexpr Toggle kToggles[] = {
        {kCfeBold, "b"},   {kCfeItalic, "i"},     {kCfeStrikeOut, "strike"}, {kCfeProtected, "protect"},
        {kCfeHidden, "v"}, {kCfeAllCaps, "caps"}, {kCfeSmallCaps, "scaps"}};
    for (const Toggle& t : kToggles) {
        if ((f.effects & t.bit) != (c.effects & t.bit)) {
            if (f.effects & t.bit)
                Word(t.word);
            else
                Word(t.word, 0);
        }
    }
    const std::uint8_t ul = (f.effects & kCfeUnderline) ? f.underlineType : 0;
    const std::uint8_t curUl = (c.effects & kCfeUnderline) ? c.underlineType : 0;
    if (ul != curUl || (f.effects & kCfeUnderline) != (c.effects & kCfeUnderline)) {
        if (!(f.effects & kCfeUnderline)) {
            Word("ulnone");
        } else {
            Word(kUnderlineWords[ul & 0x0F]);
            if ((ul >> 4) != 0 || (curUl >> 4) != 0)
                Word("ulc", (ul >> 4) != 0 ? ColorIndex(kUnderlineColors[ul >> 4]) : 0);
        }
    }
    if ((f.effects & kCfmSubSuperscript) != (c.effects & kCfmSubSuperscript)) {
        if (f.effects & kCfeSuperscript)
            Word("super");
        else if (f.effects & kCfeSubscript)
            Word("sub");
        else
            Word("nosupersub");
    }
    if (f.offset != c.offset) {
        if (f.offset >= 0)
            Word("up", f.offset / 10);
        else
            Word("dn", -f.offset / 10);
    }
    const bool autoColor = f.effects & kCfeAutoColor;
    if (autoColor != bool(c.effects & kCfeAutoColor) || (!autoColor && f.textColor != c.textColor))
        Word("cf", autoColor ? 0 : ColorIndex(f.textColor));
    const bool autoBack = f.effects & kCfeAutoBackColor;
    if (autoBack != bool(c.effects & kCfeAutoBackColor) || (!autoBack && f.backColor != c.backColor))
        Word("highlight", autoBack ? 0 : ColorIndex(f.backColor));
    if (f.spacing != c.spacing) Word("expndtw", f.spacing);
    // Link effects have no RTF word of their own (a link to an address is written as a field): our own
    // ignorable group carries them.
    const std::uint32_t linkBits = kCfeLink | kCfeLinkProtected;
    const std::uint32_t wanted = f.linkTarget.empty() ? (f.effects & linkBits) : (f.effects & kCfeLinkProtected);
    const std::uint32_t have = m_linkOpen ? (c.effects & kCfeLinkProtected) : (c.effects & linkBits);
    if (wanted != have) {
        m_out.append("{\\*\\tlrlink");
        m_out.append(std::to_string(((wanted & kCfeLink) ? 1 : 0) | ((wanted & kCfeLinkProtected) ? 2 : 0)));
        m_out.push_back('}');
        m_needSpace = false;
    }
    c = f;
    if (!m_linkOpen) c.effects = (c.effects & ~linkBits) | wanted;
}

void Writer::OpenLink(const std::string& target) {
    m_beforeLink = m_cur;
    m_out.append("{\\field{\\*\\fldinst{HYPERLINK \"");
    m_needSpace = false;
    Text(FromCp1252(target));
    m_out.append("\"}}{\\fldrslt{");
    m_needSpace = false;
    m_linkOpen = true;
    m_linkTarget = target;
}

void Writer::CloseLink() {
    if (!m_linkOpen) return;
    m_out.append("}}}");
    m_needSpace = false;
    m_linkOpen = false;
    m_linkTarget.clear();
    m_cur = m_beforeLink;
    m_bytesAre1252 = CharsetUses1252(m_cur.charSet);
}

void Writer::WriteListTable() {
    if (m_lists.empty()) return;
    static constexpr int kNfc[] = {255, 23, 0, 4, 3, 2, 1}; // by numbering: none, bullet, 1, a, A, i, I
    m_out.append("{\\*\\listtable");
    for (size_t i = 0; i < m_lists.size(); ++i) {
        const int id = static_cast<int>(i) + 1;
        m_out.append("\r\n{\\list\\listtemplateid" + std::to_string(id));
        for (int level = 0; level < 9; ++level) {
            const ListLevelOut& l = m_lists[i].levels[static_cast<size_t>(level)];
            const int numbering = std::clamp(l.numbering, kPfnNone, kPfnUcRoman);
            const bool noNumber = numbering == kPfnNone || (numbering != kPfnBullet && l.style == kPfnsNoNumber);
            const int nfc = noNumber ? 255 : kNfc[numbering];
            m_out.append("{\\listlevel\\levelnfc" + std::to_string(nfc) + "\\levelnfcn" + std::to_string(nfc) +
                         "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat" + std::to_string(l.start));
            // The level text: its length, then the text with the level's number as the byte of its level.
            if (noNumber) {
                m_out.append("{\\leveltext\\'00;}{\\levelnumbers;}");
            } else if (numbering == kPfnBullet) {
                m_out.append("{\\leveltext\\'01\\u" + std::to_string(static_cast<std::int16_t>(l.bullet)) +
                             " ?;}{\\levelnumbers;}");
            } else {
                const char* before = l.style == kPfnsParens ? "(" : "";
                const char* after = (l.style == kPfnsParen || l.style == kPfnsParens) ? ")"
                                    : l.style == kPfnsPeriod                          ? "."
                                                                                      : "";
                const size_t length = std::strlen(before) + 1 + std::strlen(after);
                static const char kHex[] = "0123456789abcdef";
                m_out.append("{\\leveltext\\'0");
                m_out.push_back(kHex[length]);
                m_out.append(before);
                m_out.append("\\'0");
                m_out.push_back(kHex[level]);
                m_out.append(after);
                m_out.append(";}{\\levelnumbers\\'0");
                m_out.push_back(kHex[std::strlen(before) + 1]);
                m_out.append(";}");
            }
            m_out.append("\\fi-360\\li" + std::to_string(720 + 360 * level) + "}");
        }
        m_out.append("{\\listname ;}\\listid" + std::to_string(id) + "}");
    }
    m_out.append("}\r\n{\\*\\listoverridetable");
    for (size_t i = 0; i < m_lists.size(); ++i) {
        const std::string id = std::to_string(i + 1);
        m_out.append("{\\listoverride\\listid" + id + "\\listoverridecount0\\ls" + id + "}");
    }
    m_out.append("}\r\n");
    m_needSpace = false;
}

void Writer::WriteListText(const QTextBlock& b, int ls, int ilvl) {
    // The number as text, for readers that know no lists.
    const ListLevelOut& l = m_lists[static_cast<size_t>(ls - 1)].levels[static_cast<size_t>(ilvl)];
    QString label;
    if (l.numbering == kPfnBullet)
        label = QString(QChar(l.bullet));
    else if (l.style != kPfnsNoNumber && b.textList())
        label = b.textList()->itemText(b);
    const bool bytesWere1252 = m_bytesAre1252;
    m_bytesAre1252 = CharsetUses1252(m_default.charSet);
    m_out.append("{\\listtext\\pard\\plain");
    m_needSpace = true;
    Text(label);
    Word("tab");
    m_out.push_back('}');
    m_needSpace = false;
    m_bytesAre1252 = bytesWere1252;
}

void Writer::WriteParagraph(const ParaFormat& p, int ls, int ilvl, int shade, bool pageBreak, bool inTable) {
    if (m_paraWritten && p == m_curPara && ls == m_curLs && ilvl == m_curIlvl && shade == m_curShade &&
        pageBreak == m_curPageBreak && inTable == m_curInTable)
        return;
    m_curInTable = inTable;
    m_paraWritten = true;
    m_curPara = p;
    m_curLs = ls;
    m_curIlvl = ilvl;
    m_curShade = shade;
    m_curPageBreak = pageBreak;
    Word("pard");
    if (inTable) Word("intbl");
    if (pageBreak) Word("pagebb");
    if (shade >= 0) Word("cbpat", ColorIndex(static_cast<ColorRef>(shade)));
    switch (p.alignment) {
    case kPfaRight:
        Word("qr");
        break;
    case kPfaCenter:
        Word("qc");
        break;
    case kPfaJustify:
        Word("qj");
        break;
    default:
        break;
    }
    const int li = p.startIndent + p.offset;
    const int fi = -p.offset;
    if (li != 0) Word("li", li);
    if (fi != 0) Word("fi", fi);
    if (p.rightIndent != 0) Word("ri", p.rightIndent);
    if (p.spaceBefore != 0) Word("sb", p.spaceBefore);
    if (p.spaceAfter != 0) Word("sa", p.spaceAfter);
    bool exactSpacing = true;
    switch (p.lineSpacingRule) {
    case kLineSpacingSingle:
        exactSpacing = p.lineSpacing == 0;
        break;
    case kLineSpacingOneAndHalf:
        Word("sl", 360), Word("slmult", 1);
        exactSpacing = false;
        break;
    case kLineSpacingDouble:
        Word("sl", 480), Word("slmult", 1);
        exactSpacing = false;
        break;
    case kLineSpacingAtLeast:
        Word("sl", std::max(1, p.lineSpacing)), Word("slmult", 0);
        exactSpacing = p.lineSpacing >= 1;
        break;
    case kLineSpacingExactly:
        Word("sl", -std::max(1, std::abs(p.lineSpacing))), Word("slmult", 0);
        exactSpacing = p.lineSpacing >= 1;
        break;
    case kLineSpacingTwentieths:
        Word("sl", std::max(1, p.lineSpacing) * 12), Word("slmult", 1);
        exactSpacing = p.lineSpacing >= 1;
        break;
    default:
        exactSpacing = false;
        break;
    }
    if (!exactSpacing) {
        m_out.append("{\\*\\tlrsl" + std::to_string(p.lineSpacingRule) + "}{\\*\\tlrslv" +
                     std::to_string(p.lineSpacing) + "}");
        m_needSpace = false;
    }
    for (int i = 0; i < p.tabCount && i < kMaxTabStops; ++i) {
        const int kind = (p.tabs[static_cast<size_t>(i)] >> 24) & 0xFF;
        if (kind == kTabRight)
            Word("tqr");
        else if (kind == kTabCenter)
            Word("tqc");
        else if (kind == kTabDecimal)
            Word("tqdec");
        Word("tx", p.tabs[static_cast<size_t>(i)] & 0xFFFFFF);
    }
    if (p.numbering != kPfnNone) {
        static constexpr const char* kPnWords[] = {"", "pnlvlblt", "pndec", "pnlcltr", "pnucltr", "pnlcrm", "pnucrm"};
        m_out.append("{\\*\\pn");
        if (p.numbering == kPfnBullet) {
            m_out.append("\\pnlvlblt");
        } else {
            m_out.append("\\pnlvlbody\\");
            m_out.append(kPnWords[std::clamp(p.numbering, 2, 6)]);
        }
        m_out.append("\\pnindent" + std::to_string(p.numberingTab));
        m_out.append("\\pnstart" + std::to_string(p.numberingStart));
        if (p.numbering == kPfnBullet) {
            CharFormat symbol;
            symbol.faceName = "Symbol";
            symbol.charSet = kSymbolCharSet;
            symbol.pitchAndFamily = 0x12;
            m_out.append("\\pnf" + std::to_string(FontIndex(symbol)) + "{\\pntxtb\\'b7}");
        } else {
            const int style = p.numberingStyle & 0xF00;
            if (style == kPfnsParens)
                m_out.append("{\\pntxtb(}{\\pntxta)}");
            else if (style == kPfnsParen)
                m_out.append("{\\pntxta)}");
            else if (style == kPfnsPeriod)
                m_out.append("{\\pntxta.}");
        }
        m_out.append("{\\*\\tlrpns" + std::to_string(p.numberingStyle) + "}}");
        m_needSpace = false;
    }
    // The list after the old numbering group: a reader that knows both takes the list.
    if (ls > 0) {
        Word("ls", ls);
        Word("ilvl", ilvl);
    }
}

void Writer::WriteObject(const QTextCharFormat& f) {
    const QByteArray raw = f.property(kPropObjectRtf).toByteArray();
    if (!raw.isEmpty()) {
        m_out.append(raw.constData(), static_cast<size_t>(raw.size()));
        m_needSpace = false;
        return;
    }
    QByteArray data = f.property(kPropObjectData).toByteArray();
    QByteArray format = f.property(kPropObjectFormat).toByteArray();
    const QImage image = m_doc.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name())).value<QImage>();
    if (data.isEmpty() || (format != "png" && format != "jpeg")) {
        if (image.isNull()) return;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        format = "png";
    }
    int pxW = image.width(), pxH = image.height();
    const int goalW = f.intProperty(kPropObjectGoalW);
    const int goalH = f.intProperty(kPropObjectGoalH);
    m_out.append("{\\pict\\");
    m_out.append(format == "png" ? "pngblip" : "jpegblip");
    m_out.append("\\picw" + std::to_string(pxW) + "\\pich" + std::to_string(pxH));
    if (goalW > 0) m_out.append("\\picwgoal" + std::to_string(goalW));
    if (goalH > 0) m_out.append("\\pichgoal" + std::to_string(goalH));
    m_out.append("\r\n");
    static const char kHex[] = "0123456789abcdef";
    for (int i = 0; i < data.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        m_out.push_back(kHex[b >> 4]);
        m_out.push_back(kHex[b & 0xF]);
        if (i % 64 == 63) m_out.append("\r\n");
    }
    m_out.push_back('}');
    m_needSpace = false;
}

void Writer::WriteBlockText(const QTextBlock& b, bool inTable) {
    const ParaFormat para = ParaFormatFromQt(b.blockFormat());
    int ls = 0, ilvl = 0;
    if (const auto it = m_listOf.find(b.textList()); it != m_listOf.end() && para.numbering != kPfnNone)
        std::tie(ls, ilvl) = it->second;
    const QTextBlockFormat bf = b.blockFormat();
    WriteParagraph(para, ls, ilvl, bf.hasProperty(kPropParaShading) ? bf.intProperty(kPropParaShading) : -1,
                   bf.boolProperty(kPropPageBreakBefore), inTable);
    if (ls > 0) WriteListText(b, ls, ilvl);
    m_lastNote.clear();
    int pos = b.position();
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const int fragStart = pos;
        pos += frag.length();
        const int fs = std::max(fragStart, m_qs);
        const int fe = std::min(pos, m_qe);
        if (fe <= fs) continue;
        const CharFormat& f = FormatOf(frag);
        if (f.linkTarget != m_linkTarget) {
            CloseLink();
            if (!f.linkTarget.empty()) OpenLink(f.linkTarget);
        }
        WriteCharChanges(f);
        const QString text = frag.text();
        if (!text.isEmpty() && text.at(0) == QChar::ObjectReplacementCharacter) {
            const QTextCharFormat qf = frag.charFormat();
            if (qf.isImageFormat()) {
                for (int i = fs; i < fe; ++i)
                    WriteObject(qf);
                continue;
            }
        }
        if (!m_noteFormats.empty() &&
            std::find(m_noteFormats.begin(), m_noteFormats.end(), frag.charFormatIndex()) != m_noteFormats.end()) {
            const QTextCharFormat qf = frag.charFormat();
            // A note: its number (counted again by the reader) or its mark, then its body as it was read.
            const QByteArray note = qf.property(kPropNoteRtf).toByteArray();
            const bool numbered = qf.boolProperty(kPropNoteNumbered);
            if (!numbered) Text(fs == fragStart && fe == pos ? text : text.mid(fs - fragStart, fe - fs));
            if (note != m_lastNote) {
                if (numbered) Word("chftn");
                m_out.append(note.constData(), static_cast<size_t>(note.size()));
                m_needSpace = false;
                m_lastNote = note;
            }
            continue;
        }
        m_lastNote.clear();
        Text(fs == fragStart && fe == pos ? text : text.mid(fs - fragStart, fe - fs));
    }
}

void Writer::WriteTable(const QTextTable& t) {
    CloseLink();
    const int rows = t.rows(), columns = t.columns();
    const QTextTableFormat tf = t.format();
    // The column edges: as read from the file, else from the column widths, else the width of a page.
    std::vector<int> grid;
    const QVariantList kept = tf.property(kPropTableGrid).toList();
    if (kept.size() == columns + 1) {
        for (const QVariant& v : kept)
            grid.push_back(v.toInt());
    } else {
        const QVector<QTextLength> widths = tf.columnWidthConstraints();
        grid.push_back(0);
        for (int c = 0; c < columns; ++c) {
            const bool fixed = c < widths.size() && widths[c].type() == QTextLength::FixedLength;
            grid.push_back(grid.back() + (fixed ? PixelsToTwips(widths[c].rawValue()) : 9638 / columns));
        }
    }
    const bool borders = tf.border() > 0;
    const Qt::Alignment align = tf.alignment();
    for (int r = 0; r < rows; ++r) {
        m_out.append("\\trowd\\trgaph108");
        if (grid.front() != 0) m_out.append("\\trleft" + std::to_string(grid.front()));
        if (align & Qt::AlignHCenter)
            m_out.append("\\trqc");
        else if (align & Qt::AlignRight)
            m_out.append("\\trqr");
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = t.cellAt(r, c);
            const int span = std::max(1, cell.columnSpan());
            if (cell.row() != r)
                m_out.append("\\clvmrg");
            else if (cell.rowSpan() > 1)
                m_out.append("\\clvmgf");
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            if (cf.verticalAlignment() == QTextCharFormat::AlignMiddle)
                m_out.append("\\clvertalc");
            else if (cf.verticalAlignment() == QTextCharFormat::AlignBottom)
                m_out.append("\\clvertalb");
            if (borders)
                m_out.append("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brd"
                             "rs\\brdrw10");
            if (cf.hasProperty(kPropCellShading))
                m_out.append("\\clcbpat" +
                             std::to_string(ColorIndex(static_cast<ColorRef>(cf.intProperty(kPropCellShading)))));
            m_out.append("\\cellx" + std::to_string(grid[static_cast<size_t>(std::min(columns, c + span))]));
            c += span - 1;
        }
        m_out.append("\r\n");
        m_needSpace = false;
        m_paraWritten = false;
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = t.cellAt(r, c);
            const int span = std::max(1, cell.columnSpan());
            c += span - 1;
            if (cell.row() != r) {
                // The part of a cell joined with the one above: empty.
                m_out.append("\\pard\\intbl\\cell");
                m_needSpace = true;
                m_paraWritten = false;
                continue;
            }
            const QTextBlock last = cell.lastCursorPosition().block();
            for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid(); b = b.next()) {
                WriteBlockText(b, true);
                CloseLink();
                if (b == last) break;
                CharFormat end = OurFormat(b.next().charFormat(), m_default);
                end.linkTarget.clear();
                WriteCharChanges(end);
                Word("par");
            }
            Word("cell");
        }
        Word("row");
        m_out.append("\r\n");
        m_needSpace = false;
    }
    m_paraWritten = false; // the paragraph after the table is not in it
}

std::string Writer::Run() {
    Step(Clock::time_point::max());
    return Take();
}

bool Writer::Step(Clock::time_point deadline) {
    if (m_stage == Stage::Start || m_stage == Stage::Collecting) {
        if (!Collect(deadline)) {
            NoteWhereTheWritingStands();
            return false;
        }
        WriteHeader();
        m_stage = Stage::Writing;
    }
    if (m_stage == Stage::Writing) {
        if (!WriteBody(deadline)) {
            NoteWhereTheWritingStands();
            return false;
        }
        m_tail.reset();
        m_bodyEnd = State(INT_MAX);
        CloseLink();
        m_out.append("}\r\n");
        m_stage = Stage::Done;
    }
    m_nextPosition = INT_MAX;
    return true;
}

void Writer::NoteCheckpoint() {
    m_blocksSinceCheckpoint = 0;
    m_checkpoints.push_back(State(m_block.position()));
}

Writer::Checkpoint Writer::State(int position) {
    Checkpoint point;
    point.position = position;
    point.outSize = m_out.size();
    point.Fields() = StateFields();
    return point;
}

// At a paragraph about to be written: when it is a point of the tail, reached in the same state, the tail is taken
// back and the writing stands where it stood before the change. True when it was.
bool Writer::TakeBackTheTail() {
    Tail& tail = *m_tail;
    const int at = m_block.position();
    while (!tail.points.empty() && tail.points.front().position < at)
        tail.points.erase(tail.points.begin());
    if (tail.points.empty()) {
        m_tail.reset();
        return false;
    }
    Checkpoint& point = tail.points.front();
    Checkpoint here = State(at);
    if (point.position != at || !point.SameState(here)) return false;
    const size_t base = m_out.size() - point.outSize;
    m_out.append(tail.out, point.outSize, std::string::npos);
    for (Checkpoint& kept : tail.points) {
        kept.outSize += base;
        m_checkpoints.push_back(std::move(kept));
    }
    Checkpoint end = std::move(tail.end);
    end.outSize += base;
    m_tail.reset();
    const bool whole = end.position == INT_MAX;
    BackTo(std::move(end));
    if (whole) m_block = QTextBlock();
    return true;
}

// The tail after a change of [from, from + removed) into added characters: its points after the change move
// with it, those before or in it go (taking one back would take back the changed text too); false when nothing
// is left of it or where the writing stood is gone.
bool Writer::TailStays(int from, int removed, int added) {
    Tail& tail = *m_tail;
    const int changeEnd = from + removed;
    const int delta = added - removed;
    if (tail.end.position != INT_MAX && from >= tail.end.position) return true; // after it
    std::vector<Checkpoint> kept;
    for (Checkpoint& point : tail.points)
        if (point.position > from && point.position >= changeEnd) {
            point.position += delta;
            kept.push_back(std::move(point));
        }
    tail.points = std::move(kept);
    if (tail.end.position != INT_MAX) {
        if (tail.end.position <= from || tail.end.position < changeEnd) return false;
        tail.end.position += delta;
    }
    return !tail.points.empty();
}

void Writer::BackTo(Checkpoint point) {
    m_out.resize(point.outSize);
    StateFields() = point.Fields();
    m_lastNote.clear();
    m_blocksSinceCheckpoint = 0;
    m_stage = Stage::Writing;
    m_block = m_doc.findBlock(point.position);
    m_nextPosition = point.position;
}

// Whether the font and colour tables made before the change are still those of the text: nothing it took away
// held a first use, and everything it brought is used before it. Then the tables keep their order, and the first
// uses after the change move with it.
bool Writer::TablesStay(int from, int removed, int added) {
    if (m_structured || !m_doc.rootFrame()->childFrames().isEmpty()) return false;
    const int removedEnd = from + removed;
    for (const std::vector<int>* uses : {&m_fontFirstUse, &m_colorFirstUse})
        for (const int at : *uses)
            if (at >= from && at < removedEnd) return false;
    auto usedBefore = [&](const std::vector<int>& uses, int index) {
        return index >= 0 && index < static_cast<int>(uses.size()) && uses[static_cast<size_t>(index)] < from;
    };
    auto fontStays = [&](const CharFormat& f) {
        const auto it = m_fonts.find(FontKey{f.faceName, f.charSet, f.pitchAndFamily});
        return it != m_fonts.end() && usedBefore(m_fontFirstUse, it->second);
    };
    auto colorStays = [&](ColorRef c) {
        const auto it = m_colors.find(c);
        return it != m_colors.end() && usedBefore(m_colorFirstUse, it->second - 1);
    };
    const int end = std::min(from + added, m_doc.characterCount());
    for (QTextBlock b = m_doc.findBlock(from); b.isValid() && b.position() < std::max(end, from + 1); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        if (b.textList() || bf.hasProperty(kPropParaShading) || bf.intProperty(kPropNumbering) == kPfnBullet)
            return false;
        int pos = b.position();
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int fs = pos;
            pos += frag.length();
            if (pos <= from || fs >= end) continue;
            const CharFormat& f = FormatOf(frag);
            if (!fontStays(f)) return false;
            if (!(f.effects & kCfeAutoColor) && !colorStays(f.textColor)) return false;
            if (!(f.effects & kCfeAutoBackColor) && !colorStays(f.backColor)) return false;
            if ((f.underlineType >> 4) != 0 && !colorStays(kUnderlineColors[f.underlineType >> 4])) return false;
        }
    }
    const int delta = added - removed;
    for (std::vector<int>* uses : {&m_fontFirstUse, &m_colorFirstUse})
        for (int& at : *uses)
            if (at >= removedEnd && at != INT_MAX) at += delta;
    return true;
}

bool Writer::Changed(int from, int removed, int added) {
    // Only the writing of a whole document follows a change.
    if (m_qs != 0) return false;
    m_qe += added - removed;
    if (m_qe != m_doc.characterCount() - 1) return false;
    if (m_stage == Stage::Start) return true;
    if (m_stage == Stage::Collecting && from >= m_nextPosition) {
        // Not looked at yet: the collecting goes on from the same paragraph.
        m_block = m_doc.findBlock(m_nextPosition);
        NoteWhereTheWritingStands();
        return true;
    }
    if (!TablesStay(from, removed, added)) return false;
    if (m_stage == Stage::Collecting) {
        // What was collected stays, and what came in is in it already: the collecting goes on from the same
        // paragraph, or from the change when that paragraph is in it.
        const bool moved = m_nextPosition > from && m_nextPosition >= from + removed;
        m_block = m_doc.findBlock(moved ? m_nextPosition + added - removed : from);
        m_lastIndex = -1;
        NoteWhereTheWritingStands();
        return true;
    }
    if (m_stage == Stage::Writing && from > m_nextPosition) {
        // Not written yet: the writing goes on from the same paragraph.
        if (m_tail && !TailStays(from, removed, added)) m_tail.reset();
        m_block = m_doc.findBlock(m_nextPosition);
        return m_block.isValid();
    }
    // Written already: from the last paragraph written before the change, as it was then. What was written after
    // the change is kept, to be taken back once the writing is past the change in the same state (a tail kept
    // from an earlier change, not reached yet, stays the one kept).
    if (m_tail) {
        if (!TailStays(from, removed, added)) m_tail.reset();
    } else {
        const int changeEnd = from + removed;
        const int delta = added - removed;
        auto tail = std::make_unique<Tail>();
        tail->end = m_stage == Stage::Done ? m_bodyEnd : State(m_nextPosition);
        size_t first = 0;
        while (first < m_checkpoints.size() &&
               (m_checkpoints[first].position <= from || m_checkpoints[first].position < changeEnd))
            ++first;
        // Where the writing stood moves with the change; a paragraph it was about to write, changed at its start,
        // is written as it is now.
        const int stood = tail->end.position;
        const bool endStays =
            stood == INT_MAX || (stood > from && stood >= changeEnd) || (stood == from && removed == 0);
        if (endStays && first < m_checkpoints.size()) {
            if (stood != INT_MAX && stood != from) tail->end.position += delta;
            const size_t base = m_checkpoints[first].outSize;
            tail->out.assign(m_out, base, tail->end.outSize - base);
            for (size_t i = first; i < m_checkpoints.size(); ++i) {
                Checkpoint point = m_checkpoints[i];
                point.position += delta;
                point.outSize -= base;
                tail->points.push_back(std::move(point));
            }
            tail->end.outSize -= base;
            m_tail = std::move(tail);
        }
    }
    while (!m_checkpoints.empty() && m_checkpoints.back().position >= from)
        m_checkpoints.pop_back();
    if (m_checkpoints.empty()) return false;
    BackTo(m_checkpoints.back());
    return m_block.isValid();
}

void Writer::WriteHeader() {
    m_out.reserve(static_cast<size_t>(std::max(0, m_qe - m_qs)) * 2 + 512);
    m_out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1036{\\fonttbl");
    for (size_t i = 0; i < m_fontList.size(); ++i) {
        const FontKey& k = m_fontList[i];
        m_out.append("{\\f" + std::to_string(i) + "\\" + kFamilyWords[std::min(5, (k.pitch >> 4) & 0x0F)]);
        if ((k.pitch & 0x03) != 0) m_out.append("\\fprq" + std::to_string(k.pitch & 0x03));
        m_out.append("\\fcharset" + std::to_string(k.charset) + " ");
        m_needSpace = false;
        Text(FromCp1252(k.name));
        m_out.append(";}");
    }
    m_out.append("}\r\n");
    if (!m_colorList.empty()) {
        m_out.append("{\\colortbl ;");
        for (ColorRef c : m_colorList) {
            m_out.append("\\red" + std::to_string(RedOf(c)) + "\\green" + std::to_string(GreenOf(c)) + "\\blue" +
                         std::to_string(BlueOf(c)) + ";");
        }
        m_out.append("}\r\n");
    }
    WriteListTable();
    m_out.append("{\\*\\generator Tellaro;}\\viewkind4\\uc1");
    m_needSpace = true;
    if (m_qs == 0) {
        // Headers and footers of the file the document came from, given back as they were.
        const QByteArray kept = m_doc.property(kDocumentKeptGroups).toByteArray();
        if (!kept.isEmpty()) {
            m_out.append("\r\n");
            m_out.append(kept.constData(), static_cast<size_t>(kept.size()));
            m_out.append("\r\n");
            m_needSpace = false;
        }
    }

    // What a reader has before the first run: the default font (\deff0), 12 points, automatic colours.
    m_cur = m_default;
    m_cur.height = 240;
    m_cur.effects = kCfeAutoColor | kCfeAutoBackColor;
    m_cur.textColor = m_cur.backColor = 0;
    m_cur.offset = m_cur.spacing = 0;
    m_cur.underlineType = 0;
    m_cur.linkTarget.clear();
    m_bytesAre1252 = CharsetUses1252(m_cur.charSet);

    // The whole document includes its last paragraph when that one is empty (it starts at the end).
    m_whole = m_qs == 0 && m_qe >= m_doc.characterCount() - 1;
    m_block = m_doc.findBlock(m_qs);
}

bool Writer::WriteBody(Clock::time_point deadline) {
    // How many paragraphs between two points the writing can go back to after a change.
    constexpr int kBlocksPerCheckpoint = 32;
    bool first = true;
    while (m_block.isValid() && (m_block.position() < std::max(m_qe, m_qs + 1) || m_whole)) {
        if (!first && Clock::now() > deadline) return false;
        if (m_tail && TakeBackTheTail()) {
            if (!m_block.isValid()) return true;
            continue;
        }
        if (first || ++m_blocksSinceCheckpoint >= kBlocksPerCheckpoint) NoteCheckpoint();
        first = false;
        if (WriteBlock()) break;
    }
    return true;
}

bool Writer::WriteBlock() {
    QTextBlock& b = m_block;
    if (QTextTable* table = QTextCursor(b).currentTable()) {
        if (table->firstPosition() >= m_qs && table->lastPosition() < m_qe) {
            // A table wholly in the range: its rows and cells; a part of one is written as paragraphs.
            WriteTable(*table);
            b = m_doc.findBlock(table->lastPosition() + 1);
            if (!b.isValid() || (b.position() >= std::max(m_qe, m_qs + 1) && !m_whole)) return true;
        }
    } else if (b.position() == 0 && m_qs == 0 && b.length() == 1 && b.next().isValid() &&
               QTextCursor(b.next()).currentTable()) {
        b = b.next(); // the empty paragraph a table at the very start of a document stands after
        return false;
    }
    WriteBlockText(b, false);
    const int endPos = b.position() + b.length() - 1;
    if (!b.next().isValid() && m_qs == 0 && m_qe >= endPos) {
        // The whole document: its last paragraph ends with \par too, as readers expect of a file (the
        // last \par closes the last paragraph; it opens no new one).
        CloseLink();
        Word("par");
        m_out.append("\r\n");
        m_needSpace = false;
        return true;
    }
    if (endPos >= m_qe || !b.next().isValid()) return true;
    CloseLink();
    // The paragraph end takes the format in force at \par: write its own (the mark before a table is the
    // table's, not a paragraph's).
    const QTextCharFormat endFormat = b.next().charFormat();
    if (!endFormat.isTableCellFormat() && endFormat.objectIndex() == -1) {
        CharFormat end = OurFormat(endFormat, m_default);
        end.linkTarget.clear();
        WriteCharChanges(end);
    }
    Word("par");
    m_out.append("\r\n");
    m_needSpace = false;
    b = b.next();
    return false;
}

} // namespace

std::string WriteRtf(const QTextDocument& doc, int qtStart, int qtEnd, const CharFormat& defaultFormat) {
    CharFormat def = defaultFormat;
    def.mask = kCfmAll;
    Writer w(doc, qtStart, qtEnd, def);
    return w.Run();
}

struct SlicedRtfWriter::State {
    Writer writer;
};

SlicedRtfWriter::SlicedRtfWriter(const QTextDocument& doc, int qtStart, int qtEnd, const CharFormat& defaultFormat) {
    CharFormat def = defaultFormat;
    def.mask = kCfmAll;
    m_state = std::make_unique<State>(State{Writer(doc, qtStart, qtEnd, def)});
}

SlicedRtfWriter::~SlicedRtfWriter() = default;

bool SlicedRtfWriter::Changed(int from, int removed, int added) {
    if (!m_state->writer.Changed(from, removed, added)) return false;
    m_done = false;
    return true;
}

bool SlicedRtfWriter::Step(std::chrono::steady_clock::time_point deadline) {
    if (m_done) return true;
    m_done = m_state->writer.Step(deadline);
    return m_done;
}

std::string SlicedRtfWriter::Take() {
    return m_done ? m_state->writer.Take() : std::string();
}

} // namespace platform::richedit_detail
