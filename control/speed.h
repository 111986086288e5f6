#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestravin {

/// How fast a run that is not paused advances: a number of years a second, waited for between
/// years; one year per pass of the main loop; or Fast, one year per pass with the drawings of
/// the years in between spared.
struct Speed {
  std::int32_t yearsPerSecond = 0;  // 0: not paced
  bool fast = false;                // only when not paced

  bool paced() const { return yearsPerSecond > 0; }
  bool operator==(const Speed&) const = default;
};

inline constexpr Speed kPassSpeed{};
inline constexpr Speed kFastSpeed{0, true};
/// The most years a second that a paced speed may ask for.
inline constexpr std::int32_t kMaxYearsPerSecond = 1000;

/// The speeds that the menu offers and the keys step through, slowest first.
inline constexpr std::array<Speed, 11> kSpeedLadder = {
    Speed{1},   Speed{2},   Speed{5},   Speed{10},  Speed{20},  Speed{50},
    Speed{100}, Speed{200}, Speed{500}, kPassSpeed, kFastSpeed,
};

/// How a speed is named to the user: "1 year a second", "20 years a second", "one year per
/// pass", "Fast".
std::string speedName(Speed speed);

/// The next speed of the ladder up (`faster`) or down from `speed`, which need not be on it;
/// the ends stay where they are.
Speed nextSpeed(Speed speed, bool faster);

/// Reads a speed as the command line and a page address give it: a number of years a second
/// (1 to 1000), "pass" or "fast" (in any case). nullopt when it is none of these.
std::optional<Speed> parseSpeed(std::string_view text);

}  // namespace kestravin
