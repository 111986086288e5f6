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

}  // namespace

QtFont::QtFont(const FontSpec& desc) : font_(installedFace(desc.face)) {
  // Without antialiasing every text pixel is exactly the text colour, and text drawn again
  // in place (the column headings) stays as it was. A character the font lacks is drawn as
  // its box, not taken from another font: that would depend on the fonts installed.
  // The glyphs are fitted to the pixel rows alone, whatever hinting the system's font
  // settings ask for, as the page's glyph atlas was drawn.
  font_.setHintingPreference(QFont::PreferVerticalHinting);
  font_.setStyleHint(
      QFont::SansSerif,
      QFont::StyleStrategy(QFont::PreferOutline | QFont::NoAntialias | QFont::NoFontMerging));
  // Each character advances by its own width, as Windows' text output does: no pair of
  // characters is moved closer together.
  font_.setKerning(false);
  // The description gives the character cell height; Qt sizes fonts by the em. Take the
  // largest pixel size whose cell (ascent + descent) still fits the requested height.
  int pixels = std::max(desc.cellHeight, 1);
  font_.setPixelSize(pixels);
  while (pixels > 1 && QFontMetrics(font_).height() > desc.cellHeight) {
    font_.setPixelSize(--pixels);
  }
}

const QFont* qtFont(const Font* font) {
  return font ? &static_cast<const QtFont*>(font)->font() : nullptr;
}

ImageSurface::ImageSurface(Size size)
    : image_(std::max(size.w, 1), std::max(size.h, 1), QImage::Format_RGB32) {
  image_.fill(QColor(Qt::black));
}

ImageSurface::~ImageSurface() {
  endPainter();
}

void ImageSurface::fillBlack(const Rect& rect) {
  endPainter();
  const QRect r = toQt(rect).intersected(image_.rect());
  if (r.isEmpty()) return;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(line + r.left(), line + r.right() + 1, qRgb(0, 0, 0));
  }
  changed(r);
}

void ImageSurface::setTextColor(Rgb color) {
  textColor_ = color;
  if (painter_) painter_->setPen(toQt(color));
}

void ImageSurface::selectFont(const Font* font) {
  font_ = qtFont(font) ? *qtFont(font) : QFont();
  metrics_.emplace(font_);
  if (painter_) painter_->setFont(font_);
}

void ImageSurface::setPen(Rgb color) {
  pen_ = qRgb(color.r, color.g, color.b);
}

void ImageSurface::lineTo(Point to) {
  endPainter();
  const QRect touched(QPoint(std::min(position_.x, to.x), std::min(position_.y, to.y)),
                      QPoint(std::max(position_.x, to.x), std::max(position_.y, to.y)));
  forEachLinePixel(position_, to, [this](int x, int y) {
    if (image_.rect().contains(x, y)) reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = pen_;
  });
  position_ = to;
  changed(touched.intersected(image_.rect()));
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
  painter_->drawText(QPoint(at.x, at.y + metrics_->ascent()), s);
  changed(QRect(at.x, at.y, metrics_->horizontalAdvance(s) + 2, metrics_->height())
              .intersected(image_.rect()));
}

std::vector<Rgb> ImageSurface::readPixels(const Rect& rect) const {
  const QImage& pixels = image();
  std::vector<Rgb> out(static_cast<std::size_t>(std::max(rect.w, 0)) *
                       static_cast<std::size_t>(std::max(rect.h, 0)));
  auto at = out.begin();
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    for (int x = rect.x; x < rect.x + rect.w; ++x, ++at) {
      if (pixels.rect().contains(x, y)) *at = fromQRgb(pixels.pixel(x, y));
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
  QRect s = toQt(part).intersected(src.rect());
  QRect d(QPoint(to.x + s.x() - part.x, to.y + s.y() - part.y), s.size());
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
