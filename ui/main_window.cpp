/*
 * Builds the main window and drives its drawing and commands. create makes the main window with
 * its keys and five buttons, then a child window for the busy indicator. setFont and release use
 * the windows and buffers that create makes, so they must follow a successful create. The status
 * panel and busy indicator are drawn into off-screen buffers and then copied onto their windows.
 * While Fast is on and a run advances, throttles spare drawings, and afterPass repays a spared
 * status panel once the run stops. Button clicks and context-menu commands go to the shell's run
 * controller.
 */
#include "ui/main_window.h"

#include "engine/simulation.h"

namespace kestravin::ui {

namespace {

using platform::Rect;
using platform::WindowKind;

// A button's caption, its rectangle on the main window, and the control id that onControl switches
// on.
struct ButtonInfo {
  std::string_view text;
  Rect rect;
  int id;
};

// create makes the buttons in this order and keeps each id with its button in buttons_.
constexpr ButtonInfo kButtons[] = {
    {"Start/Stop", {5, 130, 100, 25}, kStartStopId}, {"Reset", {110, 130, 100, 25}, kResetId},
    {"Options", {350, 130, 100, 25}, kOptionsId},    {"Step", {5, 160, 100, 25}, kStepId},
    {"Graphs", {350, 160, 100, 25}, kGraphsId},
};

constexpr Rect kMainRect{0, 0, 500, 525};
constexpr Rect kBusyRect{350, 190, 170, 17};

}  // namespace

// The busy indicator is a child window of its own, repainted by a tick.
class MainWindow::BusyHandler : public platform::WindowHandler {
 public:
  explicit BusyHandler(MainWindow& owner) : owner_(owner) {}
  // The surface handed in is not used: tickBusy draws into busyBuffer_ and copies that onto busy_.
  void onPaint(platform::Surface&) override { owner_.tickBusy(); }

