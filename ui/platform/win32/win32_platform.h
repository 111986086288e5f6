#pragma once

#include <string>

#include "ui/platform/platform.h"

namespace kestravin::platform {

/// The native Windows backend on user32 and gdi32. Only one may exist at a time, on the
/// thread that runs the program's windows.
PlatformResult makeWin32Platform();

/// The text of the note last shown (showNote), for the tests.
const std::string& win32LastNote();

}  // namespace kestravin::platform
