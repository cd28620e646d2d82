#ifndef MEDIA_BASE_MAC_VIDEO_FRAME_MAC_H_
#define MEDIA_BASE_MAC_VIDEO_FRAME_MAC_H_

#include "base/mac/scoped_cftyperef.h"
#include "platform/core_video/core_video.h"

namespace media {

class VideoFrame;

// A pixel buffer over the visible planes of an I420 or NV12 |frame|, without
// copying; the buffer keeps the frame alive until CoreVideo releases it. A
// frame that wraps a pixel buffer gives back that buffer. Null for other
// formats or when CoreVideo refuses the planes.
base::ScopedCFTypeRef<CVPixelBufferRef> WrapVideoFrameInCVPixelBuffer(const VideoFrame& frame);

}  // namespace media

#endif  // MEDIA_BASE_MAC_VIDEO_FRAME_MAC_H_
