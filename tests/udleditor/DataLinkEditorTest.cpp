/*
 * Qt Test cases for the data link editor form and its --check command-line mode. Each test builds
 * throwaway files in a QTemporaryDir. It then either drives TDataLinkEditorFRM's widgets directly
 * or runs the editor program as a QProcess, and checks the result by reading the saved file back
 * with ReadDataLinkFile or opening it through DataConnection. initTestCase points ODBCINI at a
 * generated odbc.ini before any editor is built. init and cleanup wrap every test in a message
 * handler, so cleanup can fail any test whose log holds the password.
 */
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "orders/DataConnection.h"
#include "orders/DataLinkFile.h"
#include "udleditor/DataLinkEditorForm.h"

// Lets DataLink travel through QTest data columns and QFETCH, as the editAndSaveReadsBack and
// check-command rows need.
Q_DECLARE_METATYPE(DataLink)

namespace {

// Distinctive enough that any occurrence in the log, status text or process output can only come
// from a leak; every check searches for it by value.
const char kPassword[] = "Pw-9f3K!secret";

// Every message Qt reports while a test runs, so a test can show that the
// password never reaches the log.
QStringList* capturedMessages = nullptr;

// Ignores type and context because only the text matters to the password search. It does nothing
// while capturedMessages is null, that is, outside a test.
void CaptureMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (capturedMessages) capturedMessages->append(message);
}

// Each path gets its own named connection. The QSqlDatabase handle is dropped in the inner scope
// before removeDatabase, because Qt warns when a connection is removed while a handle still refers
// to it. A failing QVERIFY here returns from this helper only, though the failure is still
// recorded.
void CreateSqliteDatabase(const QString& path, const QStringList& tables) {
    const QString name = QStringLiteral("editor-test-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString& table : tables) {
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("create table %1 (a text)").arg(table)));
        }
    }
    QSqlDatabase::removeDatabase(name);
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives an empty array rather than a failure, so comparisons
    // against it still run.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every link built here shares the user id clerk and the test password, so rows differ only in
// provider, source and extended properties.
DataLink Link(const char* provider, const char* source, const char* extended = "") {
    DataLink link;
    link.Provider = provider;
    link.DataSource = source;
    link.ExtendedProperties = extended;
    link.UserId = "clerk";
    link.Password = kPassword;
    return link;
}

// Checks each field with its own QCOMPARE so a failure names the field that differs.
void CompareLinks(const DataLink& actual, const DataLink& expected) {
    QCOMPARE(actual.Provider, expected.Provider);
    QCOMPARE(actual.DataSource, expected.DataSource);
    QCOMPARE(actual.ExtendedProperties, expected.ExtendedProperties);
    QCOMPARE(actual.UserId, expected.UserId);
    QCOMPARE(actual.Password, expected.Password);
    QCOMPARE(actual.InitialCatalog, expected.InitialCatalog);
    QCOMPARE(actual.OtherProperties, expected.OtherProperties);
}

}  // namespace

class DataLinkEditorTest : public QObject {
    Q_OBJECT

  private slots:
    // Installed per test function and per data row, so each run's log is judged alone; the
    // previous handler is kept for cleanup to restore.
    void init() {
        messages_.clear();
        capturedMessages = &messages_;
        previousHandler_ = qInstallMessageHandler(CaptureMessage);
    }
    void cleanup() {
        qInstallMessageHandler(previousHandler_);
        capturedMessages = nullptr;
        // Runs after the test body even when it failed, so every test also checks its log for the
        // password.
        QVERIFY2(!messages_.join(QLatin1Char('\n')).contains(QLatin1String(kPassword)),
                 "the password reached the message log");
    }

    void initTestCase();
    void everyOfferedProviderLoads_data();
    void everyOfferedProviderLoads();
    void passwordIsSavedOnlyWhenAllowed();
    void providerThatDoesNotLoadIsNotOffered();
    void editAndSaveReadsBack_data();
    void editAndSaveReadsBack();
    void passwordIsNeverShown();
    void connectionTest_data();
    void connectionTest();
    void checkCommandKeepsThePasswordOutOfItsOutput_data();
    void checkCommandKeepsThePasswordOutOfItsOutput();
    void checkCommandSaysPlainlyWhatIsWrong_data();
    void checkCommandSaysPlainlyWhatIsWrong();

