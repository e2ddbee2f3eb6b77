/*
 * Runs the Load button's steps against one DataConnection. Table names in the settings are code
 * page 950: they are converted to UTF-8 to compare with the names the source lists, and the
 * statement is converted to a QString before it runs. Each record is passed to AddOrderRow, which
 * returns the counter for the next record. Ticking all rows and notifying the host happen only
 * after a load that ran to its end.
 */
#include "orders/LoadOrders.h"

#include "orders/AddOrderRow.h"
#include "orders/DataConnectionImpl.h"
#include "orders/LoadHost.h"
#include "orders/LoadSql.h"
#include "orders/OrderRow.h"
#include "orders/RecordReader.h"
#include "platform/Cp950.h"
#include "platform/Cp950Qt.h"
#include "settings/AppSettings.h"

namespace {

// Only a name the source itself lists reaches the statement.
bool SourceListsTable(const DataConnection& connection, const std::string& tableName) {
    std::string name;
    try {
        // A name that cannot be converted counts as not listed, so the operator is asked for
        // another table.
        name = cp950::ToUtf8(tableName);
    } catch (const cp950::ConversionError&) {
        return false;
    }
    std::vector<std::string> listed;
    for (const QString& table : connection.TableNames()) listed.push_back(table.toStdString());
    return IsListedTable(name, listed);
}

// Shows the rows appended so far however the reading ends.
class AppendedRowsShown {
  public:
    // The destructor calls EndAppend even when Next or AddOrderRow throws, so the rows read so far
    // still reach the list.
    explicit AppendedRowsShown(OrderRows& rows) : rows_(rows) {}
    ~AppendedRowsShown() { rows_.EndAppend(); }
    AppendedRowsShown(const AppendedRowsShown&) = delete;
    AppendedRowsShown& operator=(const AppendedRowsShown&) = delete;

  private:
    OrderRows& rows_;
};

void AskForTableName(LoadHost& host) {
    host.ShowMessage(cp950::FromUtf8("請重新設定資料表名稱!"));
    host.ChooseTable();
}

}  // namespace

void LoadOrderList(LoadHost& host, const AppSettings& settings, DataConnection& connection,
                   OrderRows& rows, std::string& sqlText) {
    if (settings.TableName.empty()) {
        AskForTableName(host);
        return;
    }
    host.AppendTimedLine(cp950::FromUtf8(" 資料載入中..."));
    // A false return only shows a message; a DataLinkError from OpenDataLink leaves this function.
    if (!connection.OpenDataLink(settings.AppDir)) {
        host.ShowMessage(cp950::FromUtf8("資料庫連線失敗!"));
        return;
    }
    if (!SourceListsTable(connection, settings.TableName)) {
        // Disconnects before asking, so the setup dialog finds the connection closed.
        connection.Disconnect();
        AskForTableName(host);
        return;
    }

    sqlText = BuildLoadSql(settings.TableName, settings.OtherCustom);
    const TableLayout layout =
        settings.OtherCustom ? TableLayout::OtherCustom : TableLayout::Standard;
    {
        // The inner block ends the reader and the row display before Disconnect below runs.
        const std::unique_ptr<ResultReader> record = connection.impl().Open(FromCp950(sqlText));
        rows.Clear();
        // A fault ends the load with the rows read so far in the list, unchecked.
        AppendedRowsShown shown(rows);
        // AddOrderRow returns the counter to pass with the next record, starting from 0.
        int rowCounter = 0;
        while (record->Next()) rowCounter = AddOrderRow(*record, layout, rowCounter, rows, host);
    }
    connection.Disconnect();

    host.AppendTimedLine(cp950::FromUtf8(" 資料載入完成!"));
    SetAllChecked(rows, true);
    host.ListLoaded();
}
