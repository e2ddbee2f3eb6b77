#include "settings/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ReplaceFile.h"
#include "platform/TextCase.h"

namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The section name of a header line, no value for any other line.
std::optional<std::string_view> SectionOf(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed.front() != '[') return std::nullopt;
    const std::size_t close = trimmed.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(trimmed.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> KeyOf(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return KeyLine{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

bool SameIniName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && FoldCp950Case(a) == FoldCp950Case(b);
}

IniFile IniFile::Parse(std::string_view bytes) {
    IniFile file;
    const std::size_t firstBreak = bytes.find('\n');
    if (firstBreak != std::string_view::npos) {
        file.lineEnd_ = firstBreak > 0 && bytes[firstBreak - 1] == '\r' ? "\r\n" : "\n";
    }
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // Each line keeps its own end, so a stray CR before a line end
        // survives a save of a file whose other lines end in LF. A last line
        // without an LF gets the file's own end, or CR LF after a lone CR.
        const bool crlf = !line.empty() && line.back() == '\r';
        if (crlf) line.remove_suffix(1);
        const bool last = end == std::string_view::npos;
        file.lines_.push_back({std::string(line), crlf ? "\r\n" : last ? file.lineEnd_ : "\n"});
        if (last) break;
        bytes.remove_prefix(end + 1);
    }
    return file;
}

IniFile IniFile::Load(const std::string& path) {
    // Non-blocking, so that a FIFO in the file's place cannot hold start-up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return IniFile();
        throw IniFileError("Cannot read " + path + ": " + ErrnoText());
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw IniFileError("Cannot read " + path + ": not a regular file");
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const std::string reason = ErrnoText();
            ::close(fd);
            throw IniFileError("Cannot read " + path + ": " + reason);
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return Parse(bytes);
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    bool inSection = false;
    bool sectionSeen = false;
    for (const Line& entryLine : lines_) {
        const std::string& line = entryLine.text;
        if (const auto name = SectionOf(line)) {
            // Only the first section of a name counts, as a second one is a
            // leftover of a hand edit.
            if (sectionSeen) return std::nullopt;
            inSection = SameIniName(*name, section);
            sectionSeen = inSection;
            continue;
        }
        if (!inSection) continue;
        if (const auto entry = KeyOf(line); entry && SameIniName(entry->key, key)) {
            return std::string(entry->value);
        }
    }
    return std::nullopt;
}

void IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
        throw std::invalid_argument("An INI name or value cannot hold a line break: " +
                                    std::string(key));
    }
    std::string newLine = std::string(key) + "=" + std::string(value);

    std::optional<std::size_t> sectionLine;
    std::size_t insertAt = lines_.size();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = SectionOf(lines_[i].text)) {
            if (sectionLine) break;
            if (SameIniName(*name, section)) {
                sectionLine = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (!sectionLine) continue;
        if (const auto entry = KeyOf(lines_[i].text)) {
            if (SameIniName(entry->key, key)) {
                // A line that already says this stays byte for byte as written.
                if (entry->value != value) lines_[i].text = std::move(newLine);
                return;
            }
            insertAt = i + 1;
        }
    }
    if (!sectionLine) {
        lines_.push_back({"[" + std::string(section) + "]", lineEnd_});
        lines_.push_back({std::move(newLine), lineEnd_});
        return;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                  Line{std::move(newLine), lineEnd_});
}

std::string IniFile::Serialize() const {
    std::string bytes;
    for (const Line& line : lines_) bytes += line.text + line.end;
    return bytes;
}

void IniFile::Save(const std::string& path) const {
    struct stat old {};
    // The rename would replace a read-only file without a word, even for root;
    // a read-only settings file is meant to stay as it is.
    if (::stat(path.c_str(), &old) == 0 &&
        ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0)) {
        throw IniFileError("The file is read-only: " + path);
    }
    if (const auto failure = ReplaceFileContents(path, Serialize())) {
        throw IniFileError("Cannot write " + path + ": " + *failure);
    }
}
