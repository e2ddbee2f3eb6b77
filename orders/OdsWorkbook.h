#pragma once

#include <string>

#include "orders/WorkbookCells.h"

// Reads an OpenDocument spreadsheet (.ods): every table in order, each cell
// with its own type (float, percentage and currency are numbers; date, time,
// boolean and string keep theirs). Repeated cells and rows are unrolled only
// up to the last value, so the million empty columns or rows some writers add
// cost nothing. Throws WorkbookError naming the file.
void ReadOdsWorkbook(const std::string& path, WorkbookSink& sink);
