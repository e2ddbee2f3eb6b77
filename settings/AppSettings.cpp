/*
 * Reads and writes the settings record through an INI file, in section SETUP. A table pairs each
 * stored key with a member pointer to a text or on/off field, and loading and saving walk that
 * table in the same order. MaxLabels is read on its own and never written. InitSettings must run
 * first, because it sets IniPath, the only path either function uses.
 */
#include "settings/AppSettings.h"

#include <array>
#include <filesystem>
#include <limits>
#include <string_view>
#include <variant>

#include "platform/Cp950.h"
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
    // Every entry has an empty one, so a missing text reads as empty and a missing option as off.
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

constexpr std::string_view kMaxLabelsKey = "MaxLabels";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The digits of one base, as they stand; no value when a character is not one.
std::optional<std::uint64_t> ReadDigits(std::string_view digits, int base) {
    // Empty digits give no number, so a lone sign, or blanks alone, read as nothing.
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0 || digit >= base) return std::nullopt;
        // The value only grows, so returning once it passes 2^32 still leaves a magnitude above
        // every limit the caller allows.
        value = value * base + static_cast<unsigned>(digit);
        // Past 32 bits nothing fits any more; stop before 64 bits overflow.
        if (value > std::numeric_limits<std::uint32_t>::max() + std::uint64_t{1}) return value;
    }
    return value;
}

}  // namespace

std::optional<std::int64_t> ReadSettingNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // At least one digit must follow the prefix. "0x" alone falls to decimal and fails on the x,
    // while "-0x10" reads as -16.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::optional<std::uint64_t> magnitude =
        ReadDigits(hex ? text.substr(2) : text, hex ? 16 : 10);
    if (!magnitude) return std::nullopt;
    // Hexadecimal allows all 32 bits, and decimal the int32 range with one more below zero.
    // "-2147483648" is accepted, "2147483648" is not, and "0xFFFFFFFF" gives 4294967295.
    const std::uint64_t limit = hex        ? std::numeric_limits<std::uint32_t>::max()
                                : negative ? std::uint64_t{1} << 31
                                           : std::numeric_limits<std::int32_t>::max();
    if (*magnitude > limit) return std::nullopt;
    const auto value = static_cast<std::int64_t>(*magnitude);
    return negative ? -value : value;
}

namespace {

// An option is on when its value is a number other than zero.
bool ReadOption(const std::string& text) {
    const std::optional<std::int64_t> number = ReadSettingNumber(text);
    // Unreadable text, including an empty or missing value, counts as off.
    return number && *number != 0;
}

}  // namespace

void InitSettings(AppSettings& settings, const std::string& executablePath) {
    const std::size_t slash = executablePath.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = executablePath.rfind('.');
    // A dot only counts inside the file name. "/opt/app/label.bin" gives "/opt/app/label.INI",
    // while "/opt/v1.2/label" gives "/opt/v1.2/label.INI".
    const bool hasExtension = dot != std::string::npos && dot >= nameStart;
    settings.IniPath =
        executablePath.substr(0, hasExtension ? dot : executablePath.size()) + ".INI";
    // AppDir keeps its trailing slash; a path with no slash gives an empty AppDir.
    settings.AppDir = executablePath.substr(0, nameStart);

    std::error_code error;
    // An error from exists() counts as no file, so a first-run save is attempted.
    if (!std::filesystem::exists(settings.IniPath, error)) {
        settings.Title = kFirstRunTitle;
        settings.TableName.clear();
        settings.GapLabel = false;
        // The first-run values are saved and then loaded back, so the record ends up exactly as
        // the new file reads.
        SaveSettings(settings);
    }
    LoadSettings(settings);
}

void LoadSettings(AppSettings& settings) {
    IniFile file;
    try {
        file = IniFile::Load(settings.IniPath);
    } catch (const IniFileError&) {
        // Defaults here would pass for a setup that was never made.
        throw SettingsReadError("Unable to read " + settings.IniPath);
    }
    for (const SettingKey& key : kSettingKeys) {
        const std::string value =
            file.Value(kSection, key.iniName).value_or(std::string(key.missingValue));
        if (const auto* text = std::get_if<std::string AppSettings::*>(&key.field)) {
            // A text longer than kMaxTextBytes keeps only its first 2047 bytes.
            settings.*(*text) = value.substr(0, kMaxTextBytes);
        } else {
            settings.*std::get<bool AppSettings::*>(key.field) = ReadOption(value);
        }
    }
    const std::optional<std::int64_t> maxLabels =
        ReadSettingNumber(file.Value(kSection, kMaxLabelsKey).value_or(""));
    // A missing, unreadable or negative MaxLabels falls back to kDefaultMaxLabels, while 0 stays
    // 0.
    settings.MaxLabels = maxLabels && *maxLabels >= 0 ? *maxLabels : kDefaultMaxLabels;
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

std::vector<std::string> UndecodableSettingLines(const AppSettings& settings) {
    // For a path with no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is
    // used.
    const std::string fileName =
        cp950::FromUtf8Replacing(settings.IniPath.substr(settings.IniPath.rfind('/') + 1));
    static const std::string of = cp950::FromUtf8(" 的 ");
    static const std::string invalid = cp950::FromUtf8(" 含無效字元 (位元組 ");
    std::vector<std::string> lines;
    for (const SettingKey& key : kSettingKeys) {
        const auto* text = std::get_if<std::string AppSettings::*>(&key.field);
        if (text == nullptr) continue;
        const cp950::ShownText shown = cp950::ToUtf8Replacing(settings.*(*text));
        // Values whose bytes all decode add no line.
        if (!shown.firstInvalidByte) continue;
        lines.push_back(" " + fileName + of + std::string(key.iniName) + invalid +
                        std::to_string(*shown.firstInvalidByte) + ")");
    }
    return lines;
}
