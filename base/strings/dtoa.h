#ifndef BASE_STRINGS_DTOA_H_
#define BASE_STRINGS_DTOA_H_

// Correctly rounded conversion between doubles and decimal text, with the
// interface of the classic netlib routines. Kept in a namespace of its own,
// apart from the C library's names; most code wants base::StringToDouble and
// base::DoubleToString instead.

namespace base {
namespace decimal {

// Returns the double nearest to the decimal number at the start of |s00|
// (ties to even) and stores in |*se|, when given, the position just after
// the text used. Accepts leading whitespace, a sign, digits with one '.', an
// exponent, and "inf", "infinity" and "nan" (optionally "nan(hex)") in any
// case; never the locale's decimal point or hexadecimal floats. With no
// number, returns 0 and |*se| = |s00|. Overflow, underflow to zero and
// subnormal results set errno to ERANGE; errno is untouched otherwise.
double strtod(const char* s00, char** se);

// The shortest digit string that reads back to exactly |d| (only |mode| 0,
// with |ndigits| 0, is supported). |*decpt| receives the point position p
// (|d| = 0.d1d2...dn x 10^p), |*sign| the sign bit, |*rve| (when given) the
// end of the digits. Infinities give "Infinity", NaNs "NaN", both with
// p = 9999. Release the result with freedtoa.
char* dtoa(double d, int mode, int ndigits, int* decpt, int* sign, char** rve);
void freedtoa(char* s);

// Writes the shortest text of |x| into |b| (at least 25 bytes) in the style
// of %g: fixed notation for -3 <= p <= n + 5, exponential otherwise, no
// leading "0" before the point, no ".0" after integers: ".5", "100",
// "1e+06", "1.5e-07", "-0", "Infinity", "NaN". Returns |b|.
char* g_fmt(char* b, double x);

}  // namespace decimal
}  // namespace base

#endif  // BASE_STRINGS_DTOA_H_
