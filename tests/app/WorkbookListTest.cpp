// One delivery list as .xlsx, .ods, .xls and .csv, each behind a main.udl as
// Windows writes it, gives through LabelPrint --list the rows that the same
// list as a SQLite table gives, in both layouts; a bad workbook stops the batch
// with a message naming it; the setup dialog offers a quoted worksheet
// stripped, and the load of that name works.
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "orders/DataConnection.h"
#include "orders/DataLinkFile.h"
#include "platform/Cp950.h"
#include "platform/Cp950Qt.h"
#include "settings/AppSettings.h"
#include "setup/SetupForm.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A program folder with LabelPrint, the source file, main.udl and the settings file.
struct ProgramFolder {
    // Temporary folder that stands in for the program's install folder; every path below is built
    // from Path() with a plain string append, so Path() has to end in a separator.
    TempFolder root;

    // source is a file name inside the fixtures folder and is copied under the same name, so the
    // data link's Data Source can be given relative to the program folder.
    ProgramFolder(const QString& fixtures, const QString& source, const DataLink& link,
                  const QString& tableName, bool otherCustom) {
        fs::copy_file(LABELPRINT_PATH, root.Path() + "LabelPrint");
        fs::copy_file((fixtures + QLatin1Char('/') + source).toStdString(),
                      root.Path() + source.toStdString());
        WriteDataLinkFile(root.Path() + "main.udl", link);
        // The settings file is written as CP950 with CRLF line ends, so the Chinese title and
        // table name reach the program as the bytes the Windows program reads.
        WriteFileBytes(
            root.Path() + "LabelPrint.INI",
            cp950::FromUtf8("[SETUP]\r\nTitle=出貨標籤\r\nTableName=" + tableName.toStdString() +
                            "\r\nOtherCustom=" + (otherCustom ? "1" : "0") + "\r\n"));
    }

    // Exit status, standard output split into lines with their times masked, and all of standard
    // error.
    struct Result {
        int status;
        QStringList out;
        QString err;
    };

    // Runs LabelPrint --list from the program folder and waits up to two minutes, so relative
    // names in main.udl and the settings file resolve there.
    Result List() {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(root.Path()));
        process.start(QString::fromStdString(root.Path() + "LabelPrint"),
                      {QStringLiteral("--list")});
        process.waitForFinished(120000);
        // A first word ending in h:mm:ss or hh:mm:ss becomes <time>, so "10:00:00 資料載入中..." reads
        // "<time> 資料載入中..." and two runs compare line by line.
        static const QRegularExpression time(QStringLiteral("^\\S*\\d{1,2}:\\d{2}:\\d{2}(?= )"));
        QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
        // The final newline leaves an empty last element after the split; it is dropped so the
        // line count is the number of printed lines.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        for (QString& line : lines) line.replace(time, QStringLiteral("<time>"));
        return {process.exitCode(), lines, QString::fromUtf8(process.readAllStandardError())};
    }
};

// Builds a data link from provider, source and extended properties; the remaining fields are left
// empty.
DataLink Link(const char* provider, const QString& source, const char* extended) {
    return DataLink{provider, source.toStdString(), extended, "", "", "", {}};
}

}  // namespace

// Lets QTest data rows carry a DataLink column.
Q_DECLARE_METATYPE(DataLink)

class WorkbookListTest : public QObject {
    Q_OBJECT

    QTemporaryDir fixtures_;

