/*
 * Keeps the player list in the main window and, under it, a child panel that shows the selected
 * player's details. The details are drawn into an off-screen buffer and copied onto the panel,
 * both when the panel paints and when drawDetails is called, and the same drawing is made as text
 * for the announcer. Each method that reads the list returns at once after the shell is released,
 * since release drops the buffer.
 */
#include "ui/player_panel.h"

namespace kestravin::ui {

namespace {

constexpr platform::Rect kListRect{5, 220, 400, 100};
constexpr platform::Rect kPanelRect{5, 330, 400, 150};

}  // namespace

PlayerPanel::PlayerPanel(Shell& shell, platform::Window& mainWindow)
    : shell_(shell), mainWindow_(mainWindow) {}

bool PlayerPanel::create() {
  list_ = &mainWindow_.addListBox({kListRect, kPlayerListId, {kFitColumn, kChromoColumn}});
  list_->setAccessibleName("Players");
  panel_ = shell_.platform().createWindow({std::string(kPlayerClass),
                                           "",
                                           platform::WindowKind::kChild,
                                           kPanelRect,
                                           &mainWindow_,
                                           this,
                                           {}});
  buffer_ = shell_.platform().createBuffer({kPlayerArea.w, kPlayerArea.h});
  // Success rests on the panel window alone.
  return panel_ != nullptr;
}

void PlayerPanel::setFont(const platform::Font& font) {
  buffer_->selectFont(&font);
  list_->setFont(font);
  // The player area is cleared to black once the new font is selected.
  buffer_->fillBlack(kPlayerArea);
}

void PlayerPanel::release() {
  buffer_->selectFont(nullptr);
  buffer_.reset();
}

void PlayerPanel::onPaint(platform::Surface&) {
  drawDetails();
}

void PlayerPanel::refreshList() {
  if (shell_.released()) return;
  refreshPlayerList(*list_, shell_.shownTeam());
}

void PlayerPanel::clearList() {
  if (shell_.released()) return;
  list_->clear();
}

void PlayerPanel::drawDetails() {
  if (shell_.released()) return;
  // With no row selected, the details are drawn as an empty panel.
  const std::optional<std::int32_t> selected = selectedPlayerId(*list_);
  drawPlayerDetails(*buffer_, shell_.shownTeam(), selected);
  panel_->copyFrom(*buffer_, kPlayerArea, {0, 0});
  const RunController& controller = shell_.controller();
  // The second argument is true while a run exists and is not paused, the case in which details
  // are held back; the text is built from the same team and selection as the picture.
  spoken_.offer(*panel_, controller.run() && !controller.paused(), [&] {
    TextSurface details;
    drawPlayerDetails(details, shell_.shownTeam(), selected);
    return details.text();
  });
}

void PlayerPanel::afterPass() {
  const RunController& controller = shell_.controller();
  // Redraws only when the announcer still owes text and the run has stopped or paused, so the
  // held-back details are offered at last.
  if (spoken_.owed() && !(controller.run() && !controller.paused())) drawDetails();
}

}  // namespace kestravin::ui
