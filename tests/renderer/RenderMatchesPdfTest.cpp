#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "engine/LabelFormat.h"
#include "platform/Cp950Qt.h"
#include "renderer/LabelImage.h"
#include "renderer/LabelPainter.h"

namespace {

// Every kind of item, alignment and barcode, turned and filled, on one label.
const char kEveryItemFormat[] =
    "label width=80 height=50 dpi=300 margin=0.5 gap=3\n"
    "text x=2 y=1 w=50 h=6 size=11 bold=yes value=\"{2}\"\n"
    "text x=2 y=7 w=50 h=4 size=7 align=center value=\"品號 {1}\"\n"
    "text x=2 y=11 w=50 h=4 size=7 align=right value=\"數量 {3}\"\n"
    "text x=2 y=15 w=20 h=4 size=9 shrink=yes value=\"批號 {4} 廠商 {8}\"\n"
    "text x=76 y=20 w=25 h=4 size=6 rotate=90 value=\"{8} {4}\"\n"
    "picture x=60 y=1 w=12 h=9 value=\"{5}\"\n"
    "barcode x=2 y=20 w=45 h=12 type=code128 readable=yes value=\"{7}\"\n"
    "barcode x=50 y=20 w=14 h=14 type=qr value=\"{7}\"\n"
    "barcode x=50 y=35 w=12 h=12 type=datamatrix value=\"{1}\"\n"
    "line x=1 y=34 x2=48 y2=34 thickness=0.3\n"
    "line x=2 y=36 x2=40 y2=47 thickness=0.4\n"
    "box x=1 y=0.8 w=56 h=18.5 thickness=0.25\n"
    "box x=66 y=36 w=8 h=8 fill=yes\n";

// The record the print run writes for a part with a RoHS mark.
std::vector<std::string> Record() {
    return {"p1-3008", "螺絲 不鏽鋼 M3x8",    "25", "2405010001", FORMATS_DIR "/Rohs.bmp",
            "1",       "p1-3008V12405010001", "V1"};
}

QByteArray DataLine(const std::vector<std::string>& fields) {
    QStringList texts;
    for (const std::string& field : fields) texts << QString::fromStdString(field);
    const std::optional<std::string> bytes = ToCp950(texts.join(QLatin1Char(';')));
    return QByteArray::fromStdString(bytes.value()) + "\r\n";
}

int Run(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// Whether the image has a pixel of that shade within one dot of (x, y).
bool ShadeNear(const QImage& image, int x, int y, bool dark, int width, int height) {
    for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx)
            if (Dark(image, nx, ny) == dark) return true;
    return false;
}

struct Difference {
    double differing = 0;  // share of pixels the other image has nothing like within one dot
    double dark = 0;       // share of dark pixels in the rendered image
};

// Compares the label area both images have: pdftoppm may round a page edge
// one dot differently, and the PDF page also holds the gap below the label.
// Qt and poppler smooth glyph and picture edges differently, so a pixel only
// differs when the other picture has not got its shade within one dot.
Difference Compare(const QImage& rendered, const QImage& page) {
    const int width = std::min(rendered.width(), page.width());
    const int height = std::min(rendered.height(), page.height());
    long differing = 0;
    long dark = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool renderedDark = Dark(rendered, x, y);
            dark += renderedDark ? 1 : 0;
            if (!ShadeNear(page, x, y, renderedDark, width, height) ||
                !ShadeNear(rendered, x, y, Dark(page, x, y), width, height))
                ++differing;
        }
    }
    const double area = double(width) * height;
    return {differing / area, dark / area};
}

}  // namespace

class RenderMatchesPdfTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
    }

    void labelEqualsRasterisedPage_data() {
        QTest::addColumn<QString>("formatPath");
        QTest::addColumn<QByteArray>("formatText");
        for (const char* name : {"small", "medium", "large"}) {
            const QString path = QStringLiteral(FORMATS_DIR "/%1.fmt").arg(QLatin1String(name));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QTest::newRow(name) << path << file.readAll();
        }
        QTest::newRow("every item") << QString() << QByteArray(kEveryItemFormat);
    }

    void labelEqualsRasterisedPage() {
        QFETCH(QString, formatPath);
        QFETCH(QByteArray, formatText);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        if (formatPath.isEmpty()) {
            formatPath = folder.filePath(QStringLiteral("every.fmt"));
            QFile file(formatPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(formatText);
        }
        const engine::LabelFormat format = engine::ParseLabelFormat(formatText.toStdString());

        QFile data(folder.filePath(QStringLiteral("DATA.TXT")));
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write(DataLine(Record()));
        data.close();
        QCOMPARE(Run(QStringLiteral(MPRINT_PATH),
                     {formatPath, QStringLiteral("DATA.TXT"), QStringLiteral("label.pdf")},
                     folder.path()),
                 0);
        QCOMPARE(Run(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QString::number(format.dpi), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), QStringLiteral("label.pdf"),
                      QStringLiteral("page")},
                     folder.path()),
                 0);
        const QImage page(folder.filePath(QStringLiteral("page.png")));
        QVERIFY(!page.isNull());

        LabelPainter painter(format, QFileInfo(formatPath).absolutePath());
        const PreparedLabel label = painter.Prepare(Record());
        QVERIFY2(label.problems.isEmpty(), qPrintable(label.problems.join(QLatin1Char('\n'))));
        const QImage rendered = RenderLabel(format, painter, label, format.dpi);

        const int expectedWidth = qRound(format.width * format.dpi / 25.4);
        QVERIFY(std::abs(rendered.width() - expectedWidth) <= 1);
        QVERIFY(std::abs(page.width() - rendered.width()) <= 1);
        const Difference difference = Compare(rendered, page);
        // A label with its items on it, not an empty one compared with an empty page.
        QVERIFY2(difference.dark > 0.03, qPrintable(QString::number(difference.dark)));
        // An item out of place by two dots, a missing line or a wrong bar is far more.
        QVERIFY2(difference.differing < 0.002, qPrintable(QString::number(difference.differing)));
    }
};

QTEST_MAIN(RenderMatchesPdfTest)
#include "RenderMatchesPdfTest.moc"
