/*
 * Steps through the arguments one option at a time. name takes the next argument as the current
 * option and records it, then value or moreValue take what follows it. The helpers below turn
 * option text into whole numbers within bounds, with a uniform error message, and escape control
 * bytes before text reaches a terminal.
 */
#include "cli/command_line.h"

#include <limits>

#include "config/decimal.h"

namespace kestravin {

std::optional<std::string> CommandLine::name(std::string& error, bool mayRepeat) {
  current_ = args_[next_++];
  // "-h" is the only name without "--" that is accepted; any other argument found here is a stray
  // value.
  if (current_.rfind("--", 0) != 0 && current_ != "-h") {
    error = "unexpected argument '" + current_ + "' (see --help)";
    return std::nullopt;
  }
  // The name is inserted even when it may repeat, so a later non-repeating use of it is still
  // caught.
  if (!seen_.insert(current_).second && !mayRepeat) {
    error = "option " + current_ + " is given twice";
    return std::nullopt;
  }
  return current_;
}

std::optional<std::string> CommandLine::value(std::string& error) {
  // An empty argument counts as a missing value, the same as running off the end of the list.
  if (next_ >= args_.size() || args_[next_].empty()) {
    error = "option " + current_ + " needs a value";
    return std::nullopt;
  }
  const std::string& v = args_[next_];
  if (v.rfind("--", 0) == 0) {
    error = "option " + current_ + " needs a value, not the option '" + v + "'";
    return std::nullopt;
  }
  ++next_;
  return v;
}

std::optional<std::string> CommandLine::moreValue() {
  // Unlike value, any leading "-" ends the list here, so "-h" after "--merge a" is read as the
  // next option.
  if (next_ >= args_.size() || args_[next_].rfind("-", 0) == 0) return std::nullopt;
  return args_[next_++];
}

std::optional<std::int64_t> numberValue(std::string_view option, std::string_view text,
                                        std::int64_t least, std::int64_t most, std::string& error) {
  const Decimal number = parseDecimal(text, least, most);
  if (number.ok()) return number.value;
  error = std::string(option) + " needs " + wholeNumberRange(least, most) + ", not '" +
          std::string(text) + "'";
  return std::nullopt;
}

std::optional<std::uint32_t> seedValue(std::string_view text, std::string& error) {
  const auto seed =
      numberValue("--seed", text, 0, std::numeric_limits<std::uint32_t>::max(), error);
  if (!seed) return std::nullopt;
  return static_cast<std::uint32_t>(*seed);
}

std::string visibleText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Each control byte becomes four characters from its two nibbles: ESC, 0x1b, gives "\x" then
    // kHex[1] and kHex[11], "\x1b". Bytes from 0x80 up pass through unchanged.
    if (byte < 0x20 || byte == 0x7f) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace kestravin
