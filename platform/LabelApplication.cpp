#include "platform/LabelApplication.h"

#include <exception>

#include "platform/ErrorBox.h"

LabelApplication::LabelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool LabelApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        // Anything else is shown with an empty message, as the platform did.
        ShowErrorBox(QString());
    }
    return false;
}
