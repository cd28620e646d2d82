// Foundation's user defaults, read-only, with the one value the text code
// asks for: "AppleLanguages", the user's preferred languages as BCP 47 tags,
// taken from the POSIX locale environment (LANGUAGE, then LC_ALL,
// LC_MESSAGES and LANG) when first asked.

#ifndef PLATFORM_FOUNDATION_NS_USER_DEFAULTS_H_
#define PLATFORM_FOUNDATION_NS_USER_DEFAULTS_H_

#include "platform/core_foundation/cf_array.h"
#include "platform/core_foundation/cf_string.h"

class NSUserDefaults {
 public:
  static NSUserDefaults* standardUserDefaults();

  // An array of strings kept by the defaults for the process, or NULL when
  // the key has no string-array value.
  CFArrayRef stringArrayForKey(CFStringRef key);

 private:
  NSUserDefaults() = default;
};

namespace platform_internal {
// The language tags of a locale environment; the names are those of the
// variables in the order they are consulted.
CFArrayRef CreateLanguagesFromEnvironment(const char* language, const char* lc_all,
                                          const char* lc_messages, const char* lang);
}  // namespace platform_internal

#endif  // PLATFORM_FOUNDATION_NS_USER_DEFAULTS_H_
