/*
 * Draws into an in-memory array of 32-bit pixels, sized by zooming the surface's size with a
 * process-wide scale. One static Drawing holds the look, the scale, an optional text-mask maker
 * and a list of the live surfaces. Constructors add themselves to that list and destructors remove
 * themselves, so setLook can rescale all of them when the scale changes. Drawing calls take
 * unscaled coordinates, zoom them by the surface's scale, clip them to the array, and pass each
 * touched rectangle to changed. Text is drawn either from a glyph atlas, magnified when scaled, or
 * from masks the maker renders at the scaled size.
 */
#include "ui/platform/web/pixel_surface.h"

#include <algorithm>
#include <cstdlib>

namespace kestravin::platform::web {

namespace {

// The atlas's font: Arial at cell height 17.
constexpr int kAtlasCell = 17;

// State shared by every PixelSurface in the process. `alive` lists each surface constructed and
// not yet destroyed.
struct Drawing {
  Look look;
  double scale = 1.0;
  TextMaskMaker maskMaker = nullptr;
  std::vector<PixelSurface*> alive;
};

// A function-local static, built on first use, so it exists before the first surface registers in
// it.
Drawing& drawing() {
  static Drawing d;
  return d;
}

}  // namespace

// Negative sizes become 0, which gives an empty pixel array. The built-in atlas serves as the font
// until selectFont picks another.
PixelSurface::PixelSurface(Size size)
    : size_{std::max(size.w, 0), std::max(size.h, 0)}, atlas_(&GlyphAtlas::builtIn()) {
  rescale();
  drawing().alive.push_back(this);
}

PixelSurface::~PixelSurface() {
  std::erase(drawing().alive, this);
}

void PixelSurface::setLook(const Look& look, double scale) {
  Drawing& d = drawing();
  d.look = look;
  // Only a change of scale rescales the surfaces, and rescaling clears each one to black. A new
  // look affects only colours set after it, because setTextColor and setPen convert a colour when
  // they are called.
  if (scale == d.scale) return;
  d.scale = scale;
  for (PixelSurface* surface : d.alive) surface->rescale();
}

const Look& PixelSurface::look() {
  return drawing().look;
}

double PixelSurface::scale() {
  return drawing().scale;
}

void PixelSurface::setTextMaskMaker(TextMaskMaker maker) {
  drawing().maskMaker = maker;
}

// Discards the drawn pixels: the array is refilled with black at the new zoomed size, and the
// whole of it is reported changed unless it is empty.
void PixelSurface::rescale() {
  scale_ = drawing().scale;
  drawn_ = zoomed(size_, scale_);
  pixels_.assign(static_cast<std::size_t>(drawn_.w) * static_cast<std::size_t>(drawn_.h),
                 toPixel(kBlack));
  if (drawn_.w > 0 && drawn_.h > 0) changed({0, 0, drawn_.w, drawn_.h});
}

// Cuts a rectangle given in drawn pixels down to the array. The 64-bit sums keep x + w from
// overflowing. It returns {} when nothing remains, and callers test the width.
Rect PixelSurface::clip(const Rect& rect) const {
  const int left = std::max(rect.x, 0);
  const int top = std::max(rect.y, 0);
  const auto right =
      static_cast<int>(std::min<std::int64_t>(std::int64_t{rect.x} + rect.w, drawn_.w));
  const auto bottom =
      static_cast<int>(std::min<std::int64_t>(std::int64_t{rect.y} + rect.h, drawn_.h));
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

void PixelSurface::report(const Rect& rect) {
  const Rect r = clip(rect);
  if (r.w > 0) changed(r);
}

void PixelSurface::fillBlack(const Rect& rect) {
  // The rectangle is zoomed before clipping because the array holds drawn pixels.
  const Rect r = clip(zoomed(rect, scale_));
  if (r.w == 0) return;
  for (int y = r.y; y < r.y + r.h; ++y) {
    auto* row = pixels_.data() + static_cast<std::size_t>(y) * drawn_.w;
    std::fill(row + r.x, row + r.x + r.w, toPixel(kBlack));
  }
  changed(r);
}

void PixelSurface::setTextColor(Rgb color) {
  // Converted through the look in force now; a later setLook leaves this colour as it is.
  textColor_ = shownColor(color, drawing().look);
}

void PixelSurface::setPen(Rgb color) {
  pen_ = shownColor(color, drawing().look);
}

void PixelSurface::selectFont(const Font* font) {
  // Only an AtlasFont carries an atlas; any other font, or nullptr, falls back to the built-in
  // atlas.
  const auto* atlasFont = dynamic_cast<const AtlasFont*>(font);
  atlas_ = atlasFont ? &atlasFont->atlas() : &GlyphAtlas::builtIn();
}

void PixelSurface::lineTo(Point to) {
  const std::uint32_t ink = toPixel(pen_);
  // Scaled, each pixel of the line is a square as wide as the scale.
  const Point from = zoomed(position_, scale_);
  const Point end = zoomed(to, scale_);
  const int width = lineWidth(scale_);
  // The box spans both ends plus the pen width, so the squares drawn at the far end are reported
  // as well; report clips it.
  const Rect touched{std::min(from.x, end.x), std::min(from.y, end.y),
                     std::abs(end.x - from.x) + width, std::abs(end.y - from.y) + width};
  forEachLinePixel(from, end, [&](int x, int y) {
    for (int dy = 0; dy < width; ++dy) {
      for (int dx = 0; dx < width; ++dx) {
        const int px = x + dx;
        const int py = y + dy;
        // Each square is checked on its own because a line may run partly off the surface.
        if (px >= 0 && py >= 0 && px < drawn_.w && py < drawn_.h) {
          pixels_[static_cast<std::size_t>(py) * drawn_.w + px] = ink;
        }
      }
    }
  });
  // The position is kept unscaled, so each call zooms it afresh.
  position_ = to;
  report(touched);
}

void PixelSurface::drawText(Point at, std::string_view text) {
  if (text.empty()) return;
  // Scale 1 draws the atlas unmagnified. Without a mask maker, the atlas is magnified by the scale
  // rounded to the nearest integer and at least 1, so scale 1.5 gives 2.
  if (scale_ == 1.0) return drawAtlasText(at, text, 1);
  // At another scale the letters are drawn at the scaled size where the backend can, so they
  // stay sharp; else the atlas's, magnified.
  if (drawing().maskMaker) return drawMaskText(at, text);
  drawAtlasText(at, text, std::max(1, static_cast<int>(scale_ + 0.5)));
}

void PixelSurface::drawAtlasText(Point at, std::string_view text, int magnify) {
  const std::uint32_t ink = toPixel(textColor_);
  const Point origin = zoomed(at, scale_);
  // The glyph's pixel position is taken from the pen before advanceAfter moves the pen past the
  // character.
  std::int64_t advance = 0;
  int left = origin.x;
  int right = origin.x;
  int top = origin.y;
  int bottom = origin.y;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    const GlyphImage& g = atlas_->glyph(code);
    const int gx = origin.x + (GlyphAtlas::penPixel(0, advance) + g.left) * magnify;
    const int gy = origin.y + g.top * magnify;
    advance = atlas_->advanceAfter(advance, code);
    // A glyph without width still advances the pen, but it draws nothing and does not widen the
    // reported box.
    if (g.width == 0) continue;
    left = std::min(left, gx);
    right = std::max(right, gx + g.width * magnify);
    top = std::min(top, gy);
    bottom = std::max(bottom, gy + g.height * magnify);
    for (int row = 0; row < g.height * magnify; ++row) {
      const int y = gy + row;
      if (y < 0 || y >= drawn_.h) continue;
      auto* line = pixels_.data() + static_cast<std::size_t>(y) * drawn_.w;
      for (int col = 0; col < g.width * magnify; ++col) {
        const int x = gx + col;
        // Each glyph pixel covers magnify × magnify drawn pixels; dividing by magnify maps a drawn
        // pixel back to the glyph's column and row.
        if (x >= 0 && x < drawn_.w && atlas_->set(g, col / magnify, row / magnify)) line[x] = ink;
      }
    }
  }
  // The box starts as an empty point at the origin, so text that drew nothing reports nothing.
  if (right > left) report({left, top, right - left, bottom - top});
}

void PixelSurface::drawMaskText(Point at, std::string_view text) {
  const std::uint32_t ink = toPixel(textColor_);
  const Point origin = zoomed(at, scale_);
  const int tabStop = zoomed(GlyphAtlas::kTabStop, scale_);
  std::vector<std::uint8_t> mask;
  int pen = 0;  // from the text's left edge
  int right = 0;
  int bottom = 0;
  // A tab moves the pen to the next stop, as in the atlas's text.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t tab = std::min(text.find('\t', start), text.size());
    int width = 0;
    int height = 0;
    if (tab > start) {
      drawing().maskMaker(text.substr(start, tab - start), zoomed(kAtlasCell, scale_), mask, width,
                          height);
    }
    // A mask smaller than width × height stops drawing rather than being read past its end. An
    // empty run leaves width and height at 0, so it passes this test.
    if (mask.size() < static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0)) break;
    for (int row = 0; row < height; ++row) {
      const int y = origin.y + row;
      if (y < 0 || y >= drawn_.h) continue;
      auto* line = pixels_.data() + static_cast<std::size_t>(y) * drawn_.w;
      for (int col = 0; col < width; ++col) {
        const int x = origin.x + pen + col;
        if (x >= 0 && x < drawn_.w && mask[static_cast<std::size_t>(row) * width + col]) {
          line[x] = ink;
        }
      }
    }
    pen += std::max(width, 0);
    right = std::max(right, pen);
    bottom = std::max(bottom, height);
    if (tab >= text.size()) break;
    // Moves the pen to the next stop strictly past it: with stops every 64, pen 64 goes to 128 and
    // pen 10 goes to 64.
    pen = (pen / tabStop + 1) * tabStop;
    start = tab + 1;
  }
  // The reported box runs from the origin to the furthest pen position and the tallest mask.
  if (right > 0 && bottom > 0) report({origin.x, origin.y, right, bottom});
}

