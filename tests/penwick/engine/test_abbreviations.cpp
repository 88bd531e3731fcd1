// The writing aid's abbreviations: the checks of a new entry, the binary file and damaged files.
#include "engine_fixture.h"

#include "penwick/engine/abbreviations.h"

#include <cstdint>

using namespace penwick;

namespace {

// Checks adding, saving, loading and removing abbreviations against files built byte by byte.
// Int32 writes a number in four bytes, lowest first, so 2 becomes 02 00 00 00. A file is the
// count, then for each entry the key's length, the key, the text's length and the text. The table
// is shared by the whole program, so the fixture empties it before and after a test.
std::string Int32(std::int32_t v) {
    std::string s;
    for (int shift = 0; shift < 32; shift += 8)
        s += static_cast<char>((static_cast<std::uint32_t>(v) >> shift) & 0xFF);
    return s;
}

} // namespace

class AbbreviationsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RemoveAllAbbreviations();
    }
    void TearDown() override {
        // Emptied first, then the base puts the folders back: the reverse of SetUp.
        RemoveAllAbbreviations();
        EngineTest::TearDown();
    }
};

TEST_F(AbbreviationsTest, EmptyListIsAFourByteFile) {
    ASSERT_TRUE(SaveAbbreviations());
    EXPECT_EQ(Read(AbbreviationWritePath()), Int32(0));
}

TEST_F(AbbreviationsTest, NewEntryChecksInOrder) {
    EXPECT_EQ(AddAbbreviation("", ""), AbbreviationAdd::EmptyText); // the text is checked first
    EXPECT_EQ(AbbreviationAddMessage(AbbreviationAdd::EmptyText, ""), W("Le champ texte associé est vide! "));
    // With a text given, the check of the key is reached.
    EXPECT_EQ(AddAbbreviation("", "texte"), AbbreviationAdd::EmptyKey);
    EXPECT_EQ(AddAbbreviation("bjr", "bonjour"), AbbreviationAdd::Added);
    EXPECT_EQ(AddAbbreviation("bjr", "autre"), AbbreviationAdd::Duplicate);
    EXPECT_EQ(AbbreviationAddMessage(AbbreviationAdd::Duplicate, "bjr"), W(" l'abréviation bjr  est déjà utilisée! "));
    EXPECT_EQ(AddAbbreviation("BJR", "BONJOUR"), AbbreviationAdd::Added); // case makes another entry
    // Two entries are in, so this adds "k2" to "k998". The size makes each key new; a refused key
    // would keep the loop from ending.
    while (Abbreviations().size() < 999)
        AddAbbreviation("k" + std::to_string(Abbreviations().size()), "t");
    // A new key and a text that is not empty, so only the full table can refuse it.
    EXPECT_EQ(AddAbbreviation("plus", "un de trop"), AbbreviationAdd::TableFull);
    EXPECT_EQ(AbbreviationAddMessage(AbbreviationAdd::TableFull, ""),
              W("Nombre maximum d'abréviations atteint ( 999 )! "));
}

TEST_F(AbbreviationsTest, FileKeepsOrderAndLineBreaksByteForByte) {
    // In 1252 "É" is one byte, so the length written is 30, line break included.
    const std::string address = W("12 rue de l'École\r\n75000 Paris");
    AddAbbreviation("adr", address);
    AddAbbreviation("bj", "bonjour");
    ASSERT_TRUE(SaveAbbreviations());
    EXPECT_EQ(Read(AbbreviationWritePath()), Int32(2) + Int32(3) + "adr" + Int32(static_cast<int>(address.size())) +
                                                 address + Int32(2) + "bj" + Int32(7) + "bonjour");
    // A copy, because the table is emptied before the load that is compared with it.
    const std::vector<AbbreviationPair> saved = Abbreviations();
    RemoveAllAbbreviations();
    const AbbreviationFileResult r = LoadAbbreviations();
    EXPECT_TRUE(r.opened && r.whole);
    EXPECT_EQ(Abbreviations(), saved);
    ASSERT_TRUE(RemoveAbbreviation(0));
    EXPECT_EQ(Abbreviations().front().first, "bj");
    // After the removal "bj" has moved to index 0, and index 1 no longer exists.
    EXPECT_FALSE(RemoveAbbreviation(1));
}

TEST_F(AbbreviationsTest, DamagedFilesGiveWhatCanBeRead) {
    const std::string path = AbbreviationWritePath();
    // Emptying the table before the load makes sure that what is found afterwards came from these
    // bytes.
    const auto load = [&](const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        RemoveAllAbbreviations();
        return LoadAbbreviations();
    };
    // A count far above what the file holds, with one good entry.
    AbbreviationFileResult r = load(Int32(1000000) + Int32(1) + "a" + Int32(1) + "b");
    EXPECT_TRUE(r.opened);
    // One entry of the million announced is there: it is kept, but the file is not whole.
    EXPECT_FALSE(r.whole);
    EXPECT_EQ(Abbreviations(), (std::vector<AbbreviationPair>{{"a", "b"}}));
    // A length running past the end of the file, a negative length, a negative count.
    EXPECT_TRUE(load(Int32(1) + Int32(0x7FFFFFFF) + "abc").opened);
    // "opened" only says the file was there; a length of 2147483647 with 3 bytes left gives no
    // entry.
    EXPECT_TRUE(Abbreviations().empty());
    load(Int32(1) + Int32(-4) + "abc");
    EXPECT_TRUE(Abbreviations().empty());
    load(Int32(-1));
    EXPECT_TRUE(Abbreviations().empty());
    // More than 999 entries: the first 999 are kept.
    std::string many = Int32(1200);
    // The key is "k" every time, so loading does not drop duplicates as adding does: 999 equal
    // entries remain.
    for (int i = 0; i < 1200; ++i)
        many += Int32(1) + "k" + Int32(1) + "t";
    r = load(many);
    EXPECT_EQ(Abbreviations().size(), 999u);
    EXPECT_FALSE(r.whole);
    // No file: the list stays as it was.
    std::filesystem::remove(path);
    RemoveAllAbbreviations();
    // An entry is put in so that a load without a file can be seen to leave it alone.
    AddAbbreviation("x", "y");
    EXPECT_FALSE(LoadAbbreviations().opened);
    EXPECT_EQ(Abbreviations().size(), 1u);
}
