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

  private:
    int fd_;
};

}  // namespace

FileContents ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Fault(FileFault::Missing);
        return Fault(FileFault::Unreadable, std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return Fault(FileFault::Unreadable, std::strerror(errno));
    if (!S_ISREG(status.st_mode)) return Fault(FileFault::NotRegularFile);
    if (static_cast<unsigned long long>(status.st_size) > maxBytes) {
        return Fault(FileFault::TooLarge);
    }

    FileContents contents;
    contents.bytes.reserve(static_cast<std::size_t>(status.st_size));
    char chunk[65536];
    while (contents.bytes.size() <= maxBytes) {
        const std::size_t wanted = std::min(sizeof chunk, maxBytes + 1 - contents.bytes.size());
        const ssize_t got = ::read(file.get(), chunk, wanted);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return Fault(FileFault::Unreadable, std::strerror(errno));
        }
        if (got == 0) break;
        contents.bytes.append(chunk, static_cast<std::size_t>(got));
    }
    if (contents.bytes.size() > maxBytes) return Fault(FileFault::TooLarge);
    return contents;
}
