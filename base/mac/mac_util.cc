#include "base/mac/mac_util.h"

#include <string.h>
#include <sys/utsname.h>

#include <string>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "platform/darwin/darwin_uname.h"

namespace base {
namespace mac {
namespace internal {

namespace {

// 0 when the kernel cannot be identified.
int DarwinMajorVersion() {
  struct utsname uname_info;
  if (platform::DarwinUname(&uname_info) != 0) {
    PLOG(ERROR) << "uname";
    return 0;
  }
  if (strcmp(uname_info.sysname, "Darwin") != 0) {
    LOG(ERROR) << "unexpected uname sysname " << uname_info.sysname;
    return 0;
  }
  const std::string release(uname_info.release);
  const size_t dot = release.find('.');
  int major = 0;
  if (dot == std::string::npos || !StringToInt(release.substr(0, dot), &major)) {
    LOG(ERROR) << "could not parse uname release " << release;
    return 0;
  }
  return major;
}

}  // namespace

int MacOSXMinorVersionUncached() {
  const int darwin_major_version = DarwinMajorVersion();
  // Darwin 6 is Mac OS X 10.2; anything less is no kernel this runs on.
  CHECK(darwin_major_version >= 6);
  if (darwin_major_version > 16) {
    LOG(WARNING) << "Assuming Darwin " << darwin_major_version << " is Mac OS X 10."
                 << darwin_major_version - 4;
  }
  // Darwin 15 is 10.11.
  return darwin_major_version - 4;
}

int MacOSXMinorVersion() {
  static const int minor_version = MacOSXMinorVersionUncached();
  return minor_version;
}

}  // namespace internal
}  // namespace mac
}  // namespace base
