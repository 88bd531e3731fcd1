// Our RTF reader: a one-pass tokenizer with a group stack that inserts text and formats at a cursor.
#include "platform/richedit/qt_formats.h"
#include "platform/richedit/rtf_io.h"
#include "platform/system/cp1252.h"

#include <QAtomicInt>
#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::richedit_detail {

namespace {

/// Deeper groups than this are read as skipped destinations, so nesting never costs more than this depth.
constexpr int kMaxDepth = 1000;
/// Pictures larger than this (either side, pixels) are kept as objects instead of being decoded.
constexpr int kMaxPictureSide = 10000;
/// A decoded picture holds at most this many pixels (64 MB at four bytes a pixel): a larger one is decoded
/// at a smaller size when its format decodes that way (JPEG), else kept as an object, so a small file of a
/// huge picture never takes hundreds of megabytes.
constexpr qint64 kMaxPicturePixels = 4096LL * 4096LL;

QAtomicInt g_pictureCounter;

// Character set of a font to the code page of its \'xx bytes; 0 means "the document's code page".
struct CharsetCodepage {
    int charset;
    int codepage;
};
constexpr CharsetCodepage kCharsetCodepages[] = {
    {0, 0},      {1, 0},      {2, 1252},   {77, 10000}, {128, 932},  {129, 949},  {130, 1361},
    {134, 936},  {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
    {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {255, 437},
};

int CodepageOfCharset(int charset, int documentCodepage) {
    for (const auto& e : kCharsetCodepages) {
        if (e.charset == charset) return e.codepage == 0 ? documentCodepage : e.codepage;
    }
    return documentCodepage;
}

QTextCodec* CodecFor(int codepage) {
    static QHash<int, QTextCodec*> cache;
    auto it = cache.find(codepage);
    if (it != cache.end()) return *it;
    QByteArray name;
    switch (codepage) {
    case 932:
        name = "Shift_JIS";
        break;
    case 936:
        name = "GBK";
        break;
    case 949:
        name = "windows-949";
        break;
    case 950:
        name = "Big5";
        break;
    case 10000:
        name = "Apple Roman";
        break;
    case 437:
        name = "IBM437";
        break;
    case 850:
        name = "IBM850";
        break;
    default:
        name = "windows-" + QByteArray::number(codepage);
        break;
    }
    QTextCodec* codec = QTextCodec::codecForName(name);
    cache.insert(codepage, codec);
    return codec;
}

enum class Dest {
    Text,         // document text
    Skip,         // ignored, with its groups
    FontTable,    // \fonttbl and its entries
    ColorTable,   // \colortbl
    Pict,         // picture data
    FieldInst,    // field instruction text
    ListTable,    // \listtable
    ListOverride, // \listoverridetable
    LevelText,    // \leveltext of a list level
    Pn,           // old-style paragraph numbering
    PnTextAfter,  // \pntxta
    PnTextBefore, // \pntxtb
    Object,       // \object: only its \result is read
    Upr,          // \upr: its first group is the ANSI copy, its \ud group the Unicode text
    UprChild,     // a group inside \upr, not yet known
};

// Underline kinds of RTF, to and from CharFormat::underlineType.
struct UnderlineWord {
    std::string_view word;
    std::uint8_t type;
};
constexpr UnderlineWord kUnderlineWords[] = {
    {"ul", kCfuSingle},        {"ulw", kCfuWord},         {"uldb", kCfuDouble},           {"uld", kCfuDotted},
    {"uldash", kCfuDash},      {"uldashd", kCfuDashDot},  {"uldashdd", kCfuDashDotDot},   {"ulwave", kCfuWave},
    {"ulth", kCfuThick},       {"ulhair", kCfuHairline},  {"ululdbwave", kCfuDoubleWave}, {"ulhwave", kCfuHeavyWave},
    {"ulldash", kCfuLongDash}, {"ulthd", kCfuThick},      {"ulthdash", kCfuThick},        {"ulthldash", kCfuThick},
    {"ulthdashd", kCfuThick},  {"ulthdashdd", kCfuThick},
};

// Control words that insert one character.
struct SpecialChar {
    std::string_view word;
    char16_t ch;
};
constexpr SpecialChar kSpecialChars[] = {
    {"tab", u'\t'},      {"emdash", 0x2014},    {"endash", 0x2013},    {"bullet", 0x2022},  {"lquote", 0x2018},
    {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002},
    {"qmspace", 0x2005}, {"zwj", 0x200D},       {"zwnj", 0x200C},      {"ltrmark", 0x200E}, {"rtlmark", 0x200F},
    {"nestcell", u'\t'}, {"line", 0x2028},      {"zwbo", 0x200B},
};

// Destinations skipped as a whole whether or not they are marked ignorable.
constexpr std::string_view kSkippedDestinations[] = {
    "info",         "stylesheet",   "annotation",  "pntext",        "listtext",
    "nonshppict",   "xe",           "tc",          "template",      "filetbl",
    "revtbl",       "rsidtbl",      "generator",   "themedata",     "colorschememapping",
    "latentstyles", "datastore",    "pgdsctbl",    "mmathPr",       "xmlnstbl",
    "listname",     "levelnumbers", "listpicture", "atnid",         "atnauthor",
    "comment",      "doccomm",      "author",      "operator",      "title",
    "subject",      "keywords",     "fchars",      "lchars",        "objdata",
    "objclass",     "objname",      "blipuid",     "bkmkstart",     "bkmkend",
    "shpinst",      "picprop",      "fldtype",     "falt",          "panose",
    "txe",          "userprops",    "docvar",      "wgrffmtfilter", "mhtmltag",
    "htmltag",      "ftnsep",       "ftnsepc",     "aftnsep",       "aftnsepc",
    "ftncn",        "aftncn",       "background",  "passwordhash",  "listoverridetable_",
};

struct FontEntry {
    std::string name; // 1252
    std::uint8_t charset = 0;
    std::uint8_t pitchAndFamily = 0;
    bool stored = false;
};

struct ListLevel {
    int numbering = kPfnArabic;
    int start = 1;
    int style = kPfnsPeriod;
    char16_t bullet = 0x2022; ///< the character of a bullet level
    int leftIndent = 0;       ///< \li of the level, twips
};

struct ListDef {
    int id = 0;
    std::vector<ListLevel> levels;
};

/// Groups of the text that are not shown but kept as written, so that saving gives them back.
enum class Kept {
    None,
    Footnote, // a note's body, kept with the reference before it
    Document, // a header or footer, kept with the document
    Object,   // an embedded object: kept whole, its result (the picture it shows) shown in its place
};

/// Destinations kept with the document: headers and footers.
constexpr std::string_view kDocumentGroups[] = {"header", "headerl", "headerr", "headerf",
                                                "footer", "footerl", "footerr", "footerf"};

/// A cell of a table row as its definition gives it (the words before its \cellx).
struct CellDef {
    int right = 0;  ///< right edge, twips from the row's origin
    int shade = -1; ///< colour index of its shading
    bool borders = false;
    bool mergeFirst = false, mergeNext = false;   // joined with the cells after it / with the one before
    bool vmergeFirst = false, vmergeNext = false; // joined with the cells below / with the one above
    int valign = 0;                               // 0 top, 1 centre, 2 bottom
};

/// Tables larger than this are read, from that row on, as paragraphs with tabs between the cells.
constexpr int kMaxTableColumns = 63;
constexpr int kMaxTableCells = 100000;
/// Edges of cells closer than this (twips) are one edge of the table's grid.
constexpr int kGridTolerance = 30;

struct State {
    Dest dest = Dest::Text;
    CharFormat chr;
    int fontNum = -1; // -1: the default font
    ParaFormat para;
    int leftIndent = 0, firstIndent = 0; // \li and \fi as written
    int ls = 0, ilvl = 0;                // list override and level
    int uc = 1;                          // characters to skip after \uN
    int field = -1;                      // field whose instruction or result this group is
    int fieldGroup = -1;                 // field that this group is the group of
    bool ownsPict = false;               // this group is a \pict: its picture ends with it
    Kept kept = Kept::None;              // this group is kept as written, without showing it
    int cbpat = -1;                      // paragraph shading: colour index, -1 none
    bool intbl = false;                  // the paragraph is in a table cell
    bool pagebb = false;                 // a page break before the paragraph
    int pnOwner = -1;                    // for Pn groups: the state whose paragraph they describe
    int pendingTabKind = kTabLeft;
    int slValue = 0; // \sl as written
    bool slMult = false;
    size_t groupStart = 0;        // offset of this group's "{"
    int objectStart = -1;         // for an object's group: the document position where its result starts
    int objectW = 0, objectH = 0; // \objw and \objh (twips)
};

struct Field {
    std::string instruction;
    bool parsed = false;
    bool hyperlink = false;
    std::string target;
};

struct Pict {
    QByteArray format; // "png", "jpeg", "bmp" or empty for kinds kept as objects
    bool kept = false;
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    QByteArray data;
    int nibble = -1;
};

/// The character of \uN: a signed 16-bit value (negative ones stand for 32768..65535); a value outside
/// that range names no character of the text and reads as the replacement character.
char16_t UnicodeOfParam(int param) {
    if (param < -32768 || param > 65535) return 0xFFFD;
    return static_cast<char16_t>(param < 0 ? param + 65536 : param);
}

/// The character a control word inserts (0 for other words), by one look-up: every word of the text asks.
char16_t SpecialCharOf(std::string_view w) {
    static const std::unordered_map<std::string_view, char16_t> kByWord = [] {
        std::unordered_map<std::string_view, char16_t> m;
        for (const auto& sc : kSpecialChars)
            m.emplace(sc.word, sc.ch);
        return m;
    }();
    if (w.size() < 3) return 0; // the shortest is "tab"
    const auto it = kByWord.find(w);
    return it == kByWord.end() ? 0 : it->second;
}

int ParseHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Reader {
public:
    struct CachedFormat {
        CharFormat in;
        QTextCharFormat out;
        bool documentCopy = false; // out is the document's own copy
    };

    Reader(std::string_view in, QTextCursor& cursor, const CharFormat& def, bool whole)
        : m_in(in), m_cursor(cursor), m_doc(cursor.document()), m_default(def), m_whole(whole) {
        m_default.mask = kCfmAll;
        m_defaultPara.mask = kPfmAll;
        State s;
        s.chr = PlainFormat();
        s.para = m_defaultPara;
        m_stack.push_back(s);
    }

    /// Reads on until the deadline (looked at every few dozen tokens) or the end of the input; true at the end.
    bool ReadUntil(std::chrono::steady_clock::time_point deadline);
    /// What follows the last token: the groups left open, the last paragraph and, for a whole document, its
    /// headers and footers.
    RtfReadReport Finish();

private:
    RtfReadReport FinishText();

private:
    /// What \plain gives and what a reader starts with: the default font at 12 points, nothing else.
    CharFormat PlainFormat() const {
        CharFormat c = m_default;
        c.height = 240;
        c.effects = kCfeAutoColor | kCfeAutoBackColor;
        c.textColor = c.backColor = 0;
        c.offset = c.spacing = 0;
        c.underlineType = kCfuNone;
        c.weight = 400;
        c.linkTarget.clear();
        return c;
    }
    State& Top() { return m_stack.back(); }
    void OpenGroup();
    void CloseGroup();
    void ControlWord(std::string_view word, bool hasParam, int param);
    void ControlSymbol(char c);
    void TextByte(unsigned char b);
    void HexByte(unsigned char b);
    void AppendChar(char16_t ch);
    void FlushBytes();
    void FlushRun();
    void EndParagraph();
    void ApplyParagraphFormat();
    void JoinFileList(const ParaFormat& p, const ListLevel& level, int ls, int ilvl);
    void FinishPicture(size_t groupEnd);
    void KeepNote(const QByteArray& raw);
    void KeepObject(const QByteArray& raw, const State& object);
    bool TableWord(std::string_view w, bool hasParam, int param);
    void EnterTableText();
    void StartTable();
    void StartRow();
    void EndCell();
    void MoveToNextCell();
    void EndTable();
    std::vector<int> PrescanTableGrid(int* rows);
    int GridColumn(int edge) const;
    CharFormat EffectiveFormat();
    CachedFormat& CachedFormatFor(const CharFormat& f);
    const QTextCharFormat& QtFormatFor(const CharFormat& f) { return CachedFormatFor(f).out; }
    bool CharProperty(std::string_view word, bool hasParam, int param);
    bool ParaProperty(std::string_view word, bool hasParam, int param);
    void StartDestination(std::string_view word);
    std::optional<ColorRef> ColorAt(int index) const;
    void StoreFont();
    const FontEntry* FontOf(int number);
    void ParseFieldInstruction(Field& f);

    std::string_view m_in;
    size_t m_pos = 0;
    bool m_ended = false; // the input is read to its end or to the close of the document's group
    QTextCursor& m_cursor;
    QTextDocument* m_doc;
    CharFormat m_default;
    ParaFormat m_defaultPara;
    bool m_whole;
    RtfReadReport m_report;

    std::vector<State> m_stack;
    int m_overflow = 0;       // groups opened beyond kMaxDepth
    bool m_ignorable = false; // a "\*" was just read
    bool m_firstInGroup = false;
    int m_ucSkip = 0;
    char16_t m_highSurrogate = 0;

    int m_docCodepage = 1252;
    int m_defaultFont = 0;
    std::unordered_map<int, FontEntry> m_fonts; // by font number
    // The font of the last look-up: runs and bytes ask for the same font again and again.
    int m_lastFontNum = INT_MIN;
    const FontEntry* m_lastFont = nullptr;
    FontEntry m_fontEntry;
    int m_fontNumber = -1;
    std::vector<std::optional<ColorRef>> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
    std::vector<Field> m_fields;
    std::vector<ListDef> m_lists;
    std::vector<std::pair<int, int>> m_overrides; // ls -> list id
    int m_overrideLs = 0, m_overrideList = 0;
    std::u16string m_levelText;
    // The list each list paragraph of the file joins, by list override and level: a paragraph continues the
    // numbering of the last paragraph of its list and level, and deeper levels start again after it.
    std::map<std::pair<int, int>, QPointer<QTextList>> m_openLists;
    std::string m_pnText;
    std::vector<Pict> m_picts;

    // Bytes of a multi-byte code page waiting to be decoded, and the run of text being collected.
    QByteArray m_bytes;
    int m_bytesCodepage = 1252;
    QString m_run;
    CharFormat m_runFormat;
    bool m_runFormatKnown = false;
    bool m_formatDirty = true;
    bool m_paragraphHasContent = false;
    int m_paragraphsEnded = 0;
    int m_notes = 0;                            // notes read so far
    int m_noteRefStart = -1, m_noteRefEnd = -1; // the number of the last \chftn, Qt positions
    QByteArray m_documentGroups;                // headers and footers, as written

    // Tables: the row definition being read, the table being filled and where in it the text goes.
    std::vector<CellDef> m_rowDef;
    CellDef m_cellDef;
    int m_rowLeft = 0;
    int m_rowAlign = 0; // 0 left, 1 centre, 2 right
    QPointer<QTextTable> m_table;
    std::vector<int> m_grid; // the table's column edges, twips
    int m_row = -1;          // row being filled
    bool m_rowOpen = false;
    int m_cellIndex = 0;            // cell of m_rowDef being filled
    std::vector<int> m_cellColumn;  // first grid column of each cell of the row, or of the cell it is joined with
    std::vector<bool> m_cellJoined; // the cell is part of the cell before it or above it
    bool m_inJoinedCell = false;
    size_t m_prescanEnd = 0;     // tables are looked ahead only once over any part of the input
    bool m_flattenTable = false; // this table is too large: its cells are read as tabs
    bool m_extraCell = false;    // the row's cells are all ended: more text opens a paragraph in the last

    std::vector<CachedFormat> m_formatCache;
    std::optional<ParaFormat> m_lastPara;
    // The document group's state as it closed: the last paragraph, which has no \par, takes its format.
    std::optional<State> m_documentState;
    QTextBlockFormat m_lastBlockFormat;
};

std::optional<ColorRef> Reader::ColorAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_colors.size())) return std::nullopt;
    return m_colors[static_cast<size_t>(index)];
}

