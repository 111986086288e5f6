/*
 * Keeps each drawn text keyed by (y, x), so the map's order reads them top to bottom and left to
 * right, and joins them into one string. Announcer passes such a string to the window's announce,
 * holding it back while the run advances until its throttle is due.
 */
#include "ui/spoken_text.h"

namespace kestravin::ui {

void TextSurface::drawText(platform::Point at, std::string_view text) {
  if (!text.empty()) texts_[{at.y, at.x}] = std::string(text);
}

std::string TextSurface::text() const {
  std::string out;
  int y = 0;
  bool first = true;
  for (const auto& [at, text] : texts_) {
    // A text at the same height as the previous one follows it after a space, and a new height
    // starts a line; e.g. (0,5) "A", (0,100) "B", (15,5) "C" gives "A B\nC".
    if (!first) out += at.first == y ? ' ' : '\n';
    first = false;
    y = at.first;
    out += text;
  }
  return out;
}

void Announcer::offer(platform::Window& window, bool advancing,
                      const std::function<std::string()>& text) {
  // Stopped, the text is said at once (and the next second starts afresh).
  if (advancing && !throttle_.due(DrawThrottle::Clock::now())) {
    owed_ = true;
    return;
  }
  if (!advancing) throttle_ = DrawThrottle(1);
  owed_ = false;
  window.announce(text());
}

}  // namespace kestravin::ui
