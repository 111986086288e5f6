// The web page's address: the seed and parameters it fixes, and links that give them back.
#include "ui/page_address.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestravin {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Changing teamSize and fitString from the defaults lets tests tell base values apart from
// built-in ones.
SimParams base() {
  SimParams params = defaultParams();
  params.teamSize = 200;
  params.fitString = "evolutionworks";
  return params;
}

TEST(PageAddress, SeedAndParametersReplaceOnlyWhatTheyName) {
  const ui::PageAddress none = ui::readPageAddress("", base());
  EXPECT_FALSE(none.seed);
  EXPECT_FALSE(none.params);
  EXPECT_TRUE(none.problems.empty());

  // 4294967295 is the largest 32-bit seed and is accepted. A seed and reportLimit alone leave
  // params empty.
  const ui::PageAddress seeded = ui::readPageAddress("seed=4294967295&reportLimit=20000", base());
  EXPECT_EQ(seeded.seed, 4294967295u);
  EXPECT_EQ(seeded.reportLimit, 20000u);
  EXPECT_FALSE(seeded.params) << "a seed alone keeps the built-in constants";

  // %2B decodes to '+', so "+30" reads as 30. '+' in a value decodes to a space, and %26 and %3D
  // give & and =. Leading zeros in the seed are accepted. Params starts from base and replaces
  // only the named fields, so mutation keeps base's value.
  const ui::PageAddress named =
      ui::readPageAddress("TeamSize=-7&MaxGen=%2B30&FitString=a+b%26c%3D&seed=0012", base());
  EXPECT_EQ(named.seed, 12u);
  ASSERT_TRUE(named.params);
  EXPECT_EQ(named.params->teamSize, -7) << "out of range is for the option fields to refuse";
  EXPECT_EQ(named.params->maxGen, 30);
  EXPECT_EQ(named.params->fitString, "a b&c=");
  EXPECT_EQ(named.params->mutation, base().mutation);
  EXPECT_TRUE(named.problems.empty());
}

// Each unusable entry adds one problem, in query order, and changes nothing. Since no entry here
// is usable, seed, reportLimit and params all stay empty. Problem texts show decoded values, as "9
// 9" for 9%209.
TEST(PageAddress, EntriesThatCannotBeUsedAreNamedAndChangeNothing) {
  const ui::PageAddress bad = ui::readPageAddress(
      "seed=-1&seed=12x&seed=4294967296&TeamSize=2147483648&MaxPop=9%209&Colour=red&=5&"
      "reportLimit=0",
      base());
  EXPECT_FALSE(bad.seed);
  EXPECT_FALSE(bad.reportLimit);
  EXPECT_FALSE(bad.params) << "nothing usable was named";
  EXPECT_THAT(
      bad.problems,
      ElementsAre(HasSubstr("seed=-1"), HasSubstr("seed=12x"), HasSubstr("seed=4294967296"),
                  "TeamSize=2147483648: not a whole number of 32 bits",
                  "MaxPop=9 9: not a whole number of 32 bits",
                  "\"Colour\": the page knows no such entry", "\"\": the page knows no such entry",
                  "reportLimit=0: the limit is a number of bytes from 1 to 1099511627776"));
}

// Names match in any case, and a repeated name takes its later value, so mutationdiv=7 then
// MutationDiv=8 gives 8. Twenty digits of leading zeros still read as 12. The largest reportLimit
// is 2^40 = 1099511627776.
TEST(PageAddress, NamesInAnyCaseNumbersAtEveryLimit) {
  const ui::PageAddress any = ui::readPageAddress(
      "mutationdiv=7&MutationDiv=8&teamSize=9&FITSTRING=ab&SEED=00000000000000000012&"
      "ReportLimit=1099511627776",
      base());
  EXPECT_TRUE(any.problems.empty());
  ASSERT_TRUE(any.params);
  EXPECT_EQ(any.params->mutationDiv, 8) << "the later entry wins";
  EXPECT_EQ(any.params->teamSize, 9);
  EXPECT_EQ(any.params->fitString, "ab");
  EXPECT_EQ(any.seed, 12u);
  EXPECT_EQ(any.reportLimit, std::uint64_t{1} << 40);

  // Both int32 bounds and the seed's upper bound are accepted exactly.
  const ui::PageAddress limits = ui::readPageAddress(
      "mutation=-2147483648&maxPop=2147483647&seed=4294967295&reportLimit=1", base());
  EXPECT_TRUE(limits.problems.empty());
  EXPECT_EQ(limits.params->mutation, -2147483647 - 1);
  EXPECT_EQ(limits.params->maxPop, 2147483647);

  // One past each bound is refused. So is a value with a decoded leading space ("seed= 12") and a
  // name containing a space, so no params, seed or limit survive.
  const ui::PageAddress bad = ui::readPageAddress(
      "mutation=-2147483649&maxGen=4294967296&ageStart=18446744073709551620&seed=4294967296&"
      "seed=18446744073709551616&seed=%2012&reportLimit=1099511627777&Mutation%20Div=1",
      base());
  EXPECT_FALSE(bad.params);
  EXPECT_FALSE(bad.seed);
  EXPECT_FALSE(bad.reportLimit);
  EXPECT_THAT(bad.problems,
              ElementsAre("mutation=-2147483649: not a whole number of 32 bits",
                          "maxGen=4294967296: not a whole number of 32 bits",
                          "ageStart=18446744073709551620: not a whole number of 32 bits",
                          "seed=4294967296: the seed is a number 0..4294967295",
                          "seed=18446744073709551616: the seed is a number 0..4294967295",
                          "seed= 12: the seed is a number 0..4294967295",
                          "reportLimit=1099511627777: the limit is a number of bytes from 1 to "
                          "1099511627776",
                          "\"Mutation Div\": the page knows no such entry"));
}

