// Attributed strings of the CoreFoundation stand-in: a string with an
// attribute dictionary over each of its ranges. Attribute values are
// retained while they are set.

#ifndef PLATFORM_CORE_FOUNDATION_CF_ATTRIBUTED_STRING_H_
#define PLATFORM_CORE_FOUNDATION_CF_ATTRIBUTED_STRING_H_

#include "platform/core_foundation/cf_dictionary.h"
#include "platform/core_foundation/core_foundation.h"

typedef const struct __CFAttributedString* CFAttributedStringRef;
typedef struct __CFAttributedString* CFMutableAttributedStringRef;

CFTypeID CFAttributedStringGetTypeID();

// |string| with |attributes| (which may be NULL) over all of it. The string
// is copied; the attribute values are retained.
CFAttributedStringRef CFAttributedStringCreate(CFAllocatorRef allocator,
                                               CFStringRef string,
                                               CFDictionaryRef attributes);
// An empty attributed string. |max_length| is a hint only (0 for none).
CFMutableAttributedStringRef CFAttributedStringCreateMutable(
    CFAllocatorRef allocator, CFIndex max_length);
CFMutableAttributedStringRef CFAttributedStringCreateMutableCopy(
    CFAllocatorRef allocator, CFIndex max_length, CFAttributedStringRef string);

// In UTF-16 code units.
CFIndex CFAttributedStringGetLength(CFAttributedStringRef string);
// Valid while |string| lives unchanged.
CFStringRef CFAttributedStringGetString(CFAttributedStringRef string);

// The attributes at |location|, which must be inside the string; the range
// they hold over goes to |effective_range| when it is non-null. The
// dictionary is valid while the string lives unchanged.
CFDictionaryRef CFAttributedStringGetAttributes(CFAttributedStringRef string,
                                                CFIndex location,
                                                CFRange* effective_range);
// NULL when the attribute is not set at |location|.
CFTypeRef CFAttributedStringGetAttribute(CFAttributedStringRef string,
                                         CFIndex location, CFStringRef name,
                                         CFRange* effective_range);

// |range| must lie inside the string.
void CFAttributedStringSetAttribute(CFMutableAttributedStringRef string,
                                    CFRange range, CFStringRef name,
                                    CFTypeRef value);
void CFAttributedStringRemoveAttribute(CFMutableAttributedStringRef string,
                                       CFRange range, CFStringRef name);

#endif  // PLATFORM_CORE_FOUNDATION_CF_ATTRIBUTED_STRING_H_
