#include "orders/LoadOrders.h"

#include "app/ActionHost.h"
#include "orders/AddOrderRow.h"
#include "orders/DataConnectionImpl.h"
#include "orders/LoadSql.h"
#include "orders/OrderRow.h"
#include "orders/SqlRecordReader.h"
#include "platform/Cp950.h"
#include "platform/Cp950Qt.h"
#include "settings/AppSettings.h"

namespace {

// Only a name the source itself lists reaches the statement.
bool SourceListsTable(const DataConnection& connection, const std::string& tableName) {
    std::string name;
    try {
        name = cp950::ToUtf8(tableName);
    } catch (const cp950::ConversionError&) {
        return false;
    }
    std::vector<std::string> listed;
    for (const QString& table : connection.TableNames()) listed.push_back(table.toStdString());
    return IsListedTable(name, listed);
}

void AskForTableName(ActionHost& host) {
    host.ShowMessage(cp950::FromUtf8("請重新設定資料表名稱!"));
    host.RunSetupAction();
}

}  // namespace

void LoadOrderList(ActionHost& host, const AppSettings& settings, DataConnection& connection,
                   OrderRows& rows, std::string& sqlText) {
    if (settings.TableName.empty()) {
        AskForTableName(host);
        return;
    }
    host.AppendTimedLine(cp950::FromUtf8(" 資料載入中..."));
    if (!connection.OpenDataLink(settings.AppDir)) {
        host.ShowMessage(cp950::FromUtf8("資料庫連線失敗!"));
        return;
    }
    if (!SourceListsTable(connection, settings.TableName)) {
        connection.Disconnect();
        AskForTableName(host);
        return;
    }

    sqlText = BuildLoadSql(settings.TableName, settings.OtherCustom);
    const QueryResult result = connection.impl().Run(FromCp950(sqlText));
    rows.Clear();

    const TableLayout layout =
        settings.OtherCustom ? TableLayout::OtherCustom : TableLayout::Standard;
    SqlRecordReader record(result);
    std::vector<OrderRow> staged;
    int rowCounter = 0;
    try {
        for (int r = 0; r < result.RecordCount(); ++r) {
            record.MoveTo(r);
            rowCounter = AddOrderRow(record, layout, rowCounter, staged, host);
        }
    } catch (...) {
        // The rows read before the fault stay in the list, unchecked.
        rows.Append(std::move(staged));
        throw;
    }
    rows.Append(std::move(staged));
    connection.Disconnect();

    host.AppendTimedLine(cp950::FromUtf8(" 資料載入完成!"));
    SetAllChecked(rows, true);
    host.SetButtonStates("11001");
}
