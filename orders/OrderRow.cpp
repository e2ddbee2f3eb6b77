#include "orders/OrderRow.h"

void SetAllChecked(OrderRows& rows, bool checked) {
    for (std::size_t i = 0; i < rows.Count(); ++i) rows.SetChecked(i, checked);
}
