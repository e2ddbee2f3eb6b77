#include "settings/AppSettings.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>
#include <variant>

#include "settings/IniFile.h"

namespace {

constexpr std::string_view kSection = "SETUP";
// The first run's title, code page 950 bytes of "Trelvic標籤列印系統".
constexpr std::string_view kFirstRunTitle =
    "Trelvic\xBC\xD0\xC5\xD2\xA6\x43\xA6\x4C\xA8\x74\xB2\xCE";
// The settings were read through a 2048-byte buffer with its closing zero.
constexpr std::size_t kMaxTextBytes = 2047;

using Field = std::variant<std::string AppSettings::*, bool AppSettings::*>;

struct SettingKey {
    std::string_view iniName;
    Field field;
    std::string_view missingValue;  // what a key absent from the file reads as
};

// The eleven stored settings in the order they are written and read.
const std::array<SettingKey, 11> kSettingKeys{{
    {"Title", &AppSettings::Title, ""},
    {"TableName", &AppSettings::TableName, ""},
    {"LPrinter", &AppSettings::LPrinter, ""},
    {"MPrinter", &AppSettings::MPrinter, ""},
    {"SPrinter", &AppSettings::SPrinter, ""},
    {"LFormat", &AppSettings::LFormat, ""},
    {"MFormat", &AppSettings::MFormat, ""},
    {"SFormat", &AppSettings::SFormat, ""},
    {"GapLabel", &AppSettings::GapLabel, ""},
    {"LastLabel", &AppSettings::LastLabel, ""},
    {"OtherCustom", &AppSettings::OtherCustom, ""},
}};

// A whole 32-bit number in decimal, or in hexadecimal after 0x; anything else,
// the empty text included, is no number and reads as false.
bool ReadOption(const std::string& text) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    if (digits.empty() || digits.front() == ' ' || (hex && (digits[0] == '+' || digits[0] == '-')))
        return false;
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(digits.c_str(), &end, hex ? 16 : 10);
    if (errno != 0 || end != digits.c_str() + digits.size()) return false;
    const bool fits = hex ? number <= std::numeric_limits<std::uint32_t>::max()
                          : number >= std::numeric_limits<std::int32_t>::min() &&
                                number <= std::numeric_limits<std::int32_t>::max();
    return fits && number != 0;
}

}  // namespace

void InitSettings(AppSettings& settings, const std::string& executablePath) {
    const std::size_t slash = executablePath.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = executablePath.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot >= nameStart;
    settings.IniPath =
        executablePath.substr(0, hasExtension ? dot : executablePath.size()) + ".INI";
    settings.AppDir = executablePath.substr(0, nameStart);

    std::error_code error;
    if (!std::filesystem::exists(settings.IniPath, error)) {
        settings.Title = kFirstRunTitle;
        settings.TableName.clear();
        settings.GapLabel = false;
        SaveSettings(settings);
    }
    LoadSettings(settings);
}

void LoadSettings(AppSettings& settings) {
    IniFile file;
    try {
        file = IniFile::Load(settings.IniPath);
    } catch (const IniFileError&) {
        // An unreadable file reads as a missing one: every key its default.
    }
    for (const SettingKey& key : kSettingKeys) {
        const std::string value =
            file.Value(kSection, key.iniName).value_or(std::string(key.missingValue));
        if (const auto* text = std::get_if<std::string AppSettings::*>(&key.field)) {
            settings.*(*text) = value.substr(0, kMaxTextBytes);
        } else {
            settings.*std::get<bool AppSettings::*>(key.field) = ReadOption(value);
        }
    }
}

void SaveSettings(const AppSettings& settings) {
    try {
        // Read first, so that a save keeps the file's other sections and keys.
        IniFile file = IniFile::Load(settings.IniPath);
        for (const SettingKey& key : kSettingKeys) {
            if (const auto* text = std::get_if<std::string AppSettings::*>(&key.field)) {
                file.SetValue(kSection, key.iniName, settings.*(*text));
            } else {
                file.SetValue(kSection, key.iniName,
                              settings.*std::get<bool AppSettings::*>(key.field) ? "1" : "0");
            }
        }
        file.Save(settings.IniPath);
    } catch (const IniFileError&) {
        throw SettingsWriteError("Unable to write to " + settings.IniPath);
    } catch (const std::invalid_argument&) {
        throw SettingsWriteError("Unable to write to " + settings.IniPath);
    }
}
