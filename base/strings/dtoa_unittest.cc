/*
 * Checks decimal strtod, dtoa and g_fmt in two ways: with tables of hand-picked edge cases, and
 * with seeded random input judged by an independent implementation. Parsing is compared with the C
 * library's strtod through ExpectSameAsCLibrary, formatting with std::to_chars and by reading the
 * text back. Unqualified strtod means the one under test, since the tests sit inside its
 * namespace; the C library's is spelled ::strtod.
 */
#include "base/strings/dtoa.h"

#include <errno.h>
#include <float.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <charconv>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace decimal {
namespace {

// Comparing representations tells -0 from 0 and lets a NaN equal itself, neither of which == on
// doubles does.
uint64_t Bits(double d) {
  uint64_t bits;
  memcpy(&bits, &d, sizeof(bits));
  return bits;
}

TEST(DtoaTest, StrtodStopsAfterTheNumber) {
  struct Case {
    const char* text;
    double value;
    size_t consumed;
  } cases[] = {
      {"  -1.5e3xyz", -1500, 8},
      {"+", 0, 0},
      {"-", 0, 0},
      {"", 0, 0},
      {"   ", 0, 0},
      {".", 0, 0},
      {"1e", 1, 1},
      {"1e+", 1, 1},
      {"1E-2", 0.01, 4},
      {"0x10", 0, 1},
      {"5.", 5, 2},
      {"1.e5", 100000, 4},
      {".5", 0.5, 2},
      {"1.2.3", 1.2, 3},
      {"\t\v\f\r\n 7", 7, 7},
      {"INFINITY", std::numeric_limits<double>::infinity(), 8},
      {"infinit", std::numeric_limits<double>::infinity(), 3},
      {"-inf", -std::numeric_limits<double>::infinity(), 4},
      {"1e0000000000000000003", 1000, 21},
  };
  for (const auto& c : cases) {
    char* end = nullptr;
    // strtod leaves errno alone on success, so a value left from earlier would look like a range
    // error.
    errno = 0;
    EXPECT_EQ(c.value, strtod(c.text, &end)) << c.text;
    // An unfinished exponent is given back: "1e+" consumes only the "1". "0x10" likewise stops
    // after the "0", as hexadecimal is not read.
    EXPECT_EQ(c.consumed, static_cast<size_t>(end - c.text)) << c.text;
    EXPECT_EQ(0, errno) << c.text;
  }
}

TEST(DtoaTest, StrtodRoundsCorrectly) {
  // Above 2^53 the doubles are 2 apart. 9007199254740993 lies midway between ...992 and ...994 and
  // goes down to the even significand, while ...995 goes up to ...996.
  struct Case {
    const char* text;
    uint64_t bits;
  } cases[] = {
      {"0.1", 0x3FB999999999999AULL},
      {"-0", 0x8000000000000000ULL},
      {"1", 0x3FF0000000000000ULL},
      // Exactly halfway between two doubles: ties go to even.
      {"9007199254740993", 0x4340000000000000ULL},
      {"9007199254740995", 0x4340000000000002ULL},
      // Just above halfway, written with many digits.
      {"9007199254740993.00000000000000000000000000001", 0x4340000000000001ULL},
      {"2.2250738585072014e-308", 0x0010000000000000ULL},
      {"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFFULL},
      {"0.000000000000000000000000000000000000000000000001e48", 0x3FF0000000000000ULL},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.bits, Bits(strtod(c.text, nullptr))) << c.text;
}

TEST(DtoaTest, StrtodRangeErrors) {
  struct Case {
    const char* text;
    uint64_t bits;
  } cases[] = {
      {"1e400", 0x7FF0000000000000ULL},
      {"-1e400", 0xFFF0000000000000ULL},
      {"1e-400", 0},
      {"-1e-400", 0x8000000000000000ULL},
      {"4.9e-324", 1},                       // Smallest subnormal.
      {"2.225073858507201e-308", 0x000FFFFFFFFFFFFFULL},  // Largest subnormal.
      {"2e-324", 0},                         // Below half the smallest: zero.
      {"1e99999999999", 0x7FF0000000000000ULL},  // Clamped, not wrapped.
      {"1e-99999999999", 0},
      {"100000e-19999", 0},
  };
  for (const auto& c : cases) {
    // Cleared for each row, or the ERANGE of the row before would satisfy the check.
    errno = 0;
    EXPECT_EQ(c.bits, Bits(strtod(c.text, nullptr))) << c.text;
    EXPECT_EQ(ERANGE, errno) << c.text;
  }
}

TEST(DtoaTest, StrtodNaN) {
  const uint64_t kDefaultNaN = Bits(std::numeric_limits<double>::quiet_NaN());
  // The hex digits become the 52 fraction bits, so thirteen of them fill the field. A payload of 0
  // would spell infinity and gives the default NaN instead. When the parentheses are malformed or
  // empty, only "nan" is consumed.
  struct Case {
    const char* text;
    uint64_t bits;
    size_t consumed;
  } cases[] = {
      {"NaN", kDefaultNaN, 3},
      {"nan(", kDefaultNaN, 3},
      {"nan()", kDefaultNaN, 3},
      {"nan(12x)", kDefaultNaN, 3},
      {"nan(8000000000001)", 0x7FF8000000000001ULL, 18},
      {"nan(1)", 0x7FF0000000000001ULL, 6},
      {"nan(0)", kDefaultNaN, 6},
      {"-nan", kDefaultNaN | 0x8000000000000000ULL, 4},
  };
  for (const auto& c : cases) {
    char* end = nullptr;
    EXPECT_EQ(c.bits, Bits(strtod(c.text, &end))) << c.text;
    EXPECT_EQ(c.consumed, static_cast<size_t>(end - c.text)) << c.text;
  }
}

TEST(DtoaTest, ShortestDigits) {
  // The point counts from before the first digit: 123 is 0.123 x 10^3, hence 3, and 5e-324 is 0.5
  // x 10^-323, hence -323.
  struct Case {
    double value;
    const char* digits;
    int point;
    int sign;
  } cases[] = {
      {0.1, "1", 0, 0},
      {123.0, "123", 3, 0},
      {5e-324, "5", -323, 0},
      {1.7976931348623157e308, "17976931348623157", 309, 0},
      {0.0, "0", 1, 0},
      {-0.0, "0", 1, 1},
      {-2.5, "25", 1, 1},
      {std::numeric_limits<double>::infinity(), "Infinity", 9999, 0},
      {-std::numeric_limits<double>::infinity(), "Infinity", 9999, 1},
      {std::numeric_limits<double>::quiet_NaN(), "NaN", 9999, 0},
  };
  for (const auto& c : cases) {
    int point = 0;
    int sign = 0;
    char* end = nullptr;
    char* digits = dtoa(c.value, 0, 0, &point, &sign, &end);
    EXPECT_STREQ(c.digits, digits);
    EXPECT_EQ(c.point, point) << c.digits;
    EXPECT_EQ(c.sign, sign) << c.digits;
    // The end pointer must land on the terminating NUL, not on the last digit.
    EXPECT_EQ(digits + strlen(digits), end);
    freedtoa(digits);
  }
}

TEST(DtoaTest, GFmt) {
  // The rows straddle both switches of notation. 1.25e-4 has p = -3 and stays fixed, 1.25e-5 has p
  // = -4 and does not. With one digit, 100000 has p = 6 = n + 5 and stays fixed, while 1000000 has
  // p = 7.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {-0.0, "-0"},
      {0.001, ".001"},
      {1e-4, ".0001"},
      {1.25e-4, ".000125"},
      {1.25e-5, "1.25e-05"},
      {1.5e-7, "1.5e-07"},
      {100000, "100000"},
      {1000000, "1e+06"},
      {1e21, "1e+21"},
      {1e23, "1e+23"},
      {1e100, "1e+100"},
      {12345678901234567890.0, "12345678901234567000"},
      {-1.7976931348623157e308, "-1.7976931348623157e+308"},
      {-2.2250738585072014e-308, "-2.2250738585072014e-308"},
      {-std::numeric_limits<double>::quiet_NaN(), "-NaN"},
  };
  for (const auto& c : cases) {
    char buffer[32];
    EXPECT_STREQ(c.text, g_fmt(buffer, c.value));
  }
}

// |text| reads to the same bits, ends at the same place and reports range
// errors as the C library's correctly rounded strtod, except that every
// subnormal result is a range error.
void ExpectSameAsCLibrary(const std::string& text) {
  char* expected_end = nullptr;
  errno = 0;
  const double expected = ::strtod(text.c_str(), &expected_end);
  // Saved now because errno is cleared again for the second call.
  const int expected_errno = errno;
  char* end = nullptr;
  errno = 0;
  const double value = strtod(text.c_str(), &end);
  // A fatal assertion returns from this helper only; the calling loop goes on to its next text.
  ASSERT_EQ(Bits(expected), Bits(value)) << text;
  ASSERT_EQ(expected_end, end) << text;
  if (value != 0 && fabs(value) < DBL_MIN)
    EXPECT_EQ(ERANGE, errno) << text;
  else
    EXPECT_EQ(expected_errno, errno) << text;
}

// Random decimal texts, through the short and the long mantissa, exponent
// and range paths, read as the C library reads them.
TEST(DtoaTest, StrtodMatchesCLibrary) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 random(3);
  auto digits = [&](int max_count) {
    std::string text;
    // The count may be 0, so texts with no digits at all, such as "-" or ".", come up too.
    for (int n = static_cast<int>(random() % (max_count + 1)); n > 0; --n)
      text.push_back(static_cast<char>('0' + random() % 10));
    return text;
  };
  // Repeating a choice raises its odds: with three "" among five, 60% of the texts have no leading
  // whitespace.
  auto pick = [&](std::initializer_list<const char*> choices) {
    return std::string(choices.begin()[random() % choices.size()]);
  };
  for (int i = 0; i < 20000; ++i) {
    std::string text = pick({"", "", "", " ", "\t"}) + pick({"", "", "-", "+"});
    text += pick({"", "", "0", "000"}) + digits(i % 100 == 0 ? 400 : 20);
    if (random() % 2)
      text += "." + digits(20);
    if (random() % 2) {
      text += pick({"e", "E"}) + pick({"", "+", "-"}) + pick({"", "", "0", "00"});
      // Exponents of up to five digits reach far past both ends of the double range.
      text += digits(random() % 8 == 0 ? 5 : 3);
    }
    // The tail checks where parsing stops. It comes last, so an "x" after a "0" has no digits
    // behind it that the C library could read as hexadecimal.
    text += pick({"", "", "x", " 1", "e", ".5"});

    ExpectSameAsCLibrary(text);
  }
}

