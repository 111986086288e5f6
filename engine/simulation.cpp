/*
 * Runs a single simulation one year per advance call. The constructor seeds the generator, builds
 * the founders and records year 0. Each advance runs the yearly cycle, updates the best player and
 * passes that year's deaths to the diversity meter, either directly or through a worker thread. A
 * failed allocation becomes a lasting out-of-memory state, which end() reports. The worker's
 * diversity figures are gathered only when they are read.
 */
#include "engine/simulation.h"

#include <algorithm>
#include <limits>
#include <new>
#include <system_error>
#include <utility>

namespace kestravin {

Simulation::Simulation(const SimParams& params, std::uint32_t seed, bool recordDiversity)
    : params_(params), seed_(seed), recordDiversity_(recordDiversity) {
  rng_.randomInit(seed);
  team_.installFitString(params_.fitString);
  createTeam(team_, params_.teamSize, rng_);
  history_.allocHistory(params_.maxGen);
  history_.recordHistory(team_.stats);
  keepBestPlayer(best_, team_, params_.startYear);
  if (recordDiversity_) diversity_.push_back(meter_.follow(team_));
}

bool idsRunOut(const TeamStats& stats, std::int32_t nextId, std::int32_t maxPop) {
  if (stats.population >= maxPop) return false;  // no breeding pass
  // Rounding up: a population of 5 gives (5 + 1) / 2 = 3 births. If nextId is the maximum minus 2,
  // the sum is the maximum plus 1, so the ids run out. The 64-bit sum cannot overflow.
  const std::int64_t mostBirths = (std::int64_t{stats.population} + 1) / 2;
  return nextId + mostBirths > std::numeric_limits<std::int32_t>::max();
}

void Simulation::advance(const Progress& progress) {
  try {
    // A worker's failure takes the same out-of-memory path as a failure here.
    if (worker_ && worker_->failed()) throw std::bad_alloc();
    const std::size_t before = team_.players.size();
    cycle_.runYear(team_, params_, rng_, history_, progress, recordDiversity_ ? &deaths_ : nullptr);
    keepBestPlayer(best_, team_, params_.startYear);
    if (worker_) {
      // The newborns follow the survivors of last year's players in the list.
      const auto oldDeaths =
          std::lower_bound(deaths_.begin(), deaths_.end(), before) - deaths_.begin();
      // deaths_ holds the dead players' list positions from before the removal, in ascending
      // order. Positions below before are last year's players, so the last argument is how many of
      // them survived, which is where the newborns begin.
      worker_->submit(before, deaths_, team_.players, before - static_cast<std::size_t>(oldDeaths));
    } else if (recordDiversity_) {
      diversity_.push_back(meter_.followYear(team_, before, deaths_));
    }
  } catch (const std::bad_alloc&) {
    outOfMemory_ = true;
    // The statistics and history stay, so end() and the results still report the last whole year.
    team_.players.release();
  }
}

const std::vector<Diversity>& Simulation::diversityHistory() const {
  // Pulls in the entries the worker has finished, which is why diversity_ is mutable.
  if (worker_) worker_->collect(diversity_);
  return diversity_;
}

void Simulation::followDiversityAlongside() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  // Starts at most one worker, only while diversity is recorded and never after the run has run
  // out of memory.
  if (!recordDiversity_ || worker_ || outOfMemory_) return;
  try {
    worker_ = std::make_unique<DiversityWorker>(std::move(meter_));
  } catch (const std::system_error&) {
    // No thread to be had: the run follows the diversity itself, its meter measuring the
    // team afresh at the next year (the meter went to the worker that did not start).
    meter_ = DiversityMeter();
  } catch (const std::bad_alloc&) {
    meter_ = DiversityMeter();  // the same, for want of the worker's memory
  }
#endif
}

void Simulation::recordDiversityFromNow() {
  if (recordDiversity_) return;
  const Diversity now = meter_.measure(team_);
  // At year 3 this makes 4 entries: entries 0 to 2 stay zero and entry 3 is the measurement.
  // Nothing is assigned until the measurement has succeeded.
  std::vector<Diversity> entries(static_cast<std::size_t>(team_.stats.year) + 1);
  entries.back() = now;
  diversity_ = std::move(entries);
  recordDiversity_ = true;
}

RunEnd Simulation::end() const {
  const TeamStats& s = team_.stats;
  // The order decides which end is reported when several apply at once.
  if (s.year >= params_.maxGen) return RunEnd::kTimeLimit;
  if (s.maxFitness >= team_.targetFitness) return RunEnd::kEfficientPlayer;
  if (s.population <= 0) return RunEnd::kExtinct;
  if (outOfMemory_) return RunEnd::kOutOfMemory;
  if (idsRunOut(s, team_.nextId, params_.maxPop)) return RunEnd::kIdsUsedUp;
  return RunEnd::kNone;
}

}  // namespace kestravin
