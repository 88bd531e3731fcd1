// Post-processing of recognised text, the replacement list's stored form, output tokens and debug image paths.
#include "lumiscan/core/output_format.h"
#include "lumiscan/core/text_post_processor.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Checks the text path from recognised lines to formatted output, and the paths of debug images.
// Table rows go through TextPostProcessor, which joins or keeps lines and applies the replacement
// list; that list is also taken to its stored string and back. formatCaptureOutput then fills
// templates from a fixed time, so the expected strings are constant. The debug path test changes
// process-wide state, the program folder and an environment variable, and puts both back in its
// last lines.
struct PostCase {
    const char* language;
    bool keepLineBreaks;
    const char* input;
    const char* expected;
};

class PostProcessing : public testing::TestWithParam<PostCase> {};

TEST_P(PostProcessing, JoinsOrKeepsLinesAndTrims) {
    const PostCase& c = GetParam();
    TextPostProcessor processor(QString::fromUtf8(c.language), c.keepLineBreaks);
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(processor.postProcess(QString::fromUtf8(c.input)).toStdString(), std::string(c.expected));
}

// With joining on, "\r\n", "\r" and "\n" each count as one break: "A\r\nB\n" gives "A B", with no
// space left by the final break. Japanese and Chinese lines join with nothing between them. With
// breaks kept, only the blank space around the whole text goes, and the inner "\n" stays.
INSTANTIATE_TEST_SUITE_P(Languages, PostProcessing,
                         testing::Values(PostCase{"English", false, "A\r\nB\n", "A B"},
                                         PostCase{"French", false, "un\rdeux\ntrois", "un deux trois"},
                                         PostCase{"Japanese", false, "あ\nい", "あい"},
                                         PostCase{"Chinese - Simplified", false, "中\r\n文\n", "中文"},
                                         PostCase{"Chinese - Traditional", false, "中\r文", "中文"},
                                         PostCase{"French", true, "  \n Ligne un\nLigne deux \r\n\n",
                                                  "Ligne un\nLigne deux"},
                                         PostCase{"Japanese", true, "あ\nい\n", "あ\nい"}));

TEST(PostProcessing, ReplacementsApplyInListOrder) {
    TextPostProcessor processor(QStringLiteral("English"), true);
    processor.setReplacementList(
        {{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("b"), QStringLiteral("c")}});
    // The first pair turns "a" into "b" and the second turns that into "c". Applied in the reverse
    // order, the result would stop at "b".
    EXPECT_EQ(processor.postProcess(QStringLiteral("a")), QStringLiteral("c"));
}

TEST(PostProcessing, ReplacementsUseGroupsAndSkipBrokenPatterns) {
    TextPostProcessor processor(QStringLiteral("French"), false);
    // The group captures "12", so "12€" becomes "12 euros" through "\\1". The unclosed pattern is
    // passed over without stopping the list, and the last pair still turns "p0ur" and "t0i" into
    // "pour" and "toi".
    processor.setReplacementList({{QStringLiteral("(\\d+)\\s*€"), QStringLiteral("\\1 euros")},
                                  {QStringLiteral("([unclosed"), QStringLiteral("X")},
                                  {QStringLiteral("0"), QStringLiteral("o")}});
    EXPECT_EQ(processor.postProcess(QStringLiteral("12€ p0ur\nt0i")), QStringLiteral("12 euros pour toi"));
}

TEST(ReplacementListForm, RoundTripsAndDropsUnpairedPart) {
    // The stored form ends each part with this control character, the last part included, so one
    // pair holds two of them.
    const QChar us(0x1F);
    const ReplacementList single{{QStringLiteral("x"), QStringLiteral("y")}};
    EXPECT_EQ(replacementListToString(single), QStringLiteral("x") + us + QStringLiteral("y") + us);
    EXPECT_EQ(stringToReplacementList(replacementListToString(single)), single);
    EXPECT_TRUE(stringToReplacementList(QString()).isEmpty());
    EXPECT_TRUE(replacementListToString({}).isEmpty());
    // The parts are "a", "b" and "c"; "c" has no partner and is dropped.
    const ReplacementList dropped = stringToReplacementList(QStringLiteral("a") + us + "b" + us + "c");
    EXPECT_EQ(dropped, (ReplacementList{{QStringLiteral("a"), QStringLiteral("b")}}));
    // Empty parts are kept: a pair may replace with nothing.
    const ReplacementList erase = stringToReplacementList(QStringLiteral("-") + us + us + "z" + us + "Z" + us);
    // If the empty part were skipped, "-" would pair with "z" and each later pair would shift by
    // one.
    EXPECT_EQ(erase, (ReplacementList{{QStringLiteral("-"), QString()}, {QStringLiteral("z"), QStringLiteral("Z")}}));
}

