// WAV files: the header as written and completed, chunks walked on reading, bad files refused.
#include "platform/audio/pcm_converter.h"
#include "platform/audio/wav_file.h"
#include "support/hostile_inputs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace platform::audio;

namespace {

std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() / ("tellaro-wav-" + std::to_string(getpid()) + "-" + name);
}

std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

uint32_t U32(const std::string& s, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

uint16_t U16(const std::string& s, size_t at) {
    uint16_t v = 0;
    std::memcpy(&v, s.data() + at, 2);
    return v;
}

void Put32(std::string& s, uint32_t v) {
    s.append(reinterpret_cast<const char*>(&v), 4);
}
void Put16(std::string& s, uint16_t v) {
    s.append(reinterpret_cast<const char*>(&v), 2);
}

} // namespace

TEST(WavFile, WriterCompletesTheHeaderOnClose) {
    const auto path = TempFile("writer.wav");
    {
        WavWriter writer;
        ASSERT_TRUE(writer.Open(path, {16000, 16, 2}));
        const std::vector<char> data(1000, 1);
        ASSERT_TRUE(writer.Write(data.data(), data.size()));
        // Destroyed without Close: the destructor completes the header.
    }
    const std::string file = Contents(path);
    ASSERT_EQ(file.size(), 1044u);
    EXPECT_EQ(file.substr(0, 4), "RIFF");
    EXPECT_EQ(U32(file, 4), 1036u);
    EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(file, 16), 16u);
    EXPECT_EQ(U16(file, 20), 1);
    EXPECT_EQ(U16(file, 22), 2);
    EXPECT_EQ(U32(file, 24), 16000u);
    EXPECT_EQ(U32(file, 28), 64000u);
    EXPECT_EQ(U16(file, 32), 4);
    EXPECT_EQ(U16(file, 34), 16);
    EXPECT_EQ(file.substr(36, 4), "data");
    EXPECT_EQ(U32(file, 40), 1000u);
    std::filesystem::remove(path);
}

// A recording over a former one that fails on the way (a full disk) keeps the former recording whole.
TEST(WavFile, AFailedRecordingKeepsTheFormerFile) {
    const auto path = TempFile("former.wav");
    ASSERT_TRUE(WriteWavFile(path, {16000, 16, 1}, std::string(100, 'a').data(), 100));
    const std::string former = Contents(path);
    {
        WavWriter writer;
        ASSERT_TRUE(writer.Open(path, {16000, 16, 1}));
        ASSERT_TRUE(writer.Write(std::string(50, 'b').data(), 50));
        EXPECT_EQ(Contents(path), former) << "the new recording shows only once whole";
        platform::InjectSafeWriteFailure(platform::SafeWriteStep::Write);
        EXPECT_FALSE(writer.Write(std::string(50, 'c').data(), 50));
        platform::InjectSafeWriteFailure(platform::SafeWriteStep::None);
        EXPECT_FALSE(writer.Close());
        EXPECT_NE(writer.Error().find("No space left"), std::string::npos) << writer.Error();
    }
    EXPECT_EQ(Contents(path), former);
    std::filesystem::remove(path);
}

TEST(WavFile, ReaderWalksChunksAndRefusesWhatIsNoPcmWav) {
    // An 18-byte format chunk and a LIST chunk before the data.
    std::string file = "RIFF";
    Put32(file, 0);
    file += "WAVEfmt ";
    Put32(file, 18);
    Put16(file, 1);
    Put16(file, 1);
    Put32(file, 22050);
    Put32(file, 44100);
    Put16(file, 2);
    Put16(file, 16);
    Put16(file, 0);
    file += "LIST";
    Put32(file, 5);
    file += "abcde";
    file.push_back('\0'); // padding to an even size
    file += "data";
    Put32(file, 8);
    file += "12345678";
    const auto path = TempFile("chunks.wav");
    std::ofstream(path, std::ios::binary) << file;
    const auto wav = ReadWavFile(path);
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->format, (WaveFormat{22050, 16, 1}));
    EXPECT_EQ(std::string(wav->data.begin(), wav->data.end()), "12345678");

    // A data size larger than the file holds is cut to what is there.
    std::string truncated = file.substr(0, file.size() - 4);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << truncated;
    ASSERT_TRUE(ReadWavFile(path).has_value());
    EXPECT_EQ(ReadWavFile(path)->data.size(), 4u);

    const struct {
        std::string contents;
        const char* error;
    } bad[] = {
        {"hello, this is a text file with a .wav name", "not a RIFF file"},
        {std::string("RIFF\0\0\0\0AVI ", 12), "not a WAVE file"},
        {std::string("RIFF\0\0\0\0WAVE", 12), "no format chunk"},
    };
    for (const auto& b : bad) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << b.contents;
        WavReader reader;
        EXPECT_FALSE(reader.Open(path));
        EXPECT_EQ(reader.Error(), b.error);
    }
    std::filesystem::remove(path);
}

