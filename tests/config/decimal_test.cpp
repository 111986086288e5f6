// Every decimal number the user gives is read by parseDecimal: its limits, signs and digits.
#include "config/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace kestravin {
namespace {

using Kind = Decimal::Kind;

// The limits of every width are held as int64_t, so one range type covers 32-bit signed, 32-bit
// unsigned and 64-bit bounds.
constexpr std::int64_t kI32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kI32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kU32Max = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();

// One input to parseDecimal with its inclusive range least..most and the kind of result expected.
struct Case {
  const char* text;
  std::int64_t least;
  std::int64_t most;
  Kind kind;
  // Checked only when kind is kNumber; every other case leaves it at 0.
  std::int64_t value;  // for kNumber
};

// Around 2^31, 2^32, 2^63 and 2^64, with signs, leading zeros, spaces and nothing at all.
constexpr Case kCases[] = {
    {"", 0, 10, Kind::kEmpty, 0},
    {"+", 0, 10, Kind::kNotANumber, 0},
    {"-", 0, 10, Kind::kNotANumber, 0},
    {"+-5", -10, 10, Kind::kNotANumber, 0},
    {"--5", -10, 10, Kind::kNotANumber, 0},
    {" 5", 0, 10, Kind::kNotANumber, 0},
    {"5 ", 0, 10, Kind::kNotANumber, 0},
    {"5\n", 0, 10, Kind::kNotANumber, 0},
    {"1 2", 0, 100, Kind::kNotANumber, 0},
    {"0x10", 0, 100, Kind::kNotANumber, 0},
    {"1e3", 0, 10000, Kind::kNotANumber, 0},
    {"4.0", 0, 10, Kind::kNotANumber, 0},
    {"12abc", 0, 100, Kind::kNotANumber, 0},
    {"99999999999999999999999x", 0, 10, Kind::kNotANumber, 0},
    {"0", 0, 10, Kind::kNumber, 0},
    {"-0", 0, 10, Kind::kNumber, 0},
    {"+7", 0, 10, Kind::kNumber, 7},
    {"00000000001", 0, kU32Max, Kind::kNumber, 1},
    {"-0042", -100, 100, Kind::kNumber, -42},
    {"000000000000000000000000000004294967295", 0, kU32Max, Kind::kNumber, kU32Max},
    {"11", 0, 10, Kind::kOutOfRange, 0},
    {"-1", 0, 10, Kind::kOutOfRange, 0},
    {"0", 1, 10, Kind::kOutOfRange, 0},
    // 2^31
    {"2147483647", kI32Min, kI32Max, Kind::kNumber, kI32Max},
    {"2147483648", kI32Min, kI32Max, Kind::kOutOfRange, 0},
    {"-2147483648", kI32Min, kI32Max, Kind::kNumber, kI32Min},
    {"-2147483649", kI32Min, kI32Max, Kind::kOutOfRange, 0},
    {"+2147483647", kI32Min, kI32Max, Kind::kNumber, kI32Max},
    // 2^32
    {"4294967295", 0, kU32Max, Kind::kNumber, kU32Max},
    {"4294967296", 0, kU32Max, Kind::kOutOfRange, 0},
    {"4294967296", kI32Min, kI32Max, Kind::kOutOfRange, 0},
    {"-4294967296", kI32Min, kI32Max, Kind::kOutOfRange, 0},
    {"4294967300", 1, kU32Max, Kind::kOutOfRange, 0},
    // 2^63
    {"9223372036854775807", kI64Min, kI64Max, Kind::kNumber, kI64Max},
    {"9223372036854775808", kI64Min, kI64Max, Kind::kOutOfRange, 0},
    {"-9223372036854775808", kI64Min, kI64Max, Kind::kNumber, kI64Min},
    {"-9223372036854775809", kI64Min, kI64Max, Kind::kOutOfRange, 0},
    {"09223372036854775807", kI64Min, kI64Max, Kind::kNumber, kI64Max},
    // 2^64 and beyond: nothing wraps back into range
    {"18446744073709551615", kI64Min, kI64Max, Kind::kOutOfRange, 0},
    {"18446744073709551616", 0, 10, Kind::kOutOfRange, 0},
    {"18446744073709551620", 1, 10'000'000, Kind::kOutOfRange, 0},
    {"-18446744073709551616", -10, 10, Kind::kOutOfRange, 0},
    {"-18446744073709551620", kI64Min, kI64Max, Kind::kOutOfRange, 0},
    {"36893488147419103236", 0, 10, Kind::kOutOfRange, 0},  // 2^65 + 4
    {"99999999999999999999999999999999999999", kI64Min, kI64Max, Kind::kOutOfRange, 0},
};

// Besides the kind and value, ok() must be true exactly when the kind is kNumber. The table shows
// that a sign alone, spaces, a newline, hex, exponents and decimals are not numbers. Digits
// followed by a letter are not numbers even beyond 2^64. Any run of leading zeros is accepted, and
// "-0" is 0. A number that fails its range, even one past 2^64, is kOutOfRange and never wraps
// round to a small value.
TEST(Decimal, EveryLimitSignAndDigit) {
  for (const Case& c : kCases) {
    const Decimal got = parseDecimal(c.text, c.least, c.most);
    EXPECT_EQ(got.kind, c.kind) << "'" << c.text << "' in " << c.least << ".." << c.most;
    if (c.kind == Kind::kNumber) {
      EXPECT_EQ(got.value, c.value) << "'" << c.text << "'";
    }
    EXPECT_EQ(got.ok(), c.kind == Kind::kNumber) << "'" << c.text << "'";
  }
}

// The range text quotes both bounds in decimal, a negative 32-bit low bound included.
TEST(Decimal, RangeInWords) {
  EXPECT_EQ(wholeNumberRange(1, 4294967295), "a whole number from 1 to 4294967295");
  EXPECT_EQ(wholeNumberRange(-2147483648LL, 2147483647),
            "a whole number from -2147483648 to 2147483647");
}

}  // namespace
}  // namespace kestravin
