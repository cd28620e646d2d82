/*
 * Converts numbers to text and back without regard to locale. Integers of every width share two
 * templates, IntToStringT and StringToIntImpl, while doubles go through the decimal routines. The
 * parsers return true only when the whole input is a number in range without leading whitespace,
 * yet they store a value even when they return false, so callers must look at the result and not
 * at the output alone.
 */
#include "base/strings/string_number_conversions.h"

#include <ctype.h>
#include <errno.h>

#include <limits>
#include <type_traits>

#include "base/logging.h"
#include "base/strings/dtoa.h"

namespace base {

namespace {

template <typename INT>
std::string IntToStringT(INT value) {
  typedef typename std::make_unsigned<INT>::type UINT;
  // Three characters per byte are enough for every digit, plus a sign for
  // the signed types.
  constexpr size_t kOutputBufSize = 3 * sizeof(INT) + std::numeric_limits<INT>::is_signed;

  char outbuf[kOutputBufSize];

  // The unsigned negation keeps the most negative value correct.
  bool is_negative = false;
  UINT res = static_cast<UINT>(value);
  if constexpr (std::numeric_limits<INT>::is_signed) {
    if (value < 0) {
      is_negative = true;
      // For -2147483648 the cast gives 2147483648, and subtracting that from 0 modulo 2^32 gives
      // 2147483648 again, whose digits are the right ones.
      res = static_cast<UINT>(0) - res;
    }
  }

  char* end = outbuf + kOutputBufSize;
  char* i = end;
  // Digits come out lowest first, so the buffer fills from its end. Testing after the body makes 0
  // yield "0".
  do {
    --i;
    DCHECK(i != outbuf);
    *i = static_cast<char>((res % 10) + '0');
    res /= 10;
  } while (res != 0);
  if (is_negative) {
    --i;
    DCHECK(i != outbuf);
    *i = '-';
  }
  return std::string(i, end);
}

// The value of |c| as a digit of |base|, or -1.
template <int BASE>
inline int DigitValue(char c) {
  if (c >= '0' && c <= '9' && c - '0' < BASE)
    return c - '0';
  if (BASE > 10) {
    if (c >= 'a' && c < 'a' + BASE - 10)
      return c - 'a' + 10;
    if (c >= 'A' && c < 'A' + BASE - 10)
      return c - 'A' + 10;
  }
  return -1;
}

// One parser for every integer type and base. |output| always receives
// the value read so far, saturated on overflow.
template <typename VALUE, int BASE>
bool StringToIntImpl(StringPiece input, VALUE* output) {
  typedef std::numeric_limits<VALUE> limits;
  const char* begin = input.data();
  const char* const end = begin + input.size();

  bool valid = true;
  while (begin != end && isspace(static_cast<unsigned char>(*begin))) {
    // Leading whitespace fails the call but not the parse: " 12" stores 12 and returns false.
    valid = false;
    ++begin;
  }

  *output = 0;
  if (begin == end)
    return false;

  bool negative = false;
  if (*begin == '-') {
    // Unsigned types refuse even "-0" and leave 0 in the output.
    if (!limits::is_signed)
      return false;
    negative = true;
    ++begin;
  } else if (*begin == '+') {
    ++begin;
  }

  // The prefix is skipped only when something follows it. A bare "0x" reads the 0, then fails at
  // the "x".
  if (BASE == 16 && end - begin > 2 && *begin == '0' && (begin[1] == 'x' || begin[1] == 'X'))
    begin += 2;

  if (begin == end)
    return false;

  VALUE value = 0;
  for (const char* current = begin; current != end; ++current) {
    const int digit = DigitValue<BASE>(*current);
    if (digit < 0)
      return false;
    // A single digit always fits, so the range checks start with the second.
    if (current != begin) {
      if constexpr (limits::is_signed) {
        if (negative) {
          constexpr VALUE kMin = limits::min();
          constexpr VALUE kMinRange = kMin / BASE;
          // Negated remainder: how far the last digit may go at the limit.
          constexpr int kMinDigit = -static_cast<int>(kMin % BASE);
          // Negative values are built downwards, as the minimum has no positive counterpart. For a
          // decimal int the limits are -214748364 and 8: a further 8 gives exactly -2147483648, a
          // 9 saturates.
          if (value < kMinRange || (value == kMinRange && digit > kMinDigit)) {
            *output = kMin;
            return false;
          }
        }
      }
      if (!negative) {
        constexpr VALUE kMax = limits::max();
        constexpr VALUE kMaxRange = kMax / BASE;
        constexpr int kMaxDigit = static_cast<int>(kMax % BASE);
        if (value > kMaxRange || (value == kMaxRange && digit > kMaxDigit)) {
          *output = kMax;
          return false;
        }
      }
      value = static_cast<VALUE>(value * BASE);
    }
    value = negative ? static_cast<VALUE>(value - digit) : static_cast<VALUE>(value + digit);
    *output = value;
  }
  return valid;
}

}  // namespace

std::string IntToString(int value) {
  return IntToStringT(value);
}

std::string UintToString(unsigned int value) {
  return IntToStringT(value);
}

std::string Int64ToString(int64_t value) {
  return IntToStringT(value);
}

std::string SizeTToString(size_t value) {
  return IntToStringT(value);
}

std::string DoubleToString(double value) {
  // g_fmt needs at least 25 bytes.
  char buffer[40];
  decimal::g_fmt(buffer, value);
  return std::string(buffer);
}

bool StringToInt(StringPiece input, int* output) {
  return StringToIntImpl<int, 10>(input, output);
}

bool StringToUint(StringPiece input, unsigned* output) {
  return StringToIntImpl<unsigned, 10>(input, output);
}

bool StringToSizeT(StringPiece input, size_t* output) {
  return StringToIntImpl<size_t, 10>(input, output);
}

bool StringToDouble(const std::string& input, double* output) {
  const int saved_errno = errno;
  // strtod sets errno only for range errors, so it must start at 0 to tell them apart. "1e400"
  // thus stores infinity and returns false, and subnormal results are refused too.
  errno = 0;
  char* endptr = nullptr;
  *output = decimal::strtod(input.c_str(), &endptr);

  // Reject trailing text and leading whitespace (strtod skips it).
  const bool valid = errno == 0 && !input.empty() &&
                     input.c_str() + input.length() == endptr &&
                     !isspace(static_cast<unsigned char>(input[0]));
  // The caller's errno comes back unless there was a range error, in which case ERANGE stays.
  if (errno == 0)
    errno = saved_errno;
  return valid;
}

std::string HexEncode(const void* bytes, size_t size) {
  static const char kHexChars[] = "0123456789ABCDEF";
  std::string ret(size * 2, '\0');
  for (size_t i = 0; i < size; ++i) {
    const unsigned char b = static_cast<const unsigned char*>(bytes)[i];
    // High half first: 0x3A becomes "3A".
    ret[i * 2] = kHexChars[(b >> 4) & 0xf];
    ret[i * 2 + 1] = kHexChars[b & 0xf];
  }
  return ret;
}

// "FFFFFFFF" is not read as -1: it exceeds the int maximum, so 2147483647 is stored and the call
// fails.
bool HexStringToInt(StringPiece input, int* output) {
  return StringToIntImpl<int, 16>(input, output);
}

bool HexStringToUInt(StringPiece input, uint32_t* output) {
  return StringToIntImpl<uint32_t, 16>(input, output);
}

}  // namespace base
