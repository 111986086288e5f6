#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/diversity.h"
#include "ui/best_player_view.h"
#include "ui/room.h"

namespace kestravin::ui {

inline constexpr std::string_view kBestClass = "BESTCLASS";
/// Id of the main window's menu entry and key (B) that open the best player window.
inline constexpr int kBestPlayerId = 310;
/// Control id of its Close button.
inline constexpr int kBestCloseId = 311;

/// The best player window: the current best chromosome set against the fitness string, the
/// best player of the whole run, and how alike the players are, redrawn with the status panel.
class BestPlayerWindow : public Room, private platform::WindowHandler {
 public:
  explicit BestPlayerWindow(Shell& shell);
  ~BestPlayerWindow() override;

  bool create() override;
  void setFont(const platform::Font& font) override;
  void release() override;

  std::vector<platform::MenuItem> mainMenuEntries() const override;
  std::vector<platform::KeyBinding> mainKeys() const override;
  void onMainMenu(int id) override;
  void onStatusDrawn() override;

  /// Shows the window in front, drawn.
  void open();

 private:
  friend class ApplicationProbe;

  void onPaint(platform::Surface& surface) override;
  void onControl(int id, platform::ControlEvent event) override;
  void onMenuCommand(int id) override { onControl(id, platform::ControlEvent::kClicked); }
  /// Measures the players again (from the last measure while the same run goes on) and
  /// draws; `afresh` when the window has not followed the run.
  void draw(bool afresh);

  Shell& shell_;
  std::unique_ptr<platform::Window> window_;
  platform::Button* close_ = nullptr;
  std::unique_ptr<platform::Buffer> buffer_;
  DiversityMeter meter_;
  Diversity diversity_;
  std::vector<DiversitySample> samples_;
  std::uint32_t seed_ = 0;          // the run measured last
  std::int32_t measuredYear_ = -1;  // its year then; -1 for none
};

}  // namespace kestravin::ui
