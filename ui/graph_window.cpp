/*
 * Runs the graph window, which draws one graph of the shown run, the three fitness curves
 * together, or one graph over its kept curves. Every redraw goes through drawNow, which fills the
 * off-screen buffer, copies its graph area into the window and offers a spoken summary. While the
 * window follows an advancing run, onStatusDrawn and afterPass share owed_ and the throttle: a
 * drawing the throttle refuses is marked owed, and a later pass makes it once it is due. create
 * must run first, because the other methods dereference window_, list_ and buffer_.
 */
#include "ui/graph_window.h"

#include <new>

#include "report/history_csv.h"
#include "ui/file_output.h"
#include "ui/png_image.h"

namespace kestravin::ui {

namespace {

constexpr platform::Rect kWindowRect{50, 50, 450, 450};
constexpr platform::Rect kOkRect{5, 350, 75, 25};
constexpr platform::Rect kListRect{85, 350, 300, 50};

constexpr std::string_view kFollowRunText = "Follow the run";
constexpr std::string_view kKeepCurveText = "Keep this curve";
constexpr std::string_view kForgetCurvesText = "Forget kept curves";
constexpr std::string_view kNoMemoryToKeep = "There is not enough memory to keep this curve.";

}  // namespace

GraphWindow::GraphWindow(Shell& shell) : shell_(shell) {}

GraphWindow::~GraphWindow() = default;

// Returns false only when the platform gives no window. Each list row's data is its graph number,
// so onControl reads the graph type from the row's data rather than from its position.
bool GraphWindow::create() {
  // Ctrl+S saves the picture, Ctrl+Shift+S the data; Escape closes the window as Ok does.
  std::vector<platform::KeyBinding> keys = {{'S', true, false, kSavePictureId},
                                            {'S', true, true, kSaveDataId},
                                            {platform::kKeyEscape, false, false, kGraphOkId}};
  window_ = shell_.platform().createWindow({std::string(kGraphClass), "Genetic Graphs",
                                            platform::WindowKind::kCaptionOnly, kWindowRect,
                                            nullptr, this, std::move(keys)});
  if (!window_) return false;
  ok_ = &window_->addButton("Ok", kOkRect, kGraphOkId);
  list_ = &window_->addListBox({kListRect, 0, {}});
  list_->setAccessibleName("Graphs");
  buffer_ = shell_.platform().createBuffer(kGraphBufferSize);
  for (int k = 0; k < kGraphCount; ++k) {
    list_->addRow(graphRowText(k));
    list_->setRowData(k, k);
  }
  // The list starts on graphType_'s row, so it matches the graph drawn first.
  list_->selectRow(graphType_);
  return true;
}

// The graph area is blackened so that nothing drawn in the old font stays in the buffer.
void GraphWindow::setFont(const platform::Font& font) {
  buffer_->selectFont(&font);
  ok_->setFont(font);
  list_->setFont(font);
  buffer_->fillBlack(kGraphArea);
}

// After this buffer_ is null. drawNow and the status handlers return early when shell_.released()
// is true, before they use it.
void GraphWindow::release() {
  buffer_->selectFont(nullptr);
  buffer_.reset();
}

void GraphWindow::open() {
  window_->show();
  window_->activate();
  drawNow();
}

void GraphWindow::drawNow() {
  // owed_ is cleared before the released check, so a pending drawing counts as made even when
  // nothing is drawn.
  owed_ = false;
  if (shell_.released()) return;
  const Team& team = shell_.shownTeam();
  const History& history = shell_.shownHistory();
  // These are the kept curves of the selected graph only; the fitness trio ignores them.
  const std::vector<const KeptCurve*> kept = kept_.of(graphType_);
  if (fitnessTrio_) {
    drawFitnessTrio(*buffer_, team, history);
  } else if (kept.empty()) {
    drawGraph(*buffer_, team, history, graphType_);
  } else {
    drawGraphWithKept(*buffer_, team, history, graphType_, kept, shell_.controller().run());
  }
  window_->copyFrom(*buffer_, kGraphArea, kGraphShownAt);
  spoken_.offer(*window_, advancing(), [&] {
    // The title of each curve shown, with its value in the last year recorded.
    std::string text;
    const std::int32_t year = team.stats.year;
    // For the trio the titles of graphs 0, 7 and 1 are listed in that order; otherwise only the
    // selected graph's title is listed.
    for (int type : fitnessTrio_ ? std::vector<int>{0, 7, 1} : std::vector<int>{graphType_}) {
      if (!text.empty()) text += ", ";
      text += graphTitle(type);
      // A value is added only when the year indexes the history. For example, year 12 with 12
      // entries gives the title alone.
      if (year >= 0 && year < history.size())
        text += ": " + std::to_string(graphEntry(history, type, year));
    }
    return text;
  });
}

bool GraphWindow::advancing() const {
  const RunController& controller = shell_.controller();
  return controller.run() && !controller.paused();
}

// When it cannot draw yet, it sets owed_ for afterPass to settle.
void GraphWindow::onStatusDrawn() {
  if (!following_ || shell_.released() || !window_->visible()) return;
  // A stopped, ended, stepped or reset run is drawn at once, so its last year always shows.
  if (advancing() && !throttle_.due(DrawThrottle::Clock::now())) {
    owed_ = true;
    return;
  }
  drawNow();
}

void GraphWindow::afterPass() {
  if (!owed_) return;
  if (!following_ || shell_.released() || !window_->visible()) {
    owed_ = false;  // drawn afresh when shown again
    return;
  }
  // The throttle is still not due, so owed_ stays set and a later pass tries again.
  if (advancing() && !throttle_.due(DrawThrottle::Clock::now())) return;
  drawNow();
}

// The given surface is unused; the window is filled again from the buffer through drawNow.
void GraphWindow::onPaint(platform::Surface&) {
  drawNow();
}

void GraphWindow::showGraph(int graphType) {
  fitnessTrio_ = false;
  graphType_ = graphType;
  drawNow();
}

// A selection change is handled whatever the id. A cleared selection (row -1) redraws without
// changing the graph.
void GraphWindow::onControl(int id, platform::ControlEvent event) {
  if (event == platform::ControlEvent::kSelectionChanged) {
    const int row = list_->selectedRow();
    if (row >= 0) {
      showGraph(list_->rowData(row));
    } else {
      drawNow();
    }
  } else if (id == kGraphOkId) {
    window_->hide();
    shell_.drawPlayerDetails();
  }
}

std::vector<platform::MenuItem> GraphWindow::contextMenu() {
  const Simulation* run = shell_.controller().run();
  // Keep this curve is enabled only for a run past year 0 with a single graph shown.
  const bool curve = run && run->stats().year > 0 && !fitnessTrio_;
  return {
      {"Save picture...", kSavePictureId, true, false, false},
      {"Save data...", kSaveDataId, run != nullptr, false, false},
      {std::string(kFollowRunText), kFollowRunId, true, true, following_},
      {std::string(kFitnessTrioText), kFitnessTrioId, true, true, fitnessTrio_},
      {std::string(kKeepCurveText), kKeepCurveId, curve, false, false},
      {std::string(kForgetCurvesText), kForgetCurvesId, !kept_.empty(), false, false},
  };
}

// Save data checks for a run here because Ctrl+Shift+S reaches this method without the menu
// enabling it.
void GraphWindow::onMenuCommand(int id) {
  if (shell_.released()) return;
  platform::Platform& platform = shell_.platform();
  const Simulation* run = shell_.controller().run();
  if (id == kGraphOkId) {
    // Escape is bound to kGraphOkId, so it hides the window as the button does.
    onControl(id, platform::ControlEvent::kClicked);
  } else if (id == kSavePictureId) {
    // Exactly the pixels of the part of the buffer the window shows.
    saveThroughDialog(
        platform, *window_, {"Save picture", "graph.png", "PNG picture", "png", nullptr}, [this] {
          return encodePng({kGraphArea.w, kGraphArea.h}, buffer_->readPixels(kGraphArea));
        });
  } else if (id == kFollowRunId) {
    following_ = !following_;
    if (following_ && window_->visible()) drawNow();
    // Turning following on draws at once, and turning it off drops any pending drawing.
    owed_ = false;
  } else if (id == kFitnessTrioId) {
    fitnessTrio_ = !fitnessTrio_;
    // No row stays selected under the three curves, so that any row picked goes back.
    list_->selectRow(fitnessTrio_ ? -1 : graphType_);
    drawNow();
  } else if (id == kKeepCurveId && run && !fitnessTrio_) {
    try {
      kept_.keep(*run, graphType_);
    } catch (const std::bad_alloc&) {
      shell_.showError(std::string(kNoMemoryToKeep));  // the kept curves stay as they were
    }
    // The window is redrawn whether the keep succeeded or not.
    drawNow();
  } else if (id == kForgetCurvesId) {
    kept_.forget();
    drawNow();
  } else if (id == kSaveDataId && run) {
    // Years 0 to the current one, as the simulator's --csv writes them.
    saveThroughDialog(platform, *window_, {"Save data", "history.csv", "CSV table", "csv", nullptr},
                      [run] { return formatHistoryCsv(run->history(), run->stats().year); });
  }
}

}  // namespace kestravin::ui
