#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <map>
#include <optional>
#include <vector>

#include "ui/platform/platform.h"

namespace kestravin::platform {

/// The look every window, buffer and control of this backend is drawn in now.
const Look& qtLook();
void setQtLook(const Look& look);

/// A font of the given face at the largest pixel size whose character cell fits the given
/// cell height (zoomed by the look), drawn without antialiasing.
class QtFont : public Font {
 public:
  explicit QtFont(const FontDesc& desc);
  /// The font at the current look's zoom.
  const QFont& font() const { return at(qtLook().zoom); }
  /// The font at `zoom`: its cell height zoomed, so the letters are drawn larger, not
  /// stretched.
  const QFont& at(double zoom) const;

 private:
  FontDesc desc_;
  mutable std::map<int, QFont> made_;  // by cell height in pixels
};

/// The Qt font of a font made by this backend; nullptr for none.
const QFont* qtFont(const Font* font);

/// A picture in memory that the program draws on: an off-screen buffer, or what a window
/// shows. Fills and lines write the pixels directly (exact, and lines end one pixel short of
/// their end point); only text goes through a painter, which stays open between texts.
/// The program draws in its own pixels; the picture holds them zoomed by the look, lines as
/// wide as the zoom and text in the zoomed font.
class ImageSurface : public Buffer {
 public:
  explicit ImageSurface(Size size);
  ~ImageSurface() override;
  ImageSurface(const ImageSurface&) = delete;
  ImageSurface& operator=(const ImageSurface&) = delete;

  /// Every picture alive, to follow a change of the look.
  static const std::vector<ImageSurface*>& all();
  /// Makes the picture anew, black, at `zoom`.
  void rezoom(double zoom);
  double zoom() const { return zoom_; }

  /// In the program's pixels.
  Size size() const override { return size_; }
  /// One colour a pixel of the program's: the top-left of the zoomed pixel.
  std::vector<Rgb> readPixels(const Rect& rect) const override;
  void fillBlack(const Rect& rect) override;
  void setTextColor(Rgb color) override;
  void selectFont(const Font* font) override;
  void setPen(Rgb color) override;
  void moveTo(Point to) override { position_ = to; }
  void lineTo(Point to) override;
  void drawText(Point at, std::string_view text) override;

  /// The pixels, every text drawn so far included.
  const QImage& image() const;
  /// Copies part of another picture in, pixel for pixel (both zoomed alike); what falls
  /// outside is left out.
  void blit(const ImageSurface& from, const Rect& part, Point to);

 protected:
  /// Told of every part of the picture that a drawing changed.
  virtual void changed(const QRect& rect) { (void)rect; }

 private:
  void endPainter() const { painter_.reset(); }

  Size size_;
  double zoom_ = 1.0;
  mutable QImage image_;
  mutable std::optional<QPainter> painter_;
  std::optional<QFontMetrics> metrics_;
  const QtFont* fontSource_ = nullptr;
  QFont font_;
  Rgb textColor_ = kBlack;
  QRgb pen_ = qRgb(0, 0, 0);
  Point position_;
};

}  // namespace kestravin::platform
