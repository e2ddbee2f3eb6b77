#include "platform/ErrorBox.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& message, QWidget* parent) {
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), message, QMessageBox::Ok,
                    parent);
    box.exec();
}

}  // namespace

void ShowErrorBox(const QString& message, QWidget* parent) {
    ShowBox(QMessageBox::Critical, message, parent);
}

void ShowMessageBox(const QString& message, QWidget* parent) {
    ShowBox(QMessageBox::NoIcon, message, parent);
}
