#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One label run: the eight fields of a line of DATA.TXT. Texts are code page 950.
struct LabelRecord {
    std::string PartNo;
    std::string NameSpec;
    std::int32_t QtyPerLabel = 0;
    std::string DateCode;
    std::string RohsMark;
    std::int32_t LabelCount = 0;
    std::string LabelKey;
    std::string VendorCode;

    // Not written: the 1-based list position of the group's last counted row, so that
    // a sink can name the row when it refuses the record.
    std::size_t RowNumber = 0;

    bool operator==(const LabelRecord&) const = default;
};

// One blank label after the labels of a date code.
struct SeparatorRecord {
    bool operator==(const SeparatorRecord&) const = default;
};

// Receives the builder's records in order and is never asked anything back.
class LabelSink {
  public:
    virtual ~LabelSink() = default;
    virtual void AddLabel(const LabelRecord& record) = 0;
    virtual void AddSeparator(const SeparatorRecord& separator) = 0;
};
