/*
 * Turns the dialog's texts into stored settings. kTextChoices pairs each INI key with the matching
 * members of AppSettings and SetupTexts, so one loop handles all seven texts. A text judged
 * unchanged keeps its stored bytes. Any other text must convert to code page 950, and the first
 * one that cannot ends the call with nothing applied. The three check box flags are copied only
 * after every text has passed.
 */
#include "settings/SetupChoices.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/Cp950.h"

namespace {

struct TextChoice {
    std::string_view iniKey;
    std::string AppSettings::*stored;
    std::string SetupTexts::*shown;
};

const std::array<TextChoice, 7> kTextChoices{{
    {"TableName", &AppSettings::TableName, &SetupTexts::TableName},
    {"LPrinter", &AppSettings::LPrinter, &SetupTexts::LPrinter},
    {"MPrinter", &AppSettings::MPrinter, &SetupTexts::MPrinter},
    {"SPrinter", &AppSettings::SPrinter, &SetupTexts::SPrinter},
    {"LFormat", &AppSettings::LFormat, &SetupTexts::LFormat},
    {"MFormat", &AppSettings::MFormat, &SetupTexts::MFormat},
    {"SFormat", &AppSettings::SFormat, &SetupTexts::SFormat},
}};

bool KeepsStoredBytes(const std::string& stored, const std::string& atOpen,
                      const std::string& atOk) {
    const cp950::ShownText shown = cp950::ToUtf8Replacing(stored);
    return atOk == shown.utf8 || (shown.firstInvalidByte && atOk == atOpen);
}

}  // namespace

std::variant<AppSettings, UnstorableChoice> ApplySetupChoices(const AppSettings& stored,
                                                              const SetupTexts& shownAtOpen,
                                                              const SetupChoices& atOk) {
    AppSettings result = stored;
    for (const TextChoice& text : kTextChoices) {
        const std::string& chosen = atOk.texts.*text.shown;
        if (KeepsStoredBytes(stored.*text.stored, shownAtOpen.*text.shown, chosen)) continue;
        std::optional<std::string> bytes = cp950::TryFromUtf8(chosen);
        if (!bytes) {
            // Returning here drops result, which is a copy of stored, so nothing changes. The
            // character is empty when FirstCharacterMissing names none.
            return UnstorableChoice{text.iniKey, cp950::FirstCharacterMissing(chosen).value_or("")};
        }
        result.*text.stored = std::move(*bytes);
    }
    result.GapLabel = atOk.GapLabel;
    result.LastLabel = atOk.LastLabel;
    result.OtherCustom = atOk.OtherCustom;
    return result;
}
