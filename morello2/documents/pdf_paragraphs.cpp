// Paragraphs from a PDF's positioned lines: the lines are read in the PDF's own order (the order it was written
// in, columns one after the other), then cut into paragraphs where the space between lines grows, the type size
// changes, a line starts further in or with a list mark, or a line ends early enough that the next line's first
// word would have fitted on it.
#include "morello2/documents/pdf_paragraphs.h"

#include "platform/system/cp1252.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

struct Fragment {
    int page = 0;
    double top = 0, left = 0, width = 0, height = 0, size = 0;
    std::vector<PdfRun> runs;
    double Right() const { return left + width; }
    QString Text() const {
        QString text;
        for (const PdfRun& run : runs)
            text += run.text;
        return text;
    }
};

struct Line {
    int page = 0;
    double pageHeight = 0;
    double top = 0, bottom = 0, left = 0, right = 0, size = 0;
    std::vector<Fragment> fragments;
    QString Text() const {
        QString text;
        for (const Fragment& fragment : fragments)
            text += fragment.Text();
        return text;
    }
};

// The limits of what is read from one listing: beyond them the rest is left out.
constexpr int kMaxFragments = 400000;

// Letters that a PDF's fonts may draw as one ligature glyph, written out again.
QString WithoutLigatures(QString text) {
    static const std::pair<char16_t, const char*> kLigatures[] = {
        {u'\uFB00', "ff"},  {u'\uFB01', "fi"}, {u'\uFB02', "fl"}, {u'\uFB03', "ffi"},
        {u'\uFB04', "ffl"}, {u'\uFB05', "st"}, {u'\uFB06', "st"}};
    for (const auto& [glyph, letters] : kLigatures)
        text.replace(QChar(glyph), QString::fromLatin1(letters));
    return text;
}

// Reads the fragments of text of the listing with their page, place, size and bold or italic parts.
std::vector<Fragment> ReadFragments(const QByteArray& xml, std::map<int, double>& pageHeights) {
    std::vector<Fragment> fragments;
    std::map<QString, double> fontSizes;
    QXmlStreamReader reader(xml);
    int page = 0;
    while (!reader.atEnd() && static_cast<int>(fragments.size()) < kMaxFragments) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        const QStringRef name = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        if (name == QLatin1String("page")) {
            page = attributes.value(QLatin1String("number")).toInt();
            pageHeights[page] = attributes.value(QLatin1String("height")).toDouble();
        } else if (name == QLatin1String("fontspec")) {
            fontSizes[attributes.value(QLatin1String("id")).toString()] =
                attributes.value(QLatin1String("size")).toDouble();
        } else if (name == QLatin1String("text") && page > 0) {
            Fragment fragment;
            fragment.page = page;
            fragment.top = attributes.value(QLatin1String("top")).toDouble();
            fragment.left = attributes.value(QLatin1String("left")).toDouble();
            fragment.width = attributes.value(QLatin1String("width")).toDouble();
            fragment.height = attributes.value(QLatin1String("height")).toDouble();
            const auto size = fontSizes.find(attributes.value(QLatin1String("font")).toString());
            fragment.size = size != fontSizes.end() && size->second > 0 ? size->second : fragment.height;
            // The text with its bold and italic parts, nested to any depth.
            int bold = 0, italic = 0, depth = 1;
            while (depth > 0 && !reader.atEnd()) {
                const QXmlStreamReader::TokenType token = reader.readNext();
                if (token == QXmlStreamReader::StartElement) {
                    ++depth;
                    bold += reader.name() == QLatin1String("b");
                    italic += reader.name() == QLatin1String("i");
                } else if (token == QXmlStreamReader::EndElement) {
                    --depth;
                    bold -= reader.name() == QLatin1String("b");
                    italic -= reader.name() == QLatin1String("i");
                } else if (token == QXmlStreamReader::Characters) {
                    const QString text = WithoutLigatures(reader.text().toString());
                    if (!fragment.runs.empty() && fragment.runs.back().bold == (bold > 0) &&
                        fragment.runs.back().italic == (italic > 0))
                        fragment.runs.back().text += text;
                    else
                        fragment.runs.push_back({text, bold > 0, italic > 0});
                }
            }
            if (!fragment.Text().trimmed().isEmpty()) fragments.push_back(std::move(fragment));
        }
    }
    return fragments;
}

