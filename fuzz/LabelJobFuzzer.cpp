// The label job over fuzzed order rows. On every input, the quantities written add
// up to the quantities read, per group and date code, unless the log reports a
// fault for that group; a reported group is dropped whole per date code, never
// printed with a wrong quantity. Every record also reads back from its DATA.TXT
// line as the engine reads it.
//
// Input: a first line of options (G gap label, L last label, O other custom;
// s, m or l the label size), then one order row a line, its fields separated by
// "|": ticked (1 or not), vendor code, part number, name/spec, quantity, date
// code, the three minimums, Data1, Data10.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/LabelData.h"
#include "fuzz/FuzzCheck.h"
#include "labels/LabelDataFile.h"
#include "labels/LabelJob.h"
#include "labels/LabelTexts.h"
#include "labels/NumberText.h"
#include "labels/PrintRun.h"
#include "orders/OrderRow.h"
#include "platform/MessageLog.h"
#include "platform/TextCase.h"
#include "settings/AppSettings.h"

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// The job reports only through the log, and only as plain lines.
class LogHost : public MessageLog {
  public:
    void AppendTimedLine(const std::string&) override { FUZZ_CHECK(false); }
    void AppendPlainLine(const std::string& text) override { lines.push_back(text); }

    LabelSize size = LabelSize::Small;
    std::vector<std::string> lines;
};

class JobSink : public LabelSink {
  public:
    void AddLabel(const LabelRecord& record) override {
        records.push_back(record);
        events.push_back('L');
    }
    void AddSeparator(const SeparatorRecord&) override { events.push_back('S'); }

    std::vector<LabelRecord> records;
    std::string events;
};

// A row as the input gives it, read again by the checks below.
struct InputRow {
    bool checked = false;
    std::vector<std::string> subItems = std::vector<std::string>(18);
};

const std::string& SubItem(const InputRow& row, std::size_t index) { return row.subItems[index]; }

