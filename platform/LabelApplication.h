#pragma once

#include <QApplication>

// The application object. An exception that leaves an event handler ends up
// here and is shown in the error box; the program goes on.
class LabelApplication : public QApplication {
    Q_OBJECT

  public:
    LabelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
