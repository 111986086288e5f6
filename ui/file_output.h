#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/platform/platform.h"

namespace kestravin::ui {

/// Writes `bytes` as the file at `path`, replacing it whole or not at all: they go into a new
/// file beside it, which then takes its name. On failure (false, with `error` a sentence for
/// the user) any file that was there is as it was, and nothing is left behind.
bool writeFileWhole(const std::string& path, std::string_view bytes, std::string& error);

/// Asks the user where to save through the system's dialog, owned by `owner`, and writes the
/// bytes that `make` gives there whole. A failure is shown in a box; a cancel does nothing.
void saveThroughDialog(platform::Platform& platform, platform::Window& owner,
                       const platform::FileDialogDesc& request,
                       const std::function<std::string()>& make);

}  // namespace kestravin::ui