// speed takes either a number or "fast". speed=0 gives no speed and one problem beginning
// "speed=0: ".
TEST(PageAddress, ASpeedAsTheCommandLineGivesIt) {
  const SimParams base = defaultParams();
  EXPECT_EQ(ui::readPageAddress("speed=10", base).speed, Speed{10});
  EXPECT_EQ(ui::readPageAddress("Speed=fast&seed=2", base).speed, kFastSpeed);
  const ui::PageAddress bad = ui::readPageAddress("speed=0", base);
  EXPECT_EQ(bad.speed, std::nullopt);
  ASSERT_EQ(bad.problems.size(), 1u);
  EXPECT_EQ(bad.problems[0].rfind("speed=0: ", 0), 0u);
}

// Links name parameters in camelCase joined by '&', the way command lines name them.
TEST(PageAddress, LinksNameParametersAsCommandLinesDo) {
  const std::string query = ui::pageLinkQuery(5, base());
  EXPECT_NE(query.find("&mutationDiv=0&"), std::string::npos) << query;
  EXPECT_NE(query.find("&fitString=evolutionworks"), std::string::npos) << query;
}

// A UTF-8 sequence for a character from U+0080 to U+00FF is folded into that one byte. Invalid,
// truncated or malformed percent sequences are kept literally.
TEST(PageAddress, FitnessStringsInUtf8OrInSingleBytes) {
  // Browsers send what the user typed in UTF-8; the program's texts are single-byte.
  EXPECT_EQ(ui::readPageAddress("FitString=w%C3%B6rld%C3%BF", base()).params->fitString,
            "w\xF6rld\xFF");
  // Bytes that are not UTF-8 stay as they are.
  EXPECT_EQ(ui::readPageAddress("FitString=w%F6rld", base()).params->fitString, "w\xF6rld");
  EXPECT_EQ(ui::readPageAddress("FitString=%zz%4", base()).params->fitString, "%zz%4");
  EXPECT_EQ(ui::readPageAddress("FitString=%E2%82", base()).params->fitString, "\xE2\x82")
      << "cut short: no UTF-8";

  // Characters that need more than one byte (the euro sign, an emoji) are named, and the
  // built-in fitness string stays; the rest of the address is used.
  const ui::PageAddress wide =
      ui::readPageAddress("teamSize=9&FitString=a%E2%82%ACb%F0%9F%98%80", base());
  // Characters above U+00FF are listed by code point in a single problem. The fitness string then
  // stays base's, while teamSize=9 still applies.
  ASSERT_EQ(wide.problems.size(), 1u);
  EXPECT_NE(wide.problems[0].find("U+20AC U+1F600"), std::string::npos) << wide.problems[0];
  ASSERT_TRUE(wide.params);
  EXPECT_EQ(wide.params->fitString, base().fitString);
  EXPECT_EQ(wide.params->teamSize, 9);

  // An empty fitness string is said, with the string that stands for it.
  const ui::PageAddress empty = ui::readPageAddress("FitString=", base());
  ASSERT_EQ(empty.problems.size(), 1u);
  EXPECT_NE(empty.problems[0].find("HelloWorld"), std::string::npos) << empty.problems[0];
}

// Round trip: the query escapes spaces, '#', '?', control and high bytes. Reading it against
// defaultParams restores every field, including negative values and a seed above the int32 range.
TEST(PageAddress, ALinkGivesItsRunBack) {
  SimParams params = base();
  params.mutation = -3;
  params.startYear = -999;
  params.maxPop = 1000000;
  for (const std::string fit : {"evolution works", "a&b=c%d+e?f#g", "\xF6\xFF\x01 ~", "x"}) {
    params.fitString = fit;
    const std::string query = ui::pageLinkQuery(3000000000u, params);
    EXPECT_EQ(query.find_first_of(" #?\x01\xF6"), std::string::npos) << query;
    const ui::PageAddress back = ui::readPageAddress(query, defaultParams());
    EXPECT_TRUE(back.problems.empty()) << query;
    EXPECT_EQ(back.seed, 3000000000u);
    ASSERT_TRUE(back.params);
    EXPECT_EQ(*back.params, params) << query;
  }
}

}  // namespace
}  // namespace kestravin