// The fragments gathered into lines: a fragment beside the one before, at the same height, continues its line.
std::vector<Line> GatherLines(const std::vector<Fragment>& fragments, const std::map<int, double>& pageHeights) {
    std::vector<Line> lines;
    for (const Fragment& fragment : fragments) {
        const double middle = fragment.top + fragment.height / 2;
        if (!lines.empty()) {
            Line& line = lines.back();
            if (line.page == fragment.page && middle >= line.top && middle <= line.bottom &&
                fragment.left >= line.right - fragment.size) {
                line.fragments.push_back(fragment);
                line.bottom = std::max(line.bottom, fragment.top + fragment.height);
                line.right = std::max(line.right, fragment.Right());
                continue;
            }
        }
        Line line;
        line.page = fragment.page;
        const auto height = pageHeights.find(fragment.page);
        line.pageHeight = height != pageHeights.end() ? height->second : 0;
        line.top = fragment.top;
        line.bottom = fragment.top + fragment.height;
        line.left = fragment.left;
        line.right = fragment.Right();
        line.fragments.push_back(fragment);
        lines.push_back(std::move(line));
    }
    // A line's size is the size most of its letters have.
    for (Line& line : lines) {
        std::map<double, int> letters;
        for (const Fragment& fragment : line.fragments)
            letters[fragment.size] += static_cast<int>(fragment.Text().size());
        line.size = std::max_element(letters.begin(), letters.end(), [](const auto& a, const auto& b) {
                        return a.second < b.second;
                    })->first;
    }
    return lines;
}

bool IsPageNumber(const Line& line) {
    static const QRegularExpression kNumber(QStringLiteral("^\\s*(-\\s*)?\\d{1,4}(\\s*-)?\\s*$"));
    if (line.pageHeight <= 0 || !kNumber.match(line.Text()).hasMatch()) return false;
    return line.top < line.pageHeight * 0.08 || line.bottom > line.pageHeight * 0.9;
}

// A list mark at the start of a line: a bullet, or a number or letter followed by "." or ")".
bool StartsWithListMark(const QString& text) {
    static const QRegularExpression kMark(
        QStringLiteral("^\\s*([\\x{2022}\\x{25E6}\\x{25AA}\\x{25CF}\\x{25CB}\\x{25A0}\\x{2013}\\x{2014}\\x{F0B7}"
                       "\\x{2023}\\x{2043}\\x{27A2}\\x{2192}*-]|\\d{1,3}[.)]|[a-zA-Z][.)])(\\s|$)"));
    return kMark.match(text).hasMatch();
}

// A line that opens with a list mark, as a fragment of its own (a bullet set apart by a tab) or as its text's start.
bool LineStartsWithListMark(const Line& line) {
    return StartsWithListMark(line.fragments.front().Text()) || StartsWithListMark(line.Text());
}

// The bullets the editor's code page cannot hold become its own bullet.
QString WithHeldBullets(QString text) {
    static const char16_t kBullets[] = {u'\x25E6', u'\x25AA', u'\x25CF', u'\x25CB', u'\x25A0',
                                        u'\xF0B7', u'\x2023', u'\x2043', u'\x27A2', u'\x2192'};
    for (int i = 0; i < text.size() && i < 4; ++i)
        if (std::find(std::begin(kBullets), std::end(kBullets), text[i].unicode()) != std::end(kBullets))
            text[i] = QChar(0x2022);
    return text;
}

bool SameSize(double a, double b) {
    return std::abs(a - b) <= 0.1 * std::max(a, b);
}

