#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <string>
#include <vector>

#include "orders/DataConnection.h"

// A result read forward-only into memory: QSqlQuery::size(), last() and the
// like are not reliable across drivers, so this is the exact record count.
struct QueryResult {
    int columnCount = 0;
    std::vector<QVariant> values;  // record after record, columnCount values each

    int RecordCount() const {
        return columnCount == 0 ? 0 : static_cast<int>(values.size() / columnCount);
    }
    const QVariant& Value(int record, int position) const {
        return values[static_cast<std::size_t>(record) * columnCount + position];
    }
};

class DataConnection::Impl {
  public:
    Impl();
    ~Impl();

    bool Connect(const std::string& appDir);
    void Disconnect();
    bool IsConnected() const;
    QStringList TableNames() const;
    // Runs one statement whose identifiers are in [brackets]. Throws DataLinkError.
    QueryResult Run(const QString& statement) const;

  private:
    [[noreturn]] void Fail(const std::string& what, const QString& driverText) const;

    QString connectionName_;
    std::vector<std::string> secrets_;
    bool connected_ = false;
};
