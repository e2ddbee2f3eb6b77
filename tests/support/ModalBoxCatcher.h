#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

// Closes every modal message box that opens while it lives and records what
// the box showed, so that a test can run code that shows one.
class ModalBoxCatcher : public QObject {
    Q_OBJECT

  public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        Qt::TextFormat format;
    };

    ModalBoxCatcher();

    const QList<Box>& Boxes() const { return boxes_; }

  private:
    void CloseModalBox();

    QTimer timer_;
    QList<Box> boxes_;
};
