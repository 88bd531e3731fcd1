// Translation against a loopback server: the request, the JSON answer, time-outs, refusals, repeated texts.
#include "gui_test_support.h"
#include "lumiscan/gui/translate.h"

#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Exercises the translation code against a loopback server that records each request and answers
// with the body, status and delay a test has set. A request that is accepted ends in
// translationComplete, whose arguments are the phrase, the translation, a timed-out flag and the
// time passed in; a refused one makes requestTranslation return false. Answers arrive through the
// event loop, so tests spin in WaitFor before reading the spy. SetUp resets the settings before
// the server becomes the endpoint, because the endpoint is itself a setting.
class TranslateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        server.useAsEndpoint();
    }
    TranslationServer server;
    Translate translate;
};

} // namespace

TEST(TranslateTable, SixtyFourLanguagesSortedWithTheirCodes) {
    EXPECT_EQ(translateLanguageCodes().size(), 64);
    const QStringList names = getTranslateLanguages();
    EXPECT_EQ(names.first(), QStringLiteral("Afrikaans"));
    EXPECT_EQ(names.last(), QStringLiteral("Yiddish"));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // The table uses the code "iw" for Hebrew, not "he", so replacing it with the newer code fails
    // here.
    EXPECT_EQ(translateLanguageCodes().value(QStringLiteral("Hebrew")), QStringLiteral("iw"));
    EXPECT_TRUE(isTranslateLanguage(QStringLiteral("Filipino")));
    EXPECT_FALSE(isTranslateLanguage(QStringLiteral("Klingon")));
}

// The reply's first array holds the segments, and the first string of each segment is joined to
// the others with nothing added between: "Hello. " and "World." give "Hello. World.". The source
// texts, and the "fr" that follows, must not leak into the result.
TEST(TranslateParse, SentencesInOrderWithEscapesAndNothingFromLaterArrays) {
    const struct {
        const char* body;
        bool ok;
        const char* translation;
    } cases[] = {
        {R"([[["Hello. ","Bonjour. ",null],["World.","Monde.",null]],null,"fr",[["fr"]]])", true, "Hello. World."},
        {R"([[["He said \"yes\"\nthen left","x"]],null,"en"])", true, "He said \"yes\"\nthen left"},
        {R"([[["caf\u00e9","x"]]])", true, "caf\xc3\xa9"},
        {"not json", false, ""},
        {R"({"error":"quota"})", false, ""},
    };
    for (const auto& c : cases) {
        // Declared afresh for each case, so a rejected body has to leave it empty instead of
        // showing the previous case's text.
        QString translation;
        EXPECT_EQ(parseTranslationReply(QByteArray(c.body), translation), c.ok) << c.body;
        EXPECT_EQ(translation, QString::fromUtf8(c.translation)) << c.body;
    }
}

TEST_F(TranslateTest, SendsTheQueryAndReportsTheTranslationWithItsPhraseAndTime) {
    // Replies with the received text in capitals, which ties the answer to what really arrived.
    // The JSON is glued together by hand, so the phrase must hold no quote or backslash.
    server.answer = [](const QUrlQuery& query) {
        return QByteArray("[[[\"") + query.queryItemValue("q", QUrl::FullyDecoded).toUpper().toUtf8() +
               "\",\"x\",null]],null,\"ja\"]";
    };
    QSignalSpy done(&translate, &Translate::translationComplete);
    const QDateTime time(QDate(2024, 3, 5), QTime(14, 7, 9, 42));
    // The phrase is made of characters that form encoding treats specially: an unescaped & would
    // end the field and an unescaped + could be read as a space.
    ASSERT_TRUE(translate.requestTranslation(QStringLiteral("a&b #c+d"), QStringLiteral("Japanese"),
                                             QStringLiteral("English"), 5000, time));
    ASSERT_TRUE(WaitFor([&] { return done.size() == 1; }));
    ASSERT_EQ(server.requests.size(), 1);
    const QUrlQuery& query = server.requests.first();
    EXPECT_EQ(server.paths.first(), QStringLiteral("/translate_a/single"));
    EXPECT_EQ(query.queryItemValue("client"), QStringLiteral("gtx"));
    EXPECT_EQ(query.queryItemValue("sl"), QStringLiteral("ja"));
    EXPECT_EQ(query.queryItemValue("tl"), QStringLiteral("en"));
    EXPECT_EQ(query.queryItemValue("dt"), QStringLiteral("t"));
    EXPECT_EQ(query.queryItemValue("q", QUrl::FullyDecoded), QStringLiteral("a&b #c+d"));
    // The text travels in the body, never in the address.
    EXPECT_EQ(server.methods.first(), QStringLiteral("POST"));
    EXPECT_FALSE(QUrlQuery(server.urls.first()).hasQueryItem(QStringLiteral("q")));
    EXPECT_EQ(done.at(0).at(0).toString(), QStringLiteral("a&b #c+d"));
    EXPECT_EQ(done.at(0).at(1).toString(), QStringLiteral("A&B #C+D"));
    EXPECT_FALSE(done.at(0).at(2).toBool());
    EXPECT_EQ(done.at(0).at(3).toDateTime(), time);
}

