/*
 * Turns the simulator's arguments into SimOptions in one pass. Each name is sorted into a flag, a
 * path option, --checkpoint-every or --seed, and its value is read and checked at once. The rules
 * that join options are checked only after the whole line is read, so their order on the line does
 * not matter.
 */
#include "cli/sim_options.h"

#include "cli/command_line.h"

namespace kestravin {

namespace {

// The longest time between checkpoints: the longest run.
constexpr std::int64_t kMaxCheckpointEvery = 1'000'000;

}  // namespace

const char* const kSimUsage =
    "usage: kestravin-sim [--consts FILE] [--seed N] [--report FILE] [--csv FILE]\n"
    "                     [--diversity] [--checkpoint FILE [--checkpoint-every YEARS]]\n"
    "       kestravin-sim --resume FILE [--report FILE] [--csv FILE [--diversity]]\n"
    "                     [--checkpoint FILE ...]\n"
    "\n"
    "Runs one simulation from a constants file, or continues a saved one, until it ends,\n"
    "then prints how it ended and the year.\n"
    "\n"
    "  --consts FILE       the constants file (default: consts.txt in the working directory)\n"
    "  --seed N            seed the generator with N (0..4294967295) instead of the clock,\n"
    "                      so that the run can be repeated exactly\n"
    "  --report FILE       write the yearly report to FILE\n"
    "  --csv FILE          write the history of the run to FILE as CSV\n"
    "  --diversity         with --csv: two more columns, distinct (how many different\n"
    "                      chromosomes the living players carry) and diversity (the mean\n"
    "                      Hamming distance between two of them over the chromosome\n"
    "                      length, 0 all alike to 1); with --resume, measured from the\n"
    "                      saved year on\n"
    "  --checkpoint FILE   save the whole run to the run file FILE every YEARS years, when\n"
    "                      interrupted and at the end (replacing it whole each time)\n"
    "  --checkpoint-every YEARS\n"
    "                      years between checkpoints, 1..1000000 (default: the first\n"
    "                      year to end after each minute of running)\n"
    "  --resume FILE       continue the run saved in FILE, draw for draw; the report and\n"
    "                      the CSV then hold only the years after it, so that each follows\n"
    "                      its part written up to the checkpoint\n"
    "  --help              show this text\n"
    "\n"
    "Exit status: 0 when the run ended and every output was written; 1 for a constants\n"
    "file or run file that cannot be used, an output or checkpoint that cannot be written,\n"
    "or too little memory; 2 for a bad command line; 130 or 143 when interrupted (SIGINT,\n"
    "SIGTERM), the outputs and the checkpoint then ending with the last whole year.\n";

std::optional<SimOptions> parseSimOptions(const std::vector<std::string>& args,
                                          std::string& error) {
  SimOptions options;
  bool constsGiven = false;
  CommandLine line(args);
  while (line.more()) {
    // mayRepeat is left false, so any option given twice, --diversity and --help included, is an
    // error.
    const auto name = line.name(error);
    if (!name) return std::nullopt;
    if (*name == "--help" || *name == "-h") {
      options.help = true;
      continue;
    }
    if (*name == "--diversity") {
      options.diversity = true;
      continue;
    }
    std::string* target = nullptr;
    if (*name == "--consts") target = &options.constsPath;
    if (*name == "--report") target = &options.reportPath;
    // The five path options share one value read through target, which points at the field to
    // fill.
    if (*name == "--csv") target = &options.csvPath;
    if (*name == "--checkpoint") target = &options.checkpointPath;
    if (*name == "--resume") target = &options.resumePath;
    // This check comes before a value is read, so an unknown option does not swallow the argument
    // after it.
    if (target == nullptr && *name != "--seed" && *name != "--checkpoint-every") {
      error = "unknown option '" + *name + "' (see --help)";
      return std::nullopt;
    }
    const auto value = line.value(error);
    if (!value) return std::nullopt;
    if (target != nullptr) {
      *target = *value;
      // constsPath has a default, so whether --consts was given can only be known from this flag,
      // which the --resume check needs.
      constsGiven = constsGiven || target == &options.constsPath;
      continue;
    }
    if (*name == "--checkpoint-every") {
      // A value of 1 to 1,000,000 years always fits the int32_t field; "0" or "x" is refused with
      // numberValue's message.
      const auto years = numberValue(*name, *value, 1, kMaxCheckpointEvery, error);
      if (!years) return std::nullopt;
      options.checkpointEvery = static_cast<std::int32_t>(*years);
      continue;
    }
    // Only --seed reaches this point, since every other name was either handled above or refused
    // as unknown.
    options.seed = seedValue(*value, error);
    if (!options.seed) return std::nullopt;
  }
  // --diversity without --csv is allowed alongside --help, so "--diversity --help" still shows the
  // usage.
  if (options.diversity && options.csvPath.empty() && !options.help) {
    error = "--diversity adds columns to the CSV: give --csv FILE too";
    return std::nullopt;
  }
  if (options.checkpointEvery && options.checkpointPath.empty()) {
    error = "--checkpoint-every needs --checkpoint FILE";
    return std::nullopt;
  }
  // When both are given, --consts is the one named: "--resume r --seed 3" reports --seed, while
  // "--resume r --consts c --seed 3" reports --consts.
  if (!options.resumePath.empty() && (constsGiven || options.seed)) {
    error = std::string(constsGiven ? "--consts" : "--seed") +
            " cannot be given with --resume: the run file holds the run";
    return std::nullopt;
  }
  return options;
}

}  // namespace kestravin
