#ifndef MEDIA_BASE_PIPELINE_METADATA_H_
#define MEDIA_BASE_PIPELINE_METADATA_H_

#include "base/time/time.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_rotation.h"
#include "ui/gfx/geometry/size.h"

namespace media {

// What the demuxer found, reported once it is ready.
struct PipelineMetadata {
  PipelineMetadata();
  PipelineMetadata(const PipelineMetadata& other);
  PipelineMetadata& operator=(const PipelineMetadata& other);
  ~PipelineMetadata();

  bool has_audio = false;
  bool has_video = false;
  AudioDecoderConfig audio_decoder_config;
  VideoDecoderConfig video_decoder_config;

  // The display size with the rotation applied.
  gfx::Size natural_size;

  VideoRotation video_rotation = VIDEO_ROTATION_0;

  // The wall-clock time of media time 0, or the null time.
  base::Time timeline_offset;
};

}  // namespace media

#endif  // MEDIA_BASE_PIPELINE_METADATA_H_
