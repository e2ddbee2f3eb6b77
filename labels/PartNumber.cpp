#include "labels/PartNumber.h"

#include <algorithm>

bool PartNumberHasNoCapitals(std::string_view partNo) {
    // The first design looked at no byte past the ninth.
    const std::size_t end = std::min<std::size_t>(partNo.size(), 9);
    for (std::size_t i = 1; i < end; ++i) {
        if (partNo[i] >= 'A' && partNo[i] <= 'Z') return false;
    }
    return true;
}
