// The checked whole-file reader: regular files within a bound are read; folders, pipes and big files are refused.
#include "platform/system/file_reader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads files of different kinds under a limit of 1000 bytes and checks the bytes, the size and
// the error that come back. The fixture owns a temporary folder, and its helpers build paths and
// write files there. A refusal comes as an error value with no bytes, never as part of the
// content.
class FileReaderTest : public ::testing::Test {
protected:
    std::filesystem::path In(const char* name) const {
        return std::filesystem::path(folder.path().toStdString()) / name;
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete before it is read.
    void Write(const char* name, const std::string& bytes) const { std::ofstream(In(name), std::ios::binary) << bytes; }
    QTemporaryDir folder;
};

TEST_F(FileReaderTest, ARegularFileIsReadWhole) {
    // The explicit length carries the string past the NUL inside it.
    const std::string bytes("{\\rtf1 texte\0avec un z\xE9ro}", 25);
    Write("a.rtf", bytes);
    const platform::FileRead read = platform::ReadWholeFile(In("a.rtf"), 1000);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.bytes, bytes);
    EXPECT_EQ(read.size, bytes.size());
    Write("empty", "");
    // An empty file is a successful read, not an error.
    EXPECT_TRUE(platform::ReadWholeFile(In("empty"), 1000).ok());
}

TEST_F(FileReaderTest, WhatIsNotARegularFileWithinTheBoundIsRefused) {
    std::filesystem::create_directory(In("folder"));
    ASSERT_EQ(::mkfifo(In("pipe").c_str(), 0600), 0);
    Write("big", std::string(1001, 'x'));
    // The limit is inclusive: 1000 bytes are read, 1001 are refused.
    Write("bound", std::string(1000, 'x'));
    struct Case {
        const char* name;
        platform::ReadError error;
    };
    // The pipe has no writer: a plain open would wait for ever, so this case also shows nothing blocks.
    for (const Case& c :
         {Case{"folder", platform::ReadError::NotRegularFile}, Case{"pipe", platform::ReadError::NotRegularFile},
          Case{"missing", platform::ReadError::Missing}, Case{"big", platform::ReadError::TooBig}}) {
        const platform::FileRead read = platform::ReadWholeFile(In(c.name), 1000);
        EXPECT_EQ(read.error, c.error) << c.name;
        EXPECT_TRUE(read.bytes.empty()) << c.name;
    }
    // A file that is too big still reports its real size, although no bytes are returned.
    EXPECT_EQ(platform::ReadWholeFile(In("big"), 1000).size, 1001u);
    EXPECT_TRUE(platform::ReadWholeFile(In("bound"), 1000).ok());
}

TEST_F(FileReaderTest, AFileThatCannotBeOpenedIsUnreadable) {
    // Permissions do not stop root, so the refusal could not be seen there.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    Write("secret", "x");
    std::filesystem::permissions(In("secret"), std::filesystem::perms::none);
    EXPECT_EQ(platform::ReadWholeFile(In("secret"), 1000).error, platform::ReadError::Unreadable);
}

} // namespace
