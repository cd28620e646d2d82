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

// The digits come from the standard library's correctly rounded
// std::from_chars and shortest round-trip std::to_chars; this file adds the
// classic routines' input syntax, range reporting and output format. Both
// library calls are reentrant, so no shared state or locking is needed.

namespace base {
namespace decimal {

namespace {

constexpr int kSpecialPoint = 9999;
// Exponents beyond this overflow or underflow whatever the digits.
constexpr int kMaxExponent = 19999;
// The shortest round-trip form of a double never needs more than 17 digits.
constexpr int kMaxDigits = 17;

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

inline int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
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
  for (int d; (d = HexValue(*p)) >= 0; ++p) {
    payload = ((payload << 4) | static_cast<uint64_t>(d)) & kMantissaMask;
    any_digit = true;
  }
  if (!any_digit || *p != ')')
    return default_nan;
  *s = p + 1;
  // A zero mantissa would be an infinity.
  return payload ? FromBits(kExponentMask | payload) : default_nan;
}

// The shortest digits of a finite, non-zero |value| into |digits| (NUL
// terminated, at most kMaxDigits), with the point position. Returns the digit
// count.
int ShortestDigits(double value, char* digits, int* point) {
  // Scientific form: d[.ddd]e[+-]xx.
  char buffer[32];
  std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer) - 1,
                                              fabs(value), std::chars_format::scientific);
  DCHECK(result.ec == std::errc());
  *result.ptr = '\0';

  int n = 0;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p) {
    if (IsDigit(*p))
      digits[n++] = *p;
  }
  digits[n] = '\0';
  DCHECK(n > 0 && n <= kMaxDigits);

  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), result.ptr, exponent);
  *point = exponent + 1;
  return n;
}

// Digits, point position and sign of any double, special values included.
int Digits(double value, char* digits, int* point, int* sign) {
  *sign = static_cast<int>(ToBits(value) >> 63);
  if (isinf(value) || isnan(value)) {
    strcpy(digits, isnan(value) ? "NaN" : "Infinity");
    *point = kSpecialPoint;
    return static_cast<int>(strlen(digits));
  }
  if (value == 0) {
    strcpy(digits, "0");
    *point = 1;
    return 1;
  }
  return ShortestDigits(value, digits, point);
}

}  // namespace

double strtod(const char* s00, char** se) {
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
  char digits[kMaxDigits + 1];
  int point;
  int sign;
  const int n = Digits(x, digits, &point, &sign);

  char* out = b;
  if (sign)
    *out++ = '-';
  if (point == kSpecialPoint) {
    strcpy(out, digits);
    return b;
  }

  if (point < -3 || point > n + 5) {
    // Exponential form: d1[.d2...dn]e(+|-)xx.
    *out++ = digits[0];
    if (n > 1) {
      *out++ = '.';
      memcpy(out, digits + 1, n - 1);
      out += n - 1;
    }
    *out++ = 'e';
    int exponent = point - 1;
    if (exponent < 0) {
      *out++ = '-';
      exponent = -exponent;
    } else {
      *out++ = '+';
    }
    if (exponent < 10)
      *out++ = '0';
    out = std::to_chars(out, out + 4, exponent).ptr;
  } else if (point <= 0) {
    // No "0" before the point.
    *out++ = '.';
    for (int i = point; i < 0; ++i)
      *out++ = '0';
    memcpy(out, digits, n);
    out += n;
  } else {
    for (int i = 0; i < n; ++i) {
      if (i == point)
        *out++ = '.';
      *out++ = digits[i];
    }
    for (int i = n; i < point; ++i)
      *out++ = '0';
  }
  *out = '\0';
  return b;
}

}  // namespace decimal
}  // namespace base
