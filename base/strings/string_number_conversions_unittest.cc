/*
 * Checks the conversions between numbers and text, the parsers through tables that pair each input
 * with the expected output value and return flag. The parser loops preload the output with 12345,
 * which no row expects, so a parser that returned without writing would be caught even on rows
 * that expect false. Integer limits are tested in pairs, the last value that fits and the first
 * that does not, which tells saturation from wrap-around. The closing tests cover how
 * StringToDouble treats errno and whether DoubleToString output reads back to the same bits.
 */
#include "base/strings/string_number_conversions.h"

#include <errno.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <limits>
#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

// The minimums matter because their magnitudes do not fit the signed type: 2147483648 is one more
// than the largest int, so negating the value in its own type would overflow.
TEST(StringNumberConversionsTest, IntegersToString) {
  EXPECT_EQ("0", IntToString(0));
  EXPECT_EQ("-1", IntToString(-1));
  EXPECT_EQ("2147483647", IntToString(std::numeric_limits<int>::max()));
  EXPECT_EQ("-2147483648", IntToString(std::numeric_limits<int>::min()));
  EXPECT_EQ("4294967295", UintToString(std::numeric_limits<unsigned>::max()));
  EXPECT_EQ("-9223372036854775808", Int64ToString(std::numeric_limits<int64_t>::min()));
  EXPECT_EQ("9223372036854775807", Int64ToString(std::numeric_limits<int64_t>::max()));
  // 18446744073709551615 is 2^64 - 1, so this expectation holds where size_t has 64 bits.
  EXPECT_EQ("18446744073709551615", SizeTToString(std::numeric_limits<size_t>::max()));
  EXPECT_EQ("100", SizeTToString(100));
}

// A sign counts only once and directly before a digit, so "--1", "+-1" and "- 1" end with no
// digits read and give 0. "0x10" also gives 0, but there the digit 0 was read before the x stopped
// the parse.
TEST(StringNumberConversionsTest, StringToInt) {
  struct Case {
    const char* input;
    int output;
    bool success;
  } cases[] = {
      {"123", 123, true},
      {"0", 0, true},
      {"007", 7, true},
      {"+5", 5, true},
      {"-42", -42, true},
      {"-2147483648", std::numeric_limits<int>::min(), true},
      {"2147483647", std::numeric_limits<int>::max(), true},
      {"2147483648", std::numeric_limits<int>::max(), false},
      {"-2147483649", std::numeric_limits<int>::min(), false},
      {"99999999999", std::numeric_limits<int>::max(), false},
      {"-99999999999", std::numeric_limits<int>::min(), false},
      {" 123", 123, false},
      {"\t\n123", 123, false},
      {"123 ", 123, false},
      {"12abc", 12, false},
      {"abc", 0, false},
      {"", 0, false},
      {"   ", 0, false},
      {"-", 0, false},
      {"+", 0, false},
      {"--1", 0, false},
      {"+-1", 0, false},
      {"- 1", 0, false},
      {"1.5", 1, false},
      {"0x10", 0, false},
  };
  for (const auto& c : cases) {
    int output = 12345;
    EXPECT_EQ(c.success, StringToInt(c.input, &output)) << c.input;
    EXPECT_EQ(c.output, output) << c.input;
  }
  // The piece's length bounds the parse, not a NUL.
  int output = 0;
  // Only "12" belongs to the piece, so the 3 that follows it in memory must not be read.
  EXPECT_TRUE(StringToInt(StringPiece("123", 2), &output));
  EXPECT_EQ(12, output);
  // The literal is split because "\02" would be a single octal escape. As written, the piece holds
  // '1', NUL and '2', and the NUL is a bad character after the value 1.
  EXPECT_FALSE(StringToInt(StringPiece("1\0" "2", 3), &output));
  EXPECT_EQ(1, output);
}

