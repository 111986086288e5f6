#pragma once

#include <stdexcept>
#include <string>

#include "ui/application.h"
#include "ui/best_player_window.h"
#include "ui/graph_window.h"
#include "ui/help_window.h"
#include "ui/main_window.h"
#include "ui/options_window.h"
#include "ui/player_panel.h"

namespace kestravin::ui {

/// A look inside a running Application for tests and measuring tools: its run controller,
/// windows, controls, buffers and state, and how often the panels have really been drawn.
/// The program itself never includes this header.
class ApplicationProbe {
 public:
  explicit ApplicationProbe(Application& app) : app_(app) {
    app_.watchDrawings([this](Drawing what) {
      ++(what == Drawing::kStatusPanel ? panelDrawings_ : busyDrawings_);
    });
  }

  RunController& controller() { return *app_.controller_; }
  platform::Window& mainWindow() { return *app_.main_->main_; }
  platform::Window& optionsWindow() { return *app_.options_->window_; }
  platform::Window& graphWindow() { return *app_.graph_->window_; }
  platform::Window& playerPanel() { return *app_.players_->panel_; }
  platform::Window& helpWindow() { return *app_.help_->window_; }
  platform::Window& bestWindow() { return *app_.best_->window_; }
  const platform::Buffer* bestBuffer() const { return app_.best_->buffer_.get(); }
  platform::Buffer* bestBuffer() { return app_.best_->buffer_.get(); }
  platform::ListBox& helpText() { return *app_.help_->text_; }
  platform::Window& busyIndicator() { return *app_.main_->busy_; }
  platform::ListBox& playerList() { return *app_.players_->list_; }
  platform::ListBox& graphList() { return *app_.graph_->list_; }
  /// The main window's button of the given control id; throws for an unknown id.
  platform::Button& mainButton(int id) {
    for (const auto& [buttonId, button] : app_.main_->buttons_) {
      if (buttonId == id && button) return *button;
    }
    throw std::invalid_argument("no main window button has id " + std::to_string(id));
  }
  platform::Button& graphOkButton() { return *app_.graph_->ok_; }
  OptionControls& optionControls() { return *app_.options_->controls_; }
  /// The buffers; null before start-up and after shutdown.
  const platform::Buffer* statusBuffer() const { return app_.main_->statusBuffer_.get(); }
  const platform::Buffer* playerBuffer() const {
    return app_.players_ ? app_.players_->buffer_.get() : nullptr;
  }
  const platform::Buffer* graphBuffer() const { return app_.graph_->buffer_.get(); }
  const BusyState& busyState() const { return app_.main_->busyState_; }
  /// The graph shown in the graph window (0..7).
  int graphType() const { return app_.graph_->graphType_; }
  /// Whether the graph window shows Max, Avg and Min Fitness instead of graphType().
  bool fitnessTrio() const { return app_.graph_->fitnessTrio_; }
  /// The curves the graph window keeps of earlier runs.
  const KeptCurves& keptCurves() const { return app_.graph_->kept_; }
  /// True once the drawing resources are gone: shutdown has run.
  bool shutDown() const { return app_.released_; }
  /// How often the status panel and the busy indicator have really been drawn.
  int panelDrawings() const { return panelDrawings_; }
  int busyDrawings() const { return busyDrawings_; }

 private:
  Application& app_;
  int panelDrawings_ = 0;
  int busyDrawings_ = 0;
};

}  // namespace kestravin::ui
