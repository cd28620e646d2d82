#ifndef MEDIA_BASE_TEST_HELPERS_H_
#define MEDIA_BASE_TEST_HELPERS_H_

#include <stddef.h>

#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/channel_layout.h"
#include "media/base/sample_format.h"

namespace media {

class AudioBuffer;

// A buffer of |frames| frames whose channel c, frame i holds
// start + increment * (c * frames + i): a ramp that runs on from one channel
// into the next. Planar formats fill one block per channel; every other
// format is filled interleaved. Instantiated for uint8_t, int16_t, int32_t
// and float.
template <class T>
scoped_refptr<AudioBuffer> MakeAudioBuffer(SampleFormat format, ChannelLayout channel_layout,
                                           size_t channel_count, int sample_rate, T start,
                                           T increment, size_t frames,
                                           base::TimeDelta timestamp);

}  // namespace media

#endif  // MEDIA_BASE_TEST_HELPERS_H_
