/*
 * Tests the Qt table model over order rows: its fixed columns with their captions and widths, how
 * row numbers and code page 950 sub-items are shown, the check box in column 0, and batched
 * appending and checking. Rows added through AppendRow and AppendSubItem become visible to views
 * only after EndAppend. QAbstractItemModelTester watches each model for index and signal
 * consistency, while QSignalSpy counts the signals the model sends.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "orders/OrderListModel.h"
#include "platform/Cp950.h"
#include "tests/support/OrderRowsSupport.h"

namespace {

// Converts each UTF-8 text to code page 950 before storing it, since rows hold their texts in that
// code page. The model itself is passed here where OrderRows is expected.
void Append(OrderRows& rows, int number, const std::vector<std::string>& utf8SubItems) {
    std::vector<std::string> subItems;
    for (const std::string& item : utf8SubItems) subItems.push_back(cp950::FromUtf8(item));
    AppendWholeRow(rows, number, subItems);
}

}  // namespace

class OrderListModelTest : public QObject {
    Q_OBJECT

  private slots:
    // Rows sample the header table, including the later columns 8, 9 and 18, rather than listing
    // every column.
    void headerCaptionsAndWidths_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::newRow("row number") << 0 << QStringLiteral("項次") << 50;
        QTest::newRow("vendor code") << 1 << QStringLiteral("廠商代號") << 60;
        QTest::newRow("part number") << 2 << QStringLiteral("品號") << 90;
        QTest::newRow("name and size") << 3 << QStringLiteral("品名規格") << 210;
        QTest::newRow("quantity") << 4 << QStringLiteral("實交數") << 50;
        QTest::newRow("date code") << 5 << QStringLiteral("DATE CODE") << 70;
        QTest::newRow("large minimum") << 8 << QStringLiteral("大標最小量") << 70;
        QTest::newRow("first data") << 9 << QStringLiteral("Data1(@@06)") << 100;
        QTest::newRow("last data") << 18 << QStringLiteral("Data10(@@15)") << 100;
    }
    void headerCaptionsAndWidths() {
        QFETCH(int, column);
        QFETCH(QString, caption);
        QFETCH(int, width);
        OrderListModel model;
        // The column count is fixed, not taken from the rows, so it holds on an empty model.
        QCOMPARE(model.columnCount(), 19);
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), caption);
        // ColumnWidth is static, so widths are known without a model instance.
        QCOMPARE(OrderListModel::ColumnWidth(column), width);
    }

    void showsCaptionAndSubItemsFromCodePage950() {
        OrderListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Append(model, 1, {"V01", "RES-1K", "電阻 1K 5%", "300", "2419"});

        QCOMPARE(model.rowCount(), 1);
        // Column 0 shows the row number right-aligned in four places: 1 becomes three blanks
        // followed by 1.
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("   1"));
        // Column c shows sub-item c-1, decoded from code page 950: the third sub-item lands in
        // column 3 and the fifth in column 5.
        QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("電阻 1K 5%"));
        QCOMPARE(model.data(model.index(0, 5)).toString(), QStringLiteral("2419"));
        // Sub-items the row does not have show nothing.
        QCOMPARE(model.data(model.index(0, 18)).toString(), QString());
    }

    void operatorTicksAndUnticks() {
        OrderListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Append(model, 1, {"V01"});
        Append(model, 2, {"V02"});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const QModelIndex second = model.index(1, 0);

        // Only column 0 is checkable, and setting the check role on another column returns false.
        QVERIFY(model.flags(second).testFlag(Qt::ItemIsUserCheckable));
        QVERIFY(!model.flags(model.index(1, 1)).testFlag(Qt::ItemIsUserCheckable));
        QCOMPARE(model.data(second, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);

        QVERIFY(model.setData(second, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(model.Row(1).Checked(), true);
        QCOMPARE(model.data(second, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
        QCOMPARE(model.Row(0).Checked(), false);
        // One toggle sends exactly one dataChanged, and the other row is left unchecked.
        QCOMPARE(changed.count(), 1);

        QVERIFY(model.setData(second, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(model.Row(1).Checked(), false);
        QVERIFY(!model.setData(model.index(1, 2), Qt::Checked, Qt::CheckStateRole));
    }

    // A million-row list must not send the view a signal per row.
    void selectAllClearAllAndReloadSignalOnce() {
        OrderListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        for (int number = 1; number <= 3; ++number) {
            model.AppendRow(number);
            model.AppendSubItem(std::to_string(number));
        }
        // Rows appended with AppendRow and AppendSubItem are not counted by rowCount until
        // EndAppend announces them.
        QCOMPARE(model.rowCount(), 0);  // not announced yet
        model.EndAppend();
        QCOMPARE(model.rowCount(), 3);
        // EndAppend sends a single rowsInserted covering rows 0 to 2, not one signal per row.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        QCOMPARE(inserted.at(0).at(2).toInt(), 2);

        SetAllChecked(model, true);
        QCOMPARE(changed.count(), 1);
        // SetAllChecked sends one dataChanged spanning column 0 from the first row to the last.
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), model.index(0, 0));
        QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), model.index(2, 0));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(model.data(model.index(i, 0), Qt::CheckStateRole).value<Qt::CheckState>(),
                     Qt::Checked);
        SetAllChecked(model, false);
        QCOMPARE(changed.count(), 2);
        for (int i = 0; i < 3; ++i) QCOMPARE(model.Row(i).Checked(), false);

        // Clear empties the model, and appending followed by EndAppend works again afterwards.
        model.Clear();
        QCOMPARE(model.rowCount(), 0);
        SetAllChecked(model, true);
        QCOMPARE(changed.count(), 2);  // nothing to change on an empty list
        Append(model, 1, {"A"});
        model.EndAppend();
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("A"));
    }
};

QTEST_MAIN(OrderListModelTest)
#include "OrderListModelTest.moc"
