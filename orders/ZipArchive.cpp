/*
 * Reads zip entries through libzip as QIODevices for the XML reader. Each device opened from an
 * archive subtracts the bytes it unpacks from that archive's bytesLeft_. That counter is set once
 * per archive and is never reset between entries. A device that overruns the budget or meets a
 * read error sets a lasting flag and returns -1, and CheckRead turns that flag into a
 * WorkbookError after parsing.
 */
#include "orders/ZipArchive.h"

#include <zip.h>

#include "orders/WorkbookCells.h"
#include "orders/WorkbookLink.h"

namespace {

// One zip entry as a sequential device; it draws on the archive's budget.
class ZipEntryDevice : public QIODevice {
  public:
    // Holds a reference to the archive's counter, so the archive must outlive the device.
    ZipEntryDevice(zip_file_t* file, long long& bytesLeft) : file_(file), bytesLeft_(bytesLeft) {
        open(QIODevice::ReadOnly);
    }
    ~ZipEntryDevice() override { zip_fclose(file_); }

    bool isSequential() const override { return true; }
    bool OverBudget() const { return overBudget_; }
    bool Damaged() const { return damaged_; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // Both flags persist. After the first failure every later read fails at once, so the XML
        // reader stops.
        if (overBudget_ || damaged_) return -1;
        const zip_int64_t got = zip_fread(file_, data, static_cast<zip_uint64_t>(maxSize));
        if (got < 0) {
            damaged_ = true;
            return -1;
        }
        // The bytes of the read that crosses the budget are counted, but that read still reports
        // failure.
        bytesLeft_ -= got;
        if (bytesLeft_ < 0) {
            overBudget_ = true;
            return -1;
        }
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    zip_file_t* file_;
    long long& bytesLeft_;
    bool overBudget_ = false;
    bool damaged_ = false;
};

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

ZipArchive::ZipArchive(const std::string& path, const char* kindForErrors)
    : path_(path), kind_(kindForErrors), bytesLeft_(kMaxWorkbookBytes) {
    int code = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency while opening. An archive that
    // fails the check gets the damaged-or-wrong-kind message.
    archive_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive_ != nullptr) return;
    if (code == ZIP_ER_NOENT) throw WorkbookError("找不到檔案: " + path);
    if (code == ZIP_ER_OPEN || code == ZIP_ER_READ) {
        throw WorkbookError("檔案無法開啟: " + path + ": " + ZipErrorText(code));
    }
    throw WorkbookError(std::string("檔案已損毀或不是 ") + kind_ + ": " + path + " (" +
                        ZipErrorText(code) + ")");
}

ZipArchive::~ZipArchive() {
    // The archive is only read, so it is discarded without writing anything back.
    if (archive_ != nullptr) zip_discard(archive_);
}

bool ZipArchive::Has(const std::string& entry) const {
    return zip_name_locate(archive_, entry.c_str(), 0) >= 0;
}

std::unique_ptr<QIODevice> ZipArchive::Open(const std::string& entry) {
    const zip_int64_t index = zip_name_locate(archive_, entry.c_str(), 0);
    if (index < 0) {
        throw WorkbookError("檔案缺少 " + entry + ", 已損毀或不是 " + kind_ + ": " + path_);
    }
    zip_stat_t stat;
    // When the stat call fails or the encryption method is unknown, this check is skipped and the
    // open goes ahead.
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
        (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        throw WorkbookError("活頁簿有密碼保護 (已加密), 無法讀取: " + path_);
    }
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
        throw WorkbookError("活頁簿已損毀: " + path_ + " (" + entry + ": " +
                            zip_strerror(archive_) + ")");
    }
    return std::make_unique<ZipEntryDevice>(file, bytesLeft_);
}

void ZipArchive::CheckRead(const QIODevice& device) const {
    // The cast assumes the device came from Open on a ZipArchive.
    const auto& entry = static_cast<const ZipEntryDevice&>(device);
    if (entry.OverBudget()) {
        // The megabyte figure uses integer division, so any fraction of a megabyte is dropped.
        throw WorkbookError("活頁簿解壓後超過 " +
                            std::to_string(kMaxWorkbookBytes / (1024 * 1024)) +
                            " MB, 不予讀取 (可能是惡意的壓縮檔): " + path_);
    }
    if (entry.Damaged()) throw WorkbookError("活頁簿已損毀: " + path_);
}