  private slots:
    // A Python script builds every fixture (workbooks, CSV files and the SQLite reference) into
    // the temporary folder once for all tests; a non-zero exit fails the run with the script's
    // error output.
    void initTestCase() {
        QVERIFY(fixtures_.isValid());
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(MAKE_WORKBOOKS), QStringLiteral("list"), fixtures_.path()});
        QVERIFY(python.waitForFinished(120000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    }

    // For each layout there is one row per format: .xlsx, .xls, .ods and .csv. The CSV file takes
    // the sheet's name, because a CSV holds one table.
    void listsTheRowsOfTheSqliteTable_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<DataLink>("link");
        QTest::addColumn<bool>("otherCustom");
        for (const bool other : {false, true}) {
            const char* layout = other ? "other" : "standard";
            const QString csv =
                other ? QStringLiteral("My Sheet.csv") : QStringLiteral("出貨明細.csv");
            QTest::addRow("xlsx %s", layout)
                << QStringLiteral("orders.xlsx")
                << Link("Microsoft.ACE.OLEDB.12.0", QStringLiteral("orders.xlsx"),
                        "Excel 12.0 Xml;HDR=YES")
                << other;
            QTest::addRow("xls %s", layout)
                << QStringLiteral("orders.xls")
                << Link("Microsoft.Jet.OLEDB.4.0", QStringLiteral("orders.xls"),
                        "Excel 8.0;HDR=YES;IMEX=1")
                << other;
            // The .ods row has no provider and no extended properties, so the file name alone must
            // pick the reader.
            QTest::addRow("ods %s", layout) << QStringLiteral("orders.ods")
                                            << Link("", QStringLiteral("orders.ods"), "") << other;
            QTest::addRow("csv %s", layout) << csv << Link("MSDASQL", csv, "") << other;
        }
    }

    // The same list is listed twice, once from the SQLite reference and once from the workbook,
    // with the same table name and layout, and the two outputs must match line for line.
    void listsTheRowsOfTheSqliteTable() {
        QFETCH(QString, source);
        QFETCH(DataLink, link);
        QFETCH(bool, otherCustom);
        // Workbook sheets are named with a trailing $, and the SQLite reference holds a table of
        // that same name.
        const QString table =
            otherCustom ? QStringLiteral("My Sheet$") : QStringLiteral("出貨明細$");
        ProgramFolder reference(fixtures_.path(), QStringLiteral("orders.sqlite"),
                                Link("SQLite", QStringLiteral("orders.sqlite"), ""), table,
                                otherCustom);
        ProgramFolder workbook(fixtures_.path(), source, link, table, otherCustom);
        const ProgramFolder::Result expected = reference.List();
        const ProgramFolder::Result actual = workbook.List();

        QCOMPARE(expected.status, 0);
        QCOMPARE(actual.err, QString());
        QCOMPARE(actual.status, 0);
        QCOMPARE(actual.out, expected.out);
        // The list itself: sorted by vendor and part in the standard layout; the
        // fraction, the text code, the text quantity and the date as they were.
        const QString rows = actual.out.join(u'\n');
        const QString firstPart = otherCustom ? QStringLiteral("P9") : QStringLiteral("P1");
        // Six lines are two log lines plus four rows, so out[2] is the first row; its part shows
        // which row sorts first in each layout.
        QVERIFY2(actual.out.size() == 6 &&
                     actual.out[2].contains(QLatin1Char('\t') + firstPart + QLatin1Char('\t')),
                 qPrintable(rows));
        QVERIFY(rows.contains(QStringLiteral("\t1.5\t")));
        QVERIFY(rows.contains(QStringLiteral("\tP2\t晶片\t20\tMUL\t")));
        QVERIFY(rows.contains(QStringLiteral("\t2026-12-17")));
        // P4 is in the fixtures but must not appear in the listed rows.
        QVERIFY(!rows.contains(QStringLiteral("P4")));
        // Only in the standard layout: the text code keeps its leading zeros.
        if (!otherCustom) QVERIFY(rows.contains(QStringLiteral("\t007\tP1\t")));
    }

    void badWorkbookStopsTheBatchNamingIt() {
        // The SQLite file is copied under an .xlsx name, so the workbook reader is handed a file
        // that is not a workbook.
        ProgramFolder folder(fixtures_.path(), QStringLiteral("orders.sqlite"),
                             Link("Microsoft.ACE.OLEDB.12.0", QStringLiteral("orders.sqlite.xlsx"),
                                  "Excel 12.0 Xml"),
                             QStringLiteral("出貨明細$"), false);
        fs::copy_file(folder.root.Path() + "orders.sqlite",
                      folder.root.Path() + "orders.sqlite.xlsx");
        const ProgramFolder::Result result = folder.List();
        // Status 1 is the failure of the batch, and the error must carry the full path of the file
        // that failed.
        QCOMPARE(result.status, 1);
        QVERIFY2(
            result.err.contains(QString::fromStdString(folder.root.Path() + "orders.sqlite.xlsx")),
            qPrintable(result.err));
        QCOMPARE(result.out.size(), 1);  // only " 資料載入中..."
    }

    void setupOffersTheQuotedSheetStrippedAndItLoads() {
        // Empty table name and the other layout, so the setup dialog must offer the workbook's
        // sheets to choose from.
        ProgramFolder folder(
            fixtures_.path(), QStringLiteral("orders.xlsx"),
            Link("Microsoft.ACE.OLEDB.16.0", QStringLiteral("orders.xlsx"), "Excel 12.0 Xml"),
            QString(), true);
        AppSettings settings;
        settings.AppDir = folder.root.Path();
        settings.IniPath = folder.root.Path() + "LabelPrint.INI";
        settings.OtherCustom = true;
        DataConnection connection;
        {
            TSetupFRM form(settings, connection, {});
            QStringList offered;
            for (int i = 0; i < form.TableNameCMB->count(); ++i)
                offered << form.TableNameCMB->itemText(i);
            // The sheets are offered in workbook order, each with its trailing $ and without
            // surrounding quotes.
            QCOMPARE(offered,
                     (QStringList{QStringLiteral("出貨明細$"), QStringLiteral("My Sheet$")}));
            form.TableNameCMB->setCurrentIndex(1);
            form.OKBTN->click();
        }
        // TableName is held in CP950 bytes and is converted before the comparison.
        QCOMPARE(FromCp950(settings.TableName), QStringLiteral("My Sheet$"));
        // The name chosen in the dialog must load in a fresh batch run, which reads it back from
        // the settings file.
        const ProgramFolder::Result result = folder.List();
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out.size(), 6);
        QVERIFY(result.out[2].startsWith(QStringLiteral("   1\t1\t      \tP9\t")));
    }
};

QTEST_MAIN(WorkbookListTest)
#include "WorkbookListTest.moc"
