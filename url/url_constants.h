#ifndef URL_URL_CONSTANTS_H_
#define URL_URL_CONSTANTS_H_

#include <stddef.h>

namespace url {

extern const char kAboutScheme[];
extern const char kDataScheme[];
extern const char kFileScheme[];
extern const char kFileSystemScheme[];
extern const char kFtpScheme[];
extern const char kGopherScheme[];
extern const char kHttpScheme[];
extern const char kHttpsScheme[];
extern const char kJavaScriptScheme[];
extern const char kMailToScheme[];
extern const char kWsScheme[];
extern const char kWssScheme[];
extern const char kHttpSuboriginScheme[];
extern const char kHttpsSuboriginScheme[];

// Written between the scheme and the authority of a standard URL.
extern const char kStandardSchemeSeparator[];

// The largest URL carried between processes; this library itself does not
// enforce it.
extern const size_t kMaxURLChars;

}  // namespace url

#endif  // URL_URL_CONSTANTS_H_
