#include "engine/diversity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/simulation.h"
#include "engine/team.h"
#include "support/plain_rules.h"
#include "support/run_params.h"

namespace kestravin {
namespace {

// Appends players carrying the given chromosomes, with the next ids.
void bear(Team& team, const std::vector<std::string>& chromosomes) {
  for (const std::string& genes : chromosomes) {
    const std::size_t i = team.players.append();
    team.players[i].id = team.nextId++;
    genes.copy(team.players.chromosome(i), genes.size());
  }
}

// A team whose players carry the given chromosomes (all as long as the first).
Team teamOf(const std::vector<std::string>& chromosomes) {
  Team team;
  team.installFitString(chromosomes.empty() ? std::string("abcd") : chromosomes[0]);
  team.startList();
  bear(team, chromosomes);
  return team;
}

void expectDiversity(const Team& team, std::int32_t distinct, double diversity) {
  const Diversity d = measureDiversity(team);
  EXPECT_EQ(d.distinct, distinct);
  EXPECT_DOUBLE_EQ(d.diversity, diversity);
}

TEST(Diversity, HandMadeTeams) {
  expectDiversity(teamOf({}), 0, 0.0);
  expectDiversity(teamOf({"abcd"}), 1, 0.0);
  expectDiversity(teamOf({"abcd", "abcd", "abcd", "abcd"}), 1, 0.0);
  expectDiversity(teamOf({"aaaa", "bbbb", "cccc"}), 3, 1.0);
  // Three of the six pairs differ, in one gene of four.
  expectDiversity(teamOf({"abcd", "abcd", "abce", "abcd"}), 2, 0.125);
  // Two halves of clones: four of the six pairs differ, in every gene.
  expectDiversity(teamOf({"xy", "zw", "xy", "zw"}), 2, 4.0 / 6.0);
}

TEST(Diversity, EveryGeneCountsWhateverItsCodeOrPlace) {
  // Twenty genes, so the last ones share a word with the bytes after them; codes from the
  // whole signed range, NUL included.
  std::string base(20, 'k');
  base[0] = '\0';
  base[7] = static_cast<char>(-128);
  base[8] = static_cast<char>(127);
  std::string last = base, middle = base;
  last[19] = static_cast<char>(-1);
  middle[8] = '\x01';
  // Six differing genes over the six pairs.
  expectDiversity(teamOf({base, last, middle, base}), 3, 1.0 / 20.0);
  const Diversity plain = test::plainDiversity(teamOf({base, last, middle, base}));
  EXPECT_EQ(plain.distinct, 3);
  EXPECT_DOUBLE_EQ(plain.diversity, 1.0 / 20.0);
}

TEST(Diversity, AMeterMeasuresTeamAfterTeamAsAFreshOne) {
  DiversityMeter meter;
  const Team big = teamOf({"abcdefgh", "abcdefgx", "abcdefgh", "zzzzzzzz", "abcdefgx"});
  const Team small = teamOf({"ab", "ab", "ba"});
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(meter.measure(big), measureDiversity(big));
    EXPECT_EQ(meter.measure(small), measureDiversity(small));
    EXPECT_EQ(meter.measure(teamOf({})), Diversity{});
  }
}

// Following a team through deaths and births gives what measuring it afresh gives, down to
// a team that dies out and one born again.
TEST(Diversity, FollowingATeamAgreesWithMeasuringItAfresh) {
  Team team = teamOf({"abcd", "abcd", "abce", "zzzz", "abce"});
  DiversityMeter following;
  EXPECT_EQ(following.follow(team), measureDiversity(team));
  const auto kill = [&team](std::initializer_list<std::int32_t> ids) {
    team.players.removeIf(
        [ids](const Player& p) { return std::find(ids.begin(), ids.end(), p.id) != ids.end(); });
  };
  kill({1, 4});  // one of two abcd, the only zzzz
  bear(team, {"abcd", "yyyy"});
  EXPECT_EQ(following.follow(team), measureDiversity(team));
  EXPECT_EQ(following.follow(team).distinct, 3);  // abcd, abce, yyyy; nothing changed
  kill({2, 3, 5, 6, 7});
  EXPECT_EQ(following.follow(team), Diversity{});
  bear(team, {"zzzz", "abcd", "zzzz"});
  EXPECT_EQ(following.follow(team), measureDiversity(team));
  EXPECT_EQ(following.follow(team).distinct, 2);
}

// Told who died, as the yearly cycle tells it: a newborn that dies in its year was never
// counted, a kind whose last carrier died is carried again, and a meter that saw another
// team measures afresh.
TEST(Diversity, FollowingAYearFromItsDeathsAgreesWithMeasuringItAfresh) {
  Team team = teamOf({"abcd", "abce", "zzzz", "abcd"});
  DiversityMeter meter;
  EXPECT_EQ(meter.measure(team), measureDiversity(team));
  const auto year = [&](const std::vector<std::string>& born, std::vector<std::uint32_t> dead) {
    const std::size_t before = team.players.size();
    bear(team, born);
    std::size_t i = 0;
    team.players.removeIf(
        [&](const Player&) { return std::find(dead.begin(), dead.end(), i++) != dead.end(); });
    return meter.followYear(team, before, dead);
  };
  // zzzz dies and is born again; the second newborn dies at once.
  const Diversity first = year({"zzzz", "qqqq", "abce"}, {0, 2, 5});
  EXPECT_EQ(first, measureDiversity(team));
  EXPECT_EQ(first.distinct, 3);
  EXPECT_EQ(meter.follow(team), measureDiversity(team));  // after followYear: afresh
  for (int round = 0; round < 40; ++round) {  // many kinds come and go: the table is rebuilt
    const std::string genes = {char('a' + round % 26), char('a' + round / 26), 'x', 'y'};
    const Diversity followed = year({genes, genes, "abcd"}, {0, 1});
    EXPECT_EQ(followed, measureDiversity(team)) << round;
  }
  EXPECT_EQ(meter.followYear(team, team.players.size() + 1, {}), measureDiversity(team));
}

TEST(Diversity, EveryYearOfASeededRunAgreesWithThePairwiseCount) {
  SimParams p = test::smallRunParams();
  p.mutation = 20;
  p.teamSize = 200;
  p.maxGen = 60;
  p.maxPop = 400;
  p.fitString = "ABCDEFGHIJKLMNOPQRST";
  Simulation run(p, 2024, true);
  bool clones = false;
  for (;;) {
    const std::vector<Diversity>& measured = run.diversityHistory();
    ASSERT_EQ(measured.size(), static_cast<std::size_t>(run.stats().year) + 1);
    const Diversity plain = test::plainDiversity(run.team());
    EXPECT_EQ(measured.back().distinct, plain.distinct) << run.stats().year;
    EXPECT_NEAR(measured.back().diversity, plain.diversity, 1e-12) << run.stats().year;
    clones = clones || plain.distinct < run.stats().population;
    if (run.end() != RunEnd::kNone) break;
    run.advance();
  }
  EXPECT_TRUE(clones);  // some were counted once for several players
  EXPECT_TRUE(Simulation(p, 2024).diversityHistory().empty());

  // A larger team, followed year by year, against a fresh measurement each year.
  p.teamSize = 3000;
  p.maxPop = 4000;
  p.maxGen = 40;
  Simulation large(p, 7, true);
  DiversityMeter meter;
  while (large.end() == RunEnd::kNone) large.advance();
  ASSERT_EQ(large.diversityHistory().size(), 41u);
  EXPECT_EQ(large.diversityHistory().back(), meter.measure(large.team()));
  Simulation again(p, 7);
  for (std::int32_t y = 0; y <= 40; ++y) {
    EXPECT_EQ(large.diversityHistory()[static_cast<std::size_t>(y)], meter.measure(again.team()))
        << y;
    if (y < 40) again.advance();
  }
}

}  // namespace

