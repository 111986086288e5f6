#include "control/speed.h"

#include <algorithm>
#include <cctype>

#include "config/decimal.h"

namespace kestravin {

namespace {

// A speed's place among the speeds: years a second count up, then one year per pass, then
// Fast; so that a speed off the ladder finds its neighbours on it.
std::int64_t rank(Speed speed) {
  if (speed.fast) return kMaxYearsPerSecond + 2;
  if (!speed.paced()) return kMaxYearsPerSecond + 1;
  return speed.yearsPerSecond;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string speedName(Speed speed) {
  if (speed.fast) return "Fast";
  if (!speed.paced()) return "one year per pass";
  return std::to_string(speed.yearsPerSecond) +
         (speed.yearsPerSecond == 1 ? " year a second" : " years a second");
}

Speed nextSpeed(Speed speed, bool faster) {
  const std::int64_t at = rank(speed);
  if (faster) {
    for (const Speed& s : kSpeedLadder) {
      if (rank(s) > at) return s;
    }
  } else {
    for (auto s = kSpeedLadder.rbegin(); s != kSpeedLadder.rend(); ++s) {
      if (rank(*s) < at) return *s;
    }
  }
  return speed;
}

std::optional<Speed> parseSpeed(std::string_view text) {
  if (equalsIgnoringCase(text, "pass")) return kPassSpeed;
  if (equalsIgnoringCase(text, "fast")) return kFastSpeed;
  const Decimal value = parseDecimal(text, 1, kMaxYearsPerSecond);
  if (!value.ok()) return std::nullopt;
  return Speed{static_cast<std::int32_t>(value.value)};
}

}  // namespace kestravin
