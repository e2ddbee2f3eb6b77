#pragma once

#include <string>

#include "orders/WorkbookCells.h"

// Reads a binary Excel 97-2003 workbook (.xls) through libfreexl: every
// worksheet in order, each cell with its own type. Throws WorkbookError
// naming the file.
void ReadXlsWorkbook(const std::string& path, WorkbookSink& sink);
