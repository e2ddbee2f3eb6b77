/*
 * Checks that LongTimeText writes the time 14:05:09 in the long form of a given locale with no
 * time zone. Three data rows give the exact text expected. Taiwan has its own check: its text must
 * hold the 12-hour digits and must not end in a blank or contain a bracket, so no zone part is
 * left behind.
 */
#include <QtTest>

#include "platform/TimeText.h"

class TimeTextTest : public QObject {
    Q_OBJECT

  private slots:
    void longTimeWithoutZone_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("C") << QLocale(QLocale::C) << QStringLiteral("14:05:09");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                                << QStringLiteral("14:05:09");
        QTest::newRow("US English")
            << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("2:05:09 PM");
    }

    // Each row runs once with its locale and exact expected text, so a zone name or offset added
    // to any of them fails the compare.
    void longTimeWithoutZone() {
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QCOMPARE(LongTimeText(QTime(14, 5, 9), locale), expected);
    }

    // The whole text is not pinned here, only what every correct form shares, so the Taiwan form
    // may keep its own words around the digits.
    void taiwanKeepsItsOwnForm() {
        const QLocale taiwan(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
        const QString text = LongTimeText(QTime(14, 5, 9), taiwan);
        QVERIFY2(text.contains(QStringLiteral("2:05:09")), qPrintable(text));
        QVERIFY2(!text.endsWith(QLatin1Char(' ')) && !text.contains(QLatin1Char('[')),
                 qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TimeTextTest)
#include "TimeTextTest.moc"
