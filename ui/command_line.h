#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "control/speed.h"

namespace kestravin::ui {

/// How the desktop program is started from a command line.
inline constexpr std::string_view kDesktopUsage =
    "usage: kestravin [--seed N] [--speed N|pass|fast] [--zoom Z] [--high-contrast]\n"
    "  --seed N   every run starts from the seed N (0..4294967295) instead of the clock\n"
    "  --speed S  how fast a started run goes: N years a second (1..1000), pass (one year per\n"
    "             pass of the event loop, the default) or fast (drawing at most 30 times a\n"
    "             second)\n"
    "  --zoom Z   draws every window Z times as large: 1 (the default), 1.5 or 2\n"
    "  --high-contrast  draws text, curves and marks in light colours on black";

/// What the command line asks for.
struct DesktopArgs {
  std::optional<std::uint32_t> seed;
  std::optional<Speed> speed;
  std::optional<double> zoom;  // --zoom
  bool highContrast = false;   // --high-contrast
  bool help = false;           // --help or -h
  std::string error;           // not empty: the command line cannot be used, and why
};

/// Reads the arguments after the program's name (those the toolkit took are gone).
DesktopArgs parseDesktopArgs(int argc, const char* const* argv);

}  // namespace kestravin::ui
