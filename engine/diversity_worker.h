#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "engine/diversity.h"

namespace kestravin {

class PlayerList;

/// Follows a run's diversity on a thread of its own while the run goes on to the next years:
/// each year's changes (who died, the newborns' genes) are copied and handed over, and the
/// figures are collected when they are wanted. The results are those of following the run
/// on its own thread, year for year.
class DiversityWorker {
 public:
  /// Takes over `meter`, which has followed the run up to now. Throws std::system_error
  /// when no thread can be started (the caller then follows the run itself).
  explicit DiversityWorker(DiversityMeter meter);
  /// Waits for the years handed over, then ends the thread.
  ~DiversityWorker();
  DiversityWorker(const DiversityWorker&) = delete;
  DiversityWorker& operator=(const DiversityWorker&) = delete;

  /// Hands over a year: the team had `before` players when the last year ended, `deaths`
  /// are the year's deaths (as DiversityMeter::followYear takes them), and the players from
  /// list index `firstBorn` on were born in it. Throws std::bad_alloc when the copy cannot be
  /// had; nothing is handed over then.
  void submit(std::size_t before, std::span<const std::uint32_t> deaths, const PlayerList& players,
              std::size_t firstBorn);
  /// Waits for every year handed over and appends their figures to `out`, in order. False
  /// when the meter ran out of memory: the figures of the years before that one are appended.
  bool collect(std::vector<Diversity>& out);
  /// Whether the meter has run out of memory, without waiting.
  bool failed() const;

 private:
  struct Year {
    std::size_t before = 0;
    std::vector<std::uint32_t> deaths;
    std::vector<char> born;  // the newborns' genes, stride bytes each
    std::size_t stride = 8;
    std::size_t bornCount = 0;
  };
  void work();

  DiversityMeter meter_;  // the worker thread's alone
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // a year handed over, or the end
  std::condition_variable done_;  // the years handed over are all followed
  std::deque<Year> waiting_;
  std::vector<Year> spare_;  // followed years, whose memory the next ones reuse
  std::vector<Diversity> figures_;
  bool busy_ = false;
  bool failed_ = false;
  bool ending_ = false;
  std::thread thread_;  // last: started once the rest is in place
};

}  // namespace kestravin
