/*
 * Reads the desktop options in two passes. The first looks only for a help flag and returns at
 * once. The second takes the options in order, and the first problem ends it with `error` set and
 * the fields read so far left as they are.
 */
#include "ui/command_line.h"

#include <limits>

#include "config/decimal.h"
#include "ui/look_menu.h"

namespace kestravin::ui {

DesktopArgs parseDesktopArgs(int argc, const char* const* argv) {
  // Help wins over anything else on the line.
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--help" || arg == "-h") {
      DesktopArgs help;
      help.help = true;
      return help;
    }
  }
  DesktopArgs args;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--high-contrast") {
      args.highContrast = true;
      continue;
    }
    if (arg == "--zoom") {
      if (args.zoom) {
        args.error = arg + " is given twice";
        return args;
      }
      if (k + 1 >= argc) {
        args.error = arg + " needs a number";
        return args;
      }
      // ++k consumes the value, so the loop does not read it as an option.
      const std::string value = argv[++k];
      args.zoom = parseZoom(value);
      if (!args.zoom) {
        args.error = "--zoom " + value + ": " + std::string(kZoomChoices);
        return args;
      }
      continue;
    }
    const bool seed = arg == "--seed";
    if (!seed && arg != "--speed") {
      args.error = "unknown option " + arg;
      return args;
    }
    // Seed and speed share the steps below; each may appear once.
    if (seed ? args.seed.has_value() : args.speed.has_value()) {
      args.error = arg + " is given twice";
      return args;
    }
    if (k + 1 >= argc) {
      args.error = arg + (seed ? " needs a number" : " needs a speed");
      return args;
    }
    const std::string value = argv[++k];
    if (seed) {
      // The range check happens before the cast below, so any number accepted fits in 32 bits.
      const Decimal number = parseDecimal(value, 0, std::numeric_limits<std::uint32_t>::max());
      if (!number.ok()) {
        args.error = "--seed " + value + ": the seed is a number 0..4294967295";
        return args;
      }
      args.seed = static_cast<std::uint32_t>(number.value);
    } else {
      // An empty result marks an unusable speed; the message lists what is accepted.
      args.speed = parseSpeed(value);
      if (!args.speed) {
        args.error = "--speed " + value + ": the speed is " +
                     wholeNumberRange(1, kMaxYearsPerSecond) + " of years a second, pass or fast";
        return args;
      }
    }
  }
  return args;
}

}  // namespace kestravin::ui
