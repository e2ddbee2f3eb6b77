#include "platform/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// An installed program's folder is not writable by its operators; its settings
// file there is a link into a folder that is. Renaming over the link would fail
// or replace the link, so the file it points to is replaced instead.
std::string FileBehindLinks(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path file = path;
    std::error_code error;
    // A bound, as the system has one, against links that point at each other.
    for (int depth = 0; depth < 40 && fs::is_symlink(file, error); ++depth) {
        const fs::path target = fs::read_symlink(file, error);
        if (error) break;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file.string();
}

// The mode the new file gets: the old file's, or what the umask allows.
mode_t ModeFor(const std::string& path) {
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// For a file in a folder that takes no new files (a system-wide install):
// the file itself is rewritten. Never creates the file.
std::optional<std::string> RewriteInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::string(std::strerror(errno));
    std::string failure;
    if (!WriteAll(fd, bytes) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 ||
        ::fsync(fd) != 0) {
        failure = std::strerror(errno);
    }
    if (::close(fd) != 0 && failure.empty()) failure = std::strerror(errno);
    if (failure.empty()) return std::nullopt;
    return failure;
}

}  // namespace

std::optional<std::string> ReplaceFileContents(const std::string& linkOrFile,
                                               std::string_view bytes) {
    const std::string path = FileBehindLinks(linkOrFile);
    const mode_t mode = ModeFor(path);
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        const int error = errno;
        // Only a folder closed to this user; a full or read-only disk would
        // leave a half-rewritten file.
        struct stat info {};
        if ((error == EACCES || error == EPERM) && ::stat(path.c_str(), &info) == 0 &&
            S_ISREG(info.st_mode) && !RewriteInPlace(path, bytes)) {
            return std::nullopt;
        }
        return "cannot create a file beside it: " + std::string(std::strerror(error));
    }
    std::string failure;
    if (!WriteAll(fd, bytes) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
        failure = std::strerror(errno);
    }
    if (::close(fd) != 0 && failure.empty()) failure = std::strerror(errno);
    if (failure.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = std::strerror(errno);
    }
    if (failure.empty()) return std::nullopt;
    ::unlink(temporary.c_str());
    return failure;
}
