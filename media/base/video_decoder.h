#ifndef MEDIA_BASE_VIDEO_DECODER_H_
#define MEDIA_BASE_VIDEO_DECODER_H_

#include <string>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "media/base/decode_status.h"
#include "media/base/video_decoder_config.h"

namespace media {

class CdmContext;
class DecoderBuffer;
class VideoFrame;

// Turns compressed video into decoded frames.
class VideoDecoder {
 public:
  // Takes whether initialisation succeeded.
  typedef base::Callback<void(bool success)> InitCB;

  // Receives every decoded frame.
  typedef base::Callback<void(const scoped_refptr<VideoFrame>&)> OutputCB;

  // Answers one Decode() call.
  typedef base::Callback<void(DecodeStatus)> DecodeCB;

  VideoDecoder();
  virtual ~VideoDecoder();

  // For logs.
  virtual std::string GetDisplayName() const = 0;

  // Prepares to decode |config|. |low_delay| asks for output as soon as
  // possible. |cdm_context| is null for clear streams. Decoded frames go to
  // |output_cb|.
  virtual void Initialize(const VideoDecoderConfig& config,
                          bool low_delay,
                          CdmContext* cdm_context,
                          const InitCB& init_cb,
                          const OutputCB& output_cb) = 0;

  // Decodes |buffer| (which may be end of stream) and answers through
  // |decode_cb| once the decoder can take the next one.
  virtual void Decode(const scoped_refptr<DecoderBuffer>& buffer, const DecodeCB& decode_cb) = 0;

  // Drops every pending decode and buffered output; |closure| runs once done.
  virtual void Reset(const base::Closure& closure) = 0;

  // Whether the demuxer stream must convert its buffers for this decoder.
  virtual bool NeedsBitstreamConversion() const;

  // Whether the decoder can always produce output without more input, i.e.
  // does not hold frames back until it is given more.
  virtual bool CanReadWithoutStalling() const;

  // How many Decode() calls may be outstanding at once.
  virtual int GetMaxDecodeRequests() const;

 private:
  DISALLOW_COPY_AND_ASSIGN(VideoDecoder);
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_DECODER_H_
