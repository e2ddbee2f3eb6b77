#pragma once

#include <QIODevice>
#include <memory>
#include <string>

struct zip;
struct zip_file;

// A zip archive read through libzip, whose entries are read as devices for
// QXmlStreamReader. All entries of one archive share one budget of unpacked
// bytes (kMaxWorkbookBytes), so an archive whose entries expand without end
// stops with an error instead of filling the memory. Throws WorkbookError
// naming the file.
class ZipArchive {
  public:
    // Throws WorkbookError when path is not a readable zip archive.
    ZipArchive(const std::string& path, const char* kindForErrors);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool Has(const std::string& entry) const;
    // The entry as a device positioned at its start; throws WorkbookError when
    // it is missing, encrypted or damaged.
    std::unique_ptr<QIODevice> Open(const std::string& entry);
    // Throws WorkbookError when the last device read ran over the budget or
    // met damaged data; call after parsing an entry.
    void CheckRead(const QIODevice& device) const;

    const std::string& Path() const { return path_; }
    const char* Kind() const { return kind_; }

  private:
    std::string path_;
    const char* kind_;
    zip* archive_ = nullptr;
    long long bytesLeft_;
};
