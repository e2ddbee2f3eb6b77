/*
 * Drives FormatEditorWindow with Qt Test on copies of the demo formats in a temporary folder.
 * Opening a file draws the label into LabelView's image, and edits redraw it after a pause or at
 * once through RedrawNow. A parse error shows as text and as a mark on its line while the last
 * good picture stays, and SaveTo writes back in the file's own encoding and line endings. Clicking
 * the drawn label selects an item's line, and UseSampleFrom fills the field boxes from a data
 * file.
 */
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include "formateditor/FormatEditorWindow.h"
#include "formateditor/LabelView.h"
#include "formateditor/LineNumberEdit.h"
#include "platform/Cp950Qt.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // Empty on failure, so a comparison with it fails rather than the helper stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // QVERIFY here returns only from this helper, not from the test that called it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The demo format copied where the test may change it.
QString CopyFormat(const QTemporaryDir& folder, const char* name) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile::copy(QStringLiteral(FORMATS_DIR "/") + QString::fromLatin1(name), path);
    return path;
}

// Every pixel of the area (millimetres) is dark.
bool AllDark(const QImage& image, int dpi, QRectF mm) {
    // Dots per millimetre, about 7.99 at 203 dpi. qCeil and qFloor round inward to skip pixels
    // only partly inside: the box from 40 to 55 mm checks columns 320 through 438.
    const double dpmm = dpi / 25.4;
    for (int y = qCeil(mm.top() * dpmm); y < qFloor(mm.bottom() * dpmm); ++y)
        for (int x = qCeil(mm.left() * dpmm); x < qFloor(mm.right() * dpmm); ++x)
            if (qGray(image.pixel(x, y)) >= 128) return false;
    return true;
}

int SelectedLine(const FormatEditorWindow& editor) {
    // Blocks count from 0; adding 1 matches the 1-based lines of SelectLine and the error
    // messages.
    return editor.textEdit()->textCursor().block().blockNumber() + 1;
}

}  // namespace

class FormatEditorTest : public QObject {
    Q_OBJECT

  private slots:
    void typingRedrawsThePicture() {
        QTemporaryDir folder;
        FormatEditorWindow editor;
        QCOMPARE(editor.OpenFile(CopyFormat(folder, "medium.fmt")), std::nullopt);
        const QImage before = editor.labelView()->image();
        QVERIFY(!before.isNull());
        QCOMPARE(before.width(), 559);  // 70 mm at 203 dpi
        const QRectF box(40, 10, 15, 5);
        // The area must start light, or the later AllDark check would prove nothing about the
        // added box.
        QVERIFY(!AllDark(before, 203, box));

        editor.textEdit()->appendPlainText(QStringLiteral("box x=40 y=10 w=15 h=5 fill=yes"));
        // Redrawn after the pause that follows typing, without being asked.
        QTRY_VERIFY_WITH_TIMEOUT(editor.labelView()->image() != before, 10000);
        QVERIFY(AllDark(editor.labelView()->image(), 203, box));
        QCOMPARE(editor.errorText(), QString());
        QVERIFY(editor.isWindowModified());
    }

    void faultyLineIsNamedAndTheLastGoodPictureStays() {
        QTemporaryDir folder;
        FormatEditorWindow editor;
        QCOMPARE(editor.OpenFile(CopyFormat(folder, "medium.fmt")), std::nullopt);
        const QImage good = editor.labelView()->image();

        QTextCursor cursor(editor.textEdit()->document()->findBlockByNumber(3));
        cursor.insertText(QStringLiteral("txt x=1 y=1 value=\"{1}\"\n"));
        // Parses at once instead of waiting for the pause after typing.
        editor.RedrawNow();
        QVERIFY2(
            editor.errorText().startsWith(QStringLiteral("格式錯誤：line 4: unknown item \"txt\"")),
            qPrintable(editor.errorText()));
        QCOMPARE(editor.labelView()->image(), good);
        const QList<QTextEdit::ExtraSelection> marks = editor.textEdit()->extraSelections();
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks.first().cursor.block().blockNumber(), 3);

