#pragma once

#include <QString>

// Exit status of MPRINT.EXE.
enum class JobResult {
    AllPrinted = 0,     // every label went out as the format says
    SomeFaults = 1,     // the job went out, but lines were skipped or items are missing
    NothingPrinted = 2  // bad arguments, format file, data file, printer or output
};

// Prints every record of the data file with the format file on the printer,
// logging to MPRINT.LOG in the working folder.
JobResult RunPrintJob(const QString& formatPath, const QString& dataPath, const QString& printer);
// Draws every record as label-0001.png, label-0002.png, ... in the folder, at the
// format's resolution, one file per label with copies and blank labels counted.
JobResult RunRenderJob(const QString& formatPath, const QString& dataPath, const QString& folder);
