/*
 * Drives the setup dialog TSetupFRM through QtTest. Each test builds a throwaway program folder
 * with its own settings, sometimes adds a SQLite database and a main.udl data link, and then
 * constructs the form from a DataConnection and a list of platform printer names. Helper functions
 * prepare and inspect the surroundings: they create tables, write the data link, read the INI file
 * without the settings store, and place an editor script that records how it was started. Message
 * boxes and file dialogs block the test thread, so timers that poll
 * QApplication::activeModalWidget answer them from inside the nested event loop. After OK the
 * tests check both the AppSettings fields and the bytes on disk.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <map>

#include "orders/DataConnection.h"
#include "orders/DataLinkFile.h"
#include "platform/Cp950.h"
#include "platform/Cp950Qt.h"
#include "settings/AppSettings.h"
#include "setup/SetupForm.h"

namespace {

// AppSettings text fields hold code page 950 bytes, so UTF-8 literals in the tests go through this
// helper before they are stored, and FromCp950 turns them back when results are compared.
std::string Big5(const char* utf8) { return cp950::FromUtf8(utf8); }

// A program folder of its own for every test: AppDir, the settings file and
// whatever main.udl and database a test puts there.
struct ProgramFolder {
    // Removed with its contents when the ProgramFolder goes out of scope, so no test sees another
    // test's INI file, database or editor script.
    QTemporaryDir dir;
    AppSettings settings;

    // AppDir keeps a trailing slash because later paths are built by plain concatenation, for
    // example AppDir + "main.udl" in WriteSqliteDataLink and in the editor argument check.
    ProgramFolder() {
        settings.AppDir = dir.path().toStdString() + "/";
        settings.IniPath = settings.AppDir + "LabelPrint.INI";
        settings.Title = Big5("Trelvic標籤列印系統");
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
};

// Answers every message box that comes up while it lives and keeps its text.
class MessageBoxAnswerer {
  public:
    // Create it just before the action that raises a box. An answerer created later misses boxes
    // shown by the form's constructor, which runs before any later line can act.
    MessageBoxAnswerer() {
        // A modal QMessageBox runs its own event loop and blocks the calling test line, but timers
        // still fire inside that loop. Other modal widgets, such as a dialog opened with exec,
        // fail the cast and are left alone.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.append(box->text());
                box->accept();
            }
        });
        // The timer polls every 10 ms for as long as the answerer lives.
        timer_.start(10);
    }
    // Texts are kept in the order the boxes appeared, so tests can require exactly one message, or
    // none, by comparing the whole list.
    QStringList texts;

  private:
    QTimer timer_;
};

// Creates one single-column table per name, in a new or existing SQLite file.
void CreateSqliteTables(const QString& path, const QStringList& tables) {
    // Deriving the connection name from the path keeps calls for different files from clashing in
    // Qt's registry of named connections.
    const QString name = QStringLiteral("setup-test-") + path;
    {
        // The inner scope destroys this handle before removeDatabase runs, so the connection is no
        // longer in use when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (QString table : tables) {
            // Doubling embedded double quotes lets any name, including "'My Sheet$'" or one with
            // CJK characters, be written as a quoted identifier.
            table.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            QSqlQuery query(db);
            QVERIFY2(query.exec(QStringLiteral("create table \"%1\" (a text)").arg(table)),
                     qPrintable(query.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Writes main.udl into AppDir with the SQLite provider. The form builds its table list from this
// file: with it the tables appear, and without it the list stays empty.
void WriteSqliteDataLink(const ProgramFolder& folder, const QString& database) {
    DataLink link;
    link.Provider = "SQLite";
    link.DataSource = database.toStdString();
    WriteDataLinkFile(folder.settings.AppDir + "main.udl", link);
}

// Item texts in list order, so tests can compare the whole list and its order at once.
QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items.append(list->itemText(i));
    return items;
}

// The settings file as key -> value, read without the settings store.
std::map<QString, QString> ReadIniKeys(const std::string& path) {
    QFile file(QString::fromStdString(path));
    std::map<QString, QString> keys;
    if (!file.open(QIODevice::ReadOnly)) return keys;
    // Splits on LF only. trimmed() then drops the CR of a CR LF line, so "Title=Shop\r" gives key
    // Title and value Shop. Section headers and blank lines have no '=' and are skipped.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) continue;
        // A key that appears twice keeps its last value. Callers that index a key the file lacks
        // get an empty QString, so a missing key and an empty value compare the same.
        keys[FromCp950(line.left(equals).trimmed().toStdString())] =
            FromCp950(line.mid(equals + 1).trimmed().toStdString());
    }
    return keys;
}

// A file that cannot be opened reads as empty bytes, so comparing before and after also covers a
// file that never existed.
QByteArray FileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compares the eleven fields that are written as INI keys and leaves out AppDir and IniPath. As
// with any QCOMPARE in a helper, the first mismatch returns from the helper and is recorded as a
// failure.
void CompareStoredFields(const AppSettings& actual, const AppSettings& expected) {
    QCOMPARE(actual.Title, expected.Title);
    QCOMPARE(actual.TableName, expected.TableName);
    QCOMPARE(actual.LPrinter, expected.LPrinter);
    QCOMPARE(actual.MPrinter, expected.MPrinter);
    QCOMPARE(actual.SPrinter, expected.SPrinter);
    QCOMPARE(actual.LFormat, expected.LFormat);
    QCOMPARE(actual.MFormat, expected.MFormat);
    QCOMPARE(actual.SFormat, expected.SFormat);
    QCOMPARE(actual.GapLabel, expected.GapLabel);
    QCOMPARE(actual.LastLabel, expected.LastLabel);
    QCOMPARE(actual.OtherCustom, expected.OtherCustom);
}

// A stand-in for the data link editor that records how it was started.
void PlaceRecordingEditor(const ProgramFolder& folder) {
    // A shell script placed under the editor's name in the program folder, where the form is
    // expected to start it.
    const QString script = folder.Path(QString::fromLatin1(kDataLinkEditorName));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Writes the working directory and then each argument, one per line, to a temporary file, and
    // renames it only when it is complete. A test polling for editor-args.txt therefore never
    // reads half of it.
    file.write(
        "#!/bin/sh\n"
        "{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > \"$(dirname \"$0\")/editor-args.tmp\"\n"
        "mv \"$(dirname \"$0\")/editor-args.tmp\" \"$(dirname \"$0\")/editor-args.txt\"\n");
    file.close();
    // Without the owner execute bit the script could not be run as a program.
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
}

}  // namespace

// QtTest runs each private slot as a test. A slot whose name ends in _data supplies the rows for
// the test of the same name, and that test then runs once per row.
class SetupFormTest : public QObject {
    Q_OBJECT

  private slots:
    void controlsAsDesigned_data();
    void controlsAsDesigned();
    void tabOrder();
    void formCreateShowsSettings_data();
    void formCreateShowsSettings();
    void printerLists_data();
    void printerLists();
    void eachPrinterListSelectsItsOwnSetting();
    void tableList_data();
    void tableList();
    void noDataLinkLeavesTableListEmpty();
    void connectionErrorStillOpensDialog_data();
    void connectionErrorStillOpensDialog();
    void okRewritesAllKeysWithValuesShown();
    void closingWithoutOkSavesNothing_data();
    void closingWithoutOkSavesNothing();
    void failedSaveStillClosesWithNewValues();
    void formatPicker_data();
    void formatPicker();
    void openDialogAsksForAnExistingFmtFile();
    void dataSourceButtonStartsEditorInAppDir();
    void runSetupDialogShowsAFreshDialogEachTime();
    void undecodableValuesKeepTheirBytes();
    void unstorableChoiceKeepsTheDialogOpenAndChangesNothing_data();
    void unstorableChoiceKeepsTheDialogOpenAndChangesNothing();
};

// One row per control: object name, exact class, parent object name, geometry in pixels, and the
// caption shown.
void SetupFormTest::controlsAsDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    // Captions are UTF-8 literals and are read with fromUtf8. Names and class names are plain
    // ASCII, so Latin-1 reads them unchanged.
    const auto row = [](const char* name, const char* kind, const char* parent, QRect place,
                        const char* caption) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                            << QString::fromLatin1(parent) << place << QString::fromUtf8(caption);
    };
    row("OKBTN", "QPushButton", "SetupFRM", {388, 16, 105, 29}, "確 定");
    row("CancelBTN", "QPushButton", "SetupFRM", {388, 52, 105, 29}, "取 消");
    row("GroupBox1", "QGroupBox", "SetupFRM", {8, 8, 369, 121}, "印表機選擇");
    row("StaticText1", "QLabel", "GroupBox1", {8, 26, 61, 23}, "大標籤:");
    row("StaticText2", "QLabel", "GroupBox1", {8, 54, 61, 23}, "中標籤:");
    row("StaticText3", "QLabel", "GroupBox1", {8, 82, 61, 23}, "小標籤:");
    row("LPrinterCMB", "QComboBox", "GroupBox1", {68, 22, 289, 27}, "");
    row("MPrinterCMB", "QComboBox", "GroupBox1", {68, 50, 289, 27}, "");
    row("SPrinterCMB", "QComboBox", "GroupBox1", {68, 78, 289, 27}, "");
    row("GroupBox2", "QGroupBox", "SetupFRM", {8, 136, 369, 121}, "列印格式選擇");
    row("StaticText5", "QLabel", "GroupBox2", {8, 26, 61, 23}, "大標籤:");
    row("StaticText6", "QLabel", "GroupBox2", {8, 54, 61, 23}, "中標籤:");
    row("StaticText9", "QLabel", "GroupBox2", {8, 82, 61, 23}, "小標籤:");
    row("LFormatEDT", "QLineEdit", "GroupBox2", {68, 24, 261, 24}, "");
    row("MFormatEDT", "QLineEdit", "GroupBox2", {68, 52, 261, 24}, "");
    row("SFormatEDT", "QLineEdit", "GroupBox2", {68, 80, 261, 24}, "");
    row("LFormatBTN", "QToolButton", "GroupBox2", {332, 25, 23, 23}, "...");
    row("MFormatBTN", "QToolButton", "GroupBox2", {332, 53, 23, 23}, "...");
    row("SFormatBTN", "QToolButton", "GroupBox2", {332, 81, 23, 23}, "...");
    row("GroupBox3", "QGroupBox", "SetupFRM", {8, 264, 369, 105}, "資料庫設定");
    row("StaticText4", "QLabel", "GroupBox3", {8, 34, 61, 23}, "資料庫:");
    row("DatabaseSetupBTN", "QPushButton", "GroupBox3", {72, 28, 89, 29}, "來源設定");
    row("StaticText7", "QLabel", "GroupBox3", {8, 62, 61, 23}, "資料表:");
    row("TableNameCMB", "QComboBox", "GroupBox3", {72, 62, 285, 27}, "");
    row("AddGapLabelCBX", "QCheckBox", "SetupFRM", {8, 376, 173, 25}, "加印區隔標籤");
    row("AddLastLabelCBX", "QCheckBox", "SetupFRM", {8, 408, 173, 25}, "尾數加印一張標籤");
    row("OtherCustomCBX", "QCheckBox", "SetupFRM", {8, 440, 173, 25}, "其他客戶");
}

// A fresh folder has no formats, printers or tables, so edits and lists start empty and their
// captions compare as empty strings.
void SetupFormTest::controlsAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    ProgramFolder folder;
    DataConnection connection;
    TSetupFRM form(folder.settings, connection, {});
    // Every row first checks the dialog's own object name, because it is the parent name expected
    // for the top-level controls.
    QCOMPARE(form.objectName(), QStringLiteral("SetupFRM"));

    auto* control = form.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    QCOMPARE(control->parentWidget()->objectName(), parentName);
    QCOMPARE(control->geometry(), geometry);
    // Group boxes show their caption through "title" and the others through "text". QComboBox has
    // no "text" property, so it reads as an invalid variant, converts to an empty string, and
    // matches its empty caption.
    QCOMPARE(
        control->property(className == QStringLiteral("QGroupBox") ? "title" : "text").toString(),
        caption);
    QVERIFY(control->isEnabled());
    // Every control, not only the dialog, must list the CJK font family among its font families.
    QVERIFY(control->font().families().contains(QStringLiteral("Noto Sans CJK TC")));
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        QVERIFY(!list->isEditable());
        // A row must exist before the popup view can report its height, which is expected to be 19
        // pixels.
        list->addItem(QStringLiteral("P1"));
        QCOMPARE(list->view()->sizeHintForRow(0), 19);
    }
    // Format paths can be changed only through the "..." buttons, never by typing.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) QVERIFY(edit->isReadOnly());
    // Tool buttons take no focus, which also keeps them out of the tab order checked in tabOrder.
    if (auto* button = qobject_cast<QToolButton*>(control)) {
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    // Neither push button is default or auto-default, so Enter does not press OK by itself.
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

// Walks the focus chain once around from OKBTN and keeps only widgets that accept Tab focus.
// Labels, group boxes and the tool buttons drop out.
void SetupFormTest::tabOrder() {
    ProgramFolder folder;
    DataConnection connection;
    TSetupFRM form(folder.settings, connection, {});
    QStringList order;
    QWidget* widget = form.OKBTN;
    do {
        if (widget->focusPolicy() & Qt::TabFocus) order.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != form.OKBTN);
    // The order follows the form's tab order, not its layout: AddGapLabelCBX comes between the
    // format edits and the database button.
    const QStringList expected = {
        QStringLiteral("OKBTN"),          QStringLiteral("CancelBTN"),
        QStringLiteral("LPrinterCMB"),    QStringLiteral("MPrinterCMB"),
        QStringLiteral("SPrinterCMB"),    QStringLiteral("LFormatEDT"),
        QStringLiteral("MFormatEDT"),     QStringLiteral("SFormatEDT"),
        QStringLiteral("AddGapLabelCBX"), QStringLiteral("DatabaseSetupBTN"),
        QStringLiteral("TableNameCMB"),   QStringLiteral("AddLastLabelCBX"),
        QStringLiteral("OtherCustomCBX")};
    QCOMPARE(order, expected);
}

// Three combinations of title, format path and options, including all empty or off, so each check
// box is seen both on and off.
void SetupFormTest::formCreateShowsSettings_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("gapLabel");
    QTest::addColumn<bool>("lastLabel");
    QTest::addColumn<bool>("otherCustom");
    QTest::newRow("Chinese title, every option on")
        << QStringLiteral("Trelvic標籤列印系統") << QStringLiteral("/標籤/大.fmt") << true << true
        << true;
    QTest::newRow("empty title and formats, options mixed")
        << QString() << QString() << false << true << false;
    QTest::newRow("only the first option on")
        << QStringLiteral("T") << QStringLiteral("/x/a.fmt") << true << false << false;
}

void SetupFormTest::formCreateShowsSettings() {
    QFETCH(QString, title);
    QFETCH(QString, format);
    QFETCH(bool, gapLabel);
    QFETCH(bool, lastLabel);
    QFETCH(bool, otherCustom);
    ProgramFolder folder;
    // The rows use only characters that code page 950 can encode, so the conversion result is
    // dereferenced directly.
    folder.settings.Title = *ToCp950(title);
    folder.settings.LFormat = *ToCp950(format);
    // Medium and small formats get their own suffix, so an edit that shows the wrong setting fails
    // the test.
    folder.settings.MFormat = *ToCp950(format + QStringLiteral("m"));
    folder.settings.SFormat = *ToCp950(format + QStringLiteral("s"));
    folder.settings.GapLabel = gapLabel;
    folder.settings.LastLabel = lastLabel;
    folder.settings.OtherCustom = otherCustom;
    DataConnection connection;
    TSetupFRM form(folder.settings, connection, {});

    // The title is followed by a fixed suffix; an empty title leaves that suffix with its leading
    // blank.
    QCOMPARE(form.windowTitle(), title + QStringLiteral(" 參數設定"));
    QCOMPARE(form.LFormatEDT->text(), format);
    QCOMPARE(form.MFormatEDT->text(), format + QStringLiteral("m"));
    QCOMPARE(form.SFormatEDT->text(), format + QStringLiteral("s"));
    QCOMPARE(form.AddGapLabelCBX->isChecked(), gapLabel);
    QCOMPARE(form.AddLastLabelCBX->isChecked(), lastLabel);
    QCOMPARE(form.OtherCustomCBX->isChecked(), otherCustom);
}

// Each row gives the platform list, the stored printer name, the items expected in each list, and
// the index expected to be selected, with -1 meaning none.
void SetupFormTest::printerLists_data() {
    QTest::addColumn<QStringList>("platformList");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<int>("selected");
    // A name of 130 characters checks that long names are neither cut nor rejected.
    const QString longName(130, QLatin1Char('A'));
    const auto list = [](std::initializer_list<const char*> names) {
        QStringList result;
        for (const char* name : names) result.append(QString::fromLatin1(name));
        return result;
    };
    // Items appear in reverse of the platform order: P1,P2,P3 becomes P3,P2,P1, so a stored P2 is
    // selected at index 1.
    QTest::newRow("listed from last to first")
        << list({"P1", "P2", "P3"}) << QStringLiteral("P2") << list({"P3", "P2", "P1"}) << 1;
    // A lowercase "on" followed by a blank cuts the name one byte before the "on". In "Label on
    // LPT1:" the "on" is at byte 6, so the first 5 bytes, "Label", are kept.
    QTest::newRow("port cut off") << list({"Label on LPT1:"}) << QStringLiteral("Label")
                                  << list({"Label"}) << 0;
    // The same rule applies inside a word: in "Station 2" the "on " is at byte 5, so the first 4
    // bytes, "Stat", remain.
    QTest::newRow("word ending in on") << list({"Station 2"}) << QString() << list({"Stat"}) << -1;
    // An "on" at byte 0, one without a following blank, or an uppercase "ON" leaves the name
    // whole.
    QTest::newRow("on at the first byte stays whole")
        << list({"on x"}) << QStringLiteral("on x") << list({"on x"}) << 0;
    QTest::newRow("on without a blank stays whole")
        << list({"Pon"}) << QString() << list({"Pon"}) << -1;
    QTest::newRow("capital ON stays whole") << list({"ON x"}) << QString() << list({"ON x"}) << -1;
    // Reversed, this list gives Other, Zebra (LPT2), Zebra (LPT1). The stored Zebra selects the
    // first match at index 1.
    QTest::newRow("equal names after the cut select the first")
        << list({"Zebra on LPT1:", "Zebra on LPT2:", "Other"}) << QStringLiteral("Zebra")
        << list({"Other", "Zebra", "Zebra"}) << 1;
    // The stored name is matched regardless of letter case, so LABEL_large selects Label_Large,
    // which is at index 0 after reversal.
    QTest::newRow("stored name in other letter case")
        << list({"Office", "Label_Large"}) << QStringLiteral("LABEL_large")
        << list({"Label_Large", "Office"}) << 0;
    QTest::newRow("stored printer no longer listed")
        << list({"P1"}) << QStringLiteral("Gone") << list({"P1"}) << -1;
    // An empty platform list gives empty lists with nothing selected, whatever name is stored.
    QTest::newRow("130-byte name offered whole")
        << QStringList{longName} << longName << QStringList{longName} << 0;
    QTest::newRow("no printers") << QStringList() << QStringLiteral("P1") << QStringList() << -1;
}

void SetupFormTest::printerLists() {
    QFETCH(QStringList, platformList);
    QFETCH(QString, stored);
    QFETCH(QStringList, offered);
    QFETCH(int, selected);
    ProgramFolder folder;
    // All three lists get the same stored name and must behave the same.
    // eachPrinterListSelectsItsOwnSetting checks that they read separate fields.
    folder.settings.LPrinter = folder.settings.MPrinter = folder.settings.SPrinter =
        *ToCp950(stored);
    DataConnection connection;
    TSetupFRM form(folder.settings, connection, platformList);

    // Every size's list is built from the same platform list.
    for (QComboBox* printers : {form.LPrinterCMB, form.MPrinterCMB, form.SPrinterCMB}) {
        QCOMPARE(Items(printers), offered);
        QCOMPARE(printers->currentIndex(), selected);
    }
}

// Each list gets a different stored name, so a list that reads another size's field selects the
// wrong item.
void SetupFormTest::eachPrinterListSelectsItsOwnSetting() {
    ProgramFolder folder;
    folder.settings.LPrinter = "P1";
    folder.settings.MPrinter = "P2";
    folder.settings.SPrinter = "P3";
    DataConnection connection;
    TSetupFRM form(folder.settings, connection,
                   {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")});
    QCOMPARE(form.LPrinterCMB->currentText(), QStringLiteral("P1"));
    QCOMPARE(form.MPrinterCMB->currentText(), QStringLiteral("P2"));
    QCOMPARE(form.SPrinterCMB->currentText(), QStringLiteral("P3"));
}

// Each row gives the tables created in SQLite, the stored table name, the expected list items, and
// the expected selection.
void SetupFormTest::tableList_data() {
    QTest::addColumn<QStringList>("sourceTables");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<int>("selected");
    const auto list = [](std::initializer_list<const char*> names) {
        QStringList result;
        for (const char* name : names) result.append(QString::fromUtf8(name));
        return result;
    };
    QTest::newRow("no table set selects the first")
        << list({"出貨單", "Stock"}) << QString() << list({"出貨單", "Stock"}) << 0;
    // A name wrapped in single quotes is offered without them, and a stored "My Sheet$" then
    // matches it at index 1.
    QTest::newRow("quoted worksheet offered without quotes")
        << list({"Orders", "'My Sheet$'"}) << QStringLiteral("My Sheet$")
        << list({"Orders", "My Sheet$"}) << 1;
    // Per the row names, one leading quote drops the first and the last character: "'abc" is
    // offered as "ab".
    QTest::newRow("leading quote loses the last character too")
        << list({"'abc"}) << QString() << list({"ab"}) << 0;
    // A lone quote becomes an empty entry at index 0, and the stored "orders" still matches
    // "Orders" at index 1 regardless of case.
    QTest::newRow("a lone quote is an empty entry")
        << list({"'", "Orders"}) << QStringLiteral("orders") << list({"", "Orders"}) << 1;
    QTest::newRow("stored name in other letter case")
        << list({"Orders", "Stock"}) << QStringLiteral("STOCK") << list({"Orders", "Stock"}) << 1;
    QTest::newRow("stored table no longer listed")
        << list({"Orders"}) << QStringLiteral("Old") << list({"Orders"}) << -1;
}

// Also checks that OK stores the selected table, or an empty name when nothing is selected, both
// in the settings and in the INI file.
void SetupFormTest::tableList() {
    QFETCH(QStringList, sourceTables);
    QFETCH(QString, stored);
    QFETCH(QStringList, offered);
    QFETCH(int, selected);
    ProgramFolder folder;
    folder.settings.TableName = *ToCp950(stored);
    CreateSqliteTables(folder.Path(QStringLiteral("orders.db")), sourceTables);
    WriteSqliteDataLink(folder, folder.Path(QStringLiteral("orders.db")));
    DataConnection connection;
    // A readable database must raise no message box while the form is built.
    MessageBoxAnswerer answerer;
    TSetupFRM form(folder.settings, connection, {});

    QCOMPARE(answerer.texts, QStringList());
    QCOMPARE(Items(form.TableNameCMB), offered);
    QCOMPARE(form.TableNameCMB->currentIndex(), selected);

    form.OKBTN->click();
    // With selected at -1 the expected stored value is empty. Otherwise it is the offered text,
    // for example "My Sheet$" without quotes.
    const QString stores = selected < 0 ? QString() : offered.at(selected);
    QCOMPARE(FromCp950(folder.settings.TableName), stores);
    QCOMPARE(ReadIniKeys(folder.settings.IniPath)[QStringLiteral("TableName")], stores);
}

// Without main.udl no connection is attempted, no message appears, and the table list stays empty.
void SetupFormTest::noDataLinkLeavesTableListEmpty() {
    ProgramFolder folder;
    folder.settings.TableName = "Orders";
    DataConnection connection;
    MessageBoxAnswerer answerer;
    TSetupFRM form(folder.settings, connection, {});
    QCOMPARE(form.TableNameCMB->count(), 0);
    QVERIFY(!connection.IsConnected());

    form.OKBTN->click();
    QCOMPARE(answerer.texts, QStringList());
    // OK replaces the stored table name "Orders" with an empty one, since nothing was selected.
    QCOMPARE(folder.settings.TableName, std::string());
    QCOMPARE(ReadIniKeys(folder.settings.IniPath)[QStringLiteral("TableName")], QString());
}

// Three data links the form cannot use: bytes that are not a data link, an unknown provider, and a
// SQLite file in a folder that does not exist.
void SetupFormTest::connectionErrorStillOpensDialog_data() {
    QTest::addColumn<QByteArray>("dataLinkBytes");
    QTest::newRow("not a data link file") << QByteArray("this is no data link\n");
    // The line after the "[oledb]" header holds the connection string. Its Password lets the test
    // check that the message does not repeat it.
    QTest::newRow("unknown provider") << QByteArray(
        "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
        "Provider=NoSuchProvider.1;Data Source=nowhere;Password=Secret-42\r\n");
    QTest::newRow("database folder missing") << QByteArray(
        "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
        "Provider=SQLite;Data Source=/no/such/folder/orders.db;Password=Secret-42\r\n");
}

// A failed connection costs only the table list: the error is reported once and the rest of the
// form is filled from the settings as usual.
void SetupFormTest::connectionErrorStillOpensDialog() {
    QFETCH(QByteArray, dataLinkBytes);
    ProgramFolder folder;
    folder.settings.TableName = "Orders";
    folder.settings.LPrinter = "P2";
    folder.settings.SFormat = "/f/s.fmt";
    folder.settings.OtherCustom = true;
    QFile dataLink(folder.Path(QStringLiteral("main.udl")));
    QVERIFY(dataLink.open(QIODevice::WriteOnly));
    dataLink.write(dataLinkBytes);
    dataLink.close();
    DataConnection connection;
    MessageBoxAnswerer answerer;
    TSetupFRM form(folder.settings, connection, {QStringLiteral("P1"), QStringLiteral("P2")});

    // Exactly one message with text, and the password from the data link must not appear in it.
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY(!answerer.texts.constFirst().isEmpty());
    QVERIFY(!answerer.texts.constFirst().contains(QStringLiteral("Secret-42")));
    QCOMPARE(form.windowTitle(), QStringLiteral("Trelvic標籤列印系統 參數設定"));
    QCOMPARE(form.LPrinterCMB->currentText(), QStringLiteral("P2"));
    QCOMPARE(form.SFormatEDT->text(), QStringLiteral("/f/s.fmt"));
    QVERIFY(form.OtherCustomCBX->isChecked());
    QCOMPARE(form.TableNameCMB->count(), 0);

    // With the table list empty, OK clears the stored table name here as well.
    form.OKBTN->click();
    QCOMPARE(folder.settings.TableName, std::string());
}

// The INI file lacks most keys and names a printer that is not listed. After OK every key is
// present with the value the form showed.
void SetupFormTest::okRewritesAllKeysWithValuesShown() {
    ProgramFolder folder;
    // A hand-edited file with a key missing and a printer that is gone.
    QFile ini(QString::fromStdString(folder.settings.IniPath));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[SETUP]\r\nTitle=Shop\r\nLPrinter=Gone\r\nGapLabel=1\r\n");
    ini.close();
    // Settings are set separately from the file, because the form reads the AppSettings object and
    // not the INI file.
    folder.settings.Title = "Shop";
    folder.settings.LPrinter = "Gone";
    // "p2" matches the listed "P2" regardless of case and is saved with the listed spelling.
    // "Gone" matches nothing, so LPrinter is saved empty.
    folder.settings.MPrinter = "p2";
    folder.settings.SPrinter = "P1";
    folder.settings.LFormat = Big5("/格式/大.fmt");
    folder.settings.GapLabel = true;
    folder.settings.LastLabel = false;
    folder.settings.OtherCustom = true;
    CreateSqliteTables(folder.Path(QStringLiteral("orders.db")), {QStringLiteral("Orders")});
    WriteSqliteDataLink(folder, folder.Path(QStringLiteral("orders.db")));
    DataConnection connection;
    TSetupFRM form(folder.settings, connection, {QStringLiteral("P1"), QStringLiteral("P2")});
    // open() shows the dialog without blocking, so the test can click OK and then check visibility
    // and the dialog result.
    form.open();
    form.OKBTN->click();
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));

    // Options are written as "1" and "0". Format paths are decoded from code page 950 for the
    // comparison.
    const std::map<QString, QString> expected = {
        {QStringLiteral("Title"), QStringLiteral("Shop")},
        {QStringLiteral("TableName"), QStringLiteral("Orders")},
        {QStringLiteral("LPrinter"), QString()},
        {QStringLiteral("MPrinter"), QStringLiteral("P2")},
        {QStringLiteral("SPrinter"), QStringLiteral("P1")},
        {QStringLiteral("LFormat"), QStringLiteral("/格式/大.fmt")},
        {QStringLiteral("MFormat"), QString()},
        {QStringLiteral("SFormat"), QString()},
        {QStringLiteral("GapLabel"), QStringLiteral("1")},
        {QStringLiteral("LastLabel"), QStringLiteral("0")},
        {QStringLiteral("OtherCustom"), QStringLiteral("1")}};
    QCOMPARE(ReadIniKeys(folder.settings.IniPath), expected);

    // Loading the written file into a fresh AppSettings must give back every stored field the form
    // put into folder.settings.
    AppSettings reloaded;
    reloaded.IniPath = folder.settings.IniPath;
    LoadSettings(reloaded);
    CompareStoredFields(reloaded, folder.settings);
}

// Q_DECLARE_METATYPE lets the enum be used as a QTest data column type.
enum class CloseBy { CancelButton, EscKey, CloseBox, DataSourceButton };
Q_DECLARE_METATYPE(CloseBy)

void SetupFormTest::closingWithoutOkSavesNothing_data() {
    QTest::addColumn<CloseBy>("closeBy");
    QTest::newRow("Cancel button") << CloseBy::CancelButton;
    QTest::newRow("Esc key") << CloseBy::EscKey;
    QTest::newRow("close box") << CloseBy::CloseBox;
    QTest::newRow("data source button") << CloseBy::DataSourceButton;
}

// Each way of closing, other than OK, must leave the INI bytes and the settings fields as they
// were, even after the printer, a format and two options were changed.
void SetupFormTest::closingWithoutOkSavesNothing() {
    QFETCH(CloseBy, closeBy);
    ProgramFolder folder;
    // The data source button starts the editor, so every row places the recording script, even
    // those that do not use that button.
    PlaceRecordingEditor(folder);
    folder.settings.LPrinter = "P1";
    folder.settings.LFormat = "/f/l.fmt";
    // Saving first gives the file defined bytes to compare against at the end.
    SaveSettings(folder.settings);
    const QByteArray fileBefore = FileBytes(folder.settings.IniPath);
    const AppSettings settingsBefore = folder.settings;

    DataConnection connection;
    TSetupFRM form(folder.settings, connection, {QStringLiteral("P1"), QStringLiteral("P2")});
    // The picker replaces the file dialog. It returns the chosen path, and an empty path means the
    // choice was cancelled.
    form.SetFilePicker([](TSetupFRM&) { return QStringLiteral("/other/l.fmt"); });
    form.open();
    // The Esc key and the close box act only on a window that is actually shown, so the test waits
    // for it to be exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.LPrinterCMB->setCurrentIndex(0);
    form.LFormatBTN->click();
    form.AddGapLabelCBX->setChecked(true);
    form.OtherCustomCBX->setChecked(true);
    QCOMPARE(form.LFormatEDT->text(), QStringLiteral("/other/l.fmt"));

    switch (closeBy) {
        case CloseBy::CancelButton:
            form.CancelBTN->click();
            break;
        case CloseBy::EscKey:
            QTest::keyClick(&form, Qt::Key_Escape);
            break;
        case CloseBy::CloseBox:
            form.close();
            break;
        // The data source button closes the dialog as rejected and also starts the editor.
        case CloseBy::DataSourceButton:
            form.DatabaseSetupBTN->click();
            break;
    }

    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
    // Waiting for the record means the script has finished before the temporary folder is removed
    // at the end of the test.
    if (closeBy == CloseBy::DataSourceButton) {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.Path(QStringLiteral("editor-args.txt"))),
                                 10000);
    }
    QCOMPARE(FileBytes(folder.settings.IniPath), fileBefore);
    CompareStoredFields(folder.settings, settingsBefore);
}

// When the INI file cannot be written, a message is shown, yet the dialog still closes and the
// settings object keeps the new values.
void SetupFormTest::failedSaveStillClosesWithNewValues() {
    ProgramFolder folder;
    // The folder "missing" is never created, so writing the file at this path fails.
    folder.settings.IniPath = folder.Path(QStringLiteral("missing/LabelPrint.INI")).toStdString();
    DataConnection connection;
    TSetupFRM form(folder.settings, connection, {QStringLiteral("P1")});
    form.open();
    form.LPrinterCMB->setCurrentIndex(0);
    form.AddLastLabelCBX->setChecked(true);
    // Created after open(), which does not block, and before the click that raises the message.
    MessageBoxAnswerer answerer;
    form.OKBTN->click();

    // The message is the fixed English text followed by the full INI path.
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("Unable to write to ") +
                                         QString::fromStdString(folder.settings.IniPath)});
    QVERIFY(!form.isVisible());
    QCOMPARE(folder.settings.LPrinter, std::string("P1"));
    QCOMPARE(folder.settings.LastLabel, true);
    QVERIFY(!QFile::exists(QString::fromStdString(folder.settings.IniPath)));
}

// Each row clicks one "..." button and gives the path the picker returns. An empty path is a
// cancel and leaves all three edits as they were.
void SetupFormTest::formatPicker_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("largeAfter");
    QTest::addColumn<QString>("mediumAfter");
    QTest::addColumn<QString>("smallAfter");
    const QString l = QStringLiteral("/old/l.fmt");
    const QString m = QStringLiteral("/old/m.fmt");
    const QString s = QStringLiteral("/old/s.fmt");
    const QString picked = QStringLiteral("/新/標籤.fmt");
    QTest::newRow("large confirmed") << QStringLiteral("LFormatBTN") << picked << picked << m << s;
    QTest::newRow("medium confirmed") << QStringLiteral("MFormatBTN") << picked << l << picked << s;
    QTest::newRow("small confirmed") << QStringLiteral("SFormatBTN") << picked << l << m << picked;
    // Cancelled rows expect the old paths on every size.
    QTest::newRow("large cancelled") << QStringLiteral("LFormatBTN") << QString() << l << m << s;
    QTest::newRow("small cancelled") << QStringLiteral("SFormatBTN") << QString() << l << m << s;
}

// Checks that a click asks the picker exactly once, changes only its own edit, and reaches the
// settings only through OK.
void SetupFormTest::formatPicker() {
    QFETCH(QString, button);
    QFETCH(QString, picked);
    QFETCH(QString, largeAfter);
    QFETCH(QString, mediumAfter);
    QFETCH(QString, smallAfter);
    ProgramFolder folder;
    folder.settings.LFormat = "/old/l.fmt";
    folder.settings.MFormat = "/old/m.fmt";
    folder.settings.SFormat = "/old/s.fmt";
    DataConnection connection;
    TSetupFRM form(folder.settings, connection, {});
    int asked = 0;
    // The counter is captured by reference to count calls. picked is copied out of the row for
    // each call.
    form.SetFilePicker([&](TSetupFRM&) {
        ++asked;
        return picked;
    });
    form.findChild<QToolButton*>(button)->click();

    QCOMPARE(asked, 1);
    QCOMPARE(form.LFormatEDT->text(), largeAfter);
    QCOMPARE(form.MFormatEDT->text(), mediumAfter);
    QCOMPARE(form.SFormatEDT->text(), smallAfter);
    // Before OK the settings still hold the old path, whatever the edits show.
    QCOMPARE(folder.settings.LFormat, std::string("/old/l.fmt"));

    form.OKBTN->click();
    QCOMPARE(FromCp950(folder.settings.LFormat), largeAfter);
    QCOMPARE(FromCp950(folder.settings.MFormat), mediumAfter);
    QCOMPARE(FromCp950(folder.settings.SFormat), smallAfter);
}

// Uses the real QFileDialog to check how it is configured: filter, default suffix and file mode.
void SetupFormTest::openDialogAsksForAnExistingFmtFile() {
    ProgramFolder folder;
    const QString format = folder.Path(QStringLiteral("small.fmt"));
    // The file must exist, because in ExistingFile mode the dialog does not accept a path that is
    // not there.
    QFile file(format);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    DataConnection connection;
    TSetupFRM form(folder.settings, connection, {});

    QStringList filters;
    QString suffix;
    int fileMode = -1;
    QTimer answer;
    // The click blocks in the dialog's own event loop, and this timer answers it from there.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!picker) return;
        // Stopping at the first dialog found means the answer is given only once.
        answer.stop();
        filters = picker->nameFilters();
        suffix = picker->defaultSuffix();
        fileMode = picker->fileMode();
        picker->selectFile(format);
        // accept is invoked through the meta-object, as a slot on the dialog.
        QMetaObject::invokeMethod(picker, "accept");
    });
    answer.start(10);
    form.SFormatBTN->click();

    QCOMPARE(filters, QStringList{QStringLiteral("格式檔(*.fmt)")});
    QCOMPARE(suffix, QStringLiteral("fmt"));
    // ExistingFile mode lets the dialog return only a file that already exists.
    QCOMPARE(fileMode, int(QFileDialog::ExistingFile));
    QCOMPARE(form.SFormatEDT->text(), format);
}

// The editor is started with AppDir as its working directory and the path of main.udl as its only
// argument, and the dialog closes.
void SetupFormTest::dataSourceButtonStartsEditorInAppDir() {
    ProgramFolder folder;
    PlaceRecordingEditor(folder);
    DataConnection connection;
    TSetupFRM form(folder.settings, connection, {});
    form.open();
    form.DatabaseSetupBTN->click();
    QVERIFY(!form.isVisible());

    QFile record(folder.Path(QStringLiteral("editor-args.txt")));
    // The editor runs separately from the test, so the test polls for its record for up to 10
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(record.exists(), 10000);
    QVERIFY(record.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'));
    const QString appDir = QString::fromStdString(folder.settings.AppDir);
    // pwd is compared with the canonical path so that a temporary folder reached through a
    // symbolic link still matches. The final empty string comes from the trailing newline.
    QCOMPARE(lines, (QStringList{QDir(appDir).canonicalPath(), appDir + QStringLiteral("main.udl"),
                                 QString()}));
}

// RunSetupDialog blocks until the dialog closes, so a timer answers each opening. Two runs show
// that each one builds its dialog from the current settings.
void SetupFormTest::runSetupDialogShowsAFreshDialogEachTime() {
    ProgramFolder folder;
    DataConnection connection;
    QWidget owner;
    int opened = 0;
    QStringList titles;
    QList<bool> gapLabelShown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* form = qobject_cast<TSetupFRM*>(QApplication::activeModalWidget());
        // The property marks a dialog as already handled, so later timer ticks while it closes do
        // not click OK a second time.
        if (!form || form->property("answered").toBool()) return;
        form->setProperty("answered", true);
        ++opened;
        titles.append(form->windowTitle());
        // The first opening ticks an option; the second must start from the saved settings.
        gapLabelShown.append(form->AddGapLabelCBX->isChecked());
        form->AddGapLabelCBX->setChecked(true);
        form->OKBTN->click();
    });
    answer.start(10);

    // The first run sees GapLabel off, ticks it, and OK saves it into the settings.
    RunSetupDialog(folder.settings, connection, {}, &owner);
    QVERIFY(folder.settings.GapLabel);
    // Changing the title between runs shows the second dialog reads the settings again and is not
    // a reused window.
    folder.settings.Title = "Second";
    RunSetupDialog(folder.settings, connection, {}, &owner);

    QCOMPARE(opened, 2);
    QCOMPARE(gapLabelShown, (QList<bool>{false, true}));
    QCOMPARE(titles, (QStringList{QStringLiteral("Trelvic標籤列印系統 參數設定"),
                                  QStringLiteral("Second 參數設定")}));
    // No dialog remains as a child of the owner, so each run's dialog is destroyed when it ends.
    QCOMPARE(owner.findChildren<TSetupFRM*>().size(), 0);
}

// Another editor saved the title as UTF-8, a printer and a format path carry
// stray bytes. The dialog shows what it can, asks nothing, and OK leaves every
// value the operator did not change as it was, byte for byte.
void SetupFormTest::undecodableValuesKeepTheirBytes() {
    // A table exists so the table list can select Orders and OK writes it back unchanged.
    ProgramFolder folder;
    CreateSqliteTables(folder.Path(QStringLiteral("orders.db")), {QStringLiteral("Orders")});
    WriteSqliteDataLink(folder, folder.Path(QStringLiteral("orders.db")));
    // Only MFormat holds code page 950 text. The other values include bytes that do not decode.
    const QByteArray before =
        "[SETUP]\r\nTitle=\xE5\x87\xBA\xE8\xB2\xA8\r\nTableName=Orders\r\n"
        "LPrinter=P1\r\nMPrinter=P2\r\nSPrinter=bad\xFF\r\n"
        "LFormat=/f/\xE5\x87.fmt\r\nMFormat=" +
        QByteArray::fromStdString(Big5("/格式/中.fmt")) +
        "\r\nSFormat=/f/s.fmt\r\nGapLabel=1\r\nLastLabel=1\r\n"
        "OtherCustom=0\r\n";
    QFile ini(QString::fromStdString(folder.settings.IniPath));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(before);
    ini.close();
    // The settings are loaded from these bytes, so the form sees the raw values.
    LoadSettings(folder.settings);
    const QStringList printers = {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")};
    DataConnection connection;
    MessageBoxAnswerer answerer;
    {
        TSetupFRM form(folder.settings, connection, printers);
        // Bytes that do not decode are shown as replacement characters.
        QCOMPARE(form.windowTitle(), QStringLiteral("\uFFFD\uFFFD箄疏 參數設定"));
        QCOMPARE(form.LFormatEDT->text(), QStringLiteral("/f/\uFFFD\uFFFD.fmt"));
        QCOMPARE(form.MFormatEDT->text(), QStringLiteral("/格式/中.fmt"));
        // bad\xFF matches no listed printer, so nothing is selected. Unlike "Gone" in
        // okRewritesAllKeysWithValuesShown, the stored bytes are not cleared on OK.
        QCOMPARE(form.SPrinterCMB->currentIndex(), -1);
        QCOMPARE(form.TableNameCMB->currentText(), QStringLiteral("Orders"));
        QVERIFY(form.AddGapLabelCBX->isChecked() && form.AddLastLabelCBX->isChecked());
        // The form closes at the end of the block, before the file is checked.
        form.OKBTN->click();
    }
    QCOMPARE(answerer.texts, QStringList());
    // With nothing changed, the whole file, including line ends and undecodable bytes, is written
    // back byte for byte.
    QCOMPARE(FileBytes(folder.settings.IniPath), before);

    {
        TSetupFRM form(folder.settings, connection, printers);
        // Only the small printer changes, to P3.
        form.SPrinterCMB->setCurrentIndex(form.SPrinterCMB->findText(QStringLiteral("P3")));
        form.OKBTN->click();
    }
    QByteArray expected = before;
    // Exactly one line changes. LFormat keeps its undecodable bytes both in the file and in the
    // settings.
    expected.replace("SPrinter=bad\xFF", "SPrinter=P3");
    QCOMPARE(FileBytes(folder.settings.IniPath), expected);
    QCOMPARE(folder.settings.SPrinter, std::string("P3"));
    QCOMPARE(folder.settings.LFormat, std::string("/f/\xE5\x87.fmt"));
}

// The two ways a value that code page 950 cannot store can reach the form: a picked format path or
// a chosen printer.
enum class Unstorable { FormatPicked, PrinterChosen };
Q_DECLARE_METATYPE(Unstorable)

void SetupFormTest::unstorableChoiceKeepsTheDialogOpenAndChangesNothing_data() {
    QTest::addColumn<Unstorable>("choice");
    QTest::addColumn<QString>("message");
    QTest::newRow("format file under a simplified Chinese folder")
        << Unstorable::FormatPicked
        << QStringLiteral("小標籤列印格式含有無法儲存的字元「标」(U+6807), 請重新選擇!");
    QTest::newRow("printer whose name code page 950 lacks")
        << Unstorable::PrinterChosen
        << QStringLiteral("中標籤印表機含有無法儲存的字元「𠀋」(U+2000B), 請重新選擇!");
}

// All or nothing: a value that cannot be stored keeps the dialog open with the
// settings and the file as they were, so that the operator can choose again.
void SetupFormTest::unstorableChoiceKeepsTheDialogOpenAndChangesNothing() {
    // A single unstorable value makes OK show one message naming the field, the character and its
    // code point. The dialog stays open and neither the settings nor the file changes.
    QFETCH(Unstorable, choice);
    QFETCH(QString, message);
    ProgramFolder folder;
    folder.settings.LPrinter = "P1";
    folder.settings.SFormat = "/f/s.fmt";
    SaveSettings(folder.settings);
    const QByteArray fileBefore = FileBytes(folder.settings.IniPath);
    const AppSettings settingsBefore = folder.settings;
    DataConnection connection;
    // The third printer name starts with a character outside code page 950 and is listed only to
    // be chosen in the PrinterChosen row.
    TSetupFRM form(folder.settings, connection,
                   {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("𠀋 Label")});
    // The picked path contains a character outside code page 950; the message quotes it as U+6807.
    form.SetFilePicker([](TSetupFRM&) { return QStringLiteral("/tmp/标签/s.fmt"); });
    form.open();
    // Changes made before the unstorable one are not taken either.
    form.LPrinterCMB->setCurrentIndex(form.LPrinterCMB->findText(QStringLiteral("P2")));
    form.AddGapLabelCBX->setChecked(true);
    if (choice == Unstorable::FormatPicked) {
        form.SFormatBTN->click();
    } else {
        form.MPrinterCMB->setCurrentIndex(form.MPrinterCMB->findText(QStringLiteral("𠀋 Label")));
    }
    // Created after open(), which returns at once, and before the click that raises the message.
    MessageBoxAnswerer answerer;
    form.OKBTN->click();

    // The expected message names the field by its label, for example the small format or the
    // medium printer, and gives the character and its code point.
    QCOMPARE(answerer.texts, QStringList{message});
    QVERIFY(form.isVisible());
    CompareStoredFields(folder.settings, settingsBefore);
    // The earlier change of the large printer and the gap option is not saved either.
    QCOMPARE(FileBytes(folder.settings.IniPath), fileBefore);

    // Another choice, and OK takes everything.
    form.SetFilePicker([](TSetupFRM&) { return QStringLiteral("/f/其他.fmt"); });
    // The new picker returns a path that code page 950 can encode.
    form.SFormatBTN->click();
    // An index of -1 leaves the medium printer unselected, which removes the unstorable choice.
    form.MPrinterCMB->setCurrentIndex(-1);
    // This time OK takes every change made since the dialog opened, including those from before
    // the rejected attempt.
    form.OKBTN->click();
    QVERIFY(!form.isVisible());
    QCOMPARE(folder.settings.LPrinter, std::string("P2"));
    QCOMPARE(folder.settings.SFormat, Big5("/f/其他.fmt"));
    QVERIFY(folder.settings.GapLabel);
}

// QTEST_MAIN builds the QApplication that the widgets, timers and modal dialogs need, then runs
// every test slot.
QTEST_MAIN(SetupFormTest)
#include "SetupFormTest.moc"
