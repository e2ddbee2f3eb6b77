/*
 * Turns the ticked order rows into label runs for a sink. LabelJobWalk reads rows in list order,
 * skipping rows without a tick or a vendor code. A change of vendor code or part number flushes
 * the gathered PartGroup before the new row joins it. A "MUL" row is split into several date-code
 * entries whose quantities must add up to the delivered quantity. On each flush every entry's date
 * code and the remembered minimum are checked, then its quantity is divided into full labels and
 * one remainder run; the vendor code, minimum, row number and Data10 used there are those of the
 * last remembered row.
 */
#include <cstdint>
#include <string>

#include "labels/LabelJob.h"
#include "labels/LabelTexts.h"
#include "labels/MulList.h"
#include "labels/NumberText.h"
#include "labels/PartGroup.h"
#include "labels/PartNumber.h"
#include "labels/PrintRun.h"
#include "orders/OrderRow.h"
#include "platform/Cp950.h"
#include "platform/MessageLog.h"
#include "settings/AppSettings.h"

namespace {

// Read in place from the order list; a sub-item the row lacks reads as empty.
std::string_view SubItem(const OrderRow& row, std::size_t index) { return row.SubItem(index); }

// The order-list column holding the per-label minimum for the chosen size; the return after the
// switch is reached only for a value outside the three enumerators.
std::size_t MinimumColumn(LabelSize size) {
    switch (size) {
        case LabelSize::Small:
            return SmallMin;
        case LabelSize::Medium:
            return MediumMin;
        case LabelSize::Large:
            return LargeMin;
    }
    return SmallMin;
}

// The break flush lets a date code "MUL" through the length test; the final one does not.
enum class FlushKind { Break, Final };

// Produces text for the MulQuantityError message, which is UTF-8: the bytes converted from code
// page 950, or, when that conversion throws, ASCII bytes kept and every byte from 0x80 up shown as
// "?", e.g. 'A', 0xA4, 'B' gives "A?B".
std::string Utf8ForError(std::string_view bytes) {
    try {
        return cp950::ToUtf8(bytes);
    } catch (const cp950::ConversionError&) {
        std::string shown;
        for (const char c : bytes) shown += static_cast<unsigned char>(c) < 0x80 ? c : '?';
        return shown;
    }
}

// Holds one walk's state: group_ and the last-row fields carry over from row to row, so each
// BuildLabelJob call builds a fresh walk.
class LabelJobWalk {
  public:
    LabelJobWalk(LabelSize size, LabelSink& sink, const AppSettings& settings,
                 const PrintTarget& target, MessageLog& log)
        : minimumColumn_(MinimumColumn(size)),
          sink_(sink),
          settings_(settings),
          target_(target),
          log_(log) {}

    // The group boundary is tested before the row joins group_, so a flush uses the previous row's
    // vendor code and minimum. The final flush handles the last group; with no counted rows it
    // flushes an empty group and hands nothing over.
    void Walk(const OrderRows& rows) {
        for (std::size_t i = 0; i < rows.Count(); ++i) {
            const OrderRow row = rows.Row(i);
            // Skipped rows neither join a group nor change the remembered vendor code, part number
            // or minimum.
            if (!row.Checked() || SubItem(row, VendorCode).empty()) continue;
            if (BeginsNewGroup(row)) Flush(FlushKind::Break);
            if (SubItem(row, DateCode) == "MUL") {
                AddMulRow(row, i);
            } else {
                group_.Add(SubItem(row, DateCode), LeadingInteger(SubItem(row, DeliveredQty)),
                           SubItem(row, PartNo), SubItem(row, NameSpec));
            }
            // Runs even when AddMulRow rejected the row's sum, so that row still sets the vendor
            // code, part number and minimum for the next flush.
            Remember(row, i);
        }
        Flush(FlushKind::Final);
    }

  private:
    // Empty remembered values mean no row has been remembered yet, so the first counted row never
    // causes a flush.
    bool BeginsNewGroup(const OrderRow& row) const {
        return (!lastVendorCode_.empty() && lastVendorCode_ != SubItem(row, VendorCode)) ||
               (!lastPartNo_.empty() && lastPartNo_ != SubItem(row, PartNo));
    }

    void Remember(const OrderRow& row, std::size_t index) {
        lastVendorCode_ = SubItem(row, VendorCode);
        lastPartNo_ = SubItem(row, PartNo);
        // A minimum past 32 bits is no usable setting: it is reported like one below 1.
        minimum_ = LeadingInteger(SubItem(row, minimumColumn_)).value_or(0);
        // 1-based position among all rows, skipped ones included.
        lastRowNumber_ = index + 1;
        // Data10 is read only under OtherCustom, where it decides the RoHS mark instead of the
        // part number.
        if (settings_.OtherCustom) data10_ = SubItem(row, Data10);
    }

