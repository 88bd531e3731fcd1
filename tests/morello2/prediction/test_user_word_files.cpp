// The files of the pupil's own words: abbreviations (an empty table is four zero bytes, damaged files read as far
// as they are sound), the keyboard settings (331 bytes, short and foreign files), and the user dictionaries
// (the manager's text, new names refused, a shipped dictionary copied before it changes, never emptied).
#include "dictionary_fixture.h"

#include "morello2/prediction/abbreviation_list_file.h"
#include "morello2/prediction/abbreviations.h"
#include "morello2/prediction/keyboard_settings_file.h"
#include "morello2/prediction/user_dictionaries.h"
#include "platform/system/paths.h"
#include "support/hostile_inputs.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

std::string Int(std::int32_t v) {
    std::string out;
    for (int k = 0; k < 4; ++k)
        out += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF);
    return out;
}

std::string Entry(const std::string& shortForm, const std::string& text) {
    return Int(static_cast<std::int32_t>(shortForm.size())) + shortForm + Int(static_cast<std::int32_t>(text.size())) +
           text;
}

// The program folder and the user's data folder of a test, each a folder of its own.
class UserFolders : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldApp = platform::AppFolder();
        const char* data = std::getenv("XDG_DATA_HOME");
        if (data) m_oldData = data;
        platform::SetAppFolder(app.Path());
        ::setenv("XDG_DATA_HOME", data_.Path().c_str(), 1);
    }
    void TearDown() override {
        platform::SetAppFolder(m_oldApp);
        if (m_oldData.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", m_oldData.c_str(), 1);
    }
    std::string UserFile(const std::string& name) const { return data_.Path() + "/Tellaro/" + name; }

    TempFolder app;
    TempFolder data_;
    std::string m_oldApp, m_oldData;
};

} // namespace

TEST(AbbreviationFile, AnEmptyTableIsFourZeroBytesAndTextsKeepTheirLineBreaks) {
    TempFolder folder;
    EXPECT_EQ(EncodeAbbreviationList({}), std::string(4, '\0'));
    const AbbreviationTable table = {{"bjr", "Bonjour"},
                                     {"adr", "12 rue des \xC9"
                                             "coles\r\n75000 Paris"}};
    const std::string path = folder.File("liste-abr-vocal.txt");
    ASSERT_TRUE(WriteAbbreviationFile(path, table));
    AbbreviationTable read;
    bool damaged = true;
    ASSERT_TRUE(ReadAbbreviationFile(path, read, &damaged));
    EXPECT_FALSE(damaged);
    EXPECT_EQ(read, table);
    // Short forms are found without regard to case.
    EXPECT_EQ(FindAbbreviation(table, "BJR"), 0);
    EXPECT_EQ(FindAbbreviation(table, "ADR"), 1);
    EXPECT_EQ(FindAbbreviation(table, "bj"), -1);
    // A missing file leaves the table as it was.
    EXPECT_FALSE(ReadAbbreviationFile(folder.File("absent.txt"), read, &damaged));
    EXPECT_EQ(read, table);
}

TEST(AbbreviationFile, DamagedAndForeignFilesAreReadAsFarAsTheyAreSound) {
    TempFolder folder;
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t entries;
    };
    const std::string two = Entry("bjr", "Bonjour") + Entry("mrc", "Merci");
    const Case cases[] = {
        {"nothing at all", "", 0},
        {"a count cut short", std::string("\x02\x00", 2), 0},
        {"a negative count", Int(-5) + two, 0},
        {"a count above what follows", Int(1000000) + two, 2},
        {"a length past the end", Int(2) + Entry("bjr", "Bonjour") + Int(3) + "mr", 1},
        {"a negative length", Int(2) + Entry("bjr", "Bonjour") + Int(-1) + "x", 1},
        {"a huge text length", Int(1) + Int(3) + "bjr" + Int(0x7FFFFFFF) + "Bonjour", 0},
        {"a text file", "Bonjour tout le monde, ceci n'est pas une liste.", 0},
    };
    for (const Case& c : cases) {
        AbbreviationTable read = {{"old", "entry"}};
        bool damaged = false;
        ASSERT_TRUE(ReadAbbreviationFile(folder.Write("list", c.bytes), read, &damaged)) << c.what;
        EXPECT_TRUE(damaged) << c.what;
        EXPECT_EQ(read.size(), c.entries) << c.what;
    }
    // More entries than the window admits: the first 999 are kept.
    std::string many = Int(1200);
    for (int k = 0; k < 1200; ++k)
        many += Entry("a" + std::to_string(k), "x");
    AbbreviationTable read;
    bool damaged = false;
    ASSERT_TRUE(ReadAbbreviationFile(folder.Write("many", many), read, &damaged));
    EXPECT_EQ(static_cast<int>(read.size()), kAbbreviationLimit);
    EXPECT_TRUE(damaged);
}