void Reader::StoreFont() {
    if (m_fontNumber < 0) return;
    std::string name = m_fontEntry.name;
    while (!name.empty() && (name.back() == ' ' || name.back() == ';'))
        name.pop_back();
    m_fontEntry.name = name.substr(0, 31);
    m_fonts.insert_or_assign(m_fontNumber, m_fontEntry);
    m_lastFontNum = INT_MIN;
    m_lastFont = nullptr;
    m_fontEntry = FontEntry();
    m_fontNumber = -1;
}

const FontEntry* Reader::FontOf(int number) {
    if (number != m_lastFontNum) {
        const auto it = m_fonts.find(number);
        m_lastFont = it == m_fonts.end() ? nullptr : &it->second;
        m_lastFontNum = number;
    }
    return m_lastFont;
}

CharFormat Reader::EffectiveFormat() {
    State& s = Top();
    CharFormat f = s.chr;
    if (const FontEntry* e = FontOf(s.fontNum >= 0 ? s.fontNum : m_defaultFont)) {
        f.faceName = e->name;
        f.charSet = e->charset;
        f.pitchAndFamily = e->pitchAndFamily;
    }
    // Text of a hyperlink field's result is a link to the field's target.
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
        if (it->field >= 0) {
            Field& field = m_fields[static_cast<size_t>(it->field)];
            ParseFieldInstruction(field);
            if (field.hyperlink) {
                f.effects |= kCfeLink;
                f.linkTarget = field.target;
            }
            break;
        }
    }
    f.mask = kCfmAll;
    return f;
}

Reader::CachedFormat& Reader::CachedFormatFor(const CharFormat& f) {
    for (auto& c : m_formatCache) {
        if (c.in == f) return c;
    }
    if (m_formatCache.size() >= 16) m_formatCache.erase(m_formatCache.begin());
    m_formatCache.push_back({f, CharFormatToQt(f), false});
    return m_formatCache.back();
}

