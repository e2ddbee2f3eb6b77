// Workbooks written by real writers (tests/orders/make_workbooks.py), read
// into in-memory SQLite tables and compared with the same list as a SQLite
// database; the rules of reading one feature at a time; and files that must
// be refused with a message naming them.
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include "orders/DataConnection.h"
#include "orders/DataLinkFile.h"
#include "orders/WorkbookDatabase.h"

namespace {

using Table = QList<QVariantList>;

// Runs a statement on an already registered connection and returns every row as a list of cell
// values. When columns is given, it is cleared and refilled with the result's field names.
Table ReadTable(const QString& connection, const QString& statement, QStringList* columns) {
    // false looks up the registered connection without opening it again.
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.setForwardOnly(true);
    // A failing statement ends the whole run through qFatal, not just the current test.
    if (!query.exec(statement)) qFatal("%s", qPrintable(query.lastError().text()));
    if (columns != nullptr) {
        columns->clear();
        for (int i = 0; i < query.record().count(); ++i) *columns << query.record().fieldName(i);
    }
    Table table;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i) row << query.value(i);
        table << row;
    }
    return table;
}

// Type and value of every cell, so a number that turned into text shows.
QString Describe(const QVariant& value) {
    // Null cells print as null and others as type:value, so a text 3 and a qlonglong 3 compare
    // unequal.
    if (value.isNull()) return QStringLiteral("null");
    return QString::fromLatin1(value.typeName()) + QLatin1Char(':') + value.toString();
}

// One line per row, cells joined by " | ", so QCOMPARE shows a differing row as readable text.
QStringList DescribeTable(const Table& table) {
    QStringList lines;
    for (const QVariantList& row : table) {
        QStringList cells;
        for (const QVariant& value : row) cells << Describe(value);
        lines << cells.join(QStringLiteral(" | "));
    }
    return lines;
}

QStringList Names(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) list << QString::fromUtf8(name);
    return list;
}

// Text and Int fix the variant type an expected cell must have; kNull is a default, null QVariant.
QVariant Text(const char* utf8) { return QVariant(QString::fromUtf8(utf8)); }
QVariant Int(qlonglong value) { return QVariant(value); }
const QVariant kNull;

}  // namespace

