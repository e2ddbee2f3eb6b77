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

// Reads the whole of a regular file (a symbolic link to one counts) of at most
// maxBytes. Anything else is refused before a byte is read, and no more than
// maxBytes + 1 bytes are ever held, even when the file grows meanwhile.
FileContents ReadRegularFile(const std::string& path, std::size_t maxBytes);
