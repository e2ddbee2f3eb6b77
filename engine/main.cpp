#include <QGuiApplication>
#include <cstdio>

#include "engine/PrintJob.h"
#include "platform/ProgramOptions.h"

namespace {

constexpr std::string_view kUsage =
    "usage: MPRINT.EXE <format file> <data file> <printer>\n"
    "Prints every record of the data file with the label format.\n"
    "  printer     a CUPS queue, \"PDF (labels.pdf)\" for labels.pdf in the current\n"
    "              folder, or a file name ending in .pdf\n"
    "  --help      this text\n"
    "  --version   name and version\n"
    "Log: MPRINT.LOG in the current folder. Exit status: 0 every label printed,\n"
    "1 printed with lines skipped or a picture or barcode missing, 2 nothing printed.\n";

}  // namespace

int main(int argc, char* argv[]) {
    // An unknown option is caught below as a wrong number of arguments: of
    // three, any may begin with "-" and still be a path or a printer name.
    if (const auto status = AnswerHelpOrVersion(argc, argv, "MPRINT.EXE", kUsage)) return *status;
    // The engine never shows a window; without a display it must still run.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt sees only the program's name: a format path or a printer name that
    // begins with "-" (-platform, -session, ...) is ours, not one of Qt's options.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (args.size() != 4) {
        std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
        return static_cast<int>(JobResult::NothingPrinted);
    }
    return static_cast<int>(RunPrintJob(args.at(1), args.at(2), args.at(3)));
}
