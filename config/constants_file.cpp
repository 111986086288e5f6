/*
 * Reads the constants file into a SimParams and writes one back out. The stream is read whole, up
 * to 1 MiB, into a Scanner that hands out words and scanf-style numbers. readConstants takes
 * thirteen label/number pairs in the order of kIntParams, then a label and the fitness string. It
 * records each irregularity as a problem line instead of stopping. formatConstants writes the same
 * order in the layout readConstants expects, and the path overload falls back to defaultParams
 * when no file can be opened.
 */
#include "config/constants_file.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

namespace kestravin {

namespace {

// More than any real constants file; what lies beyond is not read.
constexpr std::size_t kMaxFileBytes = 1u << 20;
// Longest piece of the file's own text quoted in a problem message; anything longer is cut and
// ends in "...".
constexpr std::size_t kShownChars = 40;

// A reader of its own, not parseDecimal: the file is read as scanf's "%s" and "%d" read it.
// White space is skipped, a word runs to the next white space, a number is an optional sign
// and digits. A failed number consumes its sign only, so the rest becomes the next word.
class Scanner {
 public:
  explicit Scanner(std::string text) : text_(std::move(text)) {}

  bool atEnd() {
    skipSpace();
    return pos_ >= text_.size();
  }

  std::string_view word() {
    skipSpace();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !isSpace(text_[pos_])) ++pos_;
    // The view points into text_, which nothing changes after construction, so it stays valid as
    // long as the Scanner lives.
    return std::string_view(text_).substr(start, pos_ - start);
  }

  enum class Number { kRead, kReadWithRest, kNotANumber, kTooLarge };
  // Only kRead and kReadWithRest set value; the other two set found. Example: "-2147483648" is
  // kRead with the int32 minimum, "2147483648" is kTooLarge, and "+" alone is kNotANumber with
  // pos_ just past the sign.
  Number number(std::int32_t& value, std::string& found) {
    skipSpace();
    const std::size_t start = pos_;
    bool negative = false;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      negative = text_[pos_++] == '-';
    }
    const std::size_t digits = pos_;
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    for (; pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])); ++pos_) {
      if (!tooLarge) magnitude = magnitude * 10 + (text_[pos_] - '0');
      // Accumulation stops once the magnitude passes 2^31, the largest a 32-bit value needs (as
      // -2^31), so the int64 cannot overflow however many digits follow; the remaining digits are
      // still consumed.
      if (magnitude > std::int64_t{1} << 31) tooLarge = true;
    }
    // Only a sign, or no digit at all: pos_ stays just past any sign, so the rest of the word is
    // taken as the next label.
    if (pos_ == digits) {
      found = peekWord(start);
      return Number::kNotANumber;
    }
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (tooLarge || v > std::numeric_limits<std::int32_t>::max()) {
      found = shorten(text_.substr(start, pos_ - start));
      return Number::kTooLarge;
    }
    value = static_cast<std::int32_t>(v);
    if (pos_ < text_.size() && !isSpace(text_[pos_])) {
      // "5000x": the number is read as scanf reads it, and the rest becomes the next word.
      found = peekWord(start);
      return Number::kReadWithRest;
    }
    return Number::kRead;
  }

 private:
  static bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
  void skipSpace() {
    while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
  }
  // Quotes the word that starts at `from` without moving pos_, so the scanner's position is kept.
  std::string peekWord(std::size_t from) const {
    std::size_t end = from;
    while (end < text_.size() && !isSpace(text_[end])) ++end;
    return shorten(text_.substr(from, end - from));
  }
  static std::string shorten(std::string s) {
    if (s.size() > kShownChars) s = s.substr(0, kShownChars) + "...";
    return s;
  }

  std::string text_;
  std::size_t pos_ = 0;
};

std::string entryName(int entry, std::string_view label) {
  return "Entry " + std::to_string(entry) + " (" + std::string(label) + ")";
}

}  // namespace

