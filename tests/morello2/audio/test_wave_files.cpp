// The WAV sample stores: the header a recording gets, the reader's format, seeks and place, and the files it
// refuses.
#include "audio_test_files.h"

#include "morello2/speech/audio_windows.h"
#include "morello2/speech/wave_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using audiotest::Header;
using audiotest::Pattern;
using audiotest::ReadBytes;
using audiotest::U32At;
using audiotest::WavBytes;
using audiotest::WriteBytes;

// Each test gets a fresh temporary folder, which goes away with everything in it when the fixture
// is destroyed. Path only joins strings and creates nothing, so a name with a missing parent
// folder stays a path that cannot be opened.
class WaveFiles : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_dir.path().toStdString() + "/" + name; }
    QTemporaryDir m_dir;
};

// Two ways of ending a recording must give the same file: an explicit Close, and destruction
// alone. The same 1000 bytes go in as one block, then as 600 + 400, so the header sizes have to be
// totals over the Write calls and not the size of the last one.
TEST_F(WaveFiles, ARecordingOfAThousandBytesGetsItsSizesInTheHeaderWhenClosedOrDestroyed) {
    const std::string data = Pattern(1000);
    {
        CWaveWriter writer(Path("closed.wav"));
        uint32_t n = 1000;
        writer.Write(data.data(), &n);
        EXPECT_TRUE(writer.Close());
        EXPECT_TRUE(writer.Close()); // a second close changes nothing
    }
    {
        // Close is not called here: the end of the block destroys the writer, and the sizes must
        // be in the header before the file is read back below.
        CWaveWriter writer(Path("dropped.wav"));
        uint32_t n = 600;
        writer.Write(data.data(), &n);
        n = 400;
        writer.Write(data.data() + 600, &n);
    }
    for (const char* name : {"closed.wav", "dropped.wav"}) {
        const std::string file = ReadBytes(Path(name));
        // 44 bytes of header and 1000 of samples.
        ASSERT_EQ(file.size(), 1044u) << name;
        EXPECT_EQ(file.substr(0, 4), "RIFF");
        // A RIFF size leaves out the tag and the size field themselves: 1044 - 8 = 1036.
        EXPECT_EQ(U32At(file, 4), 1036u) << name;
        EXPECT_EQ(U32At(file, 24), 44100u);
        // Bytes per second: 44100 frames of 2 channels at 2 bytes each, 44100 * 4 = 176400.
        EXPECT_EQ(U32At(file, 28), 176400u);
        EXPECT_EQ(U32At(file, 40), 1000u) << name;
        EXPECT_EQ(file.substr(44), data) << name;
    }
    // The format can be asked for before anything is written, and the caller never chose it: 44.1
    // kHz, 16 bits, stereo are the writer's own values.
    CWaveWriter writer(Path("other.wav"));
    uint32_t rate = 0;
    uint16_t bits = 0, channels = 0;
    writer.GetFormat(&rate, &bits, &channels);
    EXPECT_EQ(rate, 44100u);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(channels, 2);
}

TEST_F(WaveFiles, AWriterThatCannotCreateItsFileThrows) {
    EXPECT_THROW(CWaveWriter(Path("no/such/folder/x.wav")), WaveErrors::FileOperation);
}

TEST_F(WaveFiles, TheReaderGivesTheFormatSeeksWithinTheDataAndTellsItsPlace) {
    Header header;
    header.fmtSize = 18; // with the extra-size field: the data chunk is not at byte 36
    header.rate = 22050;
    header.bits = 8;
    header.channels = 1;
    const std::string data = Pattern(5000);
    WriteBytes(Path("a.wav"), WavBytes(header, data));
    CWaveReader reader(Path("a.wav"));
    uint32_t rate = 0;
    uint16_t bits = 0, channels = 0;
    reader.GetFormat(&rate, &bits, &channels);
    EXPECT_EQ(rate, 22050u);
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(channels, 1);
    // The first sample's place in the file: 12 bytes of RIFF header, 8 + 18 for the fmt chunk, 8
    // for the data chunk's tag and size. GetPosition counts from the start of the file, not of the
    // samples.
    const uint64_t start = 46;
    EXPECT_EQ(reader.GetPosition(), start);

    std::string got(100, '\0');
    uint32_t n = 100;
    reader.Read(got.data(), &n);
    EXPECT_EQ(n, 100u);
    EXPECT_EQ(got, data.substr(0, 100));
    EXPECT_EQ(reader.GetPosition(), start + 100);

    // With false the offset counts from the current place. From 146, -300 would land at -154, so
    // the reader stops at the first sample, 46, and still returns true.
    EXPECT_TRUE(reader.Seek(-300, false)); // not before the data
    EXPECT_EQ(reader.GetPosition(), start);
    // With true the offset counts from the first sample, so this goes to byte 4046 of the file.
    EXPECT_TRUE(reader.Seek(4000, true));
    // Read takes the wanted count and gives back the obtained one through the same variable, so it
    // is set again before each call.
    n = 100;
    reader.Read(got.data(), &n);
    EXPECT_EQ(got, data.substr(4000, 100));
    // The last read ended at 4146; the move is held to the end of the samples, 46 + 5000 = 5046.
    EXPECT_TRUE(reader.Seek(99999, false)); // not past the end
    EXPECT_EQ(reader.GetPosition(), start + 5000);
    EXPECT_TRUE(reader.Seek(99999, true));
    n = 100;
    reader.Read(got.data(), &n);
    // Reading at the end is no error: it gives a count of zero.
    EXPECT_EQ(n, 0u);

    reader.Close();
    // A closed reader has no place, and reports 0 instead of 46; a seek then returns false, even
    // to the first sample.
    EXPECT_EQ(reader.GetPosition(), 0u);
    EXPECT_FALSE(reader.Seek(0, true));
}

