// The whole day's work through the real program: a SQLite source behind
// main.udl, the load, the print run and the engine hand-off, both through the
// window and through the batch mode, which must agree.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/MainFRM.h"
#include "orders/OrderRow.h"
#include "platform/Cp950.h"
#include "preview/PreviewWindow.h"
#include "tests/support/ModalBoxCatcher.h"
#include "tests/support/TempFolder.h"

namespace {

// The default table name, written into the settings file and used for the fixture table.
const std::string kTableName = "出貨明細";

// One row of the source table: vendor, part, name, quantity, date code and the small label's
// per-label quantity.
struct DeliveryLine {
    QString vendor, part, name, quantity, dateCode, smallMin;
};

// 26 columns; the load reads them by position, so only the two sort columns
// carry their real names. Any table name will do: SQLite's quotes hold it.
void WriteDatabase(const std::string& path, const QList<DeliveryLine>& lines,
                   const std::string& tableName = kTableName) {
    // Doubles every embedded double quote and wraps the result, so a"b becomes "a""b" and any name
    // stays one identifier.
    QString table = QString::fromStdString(tableName);
    table = QLatin1Char('"') + table.replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
            QLatin1Char('"');
    {
        // Its own connection name keeps the fixture apart from the program's connections; db and
        // query live inside the block so none remain when removeDatabase runs.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(QString::fromStdString(path));
        QVERIFY(db.open());
        QStringList columns;
        for (int i = 0; i < 26; ++i) columns << QStringLiteral("c%1").arg(i);
        // Position 3 is the part and position 11 the vendor; the list is sorted by these two
        // columns.
        columns[3] = QStringLiteral("品號");
        columns[11] = QStringLiteral("廠商代碼");
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("create table %1 (%2)").arg(table, columns.join(u','))));
        for (const DeliveryLine& line : lines) {
            // Every column starts empty; positions 14 and 15 are always "1".
            QStringList values(26, QString());
            values[3] = line.part;
            values[4] = line.name;
            values[6] = line.quantity;
            values[10] = line.dateCode;
            values[11] = line.vendor;
            values[13] = line.smallMin;
            values[14] = QStringLiteral("1");
            values[15] = QStringLiteral("1");
            // Values are bound and never spliced into the SQL, so tabs and backslashes in a name
            // arrive unchanged.
            query.prepare(QStringLiteral("insert into %1 values (%2)")
                              .arg(table, QStringList(26, QStringLiteral("?")).join(u',')));
            for (const QString& value : values) query.addBindValue(value);
            QVERIFY(query.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

// A program folder of its own: LabelPrint, an engine that records how it was
// started, main.udl, the settings file and the database.
struct ProgramFolder {
    // Temporary program folder; Path() is appended to directly, so it ends in a separator.
    TempFolder root;
    // Full path of the copied LabelPrint, used both by Run and by the window tests.
    std::string program;

    // initString is the text after the .udl header; tests pass a broken one to reach the program's
    // error paths.
    explicit ProgramFolder(
        const std::string& tableName,
        const std::string& initString = "Provider=SQLite;Data Source=orders.sqlite") {
        program = root.Path() + "LabelPrint";
        std::filesystem::copy_file(LABELPRINT_PATH, program);
        WriteFileBytes(
            root.Path() + "MPRINT.EXE",
            "#!/bin/sh\n"
            "{ pwd; for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done; } > engine.txt\n");
        // Owner read, write and execute, so the script can be started as a program.
        std::filesystem::permissions(root.Path() + "MPRINT.EXE", std::filesystem::perms::owner_all);
        WriteFileBytes(root.Path() + "main.udl",
                       "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n" +
                           initString + "\r\n");
        // CP950 with CRLF, as the Windows program reads it; size small uses the printer and format
        // named here.
        WriteFileBytes(root.Path() + "LabelPrint.INI",
                       cp950::FromUtf8("[SETUP]\r\nTitle=出貨標籤\r\nTableName=" + tableName +
                                       "\r\nSPrinter=標籤機 1\r\nSFormat=/formats/小.fmt\r\n"
                                       "GapLabel=1\r\nLastLabel=0\r\nOtherCustom=0\r\n"));
    }

    // The caller owns the returned process; every test holds it in a unique_ptr. It waits up to a
    // minute, then the exit code and output are read.
    QProcess* Run(const QStringList& arguments, const std::string& workFolder) {
        auto* process = new QProcess;
        process->setWorkingDirectory(QString::fromStdString(workFolder));
        process->start(QString::fromStdString(program), arguments);
        process->waitForFinished(60000);
        return process;
    }
};

// Two P1 lines of 30 and 20 with 25 per label, and one P2 line of 250 with 100 per label; the P2
// name holds a real tab and a backslash.
const QList<DeliveryLine> kDay = {
    {QStringLiteral("V1"), QStringLiteral("P1"), QStringLiteral("電阻 1K"), QStringLiteral("30"),
     QStringLiteral("2024051501"), QStringLiteral("25")},
    {QStringLiteral("V1"), QStringLiteral("P1"), QStringLiteral("電阻 1K"), QStringLiteral("20"),
     QStringLiteral("2024051501"), QStringLiteral("25")},
    {QStringLiteral("V1"), QStringLiteral("P2"), QStringLiteral("電容\t10\\uF"),
     QStringLiteral("250"), QStringLiteral("2024052001"), QStringLiteral("100")},
};

// P1 gives 50 in total, that is 2 labels of 25, then a feed line. P2 gives 2 labels of 100 and 1
// of 50, then a feed line. With one label for each feed line that makes 7 labels.
const std::string kExpectedDataFile = cp950::FromUtf8(
    "P1;電阻 1K;25;2024051501;;2;P1V12024051501;V1\r\n"
    "FEED ONE SPACE LABEL;;;;;1;;\r\n"
    "P2;電容\t10\\uF;100;2024052001;;2;P2V12024052001;V1\r\n"
    "P2;電容\t10\\uF;50;2024052001;;1;P2V12024052001;V1\r\n"
    "FEED ONE SPACE LABEL;;;;;1;;\r\n");

// In the list, the tab in the name is written as \t and the backslash as \\, so each row stays one
// line of tab-separated fields.
const QStringList kDayListed = {
    QStringLiteral("   1\t1\tV1\tP1\t電阻 1K\t30\t2024051501\t25\t1\t1\t\t\t\t\t\t\t\t\t\t"),
    QStringLiteral("   2\t1\tV1\tP1\t電阻 1K\t20\t2024051501\t25\t1\t1\t\t\t\t\t\t\t\t\t\t"),
    QStringLiteral(
        "   3\t1\tV1\tP2\t電容\\t10\\\\uF\t250\t2024052001\t100\t1\t1\t\t\t\t\t\t\t\t\t\t")};

// Splits UTF-8 output into lines and drops the empty element after the final newline.
QStringList Lines(const QByteArray& utf8) {
    QStringList lines = QString::fromUtf8(utf8).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Timed lines differ only in their time.
QStringList WithoutTimes(QStringList lines) {
    // Masks only a leading word that ends in a time followed by a space, so text after the first
    // word is never touched.
    static const QRegularExpression time(QStringLiteral("^\\S*\\d{1,2}:\\d{2}:\\d{2}(?= )"));
    for (QString& line : lines) line.replace(time, QStringLiteral("<time>"));
    return lines;
}

// The engine runs detached: wait until it has written its record.
QByteArray WaitForFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    // Polls up to 200 times, 50 ms apart, about 10 seconds, until the file exists and is not
    // empty; QTest::qWait keeps the event loop running meanwhile.
    for (int tries = 0; tries < 200 && !(file.exists() && file.size() > 0); ++tries) {
        QTest::qWait(50);
    }
    // A file that never appears gives an empty array, which later comparisons then fail.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

// Relative luminance as the contrast ratio of text against its background uses it.
double RelativeLuminance(const QColor& color) {
    // Each sRGB channel is linearized: up to 0.03928 it is divided by 12.92, above that it is
    // raised to 2.4 after the offset.
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

// A white image of the same size and format.
QImage BlankOf(const QImage& image) {
    // Always RGB32, so the picture must be converted to RGB32 before it is compared.
    QImage blank(image.size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

// The print run writes DATA.TXT into the current folder. The previous folder
// comes back however the test ends, also when a check returns early.
class InFolder {
  public:
    // Remembers the current folder before changing it; the destructor restores it, and copying is
    // deleted so it is restored only once.
    explicit InFolder(const std::string& path) : previous_(QDir::currentPath()) {
        QDir::setCurrent(QString::fromStdString(path));
    }
    ~InFolder() { QDir::setCurrent(previous_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    QString previous_;
};

}  // namespace

class WorkflowTest : public QObject {
    Q_OBJECT

  private slots:
    // socketFolder_ is a member, so it already exists here; every LabelPrint started later
    // inherits this TMPDIR.
    void initTestCase() {
        // The window's single-instance socket must not meet another LabelPrint.
        qputenv("TMPDIR", QByteArray::fromStdString(socketFolder_.Path()));
    }

    void listPrintsTheLogAndEveryRow() {
        ProgramFolder folder(kTableName);
        WriteDatabase(folder.root.Path() + "orders.sqlite", kDay);
        TempFolder work;
        // A separate work folder shows that --list leaves no DATA.TXT behind.
        std::unique_ptr<QProcess> run(folder.Run({QStringLiteral("--list")}, work.Path()));

        QCOMPARE(run->exitCode(), 0);
        // The two load log lines come first, then one line per source row, in the listed order.
        QCOMPARE(WithoutTimes(Lines(run->readAllStandardOutput())),
                 QStringList({QStringLiteral("<time> 資料載入中..."),
                              QStringLiteral("<time> 資料載入完成!")}) +
                     kDayListed);
        QVERIFY(!std::filesystem::exists(work.Path() + "DATA.TXT"));
    }

    // Each table name has to be read as one whole name and reach only its own table.
    void listReadsExactlyTheNamedTable_data() {
        QTest::addColumn<QString>("tableName");
        QTest::newRow("blank and quotes") << QStringLiteral("出貨 \"明細\" O'Neil");
        QTest::newRow("brackets and semicolon") << QStringLiteral("[a]]; b");
        QTest::newRow("union with another table") << QStringLiteral(
            "t union select 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,"
            "20,21,22,23,24,25,26 from secret_tbl --");
    }

    // One database holds three tables: the named one with the day's rows, an empty table t and
    // secret_tbl with one row. The output must be exactly the day's rows.
    void listReadsExactlyTheNamedTable() {
        QFETCH(QString, tableName);
        ProgramFolder folder(tableName.toStdString());
        const std::string database = folder.root.Path() + "orders.sqlite";
        WriteDatabase(database, kDay, tableName.toStdString());
        WriteDatabase(database, {}, "t");
        WriteDatabase(database, {kDay.front()}, "secret_tbl");
        TempFolder work;
        std::unique_ptr<QProcess> run(folder.Run({QStringLiteral("--list")}, work.Path()));

        QCOMPARE(run->exitCode(), 0);
        // mid(2) skips the two load log lines.
        QCOMPARE(Lines(run->readAllStandardOutput()).mid(2), kDayListed);
    }

    // Each row pairs a broken init string with the text the error must contain; S3CRET must never
    // be shown.
    void listKeepsPasswordsOutOfItsErrors_data() {
        QTest::addColumn<QString>("initString");
        QTest::addColumn<QString>("said");
        QTest::newRow("quote left open") << QStringLiteral("Provider=\"Foo;Password=S3CRET")
                                         << QStringLiteral("Provider 的值少了結尾的引號");
        QTest::newRow("provider holding a password")
            << QStringLiteral("Provider=\"Foo;Password=S3CRET\"")
            << QStringLiteral("不支援資料連結檔指定的提供者: Foo;Password=***");
        QTest::newRow("database path holding a password")
            << QStringLiteral("Provider=SQLite;Data Source=\"gone;PWD=S3CRET\"")
            << QStringLiteral("gone;PWD=***");
        // Password=gone must not mask the word gone inside the path gone.sqlite, so ***.sqlite may
        // not appear.
        QTest::newRow("short password leaves the path whole")
            << QStringLiteral("Provider=SQLite;Password=gone;Data Source=gone.sqlite")
            << QStringLiteral("gone.sqlite");
    }

    void listKeepsPasswordsOutOfItsErrors() {
        QFETCH(QString, initString);
        QFETCH(QString, said);
        ProgramFolder folder(kTableName, initString.toStdString());
        WriteDatabase(folder.root.Path() + "orders.sqlite", kDay);
        TempFolder work;
        std::unique_ptr<QProcess> run(folder.Run({QStringLiteral("--list")}, work.Path()));

        QCOMPARE(run->exitCode(), 1);
        const QString errors =
            QString::fromUtf8(run->readAllStandardOutput() + run->readAllStandardError());
        QVERIFY2(errors.contains(said), qPrintable(errors));
        QVERIFY2(!errors.contains(QStringLiteral("S3CRET")), qPrintable(errors));
        QVERIFY2(!errors.contains(QStringLiteral("***.sqlite")), qPrintable(errors));
    }

    // Status 1 where the window would ask for a setting again; status 2 with the usage text for
    // arguments the batch mode does not take.
    void batchStopsWhereTheWindowWouldAsk_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("no table name") << QStringList{QStringLiteral("--list")} << QString() << 1
                                       << QStringLiteral("請重新設定資料表名稱!");
        QTest::newRow("unlisted table")
            << QStringList{QStringLiteral("--print"), QStringLiteral("small")}
            << QStringLiteral("Orders; drop table x") << 1
            << QStringLiteral("請重新設定資料表名稱!");
        QTest::newRow("unknown size")
            << QStringList{QStringLiteral("--print"), QStringLiteral("huge")}
            << QString::fromStdString(kTableName) << 2 << QStringLiteral("usage:");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--lst")} << QString::fromStdString(kTableName) << 2
            << QStringLiteral("usage:");
    }

    void batchStopsWhereTheWindowWouldAsk() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, tableName);
        QFETCH(int, status);
        QFETCH(QString, error);
        ProgramFolder folder(tableName.toStdString());
        WriteDatabase(folder.root.Path() + "orders.sqlite", kDay);
        TempFolder work;
        std::unique_ptr<QProcess> run(folder.Run(arguments, work.Path()));

        QCOMPARE(run->exitCode(), status);
        // No DATA.TXT in any of these cases: each run stops before printing.
        QVERIFY2(QString::fromUtf8(run->readAllStandardError()).contains(error), qPrintable(error));
        QVERIFY(!std::filesystem::exists(work.Path() + "DATA.TXT"));
    }

    // The batch run goes first in its own folder; the window then runs in another folder against
    // the same program folder, and log, data file and engine call must agree.
    void batchPrintGivesWhatTheWindowGives() {
        ProgramFolder folder(kTableName);
        WriteDatabase(folder.root.Path() + "orders.sqlite", kDay);

        TempFolder batchWork;
        std::unique_ptr<QProcess> run(
            folder.Run({QStringLiteral("--print"), QStringLiteral("small")}, batchWork.Path()));
        QCOMPARE(run->exitCode(), 0);
        const QStringList batchLog = WithoutTimes(Lines(run->readAllStandardOutput()));
        QCOMPARE(ReadFileBytes(batchWork.Path() + "DATA.TXT"), kExpectedDataFile);
        const QByteArray batchEngine = WaitForFile(batchWork.Path() + "engine.txt");

        TempFolder windowWork;
        // The window writes DATA.TXT into the current folder, so the folder is changed for the
        // whole window block.
        const InFolder inWork(windowWork.Path());
        ModalBoxCatcher boxes;
        {
            // The block ends the window before the boxes are counted and the files are read.
            TMainFRM window(folder.program);
            // Every log line of the load and the print run is written under the wait cursor.
            QList<bool> busyWhileLogging;
            // Records on every log change whether the wait cursor is showing.
            QObject::connect(window.MsgMMO, &QPlainTextEdit::textChanged, [&] {
                const QCursor* cursor = QGuiApplication::overrideCursor();
                busyWhileLogging << (cursor && cursor->shape() == Qt::WaitCursor);
            });
            window.LoadBTN->click();
            QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
            QCOMPARE(window.Orders().Count(), std::size_t{3});
            QVERIFY(window.PrintBTN->isEnabled());
            // ClearAll followed by SelectAll tests that both buttons change the check marks before
            // printing.
            window.ClearAllBTN->click();
            QVERIFY(!window.Orders().Row(2).Checked());
            window.SelectAllBTN->click();
            window.SLabelRBN->click();
            window.PrintBTN->click();
            // After the times are masked, the window's log must equal the batch log line for line.
            QCOMPARE(WithoutTimes(window.MsgMMO->toPlainText().split(u'\n')), batchLog);
            QVERIFY(!busyWhileLogging.isEmpty());
            QVERIFY(!busyWhileLogging.contains(false));
            QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        }
        QCOMPARE(boxes.Boxes().size(), 0);
        QCOMPARE(ReadFileBytes(windowWork.Path() + "DATA.TXT"), kExpectedDataFile);

        // Same engine call, each in its own working folder.
        const QString windowEngine =
            QString::fromUtf8(WaitForFile(windowWork.Path() + "engine.txt"));
        // The first line is the engine's working folder and differs between the two runs; the
        // lines after it are the arguments: format, data file and printer.
        QCOMPARE(windowEngine.section(u'\n', 1), QString::fromUtf8(batchEngine).section(u'\n', 1));
        QCOMPARE(windowEngine.section(u'\n', 1),
                 QStringLiteral("</formats/小.fmt>\n<DATA.TXT>\n<標籤機 1>\n"));
        // canonicalPath resolves links in the temporary paths, so the same folder compares equal.
        QCOMPARE(QDir(windowEngine.section(u'\n', 0, 0)).canonicalPath(),
                 QDir(QString::fromStdString(windowWork.Path())).canonicalPath());
        QCOMPARE(batchLog.size(), 6);
        QCOMPARE(batchLog.at(3), QStringLiteral("共 7 張標籤"));
    }

    // The batch waits for the engine: success is reported only for status 0.
    void batchPrintReportsAFailedEngine() {
        ProgramFolder folder(kTableName);
        WriteDatabase(folder.root.Path() + "orders.sqlite", kDay);
        // The engine is replaced by one that appends a line to MPRINT.LOG and exits with 2.
        WriteFileBytes(folder.root.Path() + "MPRINT.EXE",
                       "#!/bin/sh\n"
                       "echo '2026-01-01 10:00:00 MPRINT error: unknown printer' >> MPRINT.LOG\n"
                       "exit 2\n");
        TempFolder work;
        std::unique_ptr<QProcess> run(
            folder.Run({QStringLiteral("--print"), QStringLiteral("small")}, work.Path()));

        QCOMPARE(run->exitCode(), 1);
        const QStringList log = WithoutTimes(Lines(run->readAllStandardOutput()));
        QVERIFY(!log.isEmpty());
        // The last log line carries the engine's status and the line it logged.
        QCOMPARE(
            log.last(),
            QStringLiteral(
                "<time> 列印引擎結束狀態 2: 2026-01-01 10:00:00 MPRINT error: unknown printer"));
        QVERIFY(!log.contains(QStringLiteral("<time> 列印完成!")));
    }

    // A run past MaxLabels needs --yes; without it nothing is written or started.
    void batchRunawayRunNeedsYes_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("printed");
        // One row of 2,000,000,000 pieces at 1 per label gives 2,000,000,000 labels plus one feed
        // line, that is 2,000,000,001, far above the limit.
        const QStringList print = {QStringLiteral("--print"), QStringLiteral("small")};
        QTest::newRow("without --yes") << print << 1 << false;
        QTest::newRow("with --yes") << (print + QStringList{QStringLiteral("--yes")}) << 0 << true;
    }

    void batchRunawayRunNeedsYes() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(bool, printed);
        ProgramFolder folder(kTableName);
        WriteDatabase(
            folder.root.Path() + "orders.sqlite",
            {{QStringLiteral("V1"), QStringLiteral("P1"), QStringLiteral("電阻 1K"),
              QStringLiteral("2000000000"), QStringLiteral("2024051501"), QStringLiteral("1")}});
        TempFolder work;
        std::unique_ptr<QProcess> run(folder.Run(arguments, work.Path()));

        // Both runs log the count; only the run without --yes gives the limit error and exit
        // status 1.
        QCOMPARE(run->exitCode(), status);
        const QStringList log = WithoutTimes(Lines(run->readAllStandardOutput()));
        QVERIFY(log.contains(QStringLiteral("共 2000000001 張標籤")));
        QCOMPARE(QString::fromUtf8(run->readAllStandardError())
                     .contains(QStringLiteral("超過上限 10000 張")),
                 !printed);
        QCOMPARE(std::filesystem::exists(work.Path() + "DATA.TXT"), printed);
        QCOMPARE(std::filesystem::exists(work.Path() + "engine.txt"), printed);
    }

    // The preview walks the job Print would write, copies counted and the
    // separators as blank labels, without writing DATA.TXT or starting the engine;
    // its Print then writes exactly the file Print writes.
    void previewShowsTheRunAndPrintsWhatPrintPrints() {
        ProgramFolder folder(kTableName);
        WriteDatabase(folder.root.Path() + "orders.sqlite", kDay);
        TempFolder work;
        // The real small format is copied into the work folder so the preview can draw labels.
        std::filesystem::copy_file(DEMO_FORMATS "/small.fmt", work.Path() + "small.fmt");
        std::string ini = ReadFileBytes(folder.root.Path() + "LabelPrint.INI");
        const std::string oldFormat = cp950::FromUtf8("/formats/小.fmt");
        // The settings file is CP950, so the old format path is searched as CP950 bytes and
        // replaced with the copied file's path.
        ini.replace(ini.find(oldFormat), oldFormat.size(), work.Path() + "small.fmt");
        WriteFileBytes(folder.root.Path() + "LabelPrint.INI", ini);

        const InFolder inWork(work.Path());
        ModalBoxCatcher boxes;
        {
            TMainFRM window(folder.program);
            // Preview stays off until a load has given rows.
            QVERIFY(!window.PreviewBTN->isEnabled());
            window.LoadBTN->click();
            QVERIFY(window.PreviewBTN->isEnabled());
            window.SLabelRBN->click();
            window.PreviewBTN->click();
            QVERIFY(window.PreviewBTN->isEnabled() && window.PrintBTN->isEnabled());
            QVERIFY(window.MsgMMO->toPlainText().endsWith(QStringLiteral("\n共 7 張標籤")));
            // QPointer turns null once the preview window is deleted, which the end of the test
            // waits for.
            QPointer<PreviewWindow> preview = window.Preview;
            QVERIFY(preview);
            QVERIFY2(preview->MessageLBL->text().isEmpty(),
                     qPrintable(preview->MessageLBL->text()));

            // What one preview page shows: its counter, part, per-label quantity and whether it is
            // a blank separator.
            struct Shown {
                QString count, part, perLabel;
                bool blank;
                bool operator==(const Shown&) const = default;
            };
            QList<Shown> shown;
            for (int page = 0; page < preview->PageCount(); ++page) {
                if (page > 0) preview->NextBTN->click();
                shown << Shown{preview->CountLBL->text(), preview->FieldLBLs[0]->text(),
                               preview->FieldLBLs[2]->text(), preview->CurrentIsBlank()};
                // Every label, blank or not, at the small format's shape: 40 x 25 mm at 203 dpi.
                QCOMPARE(preview->Picture().size(), QSize(320, 200));
                // A page counts as blank exactly when every pixel is white; a drawn label must
                // have at least one pixel that is not.
                const bool allWhite = preview->Picture().convertToFormat(QImage::Format_RGB32) ==
                                      BlankOf(preview->Picture());
                QCOMPARE(allWhite, preview->CurrentIsBlank());
            }
            // Seven pages in the order of kExpectedDataFile: each label copy is a page of its own,
            // and each feed line is a blank page.
            const QList<Shown> expected = {
                {QStringLiteral("第 1 / 7 張"), QStringLiteral("P1"), QStringLiteral("25"), false},
                {QStringLiteral("第 2 / 7 張"), QStringLiteral("P1"), QStringLiteral("25"), false},
                {QStringLiteral("第 3 / 7 張"), QString(), QString(), true},
                {QStringLiteral("第 4 / 7 張"), QStringLiteral("P2"), QStringLiteral("100"), false},
                {QStringLiteral("第 5 / 7 張"), QStringLiteral("P2"), QStringLiteral("100"), false},
                {QStringLiteral("第 6 / 7 張"), QStringLiteral("P2"), QStringLiteral("50"), false},
                {QStringLiteral("第 7 / 7 張"), QString(), QString(), true}};
            QVERIFY(shown == expected);
            // On the last page Next and Last are disabled, on the first page Previous is.
            QVERIFY(!preview->NextBTN->isEnabled() && !preview->LastBTN->isEnabled());
            preview->FirstBTN->click();
            QCOMPARE(preview->CurrentPage(), 0);
            QVERIFY(!preview->PreviousBTN->isEnabled());
            preview->LastBTN->click();
            QCOMPARE(preview->CurrentPage(), 6);
            preview->ZoomCBX->setCurrentIndex(preview->ZoomCBX->findData(100));
            const int shownWidth = preview->PictureLBL->pixmap().width();
            preview->ZoomCBX->setCurrentIndex(preview->ZoomCBX->findData(200));
            // Zoom 200 doubles the shown width of zoom 100, with one pixel allowed for rounding.
            QVERIFY(std::abs(preview->PictureLBL->pixmap().width() - 2 * shownWidth) <= 1);

            // Gives a detached engine time to appear, so the checks that follow show that
            // previewing starts nothing.
            QTest::qWait(200);
            QVERIFY(!std::filesystem::exists(work.Path() + "DATA.TXT"));
            QVERIFY(!std::filesystem::exists(work.Path() + "engine.txt"));

            // Printing from the preview closes it; QTRY_VERIFY keeps polling until the QPointer is
            // null.
            preview->PrintBTN->click();
            QTRY_VERIFY(preview.isNull());
        }
        QCOMPARE(boxes.Boxes().size(), 0);
        QCOMPARE(ReadFileBytes(work.Path() + "DATA.TXT"), kExpectedDataFile);
        QVERIFY(!WaitForFile(work.Path() + "engine.txt").isEmpty());
    }

    // Without a size the preview does what Print does; an unreadable format is
    // said in the preview, whose labels are still counted.
    void previewWithoutSizeOrFormat() {
        ProgramFolder folder(kTableName);
        WriteDatabase(folder.root.Path() + "orders.sqlite", kDay);
        TempFolder work;
        const InFolder inWork(work.Path());
        ModalBoxCatcher boxes;
        {
            TMainFRM window(folder.program);
            // The first click has no label size chosen, so it must give the same box as Print,
            // show no preview and add no log line.
            window.LoadBTN->click();
            const QString logBefore = window.MsgMMO->toPlainText();
            window.PreviewBTN->click();
            QVERIFY(window.Preview.isNull());
            QCOMPARE(window.MsgMMO->toPlainText(), logBefore);

            // With size small the preview opens even though /formats/小.fmt does not exist: no
            // picture, a message naming the file, and all 7 pages still counted.
            window.SLabelRBN->click();
            window.PreviewBTN->click();
            QVERIFY(window.Preview);
            QCOMPARE(window.Preview->PageCount(), 7);
            QVERIFY(window.Preview->Picture().isNull());
            QVERIFY2(window.Preview->MessageLBL->text().startsWith(
                         QStringLiteral("無法讀取標籤格式檔 /formats/小.fmt: ")),
                     qPrintable(window.Preview->MessageLBL->text()));
            // The field texts still come from the job: page 2 shows the P1 name.
            window.Preview->NextBTN->click();
            QCOMPARE(window.Preview->FieldLBLs[1]->text(), QStringLiteral("電阻 1K"));
        }
        // The one box is the size question from the first click; a missing format shows no box.
        QCOMPARE(boxes.Boxes().size(), 1);
        QCOMPARE(boxes.Boxes()[0].text, QStringLiteral("請選擇大,中,小標籤列印!"));
        QVERIFY(!std::filesystem::exists(work.Path() + "DATA.TXT"));
    }

    // The window asks; anything but Yes leaves DATA.TXT and the engine alone.
    void windowAsksBeforeARunawayRun() {
        ProgramFolder folder(kTableName);
        // One row of 20,000 pieces at 1 per label gives 20,001 labels with the feed line, above
        // the limit of 10000.
        WriteDatabase(
            folder.root.Path() + "orders.sqlite",
            {{QStringLiteral("V1"), QStringLiteral("P1"), QStringLiteral("電阻 1K"),
              QStringLiteral("20000"), QStringLiteral("2024051501"), QStringLiteral("1")}});
        TempFolder work;
        // A DATA.TXT from an earlier job has to survive a run that is not confirmed.
        WriteFileBytes(work.Path() + "DATA.TXT", "LAST JOB\r\n");
        const InFolder inWork(work.Path());
        ModalBoxCatcher boxes;
        {
            TMainFRM window(folder.program);
            window.LoadBTN->click();
            window.SLabelRBN->click();
            window.PrintBTN->click();
            // After the question, Print and Load are enabled again and Stop is not, so no run is
            // going on.
            QVERIFY(window.PrintBTN->isEnabled() && window.LoadBTN->isEnabled());
            QVERIFY(!window.StopBTN->isEnabled());
            QVERIFY(window.MsgMMO->toPlainText().endsWith(QStringLiteral("\n共 20001 張標籤")));
        }
        QCOMPARE(boxes.Boxes().size(), 1);
        QCOMPARE(boxes.Boxes()[0].icon, QMessageBox::Question);
        QCOMPARE(
            boxes.Boxes()[0].text,
            QStringLiteral("本次共 20001 張標籤, 超過上限 10000 張 (MaxLabels), 確定要列印嗎?"));
        QCOMPARE(ReadFileBytes(work.Path() + "DATA.TXT"), std::string("LAST JOB\r\n"));
        QTest::qWait(200);
        QVERIFY(!std::filesystem::exists(work.Path() + "engine.txt"));
    }

    // The list's grid lines come from a style sheet; the selected row's text must
    // still stand out from its background, whether the list has the focus or not.
    void selectedRowTextStandsOut() {
        ProgramFolder folder(kTableName);
        WriteDatabase(folder.root.Path() + "orders.sqlite", kDay);
        TempFolder work;
        const InFolder inWork(work.Path());
        ModalBoxCatcher boxes;
        {
            TMainFRM window(folder.program);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.LoadBTN->click();
            QCOMPARE(window.Orders().Count(), std::size_t{3});
            // Row 1, column 3 is the part cell of the second row.
            const QModelIndex part = window.DataLVW->model()->index(1, 3);
            window.DataLVW->setCurrentIndex(part);
            // Checked twice, first with focus on the list and then with focus moved to a button.
            for (const bool focused : {true, false}) {
                if (focused) {
                    window.DataLVW->setFocus();
                } else {
                    window.LoadBTN->setFocus();
                }
                // Inside the cell's grid lines: the part number's text and its background.
                const QRect cell = window.DataLVW->visualRect(part).adjusted(2, 2, -3, -3);
                const QImage picture = window.DataLVW->viewport()->grab().toImage();
                // Start at the extremes: any pixel lowers darkest below 1 and raises lightest
                // above 0.
                double darkest = 1.0;
                double lightest = 0.0;
                for (int y = cell.top(); y <= cell.bottom(); ++y) {
                    for (int x = cell.left(); x <= cell.right(); ++x) {
                        const double luminance = RelativeLuminance(picture.pixelColor(x, y));
                        darkest = std::min(darkest, luminance);
                        lightest = std::max(lightest, luminance);
                    }
                }
                // Black on white gives (1 + 0.05) / (0 + 0.05) = 21; 3.0 is the least accepted.
                const double contrast = (lightest + 0.05) / (darkest + 0.05);
                QVERIFY2(contrast >= 3.0,
                         qPrintable(
                             QStringLiteral("focused %1: contrast %2").arg(focused).arg(contrast)));
            }
        }
        QCOMPARE(boxes.Boxes().size(), 0);
    }

    // A stray byte in one setting costs nothing: the batch logs it and goes on.
    void batchLogsAnUndecodableSetting() {
        ProgramFolder folder(kTableName);
        WriteDatabase(folder.root.Path() + "orders.sqlite", kDay);
        std::string ini = ReadFileBytes(folder.root.Path() + "LabelPrint.INI");
        // Inserts raw bytes right after Title=, ahead of the CP950 title; the log has to name
        // Title and offset 0.
        ini.replace(ini.find("Title="), 6, "Title=\xE5\x87\xBA\xE8\xB2\xA8");
        WriteFileBytes(folder.root.Path() + "LabelPrint.INI", ini);
        TempFolder work;
        std::unique_ptr<QProcess> run(folder.Run({QStringLiteral("--list")}, work.Path()));

        QCOMPARE(run->exitCode(), 0);
        const QStringList log = WithoutTimes(Lines(run->readAllStandardOutput()));
        // The warning is the first log line, and the run still prints its usual six lines: the
        // warning, two load lines and three rows.
        QCOMPARE(log.value(0), QStringLiteral(" LabelPrint.INI 的 Title 含無效字元 (位元組 0)"));
        QCOMPARE(log.size(), 6);
        QCOMPARE(run->readAllStandardError(), QByteArray());
    }

    void settingsFileThatIsAFolderCannotBeRead() {
        ProgramFolder folder(kTableName);
        std::filesystem::remove(folder.root.Path() + "LabelPrint.INI");
        // A folder under the settings file's name exists but cannot be read as a file.
        std::filesystem::create_directory(folder.root.Path() + "LabelPrint.INI");
        TempFolder work;
        std::unique_ptr<QProcess> run(folder.Run({QStringLiteral("--list")}, work.Path()));

        QCOMPARE(run->exitCode(), 1);
        // The exact message with the full path is the whole of standard error.
        QCOMPARE(QString::fromUtf8(run->readAllStandardError()),
                 QStringLiteral("Unable to read %1LabelPrint.INI\n")
                     .arg(QString::fromStdString(folder.root.Path())));
    }

  private:
    // Holds the single-instance socket of every window and LabelPrint started in this test run,
    // away from any other LabelPrint.
    TempFolder socketFolder_;
};

QTEST_MAIN(WorkflowTest)
#include "WorkflowTest.moc"
