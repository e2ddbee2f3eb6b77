// The data link editor: edits the main.udl named on the command line.
//   DataLinkEditor <path>          the editor window
//   DataLinkEditor --check <path>  tries the connection and prints the outcome
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <exception>

#include "udleditor/DataLinkEditorForm.h"

namespace {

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
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return CheckConnection(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: DataLinkEditor <main.udl> | --check <main.udl>\n");
        return 2;
    }
    QApplication app(argc, argv);
    TDataLinkEditorFRM editor(QCoreApplication::arguments().at(1));
    editor.show();
    return app.exec();
}
