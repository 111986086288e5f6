#include "ui/platform/qt/qt_surface.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ui/platform/qt/qt_convert.h"

namespace kestravin::platform {

namespace {

// The program's own font file: beside the program, or where it is installed.
constexpr char kFontFile[] = "kestravin-sans.ttf";
constexpr char kFontMissing[] =
    "kestravin: the font file %s was not found beside the program or in %s, or could not be "
    "read; its text is drawn in the system's Arial or Liberation Sans, which may differ from "
    "machine to machine.\n";

// The family of the program's own font, loaded once; empty when it cannot be loaded.
const QString& shippedFamily() {
  static const QString family = [] {
    const QString folder = QCoreApplication::applicationDirPath();
    const QString installed =
        QFileInfo(folder + QStringLiteral("/" KESTRAVIN_FONT_FROM_PROGRAM)).absoluteFilePath();
    for (const QString& place : {folder, installed}) {
      const QString path = place + QLatin1Char('/') + QLatin1String(kFontFile);
      if (!QFileInfo::exists(path)) continue;
      const QStringList families =
          QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(path));
      if (!families.isEmpty()) return families.front();
    }
    std::fprintf(stderr, kFontMissing, kFontFile, qPrintable(installed));
    return QString();
  }();
  return family;
}

// Arial is the program's font: its own file, whose metrics are Arial's. Without it, Arial's
// metrics where Arial itself is not installed: asked for by name, as whichever font the
// system would put in Arial's place depends on what else is installed.
QString installedFace(std::string_view face) {
  const QString family = toQt(face);
  if (family != QStringLiteral("Arial")) return family;
  if (!shippedFamily().isEmpty()) return shippedFamily();
  if (!QFontDatabase::hasFamily(family) &&
      QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"))) {
    return QStringLiteral("Liberation Sans");
  }
  return family;
}

Look& lookNow() {
  static Look look;
  return look;
}

std::vector<ImageSurface*>& surfaces() {
  static std::vector<ImageSurface*> alive;
  return alive;
}

}  // namespace

const Look& qtLook() {
  return lookNow();
}

void setQtLook(const Look& look) {
  lookNow() = look;
}

QtFont::QtFont(const FontDesc& desc) : desc_(desc) {}

const QFont& QtFont::at(double zoom) const {
  const int cell = std::max(zoomed(desc_.cellHeight, zoom), 1);
  if (const auto found = made_.find(cell); found != made_.end()) return found->second;
  QFont font(installedFace(desc_.face));
  // Without antialiasing every text pixel is exactly the text colour, and text drawn again
  // in place (the column headings) stays as it was. A character the font lacks is drawn as
  // its box, not taken from another font: that would depend on the fonts installed.
  // The glyphs are fitted to the pixel rows alone, whatever hinting the system's font
  // settings ask for, as the page's glyph atlas was drawn.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  font.setStyleHint(
      QFont::SansSerif,
      QFont::StyleStrategy(QFont::PreferOutline | QFont::NoAntialias | QFont::NoFontMerging));
  // Each character advances by its own width, as Windows' text output does: no pair of
  // characters is moved closer together.
  font.setKerning(false);
  // The description gives the character cell height; Qt sizes fonts by the em. Take the
  // largest pixel size whose cell (ascent + descent) still fits the requested height.
  int pixels = cell;
  font.setPixelSize(pixels);
  while (pixels > 1 && QFontMetrics(font).height() > cell) font.setPixelSize(--pixels);
  return made_.emplace(cell, font).first->second;
}

const QFont* qtFont(const Font* font) {
  return font ? &static_cast<const QtFont*>(font)->font() : nullptr;
}

ImageSurface::ImageSurface(Size size)
    : size_{std::max(size.w, 1), std::max(size.h, 1)}, zoom_(qtLook().zoom) {
  const Size drawn = zoomed(size_, zoom_);
  image_ = QImage(drawn.w, drawn.h, QImage::Format_RGB32);
  image_.fill(QColor(Qt::black));
  surfaces().push_back(this);
}

ImageSurface::~ImageSurface() {
  endPainter();
  std::erase(surfaces(), this);
}

const std::vector<ImageSurface*>& ImageSurface::all() {
  return surfaces();
}

void ImageSurface::rezoom(double zoom) {
  endPainter();
  zoom_ = zoom;
  const Size drawn = zoomed(size_, zoom_);
  image_ = QImage(drawn.w, drawn.h, QImage::Format_RGB32);
  image_.fill(QColor(Qt::black));
  if (fontSource_) font_ = fontSource_->at(zoom_);
  metrics_.emplace(font_);
  changed(image_.rect());
}

