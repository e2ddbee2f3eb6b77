#include "engine/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

}  // namespace

std::string SizeText(std::uint64_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

InputFile::InputFile(const std::string& path, std::uint64_t maxBytes)
    : path_(path), maxBytes_(maxBytes) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) throw InputFileError(path + ": " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        const int error = errno;
        ::close(fd_);
        throw InputFileError(path + ": " + std::strerror(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd_);
        const std::string kind = KindOf(info.st_mode);
        throw InputFileError(path + ": is " + (kind == "not a regular file" ? "" : kind + ", ") +
                             "not a regular file");
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ::close(fd_);
        throw InputFileError(path + ": is larger than " + SizeText(maxBytes));
    }
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::streambuf::int_type InputFile::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t count = 0;
    do {
        count = ::read(fd_, buffer_, sizeof buffer_);
    } while (count < 0 && errno == EINTR);
    if (count < 0) throw InputFileError(path_ + ": " + std::strerror(errno));
    if (count == 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + count);
    return traits_type::to_int_type(*gptr());
}

std::string InputFile::ReadAll() {
    std::string bytes;
    while (underflow() != traits_type::eof()) {
        bytes.append(gptr(), egptr());
        setg(buffer_, egptr(), egptr());
        // A file that grows while it is read is held to its bound all the same.
        if (bytes.size() > maxBytes_)
            throw InputFileError(path_ + ": is larger than " + SizeText(maxBytes_));
    }
    return bytes;
}

}  // namespace engine
