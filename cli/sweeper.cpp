/*
 * Runs a sweep across cooperating processes. Process 0 prepares the plan and broadcasts it, and
 * every process then runs its share of the shard's runs. Each progress interval, every process's
 * report is gathered at process 0. There the Collector holds finished runs until all earlier runs
 * are written, appends them to runs.csv in run order and saves the yearly figures beside them.
 * Process 0 then broadcasts a word telling every process to go on, halt or leave the loop. Every
 * process calls gather and broadcast once per round in the same order, keeping the rounds in step.
 * After the loop only process 0 writes the closing outputs, prints the table and picks the exit
 * status.
 */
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
#include "cli/sweep_outputs.h"
#include "cli/sweep_setup.h"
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

// The time is rounded to whole seconds; 3725.4 s gives "1:02:05" and 59.6 s gives "1:00".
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

// Process 0's side of the runs: the finished runs of every process, written to runs.csv in
// run order as soon as the runs before them are written.
class Collector {
 public:
  Collector(const Plan& plan, const fs::path& dir, bool perYear, bool diversity,
            SweepFolder& folder)
      : plan_(plan), dir_(dir), perYear_(perYear), diversity_(diversity), folder_(folder) {}

  /// Takes one report per process; false once a row cannot be written.
  void take(std::vector<std::string>& parts, Peers& peers) {
    // ended_ starts true and is ANDed over every report, so it stays true only when every process
    // has ended; stopped_ and failure_ carry over between rounds.
    ended_ = true;
    for (std::size_t p = 0; p < parts.size(); ++p) {
      Progress progress;
      try {
        progress = decodeProgress(parts[p]);
      } catch (const std::exception& e) {
        // A report that cannot be decoded aborts every process through peers.
        peers.abort(std::string(kProgram) + "process 0 could not read process " +
                    std::to_string(p) + "'s runs: " + e.what());
      }
      ended_ = ended_ && progress.ended;
      stopped_ = stopped_ || progress.stopped;
      // Only the first failure is kept, prefixed with the process number when there is more than
      // one process.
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
    // next is a position among the shard's runs, and runAt turns it into a run number. Rows are
    // written only while the run at the next position is pending: if the next run is missing but
    // two later ones are pending, nothing is written this round.
    std::int64_t next = static_cast<std::int64_t>(folder_.records.size());  // of the shard's runs
    for (auto at = pending_.find(plan_.shard.runAt(next)); at != pending_.end();
         at = pending_.find(plan_.shard.runAt(next))) {
      rows += runsCsvRow(plan_, at->second.record, diversity_);
      folder_.records.push_back(at->second.record);
      if (perYear_) folder_.years[at->second.record.set].merge(at->second.years);
      pending_.erase(at);
      ++next;
    }
    if (!rows.empty() && writeError_.empty()) {
      std::string error;
      if (!folder_.runs.append(rows, error)) {
        writeError_ = error;
        // On a failed append the records pushed this round are dropped again: with 10 rows written
        // and 3 new ones failing, records shrinks from 13 to 10, matching the file.
        folder_.records.resize(folder_.records.size() - static_cast<std::size_t>(next - written_));
        return;
      }
      written_ = next;
    }
    saveYears(false);
  }

  /// The yearly figures of the rows written, saved beside them now and then (always when final).
  void saveYears(bool final) {
    // Nothing is saved without --per-year, after a write error, or when no new rows were written
    // and this is not the final save.
    if (!perYear_ || !writeError_.empty() || (savedRuns_ == written_ && !final)) return;
    const auto now = Clock::now();
    if (!final && now < nextSave_) return;
    std::string error;
    // The written row count is saved with the figures, so a resume knows which rows they cover.
    if (!replaceFile(dir_ / kYearsSoFarFile, encodeYearsSoFar({written_, folder_.years}), error)) {
      writeError_ = error;
    }
    savedRuns_ = written_;
    // Large figures are saved less often: saving takes at most a tenth of the time.
    nextSave_ =
        Clock::now() + std::max<Clock::duration>(kYearsSaveInterval, 9 * (Clock::now() - now));
  }

  // On resume written_ starts at the rows kept, so a failed append trims only rows added in this
  // pass.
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
  bool diversity_;
  SweepFolder& folder_;
  std::map<std::int64_t, FinishedRun> pending_;  // finished, not yet written
  std::int64_t written_ = 0;
  bool ended_ = false, stopped_ = false;
  std::string failure_, writeError_;
  // -1 matches no row count, so the first save is never skipped as unchanged.
  std::int64_t savedRuns_ = -1;
  Clock::time_point nextSave_ = Clock::now() + kYearsSaveInterval;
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
  SweepFolder folder;
  PlanMessage message;
  std::string bytes;
  // Only process 0 parses the options and touches the folder; the others learn the plan from the
  // broadcast bytes.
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
  // Every process gets the same status, so help, merge and refusals end all processes here.
  if (message.status != kGo) return message.status;
  const Plan& plan = message.plan;
  if (lead) out << "Seed: " << plan.seed << "\n" << std::flush;

  // A jobs value of 0 means one per hardware thread, and at least one when the count is reported
  // as 0.
  const int jobs = message.jobs > 0
                       ? message.jobs
                       : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // The share is built from the run at position firstRun plus this process's rank, and from the
  // shard's count times the number of processes.
  const Share share{plan.shard.runAt(message.firstRun + peers.rank()),
                    plan.shard.count * peers.size()};
  Runner runner(
      plan, share, jobs, message.perYear, [] { return InterruptWatch::signal() != 0; },
      message.diversity);
  Collector collector(plan, options.outDir, message.perYear, message.diversity, folder);
  collector.startAt(message.firstRun);
  const auto start = Clock::now();
  bool shown = false;
  for (;;) {
    Progress progress;
    // waitFor blocks for at most the progress interval and reports whether this process's runner
    // has ended.
    progress.ended = runner.waitFor(kProgressInterval);
    progress.runs = runner.takeFinished();
    progress.stopped = runner.stopped();
    progress.failure = runner.failure();
    std::vector<std::string> parts = peers.gather(encodeProgress(progress));
    progress = {};
    std::string word(1, kGoOn);
    if (lead) {
      collector.take(parts, peers);
      // All ended wins over halting, so a last round with a failure still leaves the loop.
      if (collector.ended()) {
        word[0] = kAllEnded;
      } else if (!collector.failure().empty() || !collector.writeError().empty() ||
                 InterruptWatch::signal() != 0) {
        word[0] = kHalt;
      }
      if (showProgress && word[0] != kAllEnded) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // done counts only this pass's runs, so resumed rows do not shorten the estimate: 30 s for
        // 10 runs with 40 left shows about 2:00.
        const auto done = static_cast<std::int64_t>(folder.records.size()) - message.firstRun;
        const std::int64_t left = plan.shardRuns() - message.firstRun - done;
        err << "\rruns " << folder.records.size() << " of " << plan.shardRuns() << "  elapsed "
            << clockText(elapsed);
        if (done > 0) {
          err << "  left about "
              << clockText(elapsed * static_cast<double>(left) / static_cast<double>(done));
        }
        // The trailing spaces cover the end of a longer earlier line.
        err << "   " << std::flush;
        shown = true;
      }
    }
    peers.broadcast(word);
    if (word[0] == kAllEnded) break;
    if (word[0] == kHalt) runner.halt();
  }
  // A carriage return and an erase-to-end-of-line escape clear the progress line.
  if (shown) err << "\r\x1b[K" << std::flush;
  runner.finish();
  const int signal = InterruptWatch::signal();
  // Processes other than 0 only pass on a caught signal's exit status; they write nothing.
  if (!lead) return signal != 0 ? InterruptWatch::exitStatus() : kSweepOk;

