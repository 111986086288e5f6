#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "ui/draw_throttle.h"
#include "ui/platform/platform.h"

// What a panel shows, as text for assistive technology (Window::announce): the texts drawn,
// taken from the same drawing code that paints them.
namespace kestravin::ui {

/// A surface that keeps only the texts drawn on it, read as lines from top to bottom, the
/// texts at one height joined from left to right.
class TextSurface : public platform::Surface {
 public:
  void fillBlack(const platform::Rect&) override {}
  void setTextColor(platform::Rgb) override {}
  void selectFont(const platform::Font*) override {}
  void setPen(platform::Rgb) override {}
  void moveTo(platform::Point) override {}
  void lineTo(platform::Point) override {}
  void drawText(platform::Point at, std::string_view text) override;
  /// The texts drawn so far, a line per height.
  std::string text() const;

 private:
  std::map<std::pair<int, int>, std::string> texts_;  // by (y, x)
};

/// Gives a window's texts to assistive technology at most once a second while the run
/// advances, and at once otherwise; a text held back is owed until the run stops.
class Announcer {
 public:
  /// Announces the text that `text` makes, if due.
  void offer(platform::Window& window, bool advancing, const std::function<std::string()>& text);
  /// Whether a text was held back.
  bool owed() const { return owed_; }

 private:
  DrawThrottle throttle_{1};
  bool owed_ = false;
};

}  // namespace kestravin::ui
