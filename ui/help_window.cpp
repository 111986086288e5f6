/*
 * Builds the help window: a list filled once at creation with the wrapped help lines, plus a Close
 * button. The main menu's Help entry or F1 shows the window, and Close or Escape hides it.
 */
#include "ui/help_window.h"

#include <string>

#include "ui/help_text.h"

namespace kestravin::ui {

namespace {

constexpr platform::Rect kWindowRect{525, 20, 560, 525};
constexpr platform::Rect kTextRect{5, 5, 540, 440};
constexpr platform::Rect kCloseRect{5, 455, 75, 25};
// What a line of the list holds in the program's font, with room for its scroll bar.
constexpr std::size_t kLineWidth = 58;

}  // namespace

HelpWindow::HelpWindow(Shell& shell) : shell_(shell) {}

HelpWindow::~HelpWindow() = default;

bool HelpWindow::create() {
  window_ = shell_.platform().createWindow({std::string(kHelpClass),
                                            "Kestravin help",
                                            platform::WindowKind::kCaptionOnly,
                                            kWindowRect,
                                            nullptr,
                                            this,
                                            {{platform::kKeyEscape, false, false, kHelpCloseId}}});
  // Without a window no controls are added, and create reports failure.
  if (!window_) return false;
  text_ = &window_->addListBox({kTextRect, 0, {}});
  text_->setAccessibleName("Help text");
  close_ = &window_->addButton("Close", kCloseRect, kHelpCloseId);
  const std::vector<std::string> lines = helpLines(kLineWidth);
  // The callback sets row k's text from lines[k] and returns k.
  text_->setRows(lines.size(), [&lines](std::size_t k, std::string& text) {
    text = lines[k];
    return static_cast<std::int32_t>(k);
  });
  return true;
}

void HelpWindow::setFont(const platform::Font& font) {
  text_->setFont(font);
  close_->setFont(font);
}

std::vector<platform::MenuItem> HelpWindow::mainMenuEntries() const {
  return {{"Help", kHelpId, true, false, false}};
}

std::vector<platform::KeyBinding> HelpWindow::mainKeys() const {
  return {{platform::kKeyF1, false, false, kHelpId}};
}

void HelpWindow::onMainMenu(int id) {
  if (id == kHelpId) open();
}

void HelpWindow::open() {
  window_->show();
  window_->activate();
}

void HelpWindow::onControl(int id, platform::ControlEvent event) {
  // Escape is bound to kHelpCloseId, and onMenuCommand forwards it as a click, so Escape hides the
  // window as Close does.
  if (id == kHelpCloseId && event == platform::ControlEvent::kClicked) window_->hide();
}

}  // namespace kestravin::ui
