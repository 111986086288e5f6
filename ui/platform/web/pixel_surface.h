#pragma once

#include <cstdint>
#include <vector>

#include "ui/platform/platform.h"
#include "ui/platform/web/glyph_atlas.h"

namespace kestravin::platform::web {

/// The one font of this backend: the glyph atlas of the desktop's Arial, cell height 17.
class AtlasFont : public Font {
 public:
  explicit AtlasFont(const GlyphAtlas& atlas) : atlas_(atlas) {}
  const GlyphAtlas& atlas() const { return atlas_; }

 private:
  const GlyphAtlas& atlas_;
};

/// Draws a text into a mask at a cell height in pixels: one byte a pixel, not 0 where the text
/// sets it, `width` to a row; gives the mask's width and height. Set by a backend that has
/// fonts of every size (the page's); without one, zoomed text is the atlas's, magnified.
using TextMaskMaker = void (*)(std::string_view text, int cellHeight,
                               std::vector<std::uint8_t>& mask, int& width, int& height);

/// A picture in memory, one 32-bit pixel each, bytes red, green, blue and alpha (255) in
/// that order, rows from the top: what a canvas takes as it is. Everything is drawn pixel
/// by pixel, so the same drawing gives the same pixels in every browser.
/// The program draws in its own pixels; the picture holds them scaled by the drawing scale
/// (the look's zoom times the screen's pixels to one of the page's), lines as wide as the
/// scale and text at the scaled cell height.
class PixelSurface : public Buffer {
 public:
  explicit PixelSurface(Size size);
  ~PixelSurface() override;
  PixelSurface(const PixelSurface&) = delete;
  PixelSurface& operator=(const PixelSurface&) = delete;

  /// The look and the scale every picture is drawn in from now on; pictures made before are
  /// made anew, black, at the new scale.
  static void setLook(const Look& look, double scale);
  static const Look& look();
  static double scale();
  static void setTextMaskMaker(TextMaskMaker maker);

  /// In the program's pixels.
  Size size() const override { return size_; }
  /// In the pixels it is drawn in.
  Size drawnSize() const { return drawn_; }
  void fillBlack(const Rect& rect) override;
  void setTextColor(Rgb color) override;
  /// nullptr: the built-in atlas, as there is no other font.
  void selectFont(const Font* font) override;
  void setPen(Rgb color) override;
  void moveTo(Point to) override { position_ = to; }
  /// Bresenham from the current position, leaving out the end point.
  void lineTo(Point to) override;
  void drawText(Point at, std::string_view text) override;

  /// Copies part of another picture in, pixel for pixel; what falls outside is left out.
  void blit(const PixelSurface& from, const Rect& part, Point to);
  /// The colour at a point of the pixels drawn; black outside the picture.
  Rgb pixel(Point at) const;
  /// One colour a pixel of the program's: the top-left of the scaled pixel.
  std::vector<Rgb> readPixels(const Rect& rect) const override;
  /// The pixels, drawnSize().w to a row.
  const std::uint32_t* pixels() const { return pixels_.data(); }

 protected:
  /// Told of every part of the picture (in the pixels drawn) that a drawing changed (never
  /// empty).
  virtual void changed(const Rect& rect) { (void)rect; }

 private:
  /// Made anew, black, at the current scale.
  void rescale();
  /// The part of `rect` (pixels drawn) inside the picture.
  Rect clip(const Rect& rect) const;
  void report(const Rect& rect);
  void drawAtlasText(Point at, std::string_view text, int magnify);
  void drawMaskText(Point at, std::string_view text);

  Size size_;
  double scale_ = 1.0;
  Size drawn_;
  std::vector<std::uint32_t> pixels_;
  const GlyphAtlas* atlas_;
  Rgb textColor_ = kBlack;
  Rgb pen_ = kBlack;
  Point position_;
};

/// A colour as a pixel of a PixelSurface.
constexpr std::uint32_t toPixel(Rgb c) {
  return 0xFF000000u | std::uint32_t{c.b} << 16 | std::uint32_t{c.g} << 8 | c.r;
}

}  // namespace kestravin::platform::web
