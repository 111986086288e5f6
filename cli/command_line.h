#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestravin {

/// Reads a command line of options, each a name and, for most, a value: "--seed 7". Refuses
/// a repeated option, a missing value and a value that is itself an option ("--report
/// --help"), with a one-line message.
class CommandLine {
 public:
  explicit CommandLine(std::vector<std::string> args) : args_(std::move(args)) {}

  /// Whether arguments are left.
  bool more() const { return next_ < args_.size(); }
  /// The next option's name; a second use of a name (other than those that may repeat) is
  /// an error.
  std::optional<std::string> name(std::string& error, bool mayRepeat = false);
  /// The value of the option just named.
  std::optional<std::string> value(std::string& error);
  /// A further value of the option just named ("--merge a b c"): the next argument when it
  /// is not an option, else nullopt.
  std::optional<std::string> moreValue();

 private:
  std::vector<std::string> args_;
  std::size_t next_ = 0;
  std::string current_;
  std::set<std::string> seen_;
};

/// The value of an option that takes a whole number from `least` to `most`, as parseDecimal
/// reads it; otherwise nullopt and the error "--runs needs a whole number from 1 to 10000000,
/// not 'x'".
std::optional<std::int64_t> numberValue(std::string_view option, std::string_view text,
                                        std::int64_t least, std::int64_t most, std::string& error);

/// The value of --seed: a whole number from 0 to 4294967295.
std::optional<std::uint32_t> seedValue(std::string_view text, std::string& error);

/// Text from files and arguments made safe for a terminal: control bytes (and DEL) are shown
/// escaped, "\x1b", so that a file cannot clear the screen or move the cursor.
std::string visibleText(std::string_view text);

}  // namespace kestravin