TEST_F(WaveFiles, FilesThatAreNotPlayableWaveFilesAreRefused) {
    const std::string data = Pattern(4000);
    // Each case starts from a default header and changes just what its name says, so a refusal can
    // be put down to that change.
    const auto with = [&](auto change) {
        Header h;
        change(h);
        return WavBytes(h, data);
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The cut cases are made from this whole file: 30 bytes end inside the fmt chunk, 36 end just
    // where the data chunk would begin, and 1000 bytes off the end leave fewer samples than the
    // header announces.
    const std::string good = WavBytes(Header{}, data);
    const std::vector<Case> cases = {
        {"a text file", "Bonjour, ceci n'est pas un son.\n"},
        {"an empty file", ""},
        {"a header cut short", good.substr(0, 30)},
        {"no data chunk", good.substr(0, 36)},
        {"not WAVE", with([](Header& h) { h.wave = "AVI "; })},
        {"zero channels", with([](Header& h) { h.channels = 0; })},
        {"three channels", with([](Header& h) { h.channels = 3; })},
        {"0 Hz", with([](Header& h) { h.rate = 0; })},
        {"4 kHz", with([](Header& h) { h.rate = 4000; })},
        {"384 kHz", with([](Header& h) { h.rate = 384000; })},
        {"32-bit float", with([](Header& h) {
             h.formatTag = 3;
             h.bits = 32;
         })},
        {"24 bits", with([](Header& h) { h.bits = 24; })},
        {"a 4 GB data size", with([](Header& h) { h.dataSize = 0xFFFFFFF0u; })},
        {"data cut short", good.substr(0, good.size() - 1000)},
    };
    for (const Case& c : cases) {
        WriteBytes(Path("bad.wav"), c.bytes);
        // The constructor itself must throw, so no reader on a bad file ever exists. The base
        // class is enough here; the exact type is checked below for two cases.
        EXPECT_THROW(CWaveReader reader(Path("bad.wav")), WaveErrors::Error) << c.what;
    }
    EXPECT_THROW(CWaveReader reader(Path("missing.wav")), WaveErrors::RiffDoesntMatch);
    // The text is longer than the 12 bytes of a RIFF header, so it is the missing tag that refuses
    // it and not a short read.
    WriteBytes(Path("text.wav"), "Bonjour\n and more than twelve bytes");
    EXPECT_THROW(CWaveReader reader(Path("text.wav")), WaveErrors::RiffDoesntMatch);
    // An odd-sized chunk's pad byte is no damage.
    Header mono8;
    // One byte per frame makes 1001 bytes a whole number of frames, so the odd length is the one
    // unusual thing about the file.
    mono8.channels = 1;
    mono8.bits = 8;
    WriteBytes(Path("odd.wav"), WavBytes(mono8, Pattern(1001)) + std::string(1, '\0'));
    EXPECT_NO_THROW(CWaveReader reader(Path("odd.wav")));
}

TEST(VoiceNoteNames, NotesAreNumberedOnFourDigits) {
    // Four digits are a minimum width filled with zeros: 7 becomes 0007, while 12345 keeps its
    // five digits and is not cut.
    EXPECT_EQ(VoiceNoteFileName(7), "0007.wav");
    EXPECT_EQ(VoiceNoteFileName(42), "0042.wav");
    EXPECT_EQ(VoiceNoteFileName(1234), "1234.wav");
    EXPECT_EQ(VoiceNoteFileName(0), "0000.wav");
    EXPECT_EQ(VoiceNoteFileName(12345), "12345.wav");
}

} // namespace