  private:
    // Holds odbc.ini and the database its DSN names. It lives as long as the test object, so
    // ODBCINI stays valid for every test.
    QTemporaryDir odbc_;
    QStringList messages_;
    QtMessageHandler previousHandler_ = nullptr;
};

// A user data source of unixODBC's own, through Debian's SQLite3 ODBC driver,
// set before the first ODBC call so the editor's lists come from it.
void DataLinkEditorTest::initTestCase() {
    QVERIFY(odbc_.isValid());
    CreateSqliteDatabase(odbc_.filePath(QStringLiteral("odbc.db")), {QStringLiteral("Orders")});
    QFile ini(odbc_.filePath(QStringLiteral("odbc.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The ini defines the DSN LabelEditorTest with driver SQLite3; these two names are what
    // everyOfferedProviderLoads looks up in the combos.
    ini.write("[LabelEditorTest]\nDriver=SQLite3\nDatabase=" +
              odbc_.filePath(QStringLiteral("odbc.db")).toUtf8() + "\n");
    ini.close();
    qputenv("ODBCINI", ini.fileName().toLocal8Bit());
}

void DataLinkEditorTest::everyOfferedProviderLoads_data() {
    // One row per entry the provider combo offers, named after the entry's text. tables holds, in
    // combo order, the table each entry's load must see.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("table");
    QTemporaryDir probe;
    TDataLinkEditorFRM editor(probe.filePath(QStringLiteral("main.udl")));
    // Exactly the three sources the load reads.
    QCOMPARE(editor.ProviderCMB->count(), 3);
    const QStringList tables = {QStringLiteral("Orders"), QStringLiteral("Orders"),
                                QStringLiteral("orders$")};
    for (int entry = 0; entry < editor.ProviderCMB->count(); ++entry) {
        QTest::newRow(editor.ProviderCMB->itemText(entry).toUtf8().constData())
            << entry << tables.at(entry);
    }
}

void DataLinkEditorTest::everyOfferedProviderLoads() {
    QFETCH(int, entry);
    QFETCH(QString, table);
    // Both an SQLite database and a CSV are made so whichever file-based provider the entry is
    // finds a source. Entries without an enabled file button are driven through the DSN list
    // instead.
    QTemporaryDir folder;
    CreateSqliteDatabase(folder.filePath(QStringLiteral("orders.db")), {QStringLiteral("Orders")});
    QFile csv(folder.filePath(QStringLiteral("orders.csv")));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    // The header row uses non-ASCII column names and CRLF line ends.
    csv.write("品號,實交數\r\nP1,3\r\n");
    csv.close();
    const QString path = folder.filePath(QStringLiteral("main.udl"));

    TDataLinkEditorFRM editor(path);
    editor.ProviderCMB->setCurrentIndex(entry);
    if (editor.FileBTN->isEnabled()) {
        // Entry 0 gets the database file; any other file-based entry gets the CSV.
        const QString file = folder.filePath(entry == 0 ? QStringLiteral("orders.db")
                                                        : QStringLiteral("orders.csv"));
        // Replaces the file dialog with a lambda returning the chosen path, so the button click
        // needs no user.
        editor.SetFilePicker([file](TDataLinkEditorFRM&) { return file; });
        editor.FileBTN->click();
        // A file beside main.udl is written by its name alone.
        QCOMPARE(editor.DataSourceEDT->text(), QFileInfo(file).fileName());
    } else {
        const int dsn = editor.DsnCMB->findText(QStringLiteral("LabelEditorTest"));
        // findText returns -1 when the text is missing. Requiring more than 0 also rejects index
        // 0, so the DSN must appear after the combo's first item.
        QVERIFY2(dsn > 0, "the DSN list does not come from unixODBC");
        QVERIFY(editor.DriverCMB->findText(QStringLiteral("SQLite3")) > 0);
        editor.DsnCMB->setCurrentIndex(dsn);
        QCOMPARE(editor.ExtendedPropertiesEDT->text(), QStringLiteral("DSN=LabelEditorTest"));
    }
    // Test must name the expected table in the status before Save. The saved link must then open
    // through DataConnection and list the same table.
    editor.TestBTN->click();
    QVERIFY2(editor.StatusSTS->text().contains(table), qPrintable(editor.StatusSTS->text()));
    editor.SaveBTN->click();

    DataConnection connection;
    // OpenDataLink takes the folder with a trailing slash, not the .udl path.
    QVERIFY(connection.OpenDataLink(folder.path().toStdString() + "/"));
    // The table name is matched ignoring case.
    QVERIFY(connection.TableNames().contains(table, Qt::CaseInsensitive));
}

void DataLinkEditorTest::passwordIsSavedOnlyWhenAllowed() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("main.udl"));
    // The same edit runs twice on one path, first with saving refused and then allowed. The second
    // editor therefore opens the file the first one wrote, which holds no password.
    for (const bool allowed : {false, true}) {
        TDataLinkEditorFRM editor(path);
        editor.ProviderCMB->setCurrentIndex(1);
        editor.ExtendedPropertiesEDT->setText(QStringLiteral("DSN=Orders;PWD=") +
                                              QLatin1String(kPassword));
        editor.UserIdEDT->setText(QStringLiteral("clerk"));
        editor.PasswordEDT->setText(QLatin1String(kPassword));
        if (allowed) {
            QVERIFY(!editor.SavePasswordCBX->isChecked());  // off for a file without one
            editor.SavePasswordCBX->setChecked(true);
        }
        editor.SaveBTN->click();
        const DataLink saved = ReadDataLinkFile(path.toStdString());
        // When saving is not allowed, both the Password field and the PWD entry in the extended
        // properties must be dropped, leaving DSN=Orders.
        QCOMPARE(saved.Password, allowed ? std::string(kPassword) : std::string());
        QCOMPARE(saved.ExtendedProperties,
                 allowed ? "DSN=Orders;PWD=" + std::string(kPassword) : std::string("DSN=Orders"));
        QCOMPARE(saved.UserId, std::string("clerk"));
    }
}

void DataLinkEditorTest::providerThatDoesNotLoadIsNotOffered() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("main.udl"));
    // A file naming SQLOLEDB.1 must not add that provider to the combo, which keeps its three
    // entries. The status line must still name the provider.
    WriteDataLinkFile(path.toStdString(), Link("SQLOLEDB.1", "server"));
    TDataLinkEditorFRM editor(path);
    QCOMPARE(editor.ProviderCMB->count(), 3);
    QVERIFY(editor.StatusSTS->text().contains(QStringLiteral("SQLOLEDB.1")));
}

