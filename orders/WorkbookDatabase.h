#pragma once

#include <QString>

#include "orders/WorkbookLink.h"

// Reads the workbook into a new in-memory SQLite connection named
// connectionName, already open: one table "<sheet>$" per worksheet, the first
// row's values as column names (F1, F2, ... without it, and for a blank or
// repeated name), one record per further row, each cell in its own type
// (number, text; dates as their text, yes/no as "True"/"False"; empty = null).
// Wholly empty rows at the end of a sheet are no records. On any error no
// connection is left behind. Throws WorkbookError naming the file.
void AddWorkbookDatabase(const WorkbookLink& workbook, const QString& connectionName);

// Whether the connection is one that AddWorkbookDatabase made.
bool IsWorkbookDatabase(const QString& connectionName);
