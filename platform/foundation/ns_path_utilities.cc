#include "platform/foundation/ns_path_utilities.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/core_foundation/cf_string.h"

namespace {

std::string HomeDirectory() {
  const char* home = getenv("HOME");
  if (home && home[0] == '/')
    return home;
  std::vector<char> buffer(16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return std::string();
}

std::string UserDirectory(const char* xdg_variable, const char* home_relative) {
  const char* value = getenv(xdg_variable);
  if (value && value[0] == '/')
    return value;
  const std::string home = HomeDirectory();
  if (home.empty())
    return std::string();
  return home + (home.back() == '/' ? "" : "/") + home_relative;
}

}  // namespace

CFArrayRef NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory,
                                               NSSearchPathDomainMask domain_mask,
                                               Boolean) {
  std::string path;
  if (domain_mask & NSUserDomainMask) {
    switch (directory) {
      case NSDesktopDirectory:
        path = UserDirectory("XDG_DESKTOP_DIR", "Desktop");
        break;
      case NSCachesDirectory:
        path = UserDirectory("XDG_CACHE_HOME", ".cache");
        break;
      case NSApplicationSupportDirectory:
        path = UserDirectory("XDG_CONFIG_HOME", ".config");
        break;
    }
  }
  CFStringRef string =
      path.empty() ? nullptr
                   : CFStringCreateWithCString(nullptr, path.c_str(), kCFStringEncodingUTF8);
  const void* values[] = {string};
  CFArrayRef array = CFArrayCreate(nullptr, values, string ? 1 : 0, &kCFTypeArrayCallBacks);
  if (string)
    CFRelease(string);
  return array;
}