void DataLinkEditorTest::editAndSaveReadsBack_data() {
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<DataLink>("before");
    QTest::addColumn<QString>("newSource");

    // The rows are: an SQLite link given a new absolute non-ASCII path; an ODBC link whose initial
    // catalog and other properties have no field in the form yet must survive a save; and a folder
    // with no link file.
    DataLink odbc = Link("MSDASQL", "", "DSN=出貨;UID=clerk");
    odbc.InitialCatalog = "Orders";
    odbc.OtherProperties = {{"Persist Security Info", "True"}, {"Mode", "Read"}};
    QTest::newRow("SQLite file") << true << Link("SQLite", "orders.db")
                                 << QStringLiteral("/資料/新.db");
    QTest::newRow("ODBC with keys the editor has no field for")
        << true << odbc << QStringLiteral("Backup DSN");
    // A default DataLink has empty fields, so an editor with no file must open with every field
    // empty.
    QTest::newRow("no file yet") << false << DataLink() << QStringLiteral("orders.db");
}

void DataLinkEditorTest::editAndSaveReadsBack() {
    QFETCH(bool, fileExists);
    QFETCH(DataLink, before);
    QFETCH(QString, newSource);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("main.udl"));
    if (fileExists) WriteDataLinkFile(path.toStdString(), before);

    TDataLinkEditorFRM editor(path);
    // Before any edit, each field must show the value stored in the file.
    QCOMPARE(editor.DataSourceEDT->text(), QString::fromStdString(before.DataSource));
    QCOMPARE(editor.ExtendedPropertiesEDT->text(),
             QString::fromStdString(before.ExtendedProperties));
    QCOMPARE(editor.UserIdEDT->text(), QString::fromStdString(before.UserId));
    QCOMPARE(editor.InitialCatalogEDT->text(), QString::fromStdString(before.InitialCatalog));
    // The form is shown first so the check after Save can show that saving closed it.
    editor.open();
    editor.DataSourceEDT->setText(newSource);
    editor.SaveBTN->click();
    QVERIFY(!editor.isVisible());

    // Only the data source should change; every other field must read back exactly as written.
    DataLink expected = before;
    expected.DataSource = newSource.toStdString();
    // A new file takes the provider the editor offers first.
    if (!fileExists) expected.Provider = "SQLite";
    CompareLinks(ReadDataLinkFile(path.toStdString()), expected);
    QVERIFY(FileBytes(path).startsWith(QByteArray("\xFF\xFE", 2)));
}

