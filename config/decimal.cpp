/*
 * Parses a whole decimal text into a Decimal checked against caller-given limits, and phrases such
 * limits for messages.
 */
#include "config/decimal.h"

#include <limits>

namespace kestravin {

Decimal parseDecimal(std::string_view text, std::int64_t least, std::int64_t most) {
  if (text.empty()) return {Decimal::Kind::kEmpty};
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A lone sign is kNotANumber rather than kEmpty.
  if (text.empty()) return {Decimal::Kind::kNotANumber};
  // The magnitude saturates just past 2^63, the largest any int64 needs, so it never wraps;
  // the remaining digits are still checked.
  constexpr std::uint64_t kTwo63 = std::uint64_t{1} << 63;
  std::uint64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return {Decimal::Kind::kNotANumber};
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // If magnitude*10+digit would pass 2^63, the magnitude is pinned at 2^63+1, which every later
    // digit keeps and both signs reject. Example: "9223372036854775808" ends at exactly 2^63,
    // valid only when negative.
    magnitude = magnitude > (kTwo63 - digit) / 10 ? kTwo63 + 1 : magnitude * 10 + digit;
  }
  std::int64_t value = 0;
  if (negative) {
    if (magnitude > kTwo63) return {Decimal::Kind::kOutOfRange};
    // 2^63 has no positive int64, so negating it would overflow; that one case maps straight to
    // the minimum.
    value = magnitude == kTwo63 ? std::numeric_limits<std::int64_t>::min()
                                : -static_cast<std::int64_t>(magnitude);
  } else {
    if (magnitude >= kTwo63) return {Decimal::Kind::kOutOfRange};
    value = static_cast<std::int64_t>(magnitude);
  }
  if (value < least || value > most) return {Decimal::Kind::kOutOfRange};
  return {Decimal::Kind::kNumber, value};
}

std::string wholeNumberRange(std::int64_t least, std::int64_t most) {
  return "a whole number from " + std::to_string(least) + " to " + std::to_string(most);
}

}  // namespace kestravin
