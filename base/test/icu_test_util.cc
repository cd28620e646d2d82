/*
 * Reads the process's command line to decide whether to initialise ICU, so CommandLine must be set
 * up before the call.
 */
#include "base/test/icu_test_util.h"

#include "base/command_line.h"
#include "base/i18n/icu_util.h"
#include "base/test/test_switches.h"

namespace base {
namespace test {

void InitializeICUForTesting() {
  if (!CommandLine::ForCurrentProcess()->HasSwitch(switches::kTestDoNotInitializeIcu)) {
    i18n::AllowMultipleInitializeCallsForTesting();
    i18n::InitializeICU();
  }
}

}  // namespace test
}  // namespace base