// The row number of a fault line "(N)part text".
std::size_t FaultRow(const std::string& line) {
    FUZZ_CHECK(line.size() > 2 && line[0] == '(');
    std::size_t number = 0;
    std::size_t i = 1;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        number = number * 10 + static_cast<std::size_t>(line[i] - '0');
    FUZZ_CHECK(i > 1 && i < line.size() && line[i] == ')');
    return number;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct Read {
    std::int64_t quantity = 0;
    bool outOfRange = false;
};

struct Group {
    std::size_t lastRow = 0;  // 1-based
    std::string vendorCode;
    std::int32_t minimum = 0;
    std::map<std::string, Read> read;  // by folded date code
    std::map<std::string, std::int64_t> written;
};

void AddRead(Group& group, std::string_view dateCode, std::optional<std::int32_t> quantity) {
    Read& read = group.read[FoldCp950Case(dateCode)];
    if (!quantity) read.outOfRange = true;
    read.quantity += quantity.value_or(0);
}

// The engine finds in the record's line what the job meant.
void CheckLineReadsBack(const LabelRecord& record) {
    std::string line = LabelLine(record);
    const bool fits = line.size() <= 255;
    line.resize(line.size() - 2);
    for (const std::string* field : {&record.PartNo, &record.NameSpec, &record.DateCode,
                                     &record.RohsMark, &record.LabelKey, &record.VendorCode}) {
        // Such a record is refused by the data file, or shifts fields as documented.
        if (field->find_first_of(";\r\n") != std::string::npos) return;
    }
    if (!fits || record.PartNo == label_data::kSeparatorMark) return;
    const engine::DataLine read = engine::ReadDataLine(line, 1);
    FUZZ_CHECK(read.kind == engine::DataLineKind::Label);
    FUZZ_CHECK(read.copies == record.LabelCount);
    const engine::LeadingNumber quantity = engine::ReadLeadingNumber(read.fields[2]);
    FUZZ_CHECK(quantity.fault == engine::LeadingNumber::Fault::None &&
               quantity.value == record.QtyPerLabel);
    FUZZ_CHECK(read.fields[0] == record.PartNo && read.fields[3] == record.DateCode &&
               read.fields[7] == record.VendorCode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> lines =
        Split(std::string_view(reinterpret_cast<const char*>(data), size), '\n');
    AppSettings settings;
    LogHost host;
    for (char c : lines[0]) {
        settings.GapLabel |= c == 'G';
        settings.LastLabel |= c == 'L';
        settings.OtherCustom |= c == 'O';
        if (c == 's') host.size = LabelSize::Small;
        if (c == 'm') host.size = LabelSize::Medium;
        if (c == 'l') host.size = LabelSize::Large;
    }
    std::vector<InputRow> rows;
    OrderList list;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = Split(lines[i], '|');
        InputRow row;
        row.checked = fields[0] == "1";
        const std::size_t columns[] = {VendorCode, PartNo,    NameSpec, DeliveredQty, DateCode,
                                       SmallMin,   MediumMin, LargeMin, Data1,        Data10};
        for (std::size_t k = 0; k < std::size(columns) && k + 1 < fields.size(); ++k)
            row.subItems[columns[k]] = std::string(fields[k + 1]);
        list.AppendRow(static_cast<int>(i));
        for (const std::string& subItem : row.subItems) list.AppendSubItem(subItem);
        list.SetChecked(i - 1, row.checked);
        rows.push_back(std::move(row));
    }
    list.EndAppend();

    JobSink sink;
    std::optional<std::size_t> stoppedAt;  // the "MUL" row whose quantity is no whole number
    try {
        BuildLabelJob(host.size, sink, list, settings, PrintTarget{"f/x.fmt", "PDF", "f/"}, host);
    } catch (const MulQuantityError& error) {
        stoppedAt = FaultRow(error.what());
    }

    std::set<std::size_t> mulFaultRows;
    std::set<std::size_t> reportedGroups;  // by their last row
    for (const std::string& line : host.lines) {
        if (EndsWith(line, label_text::MulSumDiffers())) {
            mulFaultRows.insert(FaultRow(line));
        } else {
            reportedGroups.insert(FaultRow(line));
        }
    }

    // Groups of consecutive counted rows, as the list shows them to the operator.
    const std::size_t minimumColumn = host.size == LabelSize::Small    ? SmallMin
                                      : host.size == LabelSize::Medium ? MediumMin
                                                                       : LargeMin;
    std::vector<Group> groups;
    std::string lastVendor, lastPart;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const InputRow& row = rows[i];
        const std::string& vendor = SubItem(row, VendorCode);
        const std::string& part = SubItem(row, PartNo);
        if (!row.checked || vendor.empty()) continue;
        if (groups.empty() || (!lastVendor.empty() && lastVendor != vendor) ||
            (!lastPart.empty() && lastPart != part))
            groups.emplace_back();
        Group& group = groups.back();
        lastVendor = vendor;
        lastPart = part;
        group.lastRow = i + 1;
        group.vendorCode = vendor;
        group.minimum = LeadingInteger(SubItem(row, minimumColumn)).value_or(0);
        // The job ended at a "MUL" row whose quantity is no whole number.
        if (stoppedAt && i + 1 >= *stoppedAt) continue;
        if (SubItem(row, DateCode) != "MUL") {
            AddRead(group, SubItem(row, DateCode), LeadingInteger(SubItem(row, DeliveredQty)));
            continue;
        }
        if (mulFaultRows.contains(i + 1)) continue;
        // An accepted list adds up to the delivered quantity.
        std::int64_t sum = 0;
        for (std::string_view entry : Split(SubItem(row, Data1), ';')) {
            for (std::string_view piece : Split(entry, ':')) {
                const std::size_t star = piece.find('*');
                const std::optional<std::int32_t> quantity =
                    star == std::string_view::npos ? 0 : LeadingInteger(piece.substr(star + 1));
                FUZZ_CHECK(quantity.has_value());
                sum += *quantity;
                AddRead(group, piece.substr(0, star), quantity);
            }
        }
        FUZZ_CHECK(StrictWholeNumber(SubItem(row, DeliveredQty)) == sum);
    }

    std::map<std::size_t, Group*> byLastRow;
    for (Group& group : groups) byLastRow[group.lastRow] = &group;
    for (const std::size_t row : reportedGroups) FUZZ_CHECK(byLastRow.contains(row));
    for (const LabelRecord& record : sink.records) {
        FUZZ_CHECK(byLastRow.contains(record.RowNumber));
        Group& group = *byLastRow[record.RowNumber];
        FUZZ_CHECK(!stoppedAt || record.RowNumber < *stoppedAt);
        FUZZ_CHECK(record.VendorCode == group.vendorCode);
        FUZZ_CHECK(record.LabelKey == record.PartNo + record.VendorCode + record.DateCode);
        FUZZ_CHECK(record.QtyPerLabel >= 1 && record.QtyPerLabel <= group.minimum);
        FUZZ_CHECK(record.LabelCount >= 1);
        std::int64_t copiesCounted = record.LabelCount;
        if (record.QtyPerLabel < group.minimum) {
            // The remainder: one label, or two with the last label printed twice.
            FUZZ_CHECK(record.LabelCount == (settings.LastLabel ? 2 : 1));
            copiesCounted = 1;
        }
        group.written[FoldCp950Case(record.DateCode)] +=
            std::int64_t{record.QtyPerLabel} * copiesCounted;
        CheckLineReadsBack(record);
    }

    for (const Group& group : groups) {
        if (stoppedAt && group.lastRow >= *stoppedAt) continue;
        const bool reported = reportedGroups.contains(group.lastRow);
        for (const auto& [dateCode, written] : group.written)
            FUZZ_CHECK(group.read.contains(dateCode));
        for (const auto& [dateCode, read] : group.read) {
            const auto found = group.written.find(dateCode);
            const std::int64_t written = found == group.written.end() ? 0 : found->second;
            const bool whole =
                !read.outOfRange && written == std::max<std::int64_t>(read.quantity, 0);
            FUZZ_CHECK(whole || (reported && written == 0));
        }
    }

    // A blank label follows the labels of a date code, and nothing else.
    if (!settings.GapLabel) FUZZ_CHECK(sink.events.find('S') == std::string::npos);
    FUZZ_CHECK(sink.events.find("SS") == std::string::npos &&
               (sink.events.empty() || sink.events[0] == 'L'));
    if (settings.GapLabel && !sink.events.empty()) FUZZ_CHECK(sink.events.back() == 'S');
    return 0;
}