// Generates the fixture files once into a temporary folder and keeps a reference SQLite connection
// open for the whole run. Each Open registers the workbook under a new connection name.
class WorkbookSourceTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir folder_;
    // Counts connections registered by Open; refusesBadFilesNamingThem compares the registered
    // total against it.
    int connections_ = 0;

    QString Fixture(const QString& name) const { return folder_.filePath(name); }

    // Opens the workbook as the provider does; the connection's name.
    QString Open(const QString& file, bool firstRowHoldsNames = true) {
        // Numbering gives each opened workbook its own name, so an earlier connection is never
        // replaced.
        const QString name = QStringLiteral("workbook-%1").arg(++connections_);
        // With no provider and no extended properties the first row names the columns, while
        // HDR=NO makes it data. The file is relative and resolved against the fixture folder,
        // which needs a trailing slash.
        const auto link = WorkbookFromLink(
            DataLink{"", file.toStdString(), firstRowHoldsNames ? "" : "HDR=NO", "", "", "", {}},
            folder_.path().toStdString() + "/");
        // Dereferenced without a check, so every file passed here must be one WorkbookFromLink
        // accepts.
        AddWorkbookDatabase(*link, name);
        return name;
    }

    // Writes main.udl naming the file and opens it the way the program does. Returns the
    // DataLinkError text, or "no error" when opening succeeds.
    std::string OpenError(const std::string& provider, const std::string& file,
                          const std::string& extended) {
        WriteDataLinkFile(Fixture(QStringLiteral("main.udl")).toStdString(),
                          DataLink{provider, file, extended, "", "", "", {}});
        DataConnection connection;
        try {
            // OpenDataLink takes the folder holding main.udl, including its trailing slash.
            connection.OpenDataLink(folder_.path().toStdString() + "/");
        } catch (const DataLinkError& error) {
            return error.what();
        }
        return "no error";
    }

  private slots:
    // Runs once before every test; a failed check here skips all of them, since they all need the
    // generated files and the reference connection.
    void initTestCase() {
        QVERIFY(folder_.isValid());
        // Runs the generator once per mode. Each run must exit with status 0 within 300000 ms, and
        // its stderr is shown on failure.
        for (const char* mode : {"list", "features", "bad"}) {
            QProcess python;
            python.start(
                QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(MAKE_WORKBOOKS), QString::fromLatin1(mode), folder_.path()});
            QVERIFY(python.waitForFinished(300000));
            QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        }
        // ReadTable finds this connection by the name "reference"; it stays open for all tests.
        QSqlDatabase reference =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reference"));
        reference.setDatabaseName(Fixture(QStringLiteral("orders.sqlite")));
        QVERIFY(reference.open());
    }

    // Each format is checked on a Chinese-named sheet sorted by two key columns and on a sheet
    // with a blank in its name, read unsorted. Each CSV file gives one sheet named after the file.
    void sameTablesAsTheSqliteList_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("order");
        const QString sorted = QStringLiteral(" order by [廠商代碼],[品號]");
        for (const char* file : {"orders.xlsx", "orders.ods", "orders.xls"}) {
            QTest::addRow("%s standard", file)
                << QString::fromLatin1(file) << QStringLiteral("出貨明細$") << sorted;
            QTest::addRow("%s other", file)
                << QString::fromLatin1(file) << QStringLiteral("My Sheet$") << QString();
        }
        QTest::addRow("csv standard")
            << QStringLiteral("出貨明細.csv") << QStringLiteral("出貨明細$") << sorted;
        QTest::addRow("csv other")
            << QStringLiteral("My Sheet.csv") << QStringLiteral("My Sheet$") << QString();
    }

    void sameTablesAsTheSqliteList() {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(QString, order);
        // The same statement runs on both connections, so sheet and column names must match the
        // reference exactly.
        const QString statement = QStringLiteral("select * from [%1]%2").arg(table, order);
        QStringList expectedColumns, actualColumns;
        const Table expected = ReadTable(QStringLiteral("reference"), statement, &expectedColumns);
        // Each data row calls Open, which registers a new connection.
        const Table actual = ReadTable(Open(file), statement, &actualColumns);
        QCOMPARE(actualColumns, expectedColumns);
        QCOMPARE(DescribeTable(actual), DescribeTable(expected));
        // Requiring five rows keeps two empty tables from passing as equal.
        QVERIFY(actual.size() == 5);
    }

    // TableNames must list the sheets quoted as ListedSheetName quotes them, whichever provider
    // the link names. A CSV link lists its own file as its only sheet.
    void listsWorksheetsAsTheWindowsProvider_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("extended");
        QTest::addColumn<QStringList>("tables");
        const QStringList both = {QStringLiteral("出貨明細$"), QStringLiteral("'My Sheet$'")};
        QTest::addRow("ace xlsx") << "Microsoft.ACE.OLEDB.12.0"
                                  << "orders.xlsx"
                                  << "Excel 12.0 Xml;HDR=YES;IMEX=1" << both;
        QTest::addRow("jet xls") << "Microsoft.Jet.OLEDB.4.0"
                                 << "orders.xls"
                                 << "Excel 8.0" << both;
        QTest::addRow("sqlite ods") << "SQLite"
                                    << "orders.ods"
                                    << "" << both;
        QTest::addRow("csv") << ""
                             << "My Sheet.csv"
                             << "" << QStringList{QStringLiteral("'My Sheet$'")};
    }

    void listsWorksheetsAsTheWindowsProvider() {
        QFETCH(QString, provider);
        QFETCH(QString, file);
        QFETCH(QString, extended);
        QFETCH(QStringList, tables);
        // Overwrites main.udl for each data row.
        WriteDataLinkFile(Fixture(QStringLiteral("main.udl")).toStdString(),
                          DataLink{provider.toStdString(),
                                   file.toStdString(),
                                   extended.toStdString(),
                                   "",
                                   "",
                                   "",
                                   {}});
        DataConnection connection;
        // The open must succeed before its table list is compared.
        QVERIFY(connection.OpenDataLink(folder_.path().toStdString() + "/"));
        QCOMPARE(connection.TableNames(), tables);
    }

    // Checks cell features of features.xlsx, first with the header row as names and then without
    // it, and then the date in mac1904.xlsx.
    void readsEachCellInItsOwnType() {
        QStringList columns;
        const Table features = ReadTable(Open(QStringLiteral("features.xlsx")),
                                         QStringLiteral("select * from [Features$]"), &columns);
        // "name" repeats "Name" without regard to case; the ragged row adds F5.
        QCOMPARE(columns, (Names({"Name", "F2", "F3", "Qty", "F5"})));
        // Types are kept per cell, not per column: Qty holds an Int in two rows and Text in the
        // third, and empty cells are null.
        const Table expected = {
            {Text("merged"), kNull, Text("x"), Int(3), kNull},
            {Text("formula"), kNull, Text("紅色 文字"), Int(3), kNull},
            {Text("007"), Text("True"), kNull, Text("12"), Text("extra")},
            {Text("2026-12-17 13:30:00"), Text("08:15:00"), kNull, Text("2026-12-17"), kNull},
        };
        QCOMPARE(DescribeTable(features), DescribeTable(expected));

        // Without headers the columns are F1 to F5, and the former header row becomes a fifth data
        // row.
        const Table noHeader = ReadTable(Open(QStringLiteral("features.xlsx"), false),
                                         QStringLiteral("select * from [Features$]"), &columns);
        QCOMPARE(columns, (Names({"F1", "F2", "F3", "F4", "F5"})));
        QCOMPARE(noHeader.size(), 5);
        QCOMPARE(DescribeTable({noHeader.first()}),
                 DescribeTable({{Text("Name"), kNull, Text("name"), Text("Qty"), kNull}}));

        // The date cell must come out as the same text form the first workbook gives for its
        // dates.
        const Table mac = ReadTable(Open(QStringLiteral("mac1904.xlsx")),
                                    QStringLiteral("select * from [Mac$]"), nullptr);
        QCOMPARE(DescribeTable(mac), DescribeTable({{Text("2026-12-17")}}));
    }

    // repeated.ods must give one row of three columns, because repeated cells are unrolled only up
    // to the row's last value. The third header is empty and becomes F3, and blanks and line
    // breaks inside a cell are kept.
    void unrollsRepeatedOdsCellsOnlyUpToTheLastValue() {
        QStringList columns;
        const Table table = ReadTable(Open(QStringLiteral("repeated.ods")),
                                      QStringLiteral("select * from [Sheet1$]"), &columns);
        QCOMPARE(columns, (Names({"A", "B", "F3"})));
        QCOMPARE(DescribeTable(table),
                 DescribeTable({{Text("two  spaces\nsecond line"), Int(2), Int(2)}}));
    }

    // Each bad file must be refused with a message containing both its full path and the given
    // fragment, matched as a UTF-8 substring.
    void refusesBadFilesNamingThem_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addRow("truncated") << "truncated.xlsx"
                                   << "已損毀";
        QTest::addRow("damaged") << "damaged.xlsx"
                                 << "已損毀";
        QTest::addRow("text named xlsx") << "text.xlsx"
                                         << "不是 .xlsx";
        QTest::addRow("xlsx named ods") << "xlsx-named.ods"
                                        << "不是 .ods";
        QTest::addRow("xlsx named xls") << "xlsx-named.xls"
                                        << "不是 .xls";
        QTest::addRow("encrypted xlsx") << "encrypted.xlsx"
                                        << "密碼保護";
        QTest::addRow("encrypted ods") << "encrypted.ods"
                                       << "密碼保護";
        QTest::addRow("damaged xls") << "damaged.xls"
                                     << "活頁簿";
        QTest::addRow("no sheets xlsx") << "nosheets.xlsx"
                                        << "沒有任何工作表";
        QTest::addRow("no sheets ods") << "nosheets.ods"
                                       << "沒有任何工作表";
        // These two rows exercise the limits on decompressed size and on column count.
        QTest::addRow("zip bomb") << "bomb.xlsx"
                                  << "解壓後超過";
        QTest::addRow("value past a million columns") << "wide.ods"
                                                      << "欄數超過";
        QTest::addRow("missing") << "missing.xlsx"
                                 << "找不到檔案";
    }

    // Goes through DataConnection as a whole, so the refusal must surface there. The expected
    // number of connections is the reference plus those registered by Open.
    void refusesBadFilesNamingThem() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        const std::string error =
            OpenError("Microsoft.ACE.OLEDB.12.0", file.toStdString(), "Excel 12.0 Xml");
        // Fixture(file) is the absolute path, so the message must name the resolved file, not just
        // the name written in the link.
        QVERIFY2(error.find(Fixture(file).toStdString()) != std::string::npos, error.c_str());
        QVERIFY2(error.find(message.toStdString()) != std::string::npos, error.c_str());
        // Nothing of the failed workbook stays registered.
        QCOMPARE(QSqlDatabase::connectionNames().size(), 1 + connections_);
    }

    // A drive path is refused on the DataConnection path too, and the message names the path as
    // written in the link.
    void refusesAWindowsPathNamingIt() {
        const std::string error =
            OpenError("Microsoft.ACE.OLEDB.12.0", "C:\\Labels\\orders.xlsx", "Excel 12.0 Xml");
        QVERIFY2(error.find("C:\\Labels\\orders.xlsx") != std::string::npos, error.c_str());
    }
};

// Creates no GUI application object; QProcess and Qt SQL need only the core.
QTEST_GUILESS_MAIN(WorkbookSourceTest)
#include "WorkbookSourceTest.moc"
