/*
 * Tests how an experiment is planned: parseVariation reads NAME=VALUES text into a parameter index
 * and its values, makeSets forms the product of several variations over a base SimParams,
 * findSetProblems lists every invalid set, and Plan and Shard map run numbers to sets, seeds and
 * shards. Parse failures return nothing and leave a message in the error out-parameter, checked
 * here by substring. A name in any case selects the same parameter and is written back in the
 * table's spelling.
 */
#include "experiment/plan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestravin {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Fails the test on a parse error and then gives an empty list, so the checks that follow still
// run.
std::vector<std::string> valuesOf(const std::string& text) {
  std::string error;
  const auto vary = parseVariation(text, error);
  EXPECT_TRUE(vary) << text << ": " << error;
  return vary ? vary->values : std::vector<std::string>{};
}

std::string errorOf(const std::string& text) {
  std::string error;
  EXPECT_FALSE(parseVariation(text, error)) << text;
  return error;
}

TEST(Variation, ListsAndRangesOfEveryShape) {
  EXPECT_THAT(valuesOf("mutation=0,5,10,20"), ElementsAre("0", "5", "10", "20"));
  // A range FROM:TO:STEP includes both ends when the step lands on TO; without a step it counts by
  // 1.
  EXPECT_THAT(valuesOf("maxPop=100:500:100"), ElementsAre("100", "200", "300", "400", "500"));
  EXPECT_THAT(valuesOf("maxPop=1:3"), ElementsAre("1", "2", "3"));
  // A negative step counts down and stops before passing the end: 10, 6, 2, then -2 would fall
  // below 1.
  EXPECT_THAT(valuesOf("ageStart=10:1:-4"), ElementsAre("10", "6", "2"));
  // Comma items may themselves be ranges, and a leading + is dropped in the written value.
  EXPECT_THAT(valuesOf("startYear=-5,+7,0:8:5"), ElementsAre("-5", "7", "0", "5"));
  // Values of fitString are text, so a colon in them does not make a range.
  EXPECT_THAT(valuesOf("fitString=HELLO,a:b,x"), ElementsAre("HELLO", "a:b", "x"));
  EXPECT_THAT(valuesOf("mutation=2147483647,-2147483648"),
              ElementsAre("2147483647", "-2147483648"));
  std::string error;
  EXPECT_EQ(parseVariation("birthChanceDiv=7", error)->param, 9);
  EXPECT_EQ(parseVariation("fitString=z", error)->param, kFitStringParam);
  // Leading zeros and -0 are written in their plain form, 7 and 0.
  EXPECT_THAT(valuesOf("startYear=00000000000000000007,-0"), ElementsAre("7", "0"));
}

TEST(Variation, NamesInAnyCaseAreWrittenAsTheTableSpellsThem) {
  std::string error;
  for (const char* text : {"mutationDiv=5", "MutationDiv=5", "mutationdiv=5", "MUTATIONDIV=5"}) {
    const auto vary = parseVariation(text, error);
    ASSERT_TRUE(vary) << text << ": " << error;
    EXPECT_EQ(vary->param, 1) << text;
    const std::vector<ParamSet> sets = makeSets(defaultParams(), {*vary});
    EXPECT_EQ(sets[0].params.mutationDiv, 5);
    EXPECT_EQ(describeSet({*vary}, sets[0]), "mutationDiv=5");
  }
  EXPECT_EQ(parseVariation("FITSTRING=Ab", error)->param, kFitStringParam);
  EXPECT_THAT(errorOf("FitString=a b"), HasSubstr("--vary fitString: 'a b' holds white space"));
}

TEST(Variation, MalformedInputIsNamed) {
  EXPECT_THAT(errorOf("mutation"), HasSubstr("needs NAME=VALUES"));
  EXPECT_THAT(errorOf("mutaton=1"), HasSubstr("unknown parameter 'mutaton'"));
  EXPECT_THAT(errorOf("Mutation Div=1"), HasSubstr("unknown parameter 'Mutation Div'"));
  // Values beyond the 32-bit signed range are refused, however far they overflow.
  EXPECT_THAT(errorOf("mutation=4294967296"), HasSubstr("not a whole number"));
  EXPECT_THAT(errorOf("mutation=-2147483649"), HasSubstr("not a whole number"));
  EXPECT_THAT(errorOf("mutation=18446744073709551617"), HasSubstr("not a whole number"));
  // A value is not trimmed: a leading space makes it no number.
  EXPECT_THAT(errorOf("mutation= 5"), HasSubstr("' 5' in ' 5' is not a whole number"));
  EXPECT_THAT(errorOf("mutation="), HasSubstr("no values"));
  EXPECT_THAT(errorOf("mutation=1,,2"), HasSubstr("an empty value"));
  EXPECT_THAT(errorOf("mutation=1,"), HasSubstr("an empty value"));
  EXPECT_THAT(errorOf("mutation=ten"), HasSubstr("'ten' in 'ten' is not a whole number"));
  EXPECT_THAT(errorOf("mutation=2147483648"), HasSubstr("not a whole number"));
  EXPECT_THAT(errorOf("mutation=1.5"), HasSubstr("not a whole number"));
  EXPECT_THAT(errorOf("mutation=+-1"), HasSubstr("not a whole number"));
  EXPECT_THAT(errorOf("mutation=1:"), HasSubstr("'' in '1:' is not a whole number"));
  EXPECT_THAT(errorOf("mutation=1:2:3:4"), HasSubstr("is not a range"));
  EXPECT_THAT(errorOf("mutation=1:5:0"), HasSubstr("empty (a step of 0)"));
  EXPECT_THAT(errorOf("mutation=5:1"), HasSubstr("'5:1' is empty"));
  // A range too large is refused with its count of values, here 100001.
  EXPECT_THAT(errorOf("mutation=0:100000"), HasSubstr("has 100001 values"));
  EXPECT_THAT(errorOf("fitString=a\tb"), HasSubstr("holds white space"));
}