// The entries a damaged list could not give are not lost with it: the first write over it keeps the file aside,
// byte for byte, beside the new one; a list read whole, or already kept, is written over as before.
TEST(AbbreviationFile, TheFirstWriteOverADamagedListKeepsItAside) {
    TempFolder folder;
    const std::string damaged = Int(3) + Entry("bjr", "Bonjour") + Int(-1) + Entry("stp", "s'il te plait");
    const std::string path = folder.Write("liste-abr-vocal.txt", damaged);
    AbbreviationTable table;
    bool isDamaged = false;
    ASSERT_TRUE(ReadAbbreviationFile(path, table, &isDamaged));
    ASSERT_TRUE(isDamaged);
    table.push_back({"mrc", "Merci"});
    ASSERT_TRUE(WriteAbbreviationFile(path, table));
    const std::string copy = LastDamagedListCopy();
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(copy.rfind(path + ".abime-", 0), 0u) << copy;
    std::ifstream kept(copy, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged);
    std::ifstream written(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), EncodeAbbreviationList(table));
    // The next write, and the writes over a list read whole, keep nothing more.
    ASSERT_TRUE(WriteAbbreviationFile(path, table));
    EXPECT_TRUE(LastDamagedListCopy().empty());
    ASSERT_TRUE(ReadAbbreviationFile(path, table, &isDamaged));
    EXPECT_FALSE(isDamaged);
    ASSERT_TRUE(WriteAbbreviationFile(path, table));
    EXPECT_TRUE(LastDamagedListCopy().empty());
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2);
}

TEST(KeyboardSettingsFile, HoldsTwentyFieldsIn331BytesAndReadsBackTheSame) {
    KeyboardSettingsRecord r;
    r.showPredictions = 1;
    r.dwell = 1;
    r.dwellPosition = 0;
    r.labelTextColour = platform::Rgb(10, 20, 30);
    r.labelBackColour = platform::Rgb(200, 210, 220);
    r.labelFontHeight = 12;
    r.labelFontFace = "Comic Sans MS";
    r.readLabels = 1;
    r.turbo = 1;
    r.scanPosition = 16;
    const std::string bytes = EncodeKeyboardSettings(r);
    ASSERT_EQ(static_cast<int>(bytes.size()), kKeyboardSettingsFileSize);
    EXPECT_EQ(bytes.substr(28, 14), std::string("Comic Sans MS\0", 14));
    EXPECT_EQ(bytes[28 + 254], '\0');
    KeyboardSettingsRecord back;
    ASSERT_EQ(DecodeKeyboardSettings(bytes, back), 20);
    EXPECT_EQ(EncodeKeyboardSettings(back), bytes);
    // The delays of the combos: "0.5 " rests 0.3 s, "0.2 " scans every 0.2 s; no choice gives 2 s and 1.5 s.
    EXPECT_DOUBLE_EQ(DwellDelayOfPosition(0), 0.3);
    EXPECT_DOUBLE_EQ(DwellDelayOfPosition(4), 3.7);
    EXPECT_DOUBLE_EQ(DwellDelayOfPosition(14), 30);
    EXPECT_DOUBLE_EQ(DwellDelayOfPosition(-1), 2);
    EXPECT_DOUBLE_EQ(ScanDelayOfPosition(0), 0.2);
    EXPECT_DOUBLE_EQ(ScanDelayOfPosition(16), 30);
    EXPECT_DOUBLE_EQ(ScanDelayOfPosition(-1), 1.5);
}

