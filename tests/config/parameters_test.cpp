/*
 * Tests the parameter table and the window's text fields for each parameter. Parameters are
 * converted to fields and read back; fieldsToParams returns the params and, through readFields, a
 * list of problems. The tests check the wording and order of each problem, name lookup in any
 * letter case, field widths, shownYear, and checkParams against clampParams, which moves every
 * value into its range.
 */
#include "config/parameters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/option_fields.h"

namespace kestravin {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(OptionFields, RoundTripAndEmptyFitString) {
  SimParams p = defaultParams();
  p.mutation = -5;
  p.maxGen = 10000;
  p.startYear = -1000000000;
  // Parameters turned into fields and read back must come out equal, with no problems.
  const FieldReading back = fieldsToParams(paramsToFields(p));
  EXPECT_EQ(back.params, p);
  EXPECT_THAT(back.problems, IsEmpty());

  OptionFields fields = paramsToFields(p);
  fields.fitString.clear();
  const FieldReading r = fieldsToParams(fields);
  // An empty fitness-string field still yields a 10-character string.
  EXPECT_EQ(r.params.fitString.size(), 10u);
}

// Keeps only the message text of each problem, so ElementsAre can compare plain strings.
std::vector<std::string> texts(const std::vector<ParamProblem>& problems) {
  std::vector<std::string> out;
  for (const auto& p : problems) out.push_back(p.text);
  return out;
}

TEST(OptionFields, ProblemsNameTheFieldsAsTheWindowShowsThem) {
  SimParams p = defaultParams();
  p.teamSize = 10;
  p.mutationDiv = p.ageDeathDiv = p.fitDeathDiv = p.birthChanceDiv = 100;
  // numbers[] is indexed in table order: 0 mutation, 1 mutationDiv, 3 ageStart, 9 birthChanceDiv,
  // 10 maxGen, 11 startYear, 12 maxPop.
  OptionFields fields = paramsToFields(p);
  // Whole strings are moved in: GCC 12 warns wrongly of overlaps when a literal is assigned.
  fields.numbers[3] = std::string();               // ageStart
  fields.numbers[1] = std::string("q");            // mutationDiv: not read, nor reported as 0
  fields.numbers[0] = std::string("99999999999");  // mutation: eleven digits, beyond 32 bits
  fields.numbers[9] = std::string("0");            // birthChanceDiv
  fields.numbers[10] = std::string("2000000");     // maxGen
  fields.numbers[12] = std::string("1000001");     // maxPop
  // Problems come in field order. A divisor is named as the second field of its parameter, and an
  // unreadable field gives no range problem for that value.
  EXPECT_THAT(texts(readFields(fields).problems),
              ElementsAre("Mutation: 99999999999 is outside -2147483648..2147483647",
                          "Mutation, second field: not a number", "Age Start: empty",
                          "Birth Chance, second field: 0 is outside 1..65535 (needed while the "
                          "team is not empty)",
                          "Max Gen: 2000000 is outside 0..1000000",
                          "Max Pop: 1000001 is more than 1000000"));
}

TEST(OptionFields, NumberFieldsHoldDigitsAndTheProgramsSignOnly) {
  OptionFields fields = paramsToFields(defaultParams());
  // A sign and leading zeros are read, so "-0042" gives -42. Surrounding white space is not, so "
  // 5" is refused.
  fields.numbers[11] = std::string("-0042");        // startYear
  fields.numbers[10] = std::string(" 5");           // maxGen: white space is not typed in a field
  fields.numbers[12] = std::string("-2147483649");  // maxPop
  const FieldReading r = fieldsToParams(fields);
  EXPECT_EQ(r.params.startYear, -42);
  EXPECT_THAT(texts(r.problems),
              ElementsAre("Max Gen: not a number",
                          "Max Pop: -2147483649 is outside -2147483648..2147483647"));
}

TEST(ParamNames, OneTableNamesEveryParameterEveryWay) {
  // Names are found in any case; the canonical spelling is the table's.
  EXPECT_EQ(findParam("mutationDiv"), 1);
  // Lookup ignores letter case but needs the exact letters, with no spaces, and finds nothing for
  // an empty name.
  EXPECT_EQ(findParam("MutationDiv"), 1);
  EXPECT_EQ(findParam("MUTATIONDIV"), 1);
  EXPECT_EQ(findParam("fitstring"), kFitStringParam);
  EXPECT_EQ(findParam("mutation"), 0);
  EXPECT_FALSE(findParam("mutationDi"));
  EXPECT_FALSE(findParam("Mutation Div"));
  EXPECT_FALSE(findParam(""));
  // Every table entry is found by its own name. Only fitString has no field pointer, every label
  // ends in ':', and every min is at most its max.
  for (int k = 0; k < kParamCount; ++k) {
    const ParamInfo& info = kParams[k];
    EXPECT_EQ(findParam(info.name), k) << info.name;
    EXPECT_EQ(info.field == nullptr, k == kFitStringParam) << info.name;
    EXPECT_EQ(info.label.back(), ':') << info.name;
    EXPECT_LE(info.min, info.max) << info.name;
  }
  // kIntParams is a view over the start of kParams, not a separate copy.
  EXPECT_EQ(kIntParams.data(), kParams.data());
  // The fitString entry's max holds the longest allowed fitness string.
  EXPECT_EQ(kParams[kFitStringParam].max, static_cast<std::int32_t>(kMaxFitStringLength));
}

TEST(ParamNames, ShownYearIsStartYearPlusYearsWithoutWrapping) {
  EXPECT_EQ(shownYear(kDefaultStartYear, 0), 888);
  EXPECT_EQ(shownYear(-50, 3), -47);
  // The result is wider than 32 bits: 2147483647 + 1 gives 2147483648, not a negative wrap.
  EXPECT_EQ(shownYear(2147483647, 1), 2147483648);
}

TEST(OptionFields, EveryLimitFitsItsField) {
  // The widest value each parameter can take is what its field must hold.
  EXPECT_EQ(fieldChars(kIntParams[2]), 7u);    // teamSize: 1000000
  EXPECT_EQ(fieldChars(kIntParams[11]), 11u);  // startYear: -1000000000
  EXPECT_EQ(fieldChars(kIntParams[1]), 5u);    // mutationDiv: 65535
  EXPECT_EQ(fieldChars(kIntParams[0]), 11u);   // mutation: -2147483648
}

TEST(CheckParams, EveryProblemListedWithItsRange) {
  SimParams p = defaultParams();
  // With teamSize 0, divisors of 0 are accepted.
  EXPECT_THAT(checkParams(p), IsEmpty());  // an empty team needs no divisors
  p.teamSize = 5;
  p.maxGen = 2000000;
  p.mutationDiv = 1;
  p.ageDeathDiv = 65535;
  p.fitDeathDiv = 65536;
  p.birthChanceDiv = 0;
  p.startYear = 1000000001;
  p.maxPop = 1000001;
  p.fitString = std::string(256, 'x');
  // Only out-of-range values are listed, in table order; mutationDiv 1 and ageDeathDiv 65535 are
  // at their limits and pass. The fitness string is reported last.
  EXPECT_THAT(
      checkParams(p),
      ElementsAre("Fit Death Div: 65536 is outside 1..65535 (needed while the team is not empty)",
                  "Birth Chance Div: 0 is outside 1..65535 (needed while the team is not empty)",
                  "Max Gen: 2000000 is outside 0..1000000",
                  "Start Year: 1000000001 is outside -1000000000..1000000000",
                  "Max Pop: 1000001 is outside ...1000000",
                  "FitString: 256 characters is outside 1..255 characters"));
  // clampParams moves each value to the nearest limit: 65536 becomes 65535, 0 becomes 1, 2000000
  // becomes 1000000, and the string is cut to 255 characters.
  const SimParams fixed = clampParams(p);
  EXPECT_THAT(checkParams(fixed), IsEmpty());
  EXPECT_EQ(fixed.fitDeathDiv, 65535);
  EXPECT_EQ(fixed.birthChanceDiv, 1);
  EXPECT_EQ(fixed.maxGen, 1000000);
  EXPECT_EQ(fixed.fitString.size(), 255u);
  p.teamSize = -1;
  // A negative team size comes first, as the first entry to fail.
  EXPECT_EQ(checkParams(p).front(), "Team Size: -1 is outside 0..1000000");
}

}  // namespace
}  // namespace kestravin
