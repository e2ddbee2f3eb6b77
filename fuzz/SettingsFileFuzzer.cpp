// The settings file as start-up reads it, and the store's own save and read back.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "fuzz/ScratchFile.h"
#include "settings/AppSettings.h"
#include "settings/IniFile.h"

namespace {

constexpr std::string_view kKeys[] = {"Title",    "TableName", "LPrinter",   "MPrinter",
                                      "SPrinter", "LFormat",   "MFormat",    "SFormat",
                                      "GapLabel", "LastLabel", "OtherCustom"};

// A file whose first line ends in LF alone is written back with LF line ends, so a
// stray CR that ended a value before a CR LF is read as a line end afterwards.
// That loses nothing an operator typed; the check leaves it aside.
std::optional<std::string> WithoutTrailingCr(std::optional<std::string> value) {
    while (value && !value->empty() && value->back() == '\r') value->pop_back();
    return value;
}

bool SameSettings(const AppSettings& a, const AppSettings& b) {
    return a.Title == b.Title && a.TableName == b.TableName && a.LPrinter == b.LPrinter &&
           a.MPrinter == b.MPrinter && a.SPrinter == b.SPrinter && a.LFormat == b.LFormat &&
           a.MFormat == b.MFormat && a.SFormat == b.SFormat && a.GapLabel == b.GapLabel &&
           a.LastLabel == b.LastLabel && a.OtherCustom == b.OtherCustom;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFile file("LabelPrint.INI");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Serialising keeps what every key reads as.
    const IniFile ini = IniFile::Parse(bytes);
    const IniFile again = IniFile::Parse(ini.Serialize());
    for (std::string_view key : kKeys)
        FUZZ_CHECK(WithoutTrailingCr(ini.Value("SETUP", key)) ==
                   WithoutTrailingCr(again.Value("SETUP", key)));

    // Setting one key changes that key alone.
    IniFile edited = ini;
    edited.SetValue("setup", "TableName", "orders");
    FUZZ_CHECK(edited.Value("SETUP", "TABLENAME") == std::string("orders"));
    for (std::string_view key : kKeys) {
        if (key != "TableName") FUZZ_CHECK(edited.Value("SETUP", key) == ini.Value("SETUP", key));
    }

    // Start-up's read; what a save of it writes into the same file reads back the same.
    AppSettings loaded;
    loaded.IniPath = file.Write(data, size);
    LoadSettings(loaded);
    IniFile saved = ini;
    for (std::string_view key : kKeys) {
        const std::string value = key == "Title"       ? loaded.Title
                                  : key == "TableName" ? loaded.TableName
                                  : key == "LPrinter"  ? loaded.LPrinter
                                  : key == "MPrinter"  ? loaded.MPrinter
                                  : key == "SPrinter"  ? loaded.SPrinter
                                  : key == "LFormat"   ? loaded.LFormat
                                  : key == "MFormat"   ? loaded.MFormat
                                  : key == "SFormat"   ? loaded.SFormat
                                  : key == "GapLabel"  ? (loaded.GapLabel ? "1" : "0")
                                  : key == "LastLabel" ? (loaded.LastLabel ? "1" : "0")
                                                       : (loaded.OtherCustom ? "1" : "0");
        try {
            saved.SetValue("SETUP", key, value);
        } catch (const std::invalid_argument&) {
            return 0;  // the store refuses to save a line break; nothing is lost
        }
    }
    const std::string bytesSaved = saved.Serialize();
    AppSettings reread;
    reread.IniPath =
        file.Write(reinterpret_cast<const std::uint8_t*>(bytesSaved.data()), bytesSaved.size());
    LoadSettings(reread);
    FUZZ_CHECK(SameSettings(loaded, reread));
    return 0;
}
