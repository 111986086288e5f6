/*
 * Reference forms of a chance draw, a chromosome's fitness and a team's diversity, written as
 * direct loops for tests to compare with the engine. Each reads only the Random, DrawRange or Team
 * it is given and keeps no state.
 */
#include "support/plain_rules.h"

#include <cstdlib>
#include <set>
#include <string>

namespace kestravin::test {

bool chanceTest(Random& rng, const DrawRange& range, std::int32_t threshold) {
  // An invalid range returns before drawing, so the generator is not advanced.
  if (!range.valid()) return false;
  return static_cast<std::int32_t>(rng.randomBelow(range)) < threshold;
}

std::int32_t plainFitness(const char* chromosome, const Team& team) {
  const auto* genes = reinterpret_cast<const signed char*>(chromosome);
  const auto* target = reinterpret_cast<const signed char*>(team.fitString().data());
  std::int32_t distance = 0;
  // Both sides are read as signed char, so a code above 127 counts as negative: 127 against -128
  // is a distance of 255.
  for (std::int32_t i = 0; i < team.chromoLength(); ++i) distance += std::abs(genes[i] - target[i]);
  return team.targetFitness - distance;
}

Diversity plainDiversity(const Team& team) {
  const PlayerList& players = team.players;
  const std::size_t n = players.size();
  std::set<std::string> different;
  double distance = 0.0;
  for (std::size_t a = 0; a < n; ++a) {
    different.emplace(players.chromosomeView(a));
    for (std::size_t b = a + 1; b < n; ++b) {
      for (std::size_t i = 0; i < players.length(); ++i) {
        if (players.chromosomeView(a)[i] != players.chromosomeView(b)[i]) distance += 1.0;
      }
    }
  }
  Diversity d;
  d.distinct = static_cast<std::int32_t>(different.size());
  // With fewer than two players or empty chromosomes there are no pairs, and diversity keeps the
  // value Diversity starts with.
  if (n >= 2 && players.length() > 0) {
    const double pairs = static_cast<double>(n) * static_cast<double>(n - 1) / 2.0;
    d.diversity = distance / pairs / static_cast<double>(players.length());
  }
  return d;
}

}  // namespace kestravin::test
