#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "config/parameters.h"
#include "engine/best_player.h"
#include "engine/diversity.h"
#include "engine/diversity_worker.h"
#include "engine/history.h"
#include "engine/random.h"
#include "engine/team.h"
#include "engine/yearly_cycle.h"

namespace kestravin {

class RunFileCodec;

/// How a run stands: going on, or which end it has reached, tested in this order.
enum class RunEnd {
  kNone,             // the run may advance
  kTimeLimit,        // year = maxGen
  kEfficientPlayer,  // a player matches the fitness string
  kExtinct,          // the population is 0
  kIdsUsedUp,        // another year could hand out an id beyond 2^31 - 1
  kOutOfMemory,      // a year could not get its memory
};

/// Whether a year of this team could hand out an id beyond 2^31 - 1, counting nextId too:
/// a breeding pass (only below maxPop) has at most one birth per two players, rounded up.
bool idsRunOut(const TeamStats& stats, std::int32_t nextId, std::int32_t maxPop);

/// One run of the genetic algorithm: its team, history, generator and yearly cycle, made
/// from checked parameters and a seed and advanced one year at a time. Owns all its state,
/// so several can live and run at once, each on one thread.
class Simulation {
 public:
  using Progress = YearlyCycle::Progress;

  /// Starts a run: seeds the generator, installs the fitness string, creates the founders
  /// and records year 0. The parameters must pass findProblems. With recordDiversity the
  /// diversity of every year is measured too (diversityHistory). Throws std::bad_alloc when
  /// the team or its history does not fit in memory.
  Simulation(const SimParams& params, std::uint32_t seed, bool recordDiversity = false);

  /// Simulates one year; only while end() is kNone. progress is called after each of the
  /// first five phases. When the year's memory cannot be had, the run ends instead
  /// (kOutOfMemory) as the last whole year left it, its players released to give the memory
  /// back; its statistics and history stay (and the diversity of the years measured).
  void advance(const Progress& progress = {});

  /// How the run stands now.
  RunEnd end() const;

  const SimParams& params() const { return params_; }
  std::uint32_t seed() const { return seed_; }
  const Team& team() const { return team_; }
  const TeamStats& stats() const { return team_.stats; }
  const History& history() const { return history_; }
  /// The fittest player of the run so far, founders included, kept after it dies; it changes
  /// only for a strictly fitter one. id 0 when the run had no players.
  const BestPlayer& bestEver() const { return best_; }
  /// Entry y: the diversity at the end of year y, entry 0 the founders'; empty unless the
  /// run records diversity. Ends at the last year measured, which is the current year but
  /// after a run that ran out of memory measuring it.
  const std::vector<Diversity>& diversityHistory() const;
  /// A run that records diversity follows it on a thread of its own from now on, while the
  /// run goes on: the same figures, in less time where a processor is free (a program that
  /// runs one simulation at a time). Where no thread can be started it follows it as before.
  /// A meter that runs out of memory ends the run as out of memory at the next year.
  void followDiversityAlongside();
  /// Starts recording diversity in a run that does not (a run loaded from a run file, which
  /// keeps no diversity): the team is measured as it stands, so that the entries from the
  /// current year on are those of a run that recorded from its start; the entries of the
  /// earlier years are left zero. Nothing changes when the run records already. Throws
  /// std::bad_alloc, changing nothing, when the meter's memory cannot be had.
  void recordDiversityFromNow();
  /// The year shown to the user: startYear + the years simulated (kestravin::shownYear).
  std::int64_t shownYear() const {
    return kestravin::shownYear(params_.startYear, team_.stats.year);
  }

 private:
  // The run file puts a saved run back into a blank simulation, member by member.
  friend class RunFileCodec;
  Simulation() = default;

  SimParams params_;
  std::uint32_t seed_ = 0;
  Random rng_;
  Team team_;
  History history_;
  YearlyCycle cycle_;
  BestPlayer best_;
  bool recordDiversity_ = false;
  DiversityMeter meter_;
  std::vector<std::uint32_t> deaths_;         // who died in the last year, for the meter
  mutable std::vector<Diversity> diversity_;  // completed from the worker when read
  std::unique_ptr<DiversityWorker> worker_;
  bool outOfMemory_ = false;
};

}  // namespace kestravin
