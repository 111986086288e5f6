#include "ui/platform/reading_order.h"

#include <algorithm>

namespace kestravin::platform {

namespace {

using Group = std::vector<std::size_t>;

// One axis of a rectangle: its start and its end.
struct Extent {
  int start;
  int end;
};

Extent along(const Rect& r, bool vertical) {
  return vertical ? Extent{r.y, r.y + r.h} : Extent{r.x, r.x + r.w};
}

// Splits `group` along one axis where a gap of at least `gap` pixels runs between the pieces,
// in order along it.
std::vector<Group> cut(std::span<const Rect> rects, Group group, bool vertical, int gap) {
  std::stable_sort(group.begin(), group.end(), [&](std::size_t a, std::size_t b) {
    return along(rects[a], vertical).start < along(rects[b], vertical).start;
  });
  std::vector<Group> pieces;
  int reach = 0;
  for (const std::size_t k : group) {
    const Extent e = along(rects[k], vertical);
    if (pieces.empty() || e.start >= reach + gap) {
      pieces.emplace_back();
      reach = e.end;
    }
    pieces.back().push_back(k);
    reach = std::max(reach, e.end);
  }
  return pieces;
}

void read(std::span<const Rect> rects, Group group, Group& order);

// A row, left to right: the pieces between its gaps, each read on its own.
void readRow(std::span<const Rect> rects, Group row, Group& order) {
  std::vector<Group> pieces = cut(rects, row, false, 0);
  if (pieces.size() > 1) {
    for (Group& piece : pieces) read(rects, std::move(piece), order);
    return;
  }
  std::stable_sort(row.begin(), row.end(), [&](std::size_t a, std::size_t b) {
    return rects[a].y != rects[b].y ? rects[a].y < rects[b].y : rects[a].x < rects[b].x;
  });
  order.insert(order.end(), row.begin(), row.end());
}

void read(std::span<const Rect> rects, Group group, Group& order) {
  if (group.size() < 2) {
    order.insert(order.end(), group.begin(), group.end());
    return;
  }
  std::vector<Group> columns = cut(rects, group, false, kColumnGutter);
  if (columns.size() > 1) {
    for (Group& column : columns) read(rects, std::move(column), order);
    return;
  }
  std::vector<Group> rows = cut(rects, std::move(group), true, 0);
  readRow(rects, std::move(rows.front()), order);
  // Below the top row a gutter may run that the row crossed.
  Group rest;
  for (std::size_t k = 1; k < rows.size(); ++k)
    rest.insert(rest.end(), rows[k].begin(), rows[k].end());
  read(rects, std::move(rest), order);
}

}  // namespace

std::vector<std::size_t> readingOrder(std::span<const Rect> rects) {
  Group all(rects.size());
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = k;
  Group order;
  order.reserve(all.size());
  read(rects, std::move(all), order);
  return order;
}

}  // namespace kestravin::platform
