#pragma once

#include "ui/room.h"

namespace kestravin::ui {

/// Ids of the main window's entries that save the current run to a run file and open one.
inline constexpr int kSaveRunId = 320;
inline constexpr int kOpenRunId = 321;

/// Runs saved and opened again: a teacher saves a moment worth showing and opens it later; the
/// run comes back paused, every window shows it, and Step and Start/Stop go on exactly as the
/// saved run would have. A room without a window of its own: its entries are in the main
/// window's menu.
class RunFiles : public Room {
 public:
  explicit RunFiles(Shell& shell) : shell_(shell) {}

  bool create() override { return true; }
  void setFont(const platform::Font&) override {}
  void release() override {}

  std::vector<platform::MenuItem> mainMenuEntries() const override;
  void onMainMenu(int id) override;

 private:
  void save();
  void open();

  Shell& shell_;
};

}  // namespace kestravin::ui
