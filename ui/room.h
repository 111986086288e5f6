#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "control/run_controller.h"
#include "engine/history.h"
#include "engine/team.h"
#include "ui/platform/platform.h"
#include "ui/text_format.h"

namespace kestravin::ui {

/// The drawings of the main window that others may follow.
enum class Drawing { kStatusPanel, kBusyIndicator };

/// What the windows of the program share, kept by the application shell: the toolkit, the run
/// they show and drive, and the doors from one window to another.
class Shell {
 public:
  virtual ~Shell() = default;

  virtual platform::Platform& platform() = 0;
  virtual RunController& controller() = 0;
  /// The team on show: the current run's, or an empty one when there is no run.
  virtual const Team& shownTeam() const = 0;
  /// The current run's history, or an empty one.
  virtual const History& shownHistory() const = 0;
  /// True once shutdown has run: the drawing resources are gone and nothing is drawn.
  virtual bool released() const = 0;
  /// A modal box with the caption "Error!!!", the status panel drawn complete behind it.
  virtual void showError(const std::string& text) = 0;

  /// The main window has just drawn `what`; the other rooms follow the status panel.
  virtual void drawn(Drawing what) = 0;
  /// The window that dialogs of the main window's menu belong to: the main window.
  virtual platform::Window& dialogOwner() = 0;
  /// Puts the parameters into the option fields, as the next reset will read them.
  virtual void showParamsInFields(const SimParams& params) = 0;
  /// Shows the options window (Options).
  virtual void openOptions() = 0;
  /// Shows the graph window (Graphs).
  virtual void openGraphs() = 0;
  /// Draws the selected player's details again.
  virtual void drawPlayerDetails() = 0;
  /// Rebuilds the player list from the team on show.
  virtual void refreshPlayerList() = 0;
  /// The main window is being destroyed: ends the run, releases every room, ends the loop.
  virtual void shutdown() = 0;
  /// The entries other windows add to the main window's context menu, and the one that
  /// hears the entry `id` when it is chosen.
  virtual std::vector<platform::MenuItem> mainMenuExtras() const = 0;
  virtual std::vector<platform::KeyBinding> mainKeyExtras() const = 0;
  virtual void onMainMenuExtra(int id) = 0;
};

/// One window of the program and everything it does: its drawing, its handlers, its menu
/// entries, keys and exports. The shell creates it and routes to it what concerns it.
class Room {
 public:
  virtual ~Room() = default;

  /// Creates the room's windows and controls (top-level ones hidden); false when one could
  /// not be made.
  virtual bool create() = 0;
  /// Gives the program's font to the room's surfaces and controls.
  virtual void setFont(const platform::Font& font) = 0;
  /// Takes the font out of the room's surfaces and lets its buffers go, at shutdown.
  virtual void release() = 0;

  /// Entries the room adds to the main window's context menu (ids of the room's own, 300 and
  /// up), and the keys of the main window that choose them.
  virtual std::vector<platform::MenuItem> mainMenuEntries() const { return {}; }
  virtual std::vector<platform::KeyBinding> mainKeys() const { return {}; }
  /// One of the room's main-menu entries or keys was chosen.
  virtual void onMainMenu(int id) { (void)id; }
  /// The status panel has just been drawn: the run moved on, stopped, ended or was reset.
  virtual void onStatusDrawn() {}
  /// Whether the room has left a drawing for later (the main loop must not wait then).
  virtual bool drawingOwed() const { return false; }
  /// After each pass of the main loop: the room may make the drawing it owes.
  virtual void afterPass() {}
};

}  // namespace kestravin::ui