// A minus sign fails for unsigned types even in "-0", whose value would fit, and the output is
// then the lower bound 0. A plus sign is accepted.
TEST(StringNumberConversionsTest, StringToUnsigned) {
  struct Case {
    const char* input;
    unsigned output;
    bool success;
  } cases[] = {
      {"4294967295", 4294967295u, true},
      {"4294967296", 4294967295u, false},
      {"+7", 7u, true},
      {"-0", 0u, false},
      {"-1", 0u, false},
      {" 1", 1u, false},
  };
  for (const auto& c : cases) {
    unsigned output = 12345;
    EXPECT_EQ(c.success, StringToUint(c.input, &output)) << c.input;
    EXPECT_EQ(c.output, output) << c.input;
  }

  size_t size_output = 0;
  EXPECT_TRUE(StringToSizeT("18446744073709551615", &size_output));
  EXPECT_EQ(std::numeric_limits<size_t>::max(), size_output);
  // This is 2^64, one past the largest value; wrapping would give 0 instead of the maximum.
  EXPECT_FALSE(StringToSizeT("18446744073709551616", &size_output));
  EXPECT_EQ(std::numeric_limits<size_t>::max(), size_output);
  EXPECT_FALSE(StringToSizeT("-5", &size_output));
  EXPECT_EQ(0u, size_output);
}

// The digits are a magnitude, not the bit pattern of an int: "FFFFFFFF" is 4294967295 and
// saturates to 2147483647 instead of giving -1. The limits are uneven, so 80000000 fits only with
// a minus sign. A bare "0x" has no digits and fails with 0.
TEST(StringNumberConversionsTest, HexStringToInt) {
  struct Case {
    const char* input;
    int output;
    bool success;
  } cases[] = {
      {"ff", 255, true},
      {"0X1f", 31, true},
      {"0x1", 1, true},
      {"0x", 0, false},
      {"-0x10", -16, true},
      {"+0x10", 16, true},
      {"7fffffff", 2147483647, true},
      {"80000000", 2147483647, false},
      {"FFFFFFFF", 2147483647, false},
      {"-80000000", std::numeric_limits<int>::min(), true},
      {"-80000001", std::numeric_limits<int>::min(), false},
      {"g", 0, false},
      {"1g", 1, false},
      {" 1", 1, false},
      {"", 0, false},
  };
  for (const auto& c : cases) {
    int output = 12345;
    EXPECT_EQ(c.success, HexStringToInt(c.input, &output)) << c.input;
    EXPECT_EQ(c.output, output) << c.input;
  }
}

// Eight f digits fill 32 bits exactly; "100000000" is 16^8 = 2^32, the first value that is too
// large.
TEST(StringNumberConversionsTest, HexStringToUInt) {
  struct Case {
    const char* input;
    uint32_t output;
    bool success;
  } cases[] = {
      {"ffffffff", 4294967295u, true},
      {"0xFFFFFFFF", 4294967295u, true},
      {"100000000", 4294967295u, false},
      {"-1", 0u, false},
      {"aBc", 0xABCu, true},
  };
  for (const auto& c : cases) {
    uint32_t output = 12345;
    EXPECT_EQ(c.success, HexStringToUInt(c.input, &output)) << c.input;
    EXPECT_EQ(c.output, output) << c.input;
  }
}

TEST(StringNumberConversionsTest, HexEncode) {
  // With size 0 there is no byte to read, so a null pointer is accepted.
  EXPECT_EQ("", HexEncode(nullptr, 0));
  // 0x01 checks that a byte keeps its leading zero, and 0x00 that a zero byte does not end the
  // output.
  const uint8_t bytes[] = {0x01, 0xAB, 0x00, 0xFF};
  EXPECT_EQ("01AB00FF", HexEncode(bytes, sizeof(bytes)));
}

