/*
 * Shows modal message boxes. Each entry point chooses an icon, its buttons and a default button,
 * and ShowBox adds the application title, plain-text rendering and the blocking exec.
 */
#include "platform/ErrorBox.h"

#include <QMessageBox>

#include "platform/ApplicationTitle.h"

namespace {

int ShowBox(QMessageBox::Icon icon, const QString& message, QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton, QWidget* parent) {
    QMessageBox box(icon, ApplicationTitle(), message, buttons, parent);
    // Messages carry values from the data source: "<b>5</b>" must read as typed.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    // exec blocks in a local event loop and returns the StandardButton that closed the box.
    return box.exec();
}

}  // namespace

void ShowErrorBox(const QString& message, QWidget* parent) {
    ShowBox(QMessageBox::Critical, message, QMessageBox::Ok, QMessageBox::Ok, parent);
}

void ShowMessageBox(const QString& message, QWidget* parent) {
    ShowBox(QMessageBox::NoIcon, message, QMessageBox::Ok, QMessageBox::Ok, parent);
}

bool AskYesNo(const QString& question, QWidget* parent) {
    // With No as the default, pressing Enter answers No, and any result other than Yes yields
    // false.
    return ShowBox(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No, parent) == QMessageBox::Yes;
}
