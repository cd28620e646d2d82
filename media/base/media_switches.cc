/*
 * Defines the command-line switch names, written without their leading dashes, and a feature flag.
 */
#include "media/base/media_switches.h"

namespace switches {

const char kEnableInbandTextTracks[] = "enable-inband-text-tracks";

const char kVideoUnderflowThresholdMs[] = "video-underflow-threshold-ms";

const char kMSEAudioBufferSizeLimit[] = "mse-audio-buffer-size-limit";
const char kMSEVideoBufferSizeLimit[] = "mse-video-buffer-size-limit";

const char kEnableVp9InMp4[] = "enable-vp9-in-mp4";

const char kUseFileForFakeAudioCapture[] = "use-file-for-fake-audio-capture";
const char kVideoThreads[] = "video-threads";

}  // namespace switches

namespace media {

// Disabled unless the feature list overrides it. The string is the name such an override has to
// use, so changing it disconnects existing ones.
const base::Feature kExternalClearKeyForTesting{"ExternalClearKeyForTesting",
                                                base::FEATURE_DISABLED_BY_DEFAULT};

}  // namespace media