ConstantsReading readConstants(std::istream& in) {
  ConstantsReading reading;
  reading.opened = true;
  SimParams& params = reading.params;  // every number 0 until read
  std::string text;
  // One byte more than the limit is asked for so that a file of exactly 1 MiB can be told apart
  // from a longer one; gcount gives the bytes actually read.
  text.resize(kMaxFileBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) {
    text.resize(kMaxFileBytes);
    reading.problems.push_back("The file is larger than 1 MiB; only its first 1 MiB was read.");
  }
  Scanner scan(std::move(text));

  // After the loop, entry is the first entry not completed: 14 once all integer entries were read.
  // The fitness code raises it to 15, and the closing message tests it.
  int entry = 1;
  for (; entry <= kIntParamCount; ++entry) {
    const auto& info = kIntParams[entry - 1];
    // The file may end before a label or between a label and its number; either way entry stays at
    // the one left incomplete and the later fields keep 0.
    if (scan.atEnd()) break;
    scan.word();  // the label: any one word
    if (scan.atEnd()) break;
    std::int32_t value = 0;
    std::string found;
    switch (scan.number(value, found)) {
      case Scanner::Number::kRead:
        params.*info.field = value;
        break;
      case Scanner::Number::kReadWithRest:
        params.*info.field = value;
        reading.problems.push_back(entryName(entry, info.label) + ": \"" + found +
                                   "\" is not a whole number; " + std::to_string(value) +
                                   " is read and the entries after it may be shifted");
        break;
      // Nothing was stored, so the field still holds its initial 0. The unread word, past any
      // sign, becomes the next entry's label, which moves every later entry by one word.
      case Scanner::Number::kNotANumber:
        reading.problems.push_back(
            entryName(entry, info.label) + ": \"" + found + "\" is not a number; the value stays " +
            std::to_string(params.*info.field) + " and the entries after it may be shifted");
        break;
      // All the digits were consumed, so the later entries stay in step and no shift is mentioned.
      case Scanner::Number::kTooLarge:
        reading.problems.push_back(entryName(entry, info.label) + ": " + found +
                                   " does not fit 32 bits; the value stays " +
                                   std::to_string(params.*info.field));
        break;
    }
  }
  const std::string_view fitLabel = kParams[kFitStringParam].label;
  std::optional<std::string> fitString;
  // The fitness entry is read only after all thirteen integer entries: a label word, then one word
  // taken as the string.
  if (entry > kIntParamCount && !scan.atEnd()) {
    scan.word();
    if (!scan.atEnd()) {
      std::string word(scan.word());
      // A C string ends at its first NUL; the user is told where it was cut.
      const std::size_t nul = word.find('\0');
      // The file is read in binary and isspace does not treat NUL as white space, so a NUL can sit
      // inside a word. Example: "ab\0cd" keeps "ab" (nul is 2), while a leading NUL leaves the
      // word empty, so fitString stays unset.
      if (nul != std::string::npos) {
        word.resize(nul);
        reading.problems.push_back(std::string(fitLabel) + " cut at a NUL byte after " +
                                   std::to_string(nul) + " characters" +
                                   (nul == 0 ? "; the default fitness string is used" : ""));
      }
      // An overlong string is not cut but replaced by the default.
      if (word.size() > kMaxFitStringLength) {
        reading.problems.push_back(entryName(kIntParamCount + 1, fitLabel) + ": " +
                                   std::to_string(word.size()) + " characters, more than " +
                                   std::to_string(kMaxFitStringLength) +
                                   "; the default fitness string is used");
      } else if (!word.empty()) {
        fitString = std::move(word);
      }
      // Marks the fitness string as read, so the message about a short file below is not added.
      entry = kIntParamCount + 2;
      if (!scan.atEnd()) {
        // The fitness string is one word: what follows it is not part of it.
        reading.problems.push_back(entryName(kIntParamCount + 1, fitLabel) +
                                   ": the words after the fitness string (from \"" +
                                   std::string(scan.word().substr(0, kShownChars)) +
                                   "\") are not read");
      }
    }
  }
  // Example: a file holding only "Mutation: 5" stops at entry 2, with mutation 5 and every other
  // number 0. An open but empty file stops at entry 1 with all numbers 0, unlike the unopenable
  // case, which gets defaultParams and its start year of 888.
  if (entry <= kIntParamCount + 1) {
    reading.problems.push_back("The file ends before entry " + std::to_string(entry) +
                               "; the missing entries keep their defaults and the fitness "
                               "string is " +
                               std::string(kDefaultFitString));
  }
  params.fitString = fitString.value_or(std::string(kDefaultFitString));
  return reading;
}

std::string formatConstants(const SimParams& params) {
  std::string text;
  // Drops the spaces from the label, so "Mutation Div:" becomes "MutationDiv:" and each label
  // reads back as a single word.
  const auto line = [&text](std::string_view label, const std::string& value) {
    for (char c : label) {
      if (c != ' ') text += c;
    }
    text += " " + value + "\n";
  };
  for (const auto& info : kIntParams) line(info.label, std::to_string(params.*info.field));
  line(kParams[kFitStringParam].label, params.fitString);
  return text;
}

ConstantsReading readConstants(const std::filesystem::path& path) {
  std::error_code ec;
  std::ifstream in;
  // The error-code form of is_directory does not throw. A directory is never opened, and a path
  // that does not exist reaches open and fails there.
  if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
  // A file that cannot be opened yields the built-in defaults and no problem lines.
  if (!in.is_open()) {
    ConstantsReading reading;
    reading.params = defaultParams();
    return reading;
  }
  return readConstants(in);
}

}  // namespace kestravin
