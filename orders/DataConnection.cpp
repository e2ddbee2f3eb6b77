#include "orders/DataConnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>

#include "orders/DataConnectionImpl.h"
#include "orders/DataLinkFile.h"
#include "orders/DataLinkProviders.h"
#include "orders/SqlRecordReader.h"
#include "orders/SqliteRecordReader.h"
#include "orders/WorkbookDatabase.h"
#include "platform/Redaction.h"

namespace {

QString NextConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("orders-%1").arg(++counter);
}

}  // namespace

DataConnection::Impl::Impl() : connectionName_(NextConnectionName()) {}

DataConnection::Impl::~Impl() { Disconnect(); }

// Only the driver's text is searched for the link's own secrets: the rest is
// built here from the link's fields, and a short password must not mask a path.
void DataConnection::Impl::Fail(const std::string& what, const QString& driverText) const {
    throw DataLinkError(what + ": " + RedactSecrets(driverText.toStdString(), secrets_));
}

bool DataConnection::Impl::Connect(const std::string& appDir) {
    Disconnect();
    DataLink link;
    try {
        link = ReadDataLinkFile(appDir + "main.udl");
        secrets_ = SecretsOf(link);
        AddSourceDatabase(link, appDir, connectionName_);
    } catch (const std::runtime_error& error) {
        // A value that swallowed a password (Provider="x;Password=y") may be named here.
        throw DataLinkError(RedactSecrets(error.what()));
    }
    QSqlDatabase database = QSqlDatabase::database(connectionName_, false);
    // A workbook's in-memory database is open already; opening it again would empty it.
    if (!database.isOpen() && !database.open()) {
        Fail("資料來源無法開啟", database.lastError().text());
    }
    const QString probeError = ProbeSource(connectionName_);
    if (!probeError.isEmpty()) Fail("資料來源無法讀取", probeError);
    connected_ = database.isOpen();
    return connected_;
}

void DataConnection::Impl::Disconnect() {
    connected_ = false;
    if (!QSqlDatabase::contains(connectionName_)) return;
    QSqlDatabase::database(connectionName_, false).close();
    QSqlDatabase::removeDatabase(connectionName_);
}

bool DataConnection::Impl::IsConnected() const { return connected_; }

QStringList DataConnection::Impl::TableNames() const {
    if (!connected_) return {};
    const QSqlDatabase database = QSqlDatabase::database(connectionName_, false);
    QStringList names = database.tables(QSql::Tables) + database.tables(QSql::Views);
    names.removeIf([](const QString& name) {
        return name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive);
    });
    if (IsWorkbookDatabase(connectionName_)) {
        // Worksheets are listed as the Windows provider lists them: 'My Sheet$'.
        for (QString& name : names) {
            name.chop(1);
            name = QString::fromStdString(ListedSheetName(name.toStdString()));
        }
    }
    return names;
}

std::unique_ptr<ResultReader> DataConnection::Impl::Open(const QString& statement) const {
    const QString sourceStatement = WithSourceQuotes(statement, connectionName_);
    // SQLite, the usual source, is read directly: Qt's driver turns every value
    // of every record into a QVariant of UTF-16, read or not.
    if (sqlite3* handle = SqliteHandleOf(connectionName_)) {
        return std::make_unique<SqliteRecordReader>(*this, handle, sourceStatement.toStdString());
    }
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    query.setForwardOnly(true);
    if (!query.exec(sourceStatement)) Fail("資料表無法開啟", query.lastError().text());
    return std::make_unique<SqlRecordReader>(QueryCursor(*this, std::move(query)));
}

QueryCursor::QueryCursor(const DataConnection::Impl& source, QSqlQuery query)
    : source_(source), query_(std::move(query)), columnCount_(query_.record().count()) {}

bool QueryCursor::Next() {
    if (query_.next()) return true;
    if (query_.lastError().isValid()) source_.Fail("資料讀取失敗", query_.lastError().text());
    return false;
}

DataConnection::DataConnection() : impl_(std::make_unique<Impl>()) {}

DataConnection::~DataConnection() = default;

bool DataConnection::OpenDataLink(const std::string& appDir) { return impl_->Connect(appDir); }

void DataConnection::Disconnect() { impl_->Disconnect(); }

bool DataConnection::IsConnected() const { return impl_->IsConnected(); }

QStringList DataConnection::TableNames() const { return impl_->TableNames(); }