        // Mended, the mark and the message go.
        editor.textEdit()->SelectLine(4);
        editor.textEdit()->textCursor().removeSelectedText();
        editor.RedrawNow();
        QCOMPARE(editor.errorText(), QString());
        QVERIFY(editor.textEdit()->extraSelections().isEmpty());
    }

    void saveKeepsCodePage950() {
        QTemporaryDir folder;
        const QString path = CopyFormat(folder, "small.fmt");
        const QByteArray original = ReadAll(path);
        FormatEditorWindow editor;
        QCOMPARE(editor.OpenFile(path), std::nullopt);
        QVERIFY(editor.textEdit()->toPlainText().contains(QStringLiteral("數量 {3}")));

        const QString added = QStringLiteral("text x=1 y=20 w=20 h=3 size=6 value=\"廠商 {8}\"");
        QTextCursor end(editor.textEdit()->document());
        end.movePosition(QTextCursor::End);
        end.insertText(added + QLatin1Char('\n'));
        QCOMPARE(editor.SaveTo(path), std::nullopt);
        const QByteArray saved = ReadAll(path);
        // small.fmt ends its lines with CR LF, and so does the line added.
        QCOMPARE(saved, original + QByteArray::fromStdString(ToCp950(added).value()) + "\r\n");
        QVERIFY(!editor.isWindowModified());

        // A character code page 950 has not got is refused, and the file stays.
        end.insertText(QStringLiteral("# 温度计 🌡\n"));
        // SaveTo gives a message on failure and nothing on success; the message must name Big5,
        // and the file must keep the bytes of the last save.
        const std::optional<QString> refused = editor.SaveTo(path);
        QVERIFY(refused.has_value());
        QVERIFY2(refused->contains(QStringLiteral("Big5")), qPrintable(*refused));
        QCOMPARE(ReadAll(path), saved);
    }

    void utf8FileWithCrLfIsSavedAsItCame() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("crlf.fmt"));
        const QByteArray text = "encoding=utf-8\r\nlabel width=30 height=20\r\n";
        WriteAll(path, text);
        FormatEditorWindow editor;
        QCOMPARE(editor.OpenFile(path), std::nullopt);
        const QString copy = folder.filePath(QStringLiteral("copy.fmt"));
        QCOMPARE(editor.SaveTo(copy), std::nullopt);
        // Equal bytes prove that the CR LF endings and the encoding line survived; saving under a
        // new name makes that name the window's path.
        QCOMPARE(ReadAll(copy), text);
        QCOMPARE(editor.path(), copy);
    }

    void clickOnAnItemSelectsItsLine() {
        QTemporaryDir folder;
        FormatEditorWindow editor;
        QCOMPARE(editor.OpenFile(CopyFormat(folder, "medium.fmt")), std::nullopt);
        // LabelRect only has on-screen geometry to aim at once the window is shown and exposed.
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        const QRectF label = editor.labelView()->LabelRect();
        QVERIFY(!label.isEmpty());
        // Maps millimetres on the 70 by 37 mm medium label to widget pixels; (35, 18.5) lands at
        // the middle of LabelRect.
        const auto at = [&label](double x, double y) {
            return QPointF(label.left() + x / 70 * label.width(),
                           label.top() + y / 37 * label.height())
                .toPoint();
        };
        // item, a point inside it in millimetres, its line in medium.fmt
        const struct {
            const char* item;
            double x, y;
            int line;
        } cases[] = {{"barcode", 30, 26, 9},
                     {"name text", 10, 3.5, 4},
                     {"picture", 62, 5, 7},
                     {"line", 50, 16.5, 8}};
        for (const auto& item : cases) {
            // Reset before each click, so a click that selects nothing cannot pass with the
            // previous case's line.
            editor.textEdit()->SelectLine(1);
            QTest::mouseClick(editor.labelView(), Qt::LeftButton, {}, at(item.x, item.y));
            QVERIFY2(SelectedLine(editor) == item.line, item.item);
        }
    }

    void sampleRecordFromTheFirstLabelLineOfADataFile() {
        QTemporaryDir folder;
        const QString data = folder.filePath(QStringLiteral("DATA.TXT"));
        // The first line is not used as the sample; the fields come from the next line, in code
        // page 950, split at semicolons and keeping the spaces inside field 2.
        WriteAll(data,
                 "FEED ONE SPACE LABEL;;;;;1;;\r\n" +
                     QByteArray::fromStdString(
                         ToCp950(QStringLiteral("p2-6080;電解電容 470uF 25V;100;2405020002;;2;"
                                                "p2-6080V12405020002;V1"))
                             .value()) +
                     "\r\n");
        FormatEditorWindow editor;
        QCOMPARE(editor.UseSampleFrom(data), std::nullopt);
        QCOMPARE(editor.fieldEdit(1)->text(), QStringLiteral("p2-6080"));
        QCOMPARE(editor.fieldEdit(2)->text(), QStringLiteral("電解電容 470uF 25V"));
        QCOMPARE(editor.fieldEdit(8)->text(), QStringLiteral("V1"));

        WriteAll(data, "FEED ONE SPACE LABEL;;;;;1;;\r\n");
        // With no usable line the call gives an error, and the boxes keep the earlier sample.
        QVERIFY(editor.UseSampleFrom(data).has_value());
        QCOMPARE(editor.fieldEdit(1)->text(), QStringLiteral("p2-6080"));
    }
};

QTEST_MAIN(FormatEditorTest)
#include "FormatEditorTest.moc"
