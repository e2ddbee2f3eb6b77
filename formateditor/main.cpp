// The label format editor: a format file's text beside the label it draws.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "formateditor/FormatEditorWindow.h"
#include "platform/ProgramOptions.h"

namespace {

constexpr std::string_view kUsage =
    "usage: FormatEditor [format file]\n"
    "Edits a label format (*.fmt) beside a picture of the label it draws, made\n"
    "as MPRINT.EXE draws it. Without a file it starts a new format.\n"
    "  --help      this text\n"
    "  --version   name and version\n";

}  // namespace

int main(int argc, char** argv) {
    // Help, version and unknown options end the program with their own status before any
    // QApplication exists.
    if (const auto status = AnswerHelpOrVersion(argc, argv, "FormatEditor", kUsage)) return *status;
    if (const auto status = RejectUnknownOption(argc, argv, kUsage, {})) return *status;
    // At most one file argument: more prints the usage on stderr and exits with
    // kUnusableArguments.
    if (argc > 2) {
        std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
        return kUnusableArguments;
    }
    QApplication app(argc, argv);
    FormatEditorWindow editor;
    if (argc == 2) {
        const QString path = QString::fromLocal8Bit(argv[1]);
        // OpenFile gives a reason only when it fails. The warning names the path and that reason,
        // and the window is still shown after it.
        if (const std::optional<QString> error = editor.OpenFile(path)) {
            QMessageBox::warning(nullptr, editor.windowTitle(),
                                 QStringLiteral("無法開啟 %1：\n%2").arg(path, *error));
        }
    }
    editor.show();
    return app.exec();
}
