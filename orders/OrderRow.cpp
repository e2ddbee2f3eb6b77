#include "orders/OrderRow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// Large enough that a million rows need a few hundred blocks, small enough that
// the unused end of the last one does not matter.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

}  // namespace

std::string FormatCaption(int number) {
    char caption[16];
    std::snprintf(caption, sizeof caption, "%4d", number);
    return caption;
}

int OrderRow::Number() const { return store_->At(index_).number; }

bool OrderRow::Checked() const { return store_->At(index_).checked; }

std::size_t OrderRow::SubItemCount() const { return store_->At(index_).subItems; }

std::string_view OrderRow::SubItem(std::size_t index) const {
    const OrderStore::Entry& row = store_->At(index_);
    if (index >= row.subItems) return {};
    const std::size_t begin = index == 0 ? 0 : store_->ends_[row.firstEnd + index - 1];
    const std::size_t end = store_->ends_[row.firstEnd + index];
    return {row.bytes + begin, end - begin};
}

OrderRow OrderStore::Row(std::size_t index) const {
    if (index >= rows_.size()) throw std::out_of_range("order row " + std::to_string(index));
    return OrderRow(*this, index);
}

OrderStore& OrderStore::operator=(OrderStore&& other) {
    rows_ = std::move(other.rows_);
    ends_ = std::move(other.ends_);
    blocks_ = std::move(other.blocks_);
    free_ = std::exchange(other.free_, nullptr);
    freeBytes_ = std::exchange(other.freeBytes_, 0);
    other.rows_.clear();
    other.ends_.clear();
    other.blocks_.clear();
    return *this;
}

void OrderStore::Clear() {
    // Swapped with empty ones so that the memory of a large list goes back at once.
    std::deque<Entry>().swap(rows_);
    std::deque<std::uint32_t>().swap(ends_);
    blocks_.clear();
    free_ = nullptr;
    freeBytes_ = 0;
}

void OrderStore::AppendRow(int number) {
    rows_.push_back(Entry{free_, ends_.size(), 0, number, false});
}

// A row's bytes stay in one block: when the next sub-item does not fit, the row
// so far moves to a new block.
void OrderStore::MakeRoom(Entry& row, std::size_t bytes) {
    const std::size_t length = RowLength(row);
    if (bytes <= freeBytes_) return;
    const std::size_t needed = length + bytes;
    if (needed > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("order row too long");
    }
    const std::size_t size = std::max(kBlockBytes, needed * 2);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    char* block = blocks_.back().get();
    if (length > 0) std::memcpy(block, row.bytes, length);
    row.bytes = block;
    free_ = block + length;
    freeBytes_ = size - length;
}

void OrderStore::AppendSubItem(std::string_view bytes) {
    if (rows_.empty()) throw std::logic_error("sub-item without a row");
    Entry& row = rows_.back();
    MakeRoom(row, bytes.size());
    if (!bytes.empty()) std::memcpy(free_, bytes.data(), bytes.size());
    free_ += bytes.size();
    freeBytes_ -= bytes.size();
    ends_.push_back(static_cast<std::uint32_t>(RowLength(row) + bytes.size()));
    ++row.subItems;
}

void OrderStore::SetChecked(std::size_t index, bool checked) { rows_.at(index).checked = checked; }

void OrderStore::SetAllChecked(bool checked) {
    for (Entry& row : rows_) row.checked = checked;
}
