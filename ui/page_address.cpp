#include "ui/page_address.h"

#include <limits>

#include "config/decimal.h"
#include "ui/look_menu.h"

namespace kestravin::ui {

namespace {

constexpr std::string_view kSeedKey = "seed";
constexpr std::string_view kSpeedKey = "speed";
constexpr std::string_view kReportLimitKey = "reportLimit";
constexpr std::string_view kZoomKey = "zoom";
constexpr std::string_view kContrastKey = "contrast";
// The largest report limit an address may set, in bytes (1 TiB).
constexpr std::int64_t kMostReportLimit = std::int64_t{1} << 40;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent escapes and '+' undone; then, when the bytes are UTF-8 for characters of Latin-1,
// those characters (the program's texts are single-byte).
std::string decode(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int high = i + 2 < text.size() && text[i] == '%' ? hexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
    if (low >= 0) {
      bytes += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      bytes += text[i] == '+' ? ' ' : text[i];
    }
  }
  std::string latin1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      latin1 += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < bytes.size() &&
               (static_cast<unsigned char>(bytes[i + 1]) & 0xC0) == 0x80) {
      latin1 += static_cast<char>(((c & 0x03) << 6) | (bytes[++i] & 0x3F));
    } else {
      return bytes;  // not UTF-8 of Latin-1 characters: the bytes as they are
    }
  }
  return latin1;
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
      escape(c);
    } else {
      escape(static_cast<unsigned char>(0xC0 | (c >> 6)));
      escape(static_cast<unsigned char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace

PageAddress readPageAddress(std::string_view query, const SimParams& base) {
  PageAddress address;
  SimParams params = base;
  bool named = false;
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view entry = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    if (entry.empty()) continue;
    const std::size_t equals = entry.find('=');
    const std::string key = decode(entry.substr(0, equals));
    const std::string value =
        equals == std::string_view::npos ? std::string() : decode(entry.substr(equals + 1));
    if (sameName(key, kSeedKey)) {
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
    const std::optional<int> param = findParam(key);
    if (!param) {
      address.problems.push_back("\"" + key + "\": the page knows no such entry");
      continue;
    }
    if (*param == kFitStringParam) {
      params.fitString = value;
      named = true;
      continue;
    }
    const Decimal number = parseDecimal(value, std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max());
    if (number.ok()) {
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
