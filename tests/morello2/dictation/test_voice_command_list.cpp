// The voice-command list file: raw bytes read back unchanged, bounds on counts and lengths, a safe write.
#include "morello2/dictation/voice_command_list.h"

#include "platform/system/safe_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

// Writes a number as the file holds it: four bytes, lowest first. The cast to unsigned gives
// negative values a defined bit pattern, so Int(-5) is FB FF FF FF and can stand for a damaged
// length.
std::string Int(int32_t v) {
    std::string s;
    for (int k = 0; k < 4; ++k)
        s.push_back(char((uint32_t(v) >> (8 * k)) & 0xFF));
    return s;
}

// Binary mode and the buffer iterator give each byte as stored, line ends and blanks included. A
// file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The count is written even for no entries, which keeps an empty list (Ok) apart from an absent
// file (Missing) and from an empty one (Truncated).
TEST(VoiceCommandFile, AnEmptyListIsAFourByteFile) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("liste-Abr2-Reco.txt").toStdString();
    ASSERT_TRUE(WriteVoiceCommandFile(path, {}));
    EXPECT_EQ(Slurp(path), Int(0));
    const VoiceListRead read = ReadVoiceCommandFile(path);
    EXPECT_EQ(read.status, VoiceListStatus::Ok);
    EXPECT_TRUE(read.entries.empty());
}

TEST(VoiceCommandFile, EntriesWithLineEndsAndHighBytesReadBackUnchanged) {
    std::vector<VoiceCommand> list;
    for (int k = 0; k < 10; ++k)
        list.push_back({"ouvre\r\n" + std::to_string(k),
                        "/usr/bin/\xE9"
                        "diteur",
                        "a\nb\x80",
                        "l\xE9"
                        "a@x.fr",
                        k % 2});
    // Its length is stored as the byte 0A, a line feed, as is the low byte of the count of 10
    // entries: any line-end conversion would damage the numbers as well as the texts.
    list[3].argument = std::string("0123456789"); // a string of 10 bytes
    list[4].mail.clear();
    const std::string bytes = SerializeVoiceCommands(list);
    // count, then per entry 4 lengths + texts + flag
    EXPECT_EQ(bytes.substr(0, 4), Int(10));
    // The phrase is 5 letters, 2 line-end bytes and a digit, 8 in all, and its text follows its
    // own length directly.
    EXPECT_EQ(bytes.substr(4, 4), Int(8));
    EXPECT_EQ(bytes.substr(8, 8), "ouvre\r\n0");
    const VoiceListRead read = ParseVoiceCommands(bytes);
    ASSERT_EQ(read.status, VoiceListStatus::Ok);
    // Stops the test before the loop below could index past a shorter result.
    ASSERT_EQ(read.entries.size(), 10u);
    for (size_t k = 0; k < list.size(); ++k) {
        EXPECT_EQ(read.entries[k].phrase, list[k].phrase);
        EXPECT_EQ(read.entries[k].file, list[k].file);
        EXPECT_EQ(read.entries[k].argument, list[k].argument);
        EXPECT_EQ(read.entries[k].mail, list[k].mail);
        EXPECT_EQ(read.entries[k].rtfFlag, list[k].rtfFlag);
    }
}

// Foreign or damaged files: never an overrun, never a huge allocation; what is whole is kept.
TEST(VoiceCommandFile, CountsAndLengthsOutsideTheLimitsAreRefused) {
    // One valid entry: phrase "abc", file "f", empty argument and mail, flag 1. That is 4+3 + 4+1
    // + 4 + 4 + 4 = 24 bytes.
    const std::string one = Int(3) + "abc" + Int(1) + "f" + Int(0) + Int(0) + Int(1);
    struct Case {
        const char* what;
        std::string bytes;
        VoiceListStatus status;
        size_t kept;
    };
    // Limits are checked before the bytes behind them: the huge count has no entries after it and
    // is still BadCount, not Truncated, and the too long field is refused although no text
    // follows. Entries read whole before the damage are kept, so a missing second entry leaves 1,
    // but an entry whose flag has one byte of four is dropped.
    const Case cases[] = {
        {"no count", "", VoiceListStatus::Truncated, 0},
        {"count cut", std::string("\x01\x00", 2), VoiceListStatus::Truncated, 0},
        {"negative count", Int(-1) + one, VoiceListStatus::BadCount, 0},
        {"count over 1000", Int(1001) + one, VoiceListStatus::BadCount, 0},
        {"huge count", Int(0x7FFFFFFF), VoiceListStatus::BadCount, 0},
        {"second entry missing", Int(2) + one, VoiceListStatus::Truncated, 1},
        {"text shorter than its length", Int(1) + Int(50) + "abc", VoiceListStatus::Truncated, 0},
        {"negative length", Int(2) + one + Int(-5), VoiceListStatus::FieldTooLong, 1},
        {"length over the field limit", Int(1) + Int(kMaxVoiceCommandField + 1), VoiceListStatus::FieldTooLong, 0},
        {"flag cut", Int(1) + Int(1) + "a" + Int(0) + Int(0) + Int(0) + "\x01", VoiceListStatus::Truncated, 0},
    };
    for (const Case& c : cases) {
        const VoiceListRead read = ParseVoiceCommands(c.bytes);
        EXPECT_EQ(read.status, c.status) << c.what;
        EXPECT_EQ(read.entries.size(), c.kept) << c.what;
        // Each refused status must have a message to show.
        EXPECT_FALSE(VoiceListProblem(read.status).empty()) << c.what;
    }
    // Exactly 1000 entries read.
    std::string full = Int(kMaxVoiceCommands);
    for (int k = 0; k < kMaxVoiceCommands; ++k)
        full += one.substr(0, one.size());
    // With the 1001 case above, this fixes the bound: the limit itself is still accepted.
    EXPECT_EQ(ParseVoiceCommands(full).entries.size(), size_t(kMaxVoiceCommands));
}

