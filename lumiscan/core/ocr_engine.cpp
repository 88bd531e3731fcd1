// OcrEngine over Tesseract's TessBaseAPI, serialised by one mutex.
#include "lumiscan/core/ocr_engine.h"

#include "lumiscan/core/image_prep.h"
#include "lumiscan/core/language_tables.h"
#include "lumiscan/core/text_post_processor.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/pageiterator.h>
#include <tesseract/resultiterator.h>

#include <leptonica/allheaders.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Tesseract's tuning for vertical Japanese and Chinese text; the last one depends on the single-line choice.
constexpr std::array kVerticalCjkVariables = std::to_array<std::pair<const char*, const char*>>({
    {"tessedit_enable_dict_correction", "1"},
    {"textord_really_old_xheight", "1"},
    {"tosp_threshold_bias2", "1"},
    {"classify_norm_adj_midpoint", "96"},
    {"tessedit_class_miss_scale", "0.002"},
    {"textord_initialx_ile", "1.0"},
});

constexpr std::array kVerticalCompanionCodes = {"chi_sim", "chi_tra", "jpn", "kor", "HanS", "HanT", "Hangul"};

// Text lines of the one-bit image have gaps this many times the usual line height between their inked parts when
// parts stand side by side (a label and its field, a menu item and its key, two columns); words of a paragraph are
// a fraction of a line height apart.
constexpr double kSideBySideGapInLines = 2.5;

// A large image is read in two parts side by side when its cut leaves at least this share of the text on either
// side.
constexpr double kMinPartShare = 0.3;

// Below these confidences (0 to 100) a word is what the engine made of something that is no text: an icon, a
// frame, a picture's texture. A word of signs only (no letter, no digit) must be surer than one with letters, as
// borders and icons come out as "|", "=", "&" or dashes.
constexpr float kMinWordConfidence = 15.0f;
constexpr float kMinSignsConfidence = 60.0f;
// A line of short words only (a row of icons, a picture's texture) whose words are on average less sure than this
// is dropped whole.
constexpr float kMinShortLineConfidence = 65.0f;
constexpr int kShortWordLength = 3;
// A word of one or two signs this many times as tall as the line's usual word and less sure than this is an icon
// beside the text (a dialog's question mark read "ÿ").
constexpr float kTallWordInLines = 2.0f;
constexpr float kMinTallWordConfidence = 50.0f;

// Starts an engine on the languages' data with the program's settings; false when the data fails to load.
bool loadEngine(tesseract::TessBaseAPI& api, const QByteArray& dataPath, const QByteArray& languages) {
    if (api.Init(dataPath.constData(), languages.constData(), tesseract::OEM_DEFAULT, nullptr, 0, nullptr, nullptr,
                 false) != 0)
        return false;
    // Tesseract's own progress and warnings would mix with the program's output on the console.
    api.SetVariable("debug_file", "/dev/null");
    // Two searches of the engine that cost much on an image enlarged for reading and find nothing in it: the test
    // for fixed-pitch lines, whose word gaps the neural engine finds by itself, and a second reading of each
    // doubtful line turned over, as the image's light text on dark grounds is already turned over.
    api.SetVariable("textord_all_prop", "1");
    api.SetVariable("tessedit_do_invert", "0");
    return true;
}

