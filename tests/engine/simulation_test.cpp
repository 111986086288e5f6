/*
 * Tests the simulation engine: a seeded run gives the same result when it runs alone or beside
 * another on a second thread, which end condition a run reports, and how the best player of the
 * run is kept. A whole run is reduced to one fingerprint string of its history, its statistics and
 * every living player, so two runs compare by string equality. The best-player rules are first
 * driven directly through keepBestPlayer on a hand-built Team, with summariseTeam or
 * updateStatistics called before each check. They are then followed through a full Simulation
 * until the kept best has died.
 */
#include "engine/simulation.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/statistics.h"
#include "support/plain_rules.h"
#include "support/run_params.h"

namespace kestravin {
namespace {

// Starts from the shared small parameters with 300 founders, a cap of 600 and year 2000 as the
// shown start year, which shownYear reports at year 0.
SimParams params(std::int32_t maxGen = 400) {
  SimParams p = test::smallRunParams();
  p.teamSize = 300;
  p.maxGen = maxGen;
  p.startYear = 2000;
  p.maxPop = 600;
  p.fitString = std::string("Kestravin evolves");
  return p;
}

// Everything a run leaves: its history, its statistics and every living player.
std::string fingerprint(const Simulation& run) {
  std::string out;
  const auto add = [&out](std::int64_t v) { out += std::to_string(v) + ","; };
  const History& h = run.history();
  // Year 0 has its own history entry, so the loop runs through stats().year inclusive.
  for (std::int32_t y = 0; y <= run.stats().year; ++y) {
    for (int k = 0; k < History::kAvgFitness; ++k) add(h.intEntry(k, y));
    // Average fitness is a double, scaled by 100 and truncated into the fingerprint, so
    // differences below 0.01 do not show.
    add(static_cast<std::int64_t>(h.avgFitness(y) * 100));
  }
  const TeamStats& s = run.stats();
  for (std::int32_t v : {s.bestId, s.worstId, s.highestPop, s.lowestPop, s.maxBirths, s.maxDeaths})
    add(v);
  const PlayerList& players = run.team().players;
  for (std::size_t i = 0; i < players.size(); ++i) {
    const Player& p = players[i];
    for (std::int32_t v : {p.id, p.parent1Id, p.parent2Id, p.children, p.fitness, p.age}) add(v);
    // The raw genes go in as text, after the six integer fields of each player.
    out += players.chromosomeView(i);
  }
  return out;
}

std::string runAlone(std::uint32_t seed) {
  Simulation run(params(), seed);
  while (run.end() == RunEnd::kNone) run.advance();
  return fingerprint(run);
}

// Seeds 11 and 12 run first alone, then at once on two threads; equal fingerprints show that
// running beside another run changes neither. The ASSERT_NE makes sure the two seeds give
// different runs, or a swap of results could pass unseen.
TEST(Simulation, RunsOnTwoThreadsAtOnceAsAlone) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  GTEST_SKIP() << "this WebAssembly build has no threads";
#endif
  const std::string alone1 = runAlone(11);
  const std::string alone2 = runAlone(12);
  ASSERT_NE(alone1, alone2);
  std::string together1, together2;
  std::thread first([&] { together1 = runAlone(11); });
  std::thread second([&] { together2 = runAlone(12); });
  first.join();
  second.join();
  EXPECT_EQ(together1, alone1);
  EXPECT_EQ(together2, alone2);
}

TEST(Simulation, StartsAtYearZeroAndEndsByTheFirstConditionThatHolds) {
  Simulation run(params(3), 5);
  EXPECT_EQ(run.stats().year, 0);
  EXPECT_EQ(run.stats().population, 300);
  EXPECT_EQ(run.history().intEntry(History::kBirths, 0), 300);
  EXPECT_EQ(run.shownYear(), 2000);
  EXPECT_EQ(run.seed(), 5u);
  // The callback given to advance is called once per phase: 3 years of 5 phases give the 15
  // counted below.
  int ticks = 0;
  while (run.end() == RunEnd::kNone) run.advance([&] { ++ticks; });
  EXPECT_EQ(run.end(), RunEnd::kTimeLimit);
  EXPECT_EQ(ticks, 15);  // five phases a year
  EXPECT_EQ(run.shownYear(), 2003);

  // The end checks have an order: with maxGen 0 the year limit is reported even for an empty team
  // or a founder that already matches.
  SimParams empty = params();
  empty.teamSize = 0;
  EXPECT_EQ(Simulation(empty, 1).end(), RunEnd::kExtinct);
  SimParams none = params(0);
  none.teamSize = 0;  // the year limit comes first
  EXPECT_EQ(Simulation(none, 1).end(), RunEnd::kTimeLimit);
  SimParams easy = params();
  easy.fitString = std::string("A");  // a founder matches at once
  EXPECT_EQ(Simulation(easy, 1).end(), RunEnd::kEfficientPlayer);
  easy.maxGen = 0;  // the year limit wins over a perfect player of the same year
  EXPECT_EQ(Simulation(easy, 1).end(), RunEnd::kTimeLimit);
}

// Two players of fitness 5, then a third of 5 and a fourth of 6 appended year by year.
TEST(Simulation, TheBestPlayerChangesOnlyForAStrictlyFitterOne) {
  // A team built by hand with a three-letter fitness string, so each chromosome is three genes
  // copied from the text; parent1Id is 40 + id to tell a copied parent from any id.
  Team team;
  team.installFitString("abc");
  team.startList();
  BestPlayer best;
  const auto add = [&team](std::int32_t fitness, const char* genes) {
    const std::size_t i = team.players.append();
    team.players[i].id = team.nextId++;
    team.players[i].fitness = fitness;
    team.players[i].parent1Id = 40 + team.players[i].id;
    std::string(genes).copy(team.players.chromosome(i), 3);
  };
  // Summarising an empty team gives no best: keepBestPlayer returns false and the id stays 0.
  summariseTeam(team);
  EXPECT_FALSE(keepBestPlayer(best, team, 1990));  // nobody yet
  EXPECT_EQ(best.id, 0);
  add(5, "aaa");
  add(5, "bbb");
  summariseTeam(team);
  EXPECT_TRUE(keepBestPlayer(best, team, 1990));
  EXPECT_EQ(best.id, 1);  // the earlier of a tie
  EXPECT_EQ(best.chromosome, "aaa");
  EXPECT_EQ(best.bornYear, 1990);
  EXPECT_EQ(best.parent1Id, 41);
  add(5, "ccc");
  team.players.removeIf([](const Player& p) { return p.id == 1; });
  for (std::size_t i = 0; i < team.players.size(); ++i) ++team.players[i].age;
  // Player 1, the kept best, is removed and the others age a year; the kept copy must survive it.
  updateStatistics(team);
  EXPECT_FALSE(keepBestPlayer(best, team, 1990));  // as fit is not fitter
  EXPECT_EQ(best.id, 1);
  add(6, "ddd");
  updateStatistics(team);
  // The expected bornYear of 1992 is two years after the base 1990 passed in, for player 4 added
  // at age 0 after the second statistics update.
  EXPECT_TRUE(keepBestPlayer(best, team, 1990));
  EXPECT_EQ(best.id, 4);
  EXPECT_EQ(best.chromosome, "ddd");
  EXPECT_EQ(best.bornYear, 1992);
  EXPECT_EQ(best.fitness, 6);
  team.players.removeIf([](const Player&) { return true; });
  updateStatistics(team);  // extinct: last year's maxFitness stays, with no player
  EXPECT_FALSE(keepBestPlayer(best, team, 1990));
  EXPECT_EQ(best.id, 4);
}

// Advances one year at a time until the kept best is a dead player other than the founder; each
// year its fitness must equal bestMaxFitness and the fitness recomputed from its chromosome by the
// plain rules.
TEST(Simulation, KeepsTheBestPlayerOfTheRunAfterItDies) {
  Simulation run(params(), 7);
  const BestPlayer founder = run.bestEver();
  EXPECT_EQ(founder.id, run.stats().bestId);
  EXPECT_EQ(founder.bornYear, 2000);
  EXPECT_EQ(founder.parent1Id, 0);
  bool diedKept = false;
  while (run.end() == RunEnd::kNone && !diedKept) {
    const BestPlayer before = run.bestEver();
    run.advance();
    const BestPlayer& best = run.bestEver();
    EXPECT_EQ(best.fitness, run.stats().bestMaxFitness);
    EXPECT_EQ(best.fitness, test::plainFitness(best.chromosome.c_str(), run.team()));
    const std::ptrdiff_t i = run.team().players.find(best.id);
    if (best.id != before.id) {
      // A newcomer: strictly fitter, alive, and copied as it is.
      EXPECT_GT(best.fitness, before.fitness);
      ASSERT_GE(i, 0);
      const Player& p = run.team().players[static_cast<std::size_t>(i)];
      EXPECT_EQ(best.id, run.stats().bestId);
      EXPECT_EQ(best.chromosome, run.team().players.chromosomeView(static_cast<std::size_t>(i)));
      // A newcomer's birth year is the shown year minus its current age.
      EXPECT_EQ(best.bornYear, run.shownYear() - p.age);
      EXPECT_EQ(best.parent1Id, p.parent1Id);
      EXPECT_EQ(best.parent2Id, p.parent2Id);
    } else {
      EXPECT_EQ(best, before);
      // Only a best that stayed the same, is no longer found among the players and is not the
      // founder counts as kept after its death.
      diedKept = i < 0 && best.id != founder.id;
    }
  }
  EXPECT_TRUE(diedKept) << "the kept best never died in the run";
}

}  // namespace
}  // namespace kestravin
