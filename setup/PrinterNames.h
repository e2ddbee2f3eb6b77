#pragma once

#include <string>
#include <string_view>

// The name under which a printer is offered in the setup dialog. Systems that
// list printers per port give names like "Label on LPT1:"; the first "on "
// (case-sensitive, bytes of code page 950) and the byte before it cut the name
// there. A match at the very first byte leaves the name whole. Names are never
// cut for length.
std::string OfferedPrinterName(std::string_view name);