// The usual distance between two lines of a paragraph, per type size: the most frequent step down between
// consecutive lines of that size.
std::map<double, double> UsualLineSteps(const std::vector<Line>& lines) {
    std::map<double, std::map<int, int>> steps;
    for (size_t i = 1; i < lines.size(); ++i) {
        const Line& a = lines[i - 1];
        const Line& b = lines[i];
        const double step = b.top - a.top;
        if (a.page == b.page && a.size == b.size && step > 0 && step < 3 * (a.bottom - a.top))
            ++steps[a.size][int(step)];
    }
    std::map<double, double> usual;
    for (const auto& [size, counts] : steps) {
        // The smallest step that at least a quarter of the most frequent one's count reaches: lines of one
        // paragraph are the closest ones.
        int best = 0;
        for (const auto& [step, count] : counts)
            best = std::max(best, count);
        for (const auto& [step, count] : counts)
            if (count * 4 >= best) {
                usual[size] = step + 1;
                break;
            }
    }
    return usual;
}

// The width of the first word of a line, in the listing's units, from its share of its fragment's letters.
double FirstWordWidth(const Line& line) {
    const Fragment& first = line.fragments.front();
    const QString text = first.Text();
    const QString trimmed = text.trimmed();
    int end = trimmed.indexOf(QLatin1Char(' '));
    if (end < 0) end = static_cast<int>(trimmed.size());
    if (text.isEmpty()) return 0;
    return first.width * end / text.size();
}

bool EndsWithCutWord(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.size() >= 2 &&
           (trimmed.back() == QLatin1Char('-') || trimmed.back() == QChar(0x00AD) || trimmed.back() == QChar(0x2010)) &&
           trimmed[trimmed.size() - 2].isLetter();
}

// The word that ends a text (letters, apostrophes and hyphens inside), without a hyphen at its very end.
QString LastWord(const QString& text) {
    QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) trimmed.chop(1);
    int start = static_cast<int>(trimmed.size());
    while (start > 0 && (trimmed[start - 1].isLetter() || trimmed[start - 1] == QLatin1Char('-')))
        --start;
    return trimmed.mid(start);
}

QString FirstWord(const QString& text) {
    const QString trimmed = text.trimmed();
    int end = 0;
    while (end < trimmed.size() && trimmed[end].isLetter())
        ++end;
    return trimmed.left(end);
}

// Whether the hyphen at the end of a line only cuts a word (dropped) or belongs to a compound (kept): a cut word
// is whole again when the two halves make a known word; a compound is known as such, or its first part is a word
// of its own (a line is cut between syllables, seldom after a whole word); anything else was cut.
bool HyphenOnlyCuts(const QString& before, const QString& after, const KnownWordTest& isKnownWord) {
    if (after.isEmpty() || !after[0].isLower()) return false;
    if (!isKnownWord) return true;
    const QString lastPart = before.section(QLatin1Char('-'), -1);
    if (isKnownWord((before + after).toLower())) return true;
    if (isKnownWord((before + QLatin1Char('-') + after).toLower())) return false;
    // Word division leaves at least two letters before the hyphen: one letter alone ("à" in "c'est-à-dire") is a
    // word of a compound.
    return lastPart.size() > 1 && !isKnownWord(lastPart.toLower());
}

void Append(PdfParagraph& paragraph, const PdfRun& run) {
    if (!paragraph.runs.empty() && paragraph.runs.back().bold == run.bold && paragraph.runs.back().italic == run.italic)
        paragraph.runs.back().text += run.text;
    else
        paragraph.runs.push_back(run);
}

