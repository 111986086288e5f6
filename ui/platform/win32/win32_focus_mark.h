#pragma once

namespace kestravin::platform {

/// Frames the control that has the keyboard focus with a yellow frame two pixels wide, clear
/// on the program's black windows, made of four thin windows beside it; moves the frame when
/// the focus has moved. Called after each message the loop dispatches.
void markFocus();

}  // namespace kestravin::platform
