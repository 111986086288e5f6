/*
 * Makes one share of a plan's runs on worker threads, each of which claims the next run index from
 * an atomic counter, derives the run's set and seed from the plan and hands them to runToEnd. Each
 * finished run, with its own yearly aggregate when perYear is set, is pushed under the mutex into
 * finished_, which takeFinished drains while the workers run and finish drains after joining them.
 * running_ and the condition variable let waitFor tell when every worker has left its loop. halt_
 * is the one stop signal, set by halt, fail, a yes from shouldStop or the destructor.
 */
#include "experiment/runner.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace kestravin {

// count_ is how many of 0..totalRuns-1 the share covers, rounded up: 10 runs, first 2, stride 3
// gives (10 - 2 + 2) / 3 = 3, the runs 2, 5 and 8.
Runner::Runner(const Plan& plan, Share share, int jobs, bool perYear,
               std::function<bool()> shouldStop, bool diversity)
    : plan_(plan),
      share_(share),
      count_(share.first < plan.totalRuns()
                 ? (plan.totalRuns() - share.first + share.stride - 1) / share.stride
                 : 0),
      perYear_(perYear),
      diversity_(diversity),
      shouldStop_(std::move(shouldStop)) {
  // No more threads than runs, and a jobs below 1 still gets one thread; an empty share starts
  // none.
  const auto workers =
      static_cast<std::size_t>(std::clamp<std::int64_t>(count_, 0, std::max(jobs, 1)));
  // Holding the lock while starting makes a worker that ends at once wait at its final lock, so
  // running_ is counted up before any worker counts it down and waitFor cannot see zero too early.
  std::lock_guard<std::mutex> lock(mutex_);
  for (std::size_t w = 0; w < workers; ++w) {
    try {
      threads_.emplace_back(&Runner::work, this, w);
      ++running_;
    } catch (const std::system_error& e) {
      // A failure is reported only when not even one thread started.
      if (threads_.empty()) failure_ = std::string("no worker thread could start: ") + e.what();
      break;  // fewer workers do the same work
    }
  }
}

Runner::~Runner() {
  // Setting halt_ first makes each worker drop its run at the next year instead of finishing the
  // share.
  halt_ = true;
  for (std::thread& t : threads_) {
    if (t.joinable()) t.join();
  }
}

void Runner::fail(const std::string& why) {
  halt_ = true;
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the first reason is kept, however many workers fail.
  if (failure_.empty()) failure_ = why;
}

void Runner::work(std::size_t) {
  // stopNow is also handed to runToEnd, so it is asked before every run and every year; once halt_
  // is set, shouldStop_ is not asked again, and stopped_ marks that the stop came from shouldStop
  // rather than from halt or a failure.
  const auto stopNow = [this] {
    if (halt_.load(std::memory_order_relaxed)) return true;
    if (!shouldStop_ || !shouldStop_()) return false;
    stopped_ = true;
    halt_ = true;
    return true;
  };
  while (!stopNow()) {
    // fetch_add hands each index to exactly one worker; indexes past count_ end the worker.
    const std::int64_t k = next_.fetch_add(1, std::memory_order_relaxed);
    if (k >= count_) break;
    const std::int64_t run = share_.first + k * share_.stride;
    const int set = plan_.setOf(run);
    const std::uint32_t seed = plan_.seedOf(run);
    const std::string where = "run " + std::to_string(run) + " (set " + std::to_string(set) +
                              ", seed " + std::to_string(seed) + ")";
    const DiversityUse diversity = !diversity_ ? DiversityUse::kNone
                                   : perYear_  ? DiversityUse::kEveryYear
                                               : DiversityUse::kLastYear;
    try {
      FinishedRun made;
      std::function<void(const Simulation&)> atEnd;
      if (perYear_) {
        // atEnd captures made by reference and runs inside runToEnd while the simulation still
        // holds its history.
        atEnd = [this, &made](const Simulation& sim) {
          made.years.addRun(sim.history(), sim.stats().year,
                            diversity_ ? &sim.diversityHistory() : nullptr);
        };
      }
      auto record = runToEnd(plan_.sets[set].params, seed, stopNow, atEnd, diversity);
      // nullopt means stopNow said yes; the abandoned run is not recorded.
      if (!record) break;
      // A run cut short by memory is no result: the experiment stops rather than count it.
      if (record->end == RunEnd::kOutOfMemory) {
        fail("out of memory in " + where);
        break;
      }
      record->run = run;
      record->set = set;
      made.record = *record;
      std::lock_guard<std::mutex> lock(mutex_);
      finished_.push_back(std::move(made));
      done_.fetch_add(1, std::memory_order_relaxed);
    } catch (const std::bad_alloc&) {
      fail("out of memory in " + where);
    }
  }
  // Counting down and notifying under the lock is what waitFor's predicate relies on.
  std::lock_guard<std::mutex> lock(mutex_);
  --running_;
  ended_.notify_all();
}

std::vector<FinishedRun> Runner::takeFinished() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<FinishedRun> taken;
  // The swap leaves finished_ empty, so each run is handed over only once.
  taken.swap(finished_);
  return taken;
}

std::string Runner::failure() {
  std::lock_guard<std::mutex> lock(mutex_);
  return failure_;
}

bool Runner::waitFor(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  return ended_.wait_for(lock, wait, [this] { return running_ == 0; });
}

RunnerResult Runner::finish() {
  for (std::thread& t : threads_) {
    if (t.joinable()) t.join();
  }
  RunnerResult result;
  // Yearly aggregates are merged per set by index; merging in any order gives the same result.
  if (perYear_) result.years.resize(plan_.sets.size());
  for (FinishedRun& made : takeFinished()) {
    result.records.push_back(made.record);
    if (perYear_) result.years[made.record.set].merge(made.years);
  }
  // Workers finish out of order, so the records are sorted by run number.
  std::sort(result.records.begin(), result.records.end(),
            [](const RunRecord& a, const RunRecord& b) { return a.run < b.run; });
  result.stopped = stopped_;
  result.failure = failure_;
  return result;
}

}  // namespace kestravin
