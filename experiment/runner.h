#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "experiment/plan.h"
#include "experiment/run_record.h"
#include "experiment/year_aggregate.h"

namespace kestravin {

/// Which runs of a plan one process makes: first, first + stride, ... (MPI rank and size).
struct Share {
  std::int64_t first = 0;
  std::int64_t stride = 1;
};

/// What a runner leaves: the finished runs in run order and, when asked for, the yearly
/// aggregate of each set's finished runs.
struct RunnerResult {
  std::vector<RunRecord> records;
  std::vector<YearAggregate> years;  // one per set; empty without perYear
  bool stopped = false;              // shouldStop said yes before every run was made
  std::string failure;               // why runs could not be made; empty when none failed
};

/// One finished run, handed over as soon as it ends: its record and, when yearly figures are
/// wanted, the aggregate of this run alone.
struct FinishedRun {
  RunRecord record;
  YearAggregate years;
};

/// Makes the runs of a share on worker threads, each taking the next run not yet taken.
/// Memory grows with the workers (one team and history each) and the rows, not the runs.
class Runner {
 public:
  /// Starts up to jobs threads at once. shouldStop is asked before every year of every run,
  /// from the workers; when it says yes, runs in progress are abandoned and no run starts.
  /// With diversity each record has its last year's diversity and, with perYear, the
  /// aggregates every year's.
  Runner(const Plan& plan, Share share, int jobs, bool perYear, std::function<bool()> shouldStop,
         bool diversity = false);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  /// Runs in the share, and runs finished so far.
  std::int64_t total() const { return count_; }
  std::int64_t done() const { return done_.load(std::memory_order_relaxed); }
  /// Waits at most `wait` for the workers to end; true when they have.
  bool waitFor(std::chrono::milliseconds wait);
  /// The runs finished since the last call, in the order they ended. Safe while workers run.
  std::vector<FinishedRun> takeFinished();
  /// Stops starting runs and abandons the runs in progress at the end of their year.
  void halt() { halt_ = true; }
  /// Whether shouldStop said yes, and why runs could not be made (empty when none failed).
  bool stopped() const { return stopped_; }
  std::string failure();
  /// Waits for the workers and hands over what they made and what takeFinished did not take.
  RunnerResult finish();

 private:
  void work(std::size_t worker);
  void fail(const std::string& why);

  const Plan& plan_;
  Share share_;
  std::int64_t count_;
  bool perYear_;
  bool diversity_;
  std::function<bool()> shouldStop_;

  std::atomic<std::int64_t> next_{0};
  std::atomic<std::int64_t> done_{0};
  std::atomic<bool> halt_{false};
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;  // guards finished_, running_ and failure_
  std::vector<FinishedRun> finished_;
  std::condition_variable ended_;
  std::size_t running_ = 0;
  std::string failure_;
  std::vector<std::thread> threads_;
};

}  // namespace kestravin
