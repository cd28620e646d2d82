#include "base/strings/dtoa.h"

#include <errno.h>
#include <float.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

#include "base/logging.h"
#include "base/strings/dtoa_powers_of_five.h"
#include "base/strings/string_util.h"

// The digits come from the standard library's correctly rounded
// std::from_chars and shortest round-trip std::to_chars; this file adds the
// classic routines' input syntax, range reporting and output format, and
// the exact short cuts for short mantissas and integers. Both library calls
// are reentrant, so no shared state or locking is needed.

namespace base {
namespace decimal {

namespace {

constexpr int kSpecialPoint = 9999;
// Exponents beyond this overflow or underflow whatever the digits.
constexpr int kMaxExponent = 19999;
// The shortest round-trip form of a double never needs more than 17 digits.
constexpr int kMaxDigits = 17;
// "d.ddddddddddddddddde-308".
constexpr int kMaxScientificLength = kMaxDigits + 7;

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether |s| starts with the lower-case |word|, in any letter case.
bool StartsWithWord(const char* s, const char* word) {
  for (; *word; ++s, ++word) {
    const char c = (*s >= 'A' && *s <= 'Z') ? static_cast<char>(*s - 'A' + 'a') : *s;
    if (c != *word)
      return false;
  }
  return true;
}

double FromBits(uint64_t bits) {
  double d;
  memcpy(&d, &bits, sizeof(d));
  return d;
}

uint64_t ToBits(double d) {
  uint64_t bits;
  memcpy(&bits, &d, sizeof(bits));
  return bits;
}

// After "nan": an optional "(hex digits)" payload for the low mantissa bits.
// Returns the NaN and moves |*s| past the payload when it is well formed.
double ParseNaN(const char** s) {
  constexpr uint64_t kExponentMask = 0x7FF0000000000000ULL;
  constexpr uint64_t kMantissaMask = 0x000FFFFFFFFFFFFFULL;
  const double default_nan = std::numeric_limits<double>::quiet_NaN();
  const char* p = *s;
  if (*p != '(')
    return default_nan;
  ++p;
  uint64_t payload = 0;
  bool any_digit = false;
  for (int d; (d = HexDigitToInt(*p)) >= 0; ++p) {
    payload = ((payload << 4) | static_cast<uint64_t>(d)) & kMantissaMask;
    any_digit = true;
  }
  if (!any_digit || *p != ')')
    return default_nan;
  *s = p + 1;
  // A zero mantissa would be an infinity.
  return payload ? FromBits(kExponentMask | payload) : default_nan;
}

// Writes the integer |value| (below 2^53) in the scientific form below.
// Below 2^53 every integer is a double and its neighbours are at most 1
// away, so its own digits, trailing zeros dropped, are the shortest that
// read back to it.
int WriteIntegerScientific(uint64_t value, char* out, int* point) {
  char reversed[20];
  int length = 0;
  do {
    reversed[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  int zeros = 0;
  while (reversed[zeros] == '0')
    ++zeros;
  const int n = length - zeros;
  *out++ = reversed[length - 1];
  if (n > 1) {
    *out++ = '.';
    for (int i = length - 2; i >= zeros; --i)
      *out++ = reversed[i];
  }
  const int exponent = length - 1;  // below 16
  *out++ = 'e';
  *out++ = '+';
  *out++ = static_cast<char>('0' + exponent / 10);
  *out++ = static_cast<char>('0' + exponent % 10);
  *out = '\0';
  *point = length;
  return n;
}

// The shortest digits that read back to the finite, positive |magnitude|,
// as the standard library writes them in scientific form: "d1[.d2...dn]"
// then 'e', a sign and at least two exponent digits, NUL terminated, at
// most kMaxScientificLength characters. That is the classic format's
// exponential form as it stands. Returns the digit count n; |*point| gets
// the point position p (the value is 0.d1...dn x 10^p).
int WriteScientific(double magnitude, char* out, int* point) {
  constexpr double kTwoTo53 = 9007199254740992.0;
  if (magnitude < kTwoTo53 && magnitude == static_cast<double>(static_cast<uint64_t>(magnitude)))
    return WriteIntegerScientific(static_cast<uint64_t>(magnitude), out, point);

  const std::to_chars_result result =
      std::to_chars(out, out + kMaxScientificLength, magnitude, std::chars_format::scientific);
  DCHECK(result.ec == std::errc());
  char* const end = result.ptr;
  *end = '\0';
  // Read from the end: "e+xx", or "e+xxx" for three exponent digits.
  const bool three_digits = end[-3] != '+' && end[-3] != '-';
  const char* const e = end - (three_digits ? 5 : 4);
  int exponent = (e[2] - '0') * 10 + (e[3] - '0');
  if (three_digits)
    exponent = exponent * 10 + (e[4] - '0');
  *point = (e[1] == '-' ? -exponent : exponent) + 1;
  const int n = e == out + 1 ? 1 : static_cast<int>(e - out) - 1;
  DCHECK(n > 0 && n <= kMaxDigits);
  return n;
}

inline bool IsSpecial(uint64_t bits) {
  return (bits & 0x7FF0000000000000ULL) == 0x7FF0000000000000ULL;
}

// Digits, point position and sign of any double, special values included.
int Digits(double value, char* digits, int* point, int* sign) {
  const uint64_t bits = ToBits(value);
  *sign = static_cast<int>(bits >> 63);
  if (IsSpecial(bits)) {
    strcpy(digits, isnan(value) ? "NaN" : "Infinity");
    *point = kSpecialPoint;
    return static_cast<int>(strlen(digits));
  }
  if (value == 0) {
    strcpy(digits, "0");
    *point = 1;
    return 1;
  }
  char text[kMaxScientificLength + 1];
  const int n = WriteScientific(fabs(value), text, point);
  digits[0] = text[0];
  if (n > 1)
    memcpy(digits + 1, text + 2, n - 1);
  digits[n] = '\0';
  return n;
}

// The exact powers of ten a double holds.
constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactTen = 22;
constexpr uint64_t kMaxExactInteger = uint64_t{1} << 53;

// The value of |mantissa| x 10^|exponent| when one exact operation gives it:
// an integer and a power of ten that are both doubles, multiplied or
// divided once, round correctly. Returns false otherwise.
bool ExactDecimal(uint64_t mantissa, int64_t exponent, double* value) {
  // Rounding must happen at double precision, not in wider registers.
  if (FLT_EVAL_METHOD != 0 || mantissa > kMaxExactInteger)
    return false;
  if (exponent > kMaxExactTen) {
    // "12e30": move zeros into the mantissa while it stays exact.
    for (; exponent > kMaxExactTen && mantissa <= kMaxExactInteger / 10; --exponent)
      mantissa *= 10;
    if (exponent > kMaxExactTen || mantissa > kMaxExactInteger)
      return false;
  }
  if (exponent >= 0)
    *value = static_cast<double>(mantissa) * kTens[exponent];
  else if (exponent >= -kMaxExactTen)
    *value = static_cast<double>(mantissa) / kTens[-exponent];
  else
    return false;
  return true;
}

// The correctly rounded value of |mantissa| x 10^|exponent| (|mantissa|
// non-zero, from at most 19 digits) by one or two multiplications with the
// leading bits of 5^exponent, when those bits settle the rounding and the
// result is a normal double; false otherwise. The 128-bit product holds
// enough of the exact one that its top 54 bits are right unless its low
// bits leave doubt, which sends the conversion to the exact routine.
bool MultipliedDecimal(uint64_t mantissa, int64_t exponent, double* value) {
#if defined(__SIZEOF_INT128__)
  using uint128 = unsigned __int128;
  if (exponent < kSmallestPowerOfFive || exponent > kLargestPowerOfFive)
    return false;  // zero or infinity
  const int q = static_cast<int>(exponent);
  const uint64_t* const power = kPowersOfFive[q - kSmallestPowerOfFive];

  const int leading_zeros = __builtin_clzll(mantissa);
  const uint64_t w = mantissa << leading_zeros;
  uint128 product = static_cast<uint128>(w) * power[0];
  uint64_t high = static_cast<uint64_t>(product >> 64);
  uint64_t low = static_cast<uint64_t>(product);
  // 52 stored bits, the implicit one, a rounding bit and the bit the
  // product may lack in front: the rest must not be all ones.
  constexpr uint64_t kBelowPrecision = ~uint64_t{0} >> 55;
  if ((high & kBelowPrecision) == kBelowPrecision) {
    const uint64_t more = static_cast<uint64_t>((static_cast<uint128>(w) * power[1]) >> 64);
    low += more;
    if (low < more)
      ++high;
  }
  // Still all ones below: the truncated table entry leaves doubt, except
  // where 5^q (or its reciprocal) is exact enough to be trusted.
  if (low == ~uint64_t{0} && (q < -27 || q > 55))
    return false;

  const int upper_bit = static_cast<int>(high >> 63);
  const int shift = upper_bit + 9;
  uint64_t bits = high >> shift;
  // floor(q log2(10)) + 63, biased.
  const int power2 = static_cast<int>(((152170 + 65536) * static_cast<int64_t>(q)) >> 16) + 63 +
                     upper_bit - leading_zeros + 1023;
  if (power2 <= 0)
    return false;  // subnormal
  // A tie between two doubles needs ties-to-even; only the exact routine
  // decides one.
  if (low <= 1 && q >= -4 && q <= 23 && (bits & 3) == 1 && (bits << shift) == high)
    return false;
  bits += bits & 1;  // round half up on the 54-bit value
  bits >>= 1;
  int biased = power2;
  if (bits >= uint64_t{2} << 52) {
    bits = uint64_t{1} << 52;
    ++biased;
  }
  if (biased >= 0x7FF)
    return false;  // overflow
  *value = FromBits((bits & ~(uint64_t{1} << 52)) | static_cast<uint64_t>(biased) << 52);
  return true;
#else
  return false;
#endif
}

// Eight-digit steps over the first bytes of a number; a longer number goes
// on a digit at a time.
constexpr size_t kDigitWindow = 32;

inline uint64_t LoadEight(const char* p) {
  uint64_t chunk;
  memcpy(&chunk, p, sizeof(chunk));
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  chunk = __builtin_bswap64(chunk);
#endif
  return chunk;  // the first character in the low byte
}

// Whether all eight bytes are '0' to '9': each high nibble is 3, and stays
// 3 after adding 6.
inline bool AreEightDigits(uint64_t chunk) {
  return ((chunk & 0xF0F0F0F0F0F0F0F0ULL) |
          (((chunk + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) >> 4)) ==
         0x3333333333333333ULL;
}

// The value of eight digits, the first the most significant: pairs, then
// quadruples, combined by multiplications whose high halves hold the sums.
inline uint64_t EightDigitsValue(uint64_t chunk) {
  chunk -= 0x3030303030303030ULL;
  chunk = chunk * 10 + (chunk >> 8);  // two-digit values in bytes 0, 2, 4, 6
  constexpr uint64_t kMask = 0x000000FF000000FFULL;
  constexpr uint64_t kFirstAndThird = 100 + (1000000ULL << 32);
  constexpr uint64_t kSecondAndFourth = 1 + (10000ULL << 32);
  return ((chunk & kMask) * kFirstAndThird + ((chunk >> 16) & kMask) * kSecondAndFourth) >> 32;
}

// The form nearly every input has: digits with at most one point and an
// exponent that needs no clamping, whose value is a normal double, zero or
// subnormal. Mantissas of up to 19 digits are computed here, the others
// read by from_chars in place, without a copy; anything else (no digits,
// range errors, long exponents) returns false for the full scan. |s| is
// past the whitespace and the sign.
bool ParseCommonForm(const char* s, double* value, const char** end) {
  // Eight digits at a time within the text's first bytes, which are known
  // to be there; then one at a time.
  const char* const window_end = s + strnlen(s, kDigitWindow);
  uint64_t mantissa = 0;
  auto read_digits = [&](const char* p) {
    for (; window_end - p >= 8 && AreEightDigits(LoadEight(p)); p += 8)
      mantissa = mantissa * 100000000 + EightDigitsValue(LoadEight(p));
    for (; IsDigit(*p); ++p)
      mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
    return p;
  };

  // The digits from the first non-zero one on; |mantissa| is their value
  // while there are at most 19 of them.
  const char* p = s;
  while (*p == '0')
    ++p;
  const char* const significant_begin = p;
  p = read_digits(p);
  bool any_digit = p != s;
  ptrdiff_t significant = p - significant_begin;
  int64_t exponent = 0;
  if (*p == '.') {
    const char* const fraction = ++p;
    if (!significant) {
      while (*p == '0')
        ++p;
    }
    const char* const counted = p;
    p = read_digits(p);
    significant += p - counted;
    any_digit |= p != fraction;
    exponent = -(p - fraction);
  }
  if (!any_digit)
    return false;

  if ((*p | 0x20) == 'e') {
    const char* e = p + 1;
    const bool exponent_negative = *e == '-';
    if (*e == '+' || *e == '-')
      ++e;
    // Without digits the 'e' is not part of the number.
    if (IsDigit(*e)) {
      while (*e == '0')
        ++e;
      int written = 0;
      const char* const first = e;
      for (; IsDigit(*e); ++e) {
        // Below 10000: never clamped.
        if (e - first == 4)
          return false;
        written = written * 10 + (*e - '0');
      }
      exponent += exponent_negative ? -written : written;
      p = e;
    }
  }
  *end = p;

  if (!significant) {
    *value = 0;  // only zeros
    return true;
  }
  if (significant <= 19 &&
      (ExactDecimal(mantissa, exponent, value) || MultipliedDecimal(mantissa, exponent, value))) {
    return true;
  }

  const std::from_chars_result result = std::from_chars(s, p, *value);
  if (result.ec != std::errc() || result.ptr != p || isinf(*value) || *value == 0)
    return false;  // range errors
  if (*value < DBL_MIN)
    errno = ERANGE;  // subnormal
  return true;
}

// The whole input syntax, range errors and the exponent clamp.
double StrtodFullScan(const char* s00, char** se) {
  const char* s = s00;
  while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
    ++s;

  bool negative = false;
  if (*s == '-' || *s == '+') {
    negative = *s == '-';
    ++s;
  }

  // Mantissa: digits with at most one point. |magnitude| is the position of
  // the first non-zero digit relative to the point, which tells overflow
  // from underflow when the value is out of range.
  const char* const mantissa_begin = s;
  bool any_digit = false;
  bool any_nonzero = false;
  int64_t magnitude = 0;
  for (; IsDigit(*s); ++s) {
    any_digit = true;
    any_nonzero |= *s != '0';
    if (any_nonzero)
      ++magnitude;
  }
  if (*s == '.') {
    ++s;
    for (; IsDigit(*s); ++s) {
      any_digit = true;
      if (!any_nonzero && *s == '0')
        --magnitude;
      any_nonzero |= *s != '0';
    }
  }
  const char* const mantissa_end = s;

  if (!any_digit) {
    s = mantissa_begin;
    double special = 0;
    if (StartsWithWord(s, "inf")) {
      s += 3;
      if (StartsWithWord(s, "inity"))
        s += 5;
      special = std::numeric_limits<double>::infinity();
    } else if (StartsWithWord(s, "nan")) {
      s += 3;
      special = ParseNaN(&s);
    } else {
      if (se)
        *se = const_cast<char*>(s00);
      return 0;
    }
    if (se)
      *se = const_cast<char*>(s);
    return negative ? -special : special;
  }

  int exponent = 0;
  if (*s == 'e' || *s == 'E') {
    const char* e = s + 1;
    bool exponent_negative = false;
    if (*e == '+' || *e == '-') {
      exponent_negative = *e == '-';
      ++e;
    }
    // Without digits the 'e' is not part of the number.
    if (IsDigit(*e)) {
      while (*e == '0')
        ++e;
      const char* const significant = e;
      int value = 0;
      for (; IsDigit(*e); ++e) {
        if (value <= kMaxExponent)
          value = value * 10 + (*e - '0');
      }
      if (e - significant > 8 || value > kMaxExponent)
        value = kMaxExponent;
      exponent = exponent_negative ? -value : value;
      s = e;
    }
  }
  if (se)
    *se = const_cast<char*>(s);

  if (!any_nonzero)
    return negative ? -0.0 : 0.0;

  // from_chars takes no sign and no huge exponent; hand it the mantissa with
  // the clamped exponent.
  const size_t mantissa_length = static_cast<size_t>(mantissa_end - mantissa_begin);
  char stack_buffer[128];
  std::string heap_buffer;
  char* buffer = stack_buffer;
  const size_t needed = mantissa_length + 8;  // "e-19999" and slack.
  if (needed > sizeof(stack_buffer)) {
    heap_buffer.resize(needed);
    buffer = &heap_buffer[0];
  }
  memcpy(buffer, mantissa_begin, mantissa_length);
  char* end = buffer + mantissa_length;
  *end++ = 'e';
  end = std::to_chars(end, buffer + needed, exponent).ptr;

  double value = 0;
  const std::from_chars_result result = std::from_chars(buffer, end, value);
  if (result.ec == std::errc::result_out_of_range || isinf(value)) {
    errno = ERANGE;
    value = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (value == 0 || value < DBL_MIN) {
    // Subnormal results are reported as range errors too.
    errno = ERANGE;
  }
  return negative ? -value : value;
}

}  // namespace

double strtod(const char* s00, char** se) {
  const char* s = s00;
  while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
    ++s;
  const bool negative = *s == '-';
  if (*s == '-' || *s == '+')
    ++s;
  double value;
  const char* end;
  if (ParseCommonForm(s, &value, &end)) {
    if (se)
      *se = const_cast<char*>(end);
    return negative ? -value : value;
  }
  return StrtodFullScan(s00, se);
}

char* dtoa(double d, int mode, int ndigits, int* decpt, int* sign, char** rve) {
  DCHECK_EQ(mode, 0);
  DCHECK_EQ(ndigits, 0);
  char digits[kMaxDigits + 1];
  const int n = Digits(d, digits, decpt, sign);
  char* result = new char[n + 1];
  memcpy(result, digits, n + 1);
  if (rve)
    *rve = result + n;
  return result;
}

void freedtoa(char* s) {
  delete[] s;
}

char* g_fmt(char* b, double x) {
  const uint64_t bits = ToBits(x);
  char* out = b;
  if (bits >> 63)
    *out++ = '-';
  if (IsSpecial(bits)) {
    strcpy(out, isnan(x) ? "NaN" : "Infinity");
    return b;
  }
  if (x == 0) {
    strcpy(out, "0");
    return b;
  }

  // The scientific form is written in place and rearranged for the fixed
  // forms; none is longer than 24 characters.
  int point;
  const int n = WriteScientific(fabs(x), out, &point);
  if (point < -3 || point > n + 5)
    return b;  // d1[.d2...dn]e(+|-)xx

  // The digits stand at out[0] and out[2] to out[n].
  if (point <= 0) {
    // ".", -p zeros, the digits; no "0" before the point.
    const char first = out[0];
    memmove(out + 2 - point, out + 2, n - 1);
    out[1 - point] = first;
    memset(out + 1, '0', -point);
    out[0] = '.';
    out[1 - point + n] = '\0';
  } else if (point < n) {
    // d1...dp "." d(p+1)...dn: the digits after the point are in place.
    memmove(out + 1, out + 2, point - 1);
    out[point] = '.';
    out[n + 1] = '\0';
  } else {
    // The digits, then p - n zeros.
    memmove(out + 1, out + 2, n - 1);
    memset(out + n, '0', point - n);
    out[point] = '\0';
  }
  return b;
}

}  // namespace decimal
}  // namespace base