// Adds a line to a paragraph, with a blank between the two, or joining the two halves of a cut word.
void AppendLine(PdfParagraph& paragraph, const Line& line, const KnownWordTest& isKnownWord) {
    if (!paragraph.runs.empty()) {
        PdfRun& last = paragraph.runs.back();
        while (!last.text.isEmpty() && last.text.back().isSpace())
            last.text.chop(1);
        const QString lineText = line.Text();
        const QString next = FirstWord(lineText);
        if (EndsWithCutWord(last.text) && !next.isEmpty() && lineText.trimmed().startsWith(next)) {
            // The two halves of one word: the hyphen goes unless it belongs to the word.
            if (HyphenOnlyCuts(LastWord(last.text), next, isKnownWord)) last.text.chop(1);
        } else {
            Append(paragraph, {QStringLiteral(" "), last.bold, last.italic});
        }
    }
    for (size_t i = 0; i < line.fragments.size(); ++i) {
        const Fragment& fragment = line.fragments[i];
        if (i > 0) {
            // Fragments apart with no blank between them were set apart by the layout (a tab after a list mark,
            // a word set in another font).
            const Fragment& before = line.fragments[i - 1];
            const QString beforeText = before.Text();
            const QString text = fragment.Text();
            if (fragment.left - before.Right() > 0.15 * fragment.size && !beforeText.endsWith(QLatin1Char(' ')) &&
                !text.startsWith(QLatin1Char(' ')))
                Append(paragraph, {QStringLiteral(" "), fragment.runs.front().bold, fragment.runs.front().italic});
        }
        for (const PdfRun& run : fragment.runs)
            Append(paragraph, run);
    }
}

// Blanks: runs of them (justified lines are spread with several) become one; none at either end.
void TidyBlanks(PdfParagraph& paragraph) {
    static const QRegularExpression kBlanks(QStringLiteral("[ \\t]{2,}"));
    bool lastWasBlank = true;
    for (PdfRun& run : paragraph.runs) {
        run.text.replace(kBlanks, QStringLiteral(" "));
        if (lastWasBlank && run.text.startsWith(QLatin1Char(' '))) run.text.remove(0, 1);
        if (!run.text.isEmpty()) lastWasBlank = run.text.endsWith(QLatin1Char(' '));
    }
    for (auto it = paragraph.runs.rbegin(); it != paragraph.runs.rend(); ++it) {
        while (!it->text.isEmpty() && it->text.back().isSpace())
            it->text.chop(1);
        if (!it->text.isEmpty()) break;
    }
    paragraph.runs.erase(std::remove_if(paragraph.runs.begin(), paragraph.runs.end(),
                                        [](const PdfRun& run) { return run.text.isEmpty(); }),
                         paragraph.runs.end());
}

} // namespace

QString PdfParagraph::Text() const {
    QString text;
    for (const PdfRun& run : runs)
        text += run.text;
    return text;
}

