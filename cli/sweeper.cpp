#include "cli/sweeper.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "cli/command_line.h"
#include "cli/constants_input.h"
#include "cli/interrupt.h"
#include "cli/sweep_folder.h"
#include "cli/sweep_journal.h"
#include "cli/sweep_options.h"
#include "config/constants_file.h"
#include "experiment/exchange.h"
#include "experiment/plots.h"
#include "experiment/runner.h"
#include "experiment/statistics.h"
#include "experiment/tables.h"

namespace kestravin {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kProgressInterval = std::chrono::milliseconds(250);
constexpr const char* kProgram = "kestravin-sweep: ";
constexpr int kGo = -1;  // the plan's status when the runs are to be made

// What process 0 keeps of the experiment's folder while the runs go.
struct Folder {
  FolderLock lock;
  RunsFile runs;
  std::vector<RunRecord> records;    // the rows written, in run order
  std::vector<YearAggregate> years;  // with --per-year, of those rows' runs
};

PlanMessage refuse(int status, std::ostream& err, const std::string& why) {
  err << kProgram << visibleText(why) << "\n";
  PlanMessage message;
  message.status = status;
  return message;
}

std::string readText(const fs::path& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  ok = static_cast<bool>(in) || in.eof();
  return text.str();
}

std::string valuesText(const Variation& v) {
  std::string text = std::string(kParams[v.param].name) + "=";
  for (std::size_t k = 0; k < v.values.size(); ++k) {
    if (k > 0) text += ',';
    text += v.values[k];
  }
  return text;
}

// The differences between the folder's plan and the options given with --resume.
std::vector<std::string> planDifferences(const SweepOptions& options, const PlanRecord& record,
                                         const std::vector<ParamSet>& sets) {
  std::vector<std::string> lines;
  const auto differ = [&](const std::string& what, const std::string& kept,
                          const std::string& given) {
    if (kept != given) lines.push_back(what + ": " + kept + " in the folder, " + given + " given");
  };
  if (options.given.count("--runs") != 0) {
    differ("--runs", std::to_string(record.runsPerSet), std::to_string(options.runs));
  }
  if (options.given.count("--seed") != 0 && options.seed) {
    differ("--seed", std::to_string(record.seed), std::to_string(*options.seed));
  }
  if (options.given.count("--per-year") != 0 && !record.perYear) {
    lines.push_back("--per-year: not in the folder's plan, given");
  }
  if (options.given.count("--vary") != 0) {
    std::string kept, given;
    for (const Variation& v : record.vary)
      kept.append(kept.empty() ? "" : " ").append(valuesText(v));
    for (const Variation& v : options.vary)
      given.append(given.empty() ? "" : " ").append(valuesText(v));
    differ("--vary", kept.empty() ? "none" : kept, given.empty() ? "none" : given);
  }
  if (options.given.count("--consts") != 0) {
    std::vector<std::string> problems;
    const auto base = readUsableConstants(options.constsPath, problems);
    if (!base) {
      lines.push_back("--consts: " + options.constsPath + " cannot be used");
    } else if (lines.empty()) {
      const std::vector<ParamSet> again = makeSets(*base, record.vary);
      for (std::size_t k = 0; k < sets.size() && k < again.size(); ++k) {
        if (formatConstants(again[k].params) != formatConstants(sets[k].params)) {
          lines.push_back("--consts: " + options.constsPath + " does not make set " +
                          std::to_string(k) + " as " + (std::string(kSetsFolder) + "/") +
                          setFileName(k) + " has it");
          break;
        }
      }
    }
  }
  return lines;
}

// --resume: the plan from the folder, checked against the options given; the rows kept.
PlanMessage resumePlan(SweepOptions& options, std::ostream& err, Folder& folder) {
  const fs::path dir = options.outDir;
  std::error_code ec;
  if (!fs::exists(dir / kPlanFile, ec)) {
    return refuse(kSweepUsageError, err,
                  "the folder " + dir.string() + " holds no experiment to resume (no " +
                      std::string(kPlanFile) + ")");
  }
  std::string error;
  bool busy = false;
  if (!folder.lock.take(dir, error, busy)) {
    return refuse(busy ? kSweepUsageError : kSweepFailed, err, error);
  }
  bool read = false;
  const std::string text = readText(dir / kPlanFile, read);
  const auto record = read ? parsePlanRecord(text, error) : std::nullopt;
  if (!record) {
    return refuse(kSweepFailed, err,
                  (dir / kPlanFile).string() + " cannot be read" + (read ? ": " + error : ""));
  }
  PlanMessage message;
  message.plan.sets = makeSets(SimParams{}, record->vary);
  for (std::size_t k = 0; k < message.plan.sets.size(); ++k) {
    std::vector<std::string> problems;
    const fs::path path = dir / kSetsFolder / setFileName(k);
    const auto params = readUsableConstants(path.string(), problems);
    if (!params) {
      return refuse(kSweepFailed, err,
                    "the experiment cannot be resumed: " + path.string() + " cannot be used" +
                        (problems.empty() ? "" : ": " + problems.front()));
    }
    message.plan.sets[k].params = *params;
  }
  if (const auto differences = planDifferences(options, *record, message.plan.sets);
      !differences.empty()) {
    err << kProgram << "the options do not match the experiment in " << visibleText(dir.string())
        << ":\n";
    for (const auto& line : differences) err << "  " << visibleText(line) << "\n";
    message.status = kSweepUsageError;
    return message;
  }
  options.vary = record->vary;
  message.plan.runsPerSet = record->runsPerSet;
  message.plan.seed = record->seed;
  message.perYear = record->perYear;
  std::int64_t keep = message.plan.totalRuns();
  if (message.perYear) {
    // Rows are kept only as far as the yearly figures saved with them reach.
    const auto years = decodeYearsSoFar(readText(dir / kYearsSoFarFile, read));
    const bool usable = read && years && years->sets.size() == message.plan.sets.size();
    keep = usable ? years->runs : 0;
    folder.years = usable ? years->sets : std::vector<YearAggregate>(message.plan.sets.size());
  }
  for (std::string_view name : {kSummaryFile, kYearsFile, kYearsPlotFile, kFitnessPlotFile}) {
    fs::remove(dir / name, ec);
  }
  if (!folder.runs.reopen(dir / kRunsFile, message.plan, keep, folder.records, error)) {
    return refuse(kSweepFailed, err, error);
  }
  if (message.perYear && static_cast<std::int64_t>(folder.records.size()) < keep) {
    // Fewer whole rows than the figures cover: the figures start again with the rows.
    folder.records.clear();
    folder.years.assign(message.plan.sets.size(), YearAggregate{});
    if (!folder.runs.create(dir / kRunsFile, error)) return refuse(kSweepFailed, err, error);
  }
  message.firstRun = static_cast<std::int64_t>(folder.records.size());
  message.status = kGo;
  return message;
}

// Removes what a set-up that failed had written, and the folder when it made it.
void undoSetUp(const fs::path& dir, std::size_t sets, bool existed) {
  std::error_code ec;
  for (std::size_t k = 0; k < sets; ++k) fs::remove(dir / kSetsFolder / setFileName(k), ec);
  for (std::string_view name : {kRunsFile, kPlanFile, kLockFile}) fs::remove(dir / name, ec);
  if (!existed) {
    fs::remove(dir / kSetsFolder, ec);
    fs::remove(dir, ec);
  }
}

// Reads and checks everything before anything is written; on success creates the folder,
// writes the set files and the plan, and starts runs.csv.
PlanMessage preparePlan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        SweepOptions& options, Folder& folder) {
  PlanMessage message;
  std::string error;
  auto parsed = parseSweepOptions(args, error);
  if (!parsed) return refuse(kSweepUsageError, err, error);
  options = std::move(*parsed);
  if (options.help) {
    out << kSweepUsage << std::flush;
    message.status = out ? kSweepOk : kSweepFailed;
    return message;
  }
  if (options.resume) {
    message = resumePlan(options, err, folder);
    message.jobs = options.jobs;
    return message;
  }
  std::vector<std::string> problems;
  const auto base = readUsableConstants(options.constsPath, problems);
  if (!base) {
    err << kProgram << "the constants file " << visibleText(options.constsPath)
        << " cannot be used:\n";
    for (const auto& problem : problems) err << "  " << visibleText(problem) << "\n";
    message.status = kSweepFailed;
    return message;
  }
  message.plan.sets = makeSets(*base, options.vary);
  problems = findSetProblems(options.vary, message.plan.sets);
  if (!problems.empty()) {
    err << kProgram << "some parameter sets cannot be used:\n";
    for (const auto& problem : problems) err << "  " << visibleText(problem) << "\n";
    message.status = kSweepFailed;
    return message;
  }
  if (const auto problem = checkOutputFolder(options.outDir, options.force, options.constsPath)) {
    return refuse(problem->status, err, problem->message);
  }
  const fs::path dir = options.outDir;
  std::error_code ec;
  const bool existed = fs::exists(dir, ec);
  bool busy = false;
  if (!createOutputFolder(dir, error) || !folder.lock.take(dir, error, busy)) {
    if (!busy) undoSetUp(dir, 0, existed);
    return refuse(busy ? kSweepUsageError : kSweepFailed, err, error);
  }
  message.plan.runsPerSet = options.runs;
  message.plan.seed = options.seed.value_or(static_cast<std::uint32_t>(std::time(nullptr)));
  message.jobs = options.jobs;
  message.perYear = options.perYear;
  const PlanRecord record{options.vary, options.runs, message.plan.seed, options.perYear};
  if (!prepareOutputFolder(dir, message.plan.sets, options.constsPath, error) ||
      !folder.runs.create(dir / kRunsFile, error) ||
      !replaceFile(dir / kPlanFile, formatPlanRecord(record), error)) {
    folder.runs.close();
    undoSetUp(dir, message.plan.sets.size(), existed);
    return refuse(kSweepFailed, err, error);
  }
  if (options.perYear) folder.years.resize(message.plan.sets.size());
  message.status = kGo;
  return message;
}