void Reader::ParseFieldInstruction(Field& f) {
    if (f.parsed) return;
    f.parsed = true;
    std::string_view s = f.instruction;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    if (s.size() < 9 || ToUpper1252(s.substr(0, 9)) != "HYPERLINK") return;
    s.remove_prefix(9);
    f.hyperlink = true;
    std::string anchor;
    bool isLocal = false;
    // HYPERLINK "target" [\l "anchor"] [other switches]
    while (!s.empty()) {
        while (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
        if (s.empty()) break;
        if (s.front() == '\\' && s.size() > 1) {
            isLocal = s[1] == 'l';
            s.remove_prefix(2);
            continue;
        }
        std::string word;
        if (s.front() == '"') {
            s.remove_prefix(1);
            const size_t q = s.find('"');
            word = std::string(s.substr(0, q));
            s.remove_prefix(q == std::string_view::npos ? s.size() : q + 1);
        } else {
            const size_t sp = s.find(' ');
            word = std::string(s.substr(0, sp));
            s.remove_prefix(sp == std::string_view::npos ? s.size() : sp);
        }
        if (isLocal)
            anchor = word;
        else if (f.target.empty())
            f.target = word;
        isLocal = false;
    }
    if (!anchor.empty()) f.target += "#" + anchor;
}

void Reader::FlushBytes() {
    if (m_bytes.isEmpty()) return;
    QTextCodec* codec = CodecFor(m_bytesCodepage);
    const QString s = codec ? codec->toUnicode(m_bytes)
                            : FromCp1252(std::string_view(m_bytes.constData(), static_cast<size_t>(m_bytes.size())));
    m_bytes.clear();
    for (QChar c : s)
        AppendChar(c.unicode());
}

void Reader::AppendChar(char16_t ch) {
    State& s = Top();
    switch (s.dest) {
    case Dest::Text:
        break;
    case Dest::FontTable:
        if (ch == ';') {
            StoreFont();
        } else {
            const int b = UnicodeToCp1252(ch);
            m_fontEntry.name.push_back(b < 0 ? kCp1252Placeholder : static_cast<char>(b));
        }
        return;
    case Dest::FieldInst: {
        if (s.field >= 0) {
            const int b = UnicodeToCp1252(ch);
            m_fields[static_cast<size_t>(s.field)].instruction.push_back(b < 0 ? kCp1252Placeholder
                                                                               : static_cast<char>(b));
        }
        return;
    }
    case Dest::LevelText:
        m_levelText.push_back(ch);
        return;
    case Dest::PnTextAfter:
    case Dest::PnTextBefore: {
        if (s.pnOwner >= 0 && s.pnOwner < static_cast<int>(m_stack.size())) {
            // The text around the number says which numbering style this is.
            State& owner = m_stack[static_cast<size_t>(s.pnOwner)];
            if (s.dest == Dest::PnTextBefore && ch == '(')
                owner.para.numberingStyle = kPfnsParens;
            else if (s.dest == Dest::PnTextAfter && ch == ')' && owner.para.numberingStyle != kPfnsParens)
                owner.para.numberingStyle = kPfnsParen;
            else if (s.dest == Dest::PnTextAfter && ch == '.')
                owner.para.numberingStyle = kPfnsPeriod;
        }
        return;
    }
    case Dest::UprChild:
        s.dest = Dest::Skip;
        return;
    default:
        return;
    }
    // Document text.
    if (s.intbl != (m_table != nullptr) || (m_table && (!m_rowOpen || m_extraCell))) EnterTableText();
    if (m_formatDirty || !m_runFormatKnown) {
        const CharFormat f = EffectiveFormat();
        if (!m_runFormatKnown || !(f == m_runFormat)) {
            FlushRun();
            m_runFormat = f;
            m_runFormatKnown = true;
        }
        m_formatDirty = false;
    }
    if (QChar::isHighSurrogate(ch)) {
        if (m_highSurrogate) m_run.append(QChar(0xFFFD));
        m_highSurrogate = ch;
        return;
    }
    if (QChar::isLowSurrogate(ch)) {
        if (m_highSurrogate) {
            m_run.append(QChar(m_highSurrogate));
            m_run.append(QChar(ch));
            m_highSurrogate = 0;
        } else {
            m_run.append(QChar(0xFFFD));
        }
        m_paragraphHasContent = true;
        return;
    }
    if (m_highSurrogate) {
        m_run.append(QChar(0xFFFD));
        m_highSurrogate = 0;
    }
    // Control characters other than the tab have no place in the text (the writer could not give them back);
    // the characters Qt keeps for embedded objects and frames become the replacement character.
    if (ch < 0x20 && ch != u'\t') return;
    if (ch == 0xFFFC || ch == 0xFDD0 || ch == 0xFDD1 || ch == 0xFFFE || ch == 0xFFFF) ch = 0xFFFD;
    m_run.append(QChar(ch));
    m_paragraphHasContent = true;
}

void Reader::FlushRun() {
    if (m_highSurrogate) {
        m_run.append(QChar(0xFFFD));
        m_highSurrogate = 0;
    }
    if (m_run.isEmpty()) return;
    CachedFormat& format = CachedFormatFor(m_runFormat);
    m_cursor.insertText(m_run, format.out);
    if (!format.documentCopy) {
        // Keep the document's own copy of the format: Qt then recognises it at once instead of comparing
        // every property the next time.
        format.out = m_cursor.charFormat();
        format.documentCopy = true;
    }
    m_run.clear();
}

void Reader::ApplyParagraphFormat() {
    State& s = Top();
    ParaFormat p = s.para;
    p.startIndent = s.leftIndent + s.firstIndent;
    p.offset = -s.firstIndent;
    // A list override of the list table gives the list and the numbering (a \pn group of the same paragraph,
    // which our own files write too, keeps its exact numbering values).
    const ListLevel* level = nullptr;
    if (s.ls > 0) {
        for (const auto& o : m_overrides) {
            if (o.first != s.ls) continue;
            for (const auto& list : m_lists) {
                if (list.id != o.second || list.levels.empty()) continue;
                level = &list.levels[std::min<size_t>(static_cast<size_t>(s.ilvl), list.levels.size() - 1)];
            }
        }
        if (level && level->numbering == kPfnNone) level = nullptr; // a level without a number: no list
        if (level && p.numbering == kPfnNone) {
            p.numbering = level->numbering;
            p.numberingStart = level->start;
            p.numberingStyle = level->style;
        }
    }
    p.mask = kPfmAll;
    if (!m_lastPara || !(*m_lastPara == p)) {
        QTextBlockFormat bf;
        ParaFormatToQt(p, bf);
        m_lastBlockFormat = bf;
        m_lastPara = p;
    }
    QTextBlockFormat bf = m_cursor.blockFormat();
    QTextBlockFormat ours = m_lastBlockFormat;
    if (bf.objectIndex() >= 0) ours.setObjectIndex(bf.objectIndex());
    if (const std::optional<ColorRef> shade = s.cbpat > 0 ? ColorAt(s.cbpat) : std::nullopt)
        SetParagraphShading(ours, static_cast<int>(*shade));
    if (s.pagebb) SetPageBreakBefore(ours, true);
    m_cursor.setBlockFormat(ours);
    if (level && p.numbering != kPfnNone)
        JoinFileList(p, *level, s.ls, s.ilvl);
    else
        ApplyListNumbering(m_doc, m_cursor.block(), p);
}

void Reader::JoinFileList(const ParaFormat& p, const ListLevel& level, int ls, int ilvl) {
    const QTextBlock block = m_cursor.block();
    QTextListFormat lf = ListFormatFor(p, level.bullet);
    // The paragraph's own indent places it; the list adds none of its own then.
    lf.setIndent(p.startIndent + p.offset > 0 ? 0 : 1);
    lf.setProperty(kPropListOverride, ls);
    lf.setProperty(kPropListLevel, ilvl);
    lf.setProperty(kPropListBullet, static_cast<int>(level.bullet));
    if (QTextList* current = block.textList()) current->remove(block);
    QPointer<QTextList>& list = m_openLists[{ls, ilvl}];
    if (list && list->format() == lf) {
        list->add(block);
    } else {
        QTextCursor c(block);
        list = c.createList(lf);
    }
    // Deeper levels of this list start again after this paragraph.
    for (auto it = m_openLists.upper_bound({ls, ilvl}); it != m_openLists.end() && it->first.first == ls;)
        it = m_openLists.erase(it);
}

void Reader::EndParagraph() {
    FlushBytes();
    if (!Top().intbl) m_flattenTable = false;
    if (Top().intbl != (m_table != nullptr) || (m_table && (!m_rowOpen || m_extraCell))) EnterTableText();
    FlushRun();
    ApplyParagraphFormat();
    const CharFormat f = EffectiveFormat();
    QTextBlockFormat next = m_cursor.blockFormat();
    next.setObjectIndex(-1);
    m_cursor.insertBlock(next, QtFormatFor(f));
    m_paragraphHasContent = false;
    ++m_paragraphsEnded;
}

void Reader::OpenGroup() {
    FlushBytes();
    m_ucSkip = 0; // the characters standing in for a \uN end at a group's brace
    if (m_overflow > 0 || static_cast<int>(m_stack.size()) >= kMaxDepth) {
        ++m_overflow;
        return;
    }
    State next = Top();
    next.groupStart = m_pos - 1; // the "{" itself
    next.fieldGroup = -1;
    next.ownsPict = false;
    next.kept = Kept::None;
    if (next.dest == Dest::Upr) next.dest = Dest::UprChild;
    m_stack.push_back(next);
    m_ignorable = false;
    m_firstInGroup = true;
}

void Reader::CloseGroup() {
    FlushBytes();
    // What follows a closed group is not the start of the enclosing one.
    m_firstInGroup = false;
    m_ignorable = false;
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_stack.size() <= 1) return; // an extra "}" at the end
    State& s = Top();
    if (s.dest == Dest::FontTable && m_fontNumber >= 0 && !m_fontEntry.name.empty()) StoreFont();
    if (s.ownsPict && !m_picts.empty()) {
        FinishPicture(m_pos);
        m_picts.pop_back();
    }
    if (s.dest == Dest::LevelText && !m_lists.empty() && !m_lists.back().levels.empty()) {
        ListLevel& level = m_lists.back().levels.back();
        // The level text is a length byte, the number placeholders and the text around them.
        const std::u16string t = m_levelText.size() > 1 ? m_levelText.substr(1) : std::u16string();
        if (level.numbering == kPfnBullet) {
            // A bullet in a symbol font is its code there (0xB7 the disc, 0xA7 the square, "o" the circle).
            char16_t b = t.empty() ? char16_t(0x2022) : t.front();
            if (b == 0xB7 || b == 0xF0B7) b = 0x2022;
            if (b == 0xA7 || b == 0xF0A7) b = 0x25AA;
            level.bullet = b;
        } else {
            if (t.find(u'(') != std::u16string::npos)
                level.style = kPfnsParens;
            else if (t.find(u')') != std::u16string::npos)
                level.style = kPfnsParen;
            else if (t.find(u'.') != std::u16string::npos)
                level.style = kPfnsPeriod;
            else
                level.style = kPfnsPlain;
        }
        m_levelText.clear();
    }
    if (s.kept != Kept::None && s.groupStart < m_pos) {
        const QByteArray raw(m_in.data() + s.groupStart, static_cast<qsizetype>(m_pos - s.groupStart));
        if (s.kept == Kept::Document)
            m_documentGroups += raw;
        else if (s.kept == Kept::Object)
            KeepObject(raw, s);
        else
            KeepNote(raw);
    }
    if (s.dest == Dest::ListOverride && m_overrideLs > 0) {
        m_overrides.emplace_back(m_overrideLs, m_overrideList);
        m_overrideLs = 0;
    }
    m_stack.pop_back();
    m_formatDirty = true;
    m_ucSkip = 0;
}

bool Reader::TableWord(std::string_view w, bool hasParam, int param) {
    // Every control word of the text comes here first: the words of tables are told apart by their first
    // letters (tr..., cl..., cell..., row) before any comparison.
    if (w.size() < 3) return false;
    if (w[0] == 'c') {
        if (w[1] != 'l' && w[1] != 'e') return false;
    } else if (w[0] == 't') {
        if (w[1] != 'r') return false;
    } else if (w[0] != 'r' || w != "row") {
        return false;
    }
    const bool on = !hasParam || param != 0;
    if (w == "trowd") {
        m_rowDef.clear();
        m_cellDef = CellDef();
        m_rowLeft = 0;
        m_rowAlign = 0;
    } else if (w == "trleft") {
        m_rowLeft = std::clamp(param, -31680, 31680);
    } else if (w == "trqc") {
        m_rowAlign = 1;
    } else if (w == "trqr") {
        m_rowAlign = 2;
    } else if (w == "trql") {
        m_rowAlign = 0;
    } else if (w == "cellx") {
        if (m_rowDef.size() < 1000) {
            m_cellDef.right = std::clamp(param, -31680, 31680 * 2);
            m_rowDef.push_back(m_cellDef);
        }
        m_cellDef = CellDef();
    } else if (w == "clcbpat") {
        m_cellDef.shade = param;
    } else if (w == "clbrdrt" || w == "clbrdrl" || w == "clbrdrb" || w == "clbrdrr") {
        m_cellDef.borders = true;
    } else if (w == "clmgf") {
        m_cellDef.mergeFirst = on;
    } else if (w == "clmrg") {
        m_cellDef.mergeNext = on;
    } else if (w == "clvmgf") {
        m_cellDef.vmergeFirst = on;
    } else if (w == "clvmrg") {
        m_cellDef.vmergeNext = on;
    } else if (w == "clvertalc") {
        m_cellDef.valign = 1;
    } else if (w == "clvertalb") {
        m_cellDef.valign = 2;
    } else if (w == "clvertalt") {
        m_cellDef.valign = 0;
    } else if (w == "cell") {
        // A cell ends in a paragraph of a table; one with nothing in it still opens the table and its row.
        // Outside a table (no \intbl) it is read as a tab.
        if (!m_flattenTable && (Top().intbl ? (!m_table || !m_rowOpen || m_extraCell) : m_table != nullptr))
            EnterTableText();
        if (!m_table) {
            AppendChar(u'\t');
            return true;
        }
        EndCell();
    } else if (w == "row") {
        if (!m_table) {
            EndParagraph();
            return true;
        }
        if (m_rowOpen) {
            // Cells the row left out stay empty; text of a cell not ended keeps its paragraph's format.
            FlushBytes();
            FlushRun();
            if (m_paragraphHasContent) ApplyParagraphFormat();
            m_rowOpen = false;
        }
        m_extraCell = false;
    } else {
        return false;
    }
    return true;
}

