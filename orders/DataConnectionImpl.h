#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <string>
#include <vector>

#include "orders/DataConnection.h"

class QueryCursor;
class ResultReader;

class DataConnection::Impl {
  public:
    Impl();
    ~Impl();

    bool Connect(const std::string& appDir);
    void Disconnect();
    bool IsConnected() const;
    QStringList TableNames() const;
    // Runs one statement whose identifiers are in [brackets] and stands before
    // its first record. Throws DataLinkError.
    std::unique_ptr<ResultReader> Open(const QString& statement) const;
    // Throws DataLinkError with what, the driver's text and no password.
    [[noreturn]] void Fail(const std::string& what, const QString& driverText) const;

  private:
    QString connectionName_;
    std::vector<std::string> secrets_;
    bool connected_ = false;
};

// A result read forward-only, one record at a time, straight from the driver:
// QSqlQuery::size(), last() and the like are not reliable across drivers, and a
// copy of a whole result costs more than reading it.
class QueryCursor {
  public:
    int ColumnCount() const { return columnCount_; }
    // Moves to the next record; false after the last. A driver error on the
    // way throws DataLinkError.
    bool Next();
    // The current record's value at a position the result has.
    QVariant Value(int position) const { return query_.value(position); }

  private:
    friend class DataConnection::Impl;
    QueryCursor(const DataConnection::Impl& source, QSqlQuery query);

    const DataConnection::Impl& source_;
    QSqlQuery query_;
    int columnCount_ = 0;
};