void DataLinkEditorTest::passwordIsNeverShown() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("main.udl"));
    // The link points at a missing database, so the form loads without a connection. The password
    // must still be in the field while displayText keeps it masked.
    WriteDataLinkFile(path.toStdString(), Link("SQLite", "missing.db"));
    TDataLinkEditorFRM editor(path);

    QCOMPARE(editor.PasswordEDT->echoMode(), QLineEdit::Password);
    QCOMPARE(editor.PasswordEDT->text(), QString::fromLatin1(kPassword));
    QVERIFY(!editor.PasswordEDT->displayText().contains(QLatin1String(kPassword)));
}

void DataLinkEditorTest::connectionTest_data() {
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("status");
    // Only the relative path to an existing file should connect, and its status must match the
    // whole text naming both tables. The other two rows fail after the test rewires the provider.
    QTest::newRow("SQLite path relative to the link file")
        << QStringLiteral("SQLite") << QStringLiteral("orders.db") << true
        << QStringLiteral("連線成功: 2 個資料表 (Orders, Stock)");
    QTest::newRow("SQLite file missing") << QStringLiteral("SQLite") << QStringLiteral("missing.db")
                                         << false << QStringLiteral("連線失敗: ");
    QTest::newRow("provider we do not know")
        << QStringLiteral("NoSuch.Provider") << QStringLiteral("orders.db") << false
        << QStringLiteral("連線失敗: ");
}

void DataLinkEditorTest::connectionTest() {
    QFETCH(QString, provider);
    QFETCH(QString, source);
    QFETCH(bool, connected);
    QFETCH(QString, status);
    QTemporaryDir folder;
    CreateSqliteDatabase(folder.filePath(QStringLiteral("orders.db")),
                         {QStringLiteral("Orders"), QStringLiteral("Stock")});
    const QString path = folder.filePath(QStringLiteral("main.udl"));
    WriteDataLinkFile(path.toStdString(), Link("SQLite", "orders.db"));
    const QByteArray fileBefore = FileBytes(path);

    TDataLinkEditorFRM editor(path);
    // Overwrites the current entry's item data, so Test runs with a provider string the combo does
    // not otherwise offer.
    editor.ProviderCMB->setItemData(editor.ProviderCMB->currentIndex(), provider);
    editor.DataSourceEDT->setText(source);
    editor.TestBTN->click();

    const QString shown = editor.StatusSTS->text();
    if (connected) {
        QCOMPARE(shown, status);
    } else {
        // The reason follows the failure text.
        QVERIFY2(shown.startsWith(status) && shown.size() > status.size(), qPrintable(shown));
    }
    QVERIFY(!shown.contains(QLatin1String(kPassword)));
    // The test works on a copy: the file being edited is left alone.
    QCOMPARE(FileBytes(path), fileBefore);
}

void DataLinkEditorTest::checkCommandKeepsThePasswordOutOfItsOutput_data() {
    QTest::addColumn<DataLink>("link");
    QTest::addColumn<int>("exitCode");
    // A reachable SQLite database exits 0; the missing ODBC source and the unknown provider exit
    // 1. The ODBC row also carries the password inside its extended properties.
    QTest::newRow("reachable database") << Link("SQLite", "orders.db") << 0;
    QTest::newRow("ODBC source that does not exist")
        << Link("MSDASQL", "", "DSN=NoSuchSource;UID=clerk;PWD=Pw-9f3K!secret") << 1;
    QTest::newRow("unknown provider") << Link("NoSuch.Provider", "orders.db") << 1;
}

