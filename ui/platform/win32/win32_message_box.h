#pragma once

#include <string>

// Message boxes that never grow past the screen.
namespace kestravin::platform {

/// A modal box without owner with the text, the caption and OK (and Cancel with `okCancel`);
/// true when OK was chosen. A text that fits the screen shows in the system's own box; a
/// longer one scrolls in a box of the screen's height, its buttons below it in view.
bool showMessageBox(const std::string& text, const std::string& caption, bool okCancel);

}  // namespace kestravin::platform