// Followed on a thread of its own, the run's diversity is the same year for year, read while
// the run goes on or at its end, after the run has been moved, and for a team that dies out.
TEST(Diversity, FollowedAlongsideTheRunTheFiguresAreTheSame) {
  SimParams p = test::smallRunParams();
  p.mutation = 20;
  p.teamSize = 300;
  p.maxGen = 120;
  p.maxPop = 600;
  p.fitString = "ABCDEFGHIJKLMNOPQRSTUVW";
  SimParams dying = p;
  dying.birthChance = 0;
  dying.maxGen = 500;
  for (const SimParams& params : {p, dying}) {
    Simulation alone(params, 99, true);
    Simulation started(params, 99, true);
    started.followDiversityAlongside();
    Simulation alongside = std::move(started);
    while (alone.end() == RunEnd::kNone) {
      alone.advance();
      alongside.advance();
      if (alone.stats().year % 37 == 0) {
        EXPECT_EQ(alongside.diversityHistory(), alone.diversityHistory()) << alone.stats().year;
      }
    }
    EXPECT_EQ(alongside.end(), alone.end());
    EXPECT_EQ(alongside.diversityHistory(), alone.diversityHistory());
  }
  Simulation extinct(dying, 99, true);
  extinct.followDiversityAlongside();
  while (extinct.end() == RunEnd::kNone) extinct.advance();
  EXPECT_EQ(extinct.end(), RunEnd::kExtinct);
  EXPECT_EQ(extinct.diversityHistory().size(), static_cast<std::size_t>(extinct.stats().year) + 1);
  EXPECT_EQ(extinct.diversityHistory().back(), Diversity{});
}

}  // namespace kestravin
