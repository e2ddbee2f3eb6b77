#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "labels/LabelRecord.h"
#include "labels/PrintHost.h"
#include "orders/OrderRow.h"
#include "platform/Cp950.h"
#include "tests/support/OrderRowsSupport.h"

// Test texts are written in UTF-8 and kept by the system in code page 950.
inline std::string Cp(const std::string& utf8) { return cp950::FromUtf8(utf8); }
inline std::string Utf8(const std::string& bytes) { return cp950::ToUtf8(bytes); }

// Everything the actions tell their front end, in order, in UTF-8:
// "T| text" timed line, "P|text" plain line, "M|text" message box, "Q|text" question,
// "B|printing" and "B|idle" as the run begins and ends.
class RecordingHost : public PrintHost {
  public:
    void AppendTimedLine(const std::string& text) override { events.push_back("T|" + Utf8(text)); }
    void AppendPlainLine(const std::string& text) override { events.push_back("P|" + Utf8(text)); }
    void ShowMessage(const std::string& text) override { events.push_back("M|" + Utf8(text)); }
    bool Confirm(const std::string& text) override {
        events.push_back("Q|" + Utf8(text));
        return answer;
    }
    std::optional<LabelSize> SelectedLabelSize() const override { return size; }
    void PrintRunning(bool running) override {
        events.push_back(running ? "B|printing" : "B|idle");
    }

    std::optional<LabelSize> size = LabelSize::Small;
    bool answer = false;
    std::vector<std::string> events;
};

// The records as "field|field|...|row N" in UTF-8, separators as "SEP".
class RecordingSink : public LabelSink {
  public:
    void AddLabel(const LabelRecord& r) override {
        records.push_back(
            Utf8(r.PartNo) + "|" + Utf8(r.NameSpec) + "|" + std::to_string(r.QtyPerLabel) + "|" +
            Utf8(r.DateCode) + "|" + Utf8(r.RohsMark) + "|" + std::to_string(r.LabelCount) + "|" +
            Utf8(r.LabelKey) + "|" + Utf8(r.VendorCode) + "|row " + std::to_string(r.RowNumber));
    }
    void AddSeparator(const SeparatorRecord&) override { records.push_back("SEP"); }

    std::vector<std::string> records;
};

// An order row from UTF-8 texts; the minimum goes into all three size columns unless
// set otherwise.
struct RowSpec {
    std::string vendor, part, name, qty, dateCode, minimum;
    bool checked = true;
    std::string data1 = {};
    std::string data10 = {};
    std::optional<std::string> mediumMin = {};
    std::optional<std::string> largeMin = {};
};

inline std::vector<std::string> MakeSubItems(const RowSpec& fields) {
    std::vector<std::string> subItems(18);
    subItems[VendorCode] = Cp(fields.vendor);
    subItems[PartNo] = Cp(fields.part);
    subItems[NameSpec] = Cp(fields.name);
    subItems[DeliveredQty] = Cp(fields.qty);
    subItems[DateCode] = Cp(fields.dateCode);
    subItems[SmallMin] = Cp(fields.minimum);
    subItems[MediumMin] = Cp(fields.mediumMin.value_or(fields.minimum));
    subItems[LargeMin] = Cp(fields.largeMin.value_or(fields.minimum));
    subItems[Data1] = Cp(fields.data1);
    subItems[Data10] = Cp(fields.data10);
    return subItems;
}

inline OrderList MakeList(const std::vector<RowSpec>& specs) {
    OrderList list;
    int number = 0;
    for (const RowSpec& fields : specs) {
        AppendWholeRow(list, ++number, MakeSubItems(fields), fields.checked);
    }
    return list;
}
