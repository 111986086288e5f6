#pragma once

#include <vector>

#include "ui/platform/platform.h"
#include "ui/platform/win32/win32_util.h"

namespace kestravin::platform {

/// The look this backend draws in now.
const Look& win32Look();
void setWin32Look(const Look& look);

/// A GDI font made from a description: the cell height in pixels, TrueType preferred.
class Win32Font : public Font {
 public:
  explicit Win32Font(const FontDesc& desc);
  ~Win32Font() override;
  Win32Font(const Win32Font&) = delete;
  Win32Font& operator=(const Win32Font&) = delete;

  /// The font at its own cell height, for surfaces (which zoom it with everything else).
  HFONT handle() const { return handle_; }
  /// The font at its cell height zoomed, for controls, which the system draws unzoomed.
  HFONT zoomedHandle(double zoom) const;
  /// The font for a surface drawn at `zoom`: zoomed, its letters are not smoothed, so that
  /// every pixel of a text is the text's colour, as at the program's own size.
  HFONT surfaceHandle(double zoom) const;

 private:
  FontDesc desc_;
  HFONT handle_ = nullptr;
  mutable HFONT sharp_ = nullptr;
  mutable HFONT zoomed_ = nullptr;
  mutable int zoomedCell_ = 0;
};

/// Drawing on a device context: a window's own or a memory one. It remembers what the context
/// held before its own pen and font, and puts that back when it is done.
class DcSurface : public Surface {
 public:
  DcSurface() = default;
  ~DcSurface() override { detach(); }
  DcSurface(const DcSurface&) = delete;
  DcSurface& operator=(const DcSurface&) = delete;

  /// Draws on `dc` from now on, text with a transparent background, zoomed by the look.
  void attach(HDC dc);
  /// Draws at the look's zoom from now on: everything drawn is scaled by the context's
  /// transformation, text in the font scaled, lines as wide as the zoom.
  void followZoom();
  /// Puts the original pen and font back and forgets the context.
  void detach();
  HDC dc() const { return dc_; }

  void fillBlack(const Rect& rect) override;
  void setTextColor(Rgb color) override;
  void selectFont(const Font* font) override;
  void setPen(Rgb color) override;
  void moveTo(Point to) override;
  void lineTo(Point to) override;
  void drawText(Point at, std::string_view text) override;

 private:
  HDC dc_ = nullptr;
  HPEN pen_ = nullptr;
  HGDIOBJ originalPen_ = nullptr;
  HGDIOBJ originalFont_ = nullptr;
  const Win32Font* font_ = nullptr;
  Rgb penColor_ = kBlack;
};

/// An off-screen buffer: a memory device context with a bitmap compatible with the screen, as
/// large as the buffer zoomed.
class Win32Buffer : public Buffer {
 public:
  explicit Win32Buffer(Size size);
  /// Every buffer alive, to follow a change of the look.
  static const std::vector<Win32Buffer*>& all();
  /// Makes the bitmap anew, black, at the look's zoom.
  void followZoom();
  /// The bitmap's size.
  Size drawnSize() const { return drawn_; }
  ~Win32Buffer() override;
  Win32Buffer(const Win32Buffer&) = delete;
  Win32Buffer& operator=(const Win32Buffer&) = delete;

  HDC dc() const { return dc_; }

  Size size() const override { return size_; }
  std::vector<Rgb> readPixels(const Rect& rect) const override;
  void fillBlack(const Rect& rect) override { surface_.fillBlack(rect); }
  void setTextColor(Rgb color) override { surface_.setTextColor(color); }
  void selectFont(const Font* font) override { surface_.selectFont(font); }
  void setPen(Rgb color) override { surface_.setPen(color); }
  void moveTo(Point to) override { surface_.moveTo(to); }
  void lineTo(Point to) override { surface_.lineTo(to); }
  void drawText(Point at, std::string_view text) override { surface_.drawText(at, text); }

 private:
  void makeBitmap();

  Size size_;
  Size drawn_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ originalBitmap_ = nullptr;
  DcSurface surface_;
};

}  // namespace kestravin::platform
