#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

#include "orders/WorkbookDatabase.h"

// Reads the workbook named on the command line into its in-memory tables, the
// way a load opens it, and prints the time and the number of records.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: orders_workbook_benchmark WORKBOOK\n");
        return 2;
    }
    const auto workbook = WorkbookFromLink(DataLink{"", argv[1], "", "", "", "", {}}, "./");
    if (!workbook) {
        std::fprintf(stderr, "not a workbook: %s\n", argv[1]);
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    long long records = 0;
    {
        AddWorkbookDatabase(*workbook, QStringLiteral("bench"));
        QSqlDatabase database = QSqlDatabase::database(QStringLiteral("bench"), false);
        for (const QString& table : database.tables()) {
            QSqlQuery count(database);
            count.exec(QStringLiteral("select count(*) from \"%1\"").arg(table));
            if (count.next()) records += count.value(0).toLongLong();
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    std::printf("LabelPrint workbook reader: %lld records in %lld ms\n", records, timer.elapsed());
    return 0;
}
