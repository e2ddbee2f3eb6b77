/*
 * Forms DATA.TXT lines from label records and writes them through a temporary file. Create opens a
 * new, uniquely named temporary file in the current folder. KeepLine and KeepSeparator append to
 * it, keeping only the first write failure. Close flushes, closes and renames it over DATA.TXT;
 * the destructor removes it if that rename never happened. Writes made without a successful Create
 * are dropped, and Close then reports that nothing was created.
 */
#include "labels/LabelDataFile.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/LabelDataLine.h"

namespace {

constexpr const char* kDataFileName = "DATA.TXT";

// 64 KiB, so lines reach the file in large writes.
constexpr std::size_t kWriteBufferBytes = std::size_t{1} << 16;

// Decimal, right-aligned in at least width characters ("%2ld" and "%ld").
void AppendNumber(std::string& line, long value, std::size_t width) {
    // 24 bytes hold any 64-bit long with its sign, so to_chars has room for every value.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    const auto length = static_cast<std::size_t>(end - buffer);
    // e.g. 7 with width 2 becomes " 7", while 123 stays "123"; width 0 never pads.
    if (length < width) line.append(width - length, ' ');
    line.append(buffer, length);
}

std::string Reason(const std::string& what, int error) {
    return what + ": " + std::generic_category().message(error);
}

}  // namespace

void FormLabelLine(const LabelRecord& record, std::string& line) {
    using namespace label_data;
    line.clear();
    // The fields in the line's order; the numbers as "%2ld" and "%ld" wrote them.
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        if (field > 0) line += kFieldSeparator;
        switch (static_cast<Field>(field)) {
            case kPartNo:
                line += record.PartNo;
                break;
            case kNameSpec:
                line += record.NameSpec;
                break;
            case kQtyPerLabel:
                AppendNumber(line, record.QtyPerLabel, 2);
                break;
            case kDateCode:
                line += record.DateCode;
                break;
            case kRohsMark:
                line += record.RohsMark;
                break;
            case kLabelCount:
                AppendNumber(line, record.LabelCount, 0);
                break;
            case kLabelKey:
                line += record.LabelKey;
                break;
            case kVendorCode:
                line += record.VendorCode;
                break;
            case kFieldCount:
                break;
        }
    }
}

std::string LabelLine(const LabelRecord& record) {
    std::string line;
    FormLabelLine(record, line);
    line += label_data::kLineEnd;
    return line;
}

std::string SeparatorLine() {
    return std::string(label_data::kSeparatorRecord) + std::string(label_data::kLineEnd);
}

LabelDataFile::LabelDataFile(MessageLog& log) : CheckedLabelSink(log) {}

LabelDataFile::~LabelDataFile() {
    if (file_) std::fclose(file_);
    if (!tempName_.empty()) std::remove(tempName_.c_str());
}

std::optional<std::string> LabelDataFile::Create() {
    std::random_device random;
    // "x" refuses a name that exists, so two runs in one folder never share a file.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Up to 16 random names are tried, moving on only while each one already exists.
        const std::string name =
            std::string(kDataFileName) + "." + std::to_string(random() % 1000000000u) + ".tmp";
        errno = 0;
        file_ = std::fopen(name.c_str(), "wxb");
        if (file_) {
            std::setvbuf(file_, nullptr, _IOFBF, kWriteBufferBytes);
            tempName_ = name;
            return std::nullopt;
        }
        // Any failure other than an existing name ends the attempts with that reason.
        if (errno != EEXIST) return Reason("cannot create " + name, errno);
    }
    // Reached only when all 16 names already existed.
    return Reason("cannot create a temporary file for DATA.TXT", EEXIST);
}

void LabelDataFile::KeepLine(std::string_view line, const LabelRecord&) { Write(line); }

void LabelDataFile::KeepSeparator(std::string_view line) { Write(line); }

void LabelDataFile::Write(std::string_view line) {
    // After the first failure later lines are dropped, so the reason Close reports is the first
    // one.
    if (!file_ || writeError_) return;
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) {
        writeError_ = Reason("cannot write " + tempName_, errno);
    }
}

std::optional<std::string> LabelDataFile::Close() {
    if (!file_) return "DATA.TXT was not created";
    errno = 0;
    // errno is read right after each call, as fclose may overwrite the error fflush left.
    const bool flushed = std::fflush(file_) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(file_) == 0;
    const int closeError = errno;
    file_ = nullptr;
    // A write error wins over flush and close errors, since it came first.
    if (writeError_) return writeError_;
    if (!flushed) return Reason("cannot write " + tempName_, flushError);
    if (!closed) return Reason("cannot write " + tempName_, closeError);
    std::error_code error;
    // On failure tempName_ is kept, so the destructor removes the temporary file.
    std::filesystem::rename(tempName_, kDataFileName, error);
    if (error) return "cannot replace DATA.TXT: " + error.message();
    // Cleared so the destructor leaves the renamed DATA.TXT alone.
    tempName_.clear();
    return std::nullopt;
}
