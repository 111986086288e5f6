#pragma once

#include "ui/platform/win32/win32_util.h"

namespace kestravin::platform {

/// Frames the control that has the keyboard focus with a yellow frame two pixels wide, clear
/// on the program's black windows, made of four thin windows beside it; moves the frame when
/// the focus has moved. Called after each message the loop dispatches.
void markFocus();

/// Tab and Shift+Tab in one of the program's windows: the focus goes to the next (previous)
/// shown button, field or list of that window, in the order they are stacked in (reading
/// order: Win32Window::orderControls). True when the message was such a key.
bool moveFocusOnTab(const MSG& msg);

}  // namespace kestravin::platform
