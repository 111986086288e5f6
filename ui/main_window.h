#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "control/speed.h"
#include "ui/draw_throttle.h"
#include "ui/room.h"
#include "ui/spoken_text.h"
#include "ui/status_panel.h"

namespace kestravin::ui {

inline constexpr std::string_view kMainClass = "MAINCLASS";
/// The busy indicator's class.
inline constexpr std::string_view kStatusClass = "STATUSCLASS";

/// Control ids of the main window.
inline constexpr int kStartStopId = 100;
inline constexpr int kResetId = 101;
inline constexpr int kOptionsId = 103;
inline constexpr int kStepId = 104;
inline constexpr int kGraphsId = 105;

/// Ids of the main window's context-menu entries and keys. The buttons' ids stay below 200.
inline constexpr int kCopySeedId = 200;
inline constexpr int kResetWithSeedId = 201;
inline constexpr int kFastId = 202;
inline constexpr int kSlowerId = 203;
inline constexpr int kFasterId = 204;
/// The speeds of the ladder but Fast, which has its own entry, in order.
inline constexpr int kFirstSpeedId = 220;

/// Drawings of the status panel and busy indicator a second while Fast is on.
inline constexpr int kFastDrawingsPerSecond = 30;

/// The main window: its five buttons, the status panel, the busy indicator, and its context
/// menu and keys (the run's seed, the speed). The player list and details that it holds belong to
/// their own room.
class MainWindow : public Room, private platform::WindowHandler {
 public:
  explicit MainWindow(Shell& shell);
  ~MainWindow() override;

  bool create() override;
  void setFont(const platform::Font& font) override;
  void release() override;

  platform::Window& window() { return *main_; }

  /// Draws the status panel, unless Fast spares this year's drawing.
  void drawStatusPanel();
  /// Draws the status panel whatever Fast says.
  void paintStatusPanel();
  /// Moves the busy indicator one step and draws it, unless Fast spares it.
  void tickBusy();
  void resetBusy() { ui::resetBusy(busyState_); }
  /// Erases the status area and has it repainted, which asks for a status redraw.
  void repaintStatusArea();
  /// A modal error box, the status panel drawn complete behind it.
  void showError(const std::string& text);

  /// How fast a running run advances. Fast: the status panel and busy indicator are drawn at
  /// most 30 times a second while a run advances, and the zero-time sleeps between the phases
  /// of a year are left out. The user is shown a change with `announce`.
  void setSpeed(Speed speed, bool announce = false);
  Speed speed() const { return speed_; }
  bool fast() const { return speed_.fast; }
  /// Whether Fast left the last year's status panel undrawn (the loop must not wait then).
  bool drawingOwed() const override { return statusSkipped_; }
  /// After a pass of the main loop: a run that Fast left undrawn shows its last year once it
  /// stops.
  void afterPass() override;

 private:
  friend class ApplicationProbe;
  class BusyHandler;

  // The window's events.
  void onPaint(platform::Surface& surface) override;
  void onControl(int id, platform::ControlEvent event) override;
  void onDestroy() override;
  std::vector<platform::MenuItem> contextMenu() override;
  void onMenuCommand(int id) override;

  /// Whether a run is advancing (Fast then spares drawings).
  bool advancing() const;

  Shell& shell_;
  std::unique_ptr<BusyHandler> busyHandler_;
  std::unique_ptr<platform::Window> main_;
  std::unique_ptr<platform::Window> busy_;
  std::vector<std::pair<int, platform::Button*>> buttons_;
  std::unique_ptr<platform::Buffer> statusBuffer_;
  std::unique_ptr<platform::Buffer> busyBuffer_;
  BusyState busyState_;
  Speed speed_ = kPassSpeed;
  Speed beforeFast_ = kPassSpeed;  // what F goes back to
  DrawThrottle statusThrottle_{kFastDrawingsPerSecond};
  DrawThrottle busyThrottle_{kFastDrawingsPerSecond};
  bool statusSkipped_ = false;  // Fast left the last year's status panel undrawn
  Announcer spoken_;            // the status panel as text, for assistive technology
  bool inMessage_ = false;      // a message box is up: the main loop's idle step does not run
};

}  // namespace kestravin::ui
