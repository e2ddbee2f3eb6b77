#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "settings/AppSettings.h"

// The texts the setup dialog shows for the stored texts it offers, in UTF-8.
struct SetupTexts {
    std::string TableName;
    std::string LPrinter;
    std::string MPrinter;
    std::string SPrinter;
    std::string LFormat;
    std::string MFormat;
    std::string SFormat;
};

struct SetupChoices {
    SetupTexts texts;
    bool GapLabel = false;
    bool LastLabel = false;
    bool OtherCustom = false;
};

// A value the operator chose that code page 950 cannot hold.
struct UnstorableChoice {
    std::string_view iniKey;  // "SFormat", ...
    std::string character;    // UTF-8
};

// The settings as OK leaves them, or the first choice that cannot be stored, in
// which case nothing may change. A text that still shows its stored value keeps
// its stored bytes, and so does one whose bytes could not be shown and that the
// operator left as it was when the dialog opened: a display fault never costs a
// setting. Any other text takes what the dialog shows.
std::variant<AppSettings, UnstorableChoice> ApplySetupChoices(const AppSettings& stored,
                                                              const SetupTexts& shownAtOpen,
                                                              const SetupChoices& atOk);
