#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "ui/platform/geometry.h"

// The order Tab takes through a window's controls on every backend: the order a reader takes
// through the window, whatever order the controls were made in.
namespace kestravin::platform {

/// The indices of `rects` in reading order. The rectangles are cut into rows, top to bottom,
/// where no rectangle spans the gap between them; a row that cannot be cut so is cut into
/// columns, left to right, where none spans the gap; each part is read the same way. Parts
/// that overlap both ways are read by their top, then their left edge.
std::vector<std::size_t> readingOrder(std::span<const Rect> rects);

}  // namespace kestravin::platform
