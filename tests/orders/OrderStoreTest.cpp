#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orders/OrderRow.h"
#include "tests/support/OrderRowsSupport.h"

namespace {

// Rows whose texts fill blocks unevenly: every row must read back exactly,
// also the one that moves to a new block halfway and the one larger than a block.
TEST(OrderStoreTest, RowsReadBackAcrossBlocksAndAfterMove) {
    struct Case {
        const char* name;
        std::vector<std::string> subItems;
    };
    std::vector<Case> cases = {
        {"no_sub_items", {}},
        {"empty_texts", {"", "", ""}},
        {"code_page_950", {"V01", "\xB9\x71\xAA\xFD 1K", "", "300"}},
        {"larger_than_a_block", {"head", std::string(3 << 20, 'x'), "tail"}},
        {"after_the_large_one", {"a", "b"}},
    };
    // Enough ordinary rows that several blocks fill up and a row straddles the end of one.
    for (int r = 0; r < 20000; ++r) {
        cases.push_back(
            {"ordinary", std::vector<std::string>(18, std::string(7 + r % 13, 'a' + r % 26))});
    }
    OrderList list;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        AppendWholeRow(list, static_cast<int>(i) + 1, cases[i].subItems, i % 2 == 0);
    }
    const OrderList moved = std::move(list);
    EXPECT_EQ(list.Count(), 0u);

    ASSERT_EQ(moved.Count(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const OrderRow row = moved.Row(i);
        ASSERT_EQ(SubItemTexts(row), cases[i].subItems) << cases[i].name << " " << i;
        ASSERT_EQ(row.Number(), static_cast<int>(i) + 1);
        ASSERT_EQ(row.Checked(), i % 2 == 0);
        EXPECT_EQ(row.SubItem(row.SubItemCount()), "");
    }
    EXPECT_EQ(moved.Row(9).Caption(), "  10");
    EXPECT_THROW(moved.Row(cases.size()), std::out_of_range);
}

TEST(OrderStoreTest, ClearAndCheckMarks) {
    OrderList list;
    AppendWholeRow(list, 1, {"a"});
    AppendWholeRow(list, 2, {"b"});
    list.SetAllChecked(true);
    list.SetChecked(0, false);
    EXPECT_FALSE(list.Row(0).Checked());
    EXPECT_TRUE(list.Row(1).Checked());

    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    AppendWholeRow(list, 1, {"c", "d"});
    EXPECT_EQ(SubItemTexts(list.Row(0)), (std::vector<std::string>{"c", "d"}));
    EXPECT_FALSE(list.Row(0).Checked());
    EXPECT_THROW(list.SetChecked(1, true), std::out_of_range);
}

}  // namespace
