// What every backend's edit fields keep of what the user types or pastes.
#include "ui/platform/field_rule.h"

#include <gtest/gtest.h>

namespace kestravin {
namespace {

using platform::EditSpec;
using platform::fieldKeeps;

EditSpec field(bool digitsOnly, int maxChars) {
  EditSpec spec;
  spec.digitsOnly = digitsOnly;
  spec.maxChars = maxChars;
  return spec;
}

TEST(FieldRule, NumberFieldsTakeDigitsUpToTheirLimitAndCutAPasteToFit) {
  const EditSpec number = field(true, 7);
  EXPECT_EQ(fieldKeeps(number, "7", 6, 7), 1);
  EXPECT_EQ(fieldKeeps(number, "8", 7, 8), -1) << "a full field";
  EXPECT_EQ(fieldKeeps(number, "123456789", 1, 9), 7) << "a paste over the text, cut to fit";
  EXPECT_EQ(fieldKeeps(number, "7a", 0, 2), -1);
  EXPECT_EQ(fieldKeeps(field(true, 11), "-", 1, 2), -1) << "the user gives no sign";
  EXPECT_EQ(fieldKeeps(number, "", 3, 2), 0) << "a deletion";
  EXPECT_EQ(fieldKeeps(number, "", 12, 11), 0) << "a deletion from a text the program made longer";
  EXPECT_EQ(fieldKeeps(number, "9", 12, 12), 1) << "a replacement within that longer text";
  EXPECT_EQ(fieldKeeps(number, "99", 12, 13), 1);
}

TEST(FieldRule, TextFieldsTakeAnyCharacterUpToTheirLimit) {
  EXPECT_EQ(fieldKeeps(field(false, 255), "-\xE9", 0, 2), 2);
  EXPECT_EQ(fieldKeeps(field(false, 255), "abc", 254, 257), 1);
  EXPECT_EQ(fieldKeeps(field(false, 0), "x", 299, 300), 1) << "no limit";
}

}  // namespace
}  // namespace kestravin
