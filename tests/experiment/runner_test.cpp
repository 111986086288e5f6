#include "experiment/runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "experiment/exchange.h"
#include "experiment/tables.h"
#include "support/run_params.h"

namespace kestravin {
namespace {

Plan smallPlan(std::int64_t runs) {
  SimParams p = test::smallRunParams();
  p.mutation = 20;
  p.teamSize = 8;
  p.ageStart = 3;
  p.ageDeath = 20;
  p.maxGen = 60;
  p.maxPop = 40;
  p.fitString = std::string("Kes");
  Plan plan;
  plan.sets = {{p, {"Kes"}}, {p, {"Ab"}}};
  plan.sets[1].params.fitString = "Ab";
  plan.runsPerSet = runs;
  plan.seed = 4294967290u;  // the seeds wrap around 2^32
  return plan;
}

RunnerResult runAll(const Plan& plan, Share share, int jobs, bool diversity = false) {
  Runner runner(plan, share, jobs, true, {}, diversity);
  return runner.finish();
}

// Every worker count, and the runs split over processes and merged, give the same records
// and aggregates, with diversity or without; each record is the run its seed makes on its
// own.
TEST(Runner, SameResultsForAnyWorkersAndProcesses) {
  for (const bool diversity : {false, true}) {
    SCOPED_TRACE(diversity ? "with diversity" : "without diversity");
    const Plan plan = smallPlan(9);
    const RunnerResult one = runAll(plan, {0, 1}, 1, diversity);
    ASSERT_EQ(one.records.size(), 18u);
    EXPECT_FALSE(one.stopped);
    EXPECT_EQ(one.failure, "");
    for (std::size_t k = 0; k < one.records.size(); ++k) {
      const RunRecord& r = one.records[k];
      EXPECT_EQ(r.run, static_cast<std::int64_t>(k));
      EXPECT_EQ(r.set, plan.setOf(r.run));
      EXPECT_EQ(r.seed, plan.seedOf(r.run));
      RunRecord alone = *runToEnd(plan.sets[r.set].params, r.seed, {}, {},
                                  diversity ? DiversityUse::kLastYear : DiversityUse::kNone);
      alone.run = r.run;
      alone.set = r.set;
      EXPECT_EQ(alone, r) << "run " << k;
      EXPECT_EQ(r.distinct >= 0, diversity);
    }
    EXPECT_EQ(one.records[6].seed, 0u);
    // Year 0 of set 0: every run measured, or none.
    YearAggregate::Stats first;
    one.years[0].visitYears([&first](std::int32_t y, const YearAggregate::Stats& stats) {
      if (y == 0) first = stats;
    });
    EXPECT_EQ(first[YearAggregate::kDistinct].count(), diversity ? 9u : 0u);
    EXPECT_EQ(first[YearAggregate::kDiversity].count(), diversity ? 9u : 0u);

    const RunnerResult three = runAll(plan, {0, 1}, 3, diversity);
    EXPECT_EQ(three.records, one.records);
    EXPECT_EQ(three.years, one.years);

    std::vector<RunnerResult> parts;
    for (int rank = 0; rank < 4; ++rank) {
      parts.push_back(decodeResult(encodeResult(runAll(plan, {rank, 4}, 2, diversity))));
    }
    const RunnerResult merged = mergeResults(parts, plan.sets.size());
    EXPECT_EQ(merged.records, one.records);
    EXPECT_EQ(merged.years, one.years);
  }
}

// A stop abandons runs in progress and starts no more: the records kept are whole runs.
TEST(Runner, StoppedRunnerKeepsOnlyFinishedRuns) {
  const Plan plan = smallPlan(200);
  const RunnerResult all = runAll(plan, {0, 1}, 1);
  std::atomic<int> asked{0};
  Runner runner(plan, {0, 1}, 2, false, [&] { return ++asked > 2000; });
  const RunnerResult part = runner.finish();
  EXPECT_TRUE(part.stopped);
  EXPECT_GT(part.records.size(), 0u);
  EXPECT_LT(part.records.size(), all.records.size());
  for (const RunRecord& r : part.records)
    EXPECT_EQ(r, all.records[static_cast<std::size_t>(r.run)]);
}

TEST(Exchange, PlanSurvivesTheWire) {
  PlanMessage message;
  message.plan = smallPlan(3);
  message.plan.sets[1].params.fitString = "a,b\"<&>";
  message.jobs = 5;
  message.perYear = true;
  message.diversity = true;
  message.firstRun = 4;
  message.plan.shard = {2, 5};
  const PlanMessage back = decodePlan(encodePlan(message));
  EXPECT_EQ(back.status, 0);
  EXPECT_EQ(back.jobs, 5);
  EXPECT_TRUE(back.perYear);
  EXPECT_TRUE(back.diversity);
  EXPECT_EQ(back.firstRun, 4);
  EXPECT_EQ(back.plan.shard, (Shard{2, 5}));
  EXPECT_EQ(back.plan.seed, message.plan.seed);
  EXPECT_EQ(back.plan.runsPerSet, 3);
  ASSERT_EQ(back.plan.sets.size(), 2u);
  EXPECT_EQ(back.plan.sets[1].params, message.plan.sets[1].params);
  EXPECT_EQ(back.plan.sets[1].varied, message.plan.sets[1].varied);
  EXPECT_THROW(decodePlan(encodePlan(message).substr(0, 30)), std::runtime_error);
}

// runs.csv's rows read back as the records they were made from (the reals to their
// decimals), with the diversity columns or without; a row of the other shape is refused.
TEST(RunsCsv, RowsReadBackWithAndWithoutDiversity) {
  const Plan plan = smallPlan(4);
  RunnerResult made = runAll(plan, {0, 1}, 2, true);
  made.records[1].distinct = -1;  // a run whose diversity was not measured: empty columns
  for (const bool diversity : {false, true}) {
    SCOPED_TRACE(diversity ? "with diversity" : "without diversity");
    for (const RunRecord& r : made.records) {
      std::string row = runsCsvRow(plan, r, diversity);
      row.pop_back();
      const auto back = readRunsCsvRow(row, plan, diversity);
      ASSERT_TRUE(back) << row;
      std::string again = runsCsvRow(plan, *back, diversity);
      again.pop_back();
      EXPECT_EQ(again, row);
      EXPECT_EQ(back->distinct, diversity ? r.distinct : -1) << row;
      EXPECT_FALSE(readRunsCsvRow(row, plan, !diversity)) << row;
    }
  }
  std::string row = runsCsvRow(plan, made.records[0], true);
  row.pop_back();
  EXPECT_FALSE(readRunsCsvRow(row + "5", plan, true));
  EXPECT_FALSE(readRunsCsvRow(row.substr(0, row.rfind(',')) + ",", plan, true));
  EXPECT_EQ(runsCsvHeader(true), runsCsvHeader(false).substr(0, runsCsvHeader(false).size() - 1) +
                                     ",distinct,diversity\n");
}

}  // namespace
}  // namespace kestravin
