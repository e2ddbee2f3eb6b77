/*
 * Polls every 10 ms for an active modal QMessageBox, records what it shows, and closes it.
 */
#include "tests/support/ModalBoxCatcher.h"

#include <QApplication>

ModalBoxCatcher::ModalBoxCatcher() {
    // The timer runs inside the box's own event loop.
    connect(&timer_, &QTimer::timeout, this, &ModalBoxCatcher::CloseModalBox);
    timer_.start(10);
}

void ModalBoxCatcher::CloseModalBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    boxes_.append({box->windowTitle(), box->text(), box->icon(), box->textFormat()});
    // done ends the box's exec loop so the code that showed it resumes.
    box->done(QMessageBox::Ok);
}