 private:
  MainWindow& owner_;
};

// busyHandler_ must exist before create, which gives its pointer to the child window as that
// window's handler.
MainWindow::MainWindow(Shell& shell)
    : shell_(shell), busyHandler_(std::make_unique<BusyHandler>(*this)) {}

MainWindow::~MainWindow() = default;

bool MainWindow::create() {
  // F toggles Fast; - and + step down and up the speeds.
  std::vector<platform::KeyBinding> keys = {
      {'F', false, false, kFastId}, {'-', false, false, kSlowerId}, {'+', false, false, kFasterId}};
  for (const platform::KeyBinding& key : shell_.mainKeyExtras()) keys.push_back(key);
  main_ = shell_.platform().createWindow({std::string(kMainClass), "Kestravin", WindowKind::kMain,
                                          kMainRect, nullptr, this, std::move(keys)});
  if (!main_) return false;
  for (const ButtonInfo& b : kButtons) {
    buttons_.emplace_back(b.id, &main_->addButton(b.text, b.rect, b.id));
  }
  busy_ = shell_.platform().createWindow({std::string(kStatusClass),
                                          "",
                                          WindowKind::kChild,
                                          kBusyRect,
                                          main_.get(),
                                          busyHandler_.get(),
                                          {}});
  // The buffers are made even when the busy window failed; only busy_ decides the result.
  statusBuffer_ = shell_.platform().createBuffer({kStatusArea.w, kStatusArea.h});
  busyBuffer_ = shell_.platform().createBuffer({kBusyArea.w, kBusyArea.h});
  return busy_ != nullptr;
}

void MainWindow::setFont(const platform::Font& font) {
  main_->surface().selectFont(&font);
  statusBuffer_->selectFont(&font);
  busyBuffer_->selectFont(&font);
  for (const auto& [id, button] : buttons_) button->setFont(font);
  // Whatever the first run's preparation drew before the font came is cleared.
  statusBuffer_->fillBlack(kStatusArea);
}

// Fonts are deselected before the buffers are dropped. Afterwards the buffers are null, and the
// drawing methods check shell_.released() before touching them.
void MainWindow::release() {
  statusBuffer_->selectFont(nullptr);
  busyBuffer_->selectFont(nullptr);
  main_->surface().selectFont(nullptr);
  statusBuffer_.reset();
  busyBuffer_.reset();
}

void MainWindow::onPaint(platform::Surface&) {
  // While a message box is up the idle step does not run: the panel is drawn at once.
  if (inMessage_) {
    paintStatusPanel();
  } else {
    shell_.controller().requestStatusRedraw();
  }
}

void MainWindow::onControl(int id, platform::ControlEvent event) {
  // A selection change is taken as coming from the player list, whatever control id it carries.
  if (event == platform::ControlEvent::kSelectionChanged) {
    shell_.drawPlayerDetails();  // the user picked a row of the player list
    return;
  }
  RunController& controller = shell_.controller();
  switch (id) {
    case kStartStopId:
      controller.toggleRun();
      break;
    case kResetId:
      controller.requestReset();
      break;
    case kOptionsId:
      shell_.openOptions();
      break;
    case kGraphsId:
      shell_.openGraphs();
      break;
    case kStepId:
      controller.requestStep();
      break;
    default:
      break;
  }
}

void MainWindow::onDestroy() {
  shell_.shutdown();
}

// The seed entries are enabled only while a run exists. Slower is disabled at the ladder's first
// speed, and Faster while Fast is on. The last flag is true for the entry matching speed_.
std::vector<platform::MenuItem> MainWindow::contextMenu() {
  const Simulation* run = shell_.controller().run();
  const std::string seedText = run ? "Seed of this run: " + std::to_string(run->seed()) + " (copy)"
                                   : "Seed of this run: none";
  std::vector<platform::MenuItem> menu = {
      {seedText, kCopySeedId, run != nullptr, false, false},
      {"Reset with this seed", kResetWithSeedId, run != nullptr, false, false},
      {"Fast", kFastId, true, true, speed_.fast},
      {"Slower", kSlowerId, !(speed_ == kSpeedLadder.front()), false, false},
      {"Faster", kFasterId, !speed_.fast, false, false},
  };
  // There is one entry for each ladder speed but the last, which is Fast: a ladder of four speeds
  // gives ids 220, 221 and 222.
  for (std::size_t k = 0; k + 1 < kSpeedLadder.size(); ++k) {
    const Speed s = kSpeedLadder[k];
    menu.push_back(
        {"Speed: " + speedName(s), kFirstSpeedId + static_cast<int>(k), true, true, speed_ == s});
  }
  for (platform::MenuItem& item : shell_.mainMenuExtras()) menu.push_back(std::move(item));
  return menu;
}

void MainWindow::onMenuCommand(int id) {
  if (shell_.released()) return;
  const Simulation* run = shell_.controller().run();
  switch (id) {
    case kCopySeedId:
      if (run) shell_.platform().copyText(std::to_string(run->seed()));
      break;
    case kResetWithSeedId:
      if (run) shell_.controller().requestReset(run->seed());
      break;
    case kFastId:
      // F and the Fast entry toggle. Leaving Fast returns to beforeFast_, the last non-Fast speed
      // that setSpeed was given.
      setSpeed(speed_.fast ? beforeFast_ : kFastSpeed, true);
      break;
    case kSlowerId:
    case kFasterId:
      setSpeed(nextSpeed(speed_, id == kFasterId), true);
      break;
    default:
      // This is the same id range that the menu loop made, from kFirstSpeedId to kFirstSpeedId +
      // size − 2; any other id belongs to the shell.
      if (id >= kFirstSpeedId && id < kFirstSpeedId + static_cast<int>(kSpeedLadder.size()) - 1) {
        setSpeed(kSpeedLadder[static_cast<std::size_t>(id - kFirstSpeedId)], true);
      } else {
        shell_.onMainMenuExtra(id);
      }
      break;
  }
}

void MainWindow::setSpeed(Speed speed, bool announce) {
  // Only non-Fast speeds are remembered, so turning Fast off never lands on Fast again.
  if (!speed.fast) beforeFast_ = speed;
  speed_ = speed;
  shell_.controller().setPace(speed.yearsPerSecond);
  if (announce && !shell_.released()) {
    shell_.platform().showNote(*main_, "Speed: " + speedName(speed));
  }
}

bool MainWindow::advancing() const {
  const RunController& controller = shell_.controller();
  return controller.run() && !controller.paused();
}

void MainWindow::drawStatusPanel() {
  // The throttle is asked only under Fast with an advancing run; in every other case the panel is
  // drawn each time. The flag set on a skip is what drawingOwed reports.
  if (speed_.fast && advancing() && !statusThrottle_.due(DrawThrottle::Clock::now())) {
    statusSkipped_ = true;
    return;
  }
  paintStatusPanel();
}

void MainWindow::paintStatusPanel() {
  // The flag is cleared first, so the owed drawing counts as repaid even when release stops the
  // paint.
  statusSkipped_ = false;
  if (shell_.released()) return;
  const RunController& controller = shell_.controller();
  const bool finished = controller.finished();
  if (finished) shell_.refreshPlayerList();  // a finished run shows its final players
  const Simulation* run = controller.run();
  // The run's end is shown only once the run has finished; without a run, the start year given is
  // 0.
  const RunEnd end = finished && run ? run->end() : RunEnd::kNone;
  const std::int32_t startYear = run ? run->params().startYear : 0;
  ui::drawStatusPanel(*statusBuffer_, main_->surface(), shell_.shownTeam(), startYear, end);
  main_->copyFrom(*statusBuffer_, kStatusArea, {0, 0});
  // The panel is drawn a second time into text-only surfaces, so the spoken text matches what is
  // shown.
  spoken_.offer(*main_, advancing(), [&] {
    TextSurface panel;
    TextSurface headings;
    ui::drawStatusPanel(panel, headings, shell_.shownTeam(), startYear, end);
    return panel.text();
  });
  shell_.drawn(Drawing::kStatusPanel);
}

void MainWindow::afterPass() {
  // While a run advances, the throttled drawing goes on. Once it stops, a skipped panel or text
  // the announcer still owes is drawn once.
  if ((statusSkipped_ || spoken_.owed()) && !advancing()) paintStatusPanel();
}

void MainWindow::tickBusy() {
  if (shell_.released()) return;
  // Fast spares the indicator too; it moves on only when drawn.
  if (speed_.fast && advancing() && !busyThrottle_.due(DrawThrottle::Clock::now())) return;
  // busyThrottle_ is separate from statusThrottle_, so sparing one drawing does not spare the
  // other.
  advanceBusy(busyState_);
  drawBusy(*busyBuffer_, busyState_);
  busy_->copyFrom(*busyBuffer_, kBusyArea, {0, 0});
  shell_.drawn(Drawing::kBusyIndicator);
}

void MainWindow::repaintStatusArea() {
  if (shell_.released()) return;
  // Painting now reaches onPaint, which either asks the controller for a redraw or, under a
  // message box, draws the panel itself.
  main_->invalidate(kStatusArea);
  main_->paintNow();
}

void MainWindow::showError(const std::string& text) {
  // The panel stands complete behind the box, and is drawn again if the box uncovers it.
  if (!shell_.released() && main_->visible()) paintStatusPanel();
  // inMessage_ holds only while the modal box is up, so paints during that time draw the panel
  // directly.
  inMessage_ = true;
  shell_.platform().messageBox(text, std::string(kErrorCaption));
  inMessage_ = false;
}

}  // namespace kestravin::ui
