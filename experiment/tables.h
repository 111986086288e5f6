#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/plan.h"
#include "experiment/run_record.h"
#include "experiment/statistics.h"
#include "experiment/year_aggregate.h"

namespace kestravin {

/// The names of the yearly statistics: the history's eight in its order, then the
/// diversity's two.
inline constexpr std::array<std::string_view, YearAggregate::kStats> kStatNames = {
    "maxFitness", "minFitness", "population", "births",   "deaths",
    "ageDeaths",  "fitDeaths",  "avgFitness", "distinct", "diversity"};

/// Whether an experiment made all its runs.
enum class Completion { kComplete, kInterrupted, kFailed };
std::string_view completionName(Completion completion);

/// runs.csv: a header, then one row per record (in the order given): run, set, seed, the
/// parameters, the end, the years and the statistics at the end; with diversity also the
/// last year's distinct and diversity (four decimals; empty when not measured). Lines end in
/// LF; reals have two decimals; a field holding a comma or quote is quoted.
void writeRunsCsv(std::ostream& out, const Plan& plan, const std::vector<RunRecord>& records,
                  bool diversity = false);
/// runs.csv's header line and one record's row, each ending in LF.
std::string runsCsvHeader(bool diversity = false);
std::string runsCsvRow(const Plan& plan, const RunRecord& r, bool diversity = false);
/// Reads back a row that runsCsvRow made for this plan (without its LF); nullopt when the line
/// is not such a row. bestAvgFitness comes back rounded to its two decimals, diversity to its
/// four.
std::optional<RunRecord> readRunsCsvRow(std::string_view line, const Plan& plan,
                                        bool diversity = false);

/// summary.csv: one row per set: its parameters, the runs finished, the share ending each
/// way, and the years to a perfect player over the runs that had one; then the completion.
void writeSummaryCsv(std::ostream& out, const Plan& plan, const std::vector<SetSummary>& sets,
                     Completion completion);

/// years.csv: per set and year, the mean and quartiles of each of the history's statistics
/// and, with diversity, of distinct and diversity (four decimals).
void writeYearsCsv(std::ostream& out, const std::vector<YearAggregate>& sets,
                   bool diversity = false);

/// A real with two decimals; empty for NaN.
std::string formatReal(double value);

}  // namespace kestravin
