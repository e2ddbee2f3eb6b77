#pragma once

#include <string>
#include <vector>

#include "orders/OrderRow.h"

// Appends one whole row as the load would, and shows it.
inline void AppendWholeRow(OrderRows& rows, int number, const std::vector<std::string>& subItems,
                           bool checked = false) {
    rows.AppendRow(number);
    for (const std::string& subItem : subItems) rows.AppendSubItem(subItem);
    rows.EndAppend();
    if (checked) rows.SetChecked(rows.Count() - 1, true);
}

// A row's sub-items copied out, for comparing whole rows.
inline std::vector<std::string> SubItemTexts(const OrderRow& row) {
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < row.SubItemCount(); ++k) texts.emplace_back(row.SubItem(k));
    return texts;
}
