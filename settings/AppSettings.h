#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The one settings record. The eleven stored fields are code page 950 byte
// strings as the settings file holds them; IniPath and AppDir are paths of this
// file system (UTF-8 on Linux) and are never stored.
inline constexpr std::int64_t kDefaultMaxLabels = 10000;

struct AppSettings {
    std::string Title;
    std::string TableName;
    std::string LPrinter;
    std::string MPrinter;
    std::string SPrinter;
    std::string LFormat;
    std::string MFormat;
    std::string SFormat;
    bool GapLabel = false;
    bool LastLabel = false;
    bool OtherCustom = false;
    // The most labels a print run makes without asking; 0 for no limit. Read
    // from the file, never written: a hand edit sets it, and saves keep it.
    std::int64_t MaxLabels = kDefaultMaxLabels;

    std::string IniPath;
    std::string AppDir;  // ends in '/'
};

// Raised when the settings file cannot be written; what() is
// "Unable to write to " + IniPath.
class SettingsWriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Raised when the settings file exists but cannot be read (a folder, no
// permission); what() is "Unable to read " + IniPath.
class SettingsReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Works out IniPath and AppDir from the running executable's full path, writes
// the first-run file when none exists, then loads the file.
void InitSettings(AppSettings& settings, const std::string& executablePath);
void LoadSettings(AppSettings& settings);
void SaveSettings(const AppSettings& settings);

// A whole number as the settings file writes one: blanks, an optional sign, then
// decimal digits or 0x/0X and hexadecimal digits, then blanks. Decimal numbers
// must fit 32 signed bits, hexadecimal ones 32 bits. No value for anything else.
std::optional<std::int64_t> ReadSettingNumber(std::string_view text);

// One log line (code page 950) for each stored text whose bytes are not code page
// 950, naming the file, the key and the offset of the first such byte; such a
// value is shown with replacement characters and never stops start-up.
std::vector<std::string> UndecodableSettingLines(const AppSettings& settings);
