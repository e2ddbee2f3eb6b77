#include "orders/DataLinkProviders.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <iterator>

#include "orders/DataLinkError.h"
#include "orders/LoadSql.h"
#include "orders/OdbcConnectionString.h"
#include "orders/WorkbookDatabase.h"
#include "orders/WorkbookLink.h"
#include "platform/TextCase.h"

namespace {

bool ProviderIs(const DataLink& link, const char* name) {
    // "MSDASQL.1" is the same provider as "MSDASQL".
    return EqualIgnoringAsciiCase(link.Provider, name) ||
           StartsWithIgnoringAsciiCase(link.Provider, std::string(name) + '.');
}

void AddSqlite(const DataLink& link, const std::string& appDir, const QString& connectionName) {
    if (link.DataSource.empty()) {
        throw DataLinkError("資料連結檔沒有指定資料庫檔案 (Data Source)");
    }
    std::string path = link.DataSource;
    if (path.front() != '/') path = appDir + path;
    // Opening a missing file would create an empty database and hide the fault.
    if (!QFileInfo(QString::fromStdString(path)).isFile()) {
        throw DataLinkError("找不到資料庫檔案: " + path);
    }
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    database.setDatabaseName(QString::fromStdString(path));
    database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
}

// Qt's ODBC driver takes a string without DRIVER= or SERVER= for a data
// source name and puts "DSN=" before it, so "DSN=Orders;UID=clerk" would reach
// unixODBC as "DSN=DSN=Orders;...". Such a string goes in as the name and then
// its other parts.
std::string QodbcDatabaseName(const std::string& connection) {
    const bool usedAsIs = !ConnectionStringValue(connection, "DRIVER").empty() ||
                          !ConnectionStringValue(connection, "SERVER").empty();
    const std::string dsn = ConnectionStringValue(connection, "DSN");
    if (usedAsIs || dsn.empty()) return connection;
    const std::string rest = WithConnectionStringValue(connection, "DSN", "");
    return rest.empty() ? dsn : dsn + ";" + rest;
}

void AddOdbc(const DataLink& link, const std::string&, const QString& connectionName) {
    std::string connection = link.ExtendedProperties;
    if (connection.empty() && !link.DataSource.empty()) connection = "DSN=" + link.DataSource;
    if (connection.empty()) {
        throw DataLinkError("資料連結檔沒有指定 ODBC 資料來源 (Extended Properties)");
    }
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
    database.setDatabaseName(QString::fromStdString(QodbcDatabaseName(connection)));
    database.setUserName(QString::fromStdString(link.UserId));
    database.setPassword(QString::fromStdString(link.Password));
}

struct Provider {
    const char* name;
    void (*add)(const DataLink&, const std::string&, const QString&);
};

constexpr Provider kProviders[] = {
    {"SQLite", AddSqlite},
    {"MSDASQL", AddOdbc},
};

}  // namespace

void AddSourceDatabase(const DataLink& link, const std::string& appDir,
                       const QString& connectionName) {
    try {
        if (const auto workbook = WorkbookFromLink(link, appDir)) {
            AddWorkbookDatabase(*workbook, connectionName);
            return;
        }
    } catch (const WorkbookError& error) {
        throw DataLinkError(error.what());
    }
    if (link.Provider.empty()) throw DataLinkError("資料連結檔沒有指定提供者 (Provider)");
    const auto provider = std::find_if(std::begin(kProviders), std::end(kProviders),
                                       [&](const Provider& p) { return ProviderIs(link, p.name); });
    if (provider == std::end(kProviders)) {
        throw DataLinkError("不支援資料連結檔指定的提供者: " + link.Provider);
    }
    provider->add(link, appDir, connectionName);
}

QString ProbeSource(const QString& connectionName) {
    QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    if (database.driverName() != QStringLiteral("QSQLITE")) return {};
    QSqlQuery probe(database);
    if (probe.exec(QStringLiteral("select count(*) from sqlite_master"))) return {};
    return probe.lastError().text();
}

QString WithSourceQuotes(const QString& statement, const QString& connectionName) {
    const QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    // Only the quote characters are taken from the driver: its escapeIdentifier
    // leaves a name that begins or ends with a quote unquoted and splits at dots.
    const QString quoted =
        database.driver()->escapeIdentifier(QStringLiteral("a b"), QSqlDriver::TableName);
    if (quoted.size() < 2 || quoted.front() == QLatin1Char('[')) return statement;
    const char open = quoted.front().toLatin1();
    const char close = quoted.back().toLatin1();
    // A source without identifier quotes (ODBC reports a blank) is left as it is.
    if (open <= ' ' || close <= ' ' || open > '~' || close > '~') return statement;
    // SQLite reads brackets itself, and a missing sort column in double quotes
    // would pass as a text there instead of being reported.
    const bool readsBrackets = database.driverName() == QStringLiteral("QSQLITE");
    return QString::fromStdString(
        RequoteBracketedNames(statement.toStdString(), open, close, readsBrackets));
}