std::string clockText(double seconds) {
  const auto s = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  }
  return text;
}

// The closing table: per set its varied values, the share of runs that ended efficient and
// the median years to a perfect player.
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

// Writes the closing outputs beside their names and renames them into place, the summary
// last; false when one could not be written.
bool writeOutputs(const fs::path& dir, const std::vector<Variation>& vary, const Plan& plan,
                  bool perYear, const Folder& folder, Completion completion,
                  const std::vector<SetSummary>& sums, std::ostream& err) {
  const PlotContext context{plan, vary};
  bool ok = writeOutput(
      dir / kYearsPlotFile,
      [&](std::ostream& o) { o << yearsToPerfectPlot(context, sums, folder.records); }, err);
  if (perYear) {
    ok = writeOutput(
             dir / kYearsFile, [&](std::ostream& o) { writeYearsCsv(o, folder.years); }, err) &&
         ok;
    ok = writeOutput(
             dir / kFitnessPlotFile,
             [&](std::ostream& o) { o << fitnessPlot(context, folder.years); }, err) &&
         ok;
  }
  return writeOutput(
             dir / kSummaryFile,
             [&](std::ostream& o) { writeSummaryCsv(o, plan, sums, completion); }, err) &&
         ok;
}

std::vector<SetSummary> summarizeSets(const Plan& plan, const std::vector<RunRecord>& records) {
  std::vector<std::vector<RunRecord>> bySet(plan.sets.size());
  for (const RunRecord& r : records) bySet[r.set].push_back(r);
  std::vector<SetSummary> sums;
  for (const auto& runs : bySet) sums.push_back(summarize(runs));
  return sums;
}