TEST(KeyboardSettingsFile, ShortAndForeignFilesGiveWhatTheyHoldWithinTheirRanges) {
    KeyboardSettingsRecord whole;
    whole.showPredictions = 1;
    whole.addSpace = 1;
    const std::string bytes = EncodeKeyboardSettings(whole);
    // A file cut after three fields: the others keep what the record held.
    KeyboardSettingsRecord r;
    r.labelFontFace = "Verdana";
    r.turbo = 1;
    EXPECT_EQ(DecodeKeyboardSettings(bytes.substr(0, 13), r), 3);
    EXPECT_EQ(r.showPredictions, 1);
    EXPECT_EQ(r.labelFontFace, "Verdana");
    EXPECT_EQ(r.turbo, 1);
    // Foreign values: checks become 0 or 1, positions outside their combo none, the face ends within its field
    // even without a NUL, the height stays drawable.
    std::string foreign(kKeyboardSettingsFileSize, '\xFF');
    KeyboardSettingsRecord f;
    EXPECT_EQ(DecodeKeyboardSettings(foreign, f), 20);
    EXPECT_EQ(f.showPredictions, 1);
    EXPECT_EQ(f.dwellPosition, -1);
    EXPECT_EQ(f.scanPosition, -1);
    EXPECT_EQ(f.labelFontHeight, 6);
    EXPECT_EQ(f.labelFontFace.size(), 254u);
    EXPECT_EQ(f.labelTextColour, 0xFFFFFFu);
    std::string big = Int(1) + Int(1) + Int(0) + Int(99) + Int(0) + Int(0) + Int(100000);
    KeyboardSettingsRecord g;
    EXPECT_EQ(DecodeKeyboardSettings(big, g), 7);
    EXPECT_EQ(g.dwellPosition, -1);
    EXPECT_EQ(g.labelFontHeight, 200);
}

TEST(UserDictionaryText, EveryLineSurvivesTheManagerAndWeightsKeepTheirForm) {
    // A word holding a blank keeps its place and the lines after it (the pair reader once stopped there).
    const std::string file = "chat\t5 \nsalle de bain\t12\nmots sans poids\n\n   \nfin 3\n";
    const std::string text = DictionaryEditorText(file);
    EXPECT_EQ(text, "chat\t5 \nsalle de bain\t12 \nmots sans poids\nfin\t3 \n");
    // Written back as it stands, with the last line ended.
    EXPECT_EQ(DictionaryFileBytes("chat\t5 \nfin\t3 "), "chat\t5 \nfin\t3 \n");
    EXPECT_EQ(DictionaryFileBytes(""), "");
    EXPECT_EQ(DictionaryEditorText(DictionaryFileBytes(text)), text);
    EXPECT_EQ(FormatDictionaryEntry(W("élève"), 20), W("élève") + "\t20 \n");
}

