#ifndef MEDIA_BASE_VIDEO_ROTATION_H_
#define MEDIA_BASE_VIDEO_ROTATION_H_

namespace media {

// Clockwise rotation a video stream asks for. The values travel over IPC.
enum VideoRotation {
  VIDEO_ROTATION_0 = 0,
  VIDEO_ROTATION_90,
  VIDEO_ROTATION_180,
  VIDEO_ROTATION_270,
  VIDEO_ROTATION_MAX = VIDEO_ROTATION_270
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_ROTATION_H_
