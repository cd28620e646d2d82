// Loadable bundles of the CoreFoundation stand-in. A bundle is a directory
// whose executable is "Contents/MacOS/<bundle name without extension>", the
// name the framework uses when the bundle's information names none. The
// executable is loaded on the first function lookup.

#ifndef PLATFORM_CORE_FOUNDATION_CF_BUNDLE_H_
#define PLATFORM_CORE_FOUNDATION_CF_BUNDLE_H_

#include "platform/core_foundation/cf_string.h"
#include "platform/core_foundation/cf_url.h"
#include "platform/core_foundation/core_foundation.h"

typedef struct __CFBundle* CFBundleRef;
typedef int CFBundleRefNum;

CFTypeID CFBundleGetTypeID();

// NULL unless |bundle_url| names a directory holding the executable.
CFBundleRef CFBundleCreate(CFAllocatorRef allocator, CFURLRef bundle_url);

// Resource maps are not kept here: opening gives a number, closing takes it.
CFBundleRefNum CFBundleOpenBundleResourceMap(CFBundleRef bundle);
void CFBundleCloseBundleResourceMap(CFBundleRef bundle, CFBundleRefNum ref_num);

// Loads the executable if needed; NULL when it cannot be loaded or lacks
// |function_name|. Releasing the bundle unloads the executable.
void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef function_name);

#endif  // PLATFORM_CORE_FOUNDATION_CF_BUNDLE_H_
