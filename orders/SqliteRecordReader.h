#pragma once

#include <string>

#include "orders/DataConnectionImpl.h"
#include "orders/RecordReader.h"

struct sqlite3;
struct sqlite3_stmt;

// The result of a statement on a SQLite source, read straight from SQLite on
// the connection that Qt's driver opened: only the positions asked for are
// read, as UTF-8, with no copy of the record. The values read as Qt's SQLite
// driver gives them, with the same conversions as SqlRecordReader.
class SqliteRecordReader : public ResultReader {
  public:
    // Runs statement (UTF-8) and stands on its first record, so that a
    // statement that fails at once fails here. Throws DataLinkError through source.
    SqliteRecordReader(const DataConnection::Impl& source, sqlite3* database,
                       const std::string& statement);
    ~SqliteRecordReader() override;
    SqliteRecordReader(const SqliteRecordReader&) = delete;
    SqliteRecordReader& operator=(const SqliteRecordReader&) = delete;

    bool Next() override;
    int ColumnCount() const override { return columnCount_; }
    bool IsNull(int position) const override;
    long long AsInteger(int position) const override;
    std::string AsText(int position) const override;

  private:
    // Steps to the following record; false after the last.
    bool Step(const char* failure);
    int TypeAt(int position) const;

    const DataConnection::Impl& source_;
    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
    int columnCount_ = 0;
    bool firstStepped_ = false;  // the constructor's step not yet handed out by Next()
    bool hasRecord_ = false;
    int record_ = -1;  // counted from 0, for the messages
};

// The SQLite handle behind a Qt SQL connection, or nullptr for any other driver.
sqlite3* SqliteHandleOf(const QString& connectionName);
