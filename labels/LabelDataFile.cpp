#include "labels/LabelDataFile.h"

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include "app/ActionHost.h"
#include "labels/LabelTexts.h"

namespace {

constexpr const char* kDataFileName = "DATA.TXT";
constexpr std::size_t kMaxLineBytes = 255;

std::string NumberField(const char* format, long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

bool HasLineBreak(const LabelRecord& record) {
    for (const std::string* field : {&record.PartNo, &record.NameSpec, &record.DateCode,
                                     &record.RohsMark, &record.LabelKey, &record.VendorCode}) {
        if (field->find_first_of("\r\n") != std::string::npos) return true;
    }
    return false;
}

std::string Reason(const std::string& what, int error) {
    return what + ": " + std::generic_category().message(error);
}

}  // namespace

std::string LabelLine(const LabelRecord& record) {
    return record.PartNo + ";" + record.NameSpec + ";" + NumberField("%2ld", record.QtyPerLabel) +
           ";" + record.DateCode + ";" + record.RohsMark + ";" +
           NumberField("%ld", record.LabelCount) + ";" + record.LabelKey + ";" + record.VendorCode +
           "\r\n";
}

std::string SeparatorLine() { return "FEED ONE SPACE LABEL;;;;;1;;\r\n"; }

LabelDataFile::LabelDataFile(ActionHost& host) : host_(host) {}

LabelDataFile::~LabelDataFile() {
    if (file_) std::fclose(file_);
    if (!tempName_.empty()) std::remove(tempName_.c_str());
}

std::optional<std::string> LabelDataFile::Create() {
    std::random_device random;
    // "x" refuses a name that exists, so two runs in one folder never share a file.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string name =
            std::string(kDataFileName) + "." + std::to_string(random() % 1000000000u) + ".tmp";
        errno = 0;
        file_ = std::fopen(name.c_str(), "wxb");
        if (file_) {
            tempName_ = name;
            return std::nullopt;
        }
        if (errno != EEXIST) return Reason("cannot create " + name, errno);
    }
    return Reason("cannot create a temporary file for DATA.TXT", EEXIST);
}

void LabelDataFile::AddLabel(const LabelRecord& record) {
    if (HasLineBreak(record)) {
        host_.AppendPlainLine(label_text::FaultLine(record.RowNumber, record.PartNo,
                                                    label_text::RecordHasLineBreak()));
        return;
    }
    const std::string line = LabelLine(record);
    if (line.size() > kMaxLineBytes) {
        host_.AppendPlainLine(
            label_text::FaultLine(record.RowNumber, record.PartNo, label_text::RecordTooLong()));
        return;
    }
    Write(line);
    labelSinceSeparator_ = true;
    labelCount_ += record.LabelCount;
}

void LabelDataFile::AddSeparator(const SeparatorRecord&) {
    if (!labelSinceSeparator_) return;
    Write(SeparatorLine());
    labelSinceSeparator_ = false;
    ++labelCount_;
}

void LabelDataFile::Write(const std::string& line) {
    if (!file_ || writeError_) return;
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) {
        writeError_ = Reason("cannot write " + tempName_, errno);
    }
}

std::optional<std::string> LabelDataFile::Close() {
    if (!file_) return "DATA.TXT was not created";
    errno = 0;
    const bool flushed = std::fflush(file_) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(file_) == 0;
    const int closeError = errno;
    file_ = nullptr;
    if (writeError_) return writeError_;
    if (!flushed) return Reason("cannot write " + tempName_, flushError);
    if (!closed) return Reason("cannot write " + tempName_, closeError);
    std::error_code error;
    std::filesystem::rename(tempName_, kDataFileName, error);
    if (error) return "cannot replace DATA.TXT: " + error.message();
    tempName_.clear();
    return std::nullopt;
}
