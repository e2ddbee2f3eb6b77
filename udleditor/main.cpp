// The data link editor: edits the main.udl named on the command line.
//   DataLinkEditor <path>          the editor window
//   DataLinkEditor --check <path>  tries the connection and prints the outcome
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <exception>

#include "platform/ProgramOptions.h"
#include "udleditor/DataLinkEditorForm.h"

namespace {

// Also printed to stderr when the argument count is wrong.
constexpr std::string_view kUsage =
    "usage: DataLinkEditor <main.udl>           edit the data link file in a window\n"
    "       DataLinkEditor --check <main.udl>   try its connection and print the outcome\n"
    "  --help      this text\n"
    "  --version   name and version\n"
    "Exit status of --check: 0 connected, 1 not connected; 2 unusable arguments.\n";

// Needs no window, so only a QCoreApplication is made. main calls this only with three arguments
// and "--check" first, so argument 2 is the path. An unreadable file or a failed connection both
// exit with 1, but a read error goes to stderr.
int CheckConnection(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString path = QCoreApplication::arguments().at(2);
    try {
        const ConnectionTestResult result = TestDataLink(
            ReadDataLinkFile(path.toStdString()), QFileInfo(path).absolutePath().toStdString());
        std::puts(result.text.toUtf8().constData());
        return result.connected ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", ErrorText(error).toUtf8().constData());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A returned status means help or version text was handled and the program ends with it.
    if (const auto status = AnswerHelpOrVersion(argc, argv, "DataLinkEditor", kUsage)) {
        return *status;
    }
    // "--check" is the only option accepted; any other one ends the program with the status
    // RejectUnknownOption returns.
    if (const auto status = RejectUnknownOption(argc, argv, kUsage, {"--check"})) return *status;
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return CheckConnection(argc, argv);
    // Anything other than a single path falls through to here.
    if (argc != 2) {
        std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
        return kUnusableArguments;
    }
    QApplication app(argc, argv);
    TDataLinkEditorFRM editor(QCoreApplication::arguments().at(1));
    editor.show();
    return app.exec();
}