void DataLinkEditorTest::checkCommandKeepsThePasswordOutOfItsOutput() {
    QFETCH(DataLink, link);
    QFETCH(int, exitCode);
    QTemporaryDir folder;
    CreateSqliteDatabase(folder.filePath(QStringLiteral("orders.db")), {QStringLiteral("Orders")});
    const QString path = folder.filePath(QStringLiteral("main.udl"));
    WriteDataLinkFile(path.toStdString(), link);

    QProcess editor;
    editor.start(QStringLiteral(DATA_LINK_EDITOR), {QStringLiteral("--check"), path});
    QVERIFY(editor.waitForFinished(60000));
    // Stdout and stderr are joined, so the password check covers both streams. The output must be
    // non-empty even on success.
    const QByteArray output = editor.readAllStandardOutput() + editor.readAllStandardError();

    QCOMPARE(editor.exitCode(), exitCode);
    QVERIFY(!output.isEmpty());
    QVERIFY2(!output.contains(kPassword), output.constData());
}

void DataLinkEditorTest::checkCommandSaysPlainlyWhatIsWrong_data() {
    // kind decides what main.udl becomes; any other value is used as the path itself. An empty
    // unsaid means nothing needs to be absent.
    QTest::addColumn<QString>("kind");  // "file", "folder", "fifo" or a path to take as it is
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("unsaid");
    const QByteArray head("[oledb]\r\n; comment\r\n");
    // /dev/zero never ends, so this row only passes if the check refuses the path before reading
    // it whole.
    QTest::newRow("endless device")
        << QStringLiteral("/dev/zero") << QByteArray()
        << QStringLiteral("資料連結檔不是一般檔案: /dev/zero") << QString();
    QTest::newRow("folder") << QStringLiteral("folder") << QByteArray()
                            << QStringLiteral("資料連結檔不是一般檔案") << QString();
    QTest::newRow("fifo") << QStringLiteral("fifo") << QByteArray()
                          << QStringLiteral("資料連結檔不是一般檔案") << QString();
    // head is 20 bytes, so the file is 1048576 + 20 = 1048596 bytes, just over one megabyte.
    QTest::newRow("over one megabyte")
        << QStringLiteral("file") << head + QByteArray(1024 * 1024, '\n')
        << QStringLiteral("資料連結檔太大") << QString();
    // With the closing quote missing, the rest of the line, password included, falls into the
    // provider's value. The message must name the missing quote without echoing that text.
    QTest::newRow("quote left open swallows the password")
        << QStringLiteral("file") << head + "Provider=\"Foo;Password=S3CRET\r\n"
        << QStringLiteral("Provider 的值少了結尾的引號") << QStringLiteral("S3CRET");
    // Quoted, the provider's value itself holds a Password key. The message must show it masked
    // and never contain the secret.
    QTest::newRow("provider holding a password")
        << QStringLiteral("file") << head + "Provider=\"Foo;Password=S3CRET\"\r\n"
        << QStringLiteral("不支援資料連結檔指定的提供者: Foo;Password=***")
        << QStringLiteral("S3CRET");
    // The password gone also occurs inside the path. The message must give the path whole and
    // contain no ***, so masking must not cut into unrelated text.
    QTest::newRow("short password leaves the path whole")
        << QStringLiteral("file")
        << head + "Provider=SQLite;Password=gone;Data Source=/nonexistent/gone.sqlite\r\n"
        << QStringLiteral("找不到資料庫檔案: /nonexistent/gone.sqlite") << QStringLiteral("***");
}

void DataLinkEditorTest::checkCommandSaysPlainlyWhatIsWrong() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    QFETCH(QString, unsaid);
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("main.udl"));
    if (kind == QStringLiteral("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    } else if (kind == QStringLiteral("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QStringLiteral("fifo")) {
        // mkfifo returns 0 on success. With no writer, the fifo would block a reader that opens
        // it, so the check has to reject it by type.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        // Here this is /dev/zero, the only such row.
        path = kind;
    }

    QProcess editor;
    editor.start(QStringLiteral(DATA_LINK_EDITOR), {QStringLiteral("--check"), path});
    QVERIFY2(editor.waitForFinished(60000), "the check did not end");
    const QString output =
        QString::fromUtf8(editor.readAllStandardOutput() + editor.readAllStandardError());

    // Every row must fail with exit code 1 and name the problem in its output.
    QCOMPARE(editor.exitCode(), 1);
    QVERIFY2(output.contains(said), qPrintable(output));
    if (!unsaid.isEmpty()) QVERIFY2(!output.contains(unsaid), qPrintable(output));
}

QTEST_MAIN(DataLinkEditorTest)
#include "DataLinkEditorTest.moc"
