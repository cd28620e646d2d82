// File URLs of the CoreFoundation stand-in: only what names a file on disk.

#ifndef PLATFORM_CORE_FOUNDATION_CF_URL_H_
#define PLATFORM_CORE_FOUNDATION_CF_URL_H_

#include <stdint.h>

#include "platform/core_foundation/cf_string.h"
#include "platform/core_foundation/core_foundation.h"

typedef const struct __CFURL* CFURLRef;

typedef CFIndex CFURLPathStyle;
enum : CFIndex { kCFURLPOSIXPathStyle = 0 };

CFTypeID CFURLGetTypeID();

// |path| is a UTF-8 POSIX path; NULL when it is empty or not UTF-8.
CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef allocator,
                                                 const uint8_t* path, CFIndex length,
                                                 Boolean is_directory);
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef allocator, CFStringRef path,
                                       CFURLPathStyle style, Boolean is_directory);
// The path, without a trailing slash (except for the root).
CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle style);
// The NUL-terminated path; false when it does not fit.
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolve_against_base,
                                         uint8_t* buffer, CFIndex max_length);

#endif  // PLATFORM_CORE_FOUNDATION_CF_URL_H_