bool hasLetterOrDigit(const QString& word) {
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// A word of signs with a bar, an underscore or a bracket among them ("|", "_|", "[=]") is what is left of a border,
// a frame's corner or a window's icon, however sure the engine is of its shape.
bool isFramePiece(const QString& word) {
    return !hasLetterOrDigit(word) && std::any_of(word.begin(), word.end(), [](QChar c) {
        return c == QLatin1Char('|') || c == QLatin1Char('_') || c == QLatin1Char('[') || c == QLatin1Char(']') ||
               c == QChar(0x00A6);
    });
}

// A menu's or a button's key shortcut ("Ctrl+X") whose "l" the engine took for an "i", a "1", an "I" or a bar, as it
// often does on a short word of screen text: no word of any language starts so.
void mendControlKey(QString& word) {
    static const QRegularExpression misread(QStringLiteral("^Ctr[i1I|!]\\+(?=\\S)"));
    if (word.size() > 5 && word.contains(misread)) word[3] = QLatin1Char('l');
}

// Where a kept line of a reading stands: its right end and its first word's width and height.
struct KeptLine {
    int right = 0;
    int firstWordWidth = 0;
    int firstWordHeight = 0;
};

// The recognised text without the words the engine itself doubts, in the engine's own form: words joined by a
// blank, a line break after each line and one more after each paragraph; lines and paragraphs left without words
// are left out. Blocks of pictures and rules are skipped, as the engine's own text does. `kept`, when given,
// receives where the kept lines stand.
QString confidentText(tesseract::TessBaseAPI& api, tesseract::ETEXT_DESC* monitor,
                      std::vector<KeptLine>* kept = nullptr) {
    if (api.Recognize(monitor) != 0) return {};
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it) return {};
    struct Word {
        QString text;
        float confidence = 0.0f;
        int height = 0;
        int left = 0;
        int right = 0;
    };
    QString text;
    std::vector<Word> words; // the kept words of the line
    bool paragraphHasLines = false;
    // The line's words, without an icon read as a doubtful sign or two beside them, much taller than the line's
    // other words.
    auto lineText = [&](bool judgeLine) {
        if (words.size() >= 2) {
            std::vector<int> heights;
            for (const Word& word : words)
                heights.push_back(word.height);
            // The lower middle height: with two words, an icon and one word, the word's height, not the icon's.
            const size_t middle = (heights.size() - 1) / 2;
            std::nth_element(heights.begin(), heights.begin() + std::ptrdiff_t(middle), heights.end());
            const int usual = heights[middle];
            auto icon = [&](const Word& word) {
                const bool tall = float(word.height) > kTallWordInLines * float(usual);
                const bool doubted = word.confidence < kMinTallWordConfidence;
                return tall && doubted && word.text.size() < kShortWordLength;
            };
            words.erase(std::remove_if(words.begin(), words.end(), icon), words.end());
        }
        QString line;
        float lineConfidence = 0.0f;
        int longestWord = 0;
        for (const Word& word : words) {
            if (!line.isEmpty()) line += QLatin1Char(' ');
            line += word.text;
            lineConfidence += word.confidence;
            longestWord = std::max(longestWord, int(word.text.size()));
        }
        const bool doubtful = judgeLine && longestWord <= kShortWordLength &&
                              lineConfidence < kMinShortLineConfidence * float(words.size());
        if (kept != nullptr && !doubtful && !words.empty())
            kept->push_back({words.back().right, words.front().right - words.front().left, words.front().height});
        words.clear();
        return doubtful ? QString() : line;
    };
    do {
        if (it->Empty(tesseract::RIL_WORD)) continue;
        switch (it->BlockType()) {
        case tesseract::PT_FLOWING_IMAGE:
        case tesseract::PT_HEADING_IMAGE:
        case tesseract::PT_PULLOUT_IMAGE:
        case tesseract::PT_HORZ_LINE:
        case tesseract::PT_VERT_LINE:
            continue;
        default:
            break;
        }
        const std::unique_ptr<char[]> word(it->GetUTF8Text(tesseract::RIL_WORD));
        QString w = word ? QString::fromUtf8(word.get()) : QString();
        // A bar at either end of a word is the border or the text cursor that touches it.
        while (w.size() > 1 && w.endsWith(QLatin1Char('|')))
            w.chop(1);
        while (w.size() > 1 && w.startsWith(QLatin1Char('|')))
            w.remove(0, 1);
        mendControlKey(w);
        const float confidence = it->Confidence(tesseract::RIL_WORD);
        const bool keep = !w.isEmpty() && !isFramePiece(w) && confidence >= kMinWordConfidence &&
                          (hasLetterOrDigit(w) || confidence >= kMinSignsConfidence);
        if (keep) {
            int left = 0, top = 0, right = 0, bottom = 0;
            it->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom);
            words.push_back({w, confidence, bottom - top, left, right});
        }
        if (it->IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD)) {
            const QString line = lineText(true);
            if (!line.isEmpty()) {
                text += line + QLatin1Char('\n');
                paragraphHasLines = true;
            }
        }
        if (it->IsAtFinalElement(tesseract::RIL_PARA, tesseract::RIL_WORD) && paragraphHasLines) {
            text += QLatin1Char('\n');
            paragraphHasLines = false;
        }
    } while (it->Next(tesseract::RIL_WORD));
    const QString last = lineText(false);
    if (!last.isEmpty()) text += last + QLatin1Char('\n');
    return text;
}

