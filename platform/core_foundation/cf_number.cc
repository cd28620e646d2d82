/*
 * Stores a number as either a 64-bit integer or a double and converts it on request to whichever C
 * type the caller names. Creation reads the caller's bytes by type code and widens them; reading
 * back picks a conversion by stored kind and requested type, reporting whether the value survived.
 * Accessors first pass the reference through one check that aborts on null or on an object of
 * another type.
 */
#include "platform/core_foundation/cf_number.h"

#include <stdint.h>
#include <stdlib.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/core_foundation/core_foundation_internal.h"

namespace {

bool IsFloatType(CFNumberType type) {
  switch (type) {
    case kCFNumberFloat32Type:
    case kCFNumberFloat64Type:
    case kCFNumberFloatType:
    case kCFNumberDoubleType:
    case kCFNumberCGFloatType:
      return true;
    default:
      return false;
  }
}

// Relies on the type codes running without gaps from 1 to 16, so 0 and 17 are refused. A code
// added past the end needs this bound moved.
bool IsKnownType(CFNumberType type) {
  return type >= kCFNumberSInt8Type && type <= kCFNumberCGFloatType;
}

template <typename T>
T Read(const void* value) {
  return *static_cast<const T*>(value);
}

// Keeps the low bits when the value does not fit: 300 written as int8_t stores 44 and returns
// false.
template <typename T>
bool WriteInteger(int64_t v, void* out) {
  *static_cast<T*>(out) = static_cast<T>(v);
  return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
}

template <typename T>
bool WriteIntegerFromDouble(double v, void* out) {
  // NaN needs its own test, since it compares false with both bounds and would reach the cast,
  // which is undefined for it. For a signed T the upper bound is the negated minimum, a power of
  // two that a double holds exactly; the maximum of int64_t would round.
  if (std::isnan(v) || v < static_cast<double>(std::numeric_limits<T>::min()) ||
      v >= -static_cast<double>(std::numeric_limits<T>::min())) {
    *static_cast<T*>(out) = 0;
    return false;
  }
  *static_cast<T*>(out) = static_cast<T>(v);
  // A dropped fraction counts as loss: 2.5 stores 2 and returns false.
  return std::trunc(v) == v;
}

}  // namespace

struct __CFNumber : __CFObject {
  CFTypeID type_id() const override { return CFNumberGetTypeID(); }
  bool Equals(const __CFObject& other) const override {
    const auto& that = static_cast<const __CFNumber&>(other);
    // An integer 1 equals a floating 1.0. Two integers must also match exactly, because 2^53 and
    // 2^53 + 1 become the same double.
    return AsDouble() == that.AsDouble() && (is_float || that.is_float || i == that.i);
  }
  // Hashes the double even for integers, so that numbers equal across the two kinds share a hash.
  CFHashCode Hash() const override { return std::hash<double>()(AsDouble()); }

  double AsDouble() const { return is_float ? d : static_cast<double>(i); }

  // Kept only to be reported back; conversions look at is_float instead.
  CFNumberType type = kCFNumberSInt32Type;
  bool is_float = false;
  int64_t i = 0;
  double d = 0;
};

namespace {

const __CFNumber* ToNumber(CFNumberRef number) {
  if (!number || CFGetTypeID(number) != CFNumberGetTypeID())
    abort();  // The framework crashes on a foreign object as well.
  return number;
}

}  // namespace

CFTypeID CFNumberGetTypeID() {
  static const CFTypeID id = __CFRuntimeRegisterTypeID();
  return id;
}

CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* value) {
  if (!value || !IsKnownType(type))
    return nullptr;
  auto* n = new __CFNumber;
  n->type = type;
  n->is_float = IsFloatType(type);
  // Fills just one of i and d, the one is_float selects.
  switch (type) {
    case kCFNumberSInt8Type: n->i = Read<int8_t>(value); break;
    case kCFNumberSInt16Type: n->i = Read<int16_t>(value); break;
    case kCFNumberSInt32Type: n->i = Read<int32_t>(value); break;
    case kCFNumberSInt64Type: n->i = Read<int64_t>(value); break;
    case kCFNumberCharType: n->i = Read<char>(value); break;
    case kCFNumberShortType: n->i = Read<short>(value); break;
    case kCFNumberIntType: n->i = Read<int>(value); break;
    case kCFNumberLongType: n->i = Read<long>(value); break;
    case kCFNumberLongLongType: n->i = Read<long long>(value); break;
    case kCFNumberCFIndexType: n->i = Read<CFIndex>(value); break;
    case kCFNumberNSIntegerType: n->i = Read<long>(value); break;
    case kCFNumberFloat32Type:
    case kCFNumberFloatType: n->d = Read<float>(value); break;
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
    case kCFNumberCGFloatType: n->d = Read<double>(value); break;
  }
  return n;
}

CFNumberType CFNumberGetType(CFNumberRef number) {
  return ToNumber(number)->type;
}

Boolean CFNumberIsFloatType(CFNumberRef number) {
  return ToNumber(number)->is_float;
}

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value) {
  const __CFNumber* n = ToNumber(number);
  if (!value || !IsKnownType(type))
    return false;
  if (IsFloatType(type)) {
    double v = n->AsDouble();
    if (type == kCFNumberFloat32Type || type == kCFNumberFloatType) {
      float f = static_cast<float>(v);
      *static_cast<float*>(value) = f;
      // 0.1 changes when narrowed to float, giving false; NaN never equals itself, so it is
      // accepted separately.
      return static_cast<double>(f) == v || std::isnan(v);
    }
    *static_cast<double*>(value) = v;
    return n->is_float || static_cast<int64_t>(v) == n->i;
  }
  if (n->is_float) {
    switch (type) {
      case kCFNumberSInt8Type: return WriteIntegerFromDouble<int8_t>(n->d, value);
      case kCFNumberSInt16Type: return WriteIntegerFromDouble<int16_t>(n->d, value);
      case kCFNumberSInt32Type: return WriteIntegerFromDouble<int32_t>(n->d, value);
      case kCFNumberCharType: return WriteIntegerFromDouble<char>(n->d, value);
      case kCFNumberShortType: return WriteIntegerFromDouble<short>(n->d, value);
      case kCFNumberIntType: return WriteIntegerFromDouble<int>(n->d, value);
      default: return WriteIntegerFromDouble<int64_t>(n->d, value);
    }
  }
  switch (type) {
    case kCFNumberSInt8Type: return WriteInteger<int8_t>(n->i, value);
    case kCFNumberSInt16Type: return WriteInteger<int16_t>(n->i, value);
    case kCFNumberSInt32Type: return WriteInteger<int32_t>(n->i, value);
    case kCFNumberCharType: return WriteInteger<char>(n->i, value);
    case kCFNumberShortType: return WriteInteger<short>(n->i, value);
    case kCFNumberIntType: return WriteInteger<int>(n->i, value);
    // The remaining types, long and CFIndex among them, are written as eight bytes, so the
    // caller's variable must be that wide.
    default: return WriteInteger<int64_t>(n->i, value);
  }
}
