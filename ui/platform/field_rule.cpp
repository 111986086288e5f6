#include "ui/platform/field_rule.h"

#include <algorithm>

namespace kestravin::platform {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

int fieldKeeps(const EditDesc& field, std::string_view before, std::size_t at, std::size_t removed,
               std::string_view inserted) {
  at = std::min(at, before.size());
  removed = std::min(removed, before.size() - at);
  const std::string_view head = before.substr(0, at);
  const std::string_view tail = before.substr(at + removed);
  if (field.digitsOnly) {
    // The user's characters must make a number with what stays of the text: a sign only in
    // front, never a digit before the program's own sign.
    const bool signAhead = field.minus && head.empty() && !inserted.empty() && inserted[0] == '-';
    const std::string_view digits = signAhead ? inserted.substr(1) : inserted;
    if (!std::all_of(digits.begin(), digits.end(), isDigit)) return -1;
    if (!inserted.empty() && !tail.empty() && tail.front() == '-') return -1;
  }
  const auto size = static_cast<int>(inserted.size());
  if (field.maxChars <= 0) return size;
  const std::size_t result = before.size() - removed + inserted.size();
  // A text the program made longer than the limit may be edited within its length.
  const std::size_t limit = std::max(static_cast<std::size_t>(field.maxChars), before.size());
  const std::size_t over = result > limit ? result - limit : 0;
  if (over == 0) return size;
  // Nothing of it fits: the text stays as it was.
  return over >= inserted.size() ? -1 : size - static_cast<int>(over);
}

std::string characterNames(std::u32string_view characters) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string names;
  for (const char32_t c : characters) {
    if (!names.empty()) names += ' ';
    names += "U+";
    int digits = 4;
    while (digits < 6 && (c >> (4 * digits)) != 0) ++digits;
    for (int k = digits - 1; k >= 0; --k) names += kHex[(c >> (4 * k)) & 15];
  }
  return names;
}

std::string refusedCharactersNote(std::u32string_view characters) {
  return "Not taken: " + characterNames(characters) +
         " (the fields take single-byte characters only)";
}

}  // namespace kestravin::platform
