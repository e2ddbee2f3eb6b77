#pragma once

#include <string>

#include "orders/WorkbookCells.h"

// Reads an Office Open XML workbook (.xlsx, .xlsm): every worksheet in the
// workbook's order, each cell with its own type. Text from shared strings,
// inline strings and rich-text runs; formulas give their cached values;
// numbers in a date or time format are dates, in the 1900 or 1904 system.
// Throws WorkbookError naming the file.
void ReadXlsxWorkbook(const std::string& path, WorkbookSink& sink);
