#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The quantities of one date code within a part group.
struct DateCodeEntry {
    std::string DateCode;  // as first written
    std::string PartNo;    // of the row that first brought the date code
    std::string NameSpec;  // of the row that first brought the date code
    std::int32_t Quantity = 0;
    // The sum left 32 bits; the entry must not be printed with a wrong quantity.
    bool QuantityOverflow = false;
};

// The date codes gathered for consecutive rows of one vendor code and part number,
// in the order they first appeared. Date codes match without regard to letter case,
// Unicode's letters included (full-width Latin, Greek).
class PartGroup {
  public:
    // qty is nullopt when the row's number did not fit in 32 bits.
    void Add(std::string_view dateCode, std::optional<std::int32_t> qty, std::string_view partNo,
             std::string_view nameSpec);
    const std::vector<DateCodeEntry>& Entries() const { return entries_; }
    void Clear();

  private:
    std::vector<DateCodeEntry> entries_;
    std::unordered_map<std::wstring, std::size_t> byFoldedDateCode_;
};
