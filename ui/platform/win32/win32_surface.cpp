#include "ui/platform/win32/win32_surface.h"

#include <cstring>

namespace kestravin::platform {

namespace {

Look& lookNow() {
  static Look look;
  return look;
}

}  // namespace

const Look& win32Look() {
  return lookNow();
}

void setWin32Look(const Look& look) {
  lookNow() = look;
}

namespace {

// Height positive: the character cell height in pixels. A TrueType face is preferred;
// everything else is the default.
HFONT makeFont(const FontDesc& desc, int cellHeight, BYTE quality = DEFAULT_QUALITY) {
  LOGFONTA lf{};
  lf.lfHeight = cellHeight;
  lf.lfWeight = FW_DONTCARE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = 0;
  const std::size_t n = std::min(desc.face.size(), std::size_t{LF_FACESIZE - 1});
  std::memcpy(lf.lfFaceName, desc.face.data(), n);
  return CreateFontIndirectA(&lf);
}

std::vector<Win32Buffer*>& buffers() {
  static std::vector<Win32Buffer*> alive;
  return alive;
}

}  // namespace

Win32Font::Win32Font(const FontDesc& desc)
    : desc_(desc), handle_(makeFont(desc, desc.cellHeight)) {}

Win32Font::~Win32Font() {
  if (handle_) DeleteObject(handle_);
  if (zoomed_) DeleteObject(zoomed_);
  if (sharp_) DeleteObject(sharp_);
}

HFONT Win32Font::surfaceHandle(double zoom) const {
  if (zoom == 1.0) return handle_;
  if (!sharp_) sharp_ = makeFont(desc_, desc_.cellHeight, NONANTIALIASED_QUALITY);
  return sharp_;
}

HFONT Win32Font::zoomedHandle(double zoom) const {
  const int cell = zoomed(desc_.cellHeight, zoom);
  if (cell == desc_.cellHeight) return handle_;
  if (zoomed_ && zoomedCell_ == cell) return zoomed_;
  // The controls of every window take the new one: the old one goes after them.
  HFONT made = makeFont(desc_, cell);
  if (zoomed_) DeleteObject(zoomed_);
  zoomed_ = made;
  zoomedCell_ = cell;
  return zoomed_;
}

void DcSurface::attach(HDC dc) {
  dc_ = dc;
  if (dc_) SetBkMode(dc_, TRANSPARENT);
  followZoom();
}

void DcSurface::followZoom() {
  if (!dc_) return;
  const double zoom = win32Look().zoom;
  SetGraphicsMode(dc_, GM_ADVANCED);
  ModifyWorldTransform(dc_, nullptr, MWT_IDENTITY);
  if (zoom == 1.0) {
    // The program's own size draws as the system always has.
    SetGraphicsMode(dc_, GM_COMPATIBLE);
  } else {
    const XFORM scale{static_cast<FLOAT>(zoom), 0, 0, static_cast<FLOAT>(zoom), 0, 0};
    SetWorldTransform(dc_, &scale);
  }
  if (pen_) setPen(penColor_);  // as wide as the zoom
  if (font_) selectFont(font_);
}

void DcSurface::detach() {
  if (!dc_) return;
  if (originalPen_) SelectObject(dc_, originalPen_);
  if (originalFont_) SelectObject(dc_, originalFont_);
  originalPen_ = nullptr;
  originalFont_ = nullptr;
  font_ = nullptr;
  dc_ = nullptr;
  if (pen_) DeleteObject(pen_);
  pen_ = nullptr;
}

void DcSurface::fillBlack(const Rect& rect) {
  if (dc_) BitBlt(dc_, rect.x, rect.y, rect.w, rect.h, nullptr, 0, 0, BLACKNESS);
}

void DcSurface::setTextColor(Rgb color) {
  if (dc_) SetTextColor(dc_, toColorref(shownColor(color, win32Look())));
}

void DcSurface::selectFont(const Font* font) {
  if (!dc_) return;
  font_ = static_cast<const Win32Font*>(font);
  if (!font) {
    if (originalFont_) SelectObject(dc_, originalFont_);
    originalFont_ = nullptr;
    return;
  }
  HGDIOBJ previous = SelectObject(dc_, font_->surfaceHandle(win32Look().zoom));
  if (!originalFont_) originalFont_ = previous;
}

void DcSurface::setPen(Rgb color) {
  if (!dc_) return;
  penColor_ = color;
  const COLORREF ink = toColorref(shownColor(color, win32Look()));
  HPEN pen = nullptr;
  if (win32Look().zoom == 1.0) {
    pen = CreatePen(PS_SOLID, 1, ink);
  } else {
    // One of the program's pixels wide, zoomed with the rest, with flat ends: a line still
    // stops at its end point.
    const LOGBRUSH brush{BS_SOLID, ink, 0};
    pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 1, &brush, 0,
                       nullptr);
  }
  HGDIOBJ previous = SelectObject(dc_, pen);
  if (!originalPen_) originalPen_ = previous;
  if (pen_) DeleteObject(pen_);
  pen_ = pen;
}

