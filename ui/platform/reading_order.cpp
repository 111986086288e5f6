#include "ui/platform/reading_order.h"

#include <algorithm>

namespace kestravin::platform {

namespace {

// One axis of a rectangle: its start and its end.
struct Extent {
  int start;
  int end;
};

Extent along(const Rect& r, bool vertical) {
  return vertical ? Extent{r.y, r.y + r.h} : Extent{r.x, r.x + r.w};
}

// Splits `part` where no rectangle spans the gap along one axis, in order along it.
std::vector<std::vector<std::size_t>> cut(std::span<const Rect> rects,
                                          std::vector<std::size_t> part, bool vertical) {
  std::stable_sort(part.begin(), part.end(), [&](std::size_t a, std::size_t b) {
    return along(rects[a], vertical).start < along(rects[b], vertical).start;
  });
  std::vector<std::vector<std::size_t>> pieces;
  int reach = 0;
  for (const std::size_t k : part) {
    const Extent e = along(rects[k], vertical);
    if (pieces.empty() || e.start >= reach) {
      pieces.emplace_back();
      reach = e.end;
    }
    pieces.back().push_back(k);
    reach = std::max(reach, e.end);
  }
  return pieces;
}

void read(std::span<const Rect> rects, std::vector<std::size_t> part,
          std::vector<std::size_t>& order) {
  if (part.size() > 1) {
    for (const bool vertical : {true, false}) {
      auto pieces = cut(rects, part, vertical);
      if (pieces.size() < 2) continue;
      for (auto& piece : pieces) read(rects, std::move(piece), order);
      return;
    }
    std::stable_sort(part.begin(), part.end(), [&](std::size_t a, std::size_t b) {
      return rects[a].y != rects[b].y ? rects[a].y < rects[b].y : rects[a].x < rects[b].x;
    });
  }
  order.insert(order.end(), part.begin(), part.end());
}

}  // namespace

std::vector<std::size_t> readingOrder(std::span<const Rect> rects) {
  std::vector<std::size_t> all(rects.size());
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = k;
  std::vector<std::size_t> order;
  order.reserve(all.size());
  read(rects, std::move(all), order);
  return order;
}

}  // namespace kestravin::platform
