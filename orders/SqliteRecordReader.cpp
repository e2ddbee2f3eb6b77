/*
 * Reads a statement's result straight through the SQLite C API, on the connection that Qt's SQLite
 * driver already holds. SqliteHandleOf digs that connection out of a Qt connection name. The
 * constructor prepares the statement and steps onto the first record; Next hands that record out
 * before stepping any further. Each value reading first asks SQLite for the storage class of the
 * column, then fetches the value in that class, using the same helpers as SqlRecordReader. SQLite
 * failures go to the source's Fail together with SQLite's own message.
 */
#include "orders/SqliteRecordReader.h"

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <cstring>

#include "orders/ValueConversion.h"

sqlite3* SqliteHandleOf(const QString& connectionName) {
    const QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    if (!database.isOpen() || !database.driver()) return nullptr;
    const QVariant handle = database.driver()->handle();
    // Qt's driver handle is a QVariant that wraps the native pointer. Its type name tells the
    // SQLite driver apart from the others, and only then is the stored pointer read out.
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

SqliteRecordReader::SqliteRecordReader(const DataConnection::Impl& source, sqlite3* database,
                                       const std::string& statement)
    : source_(source), database_(database) {
    // A statement of only blanks or comments prepares with SQLITE_OK but leaves statement_ null,
    // so that case is handled as a failure too.
    if (sqlite3_prepare_v2(database_, statement.c_str(), static_cast<int>(statement.size()),
                           &statement_, nullptr) != SQLITE_OK ||
        !statement_) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(database_));
        // Finalizing a null statement does nothing in SQLite, so this line covers both failure
        // cases.
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        source_.Fail("資料表無法開啟", reason);
    }
    columnCount_ = sqlite3_column_count(statement_);
    hasRecord_ = Step("資料表無法開啟");
    firstStepped_ = true;
}

SqliteRecordReader::~SqliteRecordReader() { sqlite3_finalize(statement_); }

bool SqliteRecordReader::Step(const char* failure) {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // The message is read before sqlite3_reset, which returns the statement to its start after the
    // failed step.
    const QString reason = QString::fromUtf8(sqlite3_errmsg(database_));
    sqlite3_reset(statement_);
    source_.Fail(failure, reason);
}

bool SqliteRecordReader::Next() {
    // The first call returns the record the constructor already stepped to. Once hasRecord_ is
    // false, no further step is taken and each later call returns false.
    if (firstStepped_) {
        firstStepped_ = false;
    } else if (hasRecord_) {
        hasRecord_ = Step("資料讀取失敗");
    }
    if (hasRecord_) ++record_;
    return hasRecord_;
}

// Asked before any value: a conversion would change what SQLite reports.
int SqliteRecordReader::TypeAt(int position) const {
    // This is the one place where positions are checked, against the column count fixed at prepare
    // time. Every reading therefore throws NoSuchColumn for a negative position or one at or past
    // columnCount_.
    if (position < 0 || position >= columnCount_) {
        throw RecordReadError::NoSuchColumn(record_, position, columnCount_);
    }
    return sqlite3_column_type(statement_, position);
}

bool SqliteRecordReader::IsNull(int position) const { return TypeAt(position) == SQLITE_NULL; }

long long SqliteRecordReader::AsInteger(int position) const {
    std::optional<long long> integer;
    switch (TypeAt(position)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(statement_, position);
        case SQLITE_FLOAT:
            integer = IntegerFromNumber(sqlite3_column_double(statement_, position));
            break;
        default:
            // NULL, TEXT and BLOB values go through AsText. A null reads as the empty text, which
            // IntegerFromText refuses, so a null quantity throws NotWholeNumber with "" as its
            // text. A text " 12 " reads as 12.
            integer = IntegerFromText(AsText(position));
    }
    if (!integer) throw RecordReadError::NotWholeNumber(record_, position, AsText(position));
    return *integer;
}

std::string SqliteRecordReader::AsText(int position) const {
    switch (TypeAt(position)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_column_int64(statement_, position));
        case SQLITE_FLOAT:
            return TextFromNumber(sqlite3_column_double(statement_, position));
        case SQLITE_BLOB: {
            // The blob's bytes are copied as they are, with their length taken from
            // sqlite3_column_bytes rather than from a terminating zero.
            const void* bytes = sqlite3_column_blob(statement_, position);
            return std::string(
                static_cast<const char*>(bytes),
                static_cast<std::size_t>(sqlite3_column_bytes(statement_, position)));
        }
        default: {
            // sqlite3_column_text is called before sqlite3_column_bytes, so the byte count is that
            // of the UTF-8 text just produced.
            const unsigned char* text = sqlite3_column_text(statement_, position);
            return std::string(
                reinterpret_cast<const char*>(text),
                static_cast<std::size_t>(sqlite3_column_bytes(statement_, position)));
        }
    }
}
