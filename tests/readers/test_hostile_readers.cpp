// Every reader of the suite's own file formats that needs no window, given each damaged, cut, re-encoded and
// foreign form of a small sound file, and folders, pipes, unreadable files and dangling links in its place: no
// crash, no wait, what the reader promises (its limits, its fallback), and the user's file left as it was.
#include "support/hostile_inputs.h"

#include "morello2/adaptation/custom_pronunciations.h"
#include "morello2/adaptation/profile_file.h"
#include "morello2/adaptation/profiles.h"
#include "morello2/app/project_file.h"
#include "morello2/dictation/voice_command_list.h"
#include "morello2/prediction/abbreviation_list_file.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/keyboard_settings_file.h"
#include "morello2/speech/lexicon.h"
#include "penwick/documents/project_file.h"
#include "penwick/engine/writing_aid_config.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using hostile::NotAFile;

class HostileReaders : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("tellaro-hostile-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        ResetDictionaryTables();
        ResetProfileTables();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
        ResetDictionaryTables();
        ResetProfileTables();
        ResetLexicon();
    }
    // The variant at a path of the test folder, as the readers take it.
    std::string Put(const std::string& name, std::string_view bytes) {
        hostile::Spit(m_folder / name, bytes);
        return (m_folder / name).string();
    }
    std::string At(const std::string& name) const { return (m_folder / name).string(); }

    // Runs `read` on every variant of `good` written at `name`, then checks the file is as it was.
    void ForEachVariant(const std::string& name, std::string_view good, const std::vector<std::size_t>& ints,
                        const std::function<void(const std::string& path, const hostile::Variant&)>& read) {
        for (const hostile::Variant& v : hostile::All(good, ints)) {
            SCOPED_TRACE(v.name);
            const std::string path = Put(name, v.bytes);
            read(path, v);
            EXPECT_EQ(hostile::Slurp(path), v.bytes) << "a reader changed the file it read";
        }
    }
    // Runs `read` with each thing that is no file at `name`: it must come back at once.
    void ForEachNotAFile(const std::string& name, const std::function<void(const std::string& path, NotAFile)>& read) {
        for (NotAFile kind : hostile::kNotAFiles) {
            SCOPED_TRACE(hostile::Name(kind));
            const fs::path path = m_folder / name;
            hostile::Make(path, kind);
            EXPECT_TRUE(hostile::ReturnsInTime([&] { read(path.string(), kind); }, path))
                << "the reader waited on " << hostile::Name(kind);
            if (kind == NotAFile::Folder) {
                EXPECT_TRUE(fs::is_directory(path / "dedans"));
            }
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    }

    fs::path m_folder;
};

// ---- the profile file: counts of profiles, rows and word-list entries, version words, fixed fields ----

std::string ShippedProfiles() {
    return hostile::Slurp(fs::path(TELLARO_BIN_DIR) / kInitialProfileFileName);
}

TEST_F(HostileReaders, ProfileFilesAreReadWithinTheirLimitsOrRefusedWhole) {
    const std::string good = ShippedProfiles();
    ASSERT_GT(good.size(), 1000u) << "the starting profiles are built beside the programs";
    ASSERT_TRUE(ParseProfileFile(good).error.empty());
    // The version words and the count, the first profile's row count and its font record's mode.
    const std::vector<std::size_t> ints = {0, 4, 8, 12, 16 + 4 + kProfileFieldBytes, 16 + 12 + kProfileFieldBytes};
    int refused = 0;
    for (const hostile::Variant& v : hostile::All(good, ints)) {
        SCOPED_TRACE(v.name);
        const ParsedProfileFile parsed = ParseProfileFile(v.bytes);
        if (!parsed.error.empty()) {
            ++refused;
            EXPECT_TRUE(parsed.profiles.empty()) << "a refused file gives no profile to trust";
            continue;
        }
        ASSERT_LE(parsed.profiles.size(), static_cast<size_t>(kProfileTableCapacity));
        ASSERT_LE(parsed.wordList.size(), static_cast<size_t>(kWordListCapacity));
        for (const ParsedProfile& p : parsed.profiles) {
            ASSERT_LE(p.rows.size(), static_cast<size_t>(kProfileRowLimit));
            EXPECT_LE(p.header.name.size(), static_cast<size_t>(kProfileFieldBytes));
        }
        // What was taken can be installed and written, and our own file reads back whole.
        ResetProfileTables();
        InstallParsedProfiles(parsed);
        const ParsedProfileFile again = ParseProfileFile(SerializeProfiles(-1, 0));
        EXPECT_TRUE(again.error.empty()) << again.error;
        EXPECT_EQ(again.profiles.size(), parsed.profiles.size());
    }
    EXPECT_GT(refused, 20); // the cut and foreign files at least
}

