#pragma once

#include <cstdint>

// Points, sizes, rectangles and colours, in pixels and 8-bit channels, as every window,
// surface and control of the platform takes them.
namespace kestravin::platform {

/// A pixel position: x to the right, y down, from a client area's or a surface's top-left.
struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

/// A width and a height in pixels.
struct Size {
  int w = 0;
  int h = 0;
  bool operator==(const Size&) const = default;
};

/// A rectangle: its top-left corner and its size in pixels.
struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const Rect&) const = default;
};

/// A colour, 0..255 a channel.
struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 255, 0};

/// Calls `plot(x, y)` for each pixel of a one-pixel line from `from` to `to` (Bresenham),
/// leaving out the end point, as Windows draws lines: the backends that draw their own
/// pixels follow this one rule.
template <typename Plot>
void forEachLinePixel(Point from, Point to, Plot plot) {
  int x = from.x;
  int y = from.y;
  const int dx = to.x > x ? to.x - x : x - to.x;
  const int dy = -(to.y > y ? to.y - y : y - to.y);
  const int sx = x < to.x ? 1 : -1;
  const int sy = y < to.y ? 1 : -1;
  int err = dx + dy;
  while (x != to.x || y != to.y) {
    plot(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace kestravin::platform
