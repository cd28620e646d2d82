// A small CoreFoundation stand-in for Linux: the object model (retain,
// release, equality and hashing), constant strings and the absolute clock.
// The value types live beside it (cf_string.h, cf_array.h, cf_dictionary.h,
// cf_number.h, cf_url.h). This layer plays the system framework's role and
// depends on nothing of the project.

#ifndef PLATFORM_CORE_FOUNDATION_CORE_FOUNDATION_H_
#define PLATFORM_CORE_FOUNDATION_CORE_FOUNDATION_H_

#include <stdint.h>

typedef unsigned char Boolean;
typedef long CFIndex;
typedef unsigned long CFOptionFlags;
typedef unsigned long CFTypeID;
typedef double CFTimeInterval;
// Seconds since 2001-01-01 00:00:00 UTC.
typedef double CFAbsoluteTime;
typedef unsigned long CFHashCode;

struct CFRange {
  CFIndex location;
  CFIndex length;
};

inline CFRange CFRangeMake(CFIndex location, CFIndex length) {
  return CFRange{location, length};
}

enum : CFIndex { kCFNotFound = -1 };

typedef CFIndex CFComparisonResult;
enum : CFIndex {
  kCFCompareLessThan = -1,
  kCFCompareEqualTo = 0,
  kCFCompareGreaterThan = 1,
};

typedef const void* CFTypeRef;
typedef const struct __CFAllocator* CFAllocatorRef;
typedef const struct __CFString* CFStringRef;

#define kCFAllocatorDefault static_cast<CFAllocatorRef>(nullptr)

// Every object made by a Create function starts with one reference.
CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);
CFIndex CFGetRetainCount(CFTypeRef object);
// The id of the object's type; each type reports its own from a
// <Type>GetTypeID function.
CFTypeID CFGetTypeID(CFTypeRef object);
// Value equality for the value types (strings, numbers, arrays,
// dictionaries, URLs, ...); identity for everything else. Objects that are
// equal have the same hash.
Boolean CFEqual(CFTypeRef a, CFTypeRef b);
CFHashCode CFHash(CFTypeRef object);

// Returns a string that lives for the rest of the process; equal texts give
// the same object.
CFStringRef __CFStringMakeConstantString(const char* text);
#define CFSTR(text) __CFStringMakeConstantString("" text "")

CFAbsoluteTime CFAbsoluteTimeGetCurrent();

#endif  // PLATFORM_CORE_FOUNDATION_CORE_FOUNDATION_H_
