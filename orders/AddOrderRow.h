#pragma once

#include <string>

#include "orders/OrderRow.h"
#include "orders/RecordReader.h"

class MessageLog;

enum class TableLayout { Standard, OtherCustom };

// The list column caption of a sub-item (code page 950), e.g. "品名規格".
std::string SubItemCaption(std::size_t subItem);

// Appends a row to rows for the current record unless its quantity is null or
// below 1, and returns the new row counter. The row is appended before its
// sub-items are read, so a failing read leaves it in rows with the sub-items
// read so far. A value that code page 950 cannot hold is logged to log
// as a plain line and kept with "?" in place of each such character.
int AddOrderRow(const RecordReader& record, TableLayout layout, int rowCounter, OrderRows& rows,
                MessageLog& log);
