#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running instance per instance name: the first claims the name; a later
// one asks it to come to the front instead of opening a window of its own.
class SingleInstance : public QObject {
    Q_OBJECT

  public:
    explicit SingleInstance(QObject* parent = nullptr);

    // Returns false when another instance holds the name; it has then been
    // asked to raise its window. Any failure to reach or claim the name counts
    // as finding no other instance.
    bool Claim(const QString& instanceName);

  signals:
    // Another start of the program asked this instance to show itself.
    void RaiseRequested();

  private:
    void ReadRequests();

    QLocalServer* server_ = nullptr;
};
