#include <QGuiApplication>
#include <cstdio>

#include "engine/PrintJob.h"

// MPRINT.EXE <format file> <data file> <printer>
int main(int argc, char* argv[]) {
    // The engine never shows a window; without a display it must still run.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr,
                     "usage: MPRINT.EXE <format file> <data file> <printer>\n"
                     "  printer: a CUPS queue, \"PDF (labels.pdf)\" for labels.pdf in the working\n"
                     "           folder, or a file name ending in .pdf\n");
        return static_cast<int>(JobResult::NothingPrinted);
    }
    return static_cast<int>(RunPrintJob(args.at(1), args.at(2), args.at(3)));
}
