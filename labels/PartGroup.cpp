/*
 * Merges rows into date-code entries: the vector keeps first-seen order and the map, keyed by
 * CaseFoldKey of the date code, gives each entry's index in it.
 */
#include "labels/PartGroup.h"

#include <limits>

#include "platform/TextCase.h"

void PartGroup::Add(std::string_view dateCode, std::optional<std::int32_t> qty,
                    std::string_view partNo, std::string_view nameSpec) {
    // The index stored is the size before push_back, which is the slot the new entry is about to
    // take.
    auto [it, isNew] = byFoldedDateCode_.try_emplace(CaseFoldKey(dateCode), entries_.size());
    if (isNew)
        entries_.push_back(
            DateCodeEntry{std::string(dateCode), std::string(partNo), std::string(nameSpec)});
    DateCodeEntry& entry = entries_[it->second];
    // Once an entry has overflowed, later rows leave it untouched.
    if (entry.QuantityOverflow) return;
    const std::int64_t sum = std::int64_t{entry.Quantity} + qty.value_or(0);
    if (!qty || sum < std::numeric_limits<std::int32_t>::min() ||
        sum > std::numeric_limits<std::int32_t>::max()) {
        entry.QuantityOverflow = true;
        return;
    }
    entry.Quantity = static_cast<std::int32_t>(sum);
}

void PartGroup::Clear() {
    entries_.clear();
    byFoldedDateCode_.clear();
}
