/*
 * Drives the label print run end to end in a fresh temporary folder per test, with a shell script
 * standing where the print engine is expected. The fixture makes a work folder the current folder,
 * because the run writes DATA.TXT there and starts the engine in it. The script records its
 * arguments, its working folder and the DATA.TXT it found, and WaitForEngine collects them. Tests
 * compare the DATA.TXT bytes, the ordered host events and the number of launch requests. They
 * cover worked examples, left-out records, write and launch failures, argument conversion,
 * batch-mode waiting and the label limit.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <variant>

#include "LabelTestSupport.h"
#include "labels/LabelDataFile.h"
#include "labels/LabelJob.h"
#include "labels/LaunchPrintEngine.h"
#include "labels/PreviewJob.h"
#include "labels/PrintRun.h"
#include "labels/ProcessEngineLauncher.h"
#include "settings/AppSettings.h"

namespace fs = std::filesystem;

namespace {

// Stands in for the print engine: records its arguments (NUL-terminated), its
// working folder and the DATA.TXT it found there, then marks the call done.
constexpr const char* kEngineScript = R"(#!/bin/sh
dir=$(dirname "$0")
for a in "$@"; do printf '%s\0' "$a"; done > "$dir/args.part"
pwd -P > "$dir/wd.part"
cat DATA.TXT > "$dir/data.part" 2>/dev/null
mv "$dir/args.part" "$dir/args"
mv "$dir/wd.part" "$dir/wd"
mv "$dir/data.part" "$dir/data"
: > "$dir/done"
)";

// Reads in binary so CR LF pairs and code page 950 bytes come back unchanged; a file that cannot
// be opened yields an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Binary mode keeps CR LF exact, and any earlier content of the file is truncated.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// What one engine start left behind; all fields stay empty when the engine did not finish within
// the wait.
struct EngineCall {
    std::vector<std::string> arguments;  // UTF-8, as the engine received them
    std::string workingFolder;
    std::string dataSeen;
};

// The real launcher, with a note of every request.
class NotingLauncher : public EngineLauncher {
  public:
    EngineOutcome Start(const EngineCommand& command,
                        const std::string& workingDirectory) override {
        // Counts before delegating, so a request that the real launcher then fails to start still
        // counts; EngineCannotStart expects exactly one.
        ++requests;
        return real.Start(command, workingDirectory);
    }
    ProcessEngineLauncher real;
    int requests = 0;
};

const std::string D1 = "D1-2401-01";
const std::string D2 = "D2-2401-02";

// P1 has 30 + 20 = 50 pieces on one date code with a minimum of 25, giving one line of 2 labels.
// P2 has 250 pieces with a minimum of 100, giving 2 labels of 100 and 1 of 50. That makes 5
// labels, plus a separator after each group when GapLabel is set.
std::vector<RowSpec> WorkedExampleRows() {
    return {{"V1", "P1", "N1", "30", D1, "25"},
            {"V1", "P1", "N1", "20", D1, "25"},
            {"V1", "P2", "N2", "250", D2, "100"}};
}

class PrintRunTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's with a unique name, so tests running side by side never share
        // DATA.TXT or the engine's marker files.
        char pattern[] = "/tmp/labels-printrun-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        appDir_ = root_ / "app";
        workDir_ = root_ / "work";
        fs::create_directories(appDir_);
        fs::create_directories(workDir_);
        WriteFile(appDir_ / "MPRINT.EXE", kEngineScript);
        fs::permissions(appDir_ / "MPRINT.EXE",
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        savedFolder_ = fs::current_path();
        // The run writes DATA.TXT in the current folder and starts the engine there, so the tests'
        // relative "DATA.TXT" paths point into the work folder.
        fs::current_path(workDir_);
        // AppDir keeps its trailing slash; the launch failure text shows it joined straight to
        // MPRINT.EXE.
        settings_.AppDir = appDir_.string() + "/";
        settings_.SFormat = "/fmt/small.fmt";
        settings_.SPrinter = "queue-small";
    }

    void TearDown() override {
        // Restores the folder first and gives the owner full rights on the work folder, which
        // ReadOnlyFolder takes away, so remove_all can delete it. Errors are ignored because
        // RemovedFolder may leave nothing to restore.
        fs::current_path(savedFolder_);
        std::error_code ignored;
        fs::permissions(workDir_, fs::perms::owner_all, ignored);
        fs::remove_all(root_, ignored);
    }

    // Row numbers in the built list start at 1; the result is PrintRun's own, using the fixture's
    // host, settings, target and counting launcher.
    bool Run(const std::vector<RowSpec>& rows) {
        const OrderList list = MakeList(rows);
        return PrintRun(host_, settings_, list, target_, launcher_);
    }

    // Waits for the engine started by the last run.
    EngineCall WaitForEngine() {
        // Polls every 20 ms for up to 20 seconds for the marker the script writes last. The script
        // moves its other files into place before the marker, so they are complete once it
        // appears.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(appDir_ / "done") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EngineCall call;
        // On timeout an empty call is returned, so the caller's comparisons fail instead of the
        // test hanging.
        if (!fs::exists(appDir_ / "done")) return call;
        std::string args = ReadFile(appDir_ / "args");
        // NUL terminators keep empty arguments and ones with blanks or quotes apart; "a\0\0b\0"
        // gives "a", "" and "b".
        for (std::size_t start = 0, end; (end = args.find('\0', start)) != std::string::npos;
             start = end + 1) {
            call.arguments.push_back(args.substr(start, end - start));
        }
        call.workingFolder = ReadFile(appDir_ / "wd");
        // Drops the newline pwd prints; pwd -P resolves links, matching fs::canonical in the
        // tests.
        if (!call.workingFolder.empty()) call.workingFolder.pop_back();
        call.dataSeen = ReadFile(appDir_ / "data");
        // Removing the marker makes a later wait in the same test block until the next start,
        // instead of returning at once.
        fs::remove(appDir_ / "done");
        return call;
    }

    // Sorted, so comparisons do not depend on directory order; used to prove no temporary file
    // stays behind.
    std::vector<std::string> WorkFolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(workDir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The six host events of a run that writes its labels and starts the engine without trouble,
    // in order.
    std::vector<std::string> ProgressOnly(int labels) const {
        return {
            "B|printing",     "T| 列印資料整理中...", "P|共 " + std::to_string(labels) + " 張標籤",
            "T| 開始列印...", "T| 列印完成!",         "B|idle"};
    }

    fs::path root_, appDir_, workDir_, savedFolder_;
    AppSettings settings_;
    PrintTarget target_;
    RecordingHost host_;
    NotingLauncher launcher_;
};

// gap and last set GapLabel and LastLabel, labels is the expected count line, and data holds the
// exact DATA.TXT bytes.
struct WorkedCase {
    std::string name;
    bool gap;
    bool last;
    int labels;
    std::string data;
};

void PrintTo(const WorkedCase& c, std::ostream* os) { *os << c.name; }

class WorkedExample : public PrintRunTest, public testing::WithParamInterface<WorkedCase> {};

TEST_P(WorkedExample, DataFileBytesAndEngineCall) {
    settings_.GapLabel = GetParam().gap;
    settings_.LastLabel = GetParam().last;

    Run(WorkedExampleRows());

    // DATA.TXT is complete when PrintRun returns, before the engine has been waited for.
    EXPECT_EQ(ReadFile("DATA.TXT"), GetParam().data);
    EXPECT_EQ(host_.events, ProgressOnly(GetParam().labels));
    const EngineCall call = WaitForEngine();
    EXPECT_EQ(call.arguments,
              (std::vector<std::string>{"/fmt/small.fmt", "DATA.TXT", "queue-small"}));
    EXPECT_EQ(call.workingFolder, fs::canonical(workDir_).string());
    EXPECT_EQ(call.dataSeen, GetParam().data);
    // Only DATA.TXT remains, so no temporary file from writing it is left behind.
    EXPECT_EQ(WorkFolderEntries(), std::vector<std::string>{"DATA.TXT"});
}

// With GapLabel the count is 2 + 1 separator + 2 + 1 + 1 separator = 7. With LastLabel as well,
// the partial label of 50 is printed twice, so its count goes from 1 to 2 and the total to 8.
// Without gaps it is 2 + 2 + 1 = 5.
INSTANTIATE_TEST_SUITE_P(
    Run, WorkedExample,
    testing::Values(WorkedCase{"GapLabel", true, false, 7,
                               "P1;N1;25;D1-2401-01;;2;P1V1D1-2401-01;V1\r\n"
                               "FEED ONE SPACE LABEL;;;;;1;;\r\n"
                               "P2;N2;100;D2-2401-02;;2;P2V1D2-2401-02;V1\r\n"
                               "P2;N2;50;D2-2401-02;;1;P2V1D2-2401-02;V1\r\n"
                               "FEED ONE SPACE LABEL;;;;;1;;\r\n"},
                    WorkedCase{"GapLabelAndLastLabel", true, true, 8,
                               "P1;N1;25;D1-2401-01;;2;P1V1D1-2401-01;V1\r\n"
                               "FEED ONE SPACE LABEL;;;;;1;;\r\n"
                               "P2;N2;100;D2-2401-02;;2;P2V1D2-2401-02;V1\r\n"
                               "P2;N2;50;D2-2401-02;;2;P2V1D2-2401-02;V1\r\n"
                               "FEED ONE SPACE LABEL;;;;;1;;\r\n"},
                    WorkedCase{"NoGapLabel", false, false, 5,
                               "P1;N1;25;D1-2401-01;;2;P1V1D1-2401-01;V1\r\n"
                               "P2;N2;100;D2-2401-02;;2;P2V1D2-2401-02;V1\r\n"
                               "P2;N2;50;D2-2401-02;;1;P2V1D2-2401-02;V1\r\n"}),
    [](const testing::TestParamInfo<WorkedCase>& info) { return info.param.name; });

TEST_F(PrintRunTest, NoTickedRowsLeaveAnEmptyFileAndStillStartTheEngine) {
    // An earlier file must be replaced by an empty one, not left as it was, when no row is ticked.
    WriteFile("DATA.TXT", "P9;old;;;;1;;\r\n");
    // An empty printer still reaches the engine, as an empty third argument.
    settings_.SPrinter = "";
    std::vector<RowSpec> rows = WorkedExampleRows();
    for (RowSpec& row : rows) row.checked = false;

    Run(rows);

    EXPECT_TRUE(fs::exists("DATA.TXT"));
    EXPECT_EQ(fs::file_size("DATA.TXT"), 0u);
    // With no records the count line reads 0, yet the run still goes through its start and done
    // steps.
    EXPECT_EQ(host_.events, ProgressOnly(0));
    EXPECT_EQ(WaitForEngine().arguments,
              (std::vector<std::string>{"/fmt/small.fmt", "DATA.TXT", ""}));
}

TEST_F(PrintRunTest, SecondRunLeavesNoLineOfTheFirst) {
    settings_.GapLabel = true;
    Run(WorkedExampleRows());
    // Collects the first start so its marker cannot satisfy the second wait.
    WaitForEngine();
    host_.events.clear();

    Run({{"V1", "P3", "N3", "5", D1, "10"}});

    // Only P3 remains: 5 pieces under a minimum of 10 make one label of 5, padded to " 5",
    // followed by its separator. No line of the first run survives.
    EXPECT_EQ(ReadFile("DATA.TXT"),
              "P3;N3; 5;D1-2401-01;;1;P3V1D1-2401-01;V1\r\nFEED ONE SPACE LABEL;;;;;1;;\r\n");
    EXPECT_EQ(host_.events, ProgressOnly(2));
    WaitForEngine();
    EXPECT_EQ(WorkFolderEntries(), std::vector<std::string>{"DATA.TXT"});
}

TEST_F(PrintRunTest, AnEngineStillReadingTheLastJobKeepsItsFile) {
    WriteFile("DATA.TXT", "LAST JOB\r\n");
    // A reader opened on the old file keeps seeing the old bytes after the run, which holds only
    // if the new DATA.TXT replaces the old file instead of rewriting it in place.
    std::ifstream stillReading("DATA.TXT", std::ios::binary);

    Run({{"V1", "P3", "N3", "12", D1, "12"}});

    std::ostringstream seen;
    seen << stillReading.rdbuf();
    EXPECT_EQ(seen.str(), "LAST JOB\r\n");
    EXPECT_EQ(ReadFile("DATA.TXT"), "P3;N3;12;D1-2401-01;;1;P3V1D1-2401-01;V1\r\n");
    WaitForEngine();
}

TEST_F(PrintRunTest, NoLabelSizeChosenDoesNothingElse) {
    // With no label size the run shows one message and stops, before writing or asking for a
    // launch.
    host_.size = std::nullopt;

    Run(WorkedExampleRows());

    EXPECT_EQ(host_.events, std::vector<std::string>{"M|請選擇大,中,小標籤列印!"});
    EXPECT_FALSE(fs::exists("DATA.TXT"));
    EXPECT_EQ(launcher_.requests, 0);
}

struct UnstartableCase {
    std::string name;
    // Spoils the engine's place in AppDir.
    void (*spoil)(const fs::path& engine);
};

void PrintTo(const UnstartableCase& c, std::ostream* os) { *os << c.name; }

class EngineCannotStart : public PrintRunTest,
                          public testing::WithParamInterface<UnstartableCase> {};

TEST_P(EngineCannotStart, ReasonFollowsThePathInPlaceOfDone) {
    // Spoils the engine after SetUp wrote it, so DATA.TXT is still written but the start fails.
    GetParam().spoil(appDir_ / "MPRINT.EXE");

    EXPECT_FALSE(Run(WorkedExampleRows()));

    // Four progress events, then the reason in place of the done line, then idle.
    ASSERT_EQ(host_.events.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(host_.events.begin(), host_.events.begin() + 4),
              (std::vector<std::string>{"B|printing", "T| 列印資料整理中...", "P|共 5 張標籤",
                                        "T| 開始列印..."}));
    const std::string prefix = "T| 列印引擎無法啟動: " + appDir_.string() + "/MPRINT.EXE: ";
    EXPECT_EQ(host_.events[4].substr(0, prefix.size()), prefix);
    // The launcher's reason text must follow the path; 3 is only a floor on its length.
    EXPECT_GT(host_.events[4].size(), prefix.size() + 3) << host_.events[4];
    EXPECT_EQ(host_.events[5], "B|idle");
    EXPECT_EQ(launcher_.requests, 1);
    // The data file was written before the launch was tried and stays as written.
    EXPECT_EQ(ReadFile("DATA.TXT"),
              "P1;N1;25;D1-2401-01;;2;P1V1D1-2401-01;V1\r\n"
              "P2;N2;100;D2-2401-02;;2;P2V1D2-2401-02;V1\r\n"
              "P2;N2;50;D2-2401-02;;1;P2V1D2-2401-02;V1\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Run, EngineCannotStart,
    testing::Values(UnstartableCase{"Missing", [](const fs::path& engine) { fs::remove(engine); }},
                    UnstartableCase{"NotExecutable",
                                    [](const fs::path& engine) {
                                        // Read and write rights for the owner only, with no
                                        // execute right for anyone.
                                        fs::permissions(
                                            engine, fs::perms::owner_read | fs::perms::owner_write);
                                    }},
                    UnstartableCase{"AFolder",
                                    [](const fs::path& engine) {
                                        // A folder under the engine's name cannot be started
                                        // either.
                                        fs::remove(engine);
                                        fs::create_directory(engine);
                                    }}),
    [](const testing::TestParamInfo<UnstartableCase>& info) { return info.param.name; });

TEST_F(PrintRunTest, MulQuantityNotAWholeNumberLeavesDataFileAsItWas) {
    WriteFile("DATA.TXT", "LAST JOB\r\n");

    // The MUL row's quantity text "4 50" is not a strict whole number. The run throws
    // MulQuantityError while gathering records, so DATA.TXT is never touched and no launch is
    // requested. The host still receives the idle event before the exception leaves.
    EXPECT_THROW(Run({{"V1", "P1", "N1", "10", D1, "10"},
                      {"V1", "P2", "N2", "4 50", "MUL", "10", true, D1 + "*450"}}),
                 MulQuantityError);

    EXPECT_EQ(host_.events,
              (std::vector<std::string>{"B|printing", "T| 列印資料整理中...", "B|idle"}));
    EXPECT_EQ(ReadFile("DATA.TXT"), "LAST JOB\r\n");
    EXPECT_EQ(WorkFolderEntries(), std::vector<std::string>{"DATA.TXT"});
    EXPECT_EQ(launcher_.requests, 0);
}

// A record line of the given total length, CR LF included.
RowSpec RowWithLineLength(std::size_t length, const std::string& part) {
    // The name is padded with 'n' so the whole line comes to exactly length bytes; callers pass
    // lengths above the fixed part.
    RowSpec row{"V1", part, "", "10", D1, "10"};
    // Mirrors LabelLine's layout for the two-digit quantity 10: part, name, 10, date code, an
    // empty RoHS mark, 1 label, a key of part, vendor and date code, then vendor.
    const std::string withoutName = part + ";;10;" + D1 + ";;1;" + part + "V1" + D1 + ";V1\r\n";
    row.name = std::string(length - withoutName.size(), 'n');
    return row;
}

TEST_F(PrintRunTest, RecordsTooLongOrWithLineBreaksAreReportedAndLeftOut) {
    // 255 bytes is the longest line kept and 256 is reported as too long. CR LF inside a name, or
    // a bare LF inside a date code, is reported as a line break. Each report names the 1-based row
    // and the part, and reported rows add nothing to the count.
    Run({RowWithLineLength(255, "P1"),
         RowWithLineLength(256, "P2"),
         {"V1", "P3", "N3\r\nX", "10", D1, "10"},
         {"V1", "P4", "N4", "10", D1, "10"},
         {"V1", "P5", "N5", "10", "D1-2401\n01", "10"}});

    const std::string written = ReadFile("DATA.TXT");
    EXPECT_EQ(written, "P1;" + RowWithLineLength(255, "P1").name +
                           ";10;D1-2401-01;;1;P1V1D1-2401-01;V1\r\n"
                           "P4;N4;10;D1-2401-01;;1;P4V1D1-2401-01;V1\r\n");
    // The first line's LF sits at index 254, so that line is 255 bytes including CR LF.
    EXPECT_EQ(written.find('\n'), 254u);
    EXPECT_EQ(host_.events, (std::vector<std::string>{
                                "B|printing", "T| 列印資料整理中...", "P|(2)P2 標籤資料過長!",
                                "P|(3)P3 標籤資料含換行字元!", "P|(5)P5 標籤資料含換行字元!",
                                "P|共 2 張標籤", "T| 開始列印...", "T| 列印完成!", "B|idle"}));
    WaitForEngine();
}

TEST_F(PrintRunTest, SeparatorFollowsOnlyDateCodesWithWrittenRecords) {
    settings_.GapLabel = true;

    // The too-long P2 record writes neither its line nor a separator, so each written record is
    // followed by exactly one separator.
    Run({{"V1", "P1", "N1", "10", D1, "10"},
         RowWithLineLength(256, "P2"),
         {"V1", "P3", "N3", "10", D1, "10"}});

    EXPECT_EQ(ReadFile("DATA.TXT"),
              "P1;N1;10;D1-2401-01;;1;P1V1D1-2401-01;V1\r\n"
              "FEED ONE SPACE LABEL;;;;;1;;\r\n"
              "P3;N3;10;D1-2401-01;;1;P3V1D1-2401-01;V1\r\n"
              "FEED ONE SPACE LABEL;;;;;1;;\r\n");
    WaitForEngine();
}

// The preview keeps in memory exactly the lines Print then writes, with the same
// fault lines in the log, and writes nothing and starts nothing itself.
TEST_F(PrintRunTest, PreviewHoldsWhatPrintWritesWithTheSameLog) {
    settings_.GapLabel = true;
    // The count is 7. P1's 50 pieces give 2 labels plus a separator, P2 and P3 are left out, and
    // P4's 250 pieces give 2 + 1 labels plus a separator.
    const std::vector<RowSpec> rows = {{"V1", "P1", "N1", "30", D1, "25"},
                                       {"V1", "P1", "N1", "20", D1, "25"},
                                       RowWithLineLength(256, "P2"),
                                       {"V1", "P3", "N3\r\nX", "10", D2, "10"},
                                       {"V1", "P4", "N4", "250", D2, "100"}};
    const OrderList list = MakeList(rows);

    // The preview also sets the target's format for the chosen size, here the small one.
    const std::optional<PreviewJob> job = PreviewRun(host_, settings_, list, target_);
    ASSERT_TRUE(job.has_value());
    const std::vector<std::string> previewEvents = host_.events;
    EXPECT_TRUE(WorkFolderEntries().empty());
    EXPECT_EQ(launcher_.requests, 0);
    EXPECT_EQ(target_.CurrentFormat, "/fmt/small.fmt");

    host_.events.clear();
    Run(rows);
    std::string lines;
    // Joining the preview's lines with CR LF must give the written file byte for byte.
    for (const std::string& line : job->lines) lines += line + "\r\n";
    EXPECT_EQ(lines, ReadFile("DATA.TXT"));
    EXPECT_EQ(job->labelCount, 7);
    std::vector<std::string> printEvents = host_.events;
    // The preview log differs from the print log only by the two launch lines.
    std::erase(printEvents, "T| 開始列印...");
    std::erase(printEvents, "T| 列印完成!");
    EXPECT_EQ(previewEvents, printEvents);
    // P2 is the third row of the list, so its report reads (3).
    EXPECT_EQ(previewEvents[2], "P|(3)P2 標籤資料過長!");
    WaitForEngine();
}

TEST_F(PrintRunTest, PreviewWithoutLabelSizeDoesWhatPrintDoes) {
    host_.size = std::nullopt;
    const OrderList list = MakeList(WorkedExampleRows());

    EXPECT_FALSE(PreviewRun(host_, settings_, list, target_).has_value());
    EXPECT_EQ(host_.events, std::vector<std::string>{"M|請選擇大,中,小標籤列印!"});
}

struct WriteFailure {
    std::string name;
    // Makes the current folder unusable for DATA.TXT; returns the folder to run in.
    fs::path (*spoil)(const fs::path& workDir);
};

void PrintTo(const WriteFailure& c, std::ostream* os) { *os << c.name; }

// Takes away write rights so that making DATA.TXT or its temporary file fails; a probe file shows
// whether this user is really held to those rights.
fs::path ReadOnlyFolder(const fs::path& workDir) {
    fs::permissions(workDir, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path probe = workDir / "probe";
    if (!std::ofstream(probe)) return workDir;
    // Privileged users write anywhere; sysfs refuses new files even to them.
    fs::remove(probe);
    // When the probe could be written, the test runs in /sys instead.
    return "/sys";
}

// Leaves the process inside a folder that no longer exists. The returned path is gone, so the
// test's exists check leaves the current folder as it is.
fs::path RemovedFolder(const fs::path& workDir) {
    const fs::path gone = workDir / "gone";
    fs::create_directory(gone);
    fs::current_path(gone);
    fs::remove(gone);
    return gone;
}

fs::path DataFileIsAFolder(const fs::path& workDir) {
    // A non-empty folder named DATA.TXT, which no file can be renamed over.
    fs::create_directory(workDir / "DATA.TXT");
    WriteFile(workDir / "DATA.TXT" / "keep", "x");
    return workDir;
}

class DataFileCannotBeWritten : public PrintRunTest,
                                public testing::WithParamInterface<WriteFailure> {};

TEST_P(DataFileCannotBeWritten, ReasonIsLoggedAndNoEngineStarts) {
    const fs::path folder = GetParam().spoil(workDir_);
    // Moves only into a folder that exists; for RemovedFolder the process already sits in the
    // deleted one.
    if (fs::exists(folder)) fs::current_path(folder);

    Run(WorkedExampleRows());

    // The label count comes before the rename, when the temporary file could be made.
    ASSERT_GE(host_.events.size(), 4u);
    EXPECT_EQ(host_.events[0], "B|printing");
    EXPECT_EQ(host_.events[1], "T| 列印資料整理中...");
    // The reason is always the event just before idle. Whether the count line comes before it
    // depends on how far the write got.
    const std::string& failure = host_.events[host_.events.size() - 2];
    const std::string prefix = "T| DATA.TXT 無法寫入: ";
    EXPECT_EQ(failure.substr(0, prefix.size()), prefix);
    // 10 is only a floor on the length of the reason text after the prefix.
    EXPECT_GT(failure.size(), prefix.size() + 10) << failure;
    EXPECT_EQ(host_.events.back(), "B|idle");
    EXPECT_EQ(launcher_.requests, 0);
    // Back in the work folder with full rights again, checks that no temporary file of the failed
    // write remains.
    fs::current_path(workDir_);
    fs::permissions(workDir_, fs::perms::owner_all);
    const std::vector<std::string> leftBehind = WorkFolderEntries();
    for (const std::string& name : leftBehind) EXPECT_EQ(name.find(".tmp"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Run, DataFileCannotBeWritten,
                         testing::Values(WriteFailure{"ReadOnlyFolder", ReadOnlyFolder},
                                         WriteFailure{"RemovedFolder", RemovedFolder},
                                         WriteFailure{"DataFileIsAFolder", DataFileIsAFolder}),
                         [](const testing::TestParamInfo<WriteFailure>& info) {
                             return info.param.name;
                         });

struct LineCase {
    std::string name;
    LabelRecord record;
    std::string line;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LabelLineCase : public testing::TestWithParam<LineCase> {};

// LabelLine writes eight semicolon-separated fields and CR LF. Quantities under 10 get one leading
// space and larger ones appear in full. Text fields are copied byte for byte, with no quoting of
// semicolons.
TEST_P(LabelLineCase, Bytes) { EXPECT_EQ(LabelLine(GetParam().record), GetParam().line); }

INSTANTIATE_TEST_SUITE_P(
    Format, LabelLineCase,
    testing::Values(LineCase{"OneDigitQuantityGetsASpace",
                             {"P-7", "RES 1K", 5, "D", "", 3, "P-7V01D", "V01"},
                             "P-7;RES 1K; 5;D;;3;P-7V01D;V01\r\n"},
                    LineCase{"LongerQuantitiesInFull",
                             {"P", "N", 150, "D", "/fmt/Rohs.bmp", 12, "K", "V"},
                             "P;N;150;D;/fmt/Rohs.bmp;12;K;V\r\n"},
                    LineCase{"SemicolonInNameIsWrittenUnchanged",
                             {"P", "A;B", 12, "D", "", 1, "K", "V"},
                             "P;A;B;12;D;;1;K;V\r\n"},
                    LineCase{
                        "CodePage950BytesUnchanged",
                        {Cp("料號"), Cp("電阻 1K"), 25, "D", "", 2, Cp("料號") + "V1D", "V1"},
                        "\xAE\xC6\xB8\xB9;\xB9\x71\xAA\xFD 1K;25;D;;2;\xAE\xC6\xB8\xB9V1D;V1\r\n"}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(SeparatorLine, Bytes) { EXPECT_EQ(SeparatorLine(), "FEED ONE SPACE LABEL;;;;;1;;\r\n"); }

struct ArgumentCase {
    std::string name;
    std::string format;   // UTF-8
    std::string printer;  // UTF-8
};

void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

class EngineArguments : public PrintRunTest, public testing::WithParamInterface<ArgumentCase> {};

TEST_P(EngineArguments, ArriveUnchangedAsOneArgumentEach) {
    // The target holds code page 950 bytes, as the settings do; the engine must receive the same
    // text in UTF-8.
    target_.CurrentFormat = Cp(GetParam().format);
    target_.CurrentPrinter = Cp(GetParam().printer);

    // PrintEngineCommand yields either a command or a reason; every value here converts, so a
    // command is expected.
    const auto command = PrintEngineCommand(settings_.AppDir, target_);
    ASSERT_TRUE(std::holds_alternative<EngineCommand>(command));
    // Launching alone writes no DATA.TXT, which is why the work folder must stay empty.
    EXPECT_TRUE(LaunchPrintEngine(launcher_, std::get<EngineCommand>(command)).started);

    const EngineCall call = WaitForEngine();
    // Each value arrives as exactly one argument, with its quotes, blanks, semicolons and command
    // text intact.
    EXPECT_EQ(call.arguments,
              (std::vector<std::string>{GetParam().format, "DATA.TXT", GetParam().printer}));
    EXPECT_EQ(call.workingFolder, fs::canonical(workDir_).string());
    EXPECT_EQ(WorkFolderEntries(), std::vector<std::string>{});
    // None of the command text inside the values was run, so no file named pwned appears in either
    // folder.
    EXPECT_FALSE(fs::exists(appDir_ / "pwned"));
}

INSTANTIATE_TEST_SUITE_P(
    Launch, EngineArguments,
    testing::Values(ArgumentCase{"Plain", "/fmt/small.fmt", "queue-small"},
                    ArgumentCase{"EmptyPrinter", "small.fmt", ""},
                    ArgumentCase{"QuotesAndBlanks", "/fmt/my \"big\" label.fmt",
                                 "Office \"A\" 'B'"},
                    ArgumentCase{"SemicolonAndCommandText", "/fmt/a;touch pwned.fmt",
                                 "$(touch pwned) `touch pwned` && touch pwned"},
                    ArgumentCase{"TraditionalChinese", "/標籤/小標籤.fmt", "倉庫 標籤機"}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

struct UnconvertibleCase {
    std::string name;
    std::string format;   // code page 950 bytes, as the settings file may hold them
    std::string printer;  // likewise
    std::string reason;
};

void PrintTo(const UnconvertibleCase& c, std::ostream* os) { *os << c.name; }

class UnconvertibleArguments : public PrintRunTest,
                               public testing::WithParamInterface<UnconvertibleCase> {};

TEST_P(UnconvertibleArguments, AreFoundBeforeDataFileIsReplaced) {
    // Earlier data that must survive the failed run.
    WriteFile("DATA.TXT", "LAST JOB\r\n");
    settings_.SFormat = GetParam().format;
    settings_.SPrinter = GetParam().printer;

    // Conversion is checked before DATA.TXT is replaced and before any launch request is made.
    EXPECT_FALSE(Run(WorkedExampleRows()));

    EXPECT_EQ(host_.events,
              (std::vector<std::string>{"B|printing", "T| 列印資料整理中...",
                                        "T| 列印引擎無法啟動: " + GetParam().reason, "B|idle"}));
    EXPECT_EQ(ReadFile("DATA.TXT"), "LAST JOB\r\n");
    EXPECT_EQ(WorkFolderEntries(), std::vector<std::string>{"DATA.TXT"});
    EXPECT_EQ(launcher_.requests, 0);
}

// Byte positions count from zero. The first unconvertible byte follows the five bytes of "/fmt/"
// at 5, follows "queue" at 5, and the NUL follows "/fmt/a" at 6. The NUL case uses a length-taking
// string constructor so that the bytes after the NUL are kept.
INSTANTIATE_TEST_SUITE_P(
    Run, UnconvertibleArguments,
    testing::Values(
        // "出貨" saved as UTF-8 by another editor.
        UnconvertibleCase{"Utf8BytesInFormatPath", "/fmt/\xE5\x87\xBA\xE8\xB2\xA8.fmt", "queue",
                          "格式檔 含無效字元 (位元組 5)"},
        UnconvertibleCase{"TruncatedCharacterInPrinter", "/fmt/small.fmt", "queue\xA4",
                          "印表機 含無效字元 (位元組 5)"},
        UnconvertibleCase{"NulCutsTheFormatPathShort", std::string("/fmt/a\0b.fmt", 13), "queue",
                          "格式檔 含 NUL 字元 (位元組 6)"}),
    [](const testing::TestParamInfo<UnconvertibleCase>& info) { return info.param.name; });

// Stands in for an engine that the batch mode waits for: appends a line to its
// log, says something on standard error and ends as told by its first word.
constexpr const char* kEndingEngine = R"(#!/bin/sh
case "$3" in
  ok) echo "2026-01-01 10:00:00 MPRINT end: 5 labels" >> MPRINT.LOG; exit 0 ;;
  fail) echo "2026-01-01 10:00:00 MPRINT error: unknown printer" >> MPRINT.LOG
        echo "stderr only" >&2; exit 2 ;;
  nolog) echo "usage: MPRINT.EXE <format file> <data file> <printer>" >&2; exit 2 ;;
  crash) echo "2026-01-01 10:00:00 MPRINT start" >> MPRINT.LOG; kill -9 $$ ;;
esac
)";

struct WaitCase {
    std::string name;
    std::string printer;  // tells the stand-in how to end
    bool printed;
    std::string lastLine;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class WaitingForTheEngine : public PrintRunTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(WaitingForTheEngine, DoneOnlyWhenItExitedWithZero) {
    WriteFile(appDir_ / "MPRINT.EXE", kEndingEngine);
    // An earlier run's last line is not this run's.
    WriteFile("MPRINT.LOG", "2025-12-31 09:00:00 MPRINT error: an old fault\n");
    settings_.SPrinter = GetParam().printer;
    // Wait mode lets PrintRun learn how the engine ended; the fixture's counting launcher is not
    // used here.
    ProcessEngineLauncher waiting(ProcessEngineLauncher::Mode::Wait);
    const OrderList list = MakeList(WorkedExampleRows());

    EXPECT_EQ(PrintRun(host_, settings_, list, target_, waiting), GetParam().printed);

    ASSERT_EQ(host_.events.size(), 6u);
    // The fifth event reports the ending. Exit 0 gives the done line. Any other status, or an
    // abnormal end, gives the line this run appended to MPRINT.LOG, or standard error when it
    // appended none. The old log line never appears.
    EXPECT_EQ(host_.events[4], GetParam().lastLine);
    EXPECT_EQ(host_.events[5], "B|idle");
}

INSTANTIATE_TEST_SUITE_P(
    Batch, WaitingForTheEngine,
    testing::Values(WaitCase{"ExitZero", "ok", true, "T| 列印完成!"},
                    WaitCase{"ExitTwo", "fail", false,
                             "T| 列印引擎結束狀態 2: 2026-01-01 10:00:00 MPRINT error: unknown "
                             "printer"},
                    WaitCase{"NoLogLineTakesStandardError", "nolog", false,
                             "T| 列印引擎結束狀態 2: usage: MPRINT.EXE <format file> <data file> "
                             "<printer>"},
                    WaitCase{"Killed", "crash", false,
                             "T| 列印引擎異常終止: 2026-01-01 10:00:00 MPRINT start"}),
    [](const testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

// asked says whether the question is expected; printed is both PrintRun's result and whether
// DATA.TXT is replaced.
struct LimitCase {
    std::string name;
    std::int64_t maxLabels;
    bool answer;
    bool asked;
    bool printed;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class LabelLimit : public PrintRunTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(LabelLimit, ARunPastItIsAskedForBeforeAnythingIsWritten) {
    WriteFile("DATA.TXT", "LAST JOB\r\n");
    // MaxLabels is a 64-bit count, and 0 turns the check off.
    settings_.MaxLabels = GetParam().maxLabels;
    settings_.GapLabel = true;
    host_.answer = GetParam().answer;

    // Two billion labels of one piece, then the blank separator label.
    EXPECT_EQ(Run({{"V1", "P1", "N1", "2000000000", D1, "1"}}), GetParam().printed);

    std::vector<std::string> expected = {"B|printing", "T| 列印資料整理中...",
                                         "P|共 2000000001 張標籤"};
    // The question comes after the count line and before anything is written. Answering no keeps
    // the old DATA.TXT and makes no launch request.
    if (GetParam().asked) {
        expected.push_back("Q|本次共 2000000001 張標籤, 超過上限 " +
                           std::to_string(GetParam().maxLabels) + " 張 (MaxLabels), 確定要列印嗎?");
    }
    if (GetParam().printed) {
        expected.insert(expected.end(), {"T| 開始列印...", "T| 列印完成!"});
        EXPECT_EQ(ReadFile("DATA.TXT"),
                  "P1;N1; 1;D1-2401-01;;2000000000;P1V1D1-2401-01;V1\r\n"
                  "FEED ONE SPACE LABEL;;;;;1;;\r\n");
        WaitForEngine();
    } else {
        EXPECT_EQ(ReadFile("DATA.TXT"), "LAST JOB\r\n");
        EXPECT_EQ(launcher_.requests, 0);
    }
    expected.push_back("B|idle");
    EXPECT_EQ(host_.events, expected);
    EXPECT_EQ(WorkFolderEntries(), std::vector<std::string>{"DATA.TXT"});
}

// Only a count above the limit is asked about; exactly at it prints at once. The default limit
// lies below 2000000001, since both default cases ask.
INSTANTIATE_TEST_SUITE_P(
    Run, LabelLimit,
    testing::Values(LimitCase{"DefaultLimitAnsweredNo", kDefaultMaxLabels, false, true, false},
                    LimitCase{"DefaultLimitAnsweredYes", kDefaultMaxLabels, true, true, true},
                    LimitCase{"ExactlyAtTheLimitIsNotAsked", 2000000001, false, false, true},
                    LimitCase{"ZeroMeansNoLimit", 0, false, false, true}),
    [](const testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

}  // namespace
