/*
 * Reads a page address's query into a PageAddress, and writes a query from a seed and parameters.
 * readPageAddress splits the query on '&' and decodes each key and value. Each entry either sets
 * one of the page's own settings or overrides a parameter in a copy of base. An entry it cannot
 * use becomes a problem line and is otherwise skipped. pageLinkQuery writes the seed and every
 * parameter, and encode and decode pair up so that a fitness string of single bytes comes back
 * byte for byte.
 */
#include "ui/page_address.h"

#include <limits>
#include <optional>

#include "config/decimal.h"
#include "config/option_fields.h"
#include "ui/look_menu.h"
#include "ui/platform/controls.h"

namespace kestravin::ui {

namespace {

constexpr std::string_view kSeedKey = "seed";
constexpr std::string_view kSpeedKey = "speed";
constexpr std::string_view kReportLimitKey = "reportLimit";
constexpr std::string_view kZoomKey = "zoom";
constexpr std::string_view kContrastKey = "contrast";
constexpr std::string_view kNotSingleBytes =
    ": characters of more than one byte, which a fitness string cannot hold; the built-in "
    "file's fitness string is used";
constexpr std::string_view kEmptyFitString = " is used, as for an empty FitString field";
// The largest report limit an address may set, in bytes (1 TiB).
constexpr std::int64_t kMostReportLimit = std::int64_t{1} << 40;

// Returns the value of one hex digit in either case, or −1, which leaves a '%' in the text as it
// is.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An address's text: its characters in single bytes, and those that need more (when the
// bytes were UTF-8), which the program's texts cannot hold.
struct Decoded {
  std::string text;
  // Characters above U+00FF are kept apart so that readPageAddress can name them.
  std::u32string wide;
};

// The code point of the UTF-8 sequence at `bytes[i]`, advancing i past it; nullopt when the
// bytes there are no UTF-8.
std::optional<char32_t> utf8At(std::string_view bytes, std::size_t& i) {
  const auto c = static_cast<unsigned char>(bytes[i]);
  int more = -1;
  // These are the lead bytes of two-, three- and four-byte sequences; C0, C1 and F5 upward never
  // start one.
  if (c >= 0xC2 && c < 0xE0) more = 1;
  if (c >= 0xE0 && c < 0xF0) more = 2;
  if (c >= 0xF0 && c < 0xF5) more = 3;
  // The whole sequence must fit, so i + more has to be a valid index.
  if (more < 0 || i + static_cast<std::size_t>(more) >= bytes.size()) return std::nullopt;
  // The lead keeps its payload bits: 0x1F, 0x0F or 0x07. For C3 A9, code starts as 3, then becomes
  // (3 << 6) | 0x29 = 0xE9.
  char32_t code = c & (0x3F >> more);
  for (int k = 1; k <= more; ++k) {
    const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  // i is left on the sequence's last byte, so the caller's ++i moves past it.
  i += static_cast<std::size_t>(more);
  return code;
}

// Percent escapes and '+' undone; then, when the bytes are UTF-8, its characters: those of
// Latin-1 as single bytes, the others apart. Bytes that are not UTF-8 stay as they are.
Decoded decode(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' counts as an escape only with two hex digits after it: "%41" becomes 'A', while "%4"
    // at the end and "%zz" stay as written.
    const int high = i + 2 < text.size() && text[i] == '%' ? hexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
    if (low >= 0) {
      bytes += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      // Only a literal '+' becomes a space. "%2B" yields '+', since decoded bytes are not looked
      // at again.
      bytes += text[i] == '+' ? ' ' : text[i];
    }
  }
  Decoded decoded;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      decoded.text += static_cast<char>(c);
      continue;
    }
    const std::optional<char32_t> code = utf8At(bytes, i);
    // One bad sequence leaves the whole value undecoded: all bytes, ASCII included, go to text and
    // nothing goes to wide.
    if (!code) return {bytes, {}};  // not UTF-8: the bytes as they are
    // Latin-1 code points fit in one byte each, so "%C3%A9" gives the single byte 0xE9.
    if (*code <= 0xFF) {
      decoded.text += static_cast<char>(*code);
    } else {
      decoded.wide += *code;
    }
  }
  return decoded;
}

