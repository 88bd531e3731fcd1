// Benchmarks of the rich-text layer: RTF load and save (of our own files and of a file LibreOffice wrote), and
// whole-document colouring by words.
#include "platform/richedit/rich_document.h"
#include "platform/richedit/rich_edit.h"

#include <QApplication>
#include <QMimeData>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace platform;

namespace {

void EnsureApp() {
    static int argc = 1;
    static char name[] = "bench_richedit";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
}

/// French-looking text of about n characters: words of 2 to 9 letters, a paragraph every 60 words.
std::string MakeText(size_t n) {
    static const char* words[] = {"le",     "chat", "dort",    "sur",    "la",  "fen\xEAtre", "pendant",
                                  "que",    "les",  "enfants", "lisent", "une", "histoire",   "tr\xE8s",
                                  "longue", "\xE0", "voix",    "haute",  "et",  "claire"};
    std::string t;
    t.reserve(n + 16);
    size_t i = 0;
    while (t.size() < n) {
        t += words[(i * 7 + i / 3) % 20];
        ++i;
        t += (i % 60 == 0) ? "\r" : " ";
    }
    t.resize(n);
    return t;
}

/// Word starts and ends of a 1252 text.
std::vector<std::pair<int, int>> Words(const std::string& t) {
    std::vector<std::pair<int, int>> out;
    int start = -1;
    for (int i = 0; i <= static_cast<int>(t.size()); ++i) {
        const bool letter =
            i < static_cast<int>(t.size()) && t[static_cast<size_t>(i)] != ' ' && t[static_cast<size_t>(i)] != '\r';
        if (letter && start < 0) start = i;
        if (!letter && start >= 0) {
            out.emplace_back(start, i);
            start = -1;
        }
    }
    return out;
}

/// An RTF of at least bytes bytes with syllable-style colours, some bold and paragraphs.
std::string MakeRtf(size_t bytes) {
    EnsureApp();
    RichDocument doc;
    // Start small and grow the text until its RTF reaches the size asked for.
    size_t chars = bytes / 6;
    std::string rtf;
    for (;;) {
        doc.SetText(MakeText(chars));
        const auto words = Words(doc.Text());
        doc.BeginDeferred();
        CharFormat red, blue, bold;
        red.mask = blue.mask = kCfmColor;
        red.textColor = Rgb(220, 0, 0);
        blue.textColor = Rgb(0, 0, 220);
        bold.mask = kCfmBold;
        bold.effects = kCfeBold;
        for (size_t w = 0; w < words.size(); ++w) {
            const auto [a, b] = words[w];
            const int mid = (a + b) / 2;
            doc.SetCharFormat(a, mid, red);
            doc.SetCharFormat(mid, b, blue);
            if (w % 10 == 0) doc.SetCharFormat(a, b, bold);
        }
        doc.EndDeferred();
        rtf = doc.ToRtf();
        if (rtf.size() >= bytes) break;
        chars = std::max(chars + 1024, static_cast<size_t>(static_cast<double>(chars) * bytes / rtf.size() * 1.01));
    }
    return rtf;
}

void BM_RtfLoadAndSave(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0)) * 1000 * 1000;
    const std::string rtf = MakeRtf(bytes);
    for (auto _ : state) {
        RichDocument doc;
        doc.LoadRtf(rtf);
        std::string out = doc.ToRtf();
        benchmark::DoNotOptimize(out);
    }
    state.counters["rtf_bytes"] = static_cast<double>(rtf.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(BM_RtfLoadAndSave)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_RtfLoadOnly(benchmark::State& state) {
    const std::string rtf = MakeRtf(static_cast<size_t>(state.range(0)) * 1000 * 1000);
    for (auto _ : state) {
        RichDocument doc;
        doc.LoadRtf(rtf);
        benchmark::DoNotOptimize(doc.Length());
    }
}
BENCHMARK(BM_RtfLoadOnly)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RtfLoadIntoControl(benchmark::State& state) {
    const std::string rtf = MakeRtf(static_cast<size_t>(state.range(0)) * 1000 * 1000);
    RichEdit edit;
    edit.resize(800, 600);
    edit.show();
    for (auto _ : state) {
        edit.StreamInRtf(rtf);
        std::string out = edit.StreamOutRtf();
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_RtfLoadIntoControl)->Arg(1)->Unit(benchmark::kMillisecond);

/// What the editor makes of its selection at each change of it (the display's primary selection): the clipboard
/// data of a selection of 10,000 characters of a coloured text (0: the data's making alone), then with the RTF and
/// the HTML a program asks for (1).
class ProbeEdit : public RichEdit {
public:
    QMimeData* Selection() const { return createMimeDataFromSelection(); }
};

void BM_SelectionClipboardData(benchmark::State& state) {
    EnsureApp();
    const std::string text = MakeText(100000);
    const auto words = Words(text);
    ProbeEdit edit;
    edit.SetText(text);
    CharFormat colour;
    colour.mask = kCfmColor;
    colour.textColor = Rgb(0, 90, 200);
    {
        RichEdit::BulkFormatScope bulk(edit);
        for (size_t w = 0; w < words.size(); w += 2)
            edit.SetCharFormatRange(words[w].first, words[w].second, colour);
    }
    edit.SetSel(20000, 30000);
    const bool read = state.range(0) != 0;
    for (auto _ : state) {
        std::unique_ptr<QMimeData> mime(edit.Selection());
        if (read) {
            benchmark::DoNotOptimize(mime->data(QStringLiteral("text/rtf")));
            benchmark::DoNotOptimize(mime->data(QStringLiteral("text/html")));
        }
        benchmark::DoNotOptimize(mime->text());
    }
}
BENCHMARK(BM_SelectionClipboardData)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// A colour on every other word of a 500,000-character text, as a text treatment does it: in the control,
/// with redraw off, then one layout when redraw is back on.
void BM_ColourEveryOtherWordInControl(benchmark::State& state) {
    EnsureApp();
    const std::string text = MakeText(500000);
    const auto words = Words(text);
    RichEdit edit;
    edit.resize(800, 600);
    edit.show();
    CharFormat colour;
    colour.mask = kCfmColor;
    colour.textColor = Rgb(0, 90, 200);
    for (auto _ : state) {
        state.PauseTiming();
        edit.SetText(text);
        edit.GetLineCount();
        state.ResumeTiming();
        edit.SetRedraw(false);
        for (size_t w = 0; w < words.size(); w += 2)
            edit.SetCharFormatRange(words[w].first, words[w].second, colour);
        edit.SetRedraw(true);
        benchmark::DoNotOptimize(edit.GetLineCount()); // the layout is part of the cost
    }
    state.counters["words_coloured"] = static_cast<double>((words.size() + 1) / 2);
}
BENCHMARK(BM_ColourEveryOtherWordInControl)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The same through the selection, as the per-word appliers of the treatments do (select, read, write).
void BM_ColourEveryOtherWordBySelection(benchmark::State& state) {
    EnsureApp();
    const std::string text = MakeText(500000);
    const auto words = Words(text);
    RichEdit edit;
    edit.resize(800, 600);
    edit.show();
    CharFormat colour;
    colour.mask = kCfmColor;
    colour.textColor = Rgb(0, 90, 200);
    for (auto _ : state) {
        state.PauseTiming();
        edit.SetText(text);
        edit.GetLineCount();
        state.ResumeTiming();
        edit.SetRedraw(false);
        for (size_t w = 0; w < words.size(); w += 2) {
            edit.SetSel(words[w].first, words[w].second);
            CharFormat f = edit.GetSelectionCharFormat();
            benchmark::DoNotOptimize(f);
            edit.SetSelectionCharFormat(colour);
        }
        edit.SetRedraw(true);
        benchmark::DoNotOptimize(edit.GetLineCount());
    }
}
BENCHMARK(BM_ColourEveryOtherWordBySelection)->Unit(benchmark::kMillisecond)->Iterations(2);

/// Without a view: the document alone.
void BM_ColourEveryOtherWordInDocument(benchmark::State& state) {
    EnsureApp();
    const std::string text = MakeText(500000);
    const auto words = Words(text);
    CharFormat colour;
    colour.mask = kCfmColor;
    colour.textColor = Rgb(0, 90, 200);
    for (auto _ : state) {
        state.PauseTiming();
        RichDocument doc;
        doc.SetText(text);
        state.ResumeTiming();
        doc.BeginDeferred();
        for (size_t w = 0; w < words.size(); w += 2)
            doc.SetCharFormat(words[w].first, words[w].second, colour);
        doc.EndDeferred();
    }
}
BENCHMARK(BM_ColourEveryOtherWordInDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace {

/// One paragraph of 200,000 characters already coloured word by word, then a colour on each stretch of 80
/// characters (as line colouring does): no cost may grow with the paragraph's length.
void BM_ColourStretchesOfOneLongParagraph(benchmark::State& state) {
    EnsureApp();
    std::string text = MakeText(200000);
    for (char& c : text) {
        if (c == '\r') c = ' ';
    }
    const auto words = Words(text);
    CharFormat colour;
    colour.mask = kCfmColor;
    colour.textColor = Rgb(0, 90, 200);
    CharFormat other = colour;
    other.textColor = Rgb(200, 0, 0);
    for (auto _ : state) {
        state.PauseTiming();
        RichDocument doc;
        doc.SetText(text);
        doc.BeginDeferred();
        for (size_t w = 0; w < words.size(); w += 2)
            doc.SetCharFormat(words[w].first, words[w].second, colour);
        state.ResumeTiming();
        for (int i = 0; i + 80 <= static_cast<int>(text.size()); i += 80)
            doc.SetCharFormat(i, i + 80, other);
        doc.EndDeferred();
    }
}
BENCHMARK(BM_ColourStretchesOfOneLongParagraph)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

namespace {

/// A font table of n fonts (each used once in the text, and with a hex byte): the reader's font look-ups
/// must not grow with the table.
void BM_RtfLoadLargeFontTable(benchmark::State& state) {
    EnsureApp();
    const int n = static_cast<int>(state.range(0));
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (int i = 0; i < n; ++i)
        rtf += "{\\f" + std::to_string(i) + "\\fswiss\\fcharset0 Police " + std::to_string(i) + ";}";
    rtf += "}";
    for (int i = 0; i < n; i += 97)
        rtf += "\\f" + std::to_string(i) + " caf\\'e9 ";
    rtf += "\\par}";
    for (auto _ : state) {
        RichDocument doc;
        doc.LoadRtf(rtf);
        benchmark::DoNotOptimize(doc.Length());
    }
    state.counters["fonts"] = n;
}
BENCHMARK(BM_RtfLoadLargeFontTable)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

namespace {

/// The editor's start-up defaults over a long text opened at start: one text colour over the whole of a 5 MB
/// RTF with many runs, in one bulk scope, then the layout. It used to take minutes when each run was laid out.
void BM_DefaultColourOverALongText(benchmark::State& state) {
    EnsureApp();
    const std::string rtf = MakeRtf(5 * 1000 * 1000);
    RichEdit edit;
    edit.resize(800, 600);
    edit.show();
    CharFormat colour;
    colour.mask = kCfmColor;
    colour.textColor = Rgb(20, 20, 120);
    for (auto _ : state) {
        state.PauseTiming();
        edit.StreamInRtf(rtf);
        edit.GetLineCount();
        state.ResumeTiming();
        {
            RichEdit::BulkFormatScope bulk(edit);
            edit.SetCharFormatRange(0, edit.GetTextLength(), colour);
        }
        benchmark::DoNotOptimize(edit.GetLineCount());
    }
}
BENCHMARK(BM_DefaultColourOverALongText)->Unit(benchmark::kMillisecond)->Iterations(2);

/// A document of about bytes bytes as LibreOffice writes one: its worksheet (lists with sub-lists, a table
/// with a merged and a shaded cell, a note, a header and a footer, shading) repeated.
std::string MakeLibreOfficeRtf(size_t bytes) {
    std::ifstream in(std::string(TELLARO_TEST_DATA_DIR) + "/richedit/libreoffice-worksheet.rtf", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string sheet = ss.str();
    const std::string mark = "{\\*\\ftnsep\\chftnsep}";
    const size_t start = sheet.find(mark);
    const size_t end = sheet.rfind('}');
    if (start == std::string::npos || end == std::string::npos || end <= start) return {};
    const std::string body = sheet.substr(start + mark.size(), end - start - mark.size());
    std::string rtf = sheet.substr(0, start + mark.size());
    while (rtf.size() + body.size() < bytes)
        rtf += body;
    rtf += "}";
    return rtf;
}

void BM_RtfLoadAndSaveLibreOfficeDocument(benchmark::State& state) {
    EnsureApp();
    const std::string rtf = MakeLibreOfficeRtf(static_cast<size_t>(state.range(0)) * 1000 * 1000);
    if (rtf.empty()) {
        state.SkipWithError("libreoffice-worksheet.rtf not found");
        return;
    }
    for (auto _ : state) {
        RichDocument doc;
        doc.LoadRtf(rtf);
        std::string out = doc.ToRtf();
        benchmark::DoNotOptimize(out);
    }
    state.counters["rtf_bytes"] = static_cast<double>(rtf.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(BM_RtfLoadAndSaveLibreOfficeDocument)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RtfLoadLibreOfficeDocument(benchmark::State& state) {
    EnsureApp();
    const std::string rtf = MakeLibreOfficeRtf(static_cast<size_t>(state.range(0)) * 1000 * 1000);
    if (rtf.empty()) {
        state.SkipWithError("libreoffice-worksheet.rtf not found");
        return;
    }
    for (auto _ : state) {
        RichDocument doc;
        doc.LoadRtf(rtf);
        benchmark::DoNotOptimize(doc.Length());
    }
}
BENCHMARK(BM_RtfLoadLibreOfficeDocument)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
