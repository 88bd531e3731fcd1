// Pupil profiles without windows: the label rules, the table edits and their bounds, and the profile file's byte
// layout, older versions and damaged files.
#include "morello2/adaptation/profile_file.h"
#include "morello2/adaptation/profiles.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Builds profile files by hand, as older programs wrote them.
struct Bytes {
    std::string b;
    Bytes& Int(int v) {
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF));
        return *this;
    }
    Bytes& Text(const std::string& t) {
        b += t;
        b.append(255 - t.size(), '\0');
        return *this;
    }
    Bytes& Zeros(int n) {
        b.append(n, '\0');
        return *this;
    }
};

int IntAt(const std::string& s, size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | static_cast<unsigned char>(s[at + k]);
    return static_cast<int>(v);
}
std::string TextAt(const std::string& s, size_t at) {
    return std::string(s.c_str() + at);
}

// A record body of a version without 1002 (no highlight fields): font, size, spares, 3 colours, 3 flags, spare
// text, value, use-text.
void OldBody(Bytes& out, int value) {
    out.Text("Arial").Int(6).Zeros(12).Int(1).Int(2).Int(3).Int(1).Int(0).Int(0).Text("").Int(value).Int(1);
}

class ProfileTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProfileTables();
        g_currentProfile = 0;
    }
    void TearDown() override { ResetProfileTables(); }
};

} // namespace

TEST(ProfileLabels, QuotedTextAndSoundFlag) {
    struct Case {
        const char* label;
        const char* word;
        int sound;
    };
    const Case cases[] = {
        {"Mot Outil 'le'", "le", 0},         {"Son 'ou'", "ou", 1},    {"Police", "", 0}, {"Son 'an", "an", 1},
        {"Mot Outil 'maison'", "maison", 0}, {"son   'ain'", "ain", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ExtractQuotedText(c.label), c.word);
        EXPECT_EQ(SoundFlagOfLabel(c.label), c.sound);
    }
}

TEST_F(ProfileTablesTest, CreationRefusesEmptyDuplicateAndA201stProfile) {
    EXPECT_EQ(CreateProfileRecord(""), ProfileEdit::EmptyName);
    EXPECT_EQ(CreateProfileRecord("Paul"), ProfileEdit::Done);
    EXPECT_EQ(CreateProfileRecord("Paul"), ProfileEdit::NameExists);
    for (int k = 1; k < kProfileTableCapacity; ++k)
        ASSERT_EQ(CreateProfileRecord("P" + std::to_string(k)), ProfileEdit::Done);
    EXPECT_EQ(g_profileCount, 200);
    EXPECT_EQ(CreateProfileRecord("encore un"), ProfileEdit::TableFull);
    EXPECT_EQ(g_profileCount, 200);
}