TEST(VoiceCommandFile, AFailedWriteLeavesTheFormerFileWhole) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("liste-Abr2-Reco.txt").toStdString();
    ASSERT_TRUE(WriteVoiceCommandFile(path, {{"courrier", "", "", "lea@example.org", 0}}));
    const std::string before = Slurp(path);
    // Fails the write at opening, writing and renaming in turn. Each time the call must return
    // false, give an error text and leave the former bytes in place.
    for (auto step : {platform::SafeWriteStep::Open, platform::SafeWriteStep::Write, platform::SafeWriteStep::Rename}) {
        platform::InjectSafeWriteFailure(step);
        std::string error;
        EXPECT_FALSE(WriteVoiceCommandFile(path, {}, &error));
        // The injected failure is not held by any object of this test, so it is set back to None
        // in every round, before the checks.
        platform::InjectSafeWriteFailure(platform::SafeWriteStep::None);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Slurp(path), before);
    }
    EXPECT_EQ(ReadVoiceCommandFile(dir.filePath("none").toStdString()).status, VoiceListStatus::Missing);
}

TEST(VoiceCommandEditor, SaveReplacesTheSamePhraseAppendsOthersAndRefusesBeyondTheLimit) {
    // StoreVoiceCommand returns the index of the entry it wrote, or -1 when it refuses and the
    // list stays as it was.
    std::vector<VoiceCommand> list;
    EXPECT_EQ(StoreVoiceCommand(list, {"musique", "", "", "", 0}), -1) << "a phrase alone saves nothing";
    EXPECT_EQ(StoreVoiceCommand(list, {"", "vlc", "", "", 0}), -1);
    EXPECT_EQ(StoreVoiceCommand(list, {"musique", "vlc", "", "", 0}), 0);
    // The same phrase takes over the entry at index 0 whole, flag included, and the list does not
    // grow.
    EXPECT_EQ(StoreVoiceCommand(list, {"musique", "totem", "x.ogg", "", 1}), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].file, "totem");
    EXPECT_EQ(list[0].rtfFlag, 1);
    EXPECT_EQ(StoreVoiceCommand(list, {"Musique", "vlc", "", "", 0}), 1) << "another letter case is another phrase";
    // The size in each phrase makes it unique, so the filling entries cannot match a phrase stored
    // by the test.
    while (list.size() < size_t(kMaxVoiceCommands))
        list.push_back({"p" + std::to_string(list.size()), "f", "", "", 0});
    EXPECT_EQ(StoreVoiceCommand(list, {"une de trop", "f", "", "", 0}), -1);
    EXPECT_EQ(StoreVoiceCommand(list, {"musique", "gnome-music", "", "", 0}), 0) << "a full list still takes changes";
    EXPECT_TRUE(RemoveVoiceCommand(list, 0));
    // The entries after the removed one move down, so an index held from before a removal no
    // longer points to the same command.
    EXPECT_EQ(list[0].phrase, "Musique");
    EXPECT_FALSE(RemoveVoiceCommand(list, -1));
    // The size is one past the last index, and is refused like -1.
    EXPECT_FALSE(RemoveVoiceCommand(list, int(list.size())));
}

} // namespace

namespace {

TEST(UserVoiceCommand, ThePhraseIsFoundWithoutCaseAndHyphensCountAsBlanks) {
    // The first two phrases differ only in case, which a search ignores though storing does not.
    // The spoken text matches both, and entry 0 is passed over because it names no file.
    const std::vector<VoiceCommand> list = {{"Ma Musique", "", "", "maman@example.org", 0},
                                            {"ma musique", "totem", "", "", 0},
                                            {"mes devoirs", "Quenmar", "/home/lea/devoirs.rtf", "", 0}};
    EXPECT_EQ(FindUserVoiceCommand("lance ma-musique", list), 1) << "an entry with only a mail is no program";
    EXPECT_EQ(FindUserVoiceCommand("ouvre MES DEVOIRS", list), 2);
    EXPECT_EQ(FindUserVoiceCommand("rien", list), -1);
    // Both entries have rtfFlag 0, so it is not the flag that tells them apart here, but the file
    // and its argument.
    EXPECT_FALSE(OpensInEditor(list[1]));
    EXPECT_TRUE(OpensInEditor(list[2]));
}

} // namespace
