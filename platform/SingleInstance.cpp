#include "platform/SingleInstance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

constexpr int kConnectTimeoutMs = 1000;
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");

// Socket names are short file names; a caption may be long and hold any
// character. The user id keeps users of one machine apart.
QString ServerName(const QString& instanceName) {
    const QByteArray hash =
        QCryptographicHash::hash(instanceName.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("LabelPrint-%1-%2")
        .arg(::getuid())
        .arg(QString::fromLatin1(hash.left(32)));
}

bool AskToRaise(const QString& serverName) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
    socket.write(kRaiseRequest);
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

bool SingleInstance::Claim(const QString& instanceName) {
    const QString serverName = ServerName(instanceName);
    if (AskToRaise(serverName)) return false;

    // Nobody answered: a socket file left by an instance that crashed is stale.
    QLocalServer::removeServer(serverName);
    delete server_;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::ReadRequests);
    server_->listen(serverName);
    return true;
}

void SingleInstance::ReadRequests() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto readRequest = [this, socket] {
            if (socket->canReadLine() && socket->readLine() == kRaiseRequest) emit RaiseRequested();
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        readRequest();
    }
}
