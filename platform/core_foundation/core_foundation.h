// A small CoreFoundation stand-in for Linux: the object model (retain and
// release), constant strings and the absolute clock. Only what the run-loop
// pumps need exists. This layer plays the system framework's role and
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

// Returns a string that lives for the rest of the process; equal texts give
// the same object.
CFStringRef __CFStringMakeConstantString(const char* text);
#define CFSTR(text) __CFStringMakeConstantString("" text "")

CFAbsoluteTime CFAbsoluteTimeGetCurrent();

#endif  // PLATFORM_CORE_FOUNDATION_CORE_FOUNDATION_H_