// Bands of inked rows of a one-bit image, top and bottom (exclusive): one line of text each, or lines that touch.
std::vector<std::pair<int, int>> inkedBands(Pix* bits) {
    const int h = int(pixGetHeight(bits));
    const int wpl = int(pixGetWpl(bits));
    const l_uint32* data = pixGetData(bits);
    auto rowInked = [&](int y) {
        const l_uint32* line = data + std::ptrdiff_t(y) * wpl;
        return std::any_of(line, line + wpl, [](l_uint32 word) { return word != 0; });
    };
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < h;) {
        if (!rowInked(y)) {
            ++y;
            continue;
        }
        const int start = y;
        while (y < h && rowInked(y))
            ++y;
        bands.emplace_back(start, y);
    }
    return bands;
}

// The middle value (the upper one of an even count); the list must not be empty.
int middleOf(std::vector<int> values) {
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The usual height of the bands.
int usualHeight(const std::vector<std::pair<int, int>>& bands) {
    std::vector<int> heights;
    for (const auto& [top, bottom] : bands)
        heights.push_back(bottom - top);
    return middleOf(std::move(heights));
}

// The columns inked anywhere in the band's rows, one bit each as in the image's rows.
void inkedColumns(Pix* bits, const std::pair<int, int>& band, std::vector<l_uint32>& columns) {
    const int wpl = int(pixGetWpl(bits));
    const l_uint32* data = pixGetData(bits);
    columns.assign(static_cast<std::size_t>(wpl), 0u);
    for (int y = band.first; y < band.second; ++y) {
        const l_uint32* line = data + std::ptrdiff_t(y) * wpl;
        for (int i = 0; i < wpl; ++i)
            columns[std::size_t(i)] |= line[i];
    }
}

} // namespace

bool hasSideBySideParts(Pix* bits) {
    if (bits == nullptr || pixGetDepth(bits) != 1) return false;
    const int w = int(pixGetWidth(bits));
    const std::vector<std::pair<int, int>> bands = inkedBands(bits);
    if (bands.empty()) return false;
    const int lineHeight = usualHeight(bands);
    const int minGap = std::max(8, int(lineHeight * kSideBySideGapInLines));
    std::vector<l_uint32> columns;
    for (const auto& band : bands) {
        inkedColumns(bits, band, columns);
        // Gaps between the first and the last inked column of the band.
        int lastInk = -1;
        for (int x = 0; x < w; ++x) {
            if (!GET_DATA_BIT(columns.data(), x)) continue;
            if (lastInk >= 0 && x - lastInk - 1 >= minGap) return true;
            lastInk = x;
        }
    }
    return false;
}

int readingCut(Pix* bits) {
    if (bits == nullptr || pixGetDepth(bits) != 1) return -1;
    const std::vector<std::pair<int, int>> bands = inkedBands(bits);
    if (int(bands.size()) < OcrEngine::kMinLinesToPart) return -1;
    const int lineHeight = usualHeight(bands);
    // The engine's work on a line grows with its inked width over its height; a band of touching lines counts as
    // many lines as it is usual heights tall.
    std::vector<double> work;
    double total = 0.0;
    std::vector<l_uint32> columns;
    for (const auto& band : bands) {
        inkedColumns(bits, band, columns);
        int inked = 0;
        for (l_uint32 word : columns)
            inked += __builtin_popcount(word);
        const int lines = std::max(1, int(std::lround(double(band.second - band.first) / std::max(1, lineHeight))));
        work.push_back(double(inked) * lines);
        total += work.back();
    }
    std::vector<int> gaps;
    for (std::size_t i = 0; i + 1 < bands.size(); ++i)
        gaps.push_back(bands[i + 1].first - bands[i].second);
    const int minGap = std::max(2, lineHeight / 8);
    int best = -1;
    double bestAbove = 0.0;
    double above = 0.0;
    for (std::size_t i = 0; i + 1 < bands.size(); ++i) {
        above += work[i];
        if (gaps[i] < minGap) continue;
        if (best < 0 || std::abs(2.0 * above - total) < std::abs(2.0 * bestAbove - total)) {
            best = int(i);
            bestAbove = above;
        }
    }
    if (best < 0 || std::min(bestAbove, total - bestAbove) < kMinPartShare * total) return -1;
    return (bands[std::size_t(best)].second + bands[std::size_t(best) + 1].first) / 2;
}

