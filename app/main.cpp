#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "app/BatchMode.h"
#include "app/MainFRM.h"
#include "app/Usage.h"
#include "platform/ExecutablePath.h"
#include "platform/LabelApplication.h"
#include "platform/ProgramOptions.h"

int main(int argc, char** argv) {
    if (const auto status = AnswerHelpOrVersion(argc, argv, "LabelPrint", kLabelPrintUsage)) {
        return *status;
    }
    {
        // The batch mode needs no display and takes no part in the
        // single-instance check, so it runs beside an open window.
        QCoreApplication batch(argc, argv);
        if (const std::optional<int> status = RunBatchMode(batch.arguments())) return *status;
    }
    // The options are the batch mode's: the window takes none.
    if (const auto status = RejectUnknownOption(argc, argv, kLabelPrintUsage, {})) return *status;

    LabelApplication application(argc, argv);
    TMainFRM MainFRM(ExecutablePath());
    if (MainFRM.IsSecondInstance()) return 0;

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    MainFRM.move(screen.center() - MainFRM.rect().center());
    MainFRM.show();
    application.exec();
    return 0;
}
