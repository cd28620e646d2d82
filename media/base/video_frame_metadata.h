#ifndef MEDIA_BASE_VIDEO_FRAME_METADATA_H_
#define MEDIA_BASE_VIDEO_FRAME_METADATA_H_

#include <memory>
#include <string>

#include "base/macros.h"
#include "base/time/time.h"
#include "base/values.h"

namespace media {

// Typed facts a producer attaches to a frame beyond its format and sizes.
// Each key holds at most one value of any type; setting replaces it. Not
// thread-safe.
class VideoFrameMetadata {
 public:
  enum Key {
    // bool: the frame may be shown as an overlay.
    OVERLAY_CANDIDATE = 0,
    // base::TimeTicks: when capture of the frame began and ended.
    CAPTURE_BEGIN_TIME = 1,
    CAPTURE_END_TIME = 2,
    // int: a media::ColorSpace value.
    COLOR_SPACE = 3,
    // bool: consumers must copy the frame before keeping it.
    COPY_REQUIRED = 4,
    // bool: the frame stands in for an overlay drawn elsewhere.
    OVERLAY_PLACEHOLDER = 5,
    // bool: marks the end-of-stream frame.
    END_OF_STREAM = 6,
    // base::TimeDelta.
    FRAME_DURATION = 7,
    // double: frames per second.
    FRAME_RATE = 8,
    // bool: the content is interactive (for example a screen capture).
    INTERACTIVE_CONTENT = 9,
    // base::TimeTicks: a time on the monotonic clock attached to the frame.
    FRAME_TICKS = 10,
    // base::TimeTicks: when the frame should be shown.
    REFERENCE_TIME = 11,
    // bool: consumers must wait on read-lock fences before reusing textures.
    READ_LOCK_FENCES_ENABLED = 12,
    // double: how much of a producer's capacity the frame used.
    RESOURCE_UTILIZATION = 13,
    // int: a media::VideoRotation value.
    ROTATION = 14,
    // bool: the frame's textures are owned by a surface texture.
    SURFACE_TEXTURE = 15,

    NUM_KEYS
  };

  VideoFrameMetadata();
  ~VideoFrameMetadata();

  bool HasKey(Key key) const;

  void Clear() { dictionary_.Clear(); }

  void SetBoolean(Key key, bool value);
  void SetInteger(Key key, int value);
  void SetDouble(Key key, double value);
  // Stores the bytes as they are; no character encoding is assumed.
  void SetString(Key key, const std::string& value);
  void SetTimeDelta(Key key, const base::TimeDelta& value);
  void SetTimeTicks(Key key, const base::TimeTicks& value);
  void SetValue(Key key, std::unique_ptr<base::Value> value);

  // Each returns true and writes |value| when a value of the matching type is
  // stored under |key|; otherwise returns false and leaves |value| alone.
  bool GetBoolean(Key key, bool* value) const;
  bool GetInteger(Key key, int* value) const;
  bool GetDouble(Key key, double* value) const;
  bool GetString(Key key, std::string* value) const;
  bool GetTimeDelta(Key key, base::TimeDelta* value) const;
  bool GetTimeTicks(Key key, base::TimeTicks* value) const;

  // Returns null when |key| is absent; the store keeps ownership.
  const base::Value* GetValue(Key key) const;

  // True only when a boolean true is stored under |key|.
  bool IsTrue(Key key) const;

  // Copies every entry of |metadata| here, replacing entries under the same
  // keys.
  void MergeMetadataFrom(const VideoFrameMetadata* metadata);

 private:
  const base::Value* GetBinaryValue(Key key) const;

  base::DictionaryValue dictionary_;

  DISALLOW_COPY_AND_ASSIGN(VideoFrameMetadata);
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_FRAME_METADATA_H_