std::vector<PdfParagraph> ParagraphsFromPdfXml(const QByteArray& xml, const KnownWordTest& isKnownWord) {
    std::map<int, double> pageHeights;
    std::vector<Line> lines = GatherLines(ReadFragments(xml, pageHeights), pageHeights);
    lines.erase(std::remove_if(lines.begin(), lines.end(), IsPageNumber), lines.end());
    if (lines.empty()) return {};

    // The body text's size: the size most letters have.
    std::map<double, int> letters;
    for (const Line& line : lines)
        letters[line.size] += static_cast<int>(line.Text().size());
    const double bodySize = std::max_element(letters.begin(), letters.end(), [](const auto& a, const auto& b) {
                                return a.second < b.second;
                            })->first;
    std::vector<double> headingSizes;
    for (const auto& [size, count] : letters)
        if (size > bodySize * 1.12) headingSizes.push_back(size);
    std::sort(headingSizes.rbegin(), headingSizes.rend());
    const std::map<double, double> usualSteps = UsualLineSteps(lines);

    std::vector<PdfParagraph> paragraphs;
    PdfParagraph current;
    double widest = 0; // the right end of the paragraph's longest line
    auto finish = [&] {
        TidyBlanks(current);
        if (!current.runs.empty()) current.runs.front().text = WithHeldBullets(current.runs.front().text);
        if (!current.runs.empty()) paragraphs.push_back(std::move(current));
        current = PdfParagraph();
        widest = 0;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (i > 0) {
            const Line& before = lines[i - 1];
            const double step = line.top - before.top;
            const double lineHeight = before.bottom - before.top;
            // Down the same column: the same page, lower, not far below, overlapping horizontally.
            const bool sameFlow = before.page == line.page && step > 0 && step < 3 * lineHeight &&
                                  line.left < before.right && before.left < line.right;
            const auto usual = usualSteps.find(before.size);
            const double usualStep = usual != usualSteps.end() ? usual->second : 1.4 * lineHeight;
            // The width the paragraph's lines reach; the next line counts only in the same column.
            const double reference = sameFlow ? std::max(widest, line.right) : widest;
            const double blank = 0.3 * before.size;
            const bool endedEarly = before.right + blank + FirstWordWidth(line) < reference - 1;
            const bool startsFurtherIn = line.left > before.left + 0.6 * before.size && !LineStartsWithListMark(before);
            bool breakHere =
                !SameSize(before.size, line.size) || LineStartsWithListMark(line) || endedEarly || startsFurtherIn;
            if (sameFlow && step > usualStep * 1.2) breakHere = true;
            // A heading's lines are one heading, whatever their lengths.
            if (!breakHere || (current.headingLevel > 0 && SameSize(before.size, line.size) && sameFlow &&
                               step <= usualStep * 1.2 && !LineStartsWithListMark(line))) {
                AppendLine(current, line, isKnownWord);
                widest = std::max(widest, line.right);
                continue;
            }
            finish();
        }
        const auto level = std::find_if(headingSizes.begin(), headingSizes.end(),
                                        [&](double size) { return SameSize(size, line.size); });
        current.headingLevel = level != headingSizes.end() && line.size > bodySize * 1.12
                                   ? static_cast<int>(level - headingSizes.begin()) + 1
                                   : 0;
        current.relativeSize = bodySize > 0 ? line.size / bodySize : 1.0;
        AppendLine(current, line, isKnownWord);
        widest = line.right;
    }
    finish();
    return paragraphs;
}

namespace {

void AppendRtfText(std::string& rtf, const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            rtf += '\\';
            rtf += static_cast<char>(u);
        } else if (u == '\t') {
            rtf += "\\tab ";
        } else if (u == 0x00A0) {
            rtf += "\\~";
        } else if (u >= 0x20 && u < 0x80) {
            rtf += static_cast<char>(u);
        } else if (u < 0x20 || c.isSurrogate()) {
            continue;
        } else {
            const std::string bytes = platform::ToCp1252(QString(c));
            if (bytes.size() == 1 && platform::FromCp1252(bytes) == QString(c)) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned char>(bytes[0]));
                rtf += hex;
            } else {
                rtf += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?";
            }
        }
    }
}

} // namespace

std::string PdfParagraphsToRtf(const std::vector<PdfParagraph>& paragraphs, const std::string& fontName1252,
                               int bodyPoints) {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil ";
    AppendRtfText(rtf, platform::FromCp1252(fontName1252));
    rtf += ";}}\\uc1\n";
    for (const PdfParagraph& paragraph : paragraphs) {
        if (&paragraph != &paragraphs.front()) rtf += "\\par\n";
        const double scale = paragraph.headingLevel > 0 ? std::clamp(paragraph.relativeSize, 1.0, 3.0) : 1.0;
        const int halfPoints = std::clamp(static_cast<int>(std::lround(bodyPoints * 2 * scale)), 2, 3276);
        rtf += "\\pard\\plain\\f0\\fs" + std::to_string(halfPoints);
        if (paragraph.headingLevel > 0) rtf += "\\b";
        rtf += ' ';
        for (const PdfRun& run : paragraph.runs) {
            const bool bold = run.bold || paragraph.headingLevel > 0;
            rtf += "{";
            if (bold) rtf += "\\b";
            if (run.italic) rtf += "\\i";
            if (bold || run.italic) rtf += ' ';
            AppendRtfText(rtf, run.text);
            rtf += "}";
        }
    }
    rtf += "}";
    return rtf;
}
