// The kernel identity of the macOS host this system stands in for. The
// running kernel is Linux, so uname would never name Darwin: this reports
// the machine's uname with the system name "Darwin" and a Darwin release
// (by default kDarwinRelease) in place of the kernel's.

#ifndef PLATFORM_DARWIN_DARWIN_UNAME_H_
#define PLATFORM_DARWIN_DARWIN_UNAME_H_

#include <sys/utsname.h>

namespace platform {

// The release reported unless a test sets another: macOS 10.12.
extern const char kDarwinRelease[];

// As uname: 0 on success, -1 with errno set on failure.
int DarwinUname(struct utsname* name);

// Makes DarwinUname report |sysname| and |release| (each truncated to its
// field); null for either restores the default. Not thread-safe.
void SetDarwinUnameForTesting(const char* sysname, const char* release);

}  // namespace platform

#endif  // PLATFORM_DARWIN_DARWIN_UNAME_H_
