#pragma once

#include <stdexcept>
#include <string>

// The one settings record. The eleven stored fields are code page 950 byte
// strings as the settings file holds them; IniPath and AppDir are paths of this
// file system (UTF-8 on Linux) and are never stored.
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

    std::string IniPath;
    std::string AppDir;  // ends in '/'
};

// Raised when the settings file cannot be written; what() is
// "Unable to write to " + IniPath.
class SettingsWriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Works out IniPath and AppDir from the running executable's full path, writes
// the first-run file when none exists, then loads the file.
void InitSettings(AppSettings& settings, const std::string& executablePath);
void LoadSettings(AppSettings& settings);
void SaveSettings(const AppSettings& settings);