OcrEngine::OcrEngine() : m_api(std::make_unique<tesseract::TessBaseAPI>()) {}

OcrEngine::~OcrEngine() {
    finishBackgroundWork();
    QMutexLocker lock(&m_mutex);
    m_api->End();
    if (m_layoutApi) m_layoutApi->End();
    QMutexLocker second(&m_secondMutex);
    if (m_secondApi) m_secondApi->End();
}

QString OcrEngine::getLanguage() const {
    QMutexLocker lock(&m_mutex);
    return m_language;
}

bool OcrEngine::isLanguageDataInstalled(const QString& code) {
    const QDir folder(tessdataFolder());
    const QStringList entries = folder.entryList({QStringLiteral("*.traineddata")}, QDir::NoFilter, QDir::Unsorted);
    for (QString entry : entries) {
        entry.chop(int(qstrlen(".traineddata")));
        if (entry == code) return true;
    }
    return false;
}

QString OcrEngine::tesseractLanguageString(const QString& code) {
    QString languages = code;
    for (const char* cjk : kVerticalCompanionCodes) {
        if (code == QLatin1String(cjk)) {
            const QString verticalCode = code + QStringLiteral("_vert");
            if (isLanguageDataInstalled(verticalCode)) languages += QLatin1Char('+') + verticalCode;
            break;
        }
    }
    return languages;
}

bool OcrEngine::initLanguage(const QString& name) {
    return startLanguage(name) && waitForLanguage();
}

bool OcrEngine::startLanguage(const QString& name) {
    waitForLanguage(); // one load at a time
    // The second reader is let go: it would read the earlier language.
    waitForSecondReader();
    {
        QMutexLocker second(&m_secondMutex);
        if (m_secondApi) m_secondApi->End();
        m_secondLoaded = -1;
    }
    {
        QMutexLocker second(&m_secondStartMutex);
        m_secondStarting = {};
        m_languageBytes.clear();
        m_secondLanguageReadWhole = isJapaneseOrChinese(name);
    }
    {
        QMutexLocker lock(&m_mutex);
        m_language = name; // kept even when the start fails, as the callers report that name
    }
    const auto row = languageCodes().constFind(name);
    if (row == languageCodes().cend() || !isLanguageInstalled(name)) return false;

    const QString languages = tesseractLanguageString(row.value());
    // Tesseract 4 and later take the tessdata folder itself as the data path.
    const QByteArray dataPath = QFile::encodeName(tessdataFolder());
    const QByteArray languageBytes = languages.toLocal8Bit();
    {
        QMutexLocker second(&m_secondStartMutex);
        m_dataPath = dataPath;
        m_languageBytes = languageBytes;
    }

    QMutexLocker start(&m_startMutex);
    m_starting = std::async(std::launch::async, [this, name, dataPath, languageBytes] {
        QMutexLocker lock(&m_mutex);
        m_api->End();
        m_ready = false;
        if (!loadEngine(*m_api, dataPath, languageBytes)) {
            qDebug().noquote() << "Unable to initialize OCR language: " + name;
            return false;
        }
        m_ready = true;
        return true;
    });
    return true;
}