std::vector<int> Reader::PrescanTableGrid(int* rows) {
    // Looks ahead to the end of the table for the edges of all its cells, so that the table is made once
    // with every column (a cell merged over two columns is a wider cell in the files of most programs).
    // The row whose definition was read already, then the rows to come.
    std::vector<int> edges;
    edges.push_back(m_rowLeft);
    for (const CellDef& d : m_rowDef)
        edges.push_back(d.right);
    int rowLeft = 0;
    *rows = 0;
    bool afterRow = false;
    bool rowEdgesTaken = false;
    int nestDepth = -1, depth = 0;
    size_t i = m_pos;
    const size_t n = m_in.size();
    while (i < n) {
        const char c = m_in[i++];
        if (c == '{' && i < n && m_in[i] == '\\' &&
            (m_in.substr(i, 2) == "\\*" || m_in.substr(i, 5) == "\\pict" || m_in.substr(i, 9) == "\\footnote" ||
             m_in.substr(i, 7) == "\\header" || m_in.substr(i, 7) == "\\footer")) {
            // A destination inside the table (a picture, a note, an ignorable group): not the table's words.
            int inner = 1;
            while (i < n && inner > 0) {
                const char d = m_in[i++];
                if (d == '\\' && m_in.substr(i, 3) == "bin") {
                    // Binary data: its bytes are not braces.
                    i += 3;
                    long long count = 0;
                    while (i < n && std::isdigit(static_cast<unsigned char>(m_in[i])) && count < INT_MAX)
                        count = count * 10 + (m_in[i++] - '0');
                    if (i < n && m_in[i] == ' ') ++i;
                    i += std::min(static_cast<size_t>(count), n - i);
                } else if (d == '\\' && i < n) {
                    ++i; // an escaped brace or the first letter of a word
                } else if (d == '{')
                    ++inner;
                else if (d == '}')
                    --inner;
            }
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (nestDepth >= 0 && depth <= nestDepth) nestDepth = -1;
            if (--depth < -1) break; // the group holding the table closed
        } else if (c == '\\' && i < n && std::isalpha(static_cast<unsigned char>(m_in[i]))) {
            const size_t start = i;
            while (i < n && i - start < 32 && std::isalpha(static_cast<unsigned char>(m_in[i])))
                ++i;
            const std::string_view w = m_in.substr(start, i - start);
            bool neg = false;
            if (i < n && m_in[i] == '-') neg = true, ++i;
            long long v = 0;
            int digits = 0;
            while (i < n && std::isdigit(static_cast<unsigned char>(m_in[i]))) {
                if (digits++ < 10) v = v * 10 + (m_in[i] - '0');
                ++i;
            }
            const int param = static_cast<int>(std::clamp<long long>(neg ? -v : v, INT_MIN, INT_MAX));
            if (w == "bin") {
                i += std::min(static_cast<size_t>(std::max(0, param)), n - i);
            } else if (nestDepth >= 0) {
                continue;
            } else if (w == "nesttableprops") {
                nestDepth = depth;
            } else if (w == "trleft") {
                rowLeft = std::clamp(param, -31680, 31680);
            } else if (w == "trowd") {
                rowLeft = 0;
                afterRow = false;
                rowEdgesTaken = false;
            } else if (w == "cellx") {
                if (!rowEdgesTaken) {
                    edges.push_back(rowLeft);
                    rowEdgesTaken = true;
                }
                edges.push_back(std::clamp(param, -31680, 31680 * 2));
            } else if (w == "row") {
                ++*rows;
                afterRow = true;
            } else if (w == "intbl") {
                afterRow = false;
            } else if (afterRow && (w == "par" || w == "sect" || w == "page")) {
                break;
            }
        } else if (c == '\\') {
            ++i;
        } else if (afterRow && c != ' ' && c != '\r' && c != '\n') {
            break; // text after the last row: the table has ended
        }
    }
    m_prescanEnd = i;
    *rows = std::max(1, *rows);
    std::sort(edges.begin(), edges.end());
    std::vector<int> grid;
    for (int e : edges) {
        if (grid.empty() || e - grid.back() > kGridTolerance) grid.push_back(e);
    }
    return grid;
}

int Reader::GridColumn(int edge) const {
    // The grid edge nearest to edge.
    const auto it = std::lower_bound(m_grid.begin(), m_grid.end(), edge);
    size_t k = static_cast<size_t>(it - m_grid.begin());
    if (k == m_grid.size() || (k > 0 && edge - m_grid[k - 1] < *it - edge)) --k;
    return static_cast<int>(k);
}

void Reader::EnterTableText() {
    State& s = Top();
    if (!s.intbl && m_table) {
        EndTable();
        return;
    }
    if (!s.intbl || m_flattenTable) return;
    if (!m_table) StartTable();
    if (m_table && !m_rowOpen) StartRow();
    if (m_table && m_extraCell) {
        m_cursor.insertBlock();
        m_extraCell = false;
    }
}

void Reader::StartTable() {
    if (m_rowDef.empty()) return; // cells without a row definition: read as tabs
    int rows = 1;
    if (m_pos >= m_prescanEnd) {
        m_grid = PrescanTableGrid(&rows);
    } else {
        m_grid.assign(1, m_rowLeft);
        for (const CellDef& d : m_rowDef)
            m_grid.push_back(std::max(m_grid.back() + kGridTolerance + 1, d.right));
    }
    if (m_grid.size() < 2 || static_cast<int>(m_grid.size()) - 1 > kMaxTableColumns) {
        m_flattenTable = true;
        return;
    }
    const int columns = static_cast<int>(m_grid.size()) - 1;
    rows = std::clamp(rows, 1, kMaxTableCells / columns);
    FlushBytes();
    FlushRun();
    // The table follows the paragraph before it: the empty paragraph the last \par opened becomes the one
    // after the table.
    if (m_cursor.block().length() == 1 && m_cursor.block().previous().isValid() &&
        !QTextCursor(m_cursor.block().previous()).currentTable() && !m_cursor.block().next().isValid())
        m_cursor.deletePreviousChar();
    QTextTableFormat tf;
    tf.setCellPadding(4);
    tf.setCellSpacing(0);
    tf.setBorderCollapse(true);
    tf.setBorder(0);
    tf.setAlignment(m_rowAlign == 1 ? Qt::AlignHCenter : m_rowAlign == 2 ? Qt::AlignRight : Qt::AlignLeft);
    QVector<QTextLength> widths;
    QVariantList grid;
    for (size_t i = 0; i < m_grid.size(); ++i) {
        grid.push_back(m_grid[i]);
        if (i > 0) widths.push_back(QTextLength(QTextLength::FixedLength, TwipsToPixels(m_grid[i] - m_grid[i - 1])));
    }
    tf.setColumnWidthConstraints(widths);
    tf.setProperty(kPropTableGrid, grid);
    m_cursor.setCharFormat(QtFormatFor(EffectiveFormat()));
    m_table = m_cursor.insertTable(rows, columns, tf);
    m_row = -1;
    m_rowOpen = false;
    m_runFormatKnown = false;
}

void Reader::StartRow() {
    ++m_row;
    const int columns = m_table->columns();
    if ((m_row + 1) * columns > kMaxTableCells) {
        // Too many cells: the rest of the table is read as paragraphs.
        --m_row;
        EndTable();
        m_flattenTable = true;
        return;
    }
    if (m_row >= m_table->rows()) m_table->appendRows(1);
    m_cellColumn.clear();
    m_cellJoined.clear();
    int left = m_rowLeft;
    int next = 0; // first grid column not yet given to a cell
    bool anyBorder = false;
    for (size_t i = 0; i < m_rowDef.size() && next < columns; ++i) {
        const CellDef& d = m_rowDef[i];
        const int c0 = std::max(next, std::clamp(GridColumn(left), 0, columns - 1));
        const int c1 = std::clamp(GridColumn(d.right), c0 + 1, columns);
        left = d.right;
        next = c1;
        if (d.mergeNext && !m_cellColumn.empty()) {
            // A cell joined with the one before it (the older way of merging): part of that cell.
            const int start = m_cellColumn.back();
            m_table->mergeCells(m_row, start, 1, c1 - start);
            m_cellColumn.push_back(start);
            m_cellJoined.push_back(true);
            continue;
        }
        if (d.vmergeNext && m_row > 0) {
            // A cell joined with the one above it: that cell reaches down to this row.
            const QTextTableCell above = m_table->cellAt(m_row - 1, c0);
            if (above.column() == c0 && above.columnSpan() == c1 - c0) {
                m_table->mergeCells(above.row(), c0, m_row - above.row() + 1, c1 - c0);
                // The joined part's own empty paragraph is not text of the cell.
                const QTextTableCell merged = m_table->cellAt(m_row, c0);
                QTextCursor end = merged.lastCursorPosition();
                if (end.block().length() == 1 && end.block() != merged.firstCursorPosition().block())
                    end.deletePreviousChar();
                m_cellColumn.push_back(c0);
                m_cellJoined.push_back(true);
                continue;
            }
        }
        m_cellColumn.push_back(c0);
        m_cellJoined.push_back(false);
        if (c1 - c0 > 1) m_table->mergeCells(m_row, c0, 1, c1 - c0);
        QTextTableCell cell = m_table->cellAt(m_row, c0);
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        if (d.shade > 0) {
            if (const std::optional<ColorRef> col = ColorAt(d.shade)) {
                f.setBackground(QColor(RedOf(*col), GreenOf(*col), BlueOf(*col)));
                f.setProperty(kPropCellShading, static_cast<int>(*col));
            }
        }
        f.setVerticalAlignment(d.valign == 1   ? QTextCharFormat::AlignMiddle
                               : d.valign == 2 ? QTextCharFormat::AlignBottom
                                               : QTextCharFormat::AlignTop);
        cell.setFormat(f);
        anyBorder = anyBorder || d.borders;
    }
    if (anyBorder) {
        QTextTableFormat tf = m_table->format();
        if (tf.border() <= 0) {
            tf.setBorder(1);
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            tf.setBorderBrush(Qt::black);
            m_table->setFormat(tf);
        }
    }
    m_rowOpen = true;
    m_cellIndex = -1;
    MoveToNextCell();
    m_paragraphHasContent = false;
    m_runFormatKnown = false;
}

