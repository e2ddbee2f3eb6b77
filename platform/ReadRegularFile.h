#pragma once

#include <cstddef>
#include <string>

enum class FileFault {
    None,
    Missing,
    NotRegularFile,  // a folder, a FIFO, a device: reading it could block or never end
    TooLarge,
    Unreadable,
};

struct FileContents {
    FileFault fault = FileFault::None;
    std::string bytes;
    std::string reason;  // UTF-8, the system's reason when fault is Unreadable
};

// Opens a regular file (a symbolic link to one counts) of at most maxBytes for
// reading, refusing anything else before a byte is read. fd is the caller's to
// close; it is -1 when fault says why not.
struct OpenedFile {
    int fd = -1;
    FileFault fault = FileFault::None;
    std::string reason;  // UTF-8, the system's reason when fault is Unreadable
};
OpenedFile OpenRegularFile(const std::string& path, std::size_t maxBytes);

// Reads the whole of a regular file (a symbolic link to one counts) of at most
// maxBytes. Anything else is refused before a byte is read, and no more than
// maxBytes + 1 bytes are ever held, even when the file grows meanwhile.
FileContents ReadRegularFile(const std::string& path, std::size_t maxBytes);
