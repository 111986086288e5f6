/*
 * Shows the current best chromosome against the fitness string, the run's best player and a curve
 * of player diversity. onMainMenu opens the window and draws it afresh; status redraws and paint
 * requests draw again without that. Each draw renders into an off-screen buffer, then copies it to
 * the window. seed_, measuredYear_ and samples_ carry the measures from one draw to the next, so
 * the meter can follow a run.
 */
#include "ui/best_player_window.h"

#include <new>
#include <string>

namespace kestravin::ui {

namespace {

// Beside the main window, so that both are seen at once.
constexpr platform::Rect kWindowRect{505, 0, 530, 454};
constexpr platform::Point kShownAt{5, 5};
constexpr platform::Rect kCloseRect{5, 389, 75, 25};

}  // namespace

BestPlayerWindow::BestPlayerWindow(Shell& shell) : shell_(shell) {}

BestPlayerWindow::~BestPlayerWindow() = default;

bool BestPlayerWindow::create() {
  window_ = shell_.platform().createWindow({std::string(kBestClass),
                                            "Best player",
                                            platform::WindowKind::kCaptionOnly,
                                            kWindowRect,
                                            nullptr,
                                            this,
                                            {{platform::kKeyEscape, false, false, kBestCloseId}}});
  if (!window_) return false;
  // The window owns the button; close_ only points at it, and setFont needs create to have
  // succeeded.
  close_ = &window_->addButton("Close", kCloseRect, kBestCloseId);
  buffer_ = shell_.platform().createBuffer({kBestArea.w, kBestArea.h});
  return true;
}

void BestPlayerWindow::setFont(const platform::Font& font) {
  buffer_->selectFont(&font);
  close_->setFont(font);
}

void BestPlayerWindow::release() {
  // The buffer stops using the font before it is freed; any later draw returns early on the null
  // buffer.
  buffer_->selectFont(nullptr);
  buffer_.reset();
}

std::vector<platform::MenuItem> BestPlayerWindow::mainMenuEntries() const {
  return {{"Best player", kBestPlayerId, true, false, false}};
}

std::vector<platform::KeyBinding> BestPlayerWindow::mainKeys() const {
  return {{'B', false, false, kBestPlayerId}};
}

void BestPlayerWindow::onMainMenu(int id) {
  if (id == kBestPlayerId) open();
}

void BestPlayerWindow::open() {
  window_->show();
  window_->activate();
  draw(true);
}

void BestPlayerWindow::onStatusDrawn() {
  if (window_ && window_->visible()) draw(false);
}

void BestPlayerWindow::onPaint(platform::Surface&) {
  draw(false);
}

void BestPlayerWindow::onControl(int id, platform::ControlEvent event) {
  if (id == kBestCloseId && event == platform::ControlEvent::kClicked) window_->hide();
}

void BestPlayerWindow::draw(bool afresh) {
  if (shell_.released() || !buffer_) return;
  const Simulation* run = shell_.controller().run();
  const Team& team = shell_.shownTeam();
  if (run) {
    const std::int32_t year = run->stats().year;
    // Another run, or the same one from an earlier year (a reset with its seed): start again.
    const bool sameRun = run->seed() == seed_ && year >= measuredYear_ && measuredYear_ >= 0;
    if (!sameRun) samples_.clear();
    // A redraw within the same year measures nothing again: with the seed unchanged, measuredYear_
    // 40, year 40 and afresh false, only the stored figures are drawn.
    if (!sameRun || afresh || year != measuredYear_) {
      try {
        diversity_ = sameRun && !afresh ? meter_.follow(team) : meter_.measure(team);
        // Only a newer year adds a sample, so measuring afresh twice at year 40 leaves a single
        // point for 40.
        if (samples_.empty() || samples_.back().year < year) {
          samples_.push_back({year, diversity_.diversity});
        }
      } catch (const std::bad_alloc&) {
        diversity_ = {};  // too little memory to measure: the figures show none
      }
      seed_ = run->seed();
      measuredYear_ = year;
    }
  } else {
    // measuredYear_ of -1 makes the next run's first draw count as another run.
    diversity_ = {};
    samples_.clear();
    measuredYear_ = -1;
  }
  drawBestPlayer(*buffer_, {&team, run ? &run->bestEver() : nullptr, diversity_, &samples_});
  window_->copyFrom(*buffer_, kBestArea, kShownAt);
}

}  // namespace kestravin::ui
