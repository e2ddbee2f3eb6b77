// The main window and the setup dialog on a real X server (run under
// xvfb-run with the xcb platform): the title bars the window manager shows, and
// the whole path from a settings file with stray bytes through Setup and OK.
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "app/MainFRM.h"
#include "labels/EnginePdfOutput.h"
#include "platform/Cp950.h"
#include "platform/LabelApplication.h"
#include "setup/SetupForm.h"
#include "tests/support/ModalBoxCatcher.h"
#include "tests/support/TempFolder.h"

namespace {

// The title the X server holds for a window, as a window manager reads it.
QString X11Title(const QWidget& window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("-notype"),
                 QStringLiteral("_NET_WM_NAME")});
    if (!xprop.waitForFinished(10000)) return QStringLiteral("<xprop did not finish>");
    // _NET_WM_NAME = "title"
    QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype quote = line.indexOf(u'"');
    if (quote < 0 || !line.endsWith(u'"')) return QStringLiteral("<no title: %1>").arg(line);
    line = line.mid(quote + 1, line.size() - quote - 2);
    line.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    return line;
}

void CreateOrdersTable(const QString& path) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("x"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("create table Orders (a text)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("x"));
}

// Runs action on the setup dialog once it is the modal window, then OK.
void OnSetupDialog(const std::function<void(TSetupFRM&)>& action) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* form = qobject_cast<TSetupFRM*>(QApplication::activeModalWidget());
        if (form == nullptr || !form->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        action(*form);
        form->OKBTN->click();
    });
    timer->start(20);
}

}  // namespace

class X11WindowTest : public QObject {
    Q_OBJECT

  private slots:
    void settingsWithStrayBytesThroughSetupAndOk() {
        TempFolder folder;
        CreateOrdersTable(QString::fromStdString(folder.Path() + "orders.db"));
        WriteFileBytes(folder.Path() + "main.udl",
                       "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                       "Provider=SQLite;Data Source=orders.db\r\n");
        // The title saved as UTF-8 by another editor; everything else valid.
        const std::string before =
            "[SETUP]\r\nTitle=\xE5\x87\xBA\xE8\xB2\xA8\xE6\xA8\x99\xE7\xB1\xA4\r\n"
            "TableName=Orders\r\nLPrinter=\r\nMPrinter=\r\nSPrinter=\r\nLFormat=" +
            cp950::FromUtf8("/標籤/大.fmt") + "\r\nMFormat=" + cp950::FromUtf8("/標籤/中.fmt") +
            "\r\nSFormat=" + cp950::FromUtf8("/標籤/小.fmt") +
            "\r\nGapLabel=1\r\nLastLabel=1\r\nOtherCustom=0\r\n";
        const std::string ini = folder.Path() + "LabelPrint.INI";
        WriteFileBytes(ini, before);

        ModalBoxCatcher boxes;
        TMainFRM window(folder.Path() + "LabelPrint");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString title = QStringLiteral("\uFFFD\uFFFD箄疏璅\uFFFD蝐\uFFFD");
        QCOMPARE(X11Title(window), title + QStringLiteral(" 版本 1.7b 專業版"));
        QVERIFY(window.LoadBTN->isEnabled() && window.SetupBTN->isEnabled());
        QVERIFY(!window.PrintBTN->isEnabled() && !window.StopBTN->isEnabled());
        QCOMPARE(window.MsgMMO->toPlainText(),
                 QStringLiteral(" LabelPrint.INI 的 Title 含無效字元 (位元組 0)"));

        // OK with nothing touched: the file stays byte for byte.
        QString dialogTitle;
        QString pickerTitle;
        QString pickerOwnTitle;
        OnSetupDialog([&](TSetupFRM& form) {
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            dialogTitle = X11Title(form);
            // The format picker keeps its own title; cancelling it changes nothing.
            auto* pickerTimer = new QTimer;
            QObject::connect(pickerTimer, &QTimer::timeout, [&, pickerTimer] {
                auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (picker == nullptr || !QTest::qWaitForWindowExposed(picker)) return;
                pickerTimer->stop();
                pickerTimer->deleteLater();
                pickerTitle = X11Title(*picker);
                pickerOwnTitle = picker->windowTitle();
                picker->reject();
            });
            pickerTimer->start(20);
            form.SFormatBTN->click();
        });
        window.SetupBTN->click();
        QCOMPARE(dialogTitle, title + QStringLiteral(" 參數設定"));
        QCOMPARE(pickerTitle, pickerOwnTitle);
        QCOMPARE(ReadFileBytes(ini), before);

        // Only the small printer changed: only its line changes.
        OnSetupDialog([](TSetupFRM& form) {
            form.SPrinterCMB->setCurrentIndex(
                form.SPrinterCMB->findText(QString::fromLatin1(kEnginePdfOutput)));
        });
        window.SetupBTN->click();
        std::string expected = before;
        expected.replace(expected.find("SPrinter=\r\n"), 11,
                         std::string("SPrinter=") + kEnginePdfOutput + "\r\n");
        QCOMPARE(ReadFileBytes(ini), expected);
        QCOMPARE(boxes.Boxes().size(), 0);
    }
};

int main(int argc, char** argv) {
    // The single-instance name lives in the temporary folder: a private one.
    QTemporaryDir runtime;
    qputenv("TMPDIR", runtime.path().toLocal8Bit());
    LabelApplication application(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        qWarning("needs the xcb platform on an X server (xvfb-run)");
        return 77;
    }
    X11WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "X11WindowTest.moc"