    // Data1 holds the split; e.g. "A*3;B*2" with delivered quantity 5 gives entries A 3 and B 2,
    // summing to 5, so both join the group. An entry whose quantity did not parse clears inRange
    // and the whole row is reported instead.
    void AddMulRow(const OrderRow& row, std::size_t index) {
        const std::string_view partNo = SubItem(row, PartNo);
        const std::vector<MulEntry> entries = SplitMulList(SubItem(row, Data1));
        // 64-bit, so adding several large 32-bit quantities cannot wrap before the comparison.
        std::int64_t sum = 0;
        bool inRange = true;
        for (const MulEntry& entry : entries) {
            inRange = inRange && entry.Quantity.has_value();
            sum += entry.Quantity.value_or(0);
        }
        const std::string_view deliveredText = SubItem(row, DeliveredQty);
        const std::optional<std::int32_t> delivered = StrictWholeNumber(deliveredText);
        // Throwing ends the walk: records already handed to the sink stay there, and the group
        // being gathered is never flushed.
        if (!delivered) {
            throw MulQuantityError("(" + std::to_string(index + 1) + ")" + Utf8ForError(partNo) +
                                   " MUL 出貨數量[" + Utf8ForError(deliveredText) + "]不是整數!");
        }
        // On a mismatch none of the row's entries joins the group; only the fault line records it.
        if (!inRange || sum != *delivered) {
            log_.AppendPlainLine(
                label_text::FaultLine(index + 1, partNo, label_text::MulSumDiffers()));
            return;
        }
        for (const MulEntry& entry : entries) {
            group_.Add(entry.DateCode, entry.Quantity, partNo, SubItem(row, NameSpec));
        }
    }

    void Fault(std::string_view partNo, std::string_view text) {
        log_.AppendPlainLine(label_text::FaultLine(lastRowNumber_, partNo, text));
    }

    // Under OtherCustom, a Data10 that is neither empty nor a single blank marks the label;
    // otherwise PartNumberHasNoCapitals on the part number decides. data10_ is the last remembered
    // row's, so it applies to the whole group. A marked label names Rohs.bmp in the format folder,
    // e.g. FormatDir "/lbl/" gives "/lbl/Rohs.bmp".
    std::string RohsMark(const DateCodeEntry& entry) const {
        const bool marked = settings_.OtherCustom ? !data10_.empty() && data10_ != " "
                                                  : !PartNumberHasNoCapitals(entry.PartNo);
        return marked ? target_.FormatDir + "Rohs.bmp" : std::string();
    }

    // False ends the flush: the rest of the group is dropped.
    bool DateCodeAccepted(const DateCodeEntry& entry, FlushKind kind) {
        // OtherCustom turns off every date code check.
        if (settings_.OtherCustom) return true;
        const std::string& dateCode = entry.DateCode;
        // A date code starting with a blank counts as blank.
        if (dateCode.empty() || dateCode.front() == ' ') {
            Fault(entry.PartNo, label_text::BlankDateCode());
            return false;
        }
        // Only exactly ten bytes pass, e.g. a nine-byte code is reported with its text.
        if (dateCode.size() != 10 && !(kind == FlushKind::Break && dateCode == "MUL")) {
            Fault(entry.PartNo, label_text::DateCodeLength(dateCode));
            return false;
        }
        return true;
    }

    // A rejected date code stops the rest of the group, while a bad minimum or an overflowing
    // quantity skips only that entry. group_ is cleared in every case so the next group starts
    // empty.
    void Flush(FlushKind kind) {
        for (const DateCodeEntry& entry : group_.Entries()) {
            if (!DateCodeAccepted(entry, kind)) break;
            if (minimum_ < 1) {
                Fault(entry.PartNo, label_text::MinimumBelowOne());
                continue;
            }
            if (entry.QuantityOverflow) {
                Fault(entry.PartNo, label_text::QuantityOutOfRange());
                continue;
            }
            WriteRuns(entry);
        }
        group_.Clear();
    }

    // Splits the quantity into minimum-sized labels plus one remainder run: quantity 25 with
    // minimum 10 gives full 2 and rest 5, so one record of 10 per label on 2 labels and one of 5
    // on 1 label (2 under LastLabel). A quantity of 0 hands over nothing and no separator. The
    // label key joins part number, vendor code and date code.
    void WriteRuns(const DateCodeEntry& entry) {
        LabelRecord record{entry.PartNo,
                           entry.NameSpec,
                           0,
                           entry.DateCode,
                           RohsMark(entry),
                           0,
                           entry.PartNo + lastVendorCode_ + entry.DateCode,
                           lastVendorCode_,
                           lastRowNumber_};
        // Flush has already ruled out a minimum below 1, so the division is never by zero.
        const std::int32_t full = entry.Quantity / minimum_;
        const std::int32_t rest = entry.Quantity - full * minimum_;
        if (full > 0) {
            record.QtyPerLabel = minimum_;
            record.LabelCount = full;
            sink_.AddLabel(record);
        }
        if (rest > 0) {
            record.QtyPerLabel = rest;
            record.LabelCount = settings_.LastLabel ? 2 : 1;
            sink_.AddLabel(record);
        }
        if (settings_.GapLabel && (full > 0 || rest > 0)) sink_.AddSeparator(SeparatorRecord{});
    }

    const std::size_t minimumColumn_;
    LabelSink& sink_;
    const AppSettings& settings_;
    const PrintTarget& target_;
    MessageLog& log_;

    // Entries gathered since the last flush, all of one vendor code and part number.
    PartGroup group_;
    std::string lastVendorCode_;
    std::string lastPartNo_;
    // Stays 0 until a row is remembered, and becomes 0 whenever the minimum column does not parse;
    // Flush reports both cases.
    std::int32_t minimum_ = 0;
    std::size_t lastRowNumber_ = 0;
    // Updated only under OtherCustom.
    std::string data10_;
};

}  // namespace

void BuildLabelJob(LabelSize size, LabelSink& sink, const OrderRows& rows,
                   const AppSettings& settings, const PrintTarget& target, MessageLog& log) {
    LabelJobWalk(size, sink, settings, target, log).Walk(rows);
}
