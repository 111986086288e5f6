#pragma once

#include <string>

#include "ui/platform/platform.h"
#include "ui/platform/win32/win32_util.h"

namespace kestravin::platform {

/// The native Windows backend on user32 and gdi32. Only one may exist at a time, on the
/// thread that runs the program's windows.
PlatformResult makeWin32Platform();

/// Shows a note near the top-left corner of the window `owner` for a moment, without taking
/// the focus: Platform::showNote, for the backend's own parts.
void showWin32Note(HWND owner, const std::string& text);

/// The text of the note last shown (showNote), for the tests.
const std::string& win32LastNote();

}  // namespace kestravin::platform