// Process 0's side of the runs: the finished runs of every process, written to runs.csv in
// run order as soon as the runs before them are written.
class Collector {
 public:
  Collector(const Plan& plan, const fs::path& dir, bool perYear, Folder& folder)
      : plan_(plan), dir_(dir), perYear_(perYear), folder_(folder) {}

  /// Takes one report per process; false once a row cannot be written.
  void take(std::vector<std::string>& parts, Peers& peers) {
    ended_ = true;
    for (std::size_t p = 0; p < parts.size(); ++p) {
      Progress progress;
      try {
        progress = decodeProgress(parts[p]);
      } catch (const std::exception& e) {
        peers.abort(std::string(kProgram) + "process 0 could not read process " +
                    std::to_string(p) + "'s runs: " + e.what());
      }
      ended_ = ended_ && progress.ended;
      stopped_ = stopped_ || progress.stopped;
      if (failure_.empty() && !progress.failure.empty()) {
        failure_ = parts.size() > 1 ? "process " + std::to_string(p) + ": " + progress.failure
                                    : progress.failure;
      }
      for (FinishedRun& made : progress.runs) {
        const std::int64_t run = made.record.run;
        pending_.emplace(run, std::move(made));
      }
      parts[p].clear();
    }
    std::string rows;
    std::int64_t next = static_cast<std::int64_t>(folder_.records.size());
    for (auto at = pending_.find(next); at != pending_.end(); at = pending_.find(next)) {
      rows += runsCsvRow(plan_, at->second.record);
      folder_.records.push_back(at->second.record);
      if (perYear_) folder_.years[at->second.record.set].merge(at->second.years);
      pending_.erase(at);
      ++next;
    }
    if (!rows.empty() && writeError_.empty()) {
      std::string error;
      if (!folder_.runs.append(rows, error)) {
        writeError_ = error;
        folder_.records.resize(folder_.records.size() - static_cast<std::size_t>(next - written_));
        return;
      }
      written_ = next;
    }
    saveYears(false);
  }

