// The trace log and small helpers: log format, file tests, text and number conversions, the generator.
#include "morello2/app/helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <utime.h>

namespace {

// Bytes come back unchanged, as the binary mode does no newline translation. A file that is
// missing gives the same empty string as an empty one, so a caller that must tell them apart has
// to test for the file itself.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Each test gets its own fixture object and so its own empty folder, which QTemporaryDir removes
// with the object. The fatal check in SetUp keeps a test body from running on a folder that could
// not be made.
class HelpersTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    std::string Path(const std::string& name) const { return m_dir.path().toStdString() + "/" + name; }
    QTemporaryDir m_dir;
};

TEST_F(HelpersTest, TraceLogLinesCarryTheTimeAndTheTextVerbatim) {
    const std::string log = Path("debug.txt");
    const long before = static_cast<long>(std::time(nullptr));
    WriteLog(log, "Font %s %d\n");
    WriteLog(log, "\n");
    WriteLog(log, "");
    WriteLog(log, "FCONN 1\n");
    const long after = static_cast<long>(std::time(nullptr));

    const std::string content = ReadFile(log);
    // The pattern fixes three rules at once: percent signs are written as they are, not taken as a
    // format; a text of just "\n" gets no time in front; an empty text writes nothing at all.
    const std::regex format(R"(^(\d+) Font %s %d\n\n(\d+) FCONN 1\n$)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(content, match, format)) << content;
    for (int group : {1, 2}) {
        const long seconds = std::stol(match[group]);
        EXPECT_GE(seconds, before);
        EXPECT_LE(seconds, after);
    }
}

// Logging must never disturb its caller: a path that cannot be opened, or an empty one, is passed
// over without an error, and the missing folder is not created to hold the log.
TEST_F(HelpersTest, TraceLogThatCannotBeOpenedIsSkipped) {
    WriteLog(Path("missing-folder/debug.txt"), "text\n");
    WriteLog("", "text\n");
    EXPECT_FALSE(FileExists(Path("missing-folder/debug.txt")));
}

TEST_F(HelpersTest, TraceLogLinesFromManyThreadsStayWhole) {
    const std::string log = Path("debug.txt");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 200; ++i)
                WriteLog(log, "thread " + std::to_string(t) + " line " + std::to_string(i) + " end\n");
        });
    // All threads are joined before the log is read, so every write is finished by then; the
    // threads also hold a reference to the local path, which must outlive them.
    for (auto& thread : threads)
        thread.join();
    std::istringstream lines(ReadFile(log));
    std::string line;
    int count = 0;
    // Two writes that mixed would break this shape, and a lost line would show in the count: 8
    // threads times 200 lines is 1600. One digit is enough for the thread, numbered 0 to 7.
    const std::regex whole(R"(^\d+ thread \d line \d+ end$)");
    while (std::getline(lines, line)) {
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
        ++count;
    }
    EXPECT_EQ(count, 1600);
}

TEST(Helpers, WaitMsBlocksAtLeastTheTimeAsked) {
    const auto start = std::chrono::steady_clock::now();
    const long elapsed = WaitMs(30);
    const auto measured =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(elapsed, 30);
    EXPECT_GE(measured, 30);
    // Zero and negative times return practically at once; the 5 ms leave room for a slow machine.
    EXPECT_LE(WaitMs(0), 5);
    EXPECT_LE(WaitMs(-10), 5);
}

TEST_F(HelpersTest, FileAndFolderTests) {
    const std::string file = Path("\xE9l\xE8ve.txt"); // "élève.txt" in 1252
    // The file on disk gets a UTF-8 name while the calls below pass the 1252 bytes, so they find
    // it only if the helpers convert the path. Latin-1 can stand in for 1252 here because both
    // give these two accented letters the same codes.
    std::ofstream(QString::fromLatin1(file.c_str()).toStdString()) << "x";
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(IsDirectory(file));
    EXPECT_TRUE(FileExists(m_dir.path().toStdString()));
    EXPECT_TRUE(IsDirectory(m_dir.path().toStdString()));
    EXPECT_FALSE(FileExists(Path("absent")));
    EXPECT_FALSE(IsDirectory(Path("absent")));
    EXPECT_FALSE(FileExists(""));
    // Windows-style names from the program code reach the same file.
    QDir(m_dir.path()).mkpath("Screen");
    std::ofstream(Path("Screen/conv.bmp")) << "x";
    EXPECT_TRUE(FileExists(m_dir.path().toStdString() + "\\Screen\\conv.bmp"));
    EXPECT_TRUE(IsDirectory(m_dir.path().toStdString() + "\\Screen"));
}

