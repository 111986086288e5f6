#pragma once

#include <string>

#include "ui/platform/platform.h"

namespace kestravin::platform {

/// The Qt Widgets backend. Only one may exist at a time. Without a display (and without
/// QT_QPA_PLATFORM naming one, such as offscreen) it returns an error line instead of letting
/// the toolkit abort.
PlatformResult makeQtPlatform(int& argc, char** argv);

/// The text of the note last shown (showNote, or a field's note on characters it refused),
/// for the tests.
const std::string& qtLastNote();
/// Keeps the text of a note shown otherwise than by showNote, for qtLastNote.
void qtNoteShown(const std::string& text);

}  // namespace kestravin::platform