QDateTime sampleTime() {
    // Single-digit fields and 42 milliseconds make missing zero padding show: 14:07:09.042 must
    // come out as 140709042.
    return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 42), Qt::LocalTime);
}

TEST(OutputFormat, TimestampForm) {
    EXPECT_EQ(formatTimestamp(sampleTime()), QStringLiteral("20240305_140709042"));
    EXPECT_EQ(formatTimestamp(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999), Qt::LocalTime)),
              QStringLiteral("20241231_235959999"));
}

TEST(OutputFormat, TokensAreReplacedAndTheCaptureLast) {
    const QDateTime t = sampleTime();
    EXPECT_EQ(formatCaptureOutput(QStringLiteral("${capture}${linebreak}"), QStringLiteral("Bonjour"), t, {}, {}),
              QStringLiteral("Bonjour\n"));
    // The captured text contains a token of its own. It stays literal because the capture goes in
    // after the file step has run, so recognised text cannot pull in other values.
    EXPECT_EQ(formatCaptureOutput(QStringLiteral("${capture}${tab}${timestamp}"), QStringLiteral("see ${file}"), t, {},
                                  QStringLiteral("page.png")),
              QStringLiteral("see ${file}\t20240305_140709042"));
    EXPECT_EQ(formatCaptureOutput(QStringLiteral("[${file}] ${translation}|${capture}"), QStringLiteral("chat"), t,
                                  QStringLiteral("cat"), QStringLiteral("(400 200 600 300)")),
              QStringLiteral("[(400 200 600 300)] cat|chat"));
    EXPECT_EQ(formatCaptureOutput(QStringLiteral("no tokens"), QStringLiteral("x"), t, {}, {}),
              QStringLiteral("no tokens"));
    // A token spelled inside the file name is replaced by the steps that follow it.
    EXPECT_EQ(formatCaptureOutput(QStringLiteral("${file}"), QStringLiteral("X"), t, {}, QStringLiteral("a${capture}")),
              QStringLiteral("aX"));
}

TEST(OutputFormat, DebugImagePaths) {
    QTemporaryDir portable;
    // Opening for writing creates the file. It stays empty, so its presence alone marks the folder
    // as portable.
    QFile marker(portable.filePath(QStringLiteral("tellaro-portable")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    setAppDir(portable.path() + QStringLiteral("/"));
    // The argument chooses whether the folder comes back with its trailing slash; it was set with
    // one.
    EXPECT_EQ(getAppDir(true), portable.path() + QStringLiteral("/"));
    EXPECT_EQ(getAppDir(false), portable.path());
    // With true, the timestamp goes between the base name and the extension, so successive
    // captures get separate files. With false, the name is fixed.
    EXPECT_EQ(buildDebugImagePath(QStringLiteral("debug_capture.png"), sampleTime(), true),
              portable.path() + QStringLiteral("/debug_capture_20240305_140709042.png"));
    EXPECT_EQ(buildDebugImagePath(QStringLiteral("debug_enhanced.png"), sampleTime(), false),
              portable.path() + QStringLiteral("/debug_enhanced.png"));

    // An installed program folder (no marker) is never written into: the pictures go to the user's cache.
    QTemporaryDir cache;
    // Saved because the variable belongs to the whole process and later tests would otherwise
    // inherit the temporary folder.
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    setAppDir(QStringLiteral("/opt/tellaro/RLIB/OCRTEL/"));
    EXPECT_EQ(buildDebugImagePath(QStringLiteral("debug_enhanced.png"), sampleTime(), false),
              cache.path() + QStringLiteral("/Tellaro/debug_enhanced.png"));
    // The temporary cache started empty, so building the path must also have created this folder.
    EXPECT_TRUE(QFileInfo(cache.path() + QStringLiteral("/Tellaro")).isDir());
    // qgetenv gives an empty array for an unset variable and for an empty one, so both end up
    // unset.
    if (savedCache.isEmpty())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", savedCache);
    setAppDir(QString());
}

TEST(Languages, JapaneseAndChinese) {
    EXPECT_TRUE(isJapanese(QStringLiteral("Japanese")));
    // The language name is matched with its case.
    EXPECT_FALSE(isJapanese(QStringLiteral("japanese")));
    EXPECT_TRUE(isJapaneseOrChinese(QStringLiteral("Chinese - Traditional")));
    EXPECT_FALSE(isJapaneseOrChinese(QStringLiteral("Korean")));
}

} // namespace
