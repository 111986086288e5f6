/*
 * Builds a team's founders. installFitString stores the fitness string and derives the gene range
 * and target fitness from it; createTeam then sizes the player list from that string and fills it
 * with random players. The string must therefore be installed before createTeam, which also resets
 * the id counter and sets year 0's statistics.
 */
#include "engine/team.h"

#include <algorithm>
#include <cstring>

#include "config/parameters.h"
#include "engine/fp_precision.h"
#include "engine/random.h"
#include "engine/statistics.h"

namespace kestravin {

void Team::installFitString(std::string_view text) {
  // The parameters never hold a longer one, and the crossover counts genes in single bytes.
  fitString_.assign(text.substr(0, kMaxFitStringLength));
  analyseFitString(*this);
}

void Team::startList() {
  players.start(fitString_.size());
  // Bytes past the fitness string, up to the stride, are zero.
  target_.assign(players.stride(), '\0');
  std::memcpy(target_.data(), fitString_.data(), fitString_.size());
}

void analyseFitString(Team& team) {
  const std::string& text = team.fitString();
  if (text.empty()) {
    // Nothing to analyse; keep a usable range so that no draw is ever empty.
    team.geneMin = 0;
    team.geneMax = 1;
    team.geneRange = 1;
    team.targetFitness = 0;
    return;
  }
  std::int32_t lo = genes::code(text[0]);
  std::int32_t hi = lo;
  for (char c : text) {
    lo = std::min(lo, genes::code(c));
    hi = std::max(hi, genes::code(c));
  }
  std::int32_t range = hi - lo;
  // When every gene has the same code, the range is widened to 1 so that draws still choose
  // between two codes. For example, code 5 gives the range 4 to 5, and code 0 gives 0 to 1.
  if (range == 0) {
    // In 8-bit arithmetic: below code -128 comes 127.
    if (lo != 0) {
      lo = static_cast<std::int8_t>(lo - 1);
    } else {
      hi = 1;
    }
    range = 1;
  }
  team.geneMin = static_cast<std::int8_t>(lo);
  team.geneMax = static_cast<std::int8_t>(hi);
  team.geneRange = range;
  std::int32_t target = 0;
  for (char c : text) {
    const std::int32_t code = genes::code(c);
    // Each gene adds its larger distance to either end of the range. For example, code 3 with lo 1
    // and hi 7 adds 4.
    target += std::max(std::abs(code - hi), std::abs(code - lo));
  }
  team.targetFitness = target;
}

std::size_t createRandomPlayer(Team& team, Random& rng) {
  const std::size_t index = team.players.append();
  char* genes = team.players.chromosome(index);
  // geneRange + 1 values, so the draw covers geneMin through geneMax inclusive.
  const DrawRange geneDraw(team.geneRange + 1);
  const std::int32_t length = team.chromoLength();
  for (std::int32_t i = 0; i < length; ++i) {
    // Added in 8-bit arithmetic; the sum lies in geneMin..geneMax.
    genes[i] =
        static_cast<char>(team.geneMin + static_cast<std::int32_t>(rng.randomBelow(geneDraw)));
  }
  Player& p = team.players[index];
  p.fitness = team.fitnessOf(genes);
  // Ids start at 1 (createTeam) and go up by one per player.
  p.id = team.nextId++;
  p.fertility = static_cast<float>(rng.randomBelow(kFertilityLevels));
  return index;
}

void createTeam(Team& team, std::int32_t count, Random& rng) {
  const DoubleArithmetic doubles;
  team.startList();
  team.nextId = 1;
  if (count > 0) team.players.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) createRandomPlayer(team, rng);
  TeamStats& s = team.stats;
  summariseTeam(team);
  // Year 0 has no deaths; its births are the founders.
  s.deaths = s.ageDeaths = s.fitDeaths = 0;
  s.maxDeaths = s.maxAgeDeaths = s.maxFitDeaths = 0;
  s.year = 0;
  s.births = s.maxBirths = count;
  s.bestAvgFitness = s.avgFitness;
  s.bestMaxFitness = s.maxFitness;
  s.highestPop = s.lowestPop = s.population;
}

}  // namespace kestravin
