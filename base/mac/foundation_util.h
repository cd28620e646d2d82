#ifndef BASE_MAC_FOUNDATION_UTIL_H_
#define BASE_MAC_FOUNDATION_UTIL_H_

#include "base/files/file_path.h"
#include "platform/app_kit/ns_font.h"

namespace base {
namespace mac {

// The identifier that names this program's hidden temporary files.
const char* BaseBundleID();

// Whether the process runs from an application bundle. Never here:
// executables sit directly in their build directory. The first answer is
// kept; a later, different one is a programming error.
bool AmIBundled();

// A resource of the program: the file |name| beside the executable, or an
// empty path when there is none.
FilePath PathForFrameworkBundleResource(const char* name);

// Toll-free casts between AppKit and Core Text fonts; neither retains. A
// value of another type is a fatal error.
CTFontRef NSToCFCast(NSFont* font);
NSFont* CFToNSCast(CTFontRef font);

}  // namespace mac
}  // namespace base

#endif  // BASE_MAC_FOUNDATION_UTIL_H_