void Reader::EndCell() {
    FlushBytes();
    FlushRun();
    if (!m_extraCell) ApplyParagraphFormat(); // a part of a cell with no text of its own changes nothing
    MoveToNextCell();
    m_paragraphHasContent = false;
    m_runFormatKnown = false;
}

void Reader::MoveToNextCell() {
    ++m_cellIndex;
    const size_t i = static_cast<size_t>(m_cellIndex);
    m_inJoinedCell = i < m_cellJoined.size() && m_cellJoined[i];
    if (i < m_cellColumn.size()) {
        // A joined cell's text, if any, goes on at the end of the cell it is part of.
        const QTextTableCell cell = m_table->cellAt(m_row, m_cellColumn[i]);
        m_cursor = m_inJoinedCell ? cell.lastCursorPosition() : cell.firstCursorPosition();
        m_extraCell = m_inJoinedCell;
    } else {
        // More cells than the row defines: their text, if any, goes on in the last cell.
        m_extraCell = true;
    }
}

void Reader::EndTable() {
    if (!m_table) return;
    FlushBytes();
    FlushRun();
    QTextTable* t = m_table;
    // Rows the look-ahead counted but the file did not fill.
    const int used = std::max(1, m_row + 1);
    if (t->rows() > used) t->removeRows(used, t->rows() - used);
    m_cursor.setPosition(t->lastPosition() + 1);
    m_table = nullptr;
    m_rowOpen = false;
    m_extraCell = false;
    m_flattenTable = false;
    m_lastPara.reset();
    m_paragraphHasContent = false;
    m_runFormatKnown = false;
}

void Reader::KeepNote(const QByteArray& raw) {
    ++m_notes;
    FlushBytes();
    FlushRun();
    const int here = m_cursor.position();
    QTextCharFormat note;
    note.setProperty(kPropNoteRtf, raw);
    QTextCursor c(m_cursor);
    if (m_noteRefEnd == here && m_noteRefStart < here) {
        // The note's own number: saving writes it as the number a reader counts again.
        note.setProperty(kPropNoteNumbered, true);
        c.setPosition(m_noteRefStart);
    } else if (here > m_cursor.block().position()) {
        // A mark of its own (a star): the note goes with the character before it.
        c.setPosition(here - 1);
    } else {
        // Nothing to hold it: an object of its own, kept as written.
        InsertImageAt(m_cursor, QImage(), 15, 15, {}, {}, raw);
        ++m_report.keptObjects;
        m_paragraphHasContent = true;
        m_runFormatKnown = false;
        return;
    }
    c.setPosition(here, QTextCursor::KeepAnchor);
    c.mergeCharFormat(note);
    m_noteRefStart = m_noteRefEnd = -1;
    m_runFormatKnown = false; // the format cache's copy of the run's format is not the note's
}

void Reader::KeepObject(const QByteArray& raw, const State& object) {
    FlushBytes();
    FlushRun();
    m_runFormatKnown = false;
    const int here = m_cursor.position();
    QTextCursor result(m_cursor);
    result.setPosition(std::min(object.objectStart, here));
    result.setPosition(here, QTextCursor::KeepAnchor);
    if (here - object.objectStart == 1) {
        // The usual case: the result is the object's picture. It stays shown, and the object is saved whole.
        QTextCursor one(m_cursor);
        one.setPosition(here - 1);
        one.setPosition(here, QTextCursor::KeepAnchor);
        QTextCharFormat picture = one.charFormat();
        if (picture.isImageFormat()) {
            picture.setProperty(kPropObjectKind, static_cast<int>(ObjectKind::KeptObject));
            picture.setProperty(kPropObjectRtf, raw);
            one.setCharFormat(picture);
            ++m_report.keptObjects;
            return;
        }
    }
    // No picture, or text or several pictures as the result: one kept object stands for it all, shown as its
    // first picture or as a grey box of its size.
    QImage shown;
    int w = object.objectW, h = object.objectH;
    for (QTextBlock b = m_cursor.document()->findBlock(result.selectionStart()); b.isValid() && shown.isNull();
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd() && shown.isNull(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() >= here) break;
            if (fragment.position() < result.selectionStart() || !fragment.charFormat().isImageFormat()) continue;
            const QTextImageFormat image = fragment.charFormat().toImageFormat();
            shown = m_cursor.document()->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
            if (w <= 0) w = PixelsToTwips(image.width());
            if (h <= 0) h = PixelsToTwips(image.height());
        }
        if (b.position() + b.length() > here) break;
    }
    if (result.hasSelection()) result.removeSelectedText();
    m_cursor.setPosition(result.position());
    if (w <= 0) w = 1440;
    if (h <= 0) h = 1440;
    InsertImageAt(m_cursor, shown, std::min(w, 20000), std::min(h, 20000), {}, {}, raw);
    ++m_report.keptObjects;
    m_paragraphHasContent = true;
}

void Reader::FinishPicture(size_t groupEnd) {
    Pict& p = m_picts.back();
    FlushRun();
    m_runFormatKnown = false;
    QImage image;
    if (!p.kept && !p.format.isEmpty()) {
        QByteArray bytes = p.data;
        if (p.format == "bmp") {
            // A device-independent bitmap: give it the file header a BMP file has.
            if (bytes.size() >= 40) {
                quint32 headerSize = 0;
                std::memcpy(&headerSize, bytes.constData(), 4);
                quint16 bits = 0;
                std::memcpy(&bits, bytes.constData() + 14, 2);
                quint32 colours = 0;
                std::memcpy(&colours, bytes.constData() + 32, 4);
                if (colours == 0 && bits <= 8) colours = 1u << bits;
                const quint32 offset = 14 + headerSize + colours * 4;
                const quint32 fileSize = 14 + static_cast<quint32>(bytes.size());
                QByteArray header(14, '\0');
                header[0] = 'B';
                header[1] = 'M';
                std::memcpy(header.data() + 2, &fileSize, 4);
                std::memcpy(header.data() + 10, &offset, 4);
                bytes.prepend(header);
            }
        }
        // The picture's own header says how big it is: a picture too large to show is kept, not decoded.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, p.format);
        const QSize size = reader.size();
        if (size.isValid() && size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide) {
            const qint64 pixels = static_cast<qint64>(size.width()) * size.height();
            if (pixels <= kMaxPicturePixels) {
                reader.read(&image);
            } else if (p.format == "jpeg") {
                // The JPEG decoder scales while it decodes; others (PNG) would decode the whole picture first.
                const double k = std::sqrt(static_cast<double>(kMaxPicturePixels) / static_cast<double>(pixels));
                reader.setScaledSize(QSize(std::max(1, static_cast<int>(size.width() * k)),
                                           std::max(1, static_cast<int>(size.height() * k))));
                reader.read(&image);
            }
        }
    }
    const CharFormat f = EffectiveFormat();
    QTextCursor& c = m_cursor;
    c.setCharFormat(QtFormatFor(f));
    int w = p.goalw > 0 ? p.goalw * p.scalex / 100 : 0;
    int h = p.goalh > 0 ? p.goalh * p.scaley / 100 : 0;
    // groupEnd is just past the group's "}".
    const QByteArray raw(m_in.data() + m_stack.back().groupStart,
                         static_cast<int>(std::min(groupEnd, m_in.size()) - m_stack.back().groupStart));
    if (!image.isNull()) {
        InsertImageAt(c, image, w, h, p.format == "bmp" ? QByteArray() : p.data, p.format == "bmp" ? "" : p.format, {});
        ++m_report.pictures;
    } else {
        if (w <= 0) w = 1440;
        if (h <= 0) h = 1440;
        InsertImageAt(c, QImage(), std::min(w, 20000), std::min(h, 20000), {}, {}, raw);
        ++m_report.keptObjects;
    }
    m_paragraphHasContent = true;
}

bool Reader::CharProperty(std::string_view w, bool hasParam, int param) {
    State& s = Top();
    CharFormat& c = s.chr;
    const bool on = !hasParam || param != 0;
    auto toggle = [&](std::uint32_t bit) { c.effects = on ? (c.effects | bit) : (c.effects & ~bit); };
    if (w == "plain") {
        c = PlainFormat();
        s.fontNum = -1;
    } else if (w == "b") {
        toggle(kCfeBold);
        c.weight = on ? 700 : 400;
    } else if (w == "i") {
        toggle(kCfeItalic);
    } else if (w == "strike" || w == "striked") {
        toggle(kCfeStrikeOut);
    } else if (w == "v") {
        toggle(kCfeHidden);
    } else if (w == "protect") {
        toggle(kCfeProtected);
    } else if (w == "caps") {
        toggle(kCfeAllCaps);
    } else if (w == "scaps") {
        toggle(kCfeSmallCaps);
    } else if (w == "ulnone") {
        c.effects &= ~kCfeUnderline;
        c.underlineType = kCfuNone;
    } else if (w == "ulc") {
        const std::optional<ColorRef> col = ColorAt(param);
        int nibble = 0;
        if (col) {
            for (int i = 1; i < 16; ++i) {
                if (kUnderlineColors[static_cast<size_t>(i)] == *col) {
                    nibble = i;
                    break;
                }
            }
        }
        c.underlineType = static_cast<std::uint8_t>((c.underlineType & 0x0F) | (nibble << 4));
    } else if (w == "super") {
        c.effects = (c.effects & ~kCfmSubSuperscript) | kCfeSuperscript;
    } else if (w == "sub") {
        c.effects = (c.effects & ~kCfmSubSuperscript) | kCfeSubscript;
    } else if (w == "nosupersub") {
        c.effects &= ~kCfmSubSuperscript;
    } else if (w == "up") {
        c.offset = std::clamp(hasParam ? param : 6, -3276, 3276) * 10;
    } else if (w == "dn") {
        c.offset = -std::clamp(hasParam ? param : 6, -3276, 3276) * 10;
    } else if (w == "fs") {
        c.height = hasParam && param > 0 ? std::min(param, 3276) * 10 : 240;
    } else if (w == "f") {
        s.fontNum = param;
    } else if (w == "cf") {
        const std::optional<ColorRef> col = ColorAt(param);
        if (col) {
            c.effects &= ~kCfeAutoColor;
            c.textColor = *col;
        } else {
            c.effects |= kCfeAutoColor;
            c.textColor = 0;
        }
    } else if (w == "highlight" || w == "cb" || w == "chcbpat") {
        const std::optional<ColorRef> col = ColorAt(param);
        if (col && param != 0) {
            c.effects &= ~kCfeAutoBackColor;
            c.backColor = *col;
        } else if (col && w != "highlight") {
            c.effects &= ~kCfeAutoBackColor;
            c.backColor = *col;
        } else {
            c.effects |= kCfeAutoBackColor;
            c.backColor = 0;
        }
    } else if (w == "expndtw") {
        c.spacing = std::clamp(param, -32000, 32000);
    } else if (w == "expnd") {
        c.spacing = std::clamp(param, -6400, 6400) * 5;
    } else {
        for (const auto& u : kUnderlineWords) {
            if (w == u.word) {
                if (on) {
                    c.effects |= kCfeUnderline;
                    c.underlineType = static_cast<std::uint8_t>((c.underlineType & 0xF0) | u.type);
                } else {
                    c.effects &= ~kCfeUnderline;
                    c.underlineType = kCfuNone;
                }
                return true;
            }
        }
        return false;
    }
    return true;
}

