/*
 * Exercises ReadDataLinkFile, WriteDataLinkFile and SecretsOf against real files in a temporary
 * folder made for each test. Reading covers UTF-16LE with a byte-order mark and UTF-8 with or
 * without one, the header line, the quoting rules of the init string, and the size cap
 * kMaxDataLinkFileBytes. Each fault must name its kind and the path but never the password.
 * Writing must produce UTF-16 that reads back field for field, replace an existing file, leave
 * only that one file in the folder, and fail without leaving a file when the folder is missing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "orders/DataLinkFile.h"

namespace {

namespace fs = std::filesystem;

// A little-endian UTF-16 file as the Windows editor writes it (ASCII content only).
std::string Utf16File(const std::string& ascii) {
    // Each byte is followed by a zero byte, which is UTF-16LE only for ASCII input: "ab" gives FF
    // FE 61 00 62 00.
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Grows the text with newlines to exactly size bytes; a longer text would be cut instead, so
// callers pass short texts.
std::string Padded(std::string text, std::size_t size) {
    text.resize(size, '\n');
    return text;
}

class DataLinkFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder is named after the running test so tests don't share files. It is removed
        // first, so leftovers from an aborted run can't change a result.
        folder_ =
            fs::temp_directory_path() /
            ("udl-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Always writes the same main.udl, overwriting earlier content, and returns its path for the
    // reader.
    std::string Write(const std::string& bytes) {
        const std::string path = (folder_ / "main.udl").string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path folder_;
};

struct ReadCase {
    const char* name;
    std::string bytes;
    DataLink expected;
};

// Keys match without regard to case ("provider", "data source", "[OLEDB]"). A key with no field of
// its own, such as Persist Security Info, lands in OtherProperties in file order. The quoted
// Extended Properties value keeps its inner ";".
TEST_F(DataLinkFileTest, ReadsEveryFieldOfBothEncodings) {
    const std::string windowsLine =
        "Provider=MSDASQL.1;Password=s3cret;Persist Security Info=True;User ID=ann;"
        "Extended Properties=\"DSN=orders;PWD=s3cret\";Initial Catalog=erp";
    const DataLink windowsLink{"MSDASQL.1",
                               "",
                               "DSN=orders;PWD=s3cret",
                               "ann",
                               "s3cret",
                               "erp",
                               {{"Persist Security Info", "True"}}};
    // Quotes can be single or double; a doubled double quote inside one stands for one quote, and
    // 'a;b.sqlite' keeps its ";". In the million-semicolon case the empty pairs are skipped, and
    // "Data Source=a=b" splits only at its first "=".
    const ReadCase cases[] = {
        {"utf16_crlf",
         Utf16File("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n" +
                   windowsLine + "\r\n"),
         windowsLink},
        {"utf8_lf", "[oledb]\n; comment\n" + windowsLine + "\n", windowsLink},
        {"utf8_bom_chinese_path",
         "\xEF\xBB\xBF[OLEDB]\r\n; comment\r\nprovider=SQLite;data source=資料/出貨.sqlite\r\n",
         DataLink{"SQLite", "資料/出貨.sqlite", "", "", "", "", {}}},
        {"single_quotes_and_doubled_quotes",
         "[oledb]\n; c\nProvider='SQLite';Data Source='a;b.sqlite';Mode=\"say \"\"hi\"\"\";X=1\n",
         DataLink{"SQLite", "a;b.sqlite", "", "", "", "", {{"Mode", "say \"hi\""}, {"X", "1"}}}},
        {"exactly_one_megabyte", Padded("[oledb]\n; c\nProvider=SQLite\n", kMaxDataLinkFileBytes),
         DataLink{"SQLite", "", "", "", "", "", {}}},
        // Read in one pass; a search ahead from every ";" took seconds here.
        {"a_million_semicolons",
         "[oledb]\n; c\nProvider=SQLite" + std::string(1000000, ';') + "Data Source=a=b\n",
         DataLink{"SQLite", "a=b", "", "", "", "", {}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // exactly_one_megabyte has a size equal to the cap and must still read, so the cap is
        // inclusive.
        ASSERT_LE(c.bytes.size(), kMaxDataLinkFileBytes);
        const DataLink link = ReadDataLinkFile(Write(c.bytes));
        EXPECT_EQ(link.Provider, c.expected.Provider);
        EXPECT_EQ(link.DataSource, c.expected.DataSource);
        EXPECT_EQ(link.ExtendedProperties, c.expected.ExtendedProperties);
        EXPECT_EQ(link.UserId, c.expected.UserId);
        EXPECT_EQ(link.Password, c.expected.Password);
        EXPECT_EQ(link.InitialCatalog, c.expected.InitialCatalog);
        EXPECT_EQ(link.OtherProperties, c.expected.OtherProperties);
    }
}

// Folder, FIFO and /dev/zero cases need the reader to reject anything but a regular file before
// reading: a FIFO without a writer or an endless device would otherwise hang the read.
TEST_F(DataLinkFileTest, FaultsNameTheirKindAndNeverThePassword) {
    enum class Kind { Missing, Bytes, Folder, Fifo, Device };
    struct Case {
        const char* name;
        Kind kind;
        std::string bytes;
        std::string expectedFragment;
    };
    // A file without the [oledb] header, in either encoding, must fail as "not a data link file"
    // without echoing the password it holds.
    const std::string garbage16 = Utf16File("Provider=SQLite;Password=s3cret\r\n");
    const std::string head = "[oledb]\r\n; comment\r\n";
    const Case cases[] = {
        {"missing", Kind::Missing, "", "找不到資料連結檔"},
        {"empty", Kind::Bytes, "", "資料連結檔是空的"},
        {"utf16_bom_only", Kind::Bytes, "\xFF\xFE", "資料連結檔是空的"},
        {"utf16_without_header", Kind::Bytes, garbage16, "不是資料連結檔"},
        {"utf8_without_header", Kind::Bytes, "Provider=SQLite;Password=s3cret\n", "不是資料連結檔"},
        {"binary", Kind::Bytes, std::string("\x89PNG\r\n\x1A\n\0Password=s3cret", 24),
         "不是資料連結檔"},
        {"header_only", Kind::Bytes, "[oledb]\r\n; Password=s3cret\r\n", "沒有連線字串"},
        {"quote_left_open_swallows_the_password", Kind::Bytes,
         head + "Provider=\"Foo;Password=s3cret\r\n", "Provider 的值少了結尾的引號"},
        {"password_quote_left_open", Kind::Bytes,
         head + "Provider=SQLite;Password='s3cret;Data Source=a.sqlite\r\n",
         "Password 的值少了結尾的引號"},
        {"folder", Kind::Folder, "", "資料連結檔不是一般檔案"},
        {"fifo", Kind::Fifo, "", "資料連結檔不是一般檔案"},
        {"endless_device", Kind::Device, "", "資料連結檔不是一般檔案"},
        {"over_one_megabyte", Kind::Bytes,
         head + "Provider=SQLite;Password=s3cret\r\n" + std::string(kMaxDataLinkFileBytes, '\n'),
         "資料連結檔太大 (超過 1 MB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The path is reset each time because the Device case replaces it with /dev/zero.
        // remove_all clears whatever the last case left, whether file, folder or FIFO.
        std::string path = (folder_ / "main.udl").string();
        fs::remove_all(path);
        switch (c.kind) {
            case Kind::Missing:
                break;
            case Kind::Bytes:
                Write(c.bytes);
                break;
            case Kind::Folder:
                fs::create_directory(path);
                break;
            case Kind::Fifo:
                // No writer ever opens this FIFO.
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                break;
            case Kind::Device:
                path = "/dev/zero";
                break;
        }
        try {
            ReadDataLinkFile(path);
            ADD_FAILURE() << "no error";
        } catch (const DataLinkFileError& error) {
            const std::string what = error.what();
            EXPECT_NE(what.find(c.expectedFragment), std::string::npos) << what;
            // The path in the message must be the one passed in, so the Device case expects
            // /dev/zero.
            EXPECT_NE(what.find(path), std::string::npos) << what;
            EXPECT_EQ(what.find("s3cret"), std::string::npos) << what;
        }
    }
}

// The values hold a blank, ";", a double quote and Chinese text, so the writer has to quote and
// encode them to read back equal. Writing over "old content" checks that an existing file is
// replaced.
TEST_F(DataLinkFileTest, WritesUtf16ThatReadsBackTheSame) {
    const DataLink link{"SQLite",
                        "出貨 資料;2024.sqlite",
                        "",
                        "王小明",
                        "p\"w;d",
                        "",
                        {{"Mode", "Read"}, {"Persist Security Info", "False"}}};
    const std::string path = (folder_ / "main.udl").string();
    Write("old content");
    WriteDataLinkFile(path, link);

    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_GE(bytes.size(), 16u);
    // "[oledb]\r\n" in UTF-16 is 2 + 9 × 2 = 20 bytes; the first 16 are the mark and "[oledb]", so
    // the check holds however the writer ends its lines.
    EXPECT_EQ(bytes.substr(0, 16), Utf16File("[oledb]\r\n").substr(0, 16));
    // Exactly one entry: no temporary or backup file may remain beside main.udl.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);

    const DataLink back = ReadDataLinkFile(path);
    EXPECT_EQ(back.Provider, link.Provider);
    EXPECT_EQ(back.DataSource, link.DataSource);
    EXPECT_EQ(back.UserId, link.UserId);
    EXPECT_EQ(back.Password, link.Password);
    EXPECT_EQ(back.OtherProperties, link.OtherProperties);
}

// The parent folder does not exist; the write must throw DataLinkFileError and create nothing.
TEST_F(DataLinkFileTest, WriteIntoMissingFolderFailsAndLeavesNothing) {
    const std::string path = (folder_ / "no-such-folder" / "main.udl").string();
    EXPECT_THROW(WriteDataLinkFile(path, DataLink{"SQLite", "a.sqlite", "", "", "", "", {}}),
                 DataLinkFileError);
    EXPECT_FALSE(fs::exists(path));
}

TEST(DataLinkSecrets, AreThePasswordAndTheOdbcPassword) {
    const DataLink link{"MSDASQL", "", "DSN=x;PWD=odbcpw", "ann", "udlpw", "", {}};
    // The order matters: the Password field comes first, then the PWD value from inside Extended
    // Properties.
    EXPECT_EQ(SecretsOf(link), (std::vector<std::string>{"udlpw", "odbcpw"}));
}

}  // namespace