void DcSurface::moveTo(Point to) {
  if (dc_) MoveToEx(dc_, to.x, to.y, nullptr);
}

// LineTo paints up to but not including its end point, as the interface asks.
void DcSurface::lineTo(Point to) {
  if (dc_) LineTo(dc_, to.x, to.y);
}

void DcSurface::drawText(Point at, std::string_view text) {
  if (dc_) TextOutA(dc_, at.x, at.y, text.data(), static_cast<int>(text.size()));
}

Win32Buffer::Win32Buffer(Size size) : size_{std::max(size.w, 1), std::max(size.h, 1)} {
  HDC screen = GetDC(nullptr);
  dc_ = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  makeBitmap();
  surface_.attach(dc_);
  surface_.fillBlack({0, 0, size_.w, size_.h});
  buffers().push_back(this);
}

const std::vector<Win32Buffer*>& Win32Buffer::all() {
  return buffers();
}

void Win32Buffer::makeBitmap() {
  drawn_ = zoomed(size_, win32Look().zoom);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, drawn_.w, drawn_.h);
  ReleaseDC(nullptr, screen);
  HGDIOBJ previous = SelectObject(dc_, bitmap);
  if (!originalBitmap_) originalBitmap_ = previous;
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = bitmap;
}

void Win32Buffer::followZoom() {
  makeBitmap();
  surface_.followZoom();
  surface_.fillBlack({0, 0, size_.w, size_.h});
}

// The pixels are copied into a 32-bit top-down DIB, whose bits can be read directly, so the
// buffer's own bitmap stays selected in its context.
std::vector<Rgb> Win32Buffer::readPixels(const Rect& rect) const {
  std::vector<Rgb> out(static_cast<std::size_t>(std::max(rect.w, 0)) *
                       static_cast<std::size_t>(std::max(rect.h, 0)));
  if (out.empty()) return out;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = rect.w;
  info.bmiHeader.biHeight = -rect.h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib || !bits) return out;
  HDC copy = CreateCompatibleDC(dc_);
  HGDIOBJ previous = SelectObject(copy, dib);
  // Zoomed, one pixel of the buffer's stands for each of the program's pixels.
  SetStretchBltMode(copy, COLORONCOLOR);
  // What lies outside the buffer stays black.
  BitBlt(copy, 0, 0, rect.w, rect.h, nullptr, 0, 0, BLACKNESS);
  const int x0 = std::max(rect.x, 0);
  const int y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + rect.w, size_.w);
  const int y1 = std::min(rect.y + rect.h, size_.h);
  if (x1 > x0 && y1 > y0) {
    BitBlt(copy, x0 - rect.x, y0 - rect.y, x1 - x0, y1 - y0, dc_, x0, y0, SRCCOPY);
  }
  GdiFlush();
  const auto* pixel = static_cast<const std::uint8_t*>(bits);  // blue, green, red, unused
  for (Rgb& c : out) {
    c = {pixel[2], pixel[1], pixel[0]};
    pixel += 4;
  }
  SelectObject(copy, previous);
  DeleteDC(copy);
  DeleteObject(dib);
  return out;
}

Win32Buffer::~Win32Buffer() {
  std::erase(buffers(), this);
  surface_.detach();
  if (originalBitmap_) SelectObject(dc_, originalBitmap_);
  DeleteDC(dc_);
  DeleteObject(bitmap_);
}

}  // namespace kestravin::platform
