// The repair table of misread UTF-8 and the decoding of the plain-text files the opener loads.
#include "morello2/documents/text_repair.h"

#include "platform/system/cp1252.h"

#include <gtest/gtest.h>

namespace {

// The 1252 bytes of a text written here in UTF-8.
std::string W(const char* utf8) {
    return platform::ToCp1252(QString::fromUtf8(utf8));
}

} // namespace

TEST(RepairTable, RowsFollowTheirOrderAndTheFixedRows) {
    const auto& table = RepairTable();
    EXPECT_EQ(table[0].misread, W("Â¡"));
    EXPECT_EQ(table[0].repaired, W("¡"));
    EXPECT_EQ(table[31].misread, W("Ã—"));
    EXPECT_EQ(table[31].repaired, W("×"));
    EXPECT_EQ(table[73].misread, W("Ã©"));
    EXPECT_EQ(table[73].repaired, W("é"));
    EXPECT_EQ(table[64].misread, W("Ã "));
    EXPECT_EQ(table[64].repaired, W("à"));
    EXPECT_EQ(table[95].misread, W("Ã"));
    EXPECT_EQ(table[96].repaired, "'");
    EXPECT_EQ(table[97].repaired, "...");
    EXPECT_EQ(table[98].repaired, "\x96");
    EXPECT_EQ(table[102].repaired, "\x9C");
}

TEST(RepairTable, MisreadTextComesBack) {
    const struct {
        const char* misread;
        const char* repaired;
    } cases[] = {
        {"Ã©tÃ©", "été"},
        {"Â«bonjourÂ»", "«bonjour»"},
        {"ÃƒÂ©", "é"}, // misread twice
        {"lâ€™Ã©cole", "l'école"},
        {"Et aprÃ¨sâ€¦", "Et après..."},
        {"Ã la maison", "Ã la maison"}, // a lone "Ã" is real 1252 text: kept, and its blank too
        {"SÃO", "SÃO"},
        {"prix â‚¬", "prix â‚¬"}, // forms of characters outside the table stay
        {"Å“uf", "œuf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FromCp1252(RepairMisreadPairs(W(c.misread))), QString::fromUtf8(c.repaired)) << c.misread;
}

TEST(RepairTable, ARealCapitalATildeStaysBesideRepairedPairs) {
    EXPECT_EQ(RepairMisreadPairs(W("IRMÃ et Ã©tÃ©")), W("IRMÃ et été"));
}

TEST(OpenedText, ValidUtf8IsDecodedAndOnlyOtherTextIsRepaired) {
    // A UTF-8 file: read as UTF-8, nothing repaired (its "Ã" is a real one).
    EXPECT_EQ(DecodeOpenedText("S\xC3\x83O \xC3\xA9t\xC3\xA9", false), QString::fromUtf8("SÃO été"));
    EXPECT_EQ(DecodeOpenedText("\xEF\xBB\xBF\xC3\xA9", false), QString::fromUtf8("é"));
    // A 1252 file ("SÃO" and "été" in 1252): taken as it is.
    EXPECT_EQ(DecodeOpenedText(W("SÃO été"), false), QString::fromUtf8("SÃO été"));
    // A 1252 file that holds pasted UTF-8 pairs beside real 1252 letters: the pairs are repaired.
    EXPECT_EQ(DecodeOpenedText(std::string("\xE9t\xE9 et ") + "\xC3\xA9t\xC3\xA9", false),
              QString::fromUtf8("été et été"));
    // The converter's own UTF-8 output.
    EXPECT_EQ(DecodeOpenedText("\xC3\xA9t\xC3\xA9", true), QString::fromUtf8("été"));
    EXPECT_EQ(DecodeOpenedText("", true), QString());
}
