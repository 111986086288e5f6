#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/run_controller.h"
#include "control/run_ui.h"
#include "control/speed.h"
#include "report/report_writer.h"
#include "ui/room.h"

namespace kestravin::ui {

class MainWindow;
class PlayerPanel;
class OptionsWindow;
class GraphWindow;
class HelpWindow;
class BestPlayerWindow;
class RunFiles;
class LookMenu;

/// The desktop program's shell: it registers the window classes, creates the windows (each a
/// room of its own), runs the main loop and routes to each window what concerns it. The run
/// controller that the windows drive lives here. Everything runs on the thread that made it.
class Application : public RunUi, private Shell {
 public:
  struct Options {
    std::filesystem::path constantsFile = "consts.txt";
    std::filesystem::path reportFolder = ".";
    RunController::SeedSource seedSource;  // the time of day when empty
    Speed speed = kPassSpeed;              // how fast a started run advances
  };

  Application(platform::Platform& platform, Options options);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// Creates the windows, loads the constants, prepares the first run and shows the main
  /// window. False when the windows could not be made (the user has been told).
  bool start();
  /// One pass of the main loop: the pending events (waiting for one when the run has nothing
  /// to do), then the run controller's idle step. True once the loop is to end.
  bool loopPass();
  /// start(), then the main loop until the main window is closed (by the user, or by the
  /// system asking the program to end). The process exit code.
  int run();

  /// The parameters start-up puts into the option fields instead of the constants file's
  /// (a web page's address gives them); call before start().
  void setStartParams(SimParams params) { startParams_ = std::move(params); }
  /// Reads a constants file into the option fields and starts a new run from them, as Reset
  /// does; a file with problems is not used (the user is told them, the file named
  /// `shownName` when given) and the run goes on.
  void openConstants(const std::filesystem::path& path, const std::string& shownName = {});
  /// Asks where, then writes the option fields as a constants file.
  void saveConstants();
  /// The current run, for what shows it outside the windows (a web page's link to it);
  /// nullptr when there is none.
  const Simulation* currentRun() const { return controller_->run(); }
  /// Calls `watcher` after each drawing of the status panel or the busy indicator, for what
  /// follows the run outside the windows.
  void watchDrawings(std::function<void(Drawing)> watcher) {
    watchers_.push_back(std::move(watcher));
  }
  /// How fast a started run advances (the main window's menu and keys change it too).
  void setSpeed(Speed speed);
  Speed speed() const;
  /// Whether the speed is Fast: the status panel and busy indicator are drawn at most 30
  /// times a second while a run advances, instead of every year.
  bool fast() const { return speed().fast; }
  /// Reports ask the user before they grow past `bytes` (0: never), as in a web page, whose
  /// reports are kept in memory until they are complete.
  void setReportLimit(std::uint64_t bytes) { controller_->setReportLimit(bytes); }

  // The run controller's view of the windows.
  void drawStatusPanel() override;
  void tickBusy() override;
  void resetBusy() override;
  void refreshPlayerList() override;
  void clearPlayerList() override;
  void drawPlayerDetails() override;
  std::optional<RunSetup> readOptionFields() override;
  void hideOptionsWindow() override;
  void repaintStatusArea() override;
  void showMessage(const std::string& text) override;
  void yieldProcessor() override;
  void askReportLimit(const std::string& name, std::uint64_t allowed) override;

 private:
  friend class ApplicationProbe;  // tests and tools look inside through it

  // What the windows share (Shell).
  platform::Platform& platform() override { return platform_; }
  RunController& controller() override { return *controller_; }
  const Team& shownTeam() const override;
  const History& shownHistory() const override;
  bool released() const override { return released_; }
  void showError(const std::string& text) override;
  void drawn(Drawing what) override;
  platform::Window& dialogOwner() override;
  void showParamsInFields(const SimParams& params) override;
  void openOptions() override;
  void openGraphs() override;
  void shutdown() override;
  std::vector<platform::MenuItem> mainMenuExtras() const override;
  std::vector<platform::KeyBinding> mainKeyExtras() const override;
  void onMainMenuExtra(int id) override;

  bool registerClasses();
  bool createWindows();
  /// Every room but the main window's, which holds the others' entries in its menu.
  std::vector<Room*> rooms() const;

  platform::Platform& platform_;
  Options settings_;
  ReportWriter report_;
  std::unique_ptr<RunController> controller_;
  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<PlayerPanel> players_;
  std::unique_ptr<OptionsWindow> options_;
  std::unique_ptr<GraphWindow> graph_;
  std::unique_ptr<HelpWindow> help_;
  std::unique_ptr<BestPlayerWindow> best_;
  std::unique_ptr<RunFiles> runFiles_;
  std::unique_ptr<LookMenu> look_;
  std::unique_ptr<platform::Font> uiFont_;
  std::vector<std::function<void(Drawing)>> watchers_;
  std::optional<SimParams> startParams_;
  bool released_ = false;  // the drawing resources are gone: shutdown has run
};

}  // namespace kestravin::ui