void PixelSurface::blit(const PixelSurface& from, const Rect& part, Point to) {
  // The source part inside the source, moved to the destination and cut to it there.
  const Rect scaledPart = zoomed(part, scale_);
  const Point scaledTo = zoomed(to, scale_);
  const Rect source = from.clip(scaledPart);
  if (source.w == 0) return;
  // `placed` keeps the offset that clipping the source removed, so the copied pixels land where
  // they would have landed unclipped.
  const Rect placed{scaledTo.x + source.x - scaledPart.x, scaledTo.y + source.y - scaledPart.y,
                    source.w, source.h};
  const Rect target = clip(placed);
  if (target.w == 0) return;
  // If clipping to this surface cut the placed rectangle as well, the source start moves by the
  // same amount.
  const int sx = source.x + target.x - placed.x;
  const int sy = source.y + target.y - placed.y;
  for (int row = 0; row < target.h; ++row) {
    const auto* in = from.pixels_.data() + static_cast<std::size_t>(sy + row) * from.drawn_.w + sx;
    auto* out = pixels_.data() + static_cast<std::size_t>(target.y + row) * drawn_.w + target.x;
    std::copy(in, in + target.w, out);
  }
  changed(target);
}

Rgb PixelSurface::pixel(Point at) const {
  if (at.x < 0 || at.y < 0 || at.x >= drawn_.w || at.y >= drawn_.h) return kBlack;
  const std::uint32_t p = pixels_[static_cast<std::size_t>(at.y) * drawn_.w + at.x];
  // The packed pixel holds red in its low byte, then green, then blue.
  return {static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8),
          static_cast<std::uint8_t>(p >> 16)};
}

// Coordinates are unscaled. Each point samples the single drawn pixel at its zoomed position
// rather than averaging the pixels it covers.
std::vector<Rgb> PixelSurface::readPixels(const Rect& rect) const {
  std::vector<Rgb> out;
  out.reserve(static_cast<std::size_t>(std::max(rect.w, 0)) * std::max(rect.h, 0));
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    for (int x = rect.x; x < rect.x + rect.w; ++x) {
      // Bounds are tested against the unscaled size, so points beyond it read as black.
      const bool inside = x >= 0 && y >= 0 && x < size_.w && y < size_.h;
      out.push_back(inside ? pixel(zoomed(Point{x, y}, scale_)) : kBlack);
    }
  }
  return out;
}

}  // namespace kestravin::platform::web
