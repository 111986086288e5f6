#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "ui/platform/geometry.h"

// The order Tab takes through a window's controls on every backend: the order a reader takes
// through the window, whatever order the controls were made in.
namespace kestravin::platform {

/// Controls further apart than this, side by side, stand in columns of their own; closer ones
/// (a value and its second field, 5 pixels apart) are read across as one row.
inline constexpr int kColumnGutter = 8;

/// The indices of `rects` in reading order. Where a gap of kColumnGutter pixels or more runs
/// down between them all, they are read as columns, left to right; otherwise their top row
/// (the rectangles that overlap it, top to bottom) is read left to right, then the rest. Each
/// column, and each part of a row, is read the same way; rectangles that overlap both ways are
/// read by their top, then their left edge.
std::vector<std::size_t> readingOrder(std::span<const Rect> rects);

}  // namespace kestravin::platform
