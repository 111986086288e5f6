/*
 * Updates the kept best player from a team's statistics, copying a new champion's genes and
 * parentage.
 */
#include "engine/best_player.h"

#include "engine/team.h"

namespace kestravin {

bool keepBestPlayer(BestPlayer& best, const Team& team, std::int32_t startYear) {
  const TeamStats& s = team.stats;
  // bestId is 0 for an empty team, whose maxFitness is last year's.
  if (s.bestId == 0 || (best.id != 0 && s.maxFitness <= best.fitness)) return false;
  const std::ptrdiff_t i = team.players.find(s.bestId);
  if (i < 0) return false;
  const Player& p = team.players[static_cast<std::size_t>(i)];
  best.chromosome.assign(team.players.chromosomeView(static_cast<std::size_t>(i)));
  best.id = p.id;
  // Widened before adding; for example, startYear 1900, year 50 and age 3 give 1947.
  best.bornYear = std::int64_t{startYear} + s.year - p.age;
  best.fitness = p.fitness;
  best.parent1Id = p.parent1Id;
  best.parent2Id = p.parent2Id;
  return true;
}

}  // namespace kestravin
