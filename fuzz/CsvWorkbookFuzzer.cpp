// A comma-separated workbook as the load reads it into its table.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "orders/CsvWorkbook.h"
#include "orders/WorkbookCells.h"
#include "orders/WorkbookLink.h"

namespace {

// Checks the byte shape of UTF-8: the lead byte decides how many continuation bytes follow, and
// each must be 10xxxxxx. Leads 0x80 to 0xC1 and above 0xF4 are refused. Only lead and continuation
// bytes are checked.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t more = lead < 0x80                    ? 0
                                 : lead >= 0xC2 && lead <= 0xDF ? 1
                                 : lead >= 0xE0 && lead <= 0xEF ? 2
                                 : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                                : 4;
        // more == 4 marks a refused lead. text.size() - i <= more means fewer than more bytes
        // follow the lead: E4 as the second-to-last byte leaves one, not two.
        if (more == 4 || text.size() - i <= more) return false;
        for (std::size_t k = 1; k <= more; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += more + 1;
    }
    return true;
}

// Holds the reader to the order of a workbook: one sheet, rows inside it, texts
// in UTF-8 whatever the file's encoding, numbers that are numbers.
class CheckingSink : public WorkbookSink {
  public:
    void BeginSheet(const std::string& name) override {
        // A second BeginSheet, or one while a sheet is open, aborts the run.
        FUZZ_CHECK(!inSheet_ && sheets_ == 0);
        FUZZ_CHECK(name == "day");
        inSheet_ = true;
        ++sheets_;
    }
    void Row(const std::vector<WorkbookCell>& cells) override {
        FUZZ_CHECK(inSheet_);
        FUZZ_CHECK(cells.size() <= static_cast<std::size_t>(kMaxSheetColumns));
        // rows_ counts over the whole input, so more than kMaxSheetRows rows aborts.
        FUZZ_CHECK(++rows_ <= kMaxSheetRows);
        for (const WorkbookCell& cell : cells) {
            switch (cell.type) {
                case WorkbookCell::Type::Number:
                    FUZZ_CHECK(std::isfinite(cell.number));
                    break;
                case WorkbookCell::Type::Text:
                    FUZZ_CHECK(IsUtf8(cell.text));
                    break;
                case WorkbookCell::Type::Empty:
                    FUZZ_CHECK(cell.text.empty());
                    break;
                case WorkbookCell::Type::Boolean:
                case WorkbookCell::Type::DateTime:
                    FUZZ_CHECK(false);  // a CSV file has neither
            }
        }
    }
    void EndSheet() override {
        FUZZ_CHECK(inSheet_);
        inSheet_ = false;
    }
    // Called only after a read that threw no WorkbookError, so a finished read must have opened
    // and closed exactly one sheet.
    void Done() const { FUZZ_CHECK(!inSheet_ && sheets_ == 1); }

  private:
    bool inSheet_ = false;
    int sheets_ = 0;
    long long rows_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckingSink sink;
    try {
        ReadCsvText(std::string(reinterpret_cast<const char*>(data), size), "/srv/day.csv", sink);
    } catch (const WorkbookError&) {
        return 0;
    }
    sink.Done();
    return 0;
}
