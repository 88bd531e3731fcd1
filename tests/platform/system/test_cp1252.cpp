// Code page 1252: every byte round-trips through Unicode and the case mapping follows the code page.
#include "platform/system/cp1252.h"
#include "platform/system/paths.h"

#include <gtest/gtest.h>

using namespace platform;

// Checks the conversions between code page 1252 and Unicode, the case mapping on 1252 bytes, and
// the path helpers that build on the same encoding. The byte tests go through all 256 values, NUL
// included, so the strings must carry their length. Texts are held as one byte per character,
// which is why a character outside the page still has to come out as exactly one byte.
TEST(Cp1252, AllBytesRoundTripThroughUnicode) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString wide = FromCp1252(all);
    ASSERT_EQ(wide.size(), 256);
    EXPECT_EQ(ToCp1252(wide), all);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, HighBlockMapsToTheRightCharacters) {
    const struct {
        unsigned char byte;
        // 0x81 has no character in the page and maps to the code point of the same value, which
        // keeps the round trip whole.
        char16_t unicode;
    } cases[] = {{0x80, 0x20AC}, {0x92, 0x2019}, {0x85, 0x2026}, {0x96, 0x2013}, {0x9C, 0x0153},
                 {0x8C, 0x0152}, {0x9F, 0x0178}, {0x81, 0x0081}, {0xE9, 0x00E9}, {0x41, 0x0041}};
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUnicode(c.byte), c.unicode) << int(c.byte);
        EXPECT_EQ(UnicodeToCp1252(c.unicode), c.byte) << int(c.byte);
    }
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeOnePlaceholderEach) {
    // U+4E2D (a CJK ideograph) and U+1F600 (outside the BMP, two UTF-16 units) are one byte each.
    const QString text = QString::fromUtf8("a\xE4\xB8\xAD"
                                           "b\xF0\x9F\x98\x80"
                                           "c");
    EXPECT_EQ(ToCp1252(text), "a?b?c");
}

TEST(Cp1252, CaseMappingFollowsTheCodePage) {
    const struct {
        // The distance between cases varies: 0xE9 to 0xC9 is 0x20, 0x9C to 0x8C is 0x10, and 0xFF
        // goes to 0x9F, so no single offset would do.
        unsigned char lower, upper;
    } pairs[] = {{'a', 'A'},   {'z', 'Z'},   {0xE9, 0xC9}, {0xE0, 0xC0}, {0xE7, 0xC7},
                 {0xFE, 0xDE}, {0x9C, 0x8C}, {0x9A, 0x8A}, {0x9E, 0x8E}, {0xFF, 0x9F}};
    for (const auto& p : pairs) {
        EXPECT_EQ(ToUpper1252(p.lower), p.upper) << int(p.lower);
        EXPECT_EQ(ToLower1252(p.upper), p.lower) << int(p.upper);
    }
    // No case: division and multiplication signs, sharp s, micro, digits.
    for (int c : {0xF7, 0xD7, 0xDF, 0xB5, int('5')}) {
        // 0xF7 and 0xD7 lie 0x20 apart like a pair of letters, so a plain offset would turn a
        // division sign into a multiplication sign.
        EXPECT_EQ(ToUpper1252(c), c);
        EXPECT_EQ(ToLower1252(c), c);
    }
    EXPECT_EQ(ToUpper1252(std::string("c\x9c"
                                      "ur \xe9l\xe8ve")),
              "C\x8C"
              "UR \xC9L\xC8VE");
}

TEST(Paths, WindowsNamesMapToLinuxNames) {
    // Backslashes become slashes, and the .exe ending goes whatever its case; a leading ".\" is
    // dropped and other endings stay.
    EXPECT_EQ(MapWindowsName("RLIB\\OCRTEL\\Ocr-Tellaro.exe"), "RLIB/OCRTEL/Ocr-Tellaro");
    EXPECT_EQ(MapWindowsName("Penwick.EXE"), "Penwick");
    EXPECT_EQ(MapWindowsName(".\\Screen\\conv.bmp"), "Screen/conv.bmp");
    EXPECT_EQ(MapWindowsName("defaut2.cm"), "defaut2.cm");
    // The trailing slash must not be doubled when a name is joined on.
    SetAppFolder("/opt/tellaro/");
    EXPECT_EQ(InAppFolder("RLIB\\OCRTEL\\Ocr-Tellaro.exe"), "/opt/tellaro/RLIB/OCRTEL/Ocr-Tellaro");
    // A path that is already absolute is not put under the application folder.
    EXPECT_EQ(InAppFolder("/tmp/x.rtf"), "/tmp/x.rtf");
}

TEST(Paths, NamesIn1252ReachTheFileSystemAsUtf8) {
    EXPECT_EQ(PathFrom1252("\xC9l\xE8ve.rtf").string(), "\xC3\x89l\xC3\xA8ve.rtf");
    EXPECT_EQ(PathTo1252(std::filesystem::path("\xC3\x89l\xC3\xA8ve.rtf")), "\xC9l\xE8ve.rtf");
}