void OcrEngine::expectImage(Pix* capture, float scaleFactor) {
    if (capture == nullptr) return;
    const double scale = scaleFactor;
    if (double(pixGetWidth(capture)) * double(pixGetHeight(capture)) * scale * scale < kSecondReaderPixels) return;
    // The capture's lines are counted roughly, so that a blank capture, a note or a small dialog, which are read
    // whole, do not load the second engine for nothing.
    if (ImagePrep::roughLineCount(capture) < kMinLinesToPart) return;
    QMutexLocker start(&m_secondStartMutex);
    // Chinese and Japanese are read whole, by the engine's own text.
    if (m_languageBytes.isEmpty() || m_secondLanguageReadWhole) return;
    if (m_secondStarting.valid()) return; // loading, or loaded for this language
    const QByteArray dataPath = m_dataPath;
    const QByteArray languages = m_languageBytes;
    // Each load has a number of its own: a reading that waited for one load reads with it only, never with a later
    // one for another language.
    const int load = ++m_secondLoads;
    try {
        m_secondStarting = std::async(std::launch::async, [this, dataPath, languages, load] {
                               QMutexLocker second(&m_secondMutex);
                               m_secondLoaded = -1;
                               try {
                                   if (!m_secondApi) m_secondApi = std::make_unique<tesseract::TessBaseAPI>();
                                   m_secondApi->End();
                                   if (loadEngine(*m_secondApi, dataPath, languages)) m_secondLoaded = load;
                               } catch (...) {
                                   // Short of memory: the first engine reads alone.
                               }
                               return m_secondLoaded;
                           }).share();
    } catch (const std::system_error&) {
        // No thread for it: every image is read by the first engine alone.
    }
}

bool OcrEngine::waitForSecondReader() {
    std::shared_future<int> starting;
    {
        QMutexLocker start(&m_secondStartMutex);
        starting = m_secondStarting;
    }
    return starting.valid() && starting.get() >= 0;
}

bool OcrEngine::waitForLanguage() {
    {
        QMutexLocker start(&m_startMutex);
        if (m_starting.valid()) m_starting.get();
    }
    QMutexLocker lock(&m_mutex);
    return m_ready;
}

void OcrEngine::finishBackgroundWork() {
    waitForLanguage();
    waitForSecondReader();
    QMutexLocker layout(&m_layoutMutex);
    std::shared_future<bool> verdict = m_preparedVerdict;
    layout.unlock();
    if (verdict.valid()) verdict.wait();
}

void OcrEngine::prepareLayout(Pix* image) {
    std::shared_future<bool> verdict = image != nullptr ? judgeLayout(image) : std::shared_future<bool>();
    {
        QMutexLocker lock(&m_layoutMutex);
        m_preparedLayoutImage = image;
        std::swap(m_preparedVerdict, verdict);
    }
    // The judgement of an earlier image is let go only now, outside the lock: letting it go waits for its thread.
}

std::shared_future<bool> OcrEngine::judgeLayout(Pix* image) {
    if (!hasSideBySideParts(image)) {
        std::promise<bool> oneBlock;
        oneBlock.set_value(false);
        return oneBlock.get_future().share();
    }
    // The judgement works on a copy of its own, as the caller may let the image go before it ends.
    std::shared_ptr<Pix> copy(pixCopy(nullptr, image), [](Pix* p) { pixDestroy(&p); });
    return std::async(std::launch::async, [this, copy] { return copy && hasColumns(copy.get()); }).share();
}

