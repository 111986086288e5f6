#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kestravin::ui {

/// The caption of every box that tells of a problem.
inline constexpr std::string_view kErrorCaption = "Error!!!";

/// A float32 value as the panels show it: widened to double, two digits after the point.
inline std::string fixed2(float value) {
  char text[64];  // enough for any float, whose largest value has 39 digits
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

/// The lines joined by line feeds, as a message box shows them.
inline std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace kestravin::ui
