/*
 * Test fixture that builds, in a temporary folder, the files a deployed program reads its orders
 * from, and lets a test fill the SQLite database and run statements on it. The constructor writes
 * the data link file first. CreateTable and Exec may then be called in any order. Each call opens
 * its own connection under one fixed name and removes it when done, so the database file is closed
 * between calls.
 */
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <stdexcept>
#include <string>
#include <vector>

#include "orders/DataLinkFile.h"

// A program folder with a real SQLite file "orders.sqlite" and a main.udl
// that names it by a relative path, as a deployed LabelPrint finds them.
class OrderSource {
  public:
    // Throws rather than writing into a folder that could not be created.
    OrderSource() {
        if (!folder_.isValid()) throw std::runtime_error("no temporary folder");
        WriteDataLinkFile(AppDir() + "main.udl",
                          DataLink{"SQLite", "orders.sqlite", "", "", "", "", {}});
    }

    // Ends in / so callers can append a file name directly.
    std::string AppDir() const { return folder_.path().toStdString() + "/"; }
    QString DatabasePath() const { return folder_.filePath(QStringLiteral("orders.sqlite")); }

    // Columns without declared types, so every value keeps the type it is given.
    // Any name will do: it is quoted here as SQLite quotes names.
    void CreateTable(QString name, const QStringList& columns,
                     const std::vector<QVariantList>& records) {
        // Double quotes inside the name are doubled and the whole name is wrapped in double
        // quotes, so any text becomes one identifier.
        name = QLatin1Char('"') + name.replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
               QLatin1Char('"');
        WithDatabase([&](QSqlDatabase& database) {
            QSqlQuery query(database);
            Require(query, query.exec(QStringLiteral("create table %1 ([%2])")
                                          .arg(name, columns.join(QStringLiteral("], [")))));
            // All inserts run inside one transaction that commits after the last record.
            database.transaction();
            const QString placeholders =
                QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
            Require(query,
                    query.prepare(
                        QStringLiteral("insert into %1 values (%2)").arg(name, placeholders)));
            for (const QVariantList& record : records) {
                // Values are bound by position, so each record lists its values in column order.
                for (int i = 0; i < record.size(); ++i) query.bindValue(i, record[i]);
                Require(query, query.exec());
            }
            database.commit();
        });
    }

    void Exec(const QString& statement) {
        WithDatabase([&](QSqlDatabase& database) {
            QSqlQuery query(database);
            Require(query, query.exec(statement));
        });
    }

  private:
    // Turns a failed prepare or exec into an exception that carries the driver's error text.
    static void Require(const QSqlQuery& query, bool done) {
        if (!done) throw std::runtime_error(query.lastError().text().toStdString());
    }

    template <typename Work>
    void WithDatabase(Work work) {
        const QString name = QStringLiteral("order-source");
        {
            // The connection handle lives only in this block so that it is destroyed before
            // removeDatabase, which Qt expects of a connection being removed.
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            database.setDatabaseName(DatabasePath());
            if (!database.open()) throw std::runtime_error("cannot create the test database");
            work(database);
            database.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // QTemporaryDir deletes the folder, with the database and data link files, when the fixture is
    // destroyed.
    QTemporaryDir folder_;
};
