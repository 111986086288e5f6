// What every backend's edit fields keep of what the user types or pastes.
#include "ui/platform/field_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace kestravin {
namespace {

using platform::EditDesc;
using platform::fieldKeeps;

// Builds the EditDesc each test checks against; minus defaults to false, so only the Start Year
// field below accepts a sign.
EditDesc field(bool digitsOnly, int maxChars, bool minus = false) {
  EditDesc desc;
  desc.digitsOnly = digitsOnly;
  desc.minus = minus;
  desc.maxChars = maxChars;
  return desc;
}

// The field's text before, and what the user puts in over `removed` characters at `at`.
int keeps(const EditDesc& field, const std::string& before, std::size_t at, std::size_t removed,
          const std::string& inserted) {
  // fieldKeeps returns -1 when the edit is refused. Otherwise it returns how many inserted
  // characters stay, so a pure deletion gives 0.
  return fieldKeeps(field, before, at, removed, inserted);
}

TEST(FieldRule, NumberFieldsTakeDigitsUpToTheirLimitAndCutAPasteToFit) {
  const EditDesc number = field(true, 7);
  EXPECT_EQ(keeps(number, "123456", 6, 0, "7"), 1);
  EXPECT_EQ(keeps(number, "1234567", 7, 0, "8"), -1) << "a full field";
  // Removing the one existing character leaves room for 7 of the 9 pasted digits.
  EXPECT_EQ(keeps(number, "1", 0, 1, "123456789"), 7) << "a paste over the text, cut to fit";
  EXPECT_EQ(keeps(number, "", 0, 0, "7a"), -1);
  EXPECT_EQ(keeps(field(true, 11), "1", 0, 0, "-"), -1) << "no sign where values are not negative";
  EXPECT_EQ(keeps(number, "123", 1, 1, ""), 0) << "a deletion";
  const std::string longer = "-1000000000";  // the program made it longer than 7
  // The text here is 12 characters, over the limit of 7. It may shrink or keep its length, but
  // never grow.
  EXPECT_EQ(keeps(number, longer + "0", 3, 1, ""), 0) << "a deletion from that longer text";
  EXPECT_EQ(keeps(number, longer + "0", 3, 1, "9"), 1) << "a replacement within it";
  // With nothing removed, any insertion would lengthen the over-long text, so the edit is refused.
  EXPECT_EQ(keeps(number, longer + "0", 3, 0, "99"), -1);
  // With one character removed, only one of the two inserted digits is kept, and the length stays
  // at 12.
  EXPECT_EQ(keeps(number, longer + "0", 3, 1, "99"), 1);
}

TEST(FieldRule, AFieldOfNegativeValuesTakesOneLeadingMinusTypedOrPasted) {
  const EditDesc startYear = field(true, 11, true);
  EXPECT_EQ(keeps(startYear, "", 0, 0, "-"), 1);
  EXPECT_EQ(keeps(startYear, "-", 1, 0, "5"), 1) << "-5 typed";
  EXPECT_EQ(keeps(startYear, "5", 0, 0, "-"), 1) << "a sign put before the digits";
  EXPECT_EQ(keeps(startYear, "888", 0, 3, "-1000000000"), 11) << "the least value pasted";
  // The pasted text is 12 characters and the limit is 11, so the last digit is dropped.
  EXPECT_EQ(keeps(startYear, "", 0, 0, "-10000000000"), 11) << "cut to fit";
  EXPECT_EQ(keeps(startYear, "-5", 2, 0, "-"), -1) << "a sign only in front";
  EXPECT_EQ(keeps(startYear, "-5", 0, 0, "-"), -1) << "one sign";
  // A minus is accepted only as the first character, so nothing may be put in front of it.
  EXPECT_EQ(keeps(startYear, "-5", 0, 0, "1"), -1) << "no digit before the sign";
  EXPECT_EQ(keeps(startYear, "-5", 0, 1, "1"), 1) << "a digit over the sign";
  EXPECT_EQ(keeps(startYear, "", 0, 0, "5-"), -1);
  EXPECT_EQ(keeps(startYear, "", 0, 0, "--5"), -1);
}

TEST(FieldRule, TextFieldsTakeAnyCharacterUpToTheirLimit) {
  EXPECT_EQ(keeps(field(false, 255), "", 0, 0, "-\xE9"), 2);
  EXPECT_EQ(keeps(field(false, 255), std::string(254, 'a'), 254, 0, "abc"), 1);
  // A maxChars of 0 means the field has no length limit.
  EXPECT_EQ(keeps(field(false, 0), std::string(299, 'a'), 299, 0, "x"), 1) << "no limit";
}

TEST(FieldRule, RefusedCharactersAreNamedByTheirCodePoints) {
  // Code points are named in hex with at least four digits and separated by spaces; a
  // supplementary character gets five digits.
  EXPECT_EQ(platform::characterNames(U"\u20AC\U0001F600"), "U+20AC U+1F600");
  EXPECT_NE(platform::refusedCharactersNote(U"\u0100").find("U+0100"), std::string::npos);
}

}  // namespace
}  // namespace kestravin
