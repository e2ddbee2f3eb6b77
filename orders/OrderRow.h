#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Sub-item positions of an order row.
enum SubItemIndex : std::size_t {
    VendorCode = 0,
    PartNo = 1,
    NameSpec = 2,
    DeliveredQty = 3,
    DateCode = 4,
    SmallMin = 5,
    MediumMin = 6,
    LargeMin = 7,
    Data1 = 8,
    Data10 = 17,
};

// One line of the order list. Texts are code page 950 byte strings.
struct OrderRow {
    std::string Caption;  // the row number as "%4d"
    bool Checked = false;
    std::vector<std::string> SubItems;
};

// The order list as the load, the check-all buttons and the print run see it;
// the list view's model implements it, and so does the plain OrderList.
class OrderRows {
  public:
    virtual ~OrderRows() = default;
    virtual std::size_t Count() const = 0;
    virtual const OrderRow& Row(std::size_t index) const = 0;
    virtual void Clear() = 0;
    // Appends rows at the end, in the order given.
    virtual void Append(std::vector<OrderRow> rows) = 0;
    virtual void SetChecked(std::size_t index, bool checked) = 0;
};

// The order list without a view: used by the batch mode and by tests.
class OrderList : public OrderRows {
  public:
    std::size_t Count() const override { return rows_.size(); }
    const OrderRow& Row(std::size_t index) const override { return rows_.at(index); }
    void Clear() override { rows_.clear(); }
    void Append(std::vector<OrderRow> rows) override {
        rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                     std::make_move_iterator(rows.end()));
    }
    void SetChecked(std::size_t index, bool checked) override { rows_.at(index).Checked = checked; }

  private:
    std::vector<OrderRow> rows_;
};

// The Select all and Clear all buttons' action.
void SetAllChecked(OrderRows& rows, bool checked);
