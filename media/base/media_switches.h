#ifndef MEDIA_BASE_MEDIA_SWITCHES_H_
#define MEDIA_BASE_MEDIA_SWITCHES_H_

namespace switches {

// Makes pipelines read in-band text streams.
extern const char kEnableInbandTextTracks[];

// Milliseconds a video underflow waits while audio still has data.
extern const char kVideoUnderflowThresholdMs[];

}  // namespace switches

#endif  // MEDIA_BASE_MEDIA_SWITCHES_H_