bool Reader::ParaProperty(std::string_view w, bool hasParam, int param) {
    State& s = Top();
    ParaFormat& p = s.para;
    auto twips = [&](int v) { return std::clamp(v, -31680, 31680); };
    if (w == "pard") {
        p = m_defaultPara;
        s.leftIndent = s.firstIndent = 0;
        s.ls = s.ilvl = 0;
        s.slValue = 0;
        s.slMult = false;
        s.cbpat = -1;
        s.pagebb = false;
        s.intbl = false;
    } else if (w == "ql") {
        p.alignment = kPfaLeft;
    } else if (w == "qr") {
        p.alignment = kPfaRight;
    } else if (w == "qc") {
        p.alignment = kPfaCenter;
    } else if (w == "qj" || w == "qd") {
        p.alignment = kPfaJustify;
    } else if (w == "li") {
        s.leftIndent = twips(param);
    } else if (w == "fi") {
        s.firstIndent = twips(param);
    } else if (w == "ri") {
        p.rightIndent = twips(param);
    } else if (w == "sb") {
        p.spaceBefore = twips(param);
    } else if (w == "sa") {
        p.spaceAfter = twips(param);
    } else if (w == "sl" || w == "slmult") {
        if (w == "sl")
            s.slValue = hasParam ? twips(param) : 0;
        else
            s.slMult = hasParam && param != 0;
        // \sl n with \slmult1 is n/240 lines, with \slmult0 at least n (or exactly -n) twips.
        if (s.slValue == 0) {
            p.lineSpacingRule = kLineSpacingSingle;
            p.lineSpacing = 0;
        } else if (s.slMult) {
            p.lineSpacingRule = kLineSpacingTwentieths;
            p.lineSpacing = std::max(1, s.slValue / 12);
        } else if (s.slValue > 0) {
            p.lineSpacingRule = kLineSpacingAtLeast;
            p.lineSpacing = s.slValue;
        } else {
            p.lineSpacingRule = kLineSpacingExactly;
            p.lineSpacing = -s.slValue;
        }
    } else if (w == "tqr") {
        s.pendingTabKind = kTabRight;
    } else if (w == "tqc") {
        s.pendingTabKind = kTabCenter;
    } else if (w == "tqdec") {
        s.pendingTabKind = kTabDecimal;
    } else if (w == "tx" || w == "tb") {
        if (p.tabCount < kMaxTabStops) {
            p.tabs[static_cast<size_t>(p.tabCount++)] = (std::clamp(param, 0, 0xFFFFFF)) | (s.pendingTabKind << 24);
        }
        s.pendingTabKind = kTabLeft;
    } else if (w == "intbl") {
        s.intbl = !hasParam || param != 0;
    } else if (w == "cbpat") {
        s.cbpat = param;
    } else if (w == "pagebb") {
        s.pagebb = !hasParam || param != 0;
    } else if (w == "ls") {
        s.ls = param;
    } else if (w == "ilvl") {
        s.ilvl = std::clamp(param, 0, 8);
    } else {
        return false;
    }
    return true;
}

void Reader::StartDestination(std::string_view w) {
    State& s = Top();
    if (w == "fonttbl") {
        s.dest = Dest::FontTable;
    } else if (w == "colortbl") {
        s.dest = Dest::ColorTable;
        m_colors.clear();
        m_red = m_green = m_blue = 0;
        m_colorSet = false;
    } else if (w == "pict") {
        s.dest = Dest::Pict;
        if (!s.ownsPict) {
            m_picts.emplace_back();
            s.ownsPict = true;
        }
    } else if (w == "field") {
        if (m_fields.size() < 100000) {
            m_fields.emplace_back();
            s.fieldGroup = static_cast<int>(m_fields.size()) - 1;
        }
    } else if (w == "fldinst" || w == "fldrslt") {
        // The instruction and the result belong to the field of the enclosing group.
        int field = -1;
        if (m_stack.size() >= 2) field = m_stack[m_stack.size() - 2].fieldGroup;
        if (w == "fldinst") {
            s.dest = field >= 0 ? Dest::FieldInst : Dest::Skip;
        } else {
            s.dest = Dest::Text;
            m_formatDirty = true;
        }
        s.field = field;
    } else if (w == "listtable") {
        s.dest = Dest::ListTable;
    } else if (w == "listoverridetable") {
        s.dest = Dest::ListOverride;
    } else if (w == "leveltext") {
        s.dest = Dest::LevelText;
        m_levelText.clear();
    } else if (w == "pn") {
        s.dest = Dest::Pn;
        s.pnOwner = static_cast<int>(m_stack.size()) - 2;
        if (s.pnOwner >= 0) {
            State& owner = m_stack[static_cast<size_t>(s.pnOwner)];
            owner.para.numbering = kPfnArabic;
            owner.para.numberingStyle = kPfnsPlain;
        }
    } else if (w == "pntxta") {
        s.dest = Dest::PnTextAfter;
    } else if (w == "pntxtb") {
        s.dest = Dest::PnTextBefore;
    } else if (w == "object") {
        FlushRun();
        s.dest = Dest::Object;
        s.kept = Kept::Object;
        s.objectStart = m_cursor.position();
    } else if (w == "result" || w == "shppict" || w == "ud" || w == "shprslt") {
        s.dest = Dest::Text;
    } else if (w == "upr") {
        s.dest = Dest::Upr;
    } else {
        s.dest = Dest::Skip;
        ++m_report.skippedGroups;
    }
}

