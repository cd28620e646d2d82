#ifndef MEDIA_REMOTING_INTERSTITIAL_H_
#define MEDIA_REMOTING_INTERSTITIAL_H_

#include "base/memory/ref_counted.h"

class SkBitmap;

namespace gfx {
class Size;
}

namespace media {

class VideoFrame;

namespace remoting {

// Which picture stands in for the video while it plays elsewhere.
enum InterstitialType {
  BETWEEN_SESSIONS = 0,  // the poster alone
  IN_SESSION = 1,        // greyed, blurred poster with the casting icon
  PERMANENT_ERROR = 2,   // greyed, blurred poster with the warning icon
};

// A frame of the video's shape (1280 wide, or the poster's width up to 3840)
// with |image| letterboxed on black and, except between sessions, the icon
// and message of |interstitial_type| over it. Null when no frame of that
// size can be made. Runs on any thread.
scoped_refptr<VideoFrame> RenderInterstitialFrame(const SkBitmap& image,
                                                  const gfx::Size& natural_size,
                                                  InterstitialType interstitial_type);

}  // namespace remoting
}  // namespace media

#endif  // MEDIA_REMOTING_INTERSTITIAL_H_
