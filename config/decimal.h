#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestravin {

/// What a text holds as a decimal number, as parseDecimal reads it.
struct Decimal {
  enum class Kind { kNumber, kEmpty, kNotANumber, kOutOfRange };
  Kind kind = Kind::kEmpty;
  std::int64_t value = 0;  // for kNumber

  bool ok() const { return kind == Kind::kNumber; }
  bool operator==(const Decimal&) const = default;
};

/// Reads the whole text as a whole number from `least` to `most`: an optional sign ('+' or
/// '-') and one or more digits, leading zeros allowed, nothing else (no white space). Any
/// number of digits is read without wrapping; a value beyond the limits is kOutOfRange.
/// Every decimal number the user gives (command lines, page addresses, option fields,
/// sweep plans) is read here; only the constants file has a reader of its own.
Decimal parseDecimal(std::string_view text, std::int64_t least, std::int64_t most);

/// The limits in words, for messages: "a whole number from 1 to 4294967295".
std::string wholeNumberRange(std::int64_t least, std::int64_t most);

}  // namespace kestravin
