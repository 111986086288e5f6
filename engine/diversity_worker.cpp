/*
 * Follows a DiversityMeter on a thread of its own, fed one year at a time. submit copies a year's
 * deaths and newborn genes into a Year, reusing a spare one's memory when there is one, queues it
 * and wakes the thread. work takes the years in order and lets the meter follow each one with the
 * lock released, then stores the figures and keeps the Year as a spare. collect waits until the
 * queue is empty and the thread idle, or until a failure. All shared state is guarded by mutex_,
 * and a failure drops every year still waiting.
 */
#include "engine/diversity_worker.h"

#include <new>
#include <utility>

#include "engine/player_list.h"

namespace kestravin {

DiversityWorker::DiversityWorker(DiversityMeter meter)
    : meter_(std::move(meter)), thread_([this] { work(); }) {}

DiversityWorker::~DiversityWorker() {
  {
    std::lock_guard lock(mutex_);
    // work returns only once waiting_ is empty, so the years already queued are followed before
    // the join, unless a failure cleared them.
    ending_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void DiversityWorker::submit(std::size_t before, std::span<const std::uint32_t> deaths,
                             const PlayerList& players, std::size_t firstBorn) {
  Year year;
  {
    std::lock_guard lock(mutex_);
    if (!spare_.empty()) {
      year = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  const std::size_t born = players.size() - firstBorn;
  // The meter reads genes in whole 8-byte words: each copy gets a slot of whole words.
  const std::size_t stride = (players.length() + 7) / 8 * 8;
  year.before = before;
  year.stride = stride;
  year.deaths.assign(deaths.begin(), deaths.end());
  year.born.resize(born * stride);
  year.bornCount = born;
  for (std::size_t i = 0; i < born; ++i) {
    const char* genes = players.chromosome(firstBorn + i);
    char* to = year.born.data() + i * stride;
    std::copy(genes, genes + players.length(), to);
    std::fill(to + players.length(), to + stride, '\0');
  }
  bool idle;
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(year));
    idle = !busy_;
  }
  // A busy thread needs no wake: its wait's condition is already true when it loops back.
  if (idle) wake_.notify_one();
}

bool DiversityWorker::collect(std::vector<Diversity>& out) {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return (waiting_.empty() && !busy_) || failed_; });
  out.insert(out.end(), figures_.begin(), figures_.end());
  figures_.clear();
  return !failed_;
}

bool DiversityWorker::failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

void DiversityWorker::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
    // After a failure, queued years are thrown away without being followed.
    if (waiting_.empty() || failed_) {
      if (ending_) return;
      waiting_.clear();
      continue;
    }
    Year year = std::move(waiting_.front());
    waiting_.pop_front();
    busy_ = true;
    // Unlocked so that submit and collect can go on while the meter works.
    lock.unlock();
    Diversity figures;
    bool ok;
    try {
      ok = meter_.followChanges(year.before, year.deaths, year.born.data(), year.stride,
                                year.bornCount, figures);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
    lock.lock();
    busy_ = false;
    try {
      if (ok) figures_.push_back(figures);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
    // At most 4 spare years are kept, which caps the memory held back for reuse.
    if (ok && spare_.size() < 4) {
      try {
        spare_.push_back(std::move(year));
      } catch (const std::bad_alloc&) {
        // The year's memory is given back instead of kept.
      }
    }
    if (!ok) {
      failed_ = true;
      waiting_.clear();
    }
    if (waiting_.empty()) done_.notify_all();
  }
}

}  // namespace kestravin
