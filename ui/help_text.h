#pragma once

#include <string>
#include <vector>

namespace kestravin::ui {

/// The help window's text, the same on every backend: what the program shows and what its
/// parameters mean, for students, with things to try, and the program's version. Paragraphs
/// are separated by empty lines; each line is at most `width` characters long.
std::vector<std::string> helpLines(std::size_t width);

/// The program's version, as the build gives it ("0.2").
const char* programVersion();

}  // namespace kestravin::ui
