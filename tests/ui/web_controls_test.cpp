// The web backend's list rows, natively: rows keep their texts and data, and long lists
// scroll to every row.
#include <gtest/gtest.h>

#include <string>

#include "ui/platform/web/list_rows.h"

namespace kestravin {
namespace {

using platform::web::layoutRows;
using platform::web::RowStore;
using platform::web::scrollToShow;

TEST(WebListRows, RowsKeepTheirTextsAndData) {
  RowStore rows;
  for (const char* text : {"a", "", "ccc", "d"}) rows.append(text);
  rows.setData(3, 44);
  rows.setData(4, 55);  // no such row
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows.text(0), "a");
  EXPECT_EQ(rows.text(1), "");
  EXPECT_EQ(rows.text(2), "ccc");
  EXPECT_EQ(rows.text(3), "d");
  EXPECT_EQ(rows.data(3), 44);
  EXPECT_EQ(rows.data(0), 0);
  EXPECT_EQ(rows.data(4), -1);
  EXPECT_EQ(rows.text(4), "");
  rows.clear();
  rows.append("e");
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.text(0), "e");
  EXPECT_EQ(rows.data(0), 0);
}

TEST(WebListRows, EveryRowOfAMillionCanBeScrolledIntoViewWhole) {
  constexpr int kRow = 18;
  constexpr int kView = 98;
  // A short list scrolls over its own height, pixel for pixel.
  const auto shortList = layoutRows(100, kRow, kView, 40);
  EXPECT_EQ(shortList.scrollHeight, 1800);
  EXPECT_EQ(shortList.first, 2u);
  EXPECT_EQ(shortList.offset, 4);
  EXPECT_EQ(shortList.count, 6);
  EXPECT_EQ(layoutRows(0, kRow, kView, 0).count, 0);
  EXPECT_EQ(layoutRows(3, kRow, kView, 500).count, 3) << "a position past the end";

  // A million rows scroll over a bounded height; wherever a row is, revealing it shows it.
  constexpr std::size_t kRows = 1'000'000;
  EXPECT_EQ(layoutRows(kRows, kRow, kView, 0).scrollHeight, platform::web::kMaxScrollHeight);
  const int bottom = platform::web::kMaxScrollHeight - kView;
  const auto last = layoutRows(kRows, kRow, kView, bottom);
  EXPECT_EQ(last.first + static_cast<std::size_t>(last.count), kRows) << "the last row shows";
  int scroll = 0;
  for (std::size_t row : {kRows - 1, std::size_t{0}, std::size_t{123457}, std::size_t{999000},
                          std::size_t{999001}, std::size_t{6}, std::size_t{5}}) {
    scroll = scrollToShow(kRows, kRow, kView, scroll, row);
    const auto shown = layoutRows(kRows, kRow, kView, scroll);
    const auto top = static_cast<long long>(row - shown.first) * kRow - shown.offset;
    EXPECT_GE(top, 0) << "row " << row;
    EXPECT_LE(top + kRow, kView) << "row " << row;
    EXPECT_EQ(scrollToShow(kRows, kRow, kView, scroll, row), scroll) << "already in view";
  }
}

}  // namespace
}  // namespace kestravin
