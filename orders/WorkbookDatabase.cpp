/*
 * Loads a spreadsheet file into an in-memory SQLite database registered as a Qt SQL connection, so
 * the workbook can be queried like any other data source. AddWorkbookDatabase opens the connection
 * and a transaction. ReadWorkbook picks the reader for the file's format, and that reader pushes
 * each sheet's rows into a SheetTableWriter. The writer creates one table per sheet, widens it
 * with ALTER TABLE when a row runs past its columns, and inserts one record per non-empty row. On
 * any failure the connection is closed and removed before the error is rethrown.
 */
#include "orders/WorkbookDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <exception>

#include "orders/CsvWorkbook.h"
#include "orders/OdsWorkbook.h"
#include "orders/ValueConversion.h"
#include "orders/XlsWorkbook.h"
#include "orders/XlsxWorkbook.h"
#include "platform/TextCase.h"

namespace {

// No data source file can be named this, so it marks a workbook's tables.
const QString kInMemory = QStringLiteral(":memory:");

QString Quoted(const QString& identifier) {
    QString escaped = identifier;
    // Doubling embedded quotes keeps any sheet or column name a single identifier: a"b becomes
    // "a""b".
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QVariant ValueOf(const WorkbookCell& cell) {
    switch (cell.type) {
        case WorkbookCell::Type::Number: {
            // Whole numbers as integers, so "3" reads as 3 and not 3.0.
            const double number = cell.number;
            // Only whole numbers below 2^53 become integers, the range in which a double holds
            // every integer exactly. So 3.0 binds as 3, while 2.5 and 1e20 stay doubles.
            if (std::trunc(number) == number && std::fabs(number) < 9007199254740992.0) {
                return QVariant(static_cast<qlonglong>(number));
            }
            return QVariant(number);
        }
        case WorkbookCell::Type::Boolean:
            return QVariant(cell.number != 0 ? QStringLiteral("True") : QStringLiteral("False"));
        case WorkbookCell::Type::Text:
        case WorkbookCell::Type::DateTime:
            return QVariant(QString::fromStdString(cell.text));
        case WorkbookCell::Type::Empty:
            break;
    }
    // An empty cell binds as a null of string type, which SQLite stores as NULL.
    return QVariant(QMetaType(QMetaType::QString));
}

std::string HeaderText(const WorkbookCell& cell) {
    switch (cell.type) {
        case WorkbookCell::Type::Number:
            // A number header such as 2024 names its column "2024" rather than "2024.0".
            return TextFromNumber(cell.number);
        case WorkbookCell::Type::Boolean:
            return cell.number != 0 ? "True" : "False";
        default:
            return cell.text;
    }
}

bool IsEmptyRow(const std::vector<WorkbookCell>& cells) {
    for (const WorkbookCell& cell : cells) {
        if (cell.type != WorkbookCell::Type::Empty) return false;
    }
    return true;
}

// Writes each sheet into its table as the reader hands the rows over.
class SheetTableWriter : public WorkbookSink {
  public:
    SheetTableWriter(QSqlDatabase database, const WorkbookLink& workbook)
        : database_(std::move(database)), workbook_(workbook), insert_(database_) {}

    void BeginSheet(const std::string& name) override {
        table_ = QString::fromStdString(name + "$");
        columns_.clear();
        created_ = false;
        // Each sheet starts afresh: a new table name, no columns yet, and a header row expected
        // only when the link says the first row holds names.
        headerPending_ = workbook_.FirstRowHoldsNames;
        emptyRowsPending_ = 0;
        sawRow_ = false;
    }

    void Row(const std::vector<WorkbookCell>& cells) override {
        if (IsEmptyRow(cells)) {
            // Leading empty rows are outside the sheet's used range; others
            // count once a value follows them.
            if (sawRow_) ++emptyRowsPending_;
            return;
        }
        sawRow_ = true;
        // The first non-empty row is the header when names are on. Its cells name the columns
        // whatever their type, and no record is inserted for it.
        if (headerPending_) {
            headerPending_ = false;
            emptyRowsPending_ = 0;
            for (const WorkbookCell& cell : cells) AddColumn(HeaderText(cell));
            CreateTable();
            return;
        }
        // Without a header, the first data row creates the table with the single column F1, which
        // the loop below then widens to the row's width. A row of three values gives F1, F2 and
        // F3.
        if (!created_) CreateTable();
        std::size_t width = cells.size();
        while (width > 0 && cells[width - 1].type == WorkbookCell::Type::Empty) --width;
        while (static_cast<std::size_t>(columns_.size()) < width) AddColumnToTable();
        // Held-back empty rows are written as all-null records just before the row that ends them.
        // Rows holding value, empty, empty, value give four records. Empty rows at the end of the
        // sheet are left out, since nothing ends them.
        for (; emptyRowsPending_ > 0; --emptyRowsPending_) Insert({});
        Insert(cells);
    }

    void EndSheet() override {
        // A sheet with no values, or with only a header, still gets its table. With no names at
        // all, F1 is its only column.
        if (!created_) CreateTable();
    }

  private:
    [[noreturn]] void Fail(const QSqlError& error) const {
        throw WorkbookError("活頁簿的工作表 " + table_.toStdString() + " 無法轉成資料表: " +
                            workbook_.Path + " (" + error.text().toStdString() + ")");
    }

    // A blank or repeated name becomes F<position>, as the Windows provider names it.
    void AddColumn(const std::string& wanted) {
        QString name = QString::fromStdString(wanted).trimmed();
        // The fallback is numbered by position, so the third column becomes F3. If F3 is already a
        // header name, F3_2, F3_3 and so on are tried until one is free.
        const QString fallback = QStringLiteral("F%1").arg(columns_.size() + 1);
        // For example, "Qty" followed by " qty " trims the second to "qty". It is taken whatever
        // its case, so it becomes F2.
        if (name.isEmpty() || Taken(name)) name = fallback;
        for (int k = 2; Taken(name); ++k) name = fallback + QStringLiteral("_%1").arg(k);
        columns_ << name;
    }

    bool Taken(const QString& name) const {
        const std::string utf8 = name.toStdString();
        for (const QString& column : columns_) {
            // Names are compared ignoring ASCII case, since SQLite treats column names that differ
            // only in ASCII case as the same column.
            if (EqualIgnoringAsciiCase(column.toStdString(), utf8)) return true;
        }
        return false;
    }

    void CreateTable() {
        // SQLite needs at least one column in a table, so an empty column list gets F1.
        if (columns_.isEmpty()) AddColumn({});
        QStringList quoted;
        for (const QString& column : columns_) quoted << Quoted(column);
        QSqlQuery create(database_);
        if (!create.exec(QStringLiteral("create table %1 (%2)")
                             .arg(Quoted(table_), quoted.join(QLatin1Char(','))))) {
            Fail(create.lastError());
        }
        created_ = true;
        // The insert is prepared again after every create or alter, because its count of
        // placeholders must match the table's current columns.
        PrepareInsert();
    }

    // A row longer than the header gets columns F<n> added on the right.
    void AddColumnToTable() {
        AddColumn({});
        QSqlQuery alter(database_);
        if (!alter.exec(QStringLiteral("alter table %1 add column %2")
                            .arg(Quoted(table_), Quoted(columns_.back())))) {
            Fail(alter.lastError());
        }
        PrepareInsert();
    }

    void PrepareInsert() {
        insert_ = QSqlQuery(database_);
        const QString marks =
            QStringList(columns_.size(), QStringLiteral("?")).join(QLatin1Char(','));
        if (!insert_.prepare(
                QStringLiteral("insert into %1 values (%2)").arg(Quoted(table_), marks))) {
            Fail(insert_.lastError());
        }
    }

    void Insert(const std::vector<WorkbookCell>& cells) {
        for (int i = 0; i < columns_.size(); ++i) {
            const auto index = static_cast<std::size_t>(i);
            // Columns past the row's end bind as null. Insert({}) therefore writes a record that
            // is null throughout.
            insert_.bindValue(i, index < cells.size() ? ValueOf(cells[index])
                                                      : QVariant(QMetaType(QMetaType::QString)));
        }
        if (!insert_.exec()) Fail(insert_.lastError());
    }

    QSqlDatabase database_;
    const WorkbookLink& workbook_;
    QSqlQuery insert_;
    QString table_;
    QStringList columns_;
    bool created_ = false;
    bool headerPending_ = true;
    bool sawRow_ = false;
    long long emptyRowsPending_ = 0;
};

void ReadWorkbook(const WorkbookLink& workbook, WorkbookSink& sink) {
    switch (workbook.Format) {
        case WorkbookFormat::Xlsx:
            ReadXlsxWorkbook(workbook.Path, sink);
            break;
        case WorkbookFormat::Xls:
            ReadXlsWorkbook(workbook.Path, sink);
            break;
        case WorkbookFormat::Ods:
            ReadOdsWorkbook(workbook.Path, sink);
            break;
        case WorkbookFormat::Csv:
            ReadCsvWorkbook(workbook.Path, sink);
            break;
    }
}

}  // namespace

void AddWorkbookDatabase(const WorkbookLink& workbook, const QString& connectionName) {
    // failure is declared outside the block so that the exception can be rethrown after the
    // connection has been removed.
    std::exception_ptr failure;
    {
        // This QSqlDatabase handle lives only inside the block, so no handle to the connection is
        // left when removeDatabase runs below.
        QSqlDatabase database =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        database.setDatabaseName(kInMemory);
        try {
            if (!database.open()) {
                throw WorkbookError("活頁簿暫存資料庫無法開啟: " +
                                    database.lastError().text().toStdString());
            }
            // Every sheet is inserted within one transaction, which is committed once the reader
            // has finished.
            database.transaction();
            {
                SheetTableWriter writer(database, workbook);
                ReadWorkbook(workbook, writer);
            }
            database.commit();
            // On success the connection stays registered and open for the caller.
            return;
        } catch (...) {
            failure = std::current_exception();
            // Closing an in-memory SQLite database discards it, together with its tables and the
            // uncommitted inserts.
            database.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    std::rethrow_exception(failure);
}

bool IsWorkbookDatabase(const QString& connectionName) {
    // The connection is looked up without opening it. A name that was never added gives an invalid
    // database with an empty driver name, so it reads as false.
    const QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    return database.driverName() == QStringLiteral("QSQLITE") &&
           database.databaseName() == kInMemory;
}
