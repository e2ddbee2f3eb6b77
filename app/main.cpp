#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "app/MainFRM.h"
#include "platform/ExecutablePath.h"
#include "platform/LabelApplication.h"

int main(int argc, char** argv) {
    // BATCH MODE: `--list` and `--print small|medium|large` are dispatched
    // here, before any window or application object exists.

    LabelApplication application(argc, argv);
    TMainFRM MainFRM(ExecutablePath());
    if (MainFRM.IsSecondInstance()) return 0;

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    MainFRM.move(screen.center() - MainFRM.rect().center());
    MainFRM.show();
    application.exec();
    return 0;
}
