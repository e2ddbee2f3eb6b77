/*
 * Drives LoadOrderList against SQLite databases built by OrderSource. A RecordingHost captures log
 * lines, messages, table-choice prompts and finished-load counts, and an OrderList is the target.
 * Each test sets the table name, layout flag and folder through Load. It then checks rows read by
 * position, quantity filtering, caption numbering, check marks and the SQL text stored back. It
 * also checks what each failure leaves in the list and the host: an unusable table name, a connect
 * fault, a driver fault in mid-result, an unencodable character. Some tests write a main.udl that
 * routes the same database through Qt's ODBC driver, so both read paths can be compared.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <fstream>
#include <optional>

#include "OrderSource.h"
#include "RecordingHost.h"
#include "orders/AddOrderRow.h"
#include "orders/DataConnection.h"
#include "orders/LoadOrders.h"
#include "orders/OrderRow.h"
#include "platform/Cp950.h"
#include "settings/AppSettings.h"
#include "tests/support/OrderRowsSupport.h"

namespace {

// Qt SQL loads its drivers as plugins, which needs an application object.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { app_ = std::make_unique<QCoreApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

  private:
    // argc_ and argv_ are members so they outlive app_, since QCoreApplication takes argc by
    // reference and keeps argv.
    int argc_ = 1;
    char name_[16] = "orders_load";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};
// The pointer is kept only so the registration runs at static initialisation; googletest owns the
// environment from then on.
const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// A load that starts logs kLoading, and one that finishes also logs kLoaded; kAskTable is the
// message shown when the table name can't be used.
const std::string kLoading = "[time] 資料載入中...";
const std::string kLoaded = "[time] 資料載入完成!";
const std::string kAskTable = "請重新設定資料表名稱!";

// Column names that mislead on purpose: rows must be read by position.
QStringList StandardColumns(int count) {
    QStringList names;
    for (int p = 0; p < count; ++p) {
        names << (p == 11   ? QStringLiteral("廠商代碼")
                  : p == 3  ? QStringLiteral("品號")
                  : p == 6  ? QStringLiteral("DateCode")
                  : p == 10 ? QStringLiteral("實交數")
                            : QStringLiteral("c%1").arg(p));
    }
    return names;
}

// The other layout reads the part number at 0 and the quantity at 2, the opposite of these names.
QStringList OtherColumns(int count) {
    QStringList names;
    for (int p = 0; p < count; ++p) {
        names << (p == 0   ? QStringLiteral("Qty")
                  : p == 2 ? QStringLiteral("PartNo")
                           : QStringLiteral("c%1").arg(p));
    }
    return names;
}

QString Cell(int record, int position) {
    return QStringLiteral("r%1p%2").arg(record).arg(position);
}

// Every cell names its record and position; the quantity is the number 5.
std::vector<QVariantList> Records(int recordCount, int columnCount, int quantityPosition) {
    std::vector<QVariantList> records;
    for (int r = 0; r < recordCount; ++r) {
        QVariantList record;
        for (int p = 0; p < columnCount; ++p) {
            record << (p == quantityPosition ? QVariant(5) : QVariant(Cell(r, p)));
        }
        records.push_back(record);
    }
    return records;
}

std::vector<std::string> Captions(const OrderRows& rows) {
    std::vector<std::string> captions;
    for (std::size_t i = 0; i < rows.Count(); ++i) captions.push_back(rows.Row(i).Caption());
    return captions;
}

std::vector<bool> CheckMarks(const OrderRows& rows) {
    std::vector<bool> marks;
    for (std::size_t i = 0; i < rows.Count(); ++i) marks.push_back(rows.Row(i).Checked());
    return marks;
}

// A checked row from an earlier load, captioned "9999".
void AppendKeptRow(OrderRows& rows) { AppendWholeRow(rows, 9999, {"from before"}, true); }

class LoadOrdersTest : public ::testing::Test {
  protected:
    // The table name is stored in code page 950, the encoding the settings hold. AppDir is the
    // folder the connection is opened from, and sqlText_ receives the statement the load ran.
    void Load(const std::string& tableName, bool otherCustom) {
        settings_.TableName = cp950::FromUtf8(tableName);
        settings_.OtherCustom = otherCustom;
        settings_.AppDir = source_.AppDir();
        LoadOrderList(host_, settings_, connection_, rows_, sqlText_);
    }

    OrderSource source_;
    AppSettings settings_;
    RecordingHost host_;
    DataConnection connection_;
    OrderList rows_;
    // Starts as "previous" so a test can tell whether a load wrote the statement at all.
    std::string sqlText_ = "previous";
};

// The standard layout reads positions 11, 3, 4, 6, 10, 13, 14 and 15, then every position from 16
// up as data. The other layout writes six blanks for the vendor code, then reads 0 to 3, 14 to 16
// and 4 to 13. A 12-column table lacks position 13, so that case must fail.
TEST_F(LoadOrdersTest, ReadsBothLayoutsByPosition) {
    struct Case {
        const char* name;
        bool otherCustom;
        int columns;
        std::vector<int> positions;  // -1: the six blanks of the vendor code
        bool fails;                  // a position that the table lacks
    };
    const std::vector<int> standard = {11, 3, 4, 6, 10, 13, 14, 15};
    auto withData = [&](int columns) {
        std::vector<int> positions = standard;
        for (int p = 16; p < columns; ++p) positions.push_back(p);
        return positions;
    };
    // Only positions 0 to 16 are read, so the 20-column table gives the same cells as the
    // 17-column one.
    const std::vector<int> other = {-1, 0, 1, 2, 3, 14, 15, 16, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    const Case cases[] = {
        {"standard_12_columns", false, 12, {11, 3, 4, 6, 10}, true},
        {"standard_16_columns", false, 16, withData(16), false},
        {"standard_26_columns", false, 26, withData(26), false},
        {"standard_30_columns", false, 30, withData(30), false},
        {"other_17_columns", true, 17, other, false},
        {"other_20_columns", true, 20, other, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = QString::fromLatin1(c.name);
        // The quantity sits at 2 in the other layout and at 6 in the standard one.
        const int quantity = c.otherCustom ? 2 : 6;
        // Records stored in reverse vendor order: the standard statement sorts them.
        std::vector<QVariantList> records = Records(2, c.columns, quantity);
        // After the swap the record with "r1p11" is stored first. Sorting by the vendor code at 11
        // brings "r0p11" back to the top, so row r still holds Cell(r, p). The other layout has no
        // sort, so it keeps the stored order.
        if (!c.otherCustom) std::swap(records[0], records[1]);
        source_.CreateTable(
            table, c.otherCustom ? OtherColumns(c.columns) : StandardColumns(c.columns), records);
        // The fixture lives across the loop, so the host and list are reset for each case.
        host_ = RecordingHost();
        rows_.Clear();

        // The failing case throws RecordReadError after logging only kLoading and never reports a
        // finished load.
        if (c.fails) {
            EXPECT_THROW(Load(c.name, c.otherCustom), RecordReadError);
            EXPECT_EQ(host_.log, std::vector<std::string>{kLoading});
            EXPECT_EQ(host_.listLoaded, 0);
        } else {
            Load(c.name, c.otherCustom);
            EXPECT_EQ(host_.log, (std::vector<std::string>{kLoading, kLoaded}));
            EXPECT_EQ(host_.listLoaded, 1);
        }
        // On failure the row being read stays, holding the five cells read before position 13.
        // Rows are checked only when a load completes, so it stays unchecked.
        const std::size_t expectedRows = c.fails ? 1 : 2;
        ASSERT_EQ(rows_.Count(), expectedRows);
        for (std::size_t r = 0; r < expectedRows; ++r) {
            std::vector<std::string> expected;
            for (const int p : c.positions) {
                // Six blanks stand for the vendor code the other layout lacks; the quantity shows
                // as "5".
                expected.push_back(p < 0           ? "      "
                                   : p == quantity ? "5"
                                                   : Cell(static_cast<int>(r), p).toStdString());
            }
            EXPECT_EQ(SubItemTexts(rows_.Row(r)), expected) << "row " << r;
            EXPECT_EQ(rows_.Row(r).Checked(), !c.fails);
        }
    }
}

// A record is listed only when its quantity is at least 1: null, 0, -3 and 0.5 are skipped. Listed
// quantities show as given, so 1.5 stays "1.5" and the text " 8 " keeps its padding.
TEST_F(LoadOrdersTest, ListsQuantitiesOfAtLeastOneNumberedWithoutGaps) {
    struct Record {
        const char* partNo;
        QVariant quantity;
        bool listed;
        const char* shown;
    };
    const Record records[] = {
        {"null", QVariant(), false, ""},
        {"zero", 0, false, ""},
        {"minus_three", -3, false, ""},
        {"half", 0.5, false, ""},
        {"one_and_half", 1.5, true, "1.5"},
        {"text_seven", QStringLiteral("7"), true, "7"},
        {"two", 2, true, "2"},
        {"blank_text", QStringLiteral(" "), false, ""},
        {"padded_eight", QStringLiteral(" 8 "), true, " 8 "},
        {"two_and_half", 2.5, true, "2.5"},
    };
    std::vector<QVariantList> table;
    std::vector<std::pair<std::string, std::string>> expected;  // part number, shown quantity
    for (const Record& record : records) {
        // Whitespace-only text is left out here: it ends the load, as the next test shows for
        // "abc".
        if (record.quantity.typeId() == QMetaType::QString &&
            record.quantity.toString().trimmed().isEmpty()) {
            continue;  // a blank text spells no number; its own case ends the load
        }
        QVariantList row = Records(1, 17, 2).front();
        row[0] = QString::fromLatin1(record.partNo);
        row[2] = record.quantity;
        table.push_back(row);
        if (record.listed) expected.emplace_back(record.partNo, record.shown);
    }
    source_.CreateTable(QStringLiteral("Quantities"), OtherColumns(17), table);

    Load("Quantities", true);

    ASSERT_EQ(rows_.Count(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Captions count listed rows only: the five listed rows are numbered 1 to 5 although four
        // records before them were skipped.
        EXPECT_EQ(rows_.Row(i).Caption(), FormatCaption(static_cast<int>(i) + 1));
        EXPECT_EQ(rows_.Row(i).SubItem(PartNo), expected[i].first);
        EXPECT_EQ(rows_.Row(i).SubItem(DeliveredQty), expected[i].second);
    }
    EXPECT_EQ(CheckMarks(rows_), std::vector<bool>(expected.size(), true));
}

TEST_F(LoadOrdersTest, QuantityThatSpellsNoNumberEndsTheLoadKeepingEarlierRowsUnchecked) {
    // Rows for 3 and 4 are read, "abc" throws, and 5 is never reached.
    const QVariant quantities[] = {3, 4, QStringLiteral("abc"), 5};
    std::vector<QVariantList> table;
    for (const QVariant& quantity : quantities) {
        QVariantList row = Records(1, 17, 2).front();
        row[2] = quantity;
        table.push_back(row);
    }
    source_.CreateTable(QStringLiteral("BadQuantity"), OtherColumns(17), table);
    // The kept row, captioned "9999", shows whether the failed load replaced the earlier list.
    AppendKeptRow(rows_);

    try {
        Load("BadQuantity", true);
        ADD_FAILURE() << "the load went through";
    } catch (const RecordReadError& error) {
        // The error must quote the offending value.
        EXPECT_NE(std::string(error.what()).find("abc"), std::string::npos) << error.what();
    }
    // Captions are right-aligned to four characters; the two rows read before the fault replace
    // the kept row.
    EXPECT_EQ(Captions(rows_), (std::vector<std::string>{"   1", "   2"}));
    EXPECT_EQ(CheckMarks(rows_), (std::vector<bool>{false, false}));
    EXPECT_EQ(host_.log, std::vector<std::string>{kLoading});
    // A record fault ends the load by exception only: no message box and no finished-load report.
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(host_.listLoaded, 0);
}

// The load reads the result as the driver yields it: a driver error on the third
// record leaves the two rows read before it, unchecked, in place of the last load's.
TEST_F(LoadOrdersTest, DriverFaultInTheMiddleOfTheResultKeepsTheRowsReadBefore) {
    const std::pair<const char*, bool> layouts[] = {{"standard", false}, {"other", true}};
    for (const auto& [name, otherCustom] : layouts) {
        SCOPED_TRACE(name);
        const int columns = otherCustom ? 17 : 26;
        const QStringList names = otherCustom ? OtherColumns(columns) : StandardColumns(columns);
        const QString base = QStringLiteral("Base_%1").arg(QLatin1String(name));
        const QString view = QStringLiteral("Faulty_%1").arg(QLatin1String(name));
        // Five records, so the fault on the third leaves two rows read and two never reached.
        source_.CreateTable(base, names, Records(5, columns, otherCustom ? 2 : 6));
        // An index on the sort columns lets SQLite stream the sorted result too.
        if (!otherCustom) {
            source_.Exec(
                QStringLiteral("create index %1_sort on %1 ([廠商代碼], [品號])").arg(base));
        }
        // abs() of the smallest integer is an overflow that SQLite raises while
        // stepping to that record.
        QStringList selected;
        for (int p = 0; p < columns; ++p) selected << QStringLiteral("[%1]").arg(names[p]);
        // For rowid 3 the value is -9223372036854775807 - 1, the smallest 64-bit integer, whose
        // abs() overflows. Other rows take abs() of the value one above it, which fits. Position 5
        // is neither a quantity nor a sort column in either layout.
        selected[5] = QStringLiteral("abs(-9223372036854775807 - (rowid = 3)) as c5");
        source_.Exec(QStringLiteral("create view %1 as select %2 from %3")
                         .arg(view, selected.join(QLatin1Char(',')), base));
        host_ = RecordingHost();
        rows_.Clear();
        AppendKeptRow(rows_);

        try {
            Load(view.toStdString(), otherCustom);
            ADD_FAILURE() << "the load went through";
        } catch (const DataLinkError& error) {
            EXPECT_NE(std::string(error.what()).find("資料讀取失敗"), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(Captions(rows_), (std::vector<std::string>{"   1", "   2"}));
        EXPECT_EQ(CheckMarks(rows_), (std::vector<bool>{false, false}));
        // Row 1 holds record 1's part number, so the two rows are the first two records in order.
        EXPECT_EQ(rows_.Row(1).SubItem(PartNo), Cell(1, otherCustom ? 0 : 3).toStdString());
        EXPECT_EQ(host_.log, std::vector<std::string>{kLoading});
        EXPECT_EQ(host_.listLoaded, 0);
    }
}

TEST_F(LoadOrdersTest, EmptyResultEmptiesTheListAndEnablesPrinting) {
    const std::pair<const char*, bool> layouts[] = {{"standard", false}, {"other", true}};
    for (const auto& [name, otherCustom] : layouts) {
        SCOPED_TRACE(name);
        const int columns = otherCustom ? 17 : 26;
        const QString table = QStringLiteral("Empty_%1").arg(QLatin1String(name));
        source_.CreateTable(table, otherCustom ? OtherColumns(columns) : StandardColumns(columns),
                            {});
        host_ = RecordingHost();
        rows_.Clear();
        AppendKeptRow(rows_);

        // An empty result still counts as a finished load: the kept row is gone and both log lines
        // appear.
        Load(table.toStdString(), otherCustom);

        EXPECT_EQ(rows_.Count(), 0u);
        EXPECT_EQ(host_.log, (std::vector<std::string>{kLoading, kLoaded}));
        EXPECT_EQ(host_.listLoaded, 1);
    }
}

TEST_F(LoadOrdersTest, SecondLoadReplacesTheFirstAndCheckAllButtonsWork) {
    source_.CreateTable(QStringLiteral("First"), OtherColumns(17), Records(3, 17, 2));
    source_.CreateTable(QStringLiteral("Second"), OtherColumns(17), Records(2, 17, 2));

    Load("First", true);
    // SetAllChecked sets every row; the one row unchecked afterwards must not carry into the next
    // load.
    SetAllChecked(rows_, false);
    EXPECT_EQ(CheckMarks(rows_), std::vector<bool>(3, false));
    SetAllChecked(rows_, true);
    EXPECT_EQ(CheckMarks(rows_), std::vector<bool>(3, true));
    rows_.SetChecked(1, false);

    Load("Second", true);
    EXPECT_EQ(Captions(rows_), (std::vector<std::string>{"   1", "   2"}));
    // A fresh load checks every row it lists.
    EXPECT_EQ(CheckMarks(rows_), std::vector<bool>(2, true));
    EXPECT_EQ(host_.log, (std::vector<std::string>{kLoading, kLoaded, kLoading, kLoaded}));
    EXPECT_EQ(host_.listLoaded, 2);
    // The other layout runs a bare select with no order, and the name appears as the user typed
    // it.
    EXPECT_EQ(cp950::ToUtf8(sqlText_), "select * from Second");
}

TEST_F(LoadOrdersTest, MatchesListedNamesWithoutRegardToCaseAndBracketsWorksheets) {
    source_.CreateTable(QStringLiteral("Sheet1$"), StandardColumns(16), Records(1, 16, 6));
    source_.CreateTable(QStringLiteral("Orders"), StandardColumns(16), Records(2, 16, 6));

    // "sheet1$" matches the listed "Sheet1$" without regard to case. The statement uses the typed
    // spelling and brackets a name ending in "$"; a plain name like ORDERS stays bare.
    Load("sheet1$", false);
    EXPECT_EQ(cp950::ToUtf8(sqlText_), "select * from [sheet1$] order by [廠商代碼],[品號]");
    EXPECT_EQ(rows_.Count(), 1u);

    Load("ORDERS", false);
    EXPECT_EQ(cp950::ToUtf8(sqlText_), "select * from ORDERS order by [廠商代碼],[品號]");
    EXPECT_EQ(rows_.Count(), 2u);
}

// Each case creates a table with that exact name whose one record's part number is the case label.
// Reading back exactly that label shows the whole name was taken as one table.
TEST_F(LoadOrdersTest, AnyListedNameLoadsExactlyThatTable) {
    // One record whose part number names its table.
    auto createTable = [&](const std::string& name, const std::string& marker) {
        QVariantList record = Records(1, 17, 2).front();
        record[0] = QString::fromStdString(marker);
        source_.CreateTable(QString::fromStdString(name), OtherColumns(17), {record});
    };
    // Tables t and secret exist so the semicolon and union names would reach real tables if they
    // were split apart.
    createTable("t", "t");
    createTable("secret", "secret");
    const std::pair<const char*, std::string> cases[] = {
        {"blank", "My Orders"},
        {"chinese_with_blank", "出貨 明細"},
        {"quotes", "O'Neil \"x\""},
        {"bracket_inside", "a]b"},
        {"brackets_around", "[Orders]"},
        {"semicolon", "t; drop table t"},
        {"union", "t union select * from secret --"},
        {"leading_digit", "2024"},
    };
    for (const auto& [name, tableName] : cases) {
        SCOPED_TRACE(name);
        createTable(tableName, name);
        host_ = RecordingHost();
        Load(tableName, true);

        EXPECT_EQ(host_.log, (std::vector<std::string>{kLoading, kLoaded}));
        ASSERT_EQ(rows_.Count(), 1u);
        EXPECT_EQ(rows_.Row(0).SubItem(PartNo), name);
    }
}

// Through ODBC the statement's bracketed names reach the driver in the quotes
// that it reports for itself (here SQLite's ODBC driver, which quotes with ").
TEST_F(LoadOrdersTest, OdbcSourceGetsEveryNameInItsOwnQuotes) {
    // The data link sends the same database file through ODBC with the SQLite3 driver, so the
    // names must be quoted as that driver reports.
    WriteDataLinkFile(source_.AppDir() + "main.udl",
                      DataLink{"MSDASQL.1",
                               "",
                               "Driver=SQLite3;Database=" + source_.DatabasePath().toStdString(),
                               "",
                               "",
                               "",
                               {}});
    const std::pair<const char*, std::string> cases[] = {
        {"plain", "Orders"},
        {"blank_and_quotes", "My \"big\" Orders"},
        {"bracket_inside", "a]b"},
        {"union", "Orders union select * from Orders --"},
    };
    for (const auto& [name, tableName] : cases) {
        SCOPED_TRACE(name);
        // Position 3 is the standard part number, so the row read back names its case.
        QVariantList record = Records(1, 16, 6).front();
        record[3] = QString::fromLatin1(name);
        source_.CreateTable(QString::fromStdString(tableName), StandardColumns(16), {record});
        host_ = RecordingHost();
        Load(tableName, false);

        EXPECT_EQ(host_.log, (std::vector<std::string>{kLoading, kLoaded}));
        ASSERT_EQ(rows_.Count(), 1u);
        EXPECT_EQ(rows_.Row(0).SubItem(PartNo), name);
    }
}

// A database's date and date/time columns reach Qt SQL as dates (here through
// SQLite's ODBC driver, which types columns by their declared type) and show as
// a workbook's date cells do.
TEST_F(LoadOrdersTest, OdbcDateColumnsShowAsWorkbookDates) {
    WriteDataLinkFile(source_.AppDir() + "main.udl",
                      DataLink{"MSDASQL.1",
                               "",
                               "Driver=SQLite3;Database=" + source_.DatabasePath().toStdString(),
                               "",
                               "",
                               "",
                               {}});
    QStringList columns = StandardColumns(19);
    QStringList values;
    for (int p = 0; p < 19; ++p) values << QStringLiteral("'%1'").arg(Cell(0, p));
    // Appending a type to "c16" declares that column date; the two timestamp columns follow.
    columns[16] += QStringLiteral(" date");
    columns[17] += QStringLiteral(" timestamp");
    columns[18] += QStringLiteral(" timestamp");
    // Unquoted, so the quantity at 6 is the number 5 and the record is listed.
    values[6] = QStringLiteral("5");
    values[16] = QStringLiteral("'2024-05-15'");
    values[17] = QStringLiteral("'2024-05-15 13:30:05'");
    values[18] = QStringLiteral("'2024-05-15 00:00:00'");
    source_.Exec(QStringLiteral("create table Dated (%1)").arg(columns.join(u',')));
    source_.Exec(QStringLiteral("insert into Dated values (%1)").arg(values.join(u',')));
    {
        // The driver hands over dates, not texts: otherwise this shows nothing.
        QSqlDatabase database =
            QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("dated-check"));
        database.setDatabaseName(QStringLiteral("Driver=SQLite3;Database=") +
                                 source_.DatabasePath());
        ASSERT_TRUE(database.open());
        QSqlQuery query(QStringLiteral("select c16, c17 from Dated"), database);
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).typeId(), QMetaType::QDate);
        EXPECT_EQ(query.value(1).typeId(), QMetaType::QDateTime);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dated-check"));

    Load("Dated", false);

    EXPECT_EQ(host_.log, (std::vector<std::string>{kLoading, kLoaded}));
    ASSERT_EQ(rows_.Count(), 1u);
    const std::vector<std::string> texts = SubItemTexts(rows_.Row(0));
    // A date/time column keeps its time of day, midnight included.
    EXPECT_EQ(texts[Data1], "2024-05-15");
    EXPECT_EQ(texts[Data1 + 1], "2024-05-15 13:30:05");
    EXPECT_EQ(texts[Data1 + 2], "2024-05-15 00:00:00");
}

// The table name is unusable if it is empty, unlisted or blank, has a statement or comment
// appended, or quotes a listed name. Each case shows kAskTable once, offers the table choice once,
// and leaves the list and sqlText_ as they were.
TEST_F(LoadOrdersTest, UnusableTableNameAsksForSetupAndTouchesNothing) {
    source_.CreateTable(QStringLiteral("Orders"), StandardColumns(16), Records(1, 16, 6));
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"unlisted", "Missing"},
        {"spaces_only", "   "},
        {"statement_appended", "Orders; drop table Orders"},
        {"comment_appended", "Orders --"},
        {"listed_name_quoted", "'Orders'"},
    };
    for (const auto& [name, tableName] : cases) {
        SCOPED_TRACE(name);
        host_ = RecordingHost();
        rows_.Clear();
        AppendKeptRow(rows_);

        Load(tableName, false);

        EXPECT_EQ(host_.messages, std::vector<std::string>{kAskTable});
        EXPECT_EQ(host_.tableChoices, 1);
        // An empty name is turned down before any loading line. Any other name logs kLoading
        // first, so it is checked only after the load has begun.
        EXPECT_EQ(host_.log, tableName.empty() ? std::vector<std::string>{}
                                               : std::vector<std::string>{kLoading});
        EXPECT_EQ(host_.listLoaded, 0);
        EXPECT_EQ(Captions(rows_), std::vector<std::string>{"9999"});
        EXPECT_EQ(sqlText_, "previous");
    }
}

// Each case writes main.udl (or removes it) and expects a DataLinkError holding the fragment and
// never "s3cret". Passwords inside the provider or source value show as "***". In the
// short-password case the password "gone" also occurs in "gone.sqlite", yet the path prints whole:
// only values after Password= or PWD= are masked.
TEST_F(LoadOrdersTest, ConnectFaultsEndTheLoadWithoutThePassword) {
    struct Case {
        const char* name;
        std::optional<std::string> udl;  // none: no main.udl
        std::string fragment;
    };
    const std::string udlHead =
        "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n";
    auto utf16 = [](const std::string& ascii) {
        std::string bytes = "\xFF\xFE";
        for (const char c : ascii) bytes += std::string{c, '\0'};
        return bytes;
    };
    const Case cases[] = {
        {"no_main_udl", std::nullopt, "找不到資料連結檔"},
        {"garbage_utf16", utf16("Provider=SQLite;Password=s3cret;Data Source=orders.sqlite"),
         "不是資料連結檔"},
        {"garbage_utf8", "Provider=SQLite;Password=s3cret;Data Source=orders.sqlite",
         "不是資料連結檔"},
        {"unknown_provider",
         udlHead + "Provider=Microsoft.Jet.OLEDB.4.0;Password=s3cret;Data Source=orders.mdb",
         "不支援資料連結檔指定的提供者: Microsoft.Jet.OLEDB.4.0"},
        {"missing_database",
         utf16(udlHead + "Provider=SQLite;Password=s3cret;Data Source=gone.sqlite"),
         "找不到資料庫檔案: " + source_.AppDir() + "gone.sqlite"},
        {"not_a_database", udlHead + "Provider=SQLite;Password=s3cret;Data Source=main.udl",
         "資料來源無法讀取"},
        {"quote_left_open_swallows_the_password", udlHead + "Provider=\"Foo;Password=s3cret\r\n",
         "Provider 的值少了結尾的引號"},
        {"provider_holding_a_password", udlHead + "Provider=\"Foo;Password=s3cret\"",
         "不支援資料連結檔指定的提供者: Foo;Password=***"},
        {"source_holding_a_password", udlHead + "Provider=SQLite;Data Source=\"gone;PWD=s3cret\"",
         "找不到資料庫檔案: " + source_.AppDir() + "gone;PWD=***"},
        {"short_password_leaves_the_path_whole",
         udlHead + "Provider=SQLite;Password=gone;Data Source=gone.sqlite",
         "找不到資料庫檔案: " + source_.AppDir() + "gone.sqlite"},
        {"odbc_unknown_dsn",
         udlHead + "Provider=MSDASQL.1;Password=s3cret;User ID=ann;"
                   "Extended Properties=\"DSN=no_such_dsn;UID=ann;PWD=s3cret\"",
         "資料來源無法開啟"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string udlPath = source_.AppDir() + "main.udl";
        // The previous case's main.udl is removed, so no_main_udl really has none.
        std::remove(udlPath.c_str());
        if (c.udl) std::ofstream(udlPath, std::ios::binary) << *c.udl;
        host_ = RecordingHost();
        rows_.Clear();
        AppendKeptRow(rows_);

        try {
            Load("Orders", false);
            ADD_FAILURE() << "the load went through";
        } catch (const DataLinkError& error) {
            const std::string what = error.what();
            EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
            EXPECT_EQ(what.find("s3cret"), std::string::npos) << what;
        }
        EXPECT_EQ(host_.log, std::vector<std::string>{kLoading});
        EXPECT_TRUE(host_.messages.empty());
        EXPECT_EQ(host_.listLoaded, 0);
        // A connect fault leaves the kept row in place, since the list is touched only after
        // connecting.
        EXPECT_EQ(Captions(rows_), std::vector<std::string>{"9999"});
    }
    // None of the cases may create the missing database file by trying to open it.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(source_.AppDir() + "gone.sqlite")));
}

// Plain c0 to c25 names lack the sort columns, so the ordered statement fails when opened. The
// kept row survives because the failure comes before the list is emptied.
TEST_F(LoadOrdersTest, TableWithoutSortColumnsFailsBeforeTheListIsEmptied) {
    QStringList columns;
    for (int p = 0; p < 26; ++p) columns << QStringLiteral("c%1").arg(p);
    source_.CreateTable(QStringLiteral("Plain"), columns, Records(2, 26, 6));
    AppendKeptRow(rows_);

    try {
        Load("Plain", false);
        ADD_FAILURE() << "the load went through";
    } catch (const DataLinkError& error) {
        EXPECT_NE(std::string(error.what()).find("資料表無法開啟"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(Captions(rows_), std::vector<std::string>{"9999"});
    EXPECT_EQ(host_.log, std::vector<std::string>{kLoading});
    EXPECT_EQ(host_.listLoaded, 0);
}

// 10050 records cross from four-digit to five-digit captions. Row i must keep caption i + 1 and
// record i throughout, so order holds past 9999.
TEST_F(LoadOrdersTest, TenThousandAndMoreRowsKeepNumberOrder) {
    const int count = 10050;
    source_.CreateTable(QStringLiteral("Big"), OtherColumns(17), Records(count, 17, 2));

    Load("Big", true);

    ASSERT_EQ(rows_.Count(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(rows_.Row(i).Caption(), FormatCaption(i + 1)) << i;
        ASSERT_EQ(rows_.Row(i).SubItem(PartNo), Cell(i, 0).toStdString()) << i;
    }
    EXPECT_EQ(rows_.Row(9999).Caption(), "10000");
    EXPECT_EQ(rows_.Row(10000).Caption(), "10001");
}

// The é has no code page 950 form: it becomes "?", and the row still loads. The log line gives the
// row number (2), the column label and U+00E9, between kLoading and kLoaded.
TEST_F(LoadOrdersTest, CharacterThatCodePage950LacksIsMarkedAndLogged) {
    std::vector<QVariantList> table = Records(2, 17, 2);
    table[1][1] = QStringLiteral("café 電阻 1K");
    source_.CreateTable(QStringLiteral("Accents"), OtherColumns(17), table);

    Load("Accents", true);

    ASSERT_EQ(rows_.Count(), 2u);
    EXPECT_EQ(cp950::ToUtf8(rows_.Row(1).SubItem(NameSpec)), "caf? 電阻 1K");
    EXPECT_EQ(host_.log,
              (std::vector<std::string>{
                  kLoading, "(2)品名規格: 字碼 950 沒有的字元 U+00E9 以 ? 代替", kLoaded}));
}

// An autoincrement table makes SQLite keep its own sqlite_sequence table, which TableNames must
// leave out while it lists tables and views, the Chinese-named view included.
TEST_F(LoadOrdersTest, TableNamesHoldTablesAndViewsWithoutSystemTables) {
    source_.CreateTable(QStringLiteral("Orders"), OtherColumns(17), {});
    source_.Exec(QStringLiteral("create table Counted (id integer primary key autoincrement)"));
    source_.Exec(QStringLiteral("insert into Counted default values"));
    source_.Exec(QStringLiteral("create view 出貨視圖 as select * from Orders"));

    ASSERT_TRUE(connection_.OpenDataLink(source_.AppDir()));
    QStringList names = connection_.TableNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Counted"), QStringLiteral("Orders"),
                                  QStringLiteral("出貨視圖")}));
    connection_.Disconnect();
    EXPECT_FALSE(connection_.IsConnected());
}

}  // namespace

namespace {

// The demo script, given the database path, fills it; the test waits up to 60 seconds and stops on
// a nonzero exit, showing the script's error output. For each demo table the stored statement is
// run again through Qt's SQLite driver. The list must hold exactly the part numbers of records
// with a non-null quantity of at least 1, in result order.
TEST_F(LoadOrdersTest, DemoDatabaseLoadsInBothLayoutsWithoutFaults) {
    QProcess script;
    script.start(QStringLiteral("python3"), {QStringLiteral(DEMO_SCRIPT), source_.DatabasePath()});
    ASSERT_TRUE(script.waitForFinished(60000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();

    const std::pair<const char*, bool> tables[] = {{"出貨明細", false}, {"客戶出貨", true}};
    for (const auto& [table, otherCustom] : tables) {
        SCOPED_TRACE(table);
        const int quantity = otherCustom ? 2 : 6;
        host_ = RecordingHost();
        Load(table, otherCustom);

        EXPECT_EQ(host_.log, (std::vector<std::string>{kLoading, kLoaded}));
        std::vector<std::string> expected;  // listed part numbers, in load order
        {
            QSqlDatabase database =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo-check"));
            database.setDatabaseName(source_.DatabasePath());
            ASSERT_TRUE(database.open());
            QSqlQuery query(database);
            // sqlText_ is code page 950, so it goes back to UTF-8 before Qt runs it.
            ASSERT_TRUE(query.exec(QString::fromStdString(cp950::ToUtf8(sqlText_))));
            while (query.next()) {
                // The same rule the loader is expected to apply: null quantities and values below
                // 1 are not listed.
                if (!query.value(quantity).isNull() && query.value(quantity).toDouble() >= 1) {
                    expected.push_back(query.value(otherCustom ? 0 : 3).toString().toStdString());
                }
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("demo-check"));
        // An empty expectation would make the comparison pass trivially.
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(rows_.Count(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(cp950::ToUtf8(rows_.Row(i).SubItem(PartNo)), expected[i]);
        }
    }
}

}  // namespace

namespace {

// A snapshot of one load: log, captions, check marks and cell texts of every row, and the fault
// text, empty when none.
struct LoadedList {
    std::vector<std::string> log;
    std::vector<std::string> captions;
    std::vector<bool> checkMarks;
    std::vector<std::vector<std::string>> subItems;
    std::string fault;  // what() of the error that ended the load
};

// SQLite sources are read directly, every other source through Qt SQL: both
// must list the same rows. (Where a driver error shows, before the first record
// or later, is the driver's: SQLite's ODBC driver reports one at once.)
TEST_F(LoadOrdersTest, DirectSqliteReadingListsWhatQtSqlLists) {
    QProcess script;
    script.start(QStringLiteral("python3"), {QStringLiteral(DEMO_SCRIPT), source_.DatabasePath()});
    ASSERT_TRUE(script.waitForFinished(60000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    std::vector<QVariantList> mixed = Records(6, 17, 2);
    mixed[1][2] = QVariant();                    // null quantity: no row
    mixed[2][5] = QVariant();                    // null text
    mixed[3][2] = QStringLiteral("12");          // quantity as text
    mixed[4][1] = QStringLiteral("電阻 1K 5%");  // code page 950 text
    mixed[5][4] = -42;
    source_.CreateTable(QStringLiteral("Mixed"), OtherColumns(17), mixed);
    source_.CreateTable(QStringLiteral("Empty"), StandardColumns(26), {});

    // rows_ is not cleared between tables; each load is expected to replace the list it finds.
    auto loadAll = [&] {
        std::vector<LoadedList> lists;
        const std::pair<const char*, bool> tables[] = {
            {"出貨明細", false}, {"客戶出貨", true}, {"Mixed", true}, {"Empty", false}};
        for (const auto& [table, otherCustom] : tables) {
            host_ = RecordingHost();
            LoadedList list;
            try {
                // Any exception is recorded rather than failing the test, so both paths must fault
                // alike if they fault at all.
                Load(table, otherCustom);
            } catch (const std::exception& error) {
                list.fault = error.what();
            }
            list.log = host_.log;
            list.captions = Captions(rows_);
            list.checkMarks = CheckMarks(rows_);
            for (std::size_t i = 0; i < rows_.Count(); ++i) {
                list.subItems.push_back(SubItemTexts(rows_.Row(i)));
            }
            lists.push_back(list);
        }
        return lists;
    };
    const std::vector<LoadedList> direct = loadAll();
    WriteDataLinkFile(source_.AppDir() + "main.udl",
                      DataLink{"MSDASQL.1",
                               "",
                               "Driver=SQLite3;Database=" + source_.DatabasePath().toStdString(),
                               "",
                               "",
                               "",
                               {}});
    const std::vector<LoadedList> throughQt = loadAll();

    ASSERT_EQ(direct.size(), throughQt.size());
    for (std::size_t t = 0; t < direct.size(); ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(direct[t].log, throughQt[t].log);
        EXPECT_EQ(direct[t].captions, throughQt[t].captions);
        EXPECT_EQ(direct[t].checkMarks, throughQt[t].checkMarks);
        EXPECT_EQ(direct[t].subItems, throughQt[t].subItems);
        EXPECT_EQ(direct[t].fault, throughQt[t].fault);
    }
    // The first demo table must list more than 10 rows. Mixed lists 5 of its 6 records because one
    // quantity is null. Empty lists none, and no load may fault.
    EXPECT_GT(direct[0].captions.size(), 10u);
    EXPECT_EQ(direct[2].captions.size(), 5u);
    EXPECT_TRUE(direct[3].captions.empty());
    for (const LoadedList& list : direct) EXPECT_EQ(list.fault, "");
}

}  // namespace
