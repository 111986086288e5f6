#pragma once

#include <cstdint>
#include <string>

namespace kestravin {

class Team;

/// The fittest player a run has had so far, kept after it dies.
struct BestPlayer {
  std::int32_t id = 0;        // 0: none yet (a run without founders)
  std::int64_t bornYear = 0;  // shown year of its birth: startYear + years simulated - its age
  std::int32_t fitness = 0;
  std::int32_t parent1Id = 0;  // 0 for a founder
  std::int32_t parent2Id = 0;  // 0 for a founder
  std::string chromosome;      // its genes, a copy

  bool operator==(const BestPlayer&) const = default;
};

/// Replaces best by the team's best living player (the earliest in list order with the
/// highest fitness) when none is kept yet or it is strictly fitter than the one kept;
/// startYear dates its birth. Looks at the team's statistics only, unless best changes.
/// Returns whether it changed.
bool keepBestPlayer(BestPlayer& best, const Team& team, std::int32_t startYear);

}  // namespace kestravin
