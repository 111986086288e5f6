/*
 * Builds the main window's zoom and high-contrast entries from the platform's current look and
 * applies the one chosen. Each zoom is matched to a position in platform::kZooms; zoom in and zoom
 * out move one position and stop at the ends. After each change, choose hands the look to the
 * platform only when it differs, and it always shows a note naming the result.
 */
#include "ui/look_menu.h"

#include <iterator>

namespace kestravin::ui {

namespace {

constexpr std::string_view kHighContrastText = "High contrast";

// The position of a zoom among the choices; the nearest below when it is none of them.
std::size_t zoomIndex(double zoom) {
  // Stays 0 when no choice is at or below the zoom. The 1e-9 lets a value just under a choice, by
  // a rounding error, match it.
  std::size_t at = 0;
  for (std::size_t k = 0; k < std::size(platform::kZooms); ++k) {
    if (platform::kZooms[k] <= zoom + 1e-9) at = k;
  }
  return at;
}

}  // namespace

std::optional<double> parseZoom(std::string_view text) {
  for (const double zoom : platform::kZooms) {
    // Written as the user would: 1, 1.5, 2, and also 1.0, 2.0.
    const int tenths = static_cast<int>(zoom * 10 + 0.5);
    const std::string whole = std::to_string(tenths / 10);
    const std::string tenth = whole + "." + std::to_string(tenths % 10);
    if (text == tenth || (tenths % 10 == 0 && text == whole)) return zoom;
  }
  return std::nullopt;
}

std::string zoomName(double zoom) {
  return "Zoom " + std::to_string(static_cast<int>(zoom * 100 + 0.5)) + "%";
}

std::vector<platform::MenuItem> LookMenu::mainMenuEntries() const {
  const platform::Look look = shell_.platform().look();
  std::vector<platform::MenuItem> entries;
  for (std::size_t k = 0; k < std::size(platform::kZooms); ++k) {
    const double zoom = platform::kZooms[k];
    // The checked entry is the one zoomIndex picks, so exactly one zoom is checked even when the
    // look's zoom is none of the choices.
    entries.push_back({zoomName(zoom), kFirstZoomId + static_cast<int>(k), true, true,
                       zoomIndex(look.zoom) == k});
  }
  const std::size_t at = zoomIndex(look.zoom);
  // Zoom in is disabled at the last choice and zoom out at the first, matching the clamps in
  // onMainMenu.
  entries.push_back({"Zoom in", kZoomInId, at + 1 < std::size(platform::kZooms), false, false});
  entries.push_back({"Zoom out", kZoomOutId, at > 0, false, false});
  entries.push_back(
      {std::string(kHighContrastText), kHighContrastId, true, true, look.highContrast});
  return entries;
}

std::vector<platform::KeyBinding> LookMenu::mainKeys() const {
  // Ctrl with '+' is Ctrl+= on keyboards whose '+' needs Shift.
  return {{'+', true, false, kZoomInId}, {'-', true, false, kZoomOutId}};
}

void LookMenu::onMainMenu(int id) {
  if (shell_.released()) return;
  platform::Look look = shell_.platform().look();
  const std::size_t at = zoomIndex(look.zoom);
  const std::size_t count = std::size(platform::kZooms);
  // Ids from kFirstZoomId onward select kZooms by offset from it.
  if (id >= kFirstZoomId && id < kFirstZoomId + static_cast<int>(count)) {
    look.zoom = platform::kZooms[static_cast<std::size_t>(id - kFirstZoomId)];
  } else if (id == kZoomInId) {
    look.zoom = platform::kZooms[at + 1 < count ? at + 1 : at];
  } else if (id == kZoomOutId) {
    look.zoom = platform::kZooms[at > 0 ? at - 1 : 0];
  } else if (id == kHighContrastId) {
    look.highContrast = !look.highContrast;
    choose(look, std::string(kHighContrastText) + (look.highContrast ? ": on" : ": off"));
    return;
  } else {
    // Ids that belong to no entry here return without a note.
    return;
  }
  choose(look, zoomName(look.zoom));
}

void LookMenu::choose(const platform::Look& look, const std::string& note) {
  // The note is shown even when the look is unchanged, for example on Ctrl+= at the largest zoom.
  if (!(look == shell_.platform().look())) {
    // Every window is laid out and invalidated anew: each room draws itself again as it does
    // when uncovered.
    shell_.platform().setLook(look);
  }
  shell_.platform().showNote(shell_.dialogOwner(), note);
}

}  // namespace kestravin::ui
