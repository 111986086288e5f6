#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/geometry.h"

// Fonts and the surfaces the windows and panels draw on: a window's own, or an off-screen
// buffer.
namespace kestravin::platform {

/// A font description: face name and character cell height in pixels. TrueType is preferred.
struct FontDesc {
  std::string face;
  int cellHeight = 0;
};

/// A font made from a FontDesc by the backend; owned by its creator.
class Font {
 public:
  virtual ~Font() = default;
};

/// Somewhere to draw: a window's own surface or an off-screen buffer. Text is always drawn
/// with a transparent background; lines are solid and one pixel wide.
class Surface {
 public:
  virtual ~Surface() = default;

  /// Fills the rectangle with black.
  virtual void fillBlack(const Rect& rect) = 0;
  /// The colour of the text drawn from now on.
  virtual void setTextColor(Rgb color) = 0;
  /// The font of the text drawn from now on; nullptr for the backend's default. The font
  /// must outlive its use here.
  virtual void selectFont(const Font* font) = 0;
  /// The colour of the lines drawn from now on.
  virtual void setPen(Rgb color) = 0;
  /// Moves the current position.
  virtual void moveTo(Point to) = 0;
  /// Draws from the current position up to, but not including, `to`; `to` becomes current.
  virtual void lineTo(Point to) = 0;
  /// Draws a text with its top-left corner at `at`.
  virtual void drawText(Point at, std::string_view text) = 0;
};

/// An off-screen picture of a fixed size, black when created.
class Buffer : public Surface {
 public:
  /// The size the buffer was made with.
  virtual Size size() const = 0;
  /// The colours of a rectangle of the buffer, row by row from the top; black outside it.
  virtual std::vector<Rgb> readPixels(const Rect& rect) const = 0;
};

}  // namespace kestravin::platform
