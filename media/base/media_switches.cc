#include "media/base/media_switches.h"

namespace switches {

const char kEnableInbandTextTracks[] = "enable-inband-text-tracks";

const char kVideoUnderflowThresholdMs[] = "video-underflow-threshold-ms";

}  // namespace switches