TEST(Helpers, FindNoCaseComparesWithTheCodePageCase) {
    // The result is an offset from the beginning of the string, not from start: searching from 3
    // finds "CHAT" at 3, and searching from 4 finds nothing. An empty text is found at start
    // itself, a start beyond the end finds nothing, and a negative start counts as 0.
    const struct {
        const char* string;
        const char* text;
        int start;
        int expected;
    } cases[] = {
        {"Le CHAT dort", "chat", 0, 3},
        {"Le CHAT dort", "chat", 3, 3},
        {"Le CHAT dort", "chat", 4, -1},
        {"\xC9T\xC9 \xE9t\xE9", "\xE9t\xE9", 1, 4}, // ETE with accents, both cases
        {"C\x8C"
         "UR",
         "c\x9C"
         "ur",
         0, 0}, // oe ligature
        {"abc", "", 1, 1},
        {"abc", "a", 5, -1},
        {"abc", "a", -3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindNoCase(c.string, c.text, c.start), c.expected) << c.string << " / " << c.text;
}

TEST(Helpers, ReplaceNoCaseTakesEveryOccurrenceOnceFromLeftToRight) {
    const struct {
        const char* target;
        const char* search;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"aaa", "aa", "X", "Xa"}, // no overlapping matches: the first two letters only
        {"chat CHAT Chat", "chat", "chien", "chien chien chien"},
        {"\xC9t\xE9 \xE9T\xC9", "\xE9t\xE9", "hiver", "hiver hiver"}, // accented capitals fold
        {"le loup", "l", "ll", "lle lloup"},                          // what a replacement put in is not searched again
        {"abc", "", "X", "abc"},
        {"abc", "abcd", "X", "abc"},
        {"une pomme de terre", "POMME DE TERRE", "patate", "une patate"},
        {"ab", "ab", "", ""},
    };
    for (const auto& c : cases) {
        std::string target = c.target;
        ReplaceNoCase(target, c.search, c.replacement);
        EXPECT_EQ(target, c.expected) << c.target << " / " << c.search;
    }
}

TEST(Helpers, Random01FollowsTheMinimalStandardGenerator) {
    // The generator's own check: from seed 1, the 10000th value is 1043618065. The restart runs it 40 times
    // and each call once more.
    ResetRandom01();
    // A negative seed asks for a restart. The argument is passed by reference and receives the
    // generator's state, which is why the last check can compare it with the published value: 40
    // steps in the restart plus 9960 calls make 10000.
    int seed = -1;
    for (int i = 0; i < 10000 - 40; ++i) {
        const float value = Random01(seed);
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
    }
    EXPECT_EQ(seed, 1043618065);
}

TEST(Helpers, Random01RestartsFromOneForZeroAndForAFirstPositiveSeed) {
    // The seed is taken by value, so each draw changes its own copy, and the reset before it makes
    // every draw a first use. Without the reset, 12345 would continue the sequence of the draw
    // before.
    auto draw = [](int seed) {
        ResetRandom01();
        std::vector<float> values;
        for (int i = 0; i < 20; ++i)
            values.push_back(Random01(seed));
        return values;
    };
    const auto fromOne = draw(-1);
    EXPECT_EQ(draw(0), fromOne);
    EXPECT_EQ(draw(12345), fromOne);
    EXPECT_NE(draw(-2), fromOne);
    // Once running, a positive seed continues the sequence.
    ResetRandom01();
    // The first call restarts from -7 and leaves a positive state in seed, so the second one
    // continues. Were seed still negative, the second call would restart too and return the same
    // value.
    int seed = -7;
    const float first = Random01(seed);
    const float second = Random01(seed);
    EXPECT_NE(first, second);
}

