#pragma once

#include <memory>
#include <string_view>

#include "ui/player_view.h"
#include "ui/room.h"
#include "ui/spoken_text.h"

namespace kestravin::ui {

inline constexpr std::string_view kPlayerClass = "PLAYERCLASS";
/// Control id of the player list.
inline constexpr int kPlayerListId = 160;

/// The list of the living players, in the main window, and the details panel of the one
/// selected, a child window under it.
class PlayerPanel : public Room, private platform::WindowHandler {
 public:
  /// The list and the panel are made in `mainWindow`.
  PlayerPanel(Shell& shell, platform::Window& mainWindow);

  bool create() override;
  void setFont(const platform::Font& font) override;
  void release() override;

  /// Rebuilds the list from the team on show, no row selected.
  void refreshList();
  void clearList();
  /// Draws the selected player's details, or an empty panel.
  void drawDetails();
  /// Details held back from assistive technology while the run advanced are given once it stops.
  void afterPass() override;

 private:
  friend class ApplicationProbe;

  void onPaint(platform::Surface& surface) override;

  Shell& shell_;
  platform::Window& mainWindow_;
  platform::ListBox* list_ = nullptr;
  std::unique_ptr<platform::Window> panel_;
  std::unique_ptr<platform::Buffer> buffer_;
  Announcer spoken_;  // the selected player's details, for assistive technology
};

}  // namespace kestravin::ui
