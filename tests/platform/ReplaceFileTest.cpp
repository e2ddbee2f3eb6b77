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

// A settings file kept elsewhere and linked beside the program: the save must
// reach the file the link names and leave the link a link.
TEST(ReplaceFileContents, WritesThroughSymbolicLinks) {
    const struct {
        const char* name;
        std::string linkTarget;  // as written into the link; relative to the folder
        std::string reached;     // the file that gets the bytes, relative to the folder
    } cases[] = {
        {"absolute", "<folder>shared/LabelPrint.INI", "shared/LabelPrint.INI"},
        {"relative", "shared/LabelPrint.INI", "shared/LabelPrint.INI"},
        {"link to a link", "second-link", "shared/LabelPrint.INI"},
        {"target not there yet", "shared/new.INI", "shared/new.INI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        fs::create_directory(folder.Path() + "shared");
        WriteFileBytes(folder.Path() + "shared/LabelPrint.INI", "old");
        fs::create_symlink("shared/LabelPrint.INI", folder.Path() + "second-link");
        std::string target = c.linkTarget;
        if (target.rfind("<folder>", 0) == 0) target = folder.Path() + target.substr(8);
        const std::string link = folder.Path() + "LabelPrint.INI";
        fs::create_symlink(target, link);

        EXPECT_EQ(ReplaceFileContents(link, "new"), std::nullopt);

        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(ReadFileBytes(folder.Path() + c.reached), "new");
        EXPECT_EQ(ReadFileBytes(link), "new");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path() + "shared"),
                                fs::directory_iterator()),
                  c.reached == "shared/new.INI" ? 2 : 1);
    }
}

// A system-wide install: the folder takes no new file from the user, the file
// itself is writable. The save rewrites it in place.
TEST(ReplaceFileContents, RewritesInPlaceWhenTheFolderTakesNoNewFile) {
    TempFolder folder;
    fs::create_directory(folder.Path() + "install");
    const std::string path = folder.Path() + "install/LabelPrint.INI";
    WriteFileBytes(path, "[SETUP]\r\nTitle=a much longer old title than the new one\r\n");
    ::chmod(path.c_str(), 0666);
    ::chmod((folder.Path() + "install").c_str(), 0555);

    const int status = RunUnprivileged(
        [&] { return ReplaceFileContents(path, "[SETUP]\r\nTitle=new\r\n") ? 1 : 0; });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFileBytes(path), "[SETUP]\r\nTitle=new\r\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, static_cast<fs::perms>(0666));
    EXPECT_EQ(
        std::distance(fs::directory_iterator(folder.Path() + "install"), fs::directory_iterator()),
        1);
}

}  // namespace
