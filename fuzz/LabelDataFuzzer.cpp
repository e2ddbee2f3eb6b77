// DATA.TXT as the engine reads it, line by line.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/LabelData.h"
#include "fuzz/FuzzCheck.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream file(bytes);
    engine::LabelDataReader reader(*file.rdbuf());
    int expectedNumber = 0;
    while (const auto line = reader.Next()) {
        FUZZ_CHECK(line->number == ++expectedNumber);
        switch (line->kind) {
            case engine::DataLineKind::Fault:
                FUZZ_CHECK(!line->fault.empty());
                break;
            case engine::DataLineKind::Blank:
                FUZZ_CHECK(line->copies >= 1 && line->fields[0] == label_data::kSeparatorMark);
                break;
            case engine::DataLineKind::Label: {
                FUZZ_CHECK(line->copies >= 1);
                // What is printed as the copies is what field 6 says.
                const engine::LeadingNumber copies = engine::ReadLeadingNumber(line->fields[5]);
                FUZZ_CHECK(copies.fault == engine::LeadingNumber::Fault::None &&
                           copies.value == line->copies);
                for (const std::string& field : line->fields) {
                    FUZZ_CHECK(field.find(';') == std::string::npos);
                    FUZZ_CHECK(field.find('\n') == std::string::npos);
                }
                break;
            }
        }
    }
    // Every line end starts a line, and a last line without one counts too.
    std::size_t lines = 0;
    for (char c : bytes) lines += c == '\n';
    if (!bytes.empty() && bytes.back() != '\n') ++lines;
    FUZZ_CHECK(static_cast<std::size_t>(expectedNumber) == lines);
    return 0;
}
