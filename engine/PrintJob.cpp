/*
 * Runs one print job from start to end. The format file is loaded first, then the data file is
 * opened, then the output is opened. Each data line is decoded, prepared once and painted once per
 * copy. Every step reports to MPRINT.LOG. The exit status follows the logged errors: any error at
 * all gives SomeFaults, and a failure to load, open or finish gives NothingPrinted. The finish
 * lambda writes the closing summary line on every return path.
 */
#include "engine/PrintJob.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "engine/EngineLog.h"
#include "engine/InputFile.h"
#include "engine/LabelData.h"
#include "engine/LabelFormat.h"
#include "engine/LabelOutput.h"
#include "engine/LabelPainter.h"
#include "platform/Cp950.h"
#include "platform/Cp950Qt.h"

namespace {

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Converts each field from code page 950 to UTF-8 text; it throws cp950::ConversionError when a
// field cannot be decoded.
std::vector<std::string> DecodeFields(const engine::DataLine& line) {
    std::vector<std::string> fields;
    for (const std::string& field : line.fields) fields.push_back(FromCp950(field).toStdString());
    return fields;
}

struct Counts {
    int labels = 0;
    int blanks = 0;
    int skippedLabels = 0;
};

// Faulty lines are logged and skipped without being counted. Lines with too many fields get only
// an Info entry, so they do not change the exit status. A LabelOutput::Error from NextPage is not
// caught here; it ends the job in RunPrintJob.
void PrintLines(std::streambuf& data, const QString& dataName, LabelPainter& painter,
                LabelOutput& output, EngineLog& log, Counts& counts) {
    engine::LabelDataReader reader(data);
    while (const std::optional<engine::DataLine> line = reader.Next()) {
        const QString where = QStringLiteral("%1 line %2: ").arg(dataName).arg(line->number);
        if (line->kind == engine::DataLineKind::Fault) {
            log.Error(where + Utf8(line->fault) + QStringLiteral("; line skipped"));
            continue;
        }
        if (line->extraFields > 0) {
            log.Info(where +
                     QStringLiteral("warning: %1 fields more than 8 (a \";\" inside a value?); "
                                    "the first 8 are printed as they stand")
                         .arg(line->extraFields));
        }
        if (line->kind == engine::DataLineKind::Blank) {
            // A blank line still takes one empty page per copy, so the labels that follow keep
            // their place on the roll.
            for (int copy = 0; copy < line->copies; ++copy) output.NextPage();
            counts.blanks += line->copies;
            continue;
        }
        std::vector<std::string> fields;
        try {
            fields = DecodeFields(*line);
        } catch (const cp950::ConversionError& error) {
            log.Error(where + QStringLiteral("not code page 950 (%1); line skipped")
                                  .arg(QString::fromUtf8(error.what())));
            counts.skippedLabels += line->copies;
            continue;
        }
        // Prepared once per line and painted for each copy. Each of its problems is logged as an
        // error, which turns the result into SomeFaults.
        const PreparedLabel label = painter.Prepare(fields);
        for (const QString& problem : label.problems) log.Error(where + problem);
        for (int copy = 0; copy < line->copies; ++copy) painter.Paint(output.NextPage(), label);
        counts.labels += line->copies;
    }
}

}  // namespace

JobResult RunPrintJob(const QString& formatPath, const QString& dataPath, const QString& printer) {
    EngineLog log(QDir::current().filePath(QStringLiteral("MPRINT.LOG")));
    log.Info(QStringLiteral("start: format \"%1\", data \"%2\", printer \"%3\", folder %4")
                 .arg(formatPath, dataPath, printer, QDir::currentPath()));
    // Every return goes through this, so the log always ends with an "end:" line that gives the
    // counts reached so far.
    const auto finish = [&log](JobResult result, const Counts& counts) {
        QString unlogged;
        if (log.unloggedErrors() > 0) {
            unlogged = QStringLiteral(" (the first %1 are logged above, %2 more were only counted)")
                           .arg(EngineLog::kMaxErrorLines)
                           .arg(log.unloggedErrors());
        }
        log.Info(QStringLiteral("end: %1 labels and %2 blank labels printed, %3 errors%4")
                     .arg(counts.labels)
                     .arg(counts.blanks)
                     .arg(log.errorCount())
                     .arg(unlogged));
        return result;
    };

    engine::LabelFormat format;
    try {
        format = engine::LoadLabelFormat(formatPath.toStdString());
    } catch (const engine::FormatError& error) {
        log.Error(QStringLiteral("format file %1: %2").arg(formatPath, Utf8(error.what())));
        // Nothing has been read yet, so the counts are all zero.
        return finish(JobResult::NothingPrinted, {});
    }

    std::unique_ptr<engine::InputFile> data;
    try {
        // A relative data path is opened relative to the working folder, the same folder that
        // holds the log.
        data = std::make_unique<engine::InputFile>(
            QDir::current().absoluteFilePath(dataPath).toStdString(), engine::kMaxDataFileBytes);
    } catch (const engine::InputFileError& error) {
        log.Error(QStringLiteral("cannot read the data file ") + Utf8(error.what()));
        return finish(JobResult::NothingPrinted, {});
    }

    Counts counts;
    try {
        // Built inside the try block so that an unknown printer or a bad PDF name is logged as
        // NothingPrinted. The job name is "MPRINT " followed by the data file's name.
        LabelOutput output(printer, format,
                           QStringLiteral("MPRINT ") + QFileInfo(dataPath).fileName());
        log.Info(QStringLiteral("output: ") + output.Describe());
        // Pictures named in the format are looked up relative to the format file's folder.
        LabelPainter painter(format, QFileInfo(formatPath).absolutePath());
        PrintLines(*data, dataPath, painter, output, log, counts);
        // A device failure at the end counts as nothing printed, even when pages were already
        // handed over.
        if (!output.Finish()) {
            log.Error(QStringLiteral("the output failed: ") + output.Describe());
            return finish(JobResult::NothingPrinted, counts);
        }
    } catch (const LabelOutput::Error& error) {
        log.Error(Utf8(error.what()));
        return finish(JobResult::NothingPrinted, counts);
    } catch (const engine::InputFileError& error) {
        // The data file failed partway through reading, after the lines before it were already
        // printed.
        log.Error(QStringLiteral("the data file cannot be read any further: ") +
                  Utf8(error.what()));
        return finish(JobResult::NothingPrinted, counts);
    }
    // errorCount includes the skipped lines and label problems logged by PrintLines. For example,
    // one skipped line out of a hundred gives SomeFaults.
    return finish(log.errorCount() == 0 ? JobResult::AllPrinted : JobResult::SomeFaults, counts);
}
