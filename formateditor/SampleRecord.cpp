/*
 * Reads the data file through the engine's line reader, capped at kMaxDataFileBytes. It returns
 * the fields of the first Label line, each passed through ShownCp950.
 */
#include "formateditor/SampleRecord.h"

#include <stdexcept>

#include "engine/InputFile.h"
#include "engine/LabelData.h"
#include "platform/Cp950Qt.h"

QStringList FirstRecordOf(const QString& dataPath) {
    engine::InputFile file(dataPath.toStdString(), engine::kMaxDataFileBytes);
    engine::LabelDataReader reader(file);
    while (const std::optional<engine::DataLine> line = reader.Next()) {
        if (line->kind != engine::DataLineKind::Label) continue;
        QStringList fields;
        for (const std::string& field : line->fields) fields << ShownCp950(field);
        return fields;
    }
    // Reached only when the reader runs out without a Label line, an empty file included.
    throw std::runtime_error("no label record in " + dataPath.toStdString());
}
