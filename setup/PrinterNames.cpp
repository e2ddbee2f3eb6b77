/*
 * For "Label on LPT1:", "on " sits at 6, so bytes 0 to 4 remain: "Label".
 */
#include "setup/PrinterNames.h"

std::string OfferedPrinterName(std::string_view name) {
    const auto match = name.find("on ");
    if (match == std::string_view::npos || match == 0) return std::string(name);
    return std::string(name.substr(0, match - 1));
}