TEST(ParamSets, ProductWithTheFirstVariationSlowest) {
  std::string error;
  // Two variations of 2 and 3 values give 6 sets, the first variation changing slowest: set 4 is
  // mutation's second value with fitString's second, 2 and B.
  const std::vector<Variation> vary = {*parseVariation("mutation=1,2", error),
                                       *parseVariation("fitString=A,B,C", error)};
  SimParams base = defaultParams();
  base.maxPop = 77;
  const auto sets = makeSets(base, vary);
  ASSERT_EQ(sets.size(), 6u);
  EXPECT_EQ(sets[0].params.mutation, 1);
  EXPECT_EQ(sets[0].params.fitString, "A");
  EXPECT_EQ(sets[2].params.fitString, "C");
  EXPECT_EQ(sets[3].params.mutation, 2);
  EXPECT_EQ(sets[3].params.fitString, "A");
  EXPECT_EQ(sets[5].params.maxPop, 77);
  EXPECT_EQ(describeSet(vary, sets[4]), "mutation=2 fitString=B");
  EXPECT_THAT(sets[4].varied, ElementsAre("2", "B"));
  // Nothing varied: the base alone.
  const auto one = makeSets(base, {});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].params, base);
  EXPECT_EQ(describeSet({}, one[0]), "");
}

TEST(ParamSets, EveryProblemIsListedWithItsSet) {
  std::string error;
  const std::vector<Variation> vary = {*parseVariation("mutationDiv=0,100", error),
                                       *parseVariation("maxGen=5,-1", error)};
  SimParams base = defaultParams();
  base.teamSize = 10;
  base.ageDeathDiv = base.fitDeathDiv = base.birthChanceDiv = 100;
  // Problems come in set order, and a set with two bad values is listed twice; set 2, with
  // mutationDiv 100 and maxGen 5, has none. mutationDiv 0 counts as a problem here because the
  // team is not empty.
  const auto problems = findSetProblems(vary, makeSets(base, vary));
  EXPECT_THAT(problems,
              ElementsAre("set 0 (mutationDiv=0 maxGen=5): mutationDiv: 0 is outside 1..65535 "
                          "(needed while the team is not empty)",
                          HasSubstr("set 1 (mutationDiv=0 maxGen=-1): mutationDiv: 0"),
                          "set 1 (mutationDiv=0 maxGen=-1): maxGen: -1 is outside 0..1000000",
                          "set 3 (mutationDiv=100 maxGen=-1): maxGen: -1 is outside 0..1000000"));
}

TEST(Plan, RunsBelongToSetsInOrderAndSeedsWrap) {
  Plan plan;
  plan.sets.resize(3);
  plan.runsPerSet = 4;
  // Seeds wrap modulo 2^32: 4294967294 + 2 gives 0 and + 11 gives 9, while runs 0..3 belong to set
  // 0, 4..7 to set 1 and 8..11 to set 2.
  plan.seed = 4294967294u;
  EXPECT_EQ(plan.totalRuns(), 12);
  EXPECT_EQ(plan.setOf(3), 0);
  EXPECT_EQ(plan.setOf(4), 1);
  EXPECT_EQ(plan.setOf(11), 2);
  EXPECT_EQ(plan.seedOf(0), 4294967294u);
  EXPECT_EQ(plan.seedOf(1), 4294967295u);
  EXPECT_EQ(plan.seedOf(2), 0u);
  EXPECT_EQ(plan.seedOf(11), 9u);
}

// The shards of any count make every run of an experiment once, whatever its size.
TEST(Plan, ShardsMakeEveryRunOnce) {
  // Each shard takes the runs whose number modulo the shard count is its index; with more shards
  // than runs, some make none, and every run must still be made once.
  for (std::int64_t total : {0, 1, 7, 12}) {
    for (std::int64_t count = 1; count <= 14; ++count) {
      std::vector<int> made(static_cast<std::size_t>(total), 0);
      for (std::int64_t index = 0; index < count; ++index) {
        const Shard shard{index, count};
        for (std::int64_t n = 0; n < shard.runsOf(total); ++n) {
          const std::int64_t run = shard.runAt(n);
          ASSERT_LT(run, total);
          EXPECT_EQ(run % count, index);
          ++made[static_cast<std::size_t>(run)];
        }
      }
      for (int m : made) EXPECT_EQ(m, 1) << total << " runs, " << count << " shards";
    }
  }
  EXPECT_EQ(parseShard("9999999/10000000"), (Shard{9999999, 10000000}));
  EXPECT_EQ(parseShard("0/1"), (Shard{0, 1}));
  EXPECT_EQ(shardText(*parseShard("007/9")), "7/9");
  // Refused: an index not below the count, a count above 10000000, a count of 0, white space
  // around the numbers, an empty or missing part, and numbers that overflow.
  for (const char* bad : {"10000000/10000000", "0/10000001", "0/0", "1/1", "1 /2", "1/2 ", "", "/",
                          "18446744073709551617/3"}) {
    EXPECT_FALSE(parseShard(bad)) << bad;
  }
}

}  // namespace
}  // namespace kestravin
