#include "ui/graph_window.h"

#include "report/history_csv.h"
#include "ui/file_output.h"
#include "ui/png_image.h"

namespace kestravin::ui {

namespace {

constexpr platform::Rect kWindowRect{50, 50, 450, 450};
constexpr platform::Rect kOkRect{5, 350, 75, 25};
constexpr platform::Rect kListRect{85, 350, 300, 50};

}  // namespace

GraphWindow::GraphWindow(Shell& shell) : shell_(shell) {}

GraphWindow::~GraphWindow() = default;

bool GraphWindow::create() {
  // Ctrl+S saves the picture, Ctrl+Shift+S the data.
  std::vector<platform::KeyBinding> keys = {{'S', true, false, kSavePictureId},
                                            {'S', true, true, kSaveDataId}};
  window_ = shell_.platform().createWindow({std::string(kGraphClass), "Genetic Graphs",
                                            platform::WindowKind::kCaptionOnly, kWindowRect,
                                            nullptr, this, std::move(keys)});
  if (!window_) return false;
  ok_ = &window_->addButton("Ok", kOkRect, kGraphOkId);
  list_ = &window_->addListBox({kListRect, 0, {}});
  buffer_ = shell_.platform().createBuffer(kGraphBufferSize);
  for (int k = 0; k < kGraphCount; ++k) {
    list_->addRow(graphRowText(k));
    list_->setRowData(k, k);
  }
  list_->selectRow(graphType_);
  return true;
}

void GraphWindow::setFont(const platform::Font& font) {
  buffer_->selectFont(&font);
  ok_->setFont(font);
  list_->setFont(font);
  buffer_->fillBlack(kGraphArea);
}

void GraphWindow::release() {
  buffer_->selectFont(nullptr);
  buffer_.reset();
}

void GraphWindow::open() {
  window_->show();
  drawNow();
}

void GraphWindow::drawNow() {
  if (shell_.released()) return;
  drawGraph(*buffer_, shell_.shownTeam(), shell_.shownHistory(), graphType_);
  window_->copyFrom(*buffer_, kGraphArea, kGraphShownAt);
}

void GraphWindow::onPaint(platform::Surface&) {
  drawNow();
}

void GraphWindow::onControl(int id, platform::ControlEvent event) {
  if (event == platform::ControlEvent::kSelectionChanged) {
    const int row = list_->selectedRow();
    if (row >= 0) graphType_ = list_->rowData(row);
    drawNow();
  } else if (id == kGraphOkId) {
    window_->hide();
    shell_.drawPlayerDetails();
  }
}

std::vector<platform::MenuItem> GraphWindow::contextMenu() {
  return {
      {"Save picture...", kSavePictureId, true, false, false},
      {"Save data...", kSaveDataId, shell_.controller().run() != nullptr, false, false},
  };
}

void GraphWindow::onMenuCommand(int id) {
  if (shell_.released()) return;
  platform::Platform& platform = shell_.platform();
  const Simulation* run = shell_.controller().run();
  if (id == kSavePictureId) {
    // Exactly the pixels of the part of the buffer the window shows.
    saveThroughDialog(
        platform, *window_, {"Save picture", "graph.png", "PNG picture", "png", nullptr}, [this] {
          return encodePng({kGraphArea.w, kGraphArea.h}, buffer_->readPixels(kGraphArea));
        });
  } else if (id == kSaveDataId && run) {
    // Years 0 to the current one, as the simulator's --csv writes them.
    saveThroughDialog(platform, *window_, {"Save data", "history.csv", "CSV table", "csv", nullptr},
                      [run] { return formatHistoryCsv(run->history(), run->stats().year); });
  }
}

}  // namespace kestravin::ui
