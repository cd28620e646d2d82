#ifndef BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_
#define BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_

// Locale-independent conversions between numbers and text.
//
// The parsers always write their output and return whether the whole input
// was a number: out-of-range values saturate, and parsing stops at the first
// bad character with the value of the digits before it ("12abc" gives 12 and
// false). Leading whitespace is skipped but makes the result false.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/strings/string_piece.h"

namespace base {

std::string IntToString(int value);
std::string UintToString(unsigned int value);
std::string Int64ToString(int64_t value);
std::string SizeTToString(size_t value);

// The shortest text that reads back to the same double, without a leading
// "0" or a trailing ".0": "0", "-0", ".5", "1.5", "1e+06", "Infinity",
// "NaN". Callers that need JSON-style numbers add those themselves.
std::string DoubleToString(double value);

bool StringToInt(StringPiece input, int* output);
bool StringToUint(StringPiece input, unsigned* output);
bool StringToSizeT(StringPiece input, size_t* output);

// True only when the whole string is a number in range: overflow,
// underflow and subnormal results give false and leave ERANGE in errno (the
// output still receives the infinity, zero or subnormal value).
bool StringToDouble(const std::string& input, double* output);

// Two upper-case hexadecimal digits per byte.
std::string HexEncode(const void* bytes, size_t size);

// Hexadecimal with an optional sign and "0x"/"0X" prefix.
bool HexStringToInt(StringPiece input, int* output);
bool HexStringToUInt(StringPiece input, uint32_t* output);

}  // namespace base

#endif  // BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_
