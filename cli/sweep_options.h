#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "experiment/plan.h"

namespace kestravin {

/// The sweep's command line.
struct SweepOptions {
  std::string constsPath = "consts.txt";
  std::vector<Variation> vary;
  std::int64_t runs = 10;
  std::optional<std::uint32_t> seed;  // none: from the clock
  int jobs = 0;                       // 0: one per processor core
  bool perYear = false;
  bool diversity = false;
  std::string outDir = "experiment";
  bool force = false;
  bool resume = false;
  bool help = false;
  std::optional<Shard> shard;      // --shard: only these runs, into a folder of their own
  std::vector<std::string> merge;  // --merge: shard folders joined into outDir
  std::set<std::string> given;     // the options given, by name ("--seed")
};

/// The usage text printed by --help.
extern const char* const kSweepUsage;

/// Parses the arguments after the program name. On a bad command line (an unknown option or
/// parameter, a malformed list or range, a parameter varied twice, zero runs, more sets or
/// runs than an experiment may have, a bad --shard, --merge with options other than --out and
/// --force) returns nullopt and sets error to a one-line message.
/// The environment variables --shard slurm reads.
inline constexpr const char* kSlurmTaskId = "SLURM_ARRAY_TASK_ID";
inline constexpr const char* kSlurmTaskCount = "SLURM_ARRAY_TASK_COUNT";

std::optional<SweepOptions> parseSweepOptions(const std::vector<std::string>& args,
                                              std::string& error);

}  // namespace kestravin