TEST_F(ProfileTablesTest, DeletingWithAStaleIndexKeepsEveryProfile) {
    for (const char* name : {"A", "B", "C"})
        CreateProfileRecord(name);
    // An index equal to the count (read back from an old configuration) names no profile.
    EXPECT_EQ(DeleteProfileRecord(3), ProfileEdit::Refused);
    EXPECT_EQ(DeleteProfileRecord(-1), ProfileEdit::Refused);
    EXPECT_EQ(ProfileNames(), (std::vector<std::string>{"A", "B", "C"}));
    // Deleting the last of three makes the second current.
    g_currentProfile = 2;
    EXPECT_EQ(DeleteProfileRecord(2), ProfileEdit::Done);
    EXPECT_EQ(g_currentProfile, 1);
    EXPECT_EQ(ProfileNames(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ProfileTablesTest, RowsAreBoundedAndPlacedOnThePanel) {
    CreateProfileRecord("A");
    EXPECT_EQ(AddAdaptationRecord(0, kModeCapitals, "Majuscules"), ProfileEdit::Done);
    EXPECT_EQ(AddAdaptationRecord(0, kModeCapitals, "Majuscules"), ProfileEdit::Unchanged);
    EXPECT_EQ(AddAdaptationRecord(0, kModeSyllables, "Coupure Syllabique"), ProfileEdit::Done);
    EXPECT_EQ(AddAdaptationRecord(0, kModePunctuation, "Ponctuation"), ProfileEdit::Done);
    // Syllables go to panel row 0, the others from row 5 in their order.
    EXPECT_EQ(g_profileAdaptations[0][1].panelPosition, 0);
    EXPECT_EQ(g_profileAdaptations[0][0].panelPosition, 5);
    EXPECT_EQ(g_profileAdaptations[0][2].panelPosition, 6);
    for (int k = 0; g_profileHeaders[0].rowCount < kProfileOtherRowLimit; ++k)
        AddAdaptationRecord(0, kModeFirstLetter + (k % 36), "lettre " + std::to_string(k));
    EXPECT_EQ(AddAdaptationRecord(0, kModeCapitals + 100, "Mot Outil 'x'"), ProfileEdit::Refused);
    EXPECT_EQ(AddAdaptationRecord(0, kModeLines2, "Lignes altern\xE9\x65s (2 couleurs)"), ProfileEdit::Done);
    EXPECT_EQ(g_profileHeaders[0].rowCount, kProfileOtherRowLimit + 1);
    // A record's defaults follow its mode.
    const AdaptationRecord& syllables = g_profileAdaptations[0][1];
    EXPECT_EQ(syllables.textColours[0], platform::Rgb(255, 0, 0));
    EXPECT_EQ(syllables.textColours[2], platform::Rgb(155, 155, 155));
    EXPECT_EQ(syllables.useText, 1);
    EXPECT_EQ(syllables.useBack, 0);
}

TEST_F(ProfileTablesTest, TheWordListHolds500Entries) {
    for (int k = 0; k < kWordListCapacity; ++k)
        ASSERT_EQ(AddWordListEntry("mot" + std::to_string(k), 1), ProfileEdit::Done);
    EXPECT_EQ(AddWordListEntry("de trop", 1), ProfileEdit::TableFull);
    EXPECT_EQ(RemoveWordListEntry(0), ProfileEdit::Done);
    EXPECT_EQ(g_wordListWords[0], "mot1");
    EXPECT_EQ(WordListLabel(0), "Mot Outil 'mot1'");
}

// The written layout, byte for byte: header words, block of 1116 + 1112 per row, 849-byte font record, the row's
// word at 853 and sound flag at 1108, 259-byte word-list entries.
TEST_F(ProfileTablesTest, TheFileLayoutIsByteExactAndRoundTrips) {
    CreateProfileRecord("L\xE9\x61");
    AddAdaptationRecord(0, kModeFont, "Police");
    AddAdaptationRecord(0, kModeSyllables, "Coupure Syllabique");
    AddAdaptationRecord(0, 100, "Son 'ou'");
    g_profileAdaptations[0][0].separator = 2;
    g_profileAdaptations[0][0].value = 1;
    CreateProfileRecord("Paul");
    AddWordListEntry("ou", 0);
    AddWordListEntry("le", 1);
    g_keepExistingFormatting = 1;
    const std::string bytes = SerializeProfiles(-1, 2);
    const size_t block0 = 16, block1 = block0 + kProfileBlockBytes + 2 * kRowRecordBytes;
    const size_t tail = block1 + kProfileBlockBytes;
    ASSERT_EQ(bytes.size(), tail + 8 + 2 * kWordListEntryBytes + 16);
    EXPECT_EQ(IntAt(bytes, 0), 1002);
    EXPECT_EQ(IntAt(bytes, 4), 1003);
    EXPECT_EQ(IntAt(bytes, 8), 1004);
    EXPECT_EQ(IntAt(bytes, 12), 2);
    EXPECT_EQ(TextAt(bytes, block0 + 4), "L\xE9\x61");
    EXPECT_EQ(IntAt(bytes, block0 + 259), 2);
    EXPECT_EQ(IntAt(bytes, block0 + 263), 1);
    EXPECT_EQ(TextAt(bytes, block0 + 267), "Police");
    EXPECT_EQ(TextAt(bytes, block0 + 267 + 263), "Arial");
    EXPECT_EQ(IntAt(bytes, block0 + 267 + 518), 6);
    EXPECT_EQ(IntAt(bytes, block0 + 267 + 841), 1);
    const size_t row0 = block0 + kProfileBlockBytes, row1 = row0 + kRowRecordBytes;
    EXPECT_EQ(TextAt(bytes, row0), "Coupure Syllabique");
    EXPECT_EQ(IntAt(bytes, row0 + 255), 2);
    EXPECT_EQ(IntAt(bytes, row0 + 263), kModeSyllables);
    EXPECT_EQ(IntAt(bytes, row0 + 267 + 837 - 263), 1); // the value, at offset 837 of the body's layout
    EXPECT_EQ(TextAt(bytes, row1 + 853), "ou");
    EXPECT_EQ(IntAt(bytes, row1 + 1108), 1);
    EXPECT_EQ(IntAt(bytes, row1 + 263), 100);
    EXPECT_EQ(TextAt(bytes, block1 + 4), "Paul");
    EXPECT_EQ(IntAt(bytes, tail), 113);
    EXPECT_EQ(IntAt(bytes, tail + 4), 2);
    EXPECT_EQ(IntAt(bytes, tail + 8), 0);
    EXPECT_EQ(TextAt(bytes, tail + 12), "ou");
    EXPECT_EQ(IntAt(bytes, tail + 8 + kWordListEntryBytes), 1);
    const size_t settings = tail + 8 + 2 * kWordListEntryBytes;
    EXPECT_EQ(IntAt(bytes, settings), 112);
    EXPECT_EQ(IntAt(bytes, settings + 4), 1);
    EXPECT_EQ(IntAt(bytes, settings + 8), 113);
    EXPECT_EQ(IntAt(bytes, settings + 12), 2);

    const ParsedProfileFile parsed = ParseProfileFile(bytes);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    ASSERT_EQ(parsed.readingBarChoice, 2);
    ResetProfileTables();
    InstallParsedProfiles(parsed);
    EXPECT_EQ(SerializeProfiles(-1, 2), bytes);
    EXPECT_EQ(g_wordListCount, 2);
    EXPECT_EQ(g_keepExistingFormatting, 1);
}

TEST_F(ProfileTablesTest, ExportingOneProfileWritesItAlone) {
    CreateProfileRecord("A");
    CreateProfileRecord("B");
    AddAdaptationRecord(1, kModeCapitals, "Majuscules");
    const ParsedProfileFile parsed = ParseProfileFile(SerializeProfiles(1, 0));
    ASSERT_EQ(parsed.profiles.size(), 1u);
    EXPECT_EQ(parsed.profiles[0].header.name, "B");
    EXPECT_EQ(parsed.profiles[0].rows.size(), 1u);
}

// Files without the later version words: their modes and values are converted as they are read.
TEST(ProfileFileVersions, OlderFilesAreConverted) {
    struct Case {
        std::vector<int> versions;
        int mode;
        int value;
        int expectedMode;
        int expectedValue;
    };
    const Case cases[] = {
        {{}, 11, 0, 25, 0},     // no version word: 11 + 14, then the old sound order: 25 + T[0]
        {{}, 12, 0, 34, 0},     // 12 + 14 = 26, then 25 + T[1] = 34
        {{}, 4, 3, 4, 2},       // no 1002: a syllable value goes down by one
        {{}, 4, 0, 4, 0},       //   ... but 0 stays 0
        {{1000}, 11, 0, 25, 0}, // a versioned file keeps the sound order
        {{1000}, 12, 0, 26, 0},     {{1000, 1003}, 12, 0, 12, 0}, // 1003: modes stored with their current numbers
        {{1000, 1003}, 4, 1, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " versions " << c.versions.size());
        Bytes f;
        for (int v : c.versions)
            f.Int(v);
        f.Int(1).Int(7).Text("Ancien").Int(1).Int(0);
        f.Text("").Int(0); // font record: label, mode
        OldBody(f, 0);
        f.Text("row").Int(c.mode);
        OldBody(f, c.value);
        const ParsedProfileFile parsed = ParseProfileFile(f.b);
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        ASSERT_EQ(parsed.profiles.size(), 1u);
        ASSERT_EQ(parsed.profiles[0].rows.size(), 1u);
        const AdaptationRecord& row = parsed.profiles[0].rows[0];
        EXPECT_EQ(row.mode, c.expectedMode);
        EXPECT_EQ(row.value, c.expectedValue);
        EXPECT_EQ(row.backColours[0], 0xFFFFFFu); // absent highlight colours are white
        EXPECT_EQ(row.panelPosition, 0);
        EXPECT_EQ(parsed.profiles[0].header.identifier, 7);
    }
}

TEST(ProfileFileVersions, TheOldWordListMarkerHoldsWordToolsOnly) {
    Bytes f;
    f.Int(1000).Int(1).Int(0).Text("A").Int(0).Int(0).Text("").Int(0);
    OldBody(f, 0);
    f.Int(111).Int(2).Text("le").Text("la");
    const ParsedProfileFile parsed = ParseProfileFile(f.b);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    ASSERT_EQ(parsed.wordList.size(), 2u);
    EXPECT_EQ(parsed.wordList[1], (std::pair<int, std::string>{1, "la"}));
}

// A row count above 35 keeps 35 rows and reads past the others, so the next profile is read from its own place.
TEST_F(ProfileTablesTest, RowsAbove35AreSkippedAndTheNextProfileReadsRight) {
    CreateProfileRecord("A");
    CreateProfileRecord("B");
    for (int r = 0; r < kProfileRowLimit; ++r)
        g_profileAdaptations[0][r] = NewAdaptationRecord(kModeCapitals, "r" + std::to_string(r));
    g_profileHeaders[0].rowCount = kProfileRowLimit;
    std::string bytes = SerializeProfiles(-1, 0);
    // Five more rows in the first profile, as a foreign writer could have stored them.
    const size_t rowsEnd = 16 + kProfileBlockBytes + kProfileRowLimit * kRowRecordBytes;
    bytes.insert(rowsEnd, std::string(5 * kRowRecordBytes, '\x01'));
    const std::string count = Bytes().Int(40).b;
    bytes.replace(16 + 259, 4, count);
    const ParsedProfileFile parsed = ParseProfileFile(bytes);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    ASSERT_EQ(parsed.profiles.size(), 2u);
    EXPECT_EQ(parsed.profiles[0].rows.size(), 35u);
    EXPECT_EQ(parsed.profiles[1].header.name, "B");
}

TEST_F(ProfileTablesTest, DamagedAndForeignFilesAreRefused) {
    CreateProfileRecord("A");
    AddAdaptationRecord(0, kModeCapitals, "Majuscules");
    const std::string good = SerializeProfiles(-1, 0);
    std::string negativeRows = good;
    negativeRows.replace(16 + 259, 4, Bytes().Int(-3).b);
    std::string tooMany = Bytes().Int(1002).Int(1003).Int(1004).Int(201).b + good.substr(16);
    const std::string cases[] = {
        good.substr(0, 16 + kProfileBlockBytes + 100), // cut inside a row
        good.substr(0, good.size() - 16 - 100),        // cut inside the word list... of no entries: inside
                                                       // the profile block's end
        std::string("{\\rtf1\\ansi texte}"),           // not a profile file
        std::string(),
        negativeRows,
        tooMany,
        Bytes().Int(1002).Int(1003).Int(1004).Int(0).b,
    };
    for (const std::string& bytes : cases) {
        const ParsedProfileFile parsed = ParseProfileFile(bytes);
        EXPECT_FALSE(parsed.error.empty());
        EXPECT_TRUE(parsed.profiles.empty());
    }
}

TEST_F(ProfileTablesTest, AWordListAbove500KeepsTheFirst500) {
    CreateProfileRecord("A");
    std::string bytes = SerializeProfiles(-1, 0);
    const size_t tail = 16 + kProfileBlockBytes;
    Bytes list;
    list.Int(113).Int(600);
    for (int k = 0; k < 600; ++k)
        list.Int(1).Text("w" + std::to_string(k));
    bytes = bytes.substr(0, tail) + list.b;
    const ParsedProfileFile parsed = ParseProfileFile(bytes);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(parsed.wordList.size(), 500u);
    InstallParsedProfiles(parsed);
    EXPECT_EQ(g_wordListCount, 500);
}
