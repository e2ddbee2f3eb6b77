/*
 * Drives TMainFRM through Qt Test, each case in a fresh temporary folder. The window is built from
 * a program path in that folder, so its settings file is read and written beside that path. The
 * cases cover the first-run file and layout, the caption taken from the settings, read and write
 * failures, the button mask, the printer line for each label size, the message log, exceptions
 * that leave a handler, undecodable settings, exit, and the handover to a running instance.
 * Message boxes caught by ModalBoxCatcher are counted and inspected through Boxes().
 */
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <filesystem>

#include "app/MainFRM.h"
#include "platform/ApplicationTitle.h"
#include "platform/Cp950.h"
#include "platform/LabelApplication.h"
#include "platform/TimeText.h"
#include "tests/support/ModalBoxCatcher.h"
#include "tests/support/TempFolder.h"

namespace {

// The caption expected when the settings give the default title.
const QString kDefaultCaption = QStringLiteral("Trelvic標籤列印系統 版本 1.7b 專業版");

// The enabled state of the five panel buttons, in panel order; the defaulted == lets QCOMPARE
// compare them.
struct ButtonStates {
    bool load, print, stop, setup, exit;
    bool operator==(const ButtonStates&) const = default;
};

ButtonStates StatesOf(const TMainFRM& window) {
    return {window.LoadBTN->isEnabled(), window.PrintBTN->isEnabled(), window.StopBTN->isEnabled(),
            window.SetupBTN->isEnabled(), window.ExitBTN->isEnabled()};
}

// QCOMPARE finds this overload by argument lookup and prints both values on a mismatch; the char
// array from QTest::toString is freed by QTest.
char* toString(const ButtonStates& s) {
    return QTest::toString(QStringLiteral("load %1 print %2 stop %3 setup %4 exit %5")
                               .arg(s.load)
                               .arg(s.print)
                               .arg(s.stop)
                               .arg(s.setup)
                               .arg(s.exit));
}

// Bodies are written as UTF-8 text and stored as code page 950 bytes, the encoding the settings
// file is read in.
void WriteIni(const TempFolder& folder, const QString& utf8Body) {
    WriteFileBytes(folder.Path() + "LabelPrint.INI", cp950::FromUtf8(utf8Body.toStdString()));
}

}  // namespace

