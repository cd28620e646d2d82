#ifndef MEDIA_BASE_BUFFERING_STATE_H_
#define MEDIA_BASE_BUFFERING_STATE_H_

#include <stdint.h>

#include "base/callback_forward.h"

namespace media {

// Whether a renderer has enough data to play. The values travel over IPC.
enum BufferingState : int32_t {
  // Not enough data to play: the clock does not advance.
  BUFFERING_HAVE_NOTHING = 0,

  // Enough data to start or keep playing.
  BUFFERING_HAVE_ENOUGH = 1,

  BUFFERING_STATE_MAX = BUFFERING_HAVE_ENOUGH,
};

typedef base::Callback<void(BufferingState)> BufferingStateCB;

}  // namespace media

#endif  // MEDIA_BASE_BUFFERING_STATE_H_
