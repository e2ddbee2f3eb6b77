/*
 * Tests the Qt side of the code page 950 conversion. ToCp950 gives no bytes for text with a
 * character outside the code page or with a lone surrogate, and any text it converts decodes back
 * unchanged. FromCp950 throws on bytes it cannot decode.
 */
#include <QtTest>

#include "platform/Cp950.h"
#include "platform/Cp950Qt.h"

class Cp950QtTest : public QObject {
    Q_OBJECT

  private slots:
    void toCp950_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("converts");
        QTest::newRow("ascii") << QStringLiteral("LabelPrint") << true;
        QTest::newRow("chinese and euro") << QStringLiteral("標籤 €5") << true;
        QTest::newRow("emoji") << QStringLiteral("標籤 😀") << false;
        // 0xD800 on its own is an unpaired high surrogate, which is not valid UTF-16.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << false;
    }

    void toCp950() {
        QFETCH(QString, text);
        QFETCH(bool, converts);
        const std::optional<std::string> bytes = ToCp950(text);
        QCOMPARE(bytes.has_value(), converts);
        if (bytes) QCOMPARE(FromCp950(*bytes), text);
    }

    void fromCp950RefusesInvalidBytes() {
        QVERIFY_THROWS_EXCEPTION(cp950::ConversionError, FromCp950("\xA4"));
    }
};

QTEST_GUILESS_MAIN(Cp950QtTest)
#include "Cp950QtTest.moc"