TEST(Helpers, MonthAbbreviations) {
    const char* expected[] = {"Jan.",  "F\xE8v.", "Mars", "Avril", "Mai",  "Juin",
                              "Juil.", "Ao\xFBt", "Sep.", "Oct.",  "Nov.", "Dec."};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(MonthAbbreviation(month), expected[month - 1]);
    // Months outside 1 to 12 fall back to January on both sides of the range.
    EXPECT_EQ(MonthAbbreviation(0), "Jan.");
    EXPECT_EQ(MonthAbbreviation(13), "Jan.");
}

TEST_F(HelpersTest, FileDateTextIsTheLocalModificationDay) {
    const std::string file = Path("dated.txt");
    std::ofstream(file) << "x";
    std::tm local{};
    // The tm fields count years from 1900 and months from 0, while the expected text has the month
    // counted from 1 and no leading zeros.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2; // March
    local.tm_mday = 5;
    local.tm_hour = 9;
    // With -1, mktime works out for itself whether daylight saving time applies on that day, so
    // the test holds in any time zone.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    utimbuf times{when, when};
    ASSERT_EQ(utime(file.c_str(), &times), 0);
    EXPECT_EQ(GetFileDateText(file), "5-3-2026");
    EXPECT_EQ(GetFileDateText(Path("absent.txt")), "");
}

TEST(Helpers, InternetNeedsTheBrowserWindowAndResetsTheRetryState) {
    int resets = 0;
    SetInternetCheckHooks({[] { return false; }, [&resets] { ++resets; }});
    EXPECT_FALSE(IsInternetConnected());
    EXPECT_EQ(resets, 1);
    // Empty hooks must be accepted and give "not connected". This also drops the hook that refers
    // to the local counter, which ends with this test.
    SetInternetCheckHooks({});
    EXPECT_FALSE(IsInternetConnected());
}

TEST(Helpers, Utf8ToWideDecodesAndDropsWhatUtf16CannotHold) {
    // The first row shows a surrogate pair: the bytes give U+1F600; less 0x10000 that is 0xF600,
    // whose upper ten bits 0x3D go into 0xD83D and whose lower ten bits 0x200 go into 0xDE00.
    const struct {
        std::string bytes;
        std::u16string expected;
    } cases[] = {
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"abc", u"abc"},
        {"\xED\xA0\x80x", u"x"},     // a surrogate code point is dropped
        {"\xF4\x90\x80\x80y", u"y"}, // above U+10FFFF is dropped
        {"\xC3", u"\u0003"},         // a lead byte at the end gives its own bits
        {"a\x80", u"a"},             // a stray continuation after "a": 0x61 << 6 is 0x1840
        {"", u""},
    };
    // The stray continuation case follows the decoding rule: the code point keeps growing.
    EXPECT_EQ(Utf8ToWide("a\x80"), std::u16string(1, char16_t(0x61 << 6)));
    for (const auto& c : cases) {
        // The check above already covers this text, with the single unit 0x1840 as its result.
        if (c.bytes == "a\x80") continue;
        EXPECT_EQ(Utf8ToWide(c.bytes), c.expected) << c.bytes;
    }
}

