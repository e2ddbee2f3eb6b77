#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// An INI file held as its lines, so that a save keeps every section, key,
// comment and blank line it does not change where it was. Names and values are
// byte strings (code page 950). Section and key names match without regard to
// the case of ASCII letters; the second byte of a double-byte character is
// compared exactly. Values are trimmed of surrounding blanks.
class IniFile {
  public:
    IniFile() = default;
    // CR LF and LF line ends are both accepted; a save keeps the file's own.
    static IniFile Parse(std::string_view bytes);
    // An absent file gives an empty IniFile; a file that exists but cannot be
    // read, or is no regular file, throws IniFileError.
    static IniFile Load(const std::string& path);

    // The first matching key of the first matching section.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // Replaces the key's value in place (a line that already holds the value
    // stays as written), or appends the key to its section, or appends the
    // section at the end. Throws std::invalid_argument for a name
    // or value holding a line break, which would turn into keys of its own.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

    std::string Serialize() const;
    // Writes a temporary file beside path and renames it over path, so that
    // the old file stays whole until the new one is complete. Throws
    // IniFileError when the file is read-only or cannot be written.
    void Save(const std::string& path) const;

  private:
    struct Line {
        std::string text;
        std::string end;  // "\r\n" or "\n", as read; new lines get lineEnd_
    };
    std::vector<Line> lines_;
    // The first line's end, given to every line a save adds.
    std::string lineEnd_ = "\r\n";
};

class IniFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Whether two names are equal without regard to the case of ASCII letters,
// double-byte characters compared whole.
bool SameIniName(std::string_view a, std::string_view b);