// A whole page goes in one request; past the service's limit nothing is sent and the reason is given.
TEST_F(TranslateTest, ALongTextIsSentWholeAndATooLongOneIsRefusedWithItsReason) {
    // Answers with the number of characters received, so a cut or split text would show up as a
    // smaller number.
    server.answer = [](const QUrlQuery& query) {
        return QByteArray("[[[\"") + QByteArray::number(query.queryItemValue("q", QUrl::FullyDecoded).size()) +
               "\",\"x\"]]]";
    };
    QSignalSpy done(&translate, &Translate::translationComplete);
    // U+00E9 takes two bytes in UTF-8, so this page passes only if the limit counts characters and
    // not encoded bytes.
    const QString page = QString(kMaxTranslatedLength, QChar(0xE9));
    ASSERT_TRUE(translate.requestTranslation(page, QStringLiteral("French"), QStringLiteral("English"), 5000));
    ASSERT_TRUE(WaitFor([&] { return done.size() == 1; }));
    EXPECT_EQ(done.at(0).at(1).toString(), QString::number(kMaxTranslatedLength));

    EXPECT_FALSE(translate.requestTranslation(page + QLatin1Char('x'), QStringLiteral("French"),
                                              QStringLiteral("English"), 5000));
    EXPECT_EQ(translate.refusal(), QStringLiteral("<Text too long to translate: at most 5000 characters>"));
    // Gives a request that was started despite the refusal the chance to reach the server; the
    // count must still be the one for the page.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_FALSE(
        translate.requestTranslation(QStringLiteral("x"), QStringLiteral("None"), QStringLiteral("French"), 5000));
    // The refusal text follows the latest call: an unknown language replaces the length message
    // with the general one.
    EXPECT_EQ(translate.refusal(), QStringLiteral("<Error>"));
}

// Both requests are in flight with an identical phrase, so bookkeeping that used the text alone as
// its key would lose one of them.
TEST_F(TranslateTest, TheSameTextTwiceKeepsItsPhraseForBothAnswers) {
    server.answer = [](const QUrlQuery&) { return QByteArray(R"([[["Hallo","x"]]])"); };
    QSignalSpy done(&translate, &Translate::translationComplete);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(translate.requestTranslation(QStringLiteral("Hello"), QStringLiteral("English"),
                                                 QStringLiteral("German"), 5000));
    ASSERT_TRUE(WaitFor([&] { return done.size() == 2; }));
    for (const auto& arguments : done)
        EXPECT_EQ(arguments.at(0).toString(), QStringLiteral("Hello"));
    EXPECT_EQ(translate.pendingCount(), 0);
}

TEST_F(TranslateTest, ATimeOutAnHttpErrorAndAnUnknownLanguage) {
    QSignalSpy done(&translate, &Translate::translationComplete);
    server.delayMs = 1000;
    ASSERT_TRUE(
        translate.requestTranslation(QStringLiteral("slow"), QStringLiteral("English"), QStringLiteral("French"), 1));
    // The server waits 1000 ms and the request allows 1 ms, so the time-out comes first. It is
    // reported as a completion with the flag set and an empty translation, and still carries its
    // phrase.
    ASSERT_TRUE(WaitFor([&] { return done.size() == 1; }));
    EXPECT_TRUE(done.at(0).at(2).toBool());
    EXPECT_EQ(done.at(0).at(1).toString(), QString());
    EXPECT_EQ(done.at(0).at(0).toString(), QStringLiteral("slow"));

    // The delay is cleared so that only the status can make the next request fail.
    server.delayMs = 0;
    server.status = 500;
    ASSERT_TRUE(translate.requestTranslation(QStringLiteral("broken"), QStringLiteral("English"),
                                             QStringLiteral("French"), 5000));
    ASSERT_TRUE(WaitFor([&] { return done.size() == 2; }));
    // An HTTP failure differs from a time-out: the flag stays false and the translation is
    // "<Error>".
    EXPECT_FALSE(done.at(1).at(2).toBool());
    EXPECT_EQ(done.at(1).at(1).toString(), QStringLiteral("<Error>"));

    EXPECT_FALSE(
        translate.requestTranslation(QStringLiteral("x"), QStringLiteral("None"), QStringLiteral("French"), 5000));
    EXPECT_FALSE(translate.requestTranslation(QStringLiteral("x"), QStringLiteral("English"),
                                              QStringLiteral("<Do Not Translate>"), 5000));
}

TEST_F(TranslateTest, PlainHttpIsRefusedUnlessTheSettingAllowsIt) {
    QSettings().setValue(QStringLiteral("Translate/AllowPlainHttp"), false);
    EXPECT_FALSE(translate.requestTranslation(QStringLiteral("secret"), QStringLiteral("English"),
                                              QStringLiteral("French"), 5000));
    // Lets pending network events run first, otherwise the empty list would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests.isEmpty());
    // With no stored endpoint the built-in one applies, and that must be https.
    QSettings().remove(QStringLiteral("Translate/Endpoint"));
    EXPECT_TRUE(translateEndpoint().startsWith(QStringLiteral("https://")));
}
