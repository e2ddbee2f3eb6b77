#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "app/BatchMode.h"
#include "app/MainFRM.h"
#include "platform/ExecutablePath.h"
#include "platform/LabelApplication.h"

int main(int argc, char** argv) {
    {
        // The batch mode needs no display and takes no part in the
        // single-instance check, so it runs beside an open window.
        QCoreApplication batch(argc, argv);
        if (const std::optional<int> status = RunBatchMode(batch.arguments())) return *status;
    }

    LabelApplication application(argc, argv);
    TMainFRM MainFRM(ExecutablePath());
    if (MainFRM.IsSecondInstance()) return 0;

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    MainFRM.move(screen.center() - MainFRM.rect().center());
    MainFRM.show();
    application.exec();
    return 0;
}
