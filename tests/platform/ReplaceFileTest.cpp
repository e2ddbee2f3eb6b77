#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/ReplaceFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(ReplaceFileContents, ReplacesWholeAndKeepsAPrivateFilePrivate) {
    TempFolder folder;
    const std::string path = folder.Path() + "main.udl";
    WriteFileBytes(path, "old password");
    ::chmod(path.c_str(), 0600);

    EXPECT_EQ(ReplaceFileContents(path, "new"), std::nullopt);

    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

// An installed program's settings file is a link into a folder its operators
// may write to; the link must survive a save, also before the file exists.
TEST(ReplaceFileContents, ReplacesTheFileBehindALinkAndKeepsTheLink) {
    TempFolder folder;
    fs::create_directory(folder.Path() + "program");
    fs::create_directory(folder.Path() + "settings");
    const std::string link = folder.Path() + "program/LabelPrint.INI";
    const std::string file = folder.Path() + "settings/LabelPrint.INI";
    fs::create_symlink("../settings/LabelPrint.INI", link);

    for (const char* bytes : {"[SETUP]\r\nTitle=A\r\n", "[SETUP]\r\nTitle=B\r\n"}) {
        EXPECT_EQ(ReplaceFileContents(link, bytes), std::nullopt);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(ReadFileBytes(file), bytes);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path() + "settings"),
                                fs::directory_iterator()),
                  1);
    }
}

TEST(ReplaceFileContents, FailureSaysWhyAndLeavesNothingBehind) {
    TempFolder folder;
    const std::string path = folder.Path() + "LabelPrint.INI";
    WriteFileBytes(path, "[SETUP]\r\n");
    fs::create_directory(folder.Path() + "DATA");

    // A folder cannot be replaced by a file.
    const auto failure = ReplaceFileContents(folder.Path() + "DATA", "x");
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->empty());
    EXPECT_TRUE(fs::is_directory(folder.Path() + "DATA"));

    const auto missing = ReplaceFileContents(folder.Path() + "no/such/file", "x");
    EXPECT_TRUE(missing.has_value());

    EXPECT_EQ(ReadFileBytes(path), "[SETUP]\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
}

}  // namespace
