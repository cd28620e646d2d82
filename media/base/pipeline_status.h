#ifndef MEDIA_BASE_PIPELINE_STATUS_H_
#define MEDIA_BASE_PIPELINE_STATUS_H_

#include <stdint.h>

#include <string>

#include "base/callback.h"
#include "base/time/time.h"
#include "media/base/timestamp_constants.h"

namespace media {

// The result that pipeline, demuxer, decoder and renderer callbacks carry.
// The values are recorded in metrics and travel over IPC: never renumber
// them; the gaps belong to retired values.
enum PipelineStatus : int32_t {
  PIPELINE_OK = 0,
  PIPELINE_ERROR_NETWORK = 2,
  PIPELINE_ERROR_DECODE = 3,
  PIPELINE_ERROR_ABORT = 5,
  PIPELINE_ERROR_INITIALIZATION_FAILED = 6,
  PIPELINE_ERROR_COULD_NOT_RENDER = 8,
  PIPELINE_ERROR_READ = 9,
  PIPELINE_ERROR_INVALID_STATE = 11,

  // Demuxer errors.
  DEMUXER_ERROR_COULD_NOT_OPEN = 12,
  DEMUXER_ERROR_COULD_NOT_PARSE = 13,
  DEMUXER_ERROR_NO_SUPPORTED_STREAMS = 14,

  // Decoder errors.
  DECODER_ERROR_NOT_SUPPORTED = 15,

  // Media Source errors.
  CHUNK_DEMUXER_ERROR_APPEND_FAILED = 16,
  CHUNK_DEMUXER_ERROR_EOS_STATUS_DECODE_ERROR = 17,
  CHUNK_DEMUXER_ERROR_EOS_STATUS_NETWORK_ERROR = 18,

  // Audio renderer errors.
  AUDIO_RENDERER_ERROR = 19,

  // An external renderer failed.
  PIPELINE_ERROR_EXTERNAL_RENDERER_FAILED = 21,

  PIPELINE_STATUS_MAX = PIPELINE_ERROR_EXTERNAL_RENDERER_FAILED,
};

typedef base::Callback<void(PipelineStatus)> PipelineStatusCB;

// Decoding counters. Renderers report them as increments, which the
// pipeline sums.
struct PipelineStatistics {
  uint64_t audio_bytes_decoded = 0;
  uint64_t video_bytes_decoded = 0;
  uint32_t video_frames_decoded = 0;
  uint32_t video_frames_dropped = 0;
  int64_t audio_memory_usage = 0;
  int64_t video_memory_usage = 0;
  // kNoTimestamp when unknown.
  base::TimeDelta video_average_keyframe_distance = kNoTimestamp;
};

typedef base::Callback<void(const PipelineStatistics&)> StatisticsCB;

}  // namespace media

#endif  // MEDIA_BASE_PIPELINE_STATUS_H_