TEST_F(UserFolders, NewDictionaryNamesAreRefusedWhenTheyAreNoNameOrAlreadyExist) {
    app.Write("Dictionnaire-anglais.dic", "the\t10 \n");
    ASSERT_TRUE(AppendDictionaryEntry(UserFile("dico-nouveaux-mots.dic"), "zorglub", 5));
    struct Case {
        std::string name;
        DictionaryNameProblem problem;
    };
    const Case cases[] = {
        {"", DictionaryNameProblem::Empty},
        {"../../etc/passwd", DictionaryNameProblem::NotAName},
        {"a/b", DictionaryNameProblem::NotAName},
        {"a\\b", DictionaryNameProblem::NotAName},
        {"..", DictionaryNameProblem::NotAName},
        {".cache", DictionaryNameProblem::NotAName},
        {"mots:classe", DictionaryNameProblem::NotAName},
        {"mots\ttab", DictionaryNameProblem::NotAName},
        {"dico-nouveaux-mots", DictionaryNameProblem::Exists},
        {"DICTIONNAIRE-ANGLAIS", DictionaryNameProblem::Exists},
        {W("Mots de l'élève"), DictionaryNameProblem::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckNewDictionaryName(c.name), c.problem) << c.name;
    // Creating under an existing name never empties that dictionary.
    EXPECT_TRUE(CreateUserDictionary("dico-nouveaux-mots").empty());
    EXPECT_EQ(std::filesystem::file_size(UserFile("dico-nouveaux-mots.dic")), 11u); // "zorglub\t5 \n"
    const std::string created = CreateUserDictionary(W("Mots de l'élève"));
    ASSERT_FALSE(created.empty());
    EXPECT_EQ(created, UserFile(W("Mots de l'élève") + ".dic"));
    EXPECT_EQ(DictionaryFileNames(),
              (std::vector<std::string>{"Dictionnaire-anglais.dic", W("Mots de l'élève") + ".dic",
                                        "dico-nouveaux-mots.dic"}));
}

TEST_F(UserFolders, AShippedDictionaryIsCopiedBeforeItChangesAndCannotBeDeleted) {
    const std::string shipped = app.Write("Dictionnaire-anglais.dic", "the\t10 \n");
    EXPECT_EQ(DictionaryReadPath("Dictionnaire-anglais.dic"), shipped);
    const std::string path = DictionaryWritePath("Dictionnaire-anglais.dic");
    ASSERT_EQ(path, UserFile("Dictionnaire-anglais.dic"));
    ASSERT_TRUE(AppendDictionaryEntry(path, "house", 7));
    // The user's copy holds the shipped words and the new one; the shipped file is untouched.
    std::ifstream copy(path);
    std::string text((std::istreambuf_iterator<char>(copy)), {});
    EXPECT_EQ(text, "the\t10 \nhouse\t7 \n");
    EXPECT_EQ(std::filesystem::file_size(shipped), 8u);
    EXPECT_EQ(DictionaryReadPath("Dictionnaire-anglais.dic"), path);
    // Deleting removes the user's copy; the shipped dictionary stays and cannot be deleted.
    EXPECT_TRUE(DeleteUserDictionary("Dictionnaire-anglais.dic"));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(DeleteUserDictionary("Dictionnaire-anglais.dic"));
    EXPECT_TRUE(std::filesystem::exists(shipped));
}

TEST_F(UserFolders, ANewWordOrDictionaryFindsNoFileInItsPlaceAndNothingWaits) {
    const std::string words = UserFile("dico-nouveaux-mots.dic");
    const std::string created = UserFile("Mots.dic");
    for (const hostile::NotAFile kind : hostile::kNotALockFile) {
        SCOPED_TRACE(hostile::Name(kind));
        hostile::Make(platform::PathFrom1252(words), kind);
        bool appended = false;
        ASSERT_TRUE(hostile::ReturnsInTime([&] { appended = AppendDictionaryEntry(words, "zorglub", 5); },
                                           platform::PathFrom1252(words)));
        // A link to nowhere is followed as any link: the word goes into the file it names.
        EXPECT_EQ(appended, kind == hostile::NotAFile::Dangling);
        if (appended) EXPECT_EQ(hostile::Slurp(platform::PathFrom1252(words + ".absent")), "zorglub\t5 \n");
        // Something already stands under the new dictionary's name: nothing is created or emptied.
        hostile::Make(platform::PathFrom1252(created), kind);
        std::string made = "?";
        ASSERT_TRUE(
            hostile::ReturnsInTime([&] { made = CreateUserDictionary("Mots"); }, platform::PathFrom1252(created)));
        EXPECT_EQ(made, "");
        std::error_code ignored;
        std::filesystem::remove(platform::PathFrom1252(words + ".absent"), ignored);
    }
}
