#ifndef MEDIA_FILTERS_FFMPEG_VIDEO_DECODER_H_
#define MEDIA_FILTERS_FFMPEG_VIDEO_DECODER_H_

#include <string>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/threading/thread_checker.h"
#include "media/base/video_decoder.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_frame_pool.h"
#include "media/ffmpeg/ffmpeg_common.h"

namespace media {

class DecoderBuffer;

// Decodes clear video with libavcodec straight into frames of a
// VideoFramePool: the codec's picture allocator hands out pool memory, so a
// decoded picture reaches the output callback without a copy.
class FFmpegVideoDecoder : public VideoDecoder {
 public:
  FFmpegVideoDecoder();
  ~FFmpegVideoDecoder() override;

  // VideoDecoder implementation.
  std::string GetDisplayName() const override;
  void Initialize(const VideoDecoderConfig& config,
                  bool low_delay,
                  CdmContext* cdm_context,
                  const InitCB& init_cb,
                  const OutputCB& output_cb) override;
  void Decode(const scoped_refptr<DecoderBuffer>& buffer, const DecodeCB& decode_cb) override;
  void Reset(const base::Closure& closure) override;

  // The picture allocator; it may run on libavcodec's threads. Public for
  // the C callback.
  int GetVideoBuffer(struct AVCodecContext* codec_context, AVFrame* frame, int flags);

  // The thread count the decoder gives libavcodec for |config|.
  static int GetThreadCount(const VideoDecoderConfig& config);

 private:
  enum DecoderState {
    kUninitialized,
    kNormal,
    kDecodeFinished,
    kError,
  };

  // Sends |buffer| (end of stream: drains) and delivers every picture that
  // comes out. False on a decoding error.
  bool FFmpegDecode(const scoped_refptr<DecoderBuffer>& buffer);

  // Delivers the picture in av_frame_. False for a picture without planes.
  bool OnNewFrame();

  bool ConfigureDecoder(bool low_delay);
  void ReleaseFFmpegResources();

  base::ThreadChecker thread_checker_;

  DecoderState state_;

  OutputCB output_cb_;

  ScopedAVCodecContext codec_context_;
  ScopedAVFrame av_frame_;
  ScopedAVPacket packet_;

  VideoDecoderConfig config_;

  VideoFramePool frame_pool_;

  DISALLOW_COPY_AND_ASSIGN(FFmpegVideoDecoder);
};

}  // namespace media

#endif  // MEDIA_FILTERS_FFMPEG_VIDEO_DECODER_H_
