// Numbers of the CoreFoundation stand-in: an integer or floating-point value
// with the C type it was made from.

#ifndef PLATFORM_CORE_FOUNDATION_CF_NUMBER_H_
#define PLATFORM_CORE_FOUNDATION_CF_NUMBER_H_

#include "platform/core_foundation/core_foundation.h"

typedef CFIndex CFNumberType;
enum : CFIndex {
  kCFNumberSInt8Type = 1,
  kCFNumberSInt16Type = 2,
  kCFNumberSInt32Type = 3,
  kCFNumberSInt64Type = 4,
  kCFNumberFloat32Type = 5,
  kCFNumberFloat64Type = 6,
  kCFNumberCharType = 7,
  kCFNumberShortType = 8,
  kCFNumberIntType = 9,
  kCFNumberLongType = 10,
  kCFNumberLongLongType = 11,
  kCFNumberFloatType = 12,
  kCFNumberDoubleType = 13,
  kCFNumberCFIndexType = 14,
  kCFNumberNSIntegerType = 15,
  kCFNumberCGFloatType = 16,
};

typedef const struct __CFNumber* CFNumberRef;

CFTypeID CFNumberGetTypeID();

// NULL for an unknown type or a null |value|.
CFNumberRef CFNumberCreate(CFAllocatorRef allocator, CFNumberType type, const void* value);
CFNumberType CFNumberGetType(CFNumberRef number);
Boolean CFNumberIsFloatType(CFNumberRef number);
// Converts into |value| as |type|; false when the conversion loses
// anything (range or fraction), the value still being written as C would
// convert it.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value);

#endif  // PLATFORM_CORE_FOUNDATION_CF_NUMBER_H_