// ---- dictionaries: "dic.lib" records, weighted word files ("*.dic"), the entry word list, the spelling list,
// the pronunciation lexicon ----

std::string SmallMainDictionary() {
    std::string bytes;
    const char* words[] = {"maison", "chat",
                           "\xE9"
                           "cole",
                           "bonjour", "arbre"};
    int n = 0;
    for (const char* w : words) {
        bytes += EncodeMainDictionaryRecord(n, n % 5 + 1, w);
        ++n;
    }
    return bytes + EncodeMainDictionaryRecord(n, 0, "ZEND");
}

constexpr const char* kUserWords = "maison 12\nchat\n5\nbonne nuit 3.5\na 1 b 2\n\xE9l\xE8ve 7\r\n";

TEST_F(HostileReaders, DictionariesAreReadWithinTheirTablesAndTheUserWordFileIsNeverChanged) {
    const std::string user = Put("perso.dic", kUserWords);
    ForEachVariant("dic.lib", SmallMainDictionary(), {0, 36, 72},
                   [&](const std::string& path, const hostile::Variant& v) {
                       DictionaryTable table;
                       const DictionaryLoadResult r = LoadMainDictionaryFile(path, user, table);
                       EXPECT_TRUE(r.opened);
                       // At most one word a record, and the six words of the user's file.
                       EXPECT_LE(table.TotalCount(), static_cast<int>(v.bytes.size() / kDicLibRecordSize) + 6);
                   });
    EXPECT_EQ(hostile::Slurp(user), kUserWords);
    ForEachVariant("autre.dic", kUserWords, {}, [&](const std::string& path, const hostile::Variant&) {
        std::vector<WeightedWord> words;
        EXPECT_TRUE(ReadWeightedWordFile(path, words));
        for (const WeightedWord& w : words) {
            EXPECT_FALSE(w.word.empty());
            EXPECT_LE(w.word.size(), static_cast<size_t>(kWeightedWordMax));
        }
        DictionaryTable table;
        EXPECT_TRUE(LoadWeightedWordFile(path, table).opened);
    });
    ForEachVariant("dico-ent.txt", "abeille\nabri\nabri\nzoo\n", {},
                   [&](const std::string& path, const hostile::Variant&) {
                       EntryWordList list;
                       EXPECT_TRUE(LoadEntryWordListFile(path, list).opened);
                   });
    ForEachVariant("dcp.lib", "maison\nMEZON\nchat\nCHA\nzeend\nZ\n", {},
                   [&](const std::string& path, const hostile::Variant&) {
                       ResetDictionaryTables();
                       LoadSpellingDictionaryFiles(path, user);
                       EXPECT_EQ(g_spellingWords.size(), g_spellingCodes.size());
                       EXPECT_LE(g_spellingWords.size(), static_cast<size_t>(kSpellingListMaxEntries) + 6);
                   });
    const LexiconEntry entry{"oignon", "o-gnon", "oi-gnon", "o-gnon", "oi-gnon"};
    const std::string lexicon = EncodeLexiconRecord(entry, 3) +
                                EncodeLexiconRecord({"femme", "fa-me", "fe-mme", "fa-me", "fe-mme"}, 5) +
                                LexiconEndRecord();
    ForEachVariant("libp.lib", lexicon, {56, 156 + 56}, [&](const std::string& path, const hostile::Variant&) {
        EXPECT_GE(LoadLexicon(path), 0);
        for (const auto& bucket : g_lexicon)
            EXPECT_LE(bucket.size(), static_cast<size_t>(kLexiconBucketCapacity));
    });
    EXPECT_EQ(hostile::Slurp(user), kUserWords);
}

