#ifndef MEDIA_BASE_MEDIA_SWITCHES_H_
#define MEDIA_BASE_MEDIA_SWITCHES_H_

#include "base/feature_list.h"

namespace switches {

// Makes pipelines read in-band text streams.
extern const char kEnableInbandTextTracks[];

// Milliseconds a video underflow waits while audio still has data.
extern const char kVideoUnderflowThresholdMs[];

// Per-track memory limits of Media Source buffers, in bytes.
extern const char kMSEAudioBufferSizeLimit[];
extern const char kMSEVideoBufferSizeLimit[];

// Admits VP9 codec ids for "video/mp4".
extern const char kEnableVp9InMp4[];

// Fake capture plays this WAV file, "<file>[%noloop]", instead of beeps.
extern const char kUseFileForFakeAudioCapture[];

// Thread count of the software video decoders, overriding their own choice.
extern const char kVideoThreads[];

}  // namespace switches

namespace media {

// Serves the external Clear Key key system with the built-in Clear Key CDM.
extern const base::Feature kExternalClearKeyForTesting;

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_SWITCHES_H_