void Reader::ControlWord(std::string_view w, bool hasParam, int param) {
    FlushBytes();
    State& s = Top();
    const bool ignorable = m_ignorable;
    m_ignorable = false;
    const bool first = m_firstInGroup;
    m_firstInGroup = false;

    if (w == "bin") {
        // Binary data: skip (or, in a picture, take) the next param bytes as they are.
        const size_t n = std::min(static_cast<size_t>(std::max(0, param)), m_in.size() - m_pos);
        if (s.dest == Dest::Pict && !m_picts.empty())
            m_picts.back().data.append(m_in.data() + m_pos, static_cast<int>(n));
        m_pos += n;
        return;
    }
    if (s.dest == Dest::Skip) return;
    if (m_ucSkip > 0 && s.dest == Dest::Text) {
        --m_ucSkip;
        return;
    }
    if (s.dest == Dest::UprChild) {
        s.dest = (ignorable && w == "ud") ? Dest::Text : Dest::Skip;
        return;
    }

    // Our own ignorable words: link effects and exact paragraph values that RTF has no word for. They
    // stand in a group of their own and describe the group around it.
    if (ignorable && first && m_stack.size() >= 2 &&
        (w == "tlrlink" || w == "tlrsl" || w == "tlrslv" || w == "tlrpns")) {
        State* ownerState = &m_stack[m_stack.size() - 2];
        if (ownerState->dest == Dest::Pn && ownerState->pnOwner >= 0)
            ownerState = &m_stack[static_cast<size_t>(ownerState->pnOwner)];
        State& owner = *ownerState;
        if (w == "tlrlink") {
            owner.chr.effects = (owner.chr.effects & ~(kCfeLink | kCfeLinkProtected)) | ((param & 1) ? kCfeLink : 0) |
                                ((param & 2) ? kCfeLinkProtected : 0);
            m_formatDirty = true;
        } else if (w == "tlrsl") {
            owner.para.lineSpacingRule = std::clamp(param, 0, 5);
        } else if (w == "tlrslv") {
            owner.para.lineSpacing = param;
        } else {
            owner.para.numberingStyle = param & 0xF00;
        }
        s.dest = Dest::Skip;
        return;
    }

    if (first) {
        static const auto isSkipped = [](std::string_view word) {
            for (std::string_view d : kSkippedDestinations) {
                if (word == d) return true;
            }
            return false;
        };
        if (isSkipped(w)) {
            s.dest = Dest::Skip;
            ++m_report.skippedGroups;
            return;
        }
        if (w == "footnote" ||
            std::find(std::begin(kDocumentGroups), std::end(kDocumentGroups), w) != std::end(kDocumentGroups)) {
            // Only where text stands: copies inside a page-style table are skipped with it.
            if (s.dest == Dest::Text) s.kept = w == "footnote" ? Kept::Footnote : Kept::Document;
            s.dest = Dest::Skip;
            ++m_report.skippedGroups;
            return;
        }
        static constexpr std::string_view kKnown[] = {
            "fonttbl",           "colortbl",  "pict", "field",   "fldinst", "fldrslt", "listtable",
            "listoverridetable", "leveltext", "pn",   "pntxta",  "pntxtb",  "object",  "result",
            "shppict",           "ud",        "upr",  "shprslt",
        };
        bool known = false;
        for (std::string_view k : kKnown)
            known = known || w == k;
        // A destination only starts where it can stand: document text, or its own parent destination (the
        // text around a number inside \pn, a level's text inside the list table, the result of an object).
        const bool allowed = s.dest == Dest::Text || (s.dest == Dest::Pn && (w == "pntxta" || w == "pntxtb")) ||
                             (s.dest == Dest::ListTable && w == "leveltext") ||
                             (s.dest == Dest::Object && w == "result");
        if (known && allowed) {
            StartDestination(w);
            return;
        }
        if (known) {
            s.dest = Dest::Skip;
            ++m_report.skippedGroups;
            return;
        }
        if (ignorable) {
            s.dest = Dest::Skip;
            ++m_report.skippedGroups;
            return;
        }
    }

    switch (s.dest) {
    case Dest::FontTable:
        if (w == "f") {
            if (m_fontNumber >= 0 && !m_fontEntry.name.empty()) StoreFont();
            m_fontNumber = std::max(0, param);
            m_fontEntry = FontEntry();
        } else if (w == "fcharset") {
            m_fontEntry.charset = static_cast<std::uint8_t>(std::clamp(param, 0, 255));
        } else if (w == "fprq") {
            m_fontEntry.pitchAndFamily =
                static_cast<std::uint8_t>((m_fontEntry.pitchAndFamily & 0xF0) | (std::clamp(param, 0, 3)));
        } else {
            static constexpr struct {
                std::string_view word;
                int family;
            } kFamilies[] = {{"fnil", 0x00},    {"froman", 0x10}, {"fswiss", 0x20}, {"fmodern", 0x30},
                             {"fscript", 0x40}, {"fdecor", 0x50}, {"ftech", 0x00},  {"fbidi", 0x00}};
            for (const auto& fam : kFamilies) {
                if (w == fam.word)
                    m_fontEntry.pitchAndFamily =
                        static_cast<std::uint8_t>((m_fontEntry.pitchAndFamily & 0x0F) | fam.family);
            }
        }
        return;
    case Dest::ColorTable:
        if (w == "red")
            m_red = param, m_colorSet = true;
        else if (w == "green")
            m_green = param, m_colorSet = true;
        else if (w == "blue")
            m_blue = param, m_colorSet = true;
        return;
    case Dest::Pict: {
        if (m_picts.empty()) return;
        Pict& p = m_picts.back();
        if (w == "pngblip")
            p.format = "png";
        else if (w == "jpegblip")
            p.format = "jpeg";
        else if (w == "dibitmap")
            p.format = "bmp";
        else if (w == "wmetafile" || w == "emfblip" || w == "macpict" || w == "wbitmap" || w == "pmmetafile")
            p.kept = true;
        else if (w == "picw")
            p.picw = std::max(0, param);
        else if (w == "pich")
            p.pich = std::max(0, param);
        else if (w == "picwgoal")
            p.goalw = std::clamp(param, 0, 1 << 20);
        else if (w == "pichgoal")
            p.goalh = std::clamp(param, 0, 1 << 20);
        else if (w == "picscalex")
            p.scalex = std::clamp(param, 1, 1000);
        else if (w == "picscaley")
            p.scaley = std::clamp(param, 1, 1000);
        return;
    }
    case Dest::ListTable:
        if (w == "list") {
            m_lists.emplace_back();
        } else if (w == "listid" && !m_lists.empty()) {
            m_lists.back().id = param;
        } else if (w == "listlevel" && !m_lists.empty()) {
            if (m_lists.back().levels.size() < 9) m_lists.back().levels.emplace_back();
        } else if ((w == "levelnfc" || w == "levelnfcn") && !m_lists.empty() && !m_lists.back().levels.empty()) {
            static constexpr struct {
                int nfc;
                int numbering;
            } kNfc[] = {{0, kPfnArabic},   {1, kPfnUcRoman}, {2, kPfnLcRoman}, {3, kPfnUcLetter},
                        {4, kPfnLcLetter}, {23, kPfnBullet}, {255, kPfnNone}};
            ListLevel& level = m_lists.back().levels.back();
            level.numbering = kPfnArabic;
            for (const auto& e : kNfc) {
                if (e.nfc == param) level.numbering = e.numbering;
            }
        } else if (w == "levelstartat" && !m_lists.empty() && !m_lists.back().levels.empty()) {
            m_lists.back().levels.back().start = std::clamp(param, 0, 32767);
        } else if (w == "li" && !m_lists.empty() && !m_lists.back().levels.empty()) {
            m_lists.back().levels.back().leftIndent = std::clamp(param, -31680, 31680);
        }
        return;
    case Dest::ListOverride:
        if (w == "listid")
            m_overrideList = param;
        else if (w == "ls")
            m_overrideLs = param;
        return;
    case Dest::Pn: {
        if (s.pnOwner < 0 || s.pnOwner >= static_cast<int>(m_stack.size())) return;
        ParaFormat& p = m_stack[static_cast<size_t>(s.pnOwner)].para;
        static constexpr struct {
            std::string_view word;
            int numbering;
        } kPn[] = {{"pnlvlblt", kPfnBullet},  {"pndec", kPfnArabic},   {"pnlcltr", kPfnLcLetter},
                   {"pnucltr", kPfnUcLetter}, {"pnlcrm", kPfnLcRoman}, {"pnucrm", kPfnUcRoman}};
        for (const auto& e : kPn) {
            if (w == e.word) p.numbering = e.numbering;
        }
        if (w == "pnstart")
            p.numberingStart = param;
        else if (w == "pnindent")
            p.numberingTab = std::clamp(param, 0, 31680);
        return;
    }
    case Dest::LevelText:
        if (w == "u") {
            if (m_ucSkip > 0) {
                --m_ucSkip;
                return;
            }
            m_levelText.push_back(UnicodeOfParam(param));
            m_ucSkip = s.uc;
        } else if (w == "uc") {
            s.uc = std::clamp(param, 0, 10);
        }
        return;
    case Dest::Object:
        if (w == "objw" && hasParam) s.objectW = std::clamp(param, 0, 31680);
        if (w == "objh" && hasParam) s.objectH = std::clamp(param, 0, 31680);
        return;
    case Dest::Upr:
    case Dest::FieldInst:
    case Dest::PnTextAfter:
    case Dest::PnTextBefore:
        if (s.dest == Dest::FieldInst || s.dest == Dest::PnTextAfter || s.dest == Dest::PnTextBefore) {
            for (const auto& sc : kSpecialChars) {
                if (w == sc.word) AppendChar(sc.ch);
            }
        }
        return;
    default:
        break;
    }

    // Document text.
    if (TableWord(w, hasParam, param)) return;
    if (w == "par" || w == "sect" || w == "page" || w == "nestrow") {
        EndParagraph();
        return;
    }
    if (w == "u") {
        AppendChar(UnicodeOfParam(param));
        m_ucSkip = s.uc;
        return;
    }
    if (w == "chftn") {
        // The number of a note, counted as the notes come.
        FlushRun();
        m_noteRefStart = m_cursor.position();
        for (const QChar c : QString::number(m_notes + 1))
            AppendChar(c.unicode());
        FlushRun();
        m_noteRefEnd = m_cursor.position();
        return;
    }
    if (w == "uc") {
        s.uc = std::clamp(param, 0, 10);
        return;
    }
    if (const char16_t special = SpecialCharOf(w)) {
        AppendChar(special);
        return;
    }
    if (w == "ansicpg") {
        m_docCodepage = param > 0 ? param : 1252;
        return;
    }
    if (w == "mac") {
        m_docCodepage = 10000;
        return;
    }
    if (w == "pc") {
        m_docCodepage = 437;
        return;
    }
    if (w == "pca") {
        m_docCodepage = 850;
        return;
    }
    if (w == "deff") {
        m_defaultFont = param;
        m_formatDirty = true;
        return;
    }
    if (CharProperty(w, hasParam, param)) {
        m_formatDirty = true;
        return;
    }
    ParaProperty(w, hasParam, param);
}

void Reader::ControlSymbol(char c) {
    State& s = Top();
    if (c == '*') {
        m_ignorable = true;
        return;
    }
    const bool first = m_firstInGroup;
    m_firstInGroup = false;
    (void)first;
    if (s.dest == Dest::Skip) return;
    if (c == '\'') {
        // Two hex digits.
        int value = 0;
        int digits = 0;
        while (digits < 2 && m_pos < m_in.size()) {
            const int d = ParseHexDigit(m_in[m_pos]);
            if (d < 0) break;
            value = value * 16 + d;
            ++m_pos;
            ++digits;
        }
        if (digits > 0) HexByte(static_cast<unsigned char>(value));
        return;
    }
    FlushBytes();
    if (m_ucSkip > 0 && s.dest == Dest::Text) {
        --m_ucSkip;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        AppendChar(static_cast<char16_t>(c));
        break;
    case '~':
        AppendChar(0x00A0);
        break;
    case '_':
        AppendChar(0x2011);
        break;
    case '-':
        break; // optional hyphen
    case '\n':
    case '\r':
        if (s.dest == Dest::Text) EndParagraph();
        break;
    case '\t':
        AppendChar(u'\t');
        break;
    default:
        break;
    }
}

void Reader::HexByte(unsigned char b) {
    State& s = Top();
    if (s.dest == Dest::Skip) return;
    if (m_ucSkip > 0 && s.dest == Dest::Text) {
        --m_ucSkip;
        return;
    }
    if (s.dest == Dest::Pict) {
        if (!m_picts.empty()) m_picts.back().data.append(static_cast<char>(b));
        return;
    }
    if (s.dest == Dest::LevelText) {
        if (m_ucSkip > 0) {
            --m_ucSkip;
            return;
        }
        m_levelText.push_back(b);
        return;
    }
    int codepage = m_docCodepage;
    if (s.dest == Dest::Text) {
        if (const FontEntry* e = FontOf(s.fontNum >= 0 ? s.fontNum : m_defaultFont))
            codepage = CodepageOfCharset(e->charset, m_docCodepage);
    }
    if (codepage == 1252) {
        FlushBytes();
        AppendChar(Cp1252ToUnicode(b));
        return;
    }
    if (!m_bytes.isEmpty() && m_bytesCodepage != codepage) FlushBytes();
    m_bytesCodepage = codepage;
    m_bytes.append(static_cast<char>(b));
}

void Reader::TextByte(unsigned char b) {
    State& s = Top();
    if (s.dest == Dest::Skip) return;
    if (s.dest == Dest::Pict) {
        if (m_picts.empty()) return;
        Pict& p = m_picts.back();
        const int d = ParseHexDigit(static_cast<char>(b));
        if (d < 0) return;
        if (p.nibble < 0) {
            p.nibble = d;
        } else {
            p.data.append(static_cast<char>(p.nibble * 16 + d));
            p.nibble = -1;
        }
        return;
    }
    if (s.dest == Dest::ColorTable) {
        if (b == ';') {
            m_colors.push_back(m_colorSet ? std::optional<ColorRef>(Rgb(m_red, m_green, m_blue)) : std::nullopt);
            m_red = m_green = m_blue = 0;
            m_colorSet = false;
        }
        return;
    }
    if (m_ucSkip > 0 && (s.dest == Dest::Text || s.dest == Dest::LevelText)) {
        --m_ucSkip;
        return;
    }
    if (b < 0x80 || s.dest != Dest::Text) {
        FlushBytes();
        if (b == '\t')
            AppendChar(u'\t');
        else if (b >= 0x20 || s.dest != Dest::Text)
            AppendChar(Cp1252ToUnicode(b));
        return;
    }
    HexByte(b);
}

