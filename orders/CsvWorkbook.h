#pragma once

#include <string>

#include "orders/WorkbookCells.h"

// Reads a comma-separated file as a workbook of one sheet named after the
// file's base name ("orders.csv" gives the sheet "orders"). RFC 4180: fields
// in double quotes may hold commas, doubled quotes and line breaks; lines end
// in CR LF or LF. UTF-8 with or without a byte-order mark; a file that is not
// valid UTF-8 is read as code page 950. An empty field is empty; an unquoted
// field that spells a plain decimal number without a leading zero ("12",
// "-1.5", "0.25") is a number; everything else, "007" included, is text.
// Throws WorkbookError naming the file.
void ReadCsvWorkbook(const std::string& path, WorkbookSink& sink);

// The same on the file's bytes; path only names the file in errors.
void ReadCsvText(const std::string& bytes, const std::string& path, WorkbookSink& sink);
