#ifndef MEDIA_BASE_DEMUXER_STREAM_H_
#define MEDIA_BASE_DEMUXER_STREAM_H_

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_rotation.h"

namespace media {

class DecoderBuffer;

// One elementary stream of a demuxer, handing out compressed buffers.
class DemuxerStream {
 public:
  // The values travel over IPC: never renumber them.
  enum Type {
    UNKNOWN,
    AUDIO,
    VIDEO,
    TEXT,
    TYPE_MAX = TEXT,
  };

  enum Liveness {
    LIVENESS_UNKNOWN,
    LIVENESS_RECORDED,  // Content of known, finite duration.
    LIVENESS_LIVE,
  };

  // The result of a read. The values travel over IPC.
  enum Status {
    // The buffer is a data or an end-of-stream buffer.
    kOk,

    // The read was cut short, e.g. by Demuxer::AbortPendingReads(); the
    // buffer is null.
    kAborted,

    // The stream's config changed; the buffer is null. Read the new config
    // before reading on.
    kConfigChanged,

    kStatusMax = kConfigChanged,
  };

  typedef base::Callback<void(Status, const scoped_refptr<DecoderBuffer>&)> ReadCB;

  // Answers through |read_cb| with a status and a buffer.
  virtual void Read(const ReadCB& read_cb) = 0;

  // The config of an audio or a video stream.
  virtual AudioDecoderConfig audio_decoder_config() = 0;
  virtual VideoDecoderConfig video_decoder_config() = 0;

  virtual Type type() const = 0;

  virtual Liveness liveness() const;

  // Asks the stream to convert its buffers to the bitstream form its decoder
  // needs. Ignored by default.
  virtual void EnableBitstreamConverter();

  virtual bool SupportsConfigChanges() = 0;

  virtual VideoRotation video_rotation() = 0;

  virtual ~DemuxerStream();
};

}  // namespace media

#endif  // MEDIA_BASE_DEMUXER_STREAM_H_
