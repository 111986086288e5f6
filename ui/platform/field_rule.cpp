#include "ui/platform/field_rule.h"

#include <algorithm>

namespace kestravin::platform {

int fieldKeeps(const EditSpec& field, std::string_view inserted, std::size_t before,
               std::size_t result) {
  if (field.digitsOnly &&
      !std::all_of(inserted.begin(), inserted.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return -1;
  }
  const auto size = static_cast<int>(inserted.size());
  if (field.maxChars <= 0) return size;
  // A text the program made longer than the limit may be edited within its length.
  const std::size_t limit = std::max(static_cast<std::size_t>(field.maxChars), before);
  const std::size_t over = result > limit ? result - limit : 0;
  if (over == 0) return size;
  // Nothing of it fits: the text stays as it was.
  return over >= inserted.size() ? -1 : size - static_cast<int>(over);
}

}  // namespace kestravin::platform
