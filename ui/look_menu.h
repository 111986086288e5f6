#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/room.h"

namespace kestravin::ui {

/// Ids of the main window's entries and keys for the look of the windows.
inline constexpr int kFirstZoomId = 340;  // one entry each of platform::kZooms, in order
inline constexpr int kZoomInId = 344;
inline constexpr int kZoomOutId = 345;
inline constexpr int kHighContrastId = 346;

/// A zoom as the user writes it (1, 1.5 or 2, as on the command line and in a page's address);
/// nullopt for anything else.
std::optional<double> parseZoom(std::string_view text);
/// How a zoom is named in the menu: "Zoom 150%".
std::string zoomName(double zoom);
/// What the user is told when parseZoom refuses a zoom.
inline constexpr std::string_view kZoomChoices = "the zoom is 1, 1.5 or 2";

/// The main window's entries and keys that choose the look every window is drawn in: a zoom
/// of 100%, 150% or 200% (Ctrl+= and Ctrl+- step through them) and high contrast. The
/// platform holds the look and draws in it; nothing is kept between starts.
class LookMenu : public Room {
 public:
  explicit LookMenu(Shell& shell) : shell_(shell) {}

  bool create() override { return true; }
  void setFont(const platform::Font&) override {}
  void release() override {}

  std::vector<platform::MenuItem> mainMenuEntries() const override;
  std::vector<platform::KeyBinding> mainKeys() const override;
  void onMainMenu(int id) override;

 private:
  void choose(const platform::Look& look, const std::string& note);

  Shell& shell_;
};

}  // namespace kestravin::ui
