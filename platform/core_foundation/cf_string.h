// Strings of the CoreFoundation stand-in: immutable UTF-16 text, indexed by
// code unit like the framework's.

#ifndef PLATFORM_CORE_FOUNDATION_CF_STRING_H_
#define PLATFORM_CORE_FOUNDATION_CF_STRING_H_

#include <stdint.h>

#include "platform/core_foundation/core_foundation.h"

typedef uint16_t UniChar;
typedef uint32_t CFStringEncoding;

// The encodings the stand-in converts; any other one fails the call.
enum : CFStringEncoding {
  kCFStringEncodingASCII = 0x0600,
  kCFStringEncodingUTF8 = 0x08000100,
  // Host byte order; no byte-order mark.
  kCFStringEncodingUTF16 = 0x0100,
};

typedef CFOptionFlags CFStringCompareFlags;
enum : CFOptionFlags {
  // ASCII letters only, as the stand-in has no case tables.
  kCFCompareCaseInsensitive = 1,
};

CFTypeID CFStringGetTypeID();

// NULL when the bytes are not valid in |encoding|. |text| ends at its NUL.
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text,
                                      CFStringEncoding encoding);
// |is_external_representation| is accepted for UTF-16 only, where it means
// a leading byte-order mark may be present (it is dropped).
CFStringRef CFStringCreateWithBytes(CFAllocatorRef allocator, const uint8_t* bytes,
                                    CFIndex length, CFStringEncoding encoding,
                                    Boolean is_external_representation);
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef allocator,
                                         const UniChar* characters, CFIndex length);
CFStringRef CFStringCreateCopy(CFAllocatorRef allocator, CFStringRef string);

// Length in UTF-16 code units.
CFIndex CFStringGetLength(CFStringRef string);
UniChar CFStringGetCharacterAtIndex(CFStringRef string, CFIndex index);
// The range must lie inside the string.
void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer);
// The string's own units; valid while the string lives.
const UniChar* CFStringGetCharactersPtr(CFStringRef string);

// Converts |range| into |buffer| (which may be NULL to only measure); stops
// before the first unit that does not fit or cannot be converted (unless
// |loss_byte| is not 0, which then replaces it). Returns the number of
// units converted; |used_length| gets the bytes written or needed.
CFIndex CFStringGetBytes(CFStringRef string, CFRange range, CFStringEncoding encoding,
                         uint8_t loss_byte, Boolean is_external_representation,
                         uint8_t* buffer, CFIndex max_length, CFIndex* used_length);
// NUL-terminated text in |buffer|; false when it does not fit whole or the
// encoding cannot hold it.
Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex buffer_size,
                           CFStringEncoding encoding);
// The most bytes |length| units can take in |encoding|, without a NUL.
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);

// Code-unit order.
CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b,
                                   CFStringCompareFlags options);

#endif  // PLATFORM_CORE_FOUNDATION_CF_STRING_H_
