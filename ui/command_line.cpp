#include "ui/command_line.h"

#include <limits>

#include "config/decimal.h"

namespace kestravin::ui {

DesktopArgs parseDesktopArgs(int argc, const char* const* argv) {
  // Help wins over anything else on the line.
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--help" || arg == "-h") return {std::nullopt, true, {}};
  }
  DesktopArgs args;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--seed") {
      if (args.seed) {
        args.error = "--seed is given twice";
        return args;
      }
      if (k + 1 >= argc) {
        args.error = "--seed needs a number";
        return args;
      }
      const Decimal seed = parseDecimal(argv[++k], 0, std::numeric_limits<std::uint32_t>::max());
      if (!seed.ok()) {
        args.error = "--seed " + std::string(argv[k]) + ": the seed is a number 0..4294967295";
        return args;
      }
      args.seed = static_cast<std::uint32_t>(seed.value);
    } else {
      args.error = "unknown option " + std::string(arg);
      return args;
    }
  }
  return args;
}

}  // namespace kestravin::ui
