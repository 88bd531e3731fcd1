// The project settings file and the kinds of files the editor opens.
#include "penwick/documents/project_file.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectFile, HoldsEveryFieldAsALittleEndianIntegerInOrder) {
    penwick::ProjectSettings s;
    s.syllableColours = {0x0000FF, 0xFF0000, 0x00FF00, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    s.followText = 1;
    s.ratePosition = 8;
    s.voiceIndex = 1;
    s.suggestionListLayout = 5;
    for (int j = 1; j <= penwick::kComplexSoundCount; ++j) {
        s.soundStored[j] = 1;
        s.soundChecked[j] = j % 2;
    }
    const std::vector<char> bytes = penwick::WriteProjectSettings(s);
    ASSERT_EQ(bytes.size(), static_cast<size_t>((16 + 2 * penwick::kComplexSoundCount) * 4));
    EXPECT_EQ(bytes[0], char(0xFF));
    EXPECT_EQ(bytes[4 * 9], char(1));  // "Suivi du texte"
    EXPECT_EQ(bytes[4 * 10], char(8)); // the rate slider
    EXPECT_EQ(bytes[4 * 15], char(5)); // the list layout
    EXPECT_EQ(bytes[4 * 16], char(1)); // sound 1: its state, then its box
    EXPECT_EQ(bytes[4 * 17], char(1));
    EXPECT_EQ(bytes[4 * 19], char(0)); // sound 2's box
    penwick::ProjectSettings read;
    EXPECT_EQ(penwick::ReadProjectSettings(bytes, read), 16 + 2 * penwick::kComplexSoundCount);
    EXPECT_EQ(penwick::WriteProjectSettings(read), bytes);
}

TEST(ProjectFile, AShortFileLeavesTheMissingFieldsAsTheyWere) {
    penwick::ProjectSettings s;
    s.volumePosition = 42;
    std::vector<char> bytes = penwick::WriteProjectSettings(s);
    bytes.resize(4 * 12 + 2); // up to the letter pause, and half a field
    penwick::ProjectSettings read;
    read.volumePosition = 77;
    EXPECT_EQ(penwick::ReadProjectSettings(bytes, read), 12);
    EXPECT_EQ(read.volumePosition, 77);
}

TEST(ProjectFile, TheTextOfAProjectIsItsNameWithRtfAppended) {
    EXPECT_EQ(penwick::ProjectTextPath("/d/x.cm"), "/d/x.cm.rtf");
}

TEST(ImportKinds, TheLastThreeCharactersDecideInEitherCase) {
    EXPECT_EQ(penwick::ImportKindOf("document.PDF"), penwick::ImportKind::Pdf);
    EXPECT_EQ(penwick::ImportKindOf("notes.RtF"), penwick::ImportKind::Rtf);
    EXPECT_EQ(penwick::ImportKindOf("lettre.txt"), penwick::ImportKind::Text);
    EXPECT_EQ(penwick::ImportKindOf("x"), penwick::ImportKind::Text);
}

} // namespace
