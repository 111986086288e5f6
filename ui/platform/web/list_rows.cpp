/*
 * Stores the rows of a list box compactly and works out which of them a scrolled view shows.
 * RowStore keeps every row's text in one string, with each row's offset, length and data kept
 * beside it. layoutRows and scrollToShow share the Heights helper. When the rows are taller than
 * kMaxScrollHeight, a scroll position is mapped in proportion onto the full content height and
 * back, so a scroll range of at most that height still reaches every row.
 */
#include "ui/platform/web/list_rows.h"

#include <algorithm>

namespace kestravin::platform::web {

void RowStore::append(std::string_view text) {
  // The start is read before appending, so it is the offset of the new text's first character in
  // chars_.
  rows_.push_back({chars_.size(), static_cast<std::uint32_t>(text.size()), 0});
  chars_.append(text);
}

void RowStore::clear() {
  chars_.clear();
  rows_.clear();
}

std::string_view RowStore::text(std::size_t index) const {
  if (index >= rows_.size()) return {};
  return std::string_view(chars_).substr(rows_[index].start, rows_[index].length);
}

void RowStore::setData(std::size_t index, std::int32_t data) {
  if (index < rows_.size()) rows_[index].data = data;
}

std::int32_t RowStore::data(std::size_t index) const {
  return index < rows_.size() ? rows_[index].data : -1;
}

namespace {

// The height of all rows in pixels, and the part of it the view cannot show at once.
struct Heights {
  std::int64_t content;
  std::int64_t beyondView;    // content - view, at least 0
  std::int64_t scrollBeyond;  // the same for the scrolled height
};

Heights heights(std::size_t rows, int rowHeight, int viewHeight) {
  const std::int64_t content = static_cast<std::int64_t>(rows) * rowHeight;
  const std::int64_t scroll = std::min<std::int64_t>(content, kMaxScrollHeight);
  return {content, std::max<std::int64_t>(content - viewHeight, 0),
          std::max<std::int64_t>(scroll - viewHeight, 0)};
}

// The content's pixel at the view's top for a scroll position, and back.
std::int64_t contentTop(const Heights& h, int scrollTop) {
  const std::int64_t top = std::clamp<std::int64_t>(scrollTop, 0, h.scrollBeyond);
  // Unscaled when the content fits within the limit; the zero test also keeps the division below
  // from dividing by zero. For example, 1,000,000 rows of 17 px in a 400 px view give beyondView
  // 16,999,600 and scrollBeyond 3,999,600, so scrollTop 2,000,000 maps to content pixel 8,500,650.
  if (h.scrollBeyond == h.beyondView || h.scrollBeyond == 0) return top;
  return top * h.beyondView / h.scrollBeyond;
}

int scrollTopOf(const Heights& h, std::int64_t content) {
  // The inverse of contentTop, unscaled in the same cases.
  if (h.scrollBeyond == h.beyondView || h.beyondView == 0) return static_cast<int>(content);
  // Rounded up, so that the position maps back to at least this content pixel.
  return static_cast<int>((content * h.scrollBeyond + h.beyondView - 1) / h.beyondView);
}

}  // namespace

ListLayout layoutRows(std::size_t rows, int rowHeight, int viewHeight, int scrollTop) {
  ListLayout layout;
  // A row height of zero or less would divide by zero below, so it yields an empty layout with no
  // scroll height.
  if (rowHeight <= 0) return layout;
  const Heights h = heights(rows, rowHeight, viewHeight);
  layout.scrollHeight = static_cast<int>(std::min<std::int64_t>(h.content, kMaxScrollHeight));
  // With no rows, only scrollHeight is set.
  if (rows == 0) return layout;
  const std::int64_t top = contentTop(h, scrollTop);
  layout.first = static_cast<std::size_t>(top / rowHeight);
  layout.offset = static_cast<int>(top % rowHeight);
  // Counts every row the view touches, including a partly hidden first row. For example, offset 5,
  // view 40 and row 17 give (5 + 40 + 16) / 17 = 3 rows. The count is then capped at the rows left
  // after `first`.
  const std::int64_t shown = (layout.offset + viewHeight + rowHeight - 1) / rowHeight;
  layout.count = static_cast<int>(
      std::min<std::int64_t>(shown, static_cast<std::int64_t>(rows - layout.first)));
  return layout;
}

int scrollToShow(std::size_t rows, int rowHeight, int viewHeight, int scrollTop, std::size_t row) {
  // A missing row or a non-positive row height leaves the position unchanged.
  if (rowHeight <= 0 || row >= rows) return scrollTop;
  const Heights h = heights(rows, rowHeight, viewHeight);
  const std::int64_t top = contentTop(h, scrollTop);
  const std::int64_t rowTop = static_cast<std::int64_t>(row) * rowHeight;
  // A row above the view is brought to its top edge. A row reaching below the view is brought to
  // its bottom edge, capped at the last content position the view can reach. Otherwise nothing
  // moves.
  if (rowTop < top) return scrollTopOf(h, rowTop);
  if (rowTop + rowHeight > top + viewHeight) {
    return scrollTopOf(h, std::min(rowTop + rowHeight - viewHeight, h.beyondView));
  }
  return scrollTop;
}

}  // namespace kestravin::platform::web
