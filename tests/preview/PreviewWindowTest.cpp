// The preview window on its own: the strip of all labels and the format editor
// started from it.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "preview/PreviewStrip.h"
#include "preview/PreviewWindow.h"
#include "tests/support/TempFolder.h"

namespace {

// One label line asking for many copies, a separator and one more label: far
// more labels than a window shows at once.
const std::vector<std::string> kRun = {"P1;R 1K;25;2024051501;;600;P1V12024051501;V1",
                                       "FEED ONE SPACE LABEL;;;;;1;;",
                                       "P2;C 10uF;50;2024052001;;1;P2V12024052001;V1"};
constexpr int kLabels = 602;

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Contains(const std::vector<int>& pages, int page) {
    return std::find(pages.begin(), pages.end(), page) != pages.end();
}

}  // namespace

class PreviewWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // The strip shows several labels but draws only those in view, and the
    // navigation still moves the current label, scrolling it into view.
    void stripShowsTheLabelsInViewAndFollowsTheCurrentOne() {
        PreviewWindow preview(kRun, DEMO_FORMATS "/small.fmt", "/nowhere/");
        preview.resize(900, 600);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.PageCount(), kLabels);

        preview.StripCHK->click();
        QCoreApplication::processEvents();
        QTRY_VERIFY(preview.Strip->LastDrawn().size() > 1);
        QCOMPARE(preview.Strip->ShownCount(), kLabels);
        QVERIFY(preview.Strip->LastDrawn().size() < 20);
        QVERIFY(Contains(preview.Strip->LastDrawn(), 0));

        preview.NextBTN->click();
        QCOMPARE(preview.CurrentPage(), 1);
        QCOMPARE(preview.CountLBL->text(), QStringLiteral("第 2 / 602 張"));

        preview.LastBTN->click();
        QCOMPARE(preview.CountLBL->text(), QStringLiteral("第 602 / 602 張"));
        QTRY_VERIFY(Contains(preview.Strip->LastDrawn(), kLabels - 1));
        QVERIFY(!Contains(preview.Strip->LastDrawn(), 0));
        QVERIFY(preview.Strip->LastDrawn().size() < 20);
        auto* area = preview.findChild<QScrollArea*>(QStringLiteral("StripArea"));
        QVERIFY(area->verticalScrollBar()->value() > 0);
        QCOMPARE(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());

        // The separator before the last label is drawn white; clicking a label
        // makes it the current one.
        preview.PreviousBTN->click();
        QVERIFY(preview.CurrentIsBlank());
        const QRect last = preview.Strip->PageRect(kLabels - 1);
        QTest::mouseClick(preview.Strip, Qt::LeftButton, {}, last.center());
        QCOMPARE(preview.CurrentPage(), kLabels - 1);
        QCOMPARE(preview.FieldLBLs[0]->text(), QStringLiteral("P2"));

        // Zoom resizes the strip's labels; one at a time again shows the current label.
        const int width = last.width();
        preview.ZoomCBX->setCurrentIndex(preview.ZoomCBX->findData(100));
        QVERIFY(std::abs(preview.Strip->PageRect(0).width() * 2 - width) <= 1);
        preview.StripCHK->click();
        QVERIFY(preview.PictureLBL->isVisible());
        QCOMPARE(preview.CurrentPage(), kLabels - 1);
    }

    // The editor is started from the program folder with the format's full path
    // as its one argument; a missing editor is said in the window.
    void editFormatStartsTheEditorOrSaysWhy() {
        TempFolder program;
        TempFolder work;
        const std::string record = work.Path() + "editor.txt";
        {
            std::ofstream script(program.Path() + "FormatEditor");
            script << "#!/bin/sh\nfor a in \"$@\"; do printf '<%s>\\n' \"$a\"; done > '" << record
                   << ".part'\nmv '" << record << ".part' '" << record << "'\n";
        }
        std::filesystem::permissions(program.Path() + "FormatEditor",
                                     std::filesystem::perms::owner_all);
        // A name with a space and a shell character reaches the editor unchanged.
        const std::string format = work.Path() + "small $x.fmt";
        std::filesystem::copy_file(DEMO_FORMATS "/small.fmt", format);

        PreviewWindow preview(kRun, format, program.Path());
        QVERIFY(preview.EditFormatBTN->isEnabled());
        preview.EditFormatBTN->click();
        QTRY_VERIFY(std::filesystem::exists(record));
        QCOMPARE(ReadAll(record), "<" + format + ">\n");
        QVERIFY2(preview.MessageLBL->text().isEmpty(), qPrintable(preview.MessageLBL->text()));

        std::filesystem::remove(program.Path() + "FormatEditor");
        preview.EditFormatBTN->click();
        QVERIFY2(preview.MessageLBL->text().startsWith(
                     QStringLiteral("無法啟動格式編輯程式 %1FormatEditor: ")
                         .arg(QString::fromStdString(program.Path()))),
                 qPrintable(preview.MessageLBL->text()));
        // Moving on keeps saying it until the editor starts.
        preview.NextBTN->click();
        QVERIFY(preview.MessageLBL->text().contains(QStringLiteral("無法啟動格式編輯程式")));
    }
};

QTEST_MAIN(PreviewWindowTest)
#include "PreviewWindowTest.moc"