bool OcrEngine::hasColumns(Pix* image) {
    // The layout is analysed on the image reduced by half: the choice needs only where blocks and lines stand, and
    // the analysis of the full image, four times larger, would cost more than the recognition that follows.
    Pix* half = pixReduceRankBinary2(image, 1, nullptr);
    if (half == nullptr) return false; // read as a single block
    const l_int32 xres = pixGetXRes(image) > 0 ? pixGetXRes(image) : 300;
    const l_int32 yres = pixGetYRes(image) > 0 ? pixGetYRes(image) : 300;
    pixSetResolution(half, std::max(1, xres / 2), std::max(1, yres / 2));
    QMutexLocker lock(&m_layoutApiMutex);
    if (!m_layoutApi) {
        m_layoutApi = std::make_unique<tesseract::TessBaseAPI>();
        m_layoutApi->InitForAnalysePage();
        m_layoutApi->SetVariable("debug_file", "/dev/null");
    }
    m_layoutApi->SetImage(half);
    m_layoutApi->SetPageSegMode(tesseract::PSM_AUTO);
    struct Block {
        std::array<int, 4> box;                 // left, top, right, bottom
        std::vector<std::pair<int, int>> lines; // top and bottom of each text line
    };
    std::vector<Block> blocks;
    if (std::unique_ptr<tesseract::PageIterator> it{m_layoutApi->AnalyseLayout()}) {
        do {
            if (!PTIsTextType(it->BlockType())) continue;
            Block block;
            if (!it->BoundingBox(tesseract::RIL_BLOCK, &block.box[0], &block.box[1], &block.box[2], &block.box[3]))
                continue;
            do {
                int left = 0, top = 0, right = 0, bottom = 0;
                if (it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
                    block.lines.emplace_back(top, bottom);
            } while (!it->IsAtFinalElement(tesseract::RIL_BLOCK, tesseract::RIL_TEXTLINE) &&
                     it->Next(tesseract::RIL_TEXTLINE));
            blocks.push_back(std::move(block));
        } while (it->Next(tesseract::RIL_BLOCK));
    }
    // Blocks that share rows stand side by side; blocks one under the other are still one column of text. Side by
    // side blocks whose lines stand level with each other are the columns of one table (a dialog's labels and
    // fields, a list's names and sizes, a menu's items and keys): read across, row by row, as one block. Only
    // columns whose lines do not line up (two columns of a page, a side box) keep the analysed layout.
    auto levelLines = [](const Block& a, const Block& b) {
        const Block& fewer = a.lines.size() <= b.lines.size() ? a : b;
        const Block& more = &fewer == &a ? b : a;
        if (fewer.lines.empty()) return true;
        std::size_t level = 0;
        for (const auto& [top, bottom] : fewer.lines) {
            const int middle = (top + bottom) / 2;
            const int tolerance = std::max(2, (bottom - top) / 3);
            level += std::any_of(more.lines.begin(), more.lines.end(), [&](const std::pair<int, int>& line) {
                return std::abs((line.first + line.second) / 2 - middle) <= tolerance;
            });
        }
        return level * 10 >= fewer.lines.size() * 7;
    };
    bool columns = false;
    for (std::size_t i = 0; i < blocks.size() && !columns; ++i)
        for (std::size_t j = i + 1; j < blocks.size() && !columns; ++j) {
            const auto& a = blocks[i].box;
            const auto& b = blocks[j].box;
            const int overlap = std::min(a[3], b[3]) - std::max(a[1], b[1]);
            const int shorter = std::min(a[3] - a[1], b[3] - b[1]);
            // A narrow strip beside a table (a file chooser's places, a list of icons) is no column of text.
            const int narrowest = std::min(a[2] - a[0], b[2] - b[0]);
            columns =
                overlap > shorter / 2 && narrowest * 5 >= int(pixGetWidth(half)) && !levelLines(blocks[i], blocks[j]);
        }
    m_layoutApi->Clear();
    pixDestroy(&half);
    return columns;
}

QString OcrEngine::performOCR(Pix* image, bool singleLine) {
    waitForLanguage();
    std::shared_future<bool> verdict;    // whether the image has columns, judged beside the reading
    std::shared_future<bool> otherImage; // the judgement of another image, let go once the layout lock is free
    {
        QMutexLocker layoutLock(&m_layoutMutex);
        if (image != nullptr && image == m_preparedLayoutImage)
            verdict = std::move(m_preparedVerdict);
        else
            otherImage = std::move(m_preparedVerdict);
        m_preparedVerdict = {};
        m_preparedLayoutImage = nullptr;
    }
    otherImage = {};
    QMutexLocker lock(&m_mutex);
    if (!m_ready || image == nullptr) return {};
    // An image without any foreground holds no text: the engine would say so after searching all of it.
    l_int32 empty = 0;
    if (pixGetDepth(image) == 1 && pixZero(image, &empty) == 0 && empty) return {};
    m_api->SetImage(image);

    if (vertical) {
        m_api->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK_VERT_TEXT);
        if (isJapaneseOrChinese(m_language)) {
            bool refused = false;
            for (const auto& [variable, value] : kVerticalCjkVariables)
                refused |= !m_api->SetVariable(variable, value);
            refused |= !m_api->SetVariable("textord_min_linesize", singleLine ? "2.5" : "2.0");
            if (refused) qDebug() << "performOCR: SetVariable failed!";
        }
    } else {
        m_api->SetPageSegMode(singleLine ? tesseract::PSM_SINGLE_LINE : tesseract::PSM_SINGLE_BLOCK);
    }
    const bool layoutChoice = !vertical && !singleLine;

    // Set on every call, also when empty, so the lists of an earlier call do not linger.
    m_api->SetVariable("tessedit_char_whitelist", whitelist.toLocal8Bit().constData());
    m_api->SetVariable("tessedit_char_blacklist", blacklist.toLocal8Bit().constData());

    if (!configFilePath.isEmpty() && QFileInfo::exists(configFilePath))
        m_api->ReadConfigFile(QFile::encodeName(configFilePath).constData());

    // A single block suits a paragraph or a page, but a screen of side-by-side parts (a dialog's labels and
    // fields, a menu's items and keys, a web page's columns) read as one block loses whole lines. The page's
    // layout decides; a mode chosen in the configuration file is kept.
    // Columns are recognised in the layout the engine finds on the image itself; one column, or a table, is read
    // as a single block.
    // The image is read as one block while its layout is judged beside the reading; when the judgement finds
    // columns, the reading stops and starts again in the analysed layout.
    m_lastReadAsOneBlock = true;
    m_lastReadInParts = false;
    const bool judged = layoutChoice && m_api->GetPageSegMode() == tesseract::PSM_SINGLE_BLOCK;
    if (!judged)
        verdict = {};
    else if (!verdict.valid())
        verdict = judgeLayout(image);
    auto columnsFound = [](void* judgement, int) {
        const auto& v = *static_cast<const std::shared_future<bool>*>(judgement);
        return v.wait_for(std::chrono::seconds(0)) == std::future_status::ready && v.get();
    };
    // Judged before the reading starts (while the language loaded): columns are read in their layout at once.
    const bool columnsKnown = verdict.valid() && columnsFound(&verdict, 0);
    tesseract::ETEXT_DESC monitor;
    if (verdict.valid()) {
        monitor.cancel = columnsFound;
        monitor.cancel_this = &verdict;
    }

    // Scripts written with blanks between words are rebuilt word by word without the doubtful ones; the engine's
    // own text serves the others (vertical text, Chinese and Japanese, where words stand without blanks).
    // With lists or a configuration file of the user's the engine reads only what was asked: its text is kept.
    const bool constrained = !whitelist.isEmpty() || !blacklist.isEmpty() || !configFilePath.isEmpty();
    const bool byWords = !vertical && !isJapaneseOrChinese(m_language) && !constrained;
    auto read = [&](tesseract::ETEXT_DESC* readMonitor) {
        if (byWords) return confidentText(*m_api, readMonitor);
        if (m_api->Recognize(readMonitor) != 0) return QString();
        char* buffer = m_api->GetUTF8Text();
        QString own = buffer ? QString::fromUtf8(buffer) : QString();
        delete[] buffer;
        return own;
    };
    // A large image of many lines read as one block is read in two parts side by side, the lower one by the second
    // reader, when one was loaded for it and the image parts well at a blank run between two lines.
    bool bothRead = false; // the lower part was read by the second engine
    auto readInParts = [&](QString& parted) {
        if (!byWords || columnsKnown || m_api->GetPageSegMode() != tesseract::PSM_SINGLE_BLOCK) return false;
        std::shared_future<int> secondLoad;
        {
            QMutexLocker start(&m_secondStartMutex);
            secondLoad = m_secondStarting;
        }
        if (!secondLoad.valid()) return false;
        const int cut = readingCut(image);
        if (cut <= 0) return false;
        const int w = int(pixGetWidth(image));
        const int h = int(pixGetHeight(image));
        auto part = [&](int top, int height) {
            Box* box = boxCreate(0, top, w, height);
            Pix* piece = box != nullptr ? pixClipRectangle(image, box, nullptr) : nullptr;
            boxDestroy(&box);
            if (piece != nullptr) pixCopyResolution(piece, image);
            return std::shared_ptr<Pix>(piece, [](Pix* p) { pixDestroy(&p); });
        };
        const std::shared_ptr<Pix> upper = part(0, cut);
        const std::shared_ptr<Pix> lower = part(cut, h - cut);
        if (!upper || !lower) return false;
        tesseract::ETEXT_DESC lowerMonitor;
        lowerMonitor.cancel = monitor.cancel;
        lowerMonitor.cancel_this = monitor.cancel_this;
        std::vector<KeptLine> upperLines;
        std::vector<KeptLine> lowerLines;
        std::future<std::optional<QString>> lowerText;
        try {
            // The upper part is read at once; the lower one as soon as the second reader has loaded.
            lowerText = std::async(std::launch::async,
                                   [this, lower, secondLoad, &lowerMonitor, &lowerLines]() -> std::optional<QString> {
                                       const int load = secondLoad.get();
                                       if (load < 0) return std::nullopt;
                                       QMutexLocker second(&m_secondMutex);
                                       // Let go meanwhile, or loaded again for another language.
                                       if (m_secondLoaded != load) return std::nullopt;
                                       m_secondApi->SetImage(lower.get());
                                       m_secondApi->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
                                       m_secondApi->SetVariable("tessedit_char_whitelist", "");
                                       m_secondApi->SetVariable("tessedit_char_blacklist", "");
                                       QString text = confidentText(*m_secondApi, &lowerMonitor, &lowerLines);
                                       m_secondApi->Clear();
                                       return text;
                                   });
        } catch (const std::system_error&) {
            return false; // no thread for it: read whole
        }
        m_api->SetImage(upper.get());
        parted = confidentText(*m_api, &monitor, &upperLines);
        const std::optional<QString> second = lowerText.get();
        bothRead = second.has_value();
        if (!second) {
            m_api->SetImage(lower.get());
            lowerLines.clear();
        }
        const QString below = second ? *second : confidentText(*m_api, &monitor, &lowerLines);
        // The upper part's last paragraph goes on below the cut, unless its last line ends a paragraph the way the
        // engine sees one end: the line before it was full (its next word would not have fitted at its end) while
        // the first word below would have fitted at the end of the last one. Short lines one under the other (a
        // dialog's) stay one paragraph, as when the image is read whole.
        int rightEnd = 0;
        for (const std::vector<KeptLine>* lines : {&upperLines, &lowerLines})
            for (const KeptLine& line : *lines)
                rightEnd = std::max(rightEnd, line.right);
        auto fits = [&](const KeptLine& line, const KeptLine& next) {
            return line.right + next.firstWordHeight / 3 + next.firstWordWidth <= rightEnd;
        };
        const std::size_t n = upperLines.size();
        const bool endsParagraph = n >= 2 && !lowerLines.empty() && !fits(upperLines[n - 2], upperLines[n - 1]) &&
                                   fits(upperLines[n - 1], lowerLines.front());
        if (!endsParagraph && parted.endsWith(QLatin1String("\n\n"))) parted.chop(1);
        parted += below;
        return true;
    };

    QString text;
    if (columnsKnown) {
        m_lastReadAsOneBlock = false;
        m_api->SetPageSegMode(tesseract::PSM_AUTO);
        text = read(nullptr);
    } else {
        if (!readInParts(text)) text = read(&monitor);
        m_lastReadInParts = bothRead;
        if (verdict.valid() && verdict.get()) {
            m_lastReadAsOneBlock = false;
            m_lastReadInParts = false;
            m_api->Clear();
            m_api->SetImage(image);
            m_api->SetPageSegMode(tesseract::PSM_AUTO);
            text = read(nullptr);
        }
    }
    m_api->Clear();
    return text;
}
