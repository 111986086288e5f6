#pragma once

#include <algorithm>
#include <cmath>

#include "ui/platform/geometry.h"

// How every window is drawn: a zoom factor and a palette, held by the platform and applied by
// each backend to window geometry, fonts, controls and lines. The program draws in the
// unzoomed pixels and colours it always has; a backend draws them larger and, in high
// contrast, lighter.
namespace kestravin::platform {

/// The zooms the user can choose, smallest first.
inline constexpr double kZooms[] = {1.0, 1.5, 2.0};

/// The zoom and palette of the windows. The default is the program's own sizes and colours.
struct Look {
  double zoom = 1.0;          // one of kZooms
  bool highContrast = false;  // every colour lightened to at least kHighContrast on black
  bool operator==(const Look&) const = default;
};

/// The least contrast ratio against black of every colour drawn in high contrast.
inline constexpr double kHighContrast = 7.0;

/// A length in the program's pixels as drawn at `zoom`.
inline int zoomed(int v, double zoom) {
  return static_cast<int>(std::lround(v * zoom));
}
inline Point zoomed(Point p, double zoom) {
  return {zoomed(p.x, zoom), zoomed(p.y, zoom)};
}
inline Size zoomed(Size s, double zoom) {
  return {zoomed(s.w, zoom), zoomed(s.h, zoom)};
}
/// A rectangle as drawn at `zoom`: its edges zoomed, so neighbouring rectangles still meet.
inline Rect zoomed(const Rect& r, double zoom) {
  const int x = zoomed(r.x, zoom);
  const int y = zoomed(r.y, zoom);
  return {x, y, zoomed(r.x + r.w, zoom) - x, zoomed(r.y + r.h, zoom) - y};
}
/// How wide a one-pixel line is drawn at `zoom`: 1, 2 at 1.5 and 2.
inline int lineWidth(double zoom) {
  return std::max(1, static_cast<int>(std::ceil(zoom - 0.01)));
}

/// The relative luminance of a colour (sRGB), 0 for black to 1 for white.
inline double luminance(Rgb c) {
  const auto channel = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

/// The contrast ratio of a colour against black, 1 to 21.
inline double contrastOnBlack(Rgb c) {
  return (luminance(c) + 0.05) / 0.05;
}

/// A colour as drawn in `look`: in high contrast, mixed with white just enough to reach a
/// little over kHighContrast on black, so red stays reddish and green greenish.
inline Rgb shownColor(Rgb c, const Look& look) {
  if (!look.highContrast || c == kBlack) return c;
  constexpr double kAim = kHighContrast + 0.3;  // a margin for rounding
  const auto mix = [c](int step) {
    const auto towardWhite = [step](std::uint8_t v) {
      return static_cast<std::uint8_t>(v + (255 - v) * step / 64);
    };
    return Rgb{towardWhite(c.r), towardWhite(c.g), towardWhite(c.b)};
  };
  for (int step = 0; step < 64; ++step) {
    if (contrastOnBlack(mix(step)) >= kAim) return mix(step);
  }
  return Rgb{255, 255, 255};
}

}  // namespace kestravin::platform