  /// The yearly figures of the rows written, saved beside them now and then (always when final).
  void saveYears(bool final) {
    if (!perYear_ || !writeError_.empty()) return;
    const auto now = Clock::now();
    if (!final && now - saved_ < kYearsSaveInterval) return;
    saved_ = now;
    std::string error;
    if (!replaceFile(dir_ / kYearsSoFarFile, encodeYearsSoFar({written_, folder_.years}), error)) {
      writeError_ = error;
    }
  }

  void startAt(std::int64_t written) { written_ = written; }
  bool ended() const { return ended_; }
  bool stopped() const { return stopped_; }
  const std::string& failure() const { return failure_; }
  const std::string& writeError() const { return writeError_; }

 private:
  static constexpr auto kYearsSaveInterval = std::chrono::seconds(5);
  const Plan& plan_;
  fs::path dir_;
  bool perYear_;
  Folder& folder_;
  std::map<std::int64_t, FinishedRun> pending_;  // finished, not yet written
  std::int64_t written_ = 0;
  bool ended_ = false, stopped_ = false;
  std::string failure_, writeError_;
  Clock::time_point saved_ = Clock::now();
};

// Process 0's word to every process after each round of reports.
enum Word : char { kGoOn = 'g', kHalt = 'h', kAllEnded = 'e' };

}  // namespace

