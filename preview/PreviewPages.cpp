/*
 * Turns each data line into one PreviewLine, plus one PreviewPage per copy, in line order.
 */
#include "preview/PreviewPages.h"

#include "engine/LabelData.h"
#include "platform/Cp950.h"
#include "platform/Cp950Qt.h"

PreviewPages::PreviewPages(const std::vector<std::string>& lines) {
    int number = 0;
    for (const std::string& text : lines) {
        const engine::DataLine line = engine::ReadDataLine(text, ++number);
        // number is incremented before this check, so ReadDataLine gets each line's position in
        // the file even after skipped lines.
        if (line.kind == engine::DataLineKind::Fault) continue;
        PreviewLine shown;
        shown.blank = line.kind == engine::DataLineKind::Blank;
        if (!shown.blank) {
            try {
                for (const std::string& field : line.fields) {
                    shown.fields.push_back(FromCp950(field).toStdString());
                }
            } catch (const cp950::ConversionError&) {
                // A field that will not convert drops the whole line before anything is pushed, so
                // it gets no pages.
                continue;
            }
        }
        const int index = static_cast<int>(lines_.size());
        lines_.push_back(std::move(shown));
        for (int copy = 1; copy <= line.copies; ++copy) pages_.push_back({index, copy});
    }
}