// Each row is applied to the whole text before the next row starts. Within a row the search
// resumes behind the inserted character, but later rows do see it, and that is what lets a text
// misread twice be repaired.
std::string Repair(std::string text) {
    for (int i = 0; i < kUtf8RepairRowCount; ++i) {
        const std::string& from = g_utf8RepairSequences[i];
        const std::string& to = g_utf8RepairCharacters[i];
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

TEST(Helpers, RepairTablesPairMisreadFormsWithTheirCharacters) {
    // The row numbers are checked because Repair depends on the order. If the lone "\xC3" of row
    // 95 came before row 73, "\xC3\xA9" would become "\xE0\xA9" instead of "\xE9".
    const struct {
        int row;
        const char* sequence;
        const char* character;
    } rows[] = {
        {0, "\xC2\xA1", "\xA1"},      {12, "\xC2\xAD", "\xAD"},     {30, "\xC2\xBF", "\xBF"},
        {31, "\xC3\x97", "\xD7"},     {32, "\xC3\xB7", "\xF7"},     {33, "\xC3\x80", "\xC0"},
        {63, "\xC3\x9F", "\xDF"},     {64, "\xC3\x20", "\xE0"},     {65, "\xC3\xA1", "\xE1"},
        {73, "\xC3\xA9", "\xE9"},     {77, "\xC3\xAD", "\xED"},     {94, "\xC3\xBF", "\xFF"},
        {95, "\xC3", "\xE0"},         {96, "\xE2\x80\x99", "\x92"}, {97, "\xE2\x80\xA6", "\x85"},
        {98, "\xE2\x80\x93", "\x96"}, {99, "\xC3\xA6", "\xE6"},     {100, "\xC5\x93", "\x9C"},
        {101, "\xC2\xA9", "\xA9"},    {102, "\xC5\x93", "\x9C"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(g_utf8RepairSequences[r.row], r.sequence) << r.row;
        EXPECT_EQ(g_utf8RepairCharacters[r.row], r.character) << r.row;
    }
    // Applied in order: a text misread twice is repaired too; a lone "A tilde" becomes "a grave";
    // "i acute" (whose second byte is the soft hyphen) comes back whole.
    EXPECT_EQ(Repair("\xC3\x83\xC2\xA9"), "\xE9");
    // "a grave" pairs with a blank after the "A tilde" (row 64), so one with a no-break space keeps it.
    EXPECT_EQ(Repair("\xC3\xA9l\xC3\xA8ve \xC3\x20l'\xC3\xA9"
                     "cole"),
              "\xE9l\xE8ve \xE0l'\xE9"
              "cole");
    EXPECT_EQ(Repair("\xC3\xA0"), "\xE0\xA0");
    // Row 64 takes the first "\xC3" together with its blank, and row 95 then takes the second one
    // alone, so no blank is left between the two letters.
    EXPECT_EQ(Repair("\xC3 \xC3"), "\xE0\xE0");
    EXPECT_EQ(Repair("na\xC3\xAF"
                     "f, c\xC5\x93ur, l\xE2\x80\x99"
                     "ami, \xC3\xAEle, r\xC3\xADo"),
              "na\xEF"
              "f, c\x9Cur, l\x92"
              "ami, \xEEle, r\xEDo");
}

TEST(Helpers, FontSizeTextToTwips) {
    // A point is 20 twips and fractions of a twip are cut off: 10.99 gives 219.8, so 219. Blank
    // text returns -1, text that is not wholly a number returns -2, a decimal comma included, and
    // a negative size becomes 0.
    const struct {
        const char* text;
        int twips;
    } cases[] = {
        {"12", 240},  {"  12.5  ", 250}, {"\t8\t", 160}, {"12pt", -2},   {"douze", -2}, {"", -1},
        {"  \t", -1}, {"-3", 0},         {"+11", 220},   {"10.99", 219}, {"1,5", -2},   {".", -2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FontSizeTextToTwips(c.text), c.twips) << '"' << c.text << '"';
}

TEST(Helpers, TwipsToFontSizeText) {
    // Sizes are rounded to the nearest half point, with ties going up: 245 twips are 12.25 points
    // and give "12.5", 235 are 11.75 and give "12". A negative value gives an empty text.
    const struct {
        long twips;
        const char* text;
    } cases[] = {{240, "12"}, {230, "11.5"}, {250, "12.5"}, {245, "12.5"},  {235, "12"},
                 {0, "0"},    {-1, ""},      {10, "0.5"},   {32760, "1638"}};
    for (const auto& c : cases)
        EXPECT_EQ(TwipsToFontSizeText(c.twips), c.text) << c.twips;
}

TEST(Helpers, LetterFromIndex) {
    EXPECT_EQ(LetterFromIndex(1), 'A');
    EXPECT_EQ(LetterFromIndex(26), 'Z');
    // Only 1 to 26 become letters; any other value tested comes back as the character with that
    // code.
    EXPECT_EQ(LetterFromIndex(0), '\0');
    EXPECT_EQ(LetterFromIndex(27), char(27));
    EXPECT_EQ(LetterFromIndex('5'), '5');
}

TEST(Helpers, ClipboardWithoutAnApplicationIsEmpty) {
    ClearClipboard();
    EXPECT_EQ(GetClipboardRtf(), "");
}

TEST_F(HelpersTest, StreamCallbacksCopyAFileAndStepTheProgress) {
    // As 7 and 256 have no common factor, these bytes run through all 256 values, zeros and line
    // ends included, so a copy made in text mode or cut at a zero would show.
    std::string content;
    for (int i = 0; i < 5000; ++i)
        content += static_cast<char>(i * 7);
    const std::string source = Path("in.rtf");
    std::ofstream(source, std::ios::binary) << content;

    std::vector<int> positions;
    // The callbacks receive no object that could hold the progress, so the count outlives a single
    // copy and has to be reset for the positions to start at 1.
    ResetStreamProgress();
    SetStreamProgressHandler([&positions](int position) { positions.push_back(position); });

    std::FILE* in = std::fopen(source.c_str(), "rb");
    std::FILE* out = std::fopen(Path("out.rtf").c_str(), "wb");
    ASSERT_TRUE(in && out);
    char buffer[16];
    long read = 0;
    int calls = 0;
    // The end of the file is a successful call that reads 0 bytes, so the loop tests after the
    // call and the empty block goes through the output callback as well.
    do {
        ASSERT_EQ(StreamInCallback(in, buffer, sizeof buffer, &read), 0);
        ++calls;
        long written = 0;
        ASSERT_EQ(StreamOutCallback(out, buffer, read, &written), 0);
        EXPECT_EQ(written, read);
    } while (read > 0);
    std::fclose(in);
    std::fclose(out);
    EXPECT_EQ(ReadFile(Path("out.rtf")), content);

    // 5000 / 16 = 312.5 blocks, then one empty call: 314 calls, a step every tenth.
    EXPECT_EQ(calls, 314);
    // The 314 output calls add no steps: 314 input calls alone give the 31 positions.
    ASSERT_EQ(positions.size(), 31u);
    for (size_t i = 0; i < positions.size(); ++i)
        EXPECT_EQ(positions[i], static_cast<int>(i + 1));

    // The position goes back to 0 after 99.
    positions.clear();
    ResetStreamProgress();
    std::FILE* again = std::fopen(source.c_str(), "rb");
    // 1000 one-byte reads stay inside the 5000-byte file and give 100 steps: 1 to 99, then 0.
    for (int i = 0; i < 1000; ++i)
        StreamInCallback(again, buffer, 1, &read);
    std::fclose(again);
    ASSERT_EQ(positions.size(), 100u);
    EXPECT_EQ(positions[98], 99);
    EXPECT_EQ(positions[99], 0);
    // The handler refers to the local vector, so it must be removed before the test returns.
    SetStreamProgressHandler({});

    EXPECT_NE(StreamInCallback(nullptr, buffer, 1, &read), 0);
    EXPECT_EQ(read, 0);
    EXPECT_NE(StreamOutCallback(nullptr, buffer, 1, &read), 0);
}

TEST_F(HelpersTest, WholeFilesThroughTheStreams) {
    // Three full blocks and a partial one exercise the loop and its remainder. The zero byte
    // checks that lengths count rather than terminators, and the marked last byte that the end of
    // the partial block arrives.
    std::string content(3 * kStreamBlockSize + 17, 'x');
    content[5] = '\0';
    content.back() = '\xE9';
    std::FILE* out = std::fopen(Path("whole.rtf").c_str(), "wb");
    ASSERT_TRUE(StreamOutFile(out, content));
    // The stream functions leave the file open: closing stays with the caller, and here it must
    // come before the file is opened again for reading.
    std::fclose(out);
    std::FILE* in = std::fopen(Path("whole.rtf").c_str(), "rb");
    const std::optional<std::string> back = StreamInFile(in);
    std::fclose(in);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, content);
    EXPECT_FALSE(StreamInFile(nullptr));
    EXPECT_FALSE(StreamOutFile(nullptr, "x"));
    // A full disk: the write error is reported, not taken for success.
    if (std::FILE* full = std::fopen("/dev/full", "wb")) {
        EXPECT_FALSE(StreamOutFile(full, content));
        std::fclose(full);
    }
}

} // namespace
