/*
 * Opens a path for reading and refuses anything missing, not a regular file, or larger than
 * maxBytes before reading any of it. ReadRegularFile then reads the opened file in 64 KiB chunks.
 * Faults are returned as a FileFault, together with the strerror text when the fault is
 * Unreadable. FileDescriptor closes the descriptor on every early return unless Release hands it
 * over.
 */
#include "platform/ReadRegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

FileContents Fault(FileFault fault, std::string reason = {}) {
    FileContents contents;
    contents.fault = fault;
    contents.reason = std::move(reason);
    return contents;
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

}  // namespace

OpenedFile OpenRegularFile(const std::string& path, std::size_t maxBytes) {
    OpenedFile opened;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        // A missing file or a missing folder on the path counts as Missing and carries no reason.
        if (errno == ENOENT || errno == ENOTDIR) {
            opened.fault = FileFault::Missing;
        } else {
            opened.fault = FileFault::Unreadable;
            opened.reason = std::strerror(errno);
        }
        return opened;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        opened.fault = FileFault::Unreadable;
        opened.reason = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        opened.fault = FileFault::NotRegularFile;
    } else if (static_cast<unsigned long long>(status.st_size) > maxBytes) {
        opened.fault = FileFault::TooLarge;
    } else {
        // Release keeps the destructor from closing the descriptor that is handed to the caller.
        opened.fd = file.Release();
    }
    return opened;
}

FileContents ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    OpenedFile opened = OpenRegularFile(path, maxBytes);
    if (opened.fd < 0) return Fault(opened.fault, std::move(opened.reason));
    const FileDescriptor file(opened.fd);
    struct stat status {};
    ::fstat(file.get(), &status);

    FileContents contents;
    contents.bytes.reserve(static_cast<std::size_t>(status.st_size));
    char chunk[65536];
    // Reading stops at maxBytes + 1 bytes; that one extra byte shows that the file grew past the
    // limit. With maxBytes 100 and a file grown to 150, 101 bytes are read and TooLarge is
    // returned.
    while (contents.bytes.size() <= maxBytes) {
        const std::size_t wanted = std::min(sizeof chunk, maxBytes + 1 - contents.bytes.size());
        const ssize_t got = ::read(file.get(), chunk, wanted);
        if (got < 0) {
            // EAGAIN is retried because the file was opened with O_NONBLOCK.
            if (errno == EINTR || errno == EAGAIN) continue;
            return Fault(FileFault::Unreadable, std::strerror(errno));
        }
        if (got == 0) break;
        contents.bytes.append(chunk, static_cast<std::size_t>(got));
    }
    if (contents.bytes.size() > maxBytes) return Fault(FileFault::TooLarge);
    return contents;
}
