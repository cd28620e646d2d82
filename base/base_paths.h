#ifndef BASE_BASE_PATHS_H_
#define BASE_BASE_PATHS_H_

// The keys PathService::Get answers.

namespace base {

enum BasePathKey {
  PATH_START = 0,

  DIR_CURRENT = 1,       // The current directory; never cached.
  DIR_EXE = 2,           // The directory of FILE_EXE.
  DIR_MODULE = 3,        // The directory of FILE_MODULE.
  DIR_TEMP = 4,          // The temporary directory.
  DIR_HOME = 5,          // The user's home directory.
  FILE_EXE = 6,          // The running executable, absolute and resolved.
  FILE_MODULE = 7,       // The image that holds this code.
  DIR_SOURCE_ROOT = 8,   // The root of the source tree (see below).
  DIR_USER_DESKTOP = 9,  // The user's desktop directory.
  DIR_TEST_DATA = 10,    // DIR_SOURCE_ROOT/base/test/data, when it exists.

  DIR_APP_DATA = 201,  // The user's application-settings directory.
  DIR_CACHE = 401,     // The user's cache directory.

  PATH_END
};

// DIR_SOURCE_ROOT is the environment variable ORBELLE_SOURCE_ROOT when it
// is set and non-empty, else two levels above the executable's directory
// (executables are built in out/<Config>/).
extern const char kSourceRootEnvVar[];

}  // namespace base

#endif  // BASE_BASE_PATHS_H_
