// The writing aid's configuration file: 925 bytes with its markers, read back whole, shorter and damaged files,
// and a folder that cannot be written.
#include "engine_fixture.h"

#include "penwick/engine/writing_aid_config.h"
#include "platform/system/safe_file.h"

using namespace penwick;

namespace {

// Reads a 32-bit little-endian number, highest byte first: 7B 00 00 00 gives 123. The cast to
// unsigned char matters where char is signed, as a byte of 0x80 or more would otherwise spread
// ones over the upper bits. There is no range check: four bytes must exist from the given offset.
int IntAt(const std::string& bytes, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<int>(u);
}

// Settings that differ from the start values where the tests rely on it, so a field lost in
// writing or reading shows up as its start value.
WritingAidConfig Changed() {
    WritingAidConfig c;
    c.syllableColours = {1, 2, 3, 4, 5, 6};
    c.listTextColour = RgbColour(1, 2, 3);
    c.listBackColour = RgbColour(9, 8, 7);
    c.listFontFace = "Arial";
    c.listFontHeight = 300;
    c.editorFontFace = "DejaVu Sans";
    c.editorFontSize = 20;
    c.suggestionFontFace = "Liberation Serif";
    c.suggestionFontSize = 11;
    c.suggestionColour = RgbColour(10, 20, 30);
    c.limitFive = c.keypadChoice = c.hideNumbers = 1;
    // These go to 0 because spaceSelectsFirst starts at 1; a 1 here could not be told from a field
    // that was never read.
    c.spaceSelectsFirst = c.insertWithSpace = 0;
    c.inlineCompletion = c.useAbbreviations = c.addNewWords = c.spellCheckWhileTyping = c.listFollowsCaret = 1;
    c.noRepeatFirst = c.noRepeatList = 1;
    c.readTypedWord = c.readTypedCharacter = c.spelling = c.readSentence = c.followText = 1;
    // The positions are all different, so two of them swapped in the layout would break the
    // comparison.
    c.speedPosition = 14;
    c.spellingSpeedPosition = 3;
    c.volumePosition = 55;
    c.speechWindowColour = RgbColour(0, 200, 0);
    c.dictionaryOff = 1;
    c.voiceLine = 2;
    c.readSuggestionNumber = 1;
    c.keypadPlusReads = 1;
    return c;
}

} // namespace

using WritingAidConfiguration = EngineTest;

TEST_F(WritingAidConfiguration, FileHas925BytesWithItsMarkers) {
    const std::string bytes = EncodeConfiguration(Changed());
    // Must stop the test on failure, since the reads below go up to byte 924.
    ASSERT_EQ(bytes.size(), 925u);
    // Each marker takes four bytes before what it guards: 123 at 897 with one number after it, 124
    // at 905 with the voice line at 909, and 125 at 913 with two numbers that end the file at 925.
    EXPECT_EQ(IntAt(bytes, 897), 123);
    EXPECT_EQ(IntAt(bytes, 905), 124);
    EXPECT_EQ(IntAt(bytes, 913), 125);
    EXPECT_EQ(IntAt(bytes, 24), static_cast<int>(RgbColour(1, 2, 3)));
    // The length is given because a string built from the literal alone would stop at the NUL.
    EXPECT_EQ(bytes.substr(32, 6), std::string("Arial\0", 6));
    // The face fills 255 bytes from 32, so the height starts at 287. The fields are packed with no
    // padding to a multiple of four.
    EXPECT_EQ(IntAt(bytes, 287), 300);
    EXPECT_EQ(IntAt(bytes, 546), 20);
    EXPECT_EQ(IntAt(bytes, 825), 0);  // space takes the first suggestion
    EXPECT_EQ(IntAt(bytes, 881), 14); // global speed
    EXPECT_EQ(IntAt(bytes, 909), 2);  // voice line
    EXPECT_EQ(IntAt(bytes, 921), 1);
}

TEST_F(WritingAidConfiguration, WrittenFileReadsBackTheSameSettings) {
    const std::string path = AppFile("mes-reglages.cm");
    ASSERT_TRUE(WriteConfigurationFile(path, Changed()));
    EXPECT_EQ(std::filesystem::file_size(path), 925u);
    WritingAidConfig read;
    const ConfigurationReadResult r = ReadConfigurationFile(path, read);
    EXPECT_TRUE(r.opened && r.complete && r.marked1 && r.marked2 && r.marked3);
    EXPECT_TRUE(r.problem.empty());
    EXPECT_EQ(read, Changed());
}