void ImageSurface::fillBlack(const Rect& rect) {
  endPainter();
  const QRect r = toQt(zoomed(rect, zoom_)).intersected(image_.rect());
  if (r.isEmpty()) return;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(line + r.left(), line + r.right() + 1, qRgb(0, 0, 0));
  }
  changed(r);
}

void ImageSurface::setTextColor(Rgb color) {
  textColor_ = shownColor(color, qtLook());
  if (painter_) painter_->setPen(toQt(textColor_));
}

void ImageSurface::selectFont(const Font* font) {
  fontSource_ = static_cast<const QtFont*>(font);
  font_ = fontSource_ ? fontSource_->at(zoom_) : QFont();
  metrics_.emplace(font_);
  if (painter_) painter_->setFont(font_);
}

void ImageSurface::setPen(Rgb color) {
  const Rgb shown = shownColor(color, qtLook());
  pen_ = qRgb(shown.r, shown.g, shown.b);
}

void ImageSurface::lineTo(Point to) {
  endPainter();
  // Zoomed, each pixel of the line is a square as wide as the zoom.
  const Point from = zoomed(position_, zoom_);
  const Point end = zoomed(to, zoom_);
  const int width = lineWidth(zoom_);
  const QRect touched(
      QPoint(std::min(from.x, end.x), std::min(from.y, end.y)),
      QPoint(std::max(from.x, end.x) + width - 1, std::max(from.y, end.y) + width - 1));
  const QRect inside = image_.rect();
  forEachLinePixel(from, end, [&](int x, int y) {
    for (int dy = 0; dy < width; ++dy) {
      for (int dx = 0; dx < width; ++dx) {
        if (inside.contains(x + dx, y + dy)) {
          reinterpret_cast<QRgb*>(image_.scanLine(y + dy))[x + dx] = pen_;
        }
      }
    }
  });
  position_ = to;
  changed(touched.intersected(inside));
}

void ImageSurface::drawText(Point at, std::string_view text) {
  if (text.empty()) return;
  if (!painter_) {
    painter_.emplace(&image_);
    painter_->setFont(font_);
    painter_->setPen(toQt(textColor_));
  }
  if (!metrics_) metrics_.emplace(font_);
  const QString s = toQt(text);
  const Point p = zoomed(at, zoom_);
  painter_->drawText(QPoint(p.x, p.y + metrics_->ascent()), s);
  changed(QRect(p.x, p.y, metrics_->horizontalAdvance(s) + 2, metrics_->height())
              .intersected(image_.rect()));
}

std::vector<Rgb> ImageSurface::readPixels(const Rect& rect) const {
  const QImage& pixels = image();
  std::vector<Rgb> out(static_cast<std::size_t>(std::max(rect.w, 0)) *
                       static_cast<std::size_t>(std::max(rect.h, 0)));
  auto at = out.begin();
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    for (int x = rect.x; x < rect.x + rect.w; ++x, ++at) {
      const Point p = zoomed(Point{x, y}, zoom_);
      if (pixels.rect().contains(p.x, p.y)) *at = fromQRgb(pixels.pixel(p.x, p.y));
    }
  }
  return out;
}

const QImage& ImageSurface::image() const {
  endPainter();
  return image_;
}

void ImageSurface::blit(const ImageSurface& from, const Rect& part, Point to) {
  endPainter();
  const QImage& src = from.image();
  const Rect zoomedPart = zoomed(part, zoom_);
  const Point zoomedTo = zoomed(to, zoom_);
  QRect s = toQt(zoomedPart).intersected(src.rect());
  QRect d(QPoint(zoomedTo.x + s.x() - zoomedPart.x, zoomedTo.y + s.y() - zoomedPart.y), s.size());
  const QRect clipped = d.intersected(image_.rect());
  s.translate(clipped.topLeft() - d.topLeft());
  s.setSize(clipped.size());
  if (clipped.isEmpty()) return;
  for (int row = 0; row < clipped.height(); ++row) {
    const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(s.top() + row)) + s.left();
    auto* out = reinterpret_cast<QRgb*>(image_.scanLine(clipped.top() + row)) + clipped.left();
    std::copy(in, in + clipped.width(), out);
  }
  changed(clipped);
}

}  // namespace kestravin::platform
