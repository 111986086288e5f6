#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

#include "cli/sweep_setup.h"
#include "experiment/plan.h"
#include "experiment/statistics.h"
#include "experiment/tables.h"

namespace kestravin {

/// The summary of each set of plan over the finished runs' records.
std::vector<SetSummary> summarizeSets(const Plan& plan, const std::vector<RunRecord>& records);

/// The closing table on out: per set its varied values, the share of runs that ended
/// efficient and the median years to a perfect player.
void printTable(std::ostream& out, const std::vector<Variation>& vary, const Plan& plan,
                const std::vector<SetSummary>& sums);

/// Writes the closing outputs of folder's rows (and, with perYear, its yearly figures) into
/// dir, each beside its name and then renamed into place, the summary last; false, the reason
/// told on err, when one could not be written.
bool writeOutputs(const std::filesystem::path& dir, const std::vector<Variation>& vary,
                  const Plan& plan, bool perYear, bool diversity, const SweepFolder& folder,
                  Completion completion, const std::vector<SetSummary>& sums, std::ostream& err);

}  // namespace kestravin