TEST_F(WritingAidConfiguration, OlderShorterFileLeavesTheMarkedSettings) {
    const std::string full = EncodeConfiguration(Changed());
    WritingAidConfig read;
    // Moved off its start value of 0, so keeping the caller's setting can be told from resetting
    // it.
    read.voiceLine = 7;
    // 897 bytes end just before the first marker. Such a file still counts as complete, and only
    // the flags of the markers tell what was absent.
    const ConfigurationReadResult r = DecodeConfiguration(std::string_view(full).substr(0, 897), read);
    EXPECT_TRUE(r.complete);
    EXPECT_FALSE(r.marked1 || r.marked2 || r.marked3);
    EXPECT_EQ(read.volumePosition, 55);
    EXPECT_EQ(read.dictionaryOff, 0);
    EXPECT_EQ(read.voiceLine, 7);
    EXPECT_EQ(read.keypadPlusReads, 0);
}

TEST_F(WritingAidConfiguration, WrongMarkerSkipsOnlyItsField) {
    std::string bytes = EncodeConfiguration(Changed());
    // Byte 905 is the low byte of the marker, so it now reads as 99.
    bytes[905] = 99; // marker 124 damaged
    WritingAidConfig read;
    const ConfigurationReadResult r = DecodeConfiguration(bytes, read);
    EXPECT_TRUE(r.marked1 && !r.marked2 && r.marked3);
    // The offsets do not shift after a bad marker: the voice line is passed over with it, and 125
    // is still found at 913.
    EXPECT_EQ(read.dictionaryOff, 1);
    EXPECT_EQ(read.voiceLine, 0);
    EXPECT_EQ(read.keypadPlusReads, 1);
}

TEST_F(WritingAidConfiguration, TruncatedFileKeepsWhatItDoesNotReach) {
    const std::string full = EncodeConfiguration(Changed());
    WritingAidConfig read; // the start values
    // The file ends inside the editor font's face: the list font is read, the rest keeps its value.
    const ConfigurationReadResult r = DecodeConfiguration(std::string_view(full).substr(0, 400), read);
    EXPECT_TRUE(r.opened);
    EXPECT_FALSE(r.complete);
    EXPECT_FALSE(r.problem.empty());
    // The list font ends at 291 and the editor face would need bytes up to 546. The 109 bytes
    // present hold all of "DejaVu Sans", but a field cut short is not taken in part.
    EXPECT_EQ(read.listFontFace, "Arial");
    EXPECT_EQ(read.listFontHeight, 300);
    EXPECT_EQ(read.editorFontFace, "Comic Sans MS");
    EXPECT_EQ(read.spaceSelectsFirst, 1);
    WritingAidConfig none;
    EXPECT_FALSE(ReadConfigurationFile(AppFile("absent.cm"), none).opened);
    EXPECT_EQ(none, WritingAidConfig());
}

TEST_F(WritingAidConfiguration, FacesWithoutTheirNulAreCut) {
    std::string bytes = EncodeConfiguration(Changed());
    // The fill stops before 287, so the height that follows must still read as 300.
    std::fill(bytes.begin() + 32, bytes.begin() + 287, 'L');  // list face: 255 bytes without a NUL
    std::fill(bytes.begin() + 291, bytes.begin() + 546, 'E'); // editor face likewise
    WritingAidConfig read;
    DecodeConfiguration(bytes, read);
    // The two faces have different limits: 31 characters for the list, 254 for the editor, which
    // is its 255 bytes less the NUL.
    EXPECT_EQ(read.listFontFace, std::string(31, 'L'));
    EXPECT_EQ(read.editorFontFace, std::string(254, 'E'));
    EXPECT_EQ(read.listFontHeight, 300);
    // Written back, a long list face keeps 31 characters and every face its NUL.
    WritingAidConfig longFaces = Changed();
    longFaces.listFontFace = std::string(80, 'x');
    const std::string out = EncodeConfiguration(longFaces);
    EXPECT_EQ(out.substr(32, 32), std::string(31, 'x') + '\0');
}

TEST_F(WritingAidConfiguration, FailedWriteKeepsTheFormerFile) {
    const std::string path = AppFile("defautKSD.cm");
    ASSERT_TRUE(WriteConfigurationFile(path, Changed()));
    // Fails the next write at its opening step, after a good file already stands at the path.
    platform::InjectSafeWriteFailure(platform::SafeWriteStep::Open);
    std::string error;
    EXPECT_FALSE(WriteConfigurationFile(path, WritingAidConfig(), &error));
    // Cleared before anything else is written, so the failure does not reach other tests.
    platform::InjectSafeWriteFailure(platform::SafeWriteStep::None);
    EXPECT_FALSE(error.empty());
    WritingAidConfig read;
    ReadConfigurationFile(path, read);
    // The failed call was given the start values, so reading the changed ones proves the old
    // content is intact.
    EXPECT_EQ(read, Changed());
    // The default file is written to the user's configuration folder, never into the program folder.
    EXPECT_NE(DefaultConfigurationWritePath().find("/.config/Tellaro/"), std::string::npos);
}
