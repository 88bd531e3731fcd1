// Plain-text files: UTF-8 with and without its mark, UTF-16 and code page 1252 are told apart; the suite's
// text files are written as UTF-8 with LF.
#include "platform/system/text_encoding.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TextEncoding, EachFileDecodesWithItsAccents) {
    const QString eleve = QString::fromUtf8("élève œuvre €");
    struct Case {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
    };
    const Case cases[] = {
        {"UTF-8", "\xC3\xA9l\xC3\xA8ve \xC5\x93uvre \xE2\x82\xAC", TextEncoding::Utf8},
        {"UTF-8 with its mark", "\xEF\xBB\xBF\xC3\xA9l\xC3\xA8ve \xC5\x93uvre \xE2\x82\xAC", TextEncoding::Utf8WithBom},
        {"code page 1252", "\xE9l\xE8ve \x9Cuvre \x80", TextEncoding::Cp1252},
        {"UTF-16 little endian", std::string("\xFF\xFE\xE9\0l\0\xE8\0v\0e\0 \0\x53\x01u\0v\0r\0e\0 \0\xAC\x20", 28),
         TextEncoding::Utf16LE},
        {"UTF-16 big endian", std::string("\xFE\xFF\0\xE9\0l\0\xE8\0v\0e\0 \x01\x53\0u\0v\0r\0e\0 \x20\xAC", 28),
         TextEncoding::Utf16BE},
    };
    for (const Case& c : cases) {
        const DecodedText decoded = DecodeTextBytes(c.bytes);
        EXPECT_EQ(decoded.text, eleve) << c.name;
        EXPECT_EQ(decoded.encoding, c.encoding) << c.name;
    }
}

// Bytes that only look like UTF-8 are 1252: a lone lead byte, a cut sequence, overlong forms, surrogates.
TEST(TextEncoding, MalformedUtf8IsReadAsCodePage1252) {
    const std::pair<std::string, const char*> cases[] = {
        {"caf\xE9", "café"},
        {"\xC3", "Ã"},
        {"a\xE2\x82", "aâ‚"},
        {"\xC0\xAF", "À¯"},
        {"\xE0\x80\xAF", "à€¯"},
        {"\xED\xA0\x80", "í\xC2\xA0€"},
        {"\xF4\x90\x80\x80", "ô\xC2\x90€€"},
        {"\xEF\xBB\xBF"
         "caf\xE9",
         "café"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_FALSE(IsValidUtf8(bytes.substr(bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0))) << expected;
        const DecodedText decoded = DecodeTextBytes(bytes);
        EXPECT_EQ(decoded.encoding, TextEncoding::Cp1252) << expected;
        EXPECT_EQ(decoded.text, QString::fromUtf8(expected)) << expected;
    }
    EXPECT_TRUE(IsValidUtf8("plain ASCII"));
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(DecodeTextBytes("").text, QString());
}

TEST(TextEncoding, TextFilesAreUtf8WithOneLineFeedPerLineEnd) {
    EXPECT_EQ(EncodeTextFileUtf8(QString::fromUtf8("élève\rpremière\r\nligne\vfin\n")),
              "\xC3\xA9l\xC3\xA8ve\npremi\xC3\xA8re\nligne\nfin\n");
    // Characters the code page lacks are kept.
    EXPECT_EQ(EncodeTextFileUtf8(QString::fromUtf8("ĉ😀")), "\xC4\x89\xF0\x9F\x98\x80");
    EXPECT_EQ(EncodeTextFileUtf8(QString()), "");
}