// Doubles and the points halfway between neighbours, written with 15 to 19
// digits: the roundings that are hardest to get right.
TEST(DtoaTest, StrtodMatchesCLibraryNearHalfway) {
  std::mt19937_64 random(5);
  for (int i = 0; i < 5000; ++i) {
    // The mask clears the sign and the lowest exponent bit. The exponent field is then at most
    // 0x7FE, which rules out infinities and NaNs.
    const uint64_t bits = random() & 0x7FEFFFFFFFFFFFFFULL;
    double value;
    memcpy(&value, &bits, sizeof(value));
    // The midpoint needs one significant bit more than a double holds, hence long double.
    const long double halfway =
        (static_cast<long double>(value) + nextafter(value, INFINITY)) / 2;
    for (int precision = 14; precision <= 18; ++precision) {
      char text[64];
      snprintf(text, sizeof(text), "%.*e", precision, value);
      ExpectSameAsCLibrary(text);
      snprintf(text, sizeof(text), "%.*Le", precision, halfway);
      ExpectSameAsCLibrary(text);
    }
  }
}

// Random finite doubles: g_fmt writes the shortest digits, in the form the
// point position calls for, and they read back to the same double.
TEST(DtoaTest, GFmtIsShortestAndReadsBack) {
  std::mt19937_64 random(4);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = random();
    if (i % 4 == 0)
      bits &= 0x800FFFFFFFFFFFFFULL | (random() % 8 + 1020) << 52;  // near 1
    double value;
    memcpy(&value, &bits, sizeof(value));
    if (i % 4 == 1)  // integers of every size, through 2^53 and beyond
      value = static_cast<double>(static_cast<int64_t>(bits) >> (random() % 64));
    // The scan below runs until it meets an 'e', which the text of an infinity or a NaN does not
    // have.
    if (!std::isfinite(value) || value == 0)
      continue;

    // Without a precision argument, to_chars yields the shortest digits that read back exactly. It
    // writes no terminator, so one byte is kept for it.
    char scientific[32];
    *std::to_chars(scientific, scientific + 31, fabs(value), std::chars_format::scientific)
         .ptr = '\0';
    std::string shortest;
    const char* e = scientific;
    for (; *e != 'e'; ++e) {
      if (*e != '.')
        shortest.push_back(*e);
    }
    // The exponent here belongs to d.ddd and the point position to 0.dddd, one higher: 1.25e-05
    // gives -4.
    const int point = atoi(e + 1) + 1;
    const int n = static_cast<int>(shortest.size());

    char buffer[40];
    const std::string text = g_fmt(buffer, value);
    EXPECT_EQ(Bits(value), Bits(strtod(buffer, nullptr))) << text;
    // With the three digits 125, 12500000 (p = 8) is written out and 1.25e+08 (p = 9) takes the
    // exponent.
    EXPECT_EQ(point < -3 || point > n + 5, text.find('e') != std::string::npos) << text;
    std::string written;
    for (char c : text.substr(0, text.find('e'))) {
      if (c >= '0' && c <= '9')
        written.push_back(c);
    }
    // Zeros that only place the point are dropped: ".00125" and "12500" both reduce to "125".
    written.erase(0, written.find_first_not_of('0'));
    written.erase(written.find_last_not_of('0') + 1);
    shortest.erase(shortest.find_last_not_of('0') + 1);
    EXPECT_EQ(shortest, written) << text;
  }
}

TEST(DtoaTest, ConcurrentConversionsAgree) {
  // Every thread must see the same answers as a lone one.
  std::vector<std::thread> threads;
  std::vector<int> failures(8, 0);
  for (size_t t = 0; t < failures.size(); ++t) {
    // Each thread writes only its own element, so no lock is needed. The index is captured by
    // value because the loop changes it, and the vector by reference because it outlives the
    // joins.
    threads.emplace_back([t, &failures] {
      for (int i = 1; i < 5000; ++i) {
        const double value = static_cast<double>(i) * 1.0000001e-3 * static_cast<double>(t + 1);
        char buffer[32];
        g_fmt(buffer, value);
        if (strtod(buffer, nullptr) != value)
          ++failures[t];
      }
    });
  }
  for (auto& thread : threads)
    thread.join();
  // Read only after every join, which makes the threads' writes visible here.
  for (int f : failures)
    EXPECT_EQ(0, f);
}

}  // namespace
}  // namespace decimal
}  // namespace base