// Every cut, flipped and foreign form of a small recording, with its sizes set to 0, -1 and huge: refused or read
// within the file, never a crash; a folder, a pipe or an unreadable file in its place is refused at once.
TEST(WavFile, DamagedForeignAndNoFilesAreRefusedOrReadWithinTheFile) {
    std::string good = "RIFF";
    Put32(good, 44);
    good += "WAVEfmt ";
    Put32(good, 16);
    Put16(good, 1);
    Put16(good, 1);
    Put32(good, 22050);
    Put32(good, 44100);
    Put16(good, 2);
    Put16(good, 16);
    good += "data";
    Put32(good, 8);
    good += "12345678";
    const auto path = TempFile("hostile.wav");
    // The RIFF size, the format chunk's size, the channels, the bits, the data size.
    for (const hostile::Variant& v : hostile::All(good, {4, 16, 20, 32, 40}, 11, 300)) {
        SCOPED_TRACE(v.name);
        hostile::Spit(path, v.bytes);
        if (const auto wav = ReadWavFile(path)) {
            EXPECT_LE(wav->data.size(), v.bytes.size());
            EXPECT_TRUE(wav->format.IsValid());
        }
    }
    for (hostile::NotAFile kind : {hostile::NotAFile::Folder, hostile::NotAFile::Pipe, hostile::NotAFile::Unreadable,
                                   hostile::NotAFile::Dangling, hostile::NotAFile::Loop}) {
        SCOPED_TRACE(hostile::Name(kind));
        hostile::Make(path, kind);
        WavReader reader;
        EXPECT_TRUE(hostile::ReturnsInTime([&] { EXPECT_FALSE(reader.Open(path)); }, path));
        // A link to nothing cannot be opened; one to a file whose read fails opens, and its first read fails.
        const char* expected = kind == hostile::NotAFile::Dangling     ? "cannot open the file"
                               : kind == hostile::NotAFile::Unreadable ? "cannot read the file"
                                                                       : "not a regular file";
        EXPECT_EQ(reader.Error(), expected);
    }
    std::filesystem::remove_all(path);
}

TEST(PcmConverter, KeepsTheDurationAndTheLevel) {
    std::vector<int16_t> constant(22050, 1000);
    PcmConverter converter(22050, {16000, 16, 2});
    std::vector<char> out;
    // In chunks, as a synthesiser delivers it.
    for (size_t i = 0; i < constant.size(); i += 1102)
        converter.Convert(constant.data() + i, std::min<size_t>(1102, constant.size() - i), out);
    const size_t frames = out.size() / 4;
    EXPECT_NEAR(static_cast<double>(frames), 16000.0, 16.0);
    for (size_t i = 0; i < out.size(); i += 2) {
        int16_t sample = 0;
        std::memcpy(&sample, out.data() + i, 2);
        ASSERT_EQ(sample, 1000) << i;
    }
    PcmConverter eight(8000, {8000, 8, 1});
    std::vector<char> bytes;
    const int16_t samples[] = {0, 32767, -32768};
    eight.Convert(samples, 3, bytes);
    ASSERT_EQ(bytes.size(), 3u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 128);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 255);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 0);
}
