#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/sweep_journal.h"
#include "cli/sweep_options.h"
#include "experiment/exchange.h"

namespace kestravin {

/// The status of a plan whose runs are to be made.
inline constexpr int kGo = -1;

/// What process 0 keeps of the experiment's folder while the runs go.
struct SweepFolder {
  FolderLock lock;
  RunsFile runs;
  std::vector<RunRecord> records;    // the rows written, in run order
  std::vector<YearAggregate> years;  // with --per-year, of those rows' runs
};

/// Process 0's set-up: parses args into options, reads and checks everything before anything
/// is written, then creates the folder, takes its lock, writes the set files and the plan and
/// starts runs.csv; with --resume reads the folder's plan instead, checks the options against
/// it and keeps the whole rows there. The message's status is kGo, or the exit status after
/// the problem was told on err (--help goes to out).
PlanMessage preparePlan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        SweepOptions& options, SweepFolder& folder);

}  // namespace kestravin
