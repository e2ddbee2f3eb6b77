/*
 * Tests how input files are opened under a size bound. OpenError tries each path twice, first with
 * ReadInputFile and then by constructing an InputFile, and returns "" only if both succeed,
 * otherwise the message of the first InputFileError thrown. The fixture makes a fresh folder for
 * each test with mkdtemp and removes it afterwards, so the names given to Path and Write cannot
 * clash between tests. Further tests read a large file through an InputFile used as a stream
 * buffer, check the FormatError that LoadLabelFormat raises for an oversized format file, and
 * check how SizeText names a bound.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/InputFile.h"
#include "engine/LabelFormat.h"

using namespace engine;

namespace {

class InputFiles : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "inputfile-XXXXXX";
        // mkdtemp fills in the XXXXXX of the pattern in place, which is why the pattern is a
        // mutable string that is stored afterwards; a null result means no folder exists.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    // The message of the error that opening path with the bound gives, or "" for none.
    static std::string OpenError(const std::string& path, std::uint64_t bound) {
        // If ReadInputFile throws, the InputFile constructor is never reached, so the message
        // returned is always the first refusal.
        try {
            ReadInputFile(path, bound);
            InputFile file(path, bound);
            return "";
        } catch (const InputFileError& error) {
            return error.what();
        }
    }

    std::filesystem::path folder_;
};

TEST_F(InputFiles, RefusesWhatIsNoRegularFileOrTooLarge) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(Path("folder"));
    std::filesystem::create_symlink(Write("target", "abc"), Path("link"));
    // 1025 bytes against the bound of 1024 used below; the 1024-byte "exact" file is expected to
    // be read, so a file exactly at the bound passes.
    const std::string large = Write("large", std::string(1025, 'x'));
    struct Case {
        const char* name;
        std::string path;
        std::string says;  // "" when the file is read
    };
    const Case cases[] = {
        {"RegularFileAtTheBound", Write("exact", std::string(1024, 'x')), ""},
        {"LinkToARegularFile", Path("link"), ""},
        {"OneByteOverTheBound", large, large + ": is larger than 1 KB"},
        {"Missing", Path("missing"), Path("missing") + ": does not exist"},
        {"Folder", Path("folder"), Path("folder") + ": is a folder, not a regular file"},
        // Opened without O_NONBLOCK, a FIFO without a writer would block here for ever.
        {"Fifo", Path("fifo"), Path("fifo") + ": is a FIFO, not a regular file"},
        {"EndlessDevice", "/dev/zero", "/dev/zero: is a device, not a regular file"},
    };
    for (const Case& c : cases) EXPECT_EQ(OpenError(c.path, 1024), c.says) << c.name;
}

TEST_F(InputFiles, ReadsTheWholeFileThroughItsBuffer) {
    std::string bytes;
    // 7 and 256 share no factor, so i * 7 cast to char runs through all 256 byte values, zero
    // included, in every 256 bytes.
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7);
    InputFile file(Write("data", bytes), kMaxDataFileBytes);
    // InputFile is read directly as a streambuf until the end, and every byte must come back in
    // order.
    const std::string read{std::istreambuf_iterator<char>(&file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(read, bytes);
}

TEST_F(InputFiles, FormatFileOverItsBoundIsReportedPlainly) {
    // The header line alone puts the file past kMaxFormatFileBytes.
    const std::string path =
        Write("big.fmt", "label width=70 height=37\n" + std::string(kMaxFormatFileBytes, '#'));
    try {
        LoadLabelFormat(path);
        FAIL() << "a format file over its bound was read";
    } catch (const FormatError& error) {
        // The size reason from the input file is appended after the name of the format file.
        EXPECT_EQ(std::string(error.what()),
                  "cannot read the format file " + path + ": is larger than 1 MB");
    }
}

// A bound is named in MB or KB only when it divides evenly: 64 << 20 is 67108864, which is exactly
// 64 MB, while 1500 is no multiple of 1024 and stays in bytes.
TEST(SizeText, NamesTheBoundAsAPersonWould) {
    EXPECT_EQ(SizeText(64u << 20), "64 MB");
    EXPECT_EQ(SizeText(1024), "1 KB");
    EXPECT_EQ(SizeText(1500), "1500 bytes");
}

}  // namespace
