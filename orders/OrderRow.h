#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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

// The row number as the list shows it: "%4d", wider numbers at full width.
std::string FormatCaption(int number);

class OrderStore;

// One line of the order list, read in place: valid until the list is cleared.
// Texts are code page 950 byte strings.
class OrderRow {
  public:
    int Number() const;
    std::string Caption() const { return FormatCaption(Number()); }
    bool Checked() const;
    std::size_t SubItemCount() const;
    // The empty text for an index past the row's last sub-item.
    std::string_view SubItem(std::size_t index) const;

  private:
    friend class OrderStore;
    OrderRow(const OrderStore& store, std::size_t index) : store_(&store), index_(index) {}

    const OrderStore* store_;
    std::size_t index_;
};

// The rows of the order list, kept compactly for lists of a million lines: the
// bytes of a row's sub-items lie side by side in large blocks, with one end
// offset per sub-item, so a row costs its text plus a few bytes, and a growing
// list never copies what it already holds.
class OrderStore {
  public:
    OrderStore() = default;
    OrderStore(const OrderStore&) = delete;
    OrderStore& operator=(const OrderStore&) = delete;
    OrderStore(OrderStore&& other) { *this = std::move(other); }
    OrderStore& operator=(OrderStore&& other);

    std::size_t Count() const { return rows_.size(); }
    // Throws std::out_of_range past the last row.
    OrderRow Row(std::size_t index) const;
    void Clear();
    // A new row at the end: unchecked, no sub-items yet.
    void AppendRow(int number);
    // Adds a sub-item to the last row.
    void AppendSubItem(std::string_view bytes);
    void SetChecked(std::size_t index, bool checked);
    void SetAllChecked(bool checked);

  private:
    friend class OrderRow;
    struct Entry {
        const char* bytes;       // the row's first byte
        std::size_t firstEnd;    // index of its first sub-item in ends_
        std::uint32_t subItems;  // number of sub-items
        std::int32_t number;
        bool checked;
    };

    const Entry& At(std::size_t index) const { return rows_[index]; }
    std::size_t RowLength(const Entry& row) const {
        return row.subItems == 0 ? 0 : ends_[row.firstEnd + row.subItems - 1];
    }
    void MakeRoom(Entry& row, std::size_t bytes);

    std::deque<Entry> rows_;
    std::deque<std::uint32_t> ends_;  // end of each sub-item, counted from its row's first byte
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;  // the unused rest of the last block
    std::size_t freeBytes_ = 0;
};

// The order list as the load, the check-all buttons and the print run see it;
// the list view's model implements it, and so does the plain OrderList.
class OrderRows {
  public:
    virtual ~OrderRows() = default;
    virtual const OrderStore& Store() const = 0;
    std::size_t Count() const { return Store().Count(); }
    OrderRow Row(std::size_t index) const { return Store().Row(index); }

    virtual void Clear() = 0;
    // Rows are appended one by one and shown together by EndAppend, so that a
    // view hears of a whole load at once.
    virtual void AppendRow(int number) = 0;
    virtual void AppendSubItem(std::string_view bytes) = 0;
    virtual void EndAppend() = 0;
    virtual void SetChecked(std::size_t index, bool checked) = 0;
    virtual void SetAllChecked(bool checked) = 0;
};

// The order list without a view: used by the batch mode and by tests.
class OrderList : public OrderRows {
  public:
    const OrderStore& Store() const override { return store_; }
    void Clear() override { store_.Clear(); }
    void AppendRow(int number) override { store_.AppendRow(number); }
    void AppendSubItem(std::string_view bytes) override { store_.AppendSubItem(bytes); }
    void EndAppend() override {}
    void SetChecked(std::size_t index, bool checked) override { store_.SetChecked(index, checked); }
    void SetAllChecked(bool checked) override { store_.SetAllChecked(checked); }

  private:
    OrderStore store_;
};

// The Select all and Clear all buttons' action.
inline void SetAllChecked(OrderRows& rows, bool checked) { rows.SetAllChecked(checked); }
