/*
 * Defines the tables that turn the indices in an ADTS header into sample rates and channel
 * layouts, with each size computed from its array.
 */
#include "media/formats/mpeg/adts_constants.h"

#include "base/macros.h"

namespace media {

const int kADTSFrequencyTable[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                   22050, 16000, 12000, 11025, 8000,  7350};
const size_t kADTSFrequencyTableSize = arraysize(kADTSFrequencyTable);

// Eight entries, one for each value a 3-bit index can hold.
const ChannelLayout kADTSChannelLayoutTable[] = {
    CHANNEL_LAYOUT_NONE,     CHANNEL_LAYOUT_MONO,    CHANNEL_LAYOUT_STEREO,
    CHANNEL_LAYOUT_SURROUND, CHANNEL_LAYOUT_4_0,     CHANNEL_LAYOUT_5_0_BACK,
    CHANNEL_LAYOUT_5_1_BACK, CHANNEL_LAYOUT_7_1};
const size_t kADTSChannelLayoutTableSize = arraysize(kADTSChannelLayoutTable);

}  // namespace media