// The rows on both sides of the switch to an exponent follow length: 1000000 takes seven
// characters against five for "1e+06", while 123456789012 takes twelve and would be longer with an
// exponent.
TEST(StringNumberConversionsTest, DoubleToString) {
  struct Case {
    double input;
    const char* expected;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {0.1, ".1"},
      {0.5, ".5"},
      {-0.25, "-.25"},
      {1.5, "1.5"},
      {100, "100"},
      {1000000, "1e+06"},
      {1e-05, "1e-05"},
      {123456789012.0, "123456789012"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  // Comparing text also tells -0.0 from 0.0, which are equal as doubles.
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, DoubleToString(c.input));
}

// The erange column separates two kinds of failure: bad syntax such as "1e" leaves errno alone,
// while "1e309" sets it. "4.9e-324" counts as a range failure too, although the output receives
// the nearest subnormal.
TEST(StringNumberConversionsTest, StringToDouble) {
  struct Case {
    const char* input;
    double output;
    bool success;
    bool erange;
  } cases[] = {
      {"1.5", 1.5, true, false},
      {"-2e10", -2e10, true, false},
      {".5", 0.5, true, false},
      {"5.", 5.0, true, false},
      {"1e308", 1e308, true, false},
      {"inf", std::numeric_limits<double>::infinity(), true, false},
      {"-Infinity", -std::numeric_limits<double>::infinity(), true, false},
      {"0", 0, true, false},
      {" 1", 1, false, false},
      {"1 ", 1, false, false},
      {"", 0, false, false},
      {"1e", 1, false, false},
      {"0x10", 0, false, false},
      {"1e999", std::numeric_limits<double>::infinity(), false, true},
      {"1e309", std::numeric_limits<double>::infinity(), false, true},
      {"1e-400", 0, false, true},
      {"4.9e-324", 4.9406564584124654e-324, false, true},
  };
  for (const auto& c : cases) {
    double output = 12345;
    // Reset for each row, because calls without a range failure leave errno as it was and an
    // earlier ERANGE would otherwise carry over.
    errno = 0;
    EXPECT_EQ(c.success, StringToDouble(c.input, &output)) << c.input;
    EXPECT_EQ(c.output, output) << c.input;
    EXPECT_EQ(c.erange ? ERANGE : 0, errno) << c.input;
  }

  // NaN is unequal to itself, so the EXPECT_EQ in the loop could not check it.
  double output = 0;
  EXPECT_TRUE(StringToDouble("nan", &output));
  EXPECT_TRUE(isnan(output));
  // Embedded NUL: the conversion stops early, so this is not a number.
  EXPECT_FALSE(StringToDouble(std::string("1\0" "2", 3), &output));
}

// EINVAL is a marker set before each call. It must survive both a success and a syntax failure,
// and only the range failure may replace it.
TEST(StringNumberConversionsTest, StringToDoubleKeepsCallersErrno) {
  double output;
  errno = EINVAL;
  EXPECT_TRUE(StringToDouble("2.5", &output));
  EXPECT_EQ(EINVAL, errno);
  errno = EINVAL;
  EXPECT_FALSE(StringToDouble("abc", &output));
  EXPECT_EQ(EINVAL, errno);
  errno = EINVAL;
  EXPECT_FALSE(StringToDouble("1e-400", &output));
  EXPECT_EQ(ERANGE, errno);
}

// The values must be normal doubles, because subnormal results make StringToDouble return false;
// 2.2250738585072014e-308 is the smallest that qualifies. 9007199254740993 is 2^53 + 1, which a
// double cannot hold, so the literal is already 9007199254740992 before the first conversion.
TEST(StringNumberConversionsTest, DoubleRoundTrip) {
  const double values[] = {0.1,     1.0 / 3,  2.0 / 3, 1e23,   1e-7,  123.456,
                           -4.5e-300, 9007199254740993.0, 2.2250738585072014e-308,
                           1.7976931348623157e308};
  for (double value : values) {
    double back = 0;
    const std::string text = DoubleToString(value);
    EXPECT_TRUE(StringToDouble(text, &back)) << text;
    EXPECT_EQ(0, memcmp(&value, &back, sizeof(value))) << text;
  }
}

}  // namespace
}  // namespace base