int runSweeper(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               bool showProgress, Peers& peers) {
  // From here on a signal is noted, not fatal: the set-up ends cleanly or the runs stop.
  const InterruptWatch interrupts;
  const bool lead = peers.rank() == 0;
  SweepOptions options;
  Folder folder;
  PlanMessage message;
  std::string bytes;
  if (lead) {
    message = preparePlan(args, out, err, options, folder);
    bytes = encodePlan(message);
  }
  peers.broadcast(bytes);
  if (!lead) {
    try {
      message = decodePlan(bytes);
    } catch (const std::exception& e) {
      peers.abort(std::string(kProgram) + "process " + std::to_string(peers.rank()) +
                  " could not read the plan: " + e.what());
    }
  }
  if (message.status != kGo) return message.status;
  const Plan& plan = message.plan;
  if (lead) out << "Seed: " << plan.seed << "\n" << std::flush;

  const int jobs = message.jobs > 0
                       ? message.jobs
                       : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const Share share{message.firstRun + peers.rank(), peers.size()};
  Runner runner(plan, share, jobs, message.perYear, [] { return InterruptWatch::signal() != 0; });
  Collector collector(plan, options.outDir, message.perYear, folder);
  collector.startAt(message.firstRun);
  const auto start = Clock::now();
  bool shown = false;
  for (;;) {
    Progress progress;
    progress.ended = runner.waitFor(kProgressInterval);
    progress.runs = runner.takeFinished();
    progress.stopped = runner.stopped();
    progress.failure = runner.failure();
    std::vector<std::string> parts = peers.gather(encodeProgress(progress));
    progress = {};
    std::string word(1, kGoOn);
    if (lead) {
      collector.take(parts, peers);
      if (collector.ended()) {
        word[0] = kAllEnded;
      } else if (!collector.failure().empty() || !collector.writeError().empty() ||
                 InterruptWatch::signal() != 0) {
        word[0] = kHalt;
      }
      if (showProgress && word[0] != kAllEnded) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const auto done = static_cast<std::int64_t>(folder.records.size()) - message.firstRun;
        const std::int64_t left = plan.totalRuns() - message.firstRun - done;
        err << "\rruns " << folder.records.size() << " of " << plan.totalRuns() << "  elapsed "
            << clockText(elapsed);
        if (done > 0) {
          err << "  left about "
              << clockText(elapsed * static_cast<double>(left) / static_cast<double>(done));
        }
        err << "   " << std::flush;
        shown = true;
      }
    }
    peers.broadcast(word);
    if (word[0] == kAllEnded) break;
    if (word[0] == kHalt) runner.halt();
  }
  if (shown) err << "\r\x1b[K" << std::flush;
  runner.finish();
  const int signal = InterruptWatch::signal();
  if (!lead) return signal != 0 ? InterruptWatch::exitStatus() : kSweepOk;

  collector.saveYears(true);
  const std::int64_t finished = static_cast<std::int64_t>(folder.records.size());
  const bool whole = finished == plan.totalRuns();
  const std::string& failure =
      !collector.failure().empty() ? collector.failure() : collector.writeError();
  const Completion completion = !failure.empty() ? Completion::kFailed
                                : whole          ? Completion::kComplete
                                                 : Completion::kInterrupted;
  const std::vector<SetSummary> sums = summarizeSets(plan, folder.records);
  const bool written = writeOutputs(options.outDir, options.vary, plan, message.perYear, folder,
                                    completion, sums, err);
  printTable(out, options.vary, plan, sums);
  out << std::flush;
  if (!failure.empty()) {
    err << kProgram << visibleText(failure) << "; " << finished << " of " << plan.totalRuns()
        << " runs finished and were written\n";
    return kSweepFailed;
  }
  if (!whole) {
    err << kProgram << "interrupted: " << finished << " of " << plan.totalRuns()
        << " runs finished; their rows and the summary (marked interrupted) were written; "
           "--resume goes on\n";
    return signal != 0 ? InterruptWatch::exitStatus() : 128 + SIGINT;
  }
  if (!out) {
    err << kProgram << "standard output could not be written\n";
    return kSweepFailed;
  }
  return written ? kSweepOk : kSweepFailed;
}

}  // namespace kestravin
