/*
 * Times LoadOrderList on one generated table, first into a plain OrderList and then into an
 * OrderListModel, with the same host, settings and connection. The table has 26 columns and count
 * records (100000 unless the first argument gives a number). Only positions 3 and 11 carry the
 * part-number and vendor-code names; position 6 holds a small number. QCoreApplication is created
 * first and lives for the whole run.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "OrderSource.h"
#include "RecordingHost.h"
#include "orders/DataConnection.h"
#include "orders/LoadOrders.h"
#include "orders/OrderListModel.h"
#include "settings/AppSettings.h"

// Loads a standard-layout table of 100,000 delivery lines into the plain list
// and into the view's model, and prints the time of each.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // std::atoi gives 0 for an argument that is not a number, which builds an empty table.
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;

    OrderSource source;
    QStringList columns;
    for (int p = 0; p < 26; ++p) columns << QStringLiteral("c%1").arg(p);
    columns[11] = QStringLiteral("廠商代碼");
    columns[3] = QStringLiteral("品號");
    std::vector<QVariantList> records;
    records.reserve(count);
    for (int r = 0; r < count; ++r) {
        QVariantList record;
        for (int p = 0; p < 26; ++p) record << QStringLiteral("電阻 %1-%2").arg(r).arg(p);
        // Record 12345 gets vendor "V012" and part "P0345", so each vendor spans 1000 consecutive
        // records.
        record[11] = QStringLiteral("V%1").arg(r / 1000, 3, 10, QLatin1Char('0'));
        record[3] = QStringLiteral("P%1").arg(r % 1000, 4, 10, QLatin1Char('0'));
        // Values run from 1 to 7, never below 1.
        record[6] = (r % 7) + 1;
        records.push_back(record);
    }
    source.CreateTable(QStringLiteral("Orders"), columns, records);

    AppSettings settings;
    settings.TableName = "Orders";
    settings.AppDir = source.AppDir();
    RecordingHost host;
    DataConnection connection;
    std::string sql;

    OrderList list;
    QElapsedTimer timer;
    timer.start();
    LoadOrderList(host, settings, connection, list, sql);
    std::printf("plain list: %zu rows in %lld ms\n", list.Count(), timer.elapsed());

    OrderListModel model;
    timer.restart();
    LoadOrderList(host, settings, connection, model, sql);
    std::printf("list model: %zu rows in %lld ms\n", model.Count(), timer.elapsed());
    return 0;
}
