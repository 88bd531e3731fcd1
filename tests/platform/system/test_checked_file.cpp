// The checked opener: whatever stands in a file's place, an open comes back at once, and only a regular file is
// ever written or read; a program's own log or lock finds a pipe or a folder moved aside.
#include "platform/system/checked_file.h"
#include "support/hostile_inputs.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <string>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Puts things that are not regular files where a file is expected and checks what the opener does
// in each mode. Without the request to move things aside, the open is refused with a reason and
// the folder stays as it was; with it, the obstacle is renamed and a fresh file takes its place.
// The fixture gives each test its own temporary folder, and the helper below counts the renamed
// entries in it.
class CheckedFileTest : public ::testing::Test {
protected:
    fs::path Folder() const { return fs::path(m_dir.path().toStdString()); }
    QTemporaryDir m_dir;
};

// Counts entries whose name starts with the given name and ".aside-"; rfind from position 0
// matches at the start of the name only.
std::size_t AsideCount(const fs::path& folder, const std::string& name) {
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(name + ".aside-", 0) == 0) ++n;
    return n;
}

} // namespace

TEST_F(CheckedFileTest, NothingButARegularFileIsOpenedAndNothingWaits) {
    const fs::path path = Folder() / "debug.txt";
    // Read goes before the writing modes, so it meets the dangling link while the file that link
    // names does not exist yet.
    const CheckedMode modes[] = {CheckedMode::Read, CheckedMode::Truncate, CheckedMode::Append};
    for (const hostile::NotAFile kind : hostile::kNotALockFile) {
        for (const CheckedMode mode : modes) {
            SCOPED_TRACE(std::string(hostile::Name(kind)) + " mode " + std::to_string(static_cast<int>(mode)));
            hostile::Make(path, kind);
            CheckedFile file;
            // Opening a pipe that has no other end can block, so the open runs under a time limit
            // and a hang becomes a test failure.
            ASSERT_TRUE(hostile::ReturnsInTime([&] { file = OpenChecked(path, mode); }, path));
            if (kind == hostile::NotAFile::Dangling && mode != CheckedMode::Read) {
                // A link to nowhere is followed as any link: the file it names is made, and it is a regular file.
                EXPECT_TRUE(file.IsOpen());
                continue;
            }
            EXPECT_FALSE(file.IsOpen());
            EXPECT_EQ(file.Refusal(),
                      kind == hostile::NotAFile::Dangling ? OpenRefusal::Missing : OpenRefusal::NotRegularFile)
                << RefusalText(file);
            EXPECT_EQ(AsideCount(Folder(), "debug.txt"), 0u) << "nothing is moved unless asked";
        }
        std::error_code ignored;
        // A file made through the dangling link is removed once all modes of that kind are done,
        // so it does not stay for the next kind.
        fs::remove(Folder() / "debug.txt.absent", ignored);
    }
}

TEST_F(CheckedFileTest, AProgramsOwnFileFindsWhatStoodThereMovedAside) {
    const fs::path path = Folder() / "debug.txt";
    for (const hostile::NotAFile kind : hostile::kNotALockFile) {
        SCOPED_TRACE(hostile::Name(kind));
        // Entries set aside for the kind before would otherwise be counted again, and the count of
        // one below would fail.
        for (const auto& entry : fs::directory_iterator(Folder()))
            fs::remove_all(entry.path());
        hostile::Make(path, kind);
        CheckedFile file;
        ASSERT_TRUE(hostile::ReturnsInTime([&] { file = OpenChecked(path, CheckedMode::Truncate, true); }, path));
        ASSERT_TRUE(file.IsOpen()) << RefusalText(file);
        EXPECT_TRUE(file.Write("Start\n"));
        file.Close();
        // symlink_status does not follow links, so a link still standing there would not pass for
        // a regular file.
        EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::regular);
        EXPECT_EQ(hostile::Slurp(path), "Start\n");
        // Here the dangling link is moved aside too, whereas without the request a writing mode
        // follows it.
        ASSERT_FALSE(file.MovedAside().empty());
        EXPECT_EQ(AsideCount(Folder(), "debug.txt"), 1u);
        // The folder is moved whole, with its content still inside.
        if (kind == hostile::NotAFile::Folder) {
            EXPECT_TRUE(fs::is_directory(file.MovedAside() / "dedans"));
        }
        if (kind == hostile::NotAFile::Pipe) {
            EXPECT_TRUE(fs::is_fifo(file.MovedAside()));
        }
        // The next open finds the file it made.
        CheckedFile again = OpenChecked(path, CheckedMode::Append, true);
        EXPECT_TRUE(again.IsOpen());
        EXPECT_TRUE(again.MovedAside().empty());
    }
}

TEST_F(CheckedFileTest, ModesKeepOrEmptyOrRefuseWhatIsThere) {
    const fs::path path = Folder() / "liste.txt";
    hostile::Spit(path, "avant\n");
    {
        // The inner block ends the file's life before the content is read back.
        CheckedFile file = OpenChecked(path, CheckedMode::Append);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_TRUE(file.Write("apres\n"));
    }
    EXPECT_EQ(hostile::Slurp(path), "avant\napres\n");
    // CreateNew refuses a file that exists and leaves its bytes alone, as the next read confirms.
    EXPECT_EQ(OpenChecked(path, CheckedMode::CreateNew).Refusal(), OpenRefusal::Exists);
    EXPECT_EQ(hostile::Slurp(path), "avant\napres\n");
    {
        // The stdio form hands back a plain stream that the caller closes. Truncate drops the 12
        // bytes already there, so only "neuf" remains.
        std::FILE* stream = OpenCheckedStdio(path, CheckedMode::Truncate);
        ASSERT_NE(stream, nullptr);
        std::fputs("neuf", stream);
        std::fclose(stream);
    }
    EXPECT_EQ(hostile::Slurp(path), "neuf");
    EXPECT_EQ(OpenChecked(Folder() / "absent", CheckedMode::Read).Refusal(), OpenRefusal::Missing);
    EXPECT_TRUE(OpenChecked(Folder() / "nouveau", CheckedMode::CreateNew).IsOpen());
}