  // The final save goes through regardless of the interval or an unchanged row count.
  collector.saveYears(true);
  const std::int64_t finished = static_cast<std::int64_t>(folder.records.size());
  const bool whole = finished == plan.shardRuns();
  const std::string& failure =
      !collector.failure().empty() ? collector.failure() : collector.writeError();
  // A run failure or write error makes the outcome failed; otherwise it is complete when every run
  // of the shard was written, else interrupted.
  const Completion completion = !failure.empty() ? Completion::kFailed
                                : whole          ? Completion::kComplete
                                                 : Completion::kInterrupted;
  const std::vector<SetSummary> sums = summarizeSets(plan, folder.records);
  // The outputs are written even after a failure or an interruption, so the summary records how
  // the sweep ended.
  const bool written = writeOutputs(options.outDir, options.vary, plan, message.perYear,
                                    message.diversity, folder, completion, sums, err);
  printTable(out, options.vary, plan, sums);
  out << std::flush;
  if (!failure.empty()) {
    err << kProgram << visibleText(failure) << "; " << finished << " of " << plan.shardRuns()
        << " runs finished and were written\n";
    return kSweepFailed;
  }
  if (!whole) {
    err << kProgram << "interrupted: " << finished << " of " << plan.shardRuns()
        << " runs finished; their rows and the summary (marked interrupted) were written; "
           "--resume goes on\n";
    // An unfinished sweep with no signal caught still exits as if interrupted by SIGINT.
    return signal != 0 ? InterruptWatch::exitStatus() : 128 + SIGINT;
  }
  // Standard output is checked only after the table, so any earlier write failure to it is also
  // caught.
  if (!out) {
    err << kProgram << "standard output could not be written\n";
    return kSweepFailed;
  }
  return written ? kSweepOk : kSweepFailed;
}

}  // namespace kestravin
