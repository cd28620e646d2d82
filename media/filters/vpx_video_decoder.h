#ifndef MEDIA_FILTERS_VPX_VIDEO_DECODER_H_
#define MEDIA_FILTERS_VPX_VIDEO_DECODER_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "base/threading/thread_checker.h"
#include "base/trace_event/memory_dump_provider.h"
#include "media/base/video_decoder.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_frame.h"
#include "media/base/video_frame_pool.h"

struct vpx_codec_ctx;
struct vpx_codec_frame_buffer;
struct vpx_image;

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

// Decodes VP9 in every layout libvpx gives, and VP8 with an alpha channel
// (VP8 without alpha is the FFmpeg decoder's). Alpha travels as a second
// stream in each buffer's side data. VP9 pictures are decoded into pool
// buffers that the output frames wrap without a copy; wide VP9 streams are
// decoded on a shared "VpxOffloadThread".
class VpxVideoDecoder : public VideoDecoder {
 public:
  VpxVideoDecoder();
  ~VpxVideoDecoder() override;

  // VideoDecoder implementation.
  std::string GetDisplayName() const override;
  void Initialize(const VideoDecoderConfig& config,
                  bool low_delay,
                  CdmContext* cdm_context,
                  const InitCB& init_cb,
                  const OutputCB& output_cb) override;
  void Decode(const scoped_refptr<DecoderBuffer>& buffer, const DecodeCB& decode_cb) override;
  void Reset(const base::Closure& closure) override;

  // The thread count the decoder gives libvpx for |config|.
  static int GetThreadCount(const VideoDecoderConfig& config);

  // The grace period before an unused offload thread stops; tests shorten it.
  static void SetOffloadThreadShutdownDelayForTesting(base::TimeDelta delay);
  // Whether the shared offload thread is running now.
  static bool IsOffloadThreadRunningForTesting();

  class MemoryPool;

 private:
  enum DecoderState {
    kUninitialized,
    kNormal,
    kDecodeFinished,
    kError,
  };

  // Whether the alpha side data was handled: an error, no alpha picture
  // (the frame is dropped) or done.
  enum AlphaDecodeStatus {
    kAlphaPlaneProcessed,
    kNoAlphaPlaneData,
    kAlphaPlaneError,
  };

  bool ConfigureDecoder(const VideoDecoderConfig& config);
  void CloseDecoder();

  // On the decoding thread (the offload thread for wide VP9).
  void DecodeBuffer(const scoped_refptr<DecoderBuffer>& buffer, const DecodeCB& decode_cb);
  bool VpxDecode(const scoped_refptr<DecoderBuffer>& buffer,
                 scoped_refptr<VideoFrame>* video_frame);
  AlphaDecodeStatus DecodeAlphaPlane(const struct vpx_image* vpx_image,
                                     const struct vpx_image** vpx_image_alpha,
                                     const scoped_refptr<DecoderBuffer>& buffer);
  bool CopyVpxImageToVideoFrame(const struct vpx_image* vpx_image,
                                const struct vpx_image* vpx_image_alpha,
                                scoped_refptr<VideoFrame>* video_frame);

  base::ThreadChecker thread_checker_;

  DecoderState state_;

  OutputCB output_cb_;

  VideoDecoderConfig config_;

  vpx_codec_ctx* vpx_codec_;
  vpx_codec_ctx* vpx_codec_alpha_;

  // VP9 only.
  scoped_refptr<MemoryPool> memory_pool_;

  // Set while this decoder decodes on the shared offload thread.
  scoped_refptr<base::SingleThreadTaskRunner> offload_task_runner_;

  // VP8 output.
  VideoFramePool frame_pool_;

  DISALLOW_COPY_AND_ASSIGN(VpxVideoDecoder);
};

// Frame buffers libvpx decodes VP9 into and output frames wrap. A buffer is
// reused only once libvpx has released it and no frame wraps it. Every list
// and count change takes the lock: libvpx calls in on the decoding thread,
// frames are destroyed on any thread and memory dumps run on the decoder's.
class VpxVideoDecoder::MemoryPool
    : public base::RefCountedThreadSafe<VpxVideoDecoder::MemoryPool>,
      public base::trace_event::MemoryDumpProvider {
 public:
  MemoryPool() = default;

  // libvpx's get callback: 0, or -1 when no buffer can be had.
  static int32_t GetVP9FrameBuffer(void* user_priv, size_t min_size, vpx_codec_frame_buffer* fb);

  // libvpx's release callback.
  static int32_t ReleaseVP9FrameBuffer(void* user_priv, vpx_codec_frame_buffer* fb);

  // A destruction observer for a frame wrapping |fb_priv|, which keeps that
  // buffer out of reuse until it runs.
  base::Closure CreateFrameCallback(void* fb_priv);

  // The alpha copy of |fb_priv|, grown to at least |size| bytes.
  uint8_t* GetAlphaData(void* fb_priv, size_t size);

  // MemoryDumpProvider.
  bool OnMemoryDump(const base::trace_event::MemoryDumpArgs& args,
                    base::trace_event::ProcessMemoryDump* pmd) override;

  size_t GetPoolSizeForTesting() {
    base::AutoLock auto_lock(lock_);
    return frame_buffers_.size();
  }

 private:
  friend class base::RefCountedThreadSafe<VpxVideoDecoder::MemoryPool>;
  ~MemoryPool() override = default;

  struct VP9FrameBuffer {
    std::vector<uint8_t> data;
    std::vector<uint8_t> alpha_data;
    uint32_t ref_cnt = 0;
  };

  VP9FrameBuffer* GetFreeFrameBuffer(size_t min_size);
  void OnVideoFrameDestroyed(VP9FrameBuffer* frame_buffer);

  base::Lock lock_;
  std::vector<std::unique_ptr<VP9FrameBuffer>> frame_buffers_;

  DISALLOW_COPY_AND_ASSIGN(MemoryPool);
};

}  // namespace media

#endif  // MEDIA_FILTERS_VPX_VIDEO_DECODER_H_
