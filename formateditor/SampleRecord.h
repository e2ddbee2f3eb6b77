#pragma once

#include <QString>
#include <QStringList>

// The eight fields of the first label record of a label data file, for drawing
// a format with real values. Blank-label lines and faulty lines are passed over.
// Throws std::runtime_error (UTF-8 reason) when the file cannot be read or
// holds no label record.
QStringList FirstRecordOf(const QString& dataPath);