std::string encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  const auto escape = [&out](unsigned char byte) {
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  };
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += ch;
    } else if (c < 0x80) {
      // Other ASCII bytes are escaped as a single byte; a space, for example, becomes "%20".
      escape(c);
    } else {
      // A byte from 0x80 up is written in its two-byte UTF-8 form: 0xE9 gives "%C3%A9", which
      // decode turns back into 0xE9.
      escape(static_cast<unsigned char>(0xC0 | (c >> 6)));
      escape(static_cast<unsigned char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace

PageAddress readPageAddress(std::string_view query, const SimParams& base) {
  PageAddress address;
  // Parameters start as base, and address.params is set only when some entry named a parameter.
  SimParams params = base;
  bool named = false;
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view entry = query.substr(0, end);
    // The last entry has no '&' after it, so the rest becomes empty and the loop ends.
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    // Empty entries, such as those from "&&" or a trailing '&', are skipped without a problem.
    if (entry.empty()) continue;
    const std::size_t equals = entry.find('=');
    const std::string key = decode(entry.substr(0, equals)).text;
    const Decoded decoded =
        equals == std::string_view::npos ? Decoded{} : decode(entry.substr(equals + 1));
    const std::string& value = decoded.text;
    if (sameName(key, kSeedKey)) {
      // A valid seed replaces any earlier one; an invalid one leaves the earlier seed and is
      // reported.
      const Decimal seed = parseDecimal(value, 0, std::numeric_limits<std::uint32_t>::max());
      if (seed.ok()) {
        address.seed = static_cast<std::uint32_t>(seed.value);
      } else {
        address.problems.push_back("seed=" + value + ": the seed is a number 0..4294967295");
      }
      continue;
    }
    if (sameName(key, kSpeedKey)) {
      address.speed = parseSpeed(value);
      if (!address.speed) {
        address.problems.push_back("speed=" + value + ": the speed is " +
                                   wholeNumberRange(1, kMaxYearsPerSecond) +
                                   " of years a second, pass or fast");
      }
      continue;
    }
    if (sameName(key, kZoomKey)) {
      address.zoom = parseZoom(value);
      if (!address.zoom)
        address.problems.push_back("zoom=" + value + ": " + std::string(kZoomChoices));
      continue;
    }
    if (sameName(key, kContrastKey)) {
      // The value is checked against both words before it is stored, so any other value is only
      // reported.
      if (sameName(value, "high") || sameName(value, "normal")) {
        address.highContrast = sameName(value, "high");
      } else {
        address.problems.push_back("contrast=" + value + ": the contrast is high or normal");
      }
      continue;
    }
    if (sameName(key, kReportLimitKey)) {
      const Decimal limit = parseDecimal(value, 1, kMostReportLimit);
      if (limit.ok()) {
        address.reportLimit = static_cast<std::uint64_t>(limit.value);
      } else {
        address.problems.push_back("reportLimit=" + value +
                                   ": the limit is a number of bytes from 1 to " +
                                   std::to_string(kMostReportLimit));
      }
      continue;
    }
    // Any other key must name a parameter, and the fitness string counts as one.
    const std::optional<int> param = findParam(key);
    if (!param) {
      address.problems.push_back("\"" + key + "\": the page knows no such entry");
      continue;
    }
    if (*param == kFitStringParam) {
      // A fitness string with characters beyond one byte is rejected whole, and params keeps its
      // earlier fitness string.
      if (!decoded.wide.empty()) {
        address.problems.push_back(key + "=: " + platform::characterNames(decoded.wide) +
                                   std::string(kNotSingleBytes));
        continue;
      }
      if (value.empty()) {
        address.problems.push_back(key + "= is empty; " + std::string(kEmptyFieldFitString) +
                                   std::string(kEmptyFitString));
      }
      params.fitString = value;
      named = true;
      continue;
    }
    // Any 32-bit value is taken here; whether a run can use it is not checked in this function.
    const Decimal number = parseDecimal(value, std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max());
    if (number.ok()) {
      // The parameter's field is reached through the member pointer held by its entry in kParams.
      params.*kParams[*param].field = static_cast<std::int32_t>(number.value);
      named = true;
    } else {
      address.problems.push_back(key + "=" + value + ": not a whole number of 32 bits");
    }
  }
  if (named) address.params = std::move(params);
  return address;
}

std::string pageLinkQuery(std::uint32_t seed, const SimParams& params) {
  // The seed comes first. The parameter values are decimal digits and '-', which need no escaping,
  // unlike the fitness string.
  std::string query(kSeedKey);
  query += '=';
  query += std::to_string(seed);
  for (const ParamInfo& info : kIntParams) {
    query += '&';
    query += info.name;
    query += '=';
    query += std::to_string(params.*info.field);
  }
  query += '&';
  query += kParams[kFitStringParam].name;
  query += '=';
  query += encode(params.fitString);
  return query;
}

}  // namespace kestravin::ui
