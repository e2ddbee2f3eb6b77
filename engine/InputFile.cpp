/*
 * Opens the engine's inputs through ReadRegularFile and OpenRegularFile and turns their fault
 * codes into InputFileError messages that begin with the path. ReadInputFile returns a whole file
 * at once; InputFile instead keeps the descriptor and hands it to stream readers in 64 KB chunks
 * through underflow, closing it in its destructor. SizeText writes the size bounds in those
 * messages.
 */
#include "engine/InputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ReadRegularFile.h"

namespace engine {

namespace {

// Said only after the file was refused, to tell the operator what stands there.
std::string KindOf(const std::string& path) {
    struct stat info {};
    // Even when stat itself fails, the message still says what was refused rather than why the
    // check failed.
    if (::stat(path.c_str(), &info) != 0) return "not a regular file";
    if (S_ISDIR(info.st_mode)) return "a folder, not a regular file";
    if (S_ISFIFO(info.st_mode)) return "a FIFO, not a regular file";
    if (S_ISSOCK(info.st_mode)) return "a socket, not a regular file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device, not a regular file";
    return "not a regular file";
}

// Unreadable and None carry no fixed wording, so they fall through to the reason the platform call
// gave.
[[noreturn]] void Refuse(const std::string& path, FileFault fault, const std::string& reason,
                         std::uint64_t maxBytes) {
    switch (fault) {
        case FileFault::Missing:
            throw InputFileError(path + ": does not exist");
        case FileFault::NotRegularFile:
            throw InputFileError(path + ": is " + KindOf(path));
        case FileFault::TooLarge:
            throw InputFileError(path + ": is larger than " + SizeText(maxBytes));
        case FileFault::Unreadable:
        case FileFault::None:
            break;
    }
    throw InputFileError(path + ": " + reason);
}

}  // namespace

std::string SizeText(std::uint64_t bytes) {
    // Whole megabytes or kilobytes are named as such, anything else in bytes: 64 << 20 gives "64
    // MB", 524288 gives "512 KB", 1536 gives "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

std::string ReadInputFile(const std::string& path, std::uint64_t maxBytes) {
    FileContents contents = ReadRegularFile(path, maxBytes);
    if (contents.fault != FileFault::None) Refuse(path, contents.fault, contents.reason, maxBytes);
    return std::move(contents.bytes);
}

InputFile::InputFile(const std::string& path, std::uint64_t maxBytes) : path_(path) {
    const OpenedFile opened = OpenRegularFile(path, maxBytes);
    // Refuse never returns, so fd_ is set only for a file that passed the checks.
    if (opened.fd < 0) Refuse(path, opened.fault, opened.reason, maxBytes);
    fd_ = opened.fd;
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

// Called when the get area is used up; one read of up to 64 KB refills the buffer and the get area
// is set to exactly the bytes read.
std::streambuf::int_type InputFile::underflow() {
    // Bytes still waiting are returned without reading.
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t count = 0;
    do {
        count = ::read(fd_, buffer_, sizeof buffer_);
    } while (count < 0 && (errno == EINTR || errno == EAGAIN));
    if (count < 0) throw InputFileError(path_ + ": " + std::strerror(errno));
    // A read of zero bytes is the end of the file.
    if (count == 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + count);
    return traits_type::to_int_type(*gptr());
}

}  // namespace engine
