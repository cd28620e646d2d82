#ifndef MEDIA_FORMATS_MPEG_ADTS_CONSTANTS_H_
#define MEDIA_FORMATS_MPEG_ADTS_CONSTANTS_H_

#include <stddef.h>

#include "media/base/channel_layout.h"

namespace media {

// Sample rates by sampling frequency index (ISO/IEC 14496-3 Table 1.18),
// shared with the AAC configuration reader.
extern const int kADTSFrequencyTable[];
extern const size_t kADTSFrequencyTableSize;

// Channel layouts by channel configuration (ISO/IEC 14496-3 Table 1.19).
extern const ChannelLayout kADTSChannelLayoutTable[];
extern const size_t kADTSChannelLayoutTableSize;

}  // namespace media

#endif  // MEDIA_FORMATS_MPEG_ADTS_CONSTANTS_H_
