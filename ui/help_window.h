#pragma once

#include <memory>
#include <string_view>

#include "ui/room.h"

namespace kestravin::ui {

inline constexpr std::string_view kHelpClass = "HELPCLASS";
/// Id of the main window's menu entry and key (F1) that open the help window.
inline constexpr int kHelpId = 300;
/// Control id of the help window's Close button.
inline constexpr int kHelpCloseId = 301;

/// The help window: what the program shows and what its parameters mean, for students, in a
/// list the user scrolls; F1 and the main window's menu open it.
class HelpWindow : public Room, private platform::WindowHandler {
 public:
  explicit HelpWindow(Shell& shell);
  ~HelpWindow() override;

  bool create() override;
  void setFont(const platform::Font& font) override;
  void release() override {}

  std::vector<platform::MenuItem> mainMenuEntries() const override;
  std::vector<platform::KeyBinding> mainKeys() const override;
  void onMainMenu(int id) override;

  /// Shows the window in front.
  void open();

 private:
  friend class ApplicationProbe;

  void onControl(int id, platform::ControlEvent event) override;
  void onMenuCommand(int id) override { onControl(id, platform::ControlEvent::kClicked); }

  Shell& shell_;
  std::unique_ptr<platform::Window> window_;
  platform::ListBox* text_ = nullptr;
  platform::Button* close_ = nullptr;
};

}  // namespace kestravin::ui