// A folder, a pipe or an unreadable file in a dictionary's place is a dictionary that cannot be opened: the
// tables stay as they were (with the message of the main dictionary), and nothing waits for a pipe's writer.
TEST_F(HostileReaders, NoFileInADictionarysPlaceIsADictionaryThatCannotBeOpened) {
    const std::string user = Put("perso.dic", kUserWords);
    const std::string main = Put("vrai.lib", SmallMainDictionary());
    ForEachNotAFile("dic.lib", [&](const std::string& path, NotAFile) {
        DictionaryTable table;
        ASSERT_TRUE(LoadMainDictionaryFile(main, user, table).opened);
        const int before = table.TotalCount();
        const DictionaryLoadResult r = LoadMainDictionaryFile(path, user, table);
        EXPECT_FALSE(r.opened);
        EXPECT_EQ(r.failureMessage, MainDictionaryMissingMessage());
        EXPECT_EQ(table.TotalCount(), before);
    });
    ForEachNotAFile("perso.dic", [&](const std::string& path, NotAFile) {
        std::vector<WeightedWord> words;
        EXPECT_FALSE(ReadWeightedWordFile(path, words));
        DictionaryTable table;
        ASSERT_TRUE(LoadMainDictionaryFile(main, user, table).opened);
        const int before = table.TotalCount();
        EXPECT_FALSE(LoadWeightedWordFile(path, table).opened);
        EXPECT_EQ(table.TotalCount(), before);
    });
    ForEachNotAFile("dico-ent.txt", [&](const std::string& path, NotAFile) {
        EntryWordList list;
        EXPECT_FALSE(LoadEntryWordListFile(path, list).opened);
    });
    ForEachNotAFile("dcp.lib", [&](const std::string& path, NotAFile) {
        ResetDictionaryTables();
        LoadSpellingDictionaryFiles(path, path);
        EXPECT_TRUE(g_spellingWords.empty());
        EXPECT_EQ(g_spellingListLoaded, 1);
    });
    ForEachNotAFile("libp.lib", [&](const std::string& path, NotAFile) { EXPECT_EQ(LoadLexicon(path), -1); });
}

// ---- the small binary lists and records: abbreviations, voice commands, the keyboard's settings, project
// settings, Penwick's configuration ----

