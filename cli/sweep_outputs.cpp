/*
 * Turns the finished runs' records into one summary per set, prints those summaries as an aligned
 * table and writes the closing output files from them. summarizeSets produces the summaries that
 * both printTable and writeOutputs take, in plan set order. writeOutputs builds each output's text
 * in memory and hands it to replaceFile as one string, reporting any failure on err. It keeps
 * trying the remaining files after one fails, and it writes the summary last.
 */
#include "cli/sweep_outputs.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

#include "cli/command_line.h"
#include "cli/sweep_folder.h"
#include "cli/sweep_journal.h"
#include "experiment/plots.h"

namespace kestravin {

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgram = "kestravin-sweep: ";

// The whole text is rendered through write before the file is touched, so replaceFile gets it in
// one call; a failure is reported on err with the program prefix.
bool writeOutput(const fs::path& path, const std::function<void(std::ostream&)>& write,
                 std::ostream& err) {
  std::ostringstream text;
  write(text);
  std::string error;
  if (!replaceFile(path, text.str(), error)) {
    err << kProgram << error << "\n";
    return false;
  }
  return true;
}

}  // namespace

// Every cell, the header row included, is built as a string first, so column widths can come from
// the longest cell before any line is printed.
void printTable(std::ostream& out, const std::vector<Variation>& vary, const Plan& plan,
                const std::vector<SetSummary>& sums) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> head = {"set"};
  for (const Variation& v : vary) head.emplace_back(kParams[v.param].name);
  head.insert(head.end(), {"runs", "efficient", "median years"});
  rows.push_back(head);
  for (std::size_t k = 0; k < sums.size(); ++k) {
    const SetSummary& s = sums[k];
    std::vector<std::string> row = {std::to_string(k)};
    for (const std::string& value : plan.sets[k].varied) row.push_back(visibleText(value));
    row.push_back(std::to_string(s.runs));
    const std::int64_t efficient = s.ends[endColumn(RunEnd::kEfficientPlayer)];
    // The share stays empty for a set with no runs instead of dividing by zero; 7 efficient runs
    // of 10 give "70 %".
    char share[32] = "";
    if (s.runs > 0) {
      std::snprintf(share, sizeof share, "%.0f %%",
                    100.0 * static_cast<double>(efficient) / static_cast<double>(s.runs));
    }
    row.emplace_back(share);
    const std::string median = formatReal(s.median);
    row.push_back(median.empty() ? "-" : median);
    rows.push_back(std::move(row));
  }
  // Each cell is right-aligned to the widest cell of its column, columns two spaces apart: a cell
  // "7" in a column three wide gets two leading spaces.
  std::vector<std::size_t> widths(head.size(), 0);
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line += "  ";
      line += std::string(widths[c] - row[c].size(), ' ') + row[c];
    }
    out << line << "\n";
  }
}

bool writeOutputs(const fs::path& dir, const std::vector<Variation>& vary, const Plan& plan,
                  bool perYear, bool diversity, const SweepFolder& folder, Completion completion,
                  const std::vector<SetSummary>& sums, std::ostream& err) {
  const PlotContext context{plan, vary};
  bool ok = writeOutput(
      dir / kYearsPlotFile,
      [&](std::ostream& o) { o << yearsToPerfectPlot(context, sums, folder.records); }, err);
  if (perYear) {
    // writeOutput is called before ok is tested, so a failed file does not skip the ones after it.
    ok = writeOutput(
             dir / kYearsFile, [&](std::ostream& o) { writeYearsCsv(o, folder.years, diversity); },
             err) &&
         ok;
    ok = writeOutput(
             dir / kFitnessPlotFile,
             [&](std::ostream& o) { o << fitnessPlot(context, folder.years); }, err) &&
         ok;
  }
  // The summary file comes last, after the plots and yearly files.
  return writeOutput(
             dir / kSummaryFile,
             [&](std::ostream& o) { writeSummaryCsv(o, plan, sums, completion); }, err) &&
         ok;
}

std::vector<SetSummary> summarizeSets(const Plan& plan, const std::vector<RunRecord>& records) {
  std::vector<std::vector<RunRecord>> bySet(plan.sets.size());
  // r.set indexes bySet directly, so every record's set must be below the plan's set count.
  for (const RunRecord& r : records) bySet[r.set].push_back(r);
  std::vector<SetSummary> sums;
  // Sets without records still get the summary of an empty list, so sums has one entry per set in
  // plan order.
  for (const auto& runs : bySet) sums.push_back(summarize(runs));
  return sums;
}

}  // namespace kestravin
