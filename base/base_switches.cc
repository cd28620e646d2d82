#include "base/base_switches.h"

namespace switches {

// Forces the user-interface text direction: "ltr" or "rtl".
const char kForceUIDirection[] = "force-ui-direction";

// The default maximal active verbose level; 0 when absent.
const char kV[] = "v";

// Per-module verbose levels, e.g. "my_module=2,foo*=3"; a pattern with a
// slash is matched against the whole path.
const char kVModule[] = "vmodule";

}  // namespace switches
