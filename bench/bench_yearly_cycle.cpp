// Nanoseconds per player-year of the yearly cycle, for teams kept near a steady maxPop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>

#include "bench/steady_params.h"
#include "config/parameters.h"
#include "engine/diversity.h"
#include "engine/simulation.h"
#ifdef KESTRAVIN_BENCH_LITERAL
#include "support/literal_model.h"
#endif

namespace {

using namespace kestravin;

using bench::steadyParams;

// Total nanoseconds are divided by the summed entering populations: 5,000,000 ns over 10,000
// player-years gives 500. The result is zero when nothing was counted, and "players" is the mean
// team size per iteration.
void reportRate(benchmark::State& state, double ns, double playerYears) {
  state.counters["ns_per_player_year"] = playerYears > 0 ? ns / playerYears : 0;
  state.counters["players"] =
      benchmark::Counter(playerYears / static_cast<double>(state.iterations()));
}

// Each timed year is charged to the population that entered it. A team is rebuilt outside the
// timing whenever it has shrunk or ended, so every sample comes from a team near maxPop.
void BM_RunYear(benchmark::State& state) {
  const auto maxPop = static_cast<std::int32_t>(state.range(0));
  const SimParams params = steadyParams(maxPop, static_cast<std::size_t>(state.range(1)));
  std::optional<Simulation> run;
  // The fixed seed and 20 untimed years make every restart reach the same settled team before any
  // year is timed.
  auto restart = [&] {
    run.emplace(params, 12345);
    for (int y = 0; y < 20; ++y) run->advance();
  };
  restart();
  double ns = 0;
  double playerYears = 0;
  for (auto _ : state) {
    // Integer division sets the threshold: for maxPop 10,000 the team is rebuilt below 2,500
    // players, and for 200 below 50.
    if (run->stats().population < maxPop / 4 || run->end() != RunEnd::kNone) restart();
    // The population is read before advance, so the year's cost is set against the team that lived
    // through it.
    const double players = run->stats().population;
    const auto start = std::chrono::steady_clock::now();
    run->advance();
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    // With UseManualTime only the advance call counts as iteration time; restarts and bookkeeping
    // are left out.
    state.SetIterationTime(elapsed.count());
    ns += elapsed.count() * 1e9;
    playerYears += players;
  }
  reportRate(state, ns, playerYears);
}
BENCHMARK(BM_RunYear)
    ->ArgNames({"maxPop", "fitLength"})
    ->Args({200, 20})
    ->Args({10'000, 20})
    ->Args({100'000, 20})
    ->Args({10'000, 200})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A diversity measurement of a team that has lived 50 years, as a display would take it.
void BM_MeasureDiversity(benchmark::State& state) {
  const auto maxPop = static_cast<std::int32_t>(state.range(0));
  Simulation run(steadyParams(maxPop, static_cast<std::size_t>(state.range(1))), 12345);
  // The run may end before 50 years; the team is then measured as it stands. Every iteration
  // measures this same unchanged team.
  for (int y = 0; y < 50 && run.end() == RunEnd::kNone; ++y) run.advance();
  DiversityMeter meter;
  for (auto _ : state) benchmark::DoNotOptimize(meter.measure(run.team()));
  const double players = run.stats().population;
  // Inverting a rate over players times iterations gives elapsed time per player, not players per
  // second.
  state.counters["ns_per_player"] =
      benchmark::Counter(players * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // A single measurement outside the loop gives the share of living players whose chromosomes are
  // distinct.
  state.counters["distinct_share"] = meter.measure(run.team()).distinct / players;
}
BENCHMARK(BM_MeasureDiversity)
    ->ArgNames({"maxPop", "fitLength"})
    ->Args({10'000, 20})
    ->Args({100'000, 20})
    ->Args({100'000, 255})
    ->Unit(benchmark::kMicrosecond);

// Following a run's diversity year by year through the walk of last year's ids, as the Best
// player window does (kestravin-sim --diversity is told the dead by its yearly cycle): the
// time of the follow alone, per player.
void BM_FollowDiversity(benchmark::State& state) {
  const auto maxPop = static_cast<std::int32_t>(state.range(0));
  const SimParams params = steadyParams(maxPop, static_cast<std::size_t>(state.range(1)));
  std::optional<Simulation> run;
  DiversityMeter meter;
  auto restart = [&] {
    run.emplace(params, 12345);
    for (int y = 0; y < 20; ++y) run->advance();
    // The fresh team is measured once so that the timed follow calls start from this run's team.
    meter.measure(run->team());
  };
  restart();
  double ns = 0;
  double players = 0;
  for (auto _ : state) {
    if (run->stats().population < maxPop / 4 || run->end() != RunEnd::kNone) restart();
    // The year itself is not timed here; only the follow that comes after it is.
    run->advance();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(meter.follow(run->team()));
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(elapsed.count());
    ns += elapsed.count() * 1e9;
    // The population is read after the year, since that is the team follow just walked.
    players += run->stats().population;
  }
  state.counters["ns_per_player"] = players > 0 ? ns / players : 0;
}
BENCHMARK(BM_FollowDiversity)
    ->ArgNames({"maxPop", "fitLength"})
    ->Args({10'000, 20})
    ->Args({100'000, 20})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

#ifdef KESTRAVIN_BENCH_LITERAL
// The plain linked-list model of the same rules, for comparison.
void BM_LiteralRunYear(benchmark::State& state) {
  const auto maxPop = static_cast<std::int32_t>(state.range(0));
  const SimParams p = steadyParams(maxPop, static_cast<std::size_t>(state.range(1)));
  // Fields are copied by position, so this order must match the declaration of literal::Params.
  literal::Params lp{p.mutation,    p.mutationDiv, p.teamSize,    p.ageStart,    p.ageDeath,
                     p.ageDeathDiv, p.fitDeath,    p.fitDeathDiv, p.birthChance, p.birthChanceDiv,
                     p.maxGen,      p.startYear,   p.maxPop,      p.fitString};
  auto model = std::make_unique<literal::Model>(lp, 12345);
  for (int y = 0; y < 20; ++y) model->runYear();
  double ns = 0;
  double playerYears = 0;
  for (auto _ : state) {
    // Unlike the Simulation benchmarks, the literal model is rebuilt only when its population
    // falls below a quarter of maxPop.
    if (model->population() < maxPop / 4) {
      model = std::make_unique<literal::Model>(lp, 12345);
      for (int y = 0; y < 20; ++y) model->runYear();
    }
    const double players = model->population();
    const auto start = std::chrono::steady_clock::now();
    model->runYear();
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(elapsed.count());
    ns += elapsed.count() * 1e9;
    playerYears += players;
  }
  reportRate(state, ns, playerYears);
}
BENCHMARK(BM_LiteralRunYear)
    ->ArgNames({"maxPop", "fitLength"})
    ->Args({10'000, 20})
    ->Args({100'000, 20})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
