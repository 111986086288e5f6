#include "ui/application.h"

#include <chrono>

#include "ui/best_player_window.h"
#include "ui/graph_window.h"
#include "ui/help_window.h"
#include "ui/look_menu.h"
#include "ui/main_window.h"
#include "ui/options_window.h"
#include "ui/player_panel.h"
#include "ui/run_files.h"

namespace kestravin::ui {

namespace {

struct ClassInfo {
  std::string_view name;
  std::string_view failure;
};

// Registered in this order; the texts are the program's own, shared by some classes.
constexpr ClassInfo kClasses[] = {
    {kMainClass, "Error registering main window class!"},
    {kOptionsClass, "Error registering option window class!"},
    {kPlayerClass, "Error registering main window class!"},
    {kGraphClass, "Error registering option window class!"},
    {kStatusClass, "Error registering option window class!"},
    {kHelpClass, "Error registering help window class!"},
    {kBestClass, "Error registering best player window class!"},
};

constexpr std::string_view kNoWindowsMessage =
    "Kestravin cannot start: its windows could not be created.";
constexpr std::string_view kReportLimitCaption = "Kestravin";

const platform::FontDesc kUiFont{"Arial", 17};

// How long Fast simulates between two looks at the user's events.
constexpr std::chrono::milliseconds kFastSlice{8};

}  // namespace

Application::Application(platform::Platform& platform, Options options)
    : platform_(platform), settings_(std::move(options)), report_(settings_.reportFolder) {
  controller_ = std::make_unique<RunController>(*this, report_, settings_.seedSource);
  main_ = std::make_unique<MainWindow>(static_cast<Shell&>(*this));
  options_ = std::make_unique<OptionsWindow>(static_cast<Shell&>(*this));
  graph_ = std::make_unique<GraphWindow>(static_cast<Shell&>(*this));
  help_ = std::make_unique<HelpWindow>(static_cast<Shell&>(*this));
  best_ = std::make_unique<BestPlayerWindow>(static_cast<Shell&>(*this));
  runFiles_ = std::make_unique<RunFiles>(static_cast<Shell&>(*this));
  look_ = std::make_unique<LookMenu>(static_cast<Shell&>(*this));
}

Application::~Application() {
  // Whoever watched the drawings may be gone already.
  watchers_.clear();
  // A program torn down without its main window being closed still completes its report.
  if (!released_) controller_->shutdown();
}

std::vector<Room*> Application::rooms() const {
  return {players_.get(),  options_.get(), graph_.get(), best_.get(),
          runFiles_.get(), help_.get(),    look_.get()};
}

bool Application::registerClasses() {
  bool all = true;
  for (const ClassInfo& info : kClasses) {
    if (!platform_.registerClass(std::string(info.name))) {
      platform_.messageBox(std::string(info.failure), std::string(kErrorCaption));
      all = false;
    }
  }
  return all;
}

bool Application::createWindows() {
  if (!main_->create()) return false;
  players_ = std::make_unique<PlayerPanel>(static_cast<Shell&>(*this), main_->window());
  for (Room* room : rooms()) {
    if (!room->create()) return false;
  }
  return true;
}

bool Application::start() {
  const bool registered = registerClasses();
  if (!createWindows() || !registered) {
    platform_.messageBox(std::string(kNoWindowsMessage), std::string(kErrorCaption));
    released_ = true;
    return false;
  }

  options_->load(settings_.constantsFile, startParams_);
  controller_->prepareFirstRun();
  main_->setSpeed(settings_.speed);

  uiFont_ = platform_.createFont(kUiFont);
  main_->setFont(*uiFont_);
  for (Room* room : rooms()) room->setFont(*uiFont_);

  drawStatusPanel();
  tickBusy();
  refreshPlayerList();

  main_->window().invalidate(kStatusArea);
  main_->window().show();
  // A termination signal or Ctrl+C ends the program as closing the main window does.
  platform_.closeOnTermination(main_->window());
  return true;
}

bool Application::loopPass() {
  // With nothing to simulate, announce or redraw, wait for the next event instead of
  // polling, and for a paced run's next year on a timer; while a run advances, or a window
  // owes a drawing, never wait.
  bool owed = main_->drawingOwed();
  for (const Room* room : rooms()) owed = owed || room->drawingOwed();
  // The next year's time is read before the work is: a year that falls due between the two
  // readings is then pending work, where the other way round it was neither pending nor
  // timed, and the pass waited for an event that never came (the page stopped the run).
  const auto due = controller_->nextYearDue();
  const bool wait = !controller_->hasPendingWork() && !owed;
  if (wait && due) platform_.wakeAt(*due);
  const bool quit = platform_.processEvents(wait);
  controller_->idleStep();
  if (main_->fast()) {
    // Fast: years follow one another for a slice of time before events are looked at again,
    // since looking costs more than a year of a small team; the windows still answer at once.
    const auto until = std::chrono::steady_clock::now() + kFastSlice;
    while (!released_ && controller_->run() && !controller_->paused() &&
           controller_->hasPendingWork() && std::chrono::steady_clock::now() < until) {
      controller_->idleStep();
    }
  }
  if (!released_) main_->afterPass();
  if (!released_) {
    for (Room* room : rooms()) room->afterPass();
  }
  return quit;
}

void Application::openConstants(const std::filesystem::path& path, const std::string& shownName) {
  if (released_) return;
  if (options_->openConstants(path, shownName)) controller_->requestReset();
}

void Application::saveConstants() {
  if (!released_) options_->saveConstants();
}

int Application::run() {
  if (!start()) return 1;
  while (!loopPass()) {
  }
  return 0;
}

void Application::setSpeed(Speed speed) {
  main_->setSpeed(speed);
}

Speed Application::speed() const {
  return main_->speed();
}

void Application::shutdown() {
  if (released_) return;
  controller_->shutdown();
  // The font goes out of every surface before it is deleted.
  for (Room* room : rooms()) room->release();
  main_->release();
  uiFont_.reset();
  released_ = true;
  platform_.postQuit();
}

const Team& Application::shownTeam() const {
  static const Team kNoTeam;
  const Simulation* run = controller_->run();
  return run ? run->team() : kNoTeam;
}

const History& Application::shownHistory() const {
  static const History kNoHistory;
  const Simulation* run = controller_->run();
  return run ? run->history() : kNoHistory;
}

void Application::drawn(Drawing what) {
  if (what == Drawing::kStatusPanel) {
    for (Room* room : rooms()) room->onStatusDrawn();
  }
  for (const auto& watcher : watchers_) watcher(what);
}

platform::Window& Application::dialogOwner() {
  return main_->window();
}

void Application::showParamsInFields(const SimParams& params) {
  options_->showParams(params);
}

void Application::openOptions() {
  drawPlayerDetails();
  options_->open();
}

void Application::openGraphs() {
  drawPlayerDetails();
  graph_->open();
}

std::vector<platform::MenuItem> Application::mainMenuExtras() const {
  std::vector<platform::MenuItem> entries;
  for (const Room* room : rooms()) {
    for (platform::MenuItem& item : room->mainMenuEntries()) entries.push_back(std::move(item));
  }
  return entries;
}

std::vector<platform::KeyBinding> Application::mainKeyExtras() const {
  // Asked before the other rooms exist: the rooms that add keys are made before the main window.
  std::vector<platform::KeyBinding> keys;
  for (const Room* room : rooms()) {
    if (!room) continue;
    for (const platform::KeyBinding& key : room->mainKeys()) keys.push_back(key);
  }
  return keys;
}

void Application::onMainMenuExtra(int id) {
  for (Room* room : rooms()) {
    for (const platform::MenuItem& item : room->mainMenuEntries()) {
      if (item.id == id) return room->onMainMenu(id);
    }
    for (const platform::KeyBinding& key : room->mainKeys()) {
      if (key.id == id) return room->onMainMenu(id);
    }
  }
}

void Application::drawStatusPanel() {
  main_->drawStatusPanel();
}

void Application::tickBusy() {
  main_->tickBusy();
}

void Application::resetBusy() {
  main_->resetBusy();
}

void Application::refreshPlayerList() {
  players_->refreshList();
}

void Application::clearPlayerList() {
  players_->clearList();
}

void Application::drawPlayerDetails() {
  players_->drawDetails();
}

std::optional<RunSetup> Application::readOptionFields() {
  return options_->readFields();
}

void Application::hideOptionsWindow() {
  options_->hide();
}

void Application::repaintStatusArea() {
  main_->repaintStatusArea();
}

void Application::showMessage(const std::string& text) {
  main_->showError(text);
}

void Application::showError(const std::string& text) {
  main_->showError(text);
}

void Application::yieldProcessor() {
  // Fast spares the five zero-time sleeps of a year too: they cost more than the year.
  if (main_->fast()) return;
  platform_.yield();
}

void Application::askReportLimit(const std::string& name, std::uint64_t allowed) {
  // Sizes rounded up, in kB below a megabyte.
  const auto megabytes = [](std::uint64_t bytes) {
    if (bytes < (1u << 20)) return std::to_string((bytes + 1023) >> 10) + " kB";
    return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
  };
  const std::string text = "The report " + name + " would pass " + megabytes(allowed) +
                           " with this year.\nOK: write it on, up to " +
                           megabytes(controller_->reportLimit()) +
                           " more.\nCancel: end the report with the year before; the run pauses.";
  platform_.askOkCancel(text, std::string(kReportLimitCaption),
                        [this](bool ok) { controller_->answerReportLimit(ok); });
}

}  // namespace kestravin::ui