bool Reader::ReadUntil(std::chrono::steady_clock::time_point deadline) {
    constexpr int kTokensBetweenLooks = 64;
    const bool timed = deadline != std::chrono::steady_clock::time_point::max();
    int untilLook = kTokensBetweenLooks;
    const size_t n = m_in.size();
    while (!m_ended && m_pos < n) {
        if (timed && --untilLook == 0) {
            untilLook = kTokensBetweenLooks;
            if (std::chrono::steady_clock::now() >= deadline) return false;
        }
        const char c = m_in[m_pos++];
        if (c == '{') {
            OpenGroup();
        } else if (c == '}') {
            if (m_stack.size() == 2 && m_overflow == 0) m_documentState = Top();
            CloseGroup();
            if (m_stack.size() == 1 && m_overflow == 0 && m_pos > 1) {
                // The document's group is closed: what follows is not part of it.
                m_ended = true;
            }
        } else if (c == '\\') {
            if (m_pos >= n) break;
            const char d = m_in[m_pos];
            if (std::isalpha(static_cast<unsigned char>(d))) {
                const size_t start = m_pos;
                while (m_pos < n && m_pos - start < 32 && std::isalpha(static_cast<unsigned char>(m_in[m_pos])))
                    ++m_pos;
                const std::string_view word = m_in.substr(start, m_pos - start);
                while (m_pos < n && std::isalpha(static_cast<unsigned char>(m_in[m_pos])))
                    ++m_pos; // an overlong word is cut, not read as text
                bool hasParam = false;
                bool negative = false;
                long long value = 0;
                if (m_pos < n && m_in[m_pos] == '-' && m_pos + 1 < n &&
                    std::isdigit(static_cast<unsigned char>(m_in[m_pos + 1]))) {
                    negative = true;
                    ++m_pos;
                }
                int digits = 0;
                while (m_pos < n && std::isdigit(static_cast<unsigned char>(m_in[m_pos]))) {
                    if (digits < 10) value = value * 10 + (m_in[m_pos] - '0');
                    ++digits;
                    ++m_pos;
                    hasParam = true;
                }
                if (m_pos < n && m_in[m_pos] == ' ') ++m_pos;
                value = std::clamp<long long>(negative ? -value : value, INT_MIN, INT_MAX);
                if (m_overflow == 0)
                    ControlWord(word, hasParam, static_cast<int>(value));
                else if (word == "bin")
                    m_pos += std::min(static_cast<size_t>(std::max<long long>(0, value)), n - m_pos);
            } else {
                ++m_pos;
                if (m_overflow == 0) ControlSymbol(d);
            }
        } else if (c == '\r' || c == '\n') {
            continue;
        } else if (m_overflow == 0) {
            m_firstInGroup = false;
            TextByte(static_cast<unsigned char>(c));
        }
    }
    m_ended = true;
    return true;
}

RtfReadReport Reader::Finish() {
    const RtfReadReport report = FinishText();
    // Headers and footers go with a whole document; what is inserted into a text keeps the text's.
    if (m_whole) m_doc->setProperty(kDocumentKeptGroups, m_documentGroups);
    return report;
}

RtfReadReport Reader::FinishText() {
    FlushBytes();
    if (m_stack.size() > 1) m_documentState = m_stack[1]; // cut short: the document group is still open
    if (m_stack.size() > 1 || m_overflow > 0) {
        m_report.truncated = true;
        while (m_stack.size() > 1) {
            if (Top().ownsPict && !m_picts.empty()) {
                // A picture cut short is dropped, the text around it is kept.
                m_picts.pop_back();
            }
            m_stack.pop_back();
        }
    }
    FlushRun();
    if (m_table) {
        if (m_paragraphHasContent) ApplyParagraphFormat();
        EndTable();
    }
    if (m_whole && !m_paragraphHasContent && m_paragraphsEnded > 0 && m_cursor.block().length() == 1 &&
        !m_cursor.block().next().isValid() && !QTextCursor(m_cursor.block().previous()).currentTable()) {
        // The last \par of a file ends its last paragraph, as in the editor's own files: it opens no empty
        // paragraph after it (a file that ends "\par\par}" still keeps its one empty paragraph).
        m_cursor.deletePreviousChar();
        return m_report;
    }
    if (m_whole || m_paragraphHasContent) {
        if (m_documentState) {
            m_stack.push_back(*m_documentState);
            ApplyParagraphFormat();
            m_stack.pop_back();
        } else {
            ApplyParagraphFormat();
        }
    }
    return m_report;
}

} // namespace

bool LooksLikeRtf(std::string_view rtf) {
    size_t i = 0;
    if (rtf.size() >= 3 && static_cast<unsigned char>(rtf[0]) == 0xEF && static_cast<unsigned char>(rtf[1]) == 0xBB &&
        static_cast<unsigned char>(rtf[2]) == 0xBF)
        i = 3;
    while (i < rtf.size() && (rtf[i] == ' ' || rtf[i] == '\r' || rtf[i] == '\n' || rtf[i] == '\t'))
        ++i;
    return rtf.substr(i, 5) == "{\\rtf";
}

RtfReadReport ReadRtfAt(std::string_view rtf, QTextCursor& cursor, const CharFormat& defaultFormat,
                        bool wholeDocument) {
    RtfReaderInParts reader(rtf, cursor, defaultFormat, wholeDocument);
    reader.Step(std::chrono::steady_clock::time_point::max());
    return reader.Finish();
}

struct RtfReaderInParts::Impl {
    Reader reader;
};

RtfReaderInParts::RtfReaderInParts(std::string_view rtf, QTextCursor& cursor, const CharFormat& defaultFormat,
                                   bool wholeDocument) {
    // What comes before the first group (a byte-order mark, blanks) is not read.
    const size_t first = std::min(rtf.find('{'), rtf.size());
    m_impl = std::make_unique<Impl>(Impl{Reader(rtf.substr(first), cursor, defaultFormat, wholeDocument)});
}

RtfReaderInParts::~RtfReaderInParts() = default;

bool RtfReaderInParts::Step(std::chrono::steady_clock::time_point deadline) {
    return m_impl->reader.ReadUntil(deadline);
}

RtfReadReport RtfReaderInParts::Finish() {
    return m_impl->reader.Finish();
}

void InsertImageAt(QTextCursor& cursor, const QImage& image, int widthTwips, int heightTwips,
                   const QByteArray& original, const QByteArray& format, const QByteArray& rawRtf) {
    QImage shown = image;
    if (shown.isNull()) {
        // An object we cannot show: a framed grey box of its size keeps its place in the text.
        const int w = std::clamp(static_cast<int>(TwipsToPixels(widthTwips)), 8, 2000);
        const int h = std::clamp(static_cast<int>(TwipsToPixels(heightTwips)), 8, 2000);
        shown = QImage(w, h, QImage::Format_RGB32);
        shown.fill(QColor(230, 230, 230));
        QPainter p(&shown);
        p.setPen(QColor(128, 128, 128));
        p.drawRect(0, 0, w - 1, h - 1);
    }
    QTextDocument* doc = cursor.document();
    const QString name = QStringLiteral("tellaro-picture-%1").arg(g_pictureCounter.fetchAndAddRelaxed(1));
    doc->addResource(QTextDocument::ImageResource, QUrl(name), shown);
    QTextImageFormat f;
    const QTextCharFormat base = cursor.charFormat();
    f.merge(base);
    f.setObjectType(QTextFormat::ImageObject);
    f.setName(name);
    f.setWidth(widthTwips > 0 ? TwipsToPixels(widthTwips) : shown.width());
    f.setHeight(heightTwips > 0 ? TwipsToPixels(heightTwips) : shown.height());
    f.setProperty(kPropObjectKind, static_cast<int>(rawRtf.isEmpty() ? ObjectKind::Picture : ObjectKind::KeptObject));
    if (!rawRtf.isEmpty()) f.setProperty(kPropObjectRtf, rawRtf);
    if (!original.isEmpty()) {
        f.setProperty(kPropObjectData, original);
        f.setProperty(kPropObjectFormat, format);
    }
    f.setProperty(kPropObjectGoalW, widthTwips > 0 ? widthTwips : PixelsToTwips(shown.width()));
    f.setProperty(kPropObjectGoalH, heightTwips > 0 ? heightTwips : PixelsToTwips(shown.height()));
    cursor.insertImage(f);
}

QTextListFormat ListFormatFor(const ParaFormat& p, char16_t bullet) {
    QTextListFormat lf;
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    switch (p.numbering) {
    case kPfnArabic:
        style = QTextListFormat::ListDecimal;
        break;
    case kPfnLcLetter:
        style = QTextListFormat::ListLowerAlpha;
        break;
    case kPfnUcLetter:
        style = QTextListFormat::ListUpperAlpha;
        break;
    case kPfnLcRoman:
        style = QTextListFormat::ListLowerRoman;
        break;
    case kPfnUcRoman:
        style = QTextListFormat::ListUpperRoman;
        break;
    default:
        // Bullets Qt can draw; others (a dash, an arrow) show as a disc and keep their character for saving.
        if (bullet == 0x25E6 || bullet == 0x25CB || bullet == u'o')
            style = QTextListFormat::ListCircle;
        else if (bullet == 0x25AA || bullet == 0x25A0 || bullet == 0x25FE || bullet == 0x25FC)
            style = QTextListFormat::ListSquare;
        break;
    }
    lf.setStyle(style);
    lf.setIndent(1);
    if (p.numbering != kPfnBullet) {
        switch (p.numberingStyle & 0xF00) {
        case kPfnsParen:
            lf.setNumberSuffix(QStringLiteral(")"));
            break;
        case kPfnsParens:
            lf.setNumberPrefix(QStringLiteral("("));
            lf.setNumberSuffix(QStringLiteral(")"));
            break;
        case kPfnsPlain:
        case kPfnsNoNumber:
            lf.setNumberSuffix(QString());
            break;
        default:
            lf.setNumberSuffix(QStringLiteral("."));
            break;
        }
    }
    return lf;
}

namespace {

/// Whether a list already shows what a numbering asks for (any bullet list for bullets), so a paragraph
/// whose format is set again stays in its list and keeps its place in the numbering.
bool ListShows(const QTextListFormat& have, const QTextListFormat& wanted) {
    const auto isBullet = [](QTextListFormat::Style st) {
        return st == QTextListFormat::ListDisc || st == QTextListFormat::ListCircle ||
               st == QTextListFormat::ListSquare;
    };
    if (isBullet(have.style()) && isBullet(wanted.style())) return true;
    return have.style() == wanted.style() && have.numberPrefix() == wanted.numberPrefix() &&
           have.numberSuffix() == wanted.numberSuffix();
}

} // namespace

/// List numbering.
void ApplyListNumbering(QTextDocument* doc, const QTextBlock& block, const ParaFormat& p) {
    QTextList* current = block.textList();
    if (p.numbering == kPfnNone) {
        if (current) current->remove(block);
        return;
    }
    const QTextListFormat lf = ListFormatFor(p, 0x2022);
    if (current && ListShows(current->format(), lf)) return;
    if (current) current->remove(block);
    const QTextBlock prev = block.previous();
    if (prev.isValid() && prev.textList() && prev.textList()->format() == lf) {
        prev.textList()->add(block);
        return;
    }
    QTextCursor c(block);
    c.createList(lf);
    (void)doc;
}

} // namespace platform::richedit_detail