TEST_F(HostileReaders, ListsAndRecordsGiveWhatIsSoundWithinTheirLimits) {
    const std::vector<AbbreviationPair> abbreviations = {{"stp", "s'il te pla\xEEt"}, {"bjr", "bonjour\r\nmadame"}};
    ForEachVariant("liste-abr-vocal.txt", EncodeAbbreviationList(abbreviations), {0, 4, 11},
                   [&](const std::string& path, const hostile::Variant& v) {
                       std::vector<AbbreviationPair> entries;
                       const AbbreviationFileResult r = ReadAbbreviationListFile(path, entries, 500);
                       EXPECT_TRUE(r.opened);
                       EXPECT_LE(entries.size(), 2u + v.bytes.size() / 8);
                       if (r.whole) {
                           EXPECT_EQ(EncodeAbbreviationList(entries), v.bytes);
                       }
                   });
    const std::vector<VoiceCommand> commands = {{"ouvre mes notes", "/home/eleve/notes.rtf", "", "", 1},
                                                {"courrier", "", "", "maitresse@ecole.fr", 0}};
    ForEachVariant(kVoiceCommandFileName, SerializeVoiceCommands(commands), {0, 4, 23},
                   [&](const std::string& path, const hostile::Variant& v) {
                       const VoiceListRead r = ReadVoiceCommandFile(path);
                       EXPECT_LE(r.entries.size(), static_cast<size_t>(kMaxVoiceCommands));
                       // A list read whole is written back the same (its flags as 0 or 1).
                       if (r.status == VoiceListStatus::Ok) {
                           const VoiceListRead again = ParseVoiceCommands(SerializeVoiceCommands(r.entries));
                           EXPECT_EQ(again.status, VoiceListStatus::Ok);
                           EXPECT_EQ(again.entries.size(), r.entries.size());
                       }
                       if (v.bytes.empty()) {
                           EXPECT_NE(r.status, VoiceListStatus::Ok);
                       }
                   });
    for (const hostile::Variant& v : hostile::All(EncodeKeyboardSettings({}), {0, 24, 68})) {
        SCOPED_TRACE(v.name);
        KeyboardSettingsRecord record;
        DecodeKeyboardSettings(v.bytes, record);
        EXPECT_GE(record.labelFontHeight, 6);
        EXPECT_LE(record.labelFontHeight, 200);
        EXPECT_FALSE(record.labelFontFace.empty());
        EXPECT_LT(record.labelFontFace.size(), static_cast<size_t>(kKeyboardFontFaceSize));
        EXPECT_GE(record.dwellPosition, -1);
        EXPECT_LT(record.dwellPosition, kDwellDelayPositions);
        EXPECT_GE(record.scanPosition, -1);
        EXPECT_LT(record.scanPosition, kScanDelayPositions);
    }
    for (const hostile::Variant& v : hostile::All(FormatPronunciationFile({"Mr", "St"}, {"monsieur", "saint"}))) {
        SCOPED_TRACE(v.name);
        const PronunciationFile file = ParsePronunciationFile(v.bytes);
        EXPECT_EQ(file.words.size(), file.spoken.size());
        EXPECT_LE(file.words.size(), static_cast<size_t>(kCustomPronunciationLimit));
    }
    ProjectSettings project;
    project.readingSpeed = 3;
    project.volume = 60;
    ForEachVariant("projet.cm", EncodeProjectSettings(project), {0, 24, 44},
                   [&](const std::string& path, const hostile::Variant& v) {
                       const std::optional<ProjectSettings> read = ReadProjectFile(path);
                       // Only a file of the exact size is a project; every other one applies nothing.
                       EXPECT_EQ(read.has_value(), v.bytes.size() == static_cast<size_t>(kProjectFileSize));
                   });
    penwick::WritingAidConfig config;
    config.volumePosition = 80;
    ForEachVariant("defaut.cm", penwick::EncodeConfiguration(config), {0, 4, 400},
                   [&](const std::string& path, const hostile::Variant& v) {
                       penwick::WritingAidConfig read;
                       const penwick::ConfigurationReadResult r = penwick::ReadConfigurationFile(path, read);
                       EXPECT_TRUE(r.opened);
                       if (v.bytes.size() < 897) {
                           EXPECT_FALSE(r.complete);
                       }
                       if (!r.complete) {
                           EXPECT_FALSE(r.problem.empty());
                       }
                   });
    const std::vector<char> penwickProject = penwick::WriteProjectSettings({});
    for (const hostile::Variant& v : hostile::All(std::string(penwickProject.begin(), penwickProject.end()))) {
        penwick::ProjectSettings s;
        EXPECT_LE(penwick::ReadProjectSettings(std::vector<char>(v.bytes.begin(), v.bytes.end()), s),
                  static_cast<int>(v.bytes.size() / 4));
    }
}

TEST_F(HostileReaders, NoFileInAListsPlaceIsAListThatCannotBeRead) {
    ForEachNotAFile("liste-abr-vocal.txt", [&](const std::string& path, NotAFile) {
        std::vector<AbbreviationPair> entries = {{"a", "b"}};
        EXPECT_FALSE(ReadAbbreviationListFile(path, entries, 500).opened);
        EXPECT_EQ(entries.size(), 1u) << "the list in memory stays as it was";
    });
    ForEachNotAFile(kVoiceCommandFileName, [&](const std::string& path, NotAFile kind) {
        const VoiceListRead r = ReadVoiceCommandFile(path);
        EXPECT_TRUE(r.entries.empty());
        // Nothing there is an empty list; something that is no list is one that could not be read.
        if (kind == NotAFile::Dangling)
            EXPECT_EQ(r.status, VoiceListStatus::Missing);
        else
            EXPECT_NE(r.status, VoiceListStatus::Ok);
    });
    ForEachNotAFile("projet.cm", [&](const std::string& path, NotAFile) { EXPECT_FALSE(ReadProjectFile(path)); });
    ForEachNotAFile("defaut.cm", [&](const std::string& path, NotAFile) {
        penwick::WritingAidConfig config;
        config.volumePosition = 33;
        EXPECT_FALSE(penwick::ReadConfigurationFile(path, config).opened);
        EXPECT_EQ(config.volumePosition, 33);
    });
}

} // namespace