// Needed for the ButtonStates column in setButtonStates_data.
Q_DECLARE_METATYPE(ButtonStates)

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void firstStartWritesSettingsAndPreparesTheWindow() {
        TempFolder folder;
        ModalBoxCatcher boxes;
        TMainFRM window(folder.Path() + "LabelPrint");

        // The settings file takes the program path's name plus .INI, and AppDir becomes the folder
        // holding it.
        QVERIFY(std::filesystem::exists(folder.Path() + "LabelPrint.INI"));
        QCOMPARE(window.AppSettings.AppDir, folder.Path());
        QCOMPARE(window.windowTitle(), kDefaultCaption);
        QCOMPARE(window.toolTip(), QStringLiteral("Trelvic標籤列印系統 版本 1.7b"));
        QCOMPARE(ApplicationTitle(), kDefaultCaption);
        // X11 would append a display name to every other window's title.
        QVERIFY(QGuiApplication::applicationDisplayName() != kDefaultCaption);
        // The same states as the mask 10001 in setButtonStates_data.
        QCOMPARE(StatesOf(window), (ButtonStates{true, false, false, true, true}));
        QCOMPARE(window.MsgMMO->toPlainText(), QString());
        QCOMPARE(window.SelectedLabelSize(), std::nullopt);
        QCOMPARE(window.PrinterSTS->text(), QString());
        QVERIFY(!window.IsSecondInstance());
        QCOMPARE(boxes.Boxes().size(), 0);
        QCOMPARE(window.objectName(), QStringLiteral("MainFRM"));
        QCOMPARE(window.size(), QSize(792, 635));
        // Preview sits after Exit on the panel, a tool button of the same size.
        QCOMPARE(window.ExitBTN->geometry(), QRect(324, 8, 65, 65));
        QCOMPARE(window.PreviewBTN->geometry(), QRect(402, 8, 65, 65));
        QCOMPARE(window.PreviewBTN->text(), QStringLiteral("預 覽"));

        // The order list shows its nineteen column headers at their widths.
        const QHeaderView* header = window.DataLVW->header();
        QCOMPARE(header->count(), 19);
        QVERIFY(!header->isHidden());
        QVERIFY(header->sizeHint().height() > 10);
        QCOMPARE(header->model()->headerData(3, Qt::Horizontal).toString(),
                 QStringLiteral("品名規格"));
        QCOMPARE(header->sectionSize(0), 50);
        QCOMPARE(header->sectionSize(3), 210);
        QCOMPARE(header->sectionSize(18), 100);
    }

    void captionFollowsTheSettingsFile_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("caption");
        QTest::newRow("own title") << QStringLiteral("[SETUP]\r\nTitle=倉庫€\r\n")
                                   << QStringLiteral("倉庫€ 版本 1.7b 專業版");
        // An empty title and a missing key give the same caption: the title part is empty, and the
        // suffix keeps its leading space.
        QTest::newRow("empty title")
            << QStringLiteral("[SETUP]\r\nTitle=\r\n") << QStringLiteral(" 版本 1.7b 專業版");
        QTest::newRow("no title key")
            << QStringLiteral("[SETUP]\r\nTableName=x\r\n") << QStringLiteral(" 版本 1.7b 專業版");
    }

    void captionFollowsTheSettingsFile() {
        QFETCH(QString, ini);
        QFETCH(QString, caption);
        TempFolder folder;
        WriteIni(folder, ini);
        TMainFRM window(folder.Path() + "LabelPrint");
        QCOMPARE(window.windowTitle(), caption);
        QCOMPARE(ApplicationTitle(), caption);
    }

    void firstRunWriteFailureShowsTheErrorAndOpensTheWindow() {
        TempFolder folder;
        // The folder named missing does not exist, so writing the first settings file fails.
        const std::string executable = folder.Path() + "missing/LabelPrint";
        ModalBoxCatcher boxes;
        TMainFRM window(executable);

        QCOMPARE(boxes.Boxes().size(), 1);
        QCOMPARE(boxes.Boxes()[0].text,
                 QString::fromStdString("Unable to write to " + folder.Path() +
                                        "missing/LabelPrint.INI"));
        QCOMPARE(boxes.Boxes()[0].icon, QMessageBox::Critical);
        // This start leaves the caption empty and all five buttons enabled, unlike a normal first
        // start.
        QCOMPARE(window.windowTitle(), QString());
        QCOMPARE(StatesOf(window), (ButtonStates{true, true, true, true, true}));
        // The declared empty line stays above anything appended.
        window.StopBTN->click();
        QCOMPARE(window.MsgMMO->toPlainText(), QStringLiteral("\n停止列印!"));
    }

    void settingsFileThatIsAFolderSaysUnableToRead() {
        TempFolder folder;
        // A folder where the file should be makes the read fail, and the check at the end shows
        // the folder is left in place.
        std::filesystem::create_directory(folder.Path() + "LabelPrint.INI");
        ModalBoxCatcher boxes;
        TMainFRM window(folder.Path() + "LabelPrint");

        QCOMPARE(boxes.Boxes().size(), 1);
        QCOMPARE(boxes.Boxes()[0].text,
                 QString::fromStdString("Unable to read " + folder.Path() + "LabelPrint.INI"));
        QCOMPARE(boxes.Boxes()[0].icon, QMessageBox::Critical);
        QVERIFY(std::filesystem::is_directory(folder.Path() + "LabelPrint.INI"));
    }

    void setButtonStates_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<ButtonStates>("states");
        // From these rows: character 0 drives load, 1 print, 3 stop and 4 setup, and character 2
        // is not read. Exit stays enabled, only '1' enables, and a position past the end of the
        // mask disables its button.
        QTest::newRow("started") << QStringLiteral("10001")
                                 << ButtonStates{true, false, false, true, true};
        QTest::newRow("printing") << QStringLiteral("00110")
                                  << ButtonStates{false, false, true, false, true};
        QTest::newRow("ready") << QStringLiteral("11001")
                               << ButtonStates{true, true, false, true, true};
        QTest::newRow("third position unread")
            << QStringLiteral("00100") << ButtonStates{false, false, false, false, true};
        QTest::newRow("only 1 enables")
            << QStringLiteral("2x11Y") << ButtonStates{false, false, true, false, true};
        QTest::newRow("short mask")
            << QStringLiteral("1") << ButtonStates{true, false, false, false, true};
    }

    void setButtonStates() {
        QFETCH(QString, mask);
        QFETCH(ButtonStates, states);
        TempFolder folder;
        TMainFRM window(folder.Path() + "LabelPrint");
        // Enabling everything first shows that each mask also turns buttons off, not only on.
        window.SetButtonStates("11111");
        window.SetButtonStates(mask.toStdString());
        QCOMPARE(StatesOf(window), states);
        // Preview follows the print position.
        QCOMPARE(window.PreviewBTN->isEnabled(), states.print);
    }

    void sizeButtonsShowTheirPrinter() {
        TempFolder folder;
        WriteIni(
            folder,
            QStringLiteral("[SETUP]\r\nSPrinter=小標籤機\r\nMPrinter=\r\nLPrinter=big-queue\r\n"));
        TMainFRM window(folder.Path() + "LabelPrint");

        const struct {
            QRadioButton* button;
            QString printer;
            LabelSize size;
        } steps[] = {{window.SLabelRBN, QStringLiteral("小標籤機"), LabelSize::Small},
                     {window.MLabelRBN, QString(), LabelSize::Medium},
                     {window.LLabelRBN, QStringLiteral("big-queue"), LabelSize::Large}};
        for (const auto& step : steps) {
            step.button->click();
            QCOMPARE(window.PrinterSTS->text(), step.printer);
            QCOMPARE(window.SelectedLabelSize(), step.size);
        }

        // The line is refreshed only when the selection changes.
        window.SLabelRBN->click();
        window.AppSettings.SPrinter = "new-small";
        window.SLabelRBN->click();
        QCOMPARE(window.PrinterSTS->text(), QStringLiteral("小標籤機"));
        // Moving to Medium and back counts as a change, so the setting is read again.
        window.MLabelRBN->click();
        window.SLabelRBN->click();
        QCOMPARE(window.PrinterSTS->text(), QStringLiteral("new-small"));
    }

    void stopAppendsOnePlainLinePerClick() {
        TempFolder folder;
        TMainFRM window(folder.Path() + "LabelPrint");
        window.SetButtonStates("00110");
        // AppendTimedLine takes code page 950 bytes. The text captured here already holds the time
        // prefix, so the check compares only what Stop appends.
        window.AppendTimedLine(cp950::FromUtf8(" 開始列印..."));
        const QString timed = window.MsgMMO->toPlainText();
        window.StopBTN->click();
        window.StopBTN->click();
        QCOMPARE(window.MsgMMO->toPlainText(), timed + QStringLiteral("\n停止列印!\n停止列印!"));
        QCOMPARE(StatesOf(window), (ButtonStates{false, false, true, false, true}));
    }

    void timedLineBeginsWithTheTime() {
        TempFolder folder;
        TMainFRM window(folder.Path() + "LabelPrint");
        // The time is read before and after, so a second that turns during the append still
        // passes.
        const QString before = LongTimeText(QTime::currentTime());
        window.AppendTimedLine(cp950::FromUtf8(" 資料載入中..."));
        const QString after = LongTimeText(QTime::currentTime());
        const QString line = window.MsgMMO->toPlainText();
        QVERIFY2(line == before + QStringLiteral(" 資料載入中...") ||
                     line == after + QStringLiteral(" 資料載入中..."),
                 qPrintable(line));
    }

    void errorLeavingAHandlerIsShownAsPlainTextAndTheWindowGoesOn() {
        TempFolder folder;
        TMainFRM window(folder.Path() + "LabelPrint");
        window.show();
        // An error text carries data: markup in it must read as typed.
        const QString data = QStringLiteral("(3)<b>5</b><img src=x> 數量不是整數");
        // Connected after the window's own handler, so the throw leaves from inside the click's
        // signal.
        QObject::connect(window.StopBTN, &QToolButton::clicked, &window,
                         [&] { throw std::runtime_error(data.toStdString()); });
        window.SetButtonStates("00110");
        ModalBoxCatcher boxes;
        QTest::mouseClick(window.StopBTN, Qt::LeftButton);
        // QTRY_COMPARE keeps polling, so the box may arrive later through the event loop.
        QTRY_COMPARE(boxes.Boxes().size(), 1);
        QCOMPARE(boxes.Boxes()[0].text, data);
        QCOMPARE(boxes.Boxes()[0].format, Qt::PlainText);
        QCOMPARE(boxes.Boxes()[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes.Boxes()[0].title, window.windowTitle());
        // The window still responds after the error.
        QTest::mouseClick(window.MLabelRBN, Qt::LeftButton);
        QCOMPARE(window.SelectedLabelSize(), LabelSize::Medium);
    }

    // Another editor saved the title as UTF-8 and a printer with a stray byte:
    // start-up still does all it does, and the log names what does not decode.
    void undecodableSettingsAreShownReplacedAndLogged() {
        TempFolder folder;
        WriteFileBytes(folder.Path() + "LabelPrint.INI",
                       "[SETUP]\r\nTitle=\xE5\x87\xBA\xE8\xB2\xA8\xE6\xA8\x99\xE7\xB1\xA4\r\n"
                       "SPrinter=bad\xFF\r\nMPrinter=ok\r\nGapLabel=1\r\n");
        ModalBoxCatcher boxes;
        TMainFRM window(folder.Path() + "LabelPrint");
        window.show();

        // The title bytes as shown when read as code page 950, with U+FFFD wherever they do not
        // decode.
        const QString title = QStringLiteral("\uFFFD\uFFFD箄疏璅\uFFFD蝐\uFFFD");
        QCOMPARE(window.windowTitle(), title + QStringLiteral(" 版本 1.7b 專業版"));
        QCOMPARE(window.toolTip(), title + QStringLiteral(" 版本 1.7b"));
        QCOMPARE(ApplicationTitle(), window.windowTitle());
        QCOMPARE(StatesOf(window), (ButtonStates{true, false, false, true, true}));
        // Each logged line names the key and the offset of the first bad byte: in "bad\xFF" that
        // byte sits at 3.
        QCOMPARE(window.MsgMMO->toPlainText(),
                 QStringLiteral(" LabelPrint.INI 的 Title 含無效字元 (位元組 0)\n"
                                " LabelPrint.INI 的 SPrinter 含無效字元 (位元組 3)"));
        // GapLabel, a later key, is still read.
        QVERIFY(window.AppSettings.GapLabel);

        QTest::mouseClick(window.SLabelRBN, Qt::LeftButton);
        QCOMPARE(window.PrinterSTS->text(), QStringLiteral("bad\uFFFD"));
        QTest::mouseClick(window.MLabelRBN, Qt::LeftButton);
        QCOMPARE(window.PrinterSTS->text(), QStringLiteral("ok"));
        // The wait gives a box that arrives late a chance to be counted.
        QTest::qWait(50);
        QCOMPARE(boxes.Boxes().size(), 0);
    }

    void exitClosesTheWindow() {
        TempFolder folder;
        TMainFRM window(folder.Path() + "LabelPrint");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.ExitBTN->click();
        QVERIFY(!window.isVisible());
    }

    void secondInstanceRaisesTheFirstAndEnds() {
        TempFolder first;
        TempFolder second;
        TMainFRM window(first.Path() + "LabelPrint");
        QVERIFY(!window.IsSecondInstance());
        window.showMinimized();
        QSignalSpy raised(&window, &TMainFRM::RaisedByOtherInstance);

        const QString program = QString::fromStdString(second.Path() + "LabelPrint");
        // Copies the built program into a second folder, so that copy reads and writes its own
        // settings.
        QVERIFY(QFile::copy(QStringLiteral(LABELPRINT_PATH), program));
        QProcess process;
        process.start(program, {});
        // A second instance that opened a window would wait for it to close.
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // The signal comes through the event loop, so QTRY_COMPARE waits for it.
        QTRY_COMPARE(raised.count(), 1);
        QVERIFY(!window.isMinimized());
        // Both read the same default settings, so both built the same caption.
        QVERIFY(std::filesystem::exists(second.Path() + "LabelPrint.INI"));
    }
};

int main(int argc, char** argv) {
    // Instance names live in the temporary folder: a private one keeps other
    // test programs and a running LabelPrint out of these tests.
    QTemporaryDir runtime;
    // Set before the application is built. QProcess children inherit the environment, so the
    // second instance looks in the same private folder.
    qputenv("TMPDIR", runtime.path().toLocal8Bit());
    LabelApplication application(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainWindowTest.moc"
