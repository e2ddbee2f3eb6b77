/*
 * startDetached lets the editor outlive this local QProcess; errorString is read only when the
 * start fails.
 */
#include "preview/FormatEditorLauncher.h"

#include <QProcess>

std::optional<QString> StartFormatEditor(const QString& appDir, const QString& formatPath) {
    QProcess process;
    process.setProgram(appDir + QStringLiteral("FormatEditor"));
    process.setArguments({formatPath});
    if (process.startDetached()) return std::nullopt;
    return process.errorString();
}
