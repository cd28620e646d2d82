#ifndef MEDIA_FILTERS_DECRYPTING_VIDEO_DECODER_H_
#define MEDIA_FILTERS_DECRYPTING_VIDEO_DECODER_H_

#include <stdint.h>

#include <string>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "media/base/decryptor.h"
#include "media/base/media_log.h"
#include "media/base/video_decoder.h"
#include "media/base/video_decoder_config.h"
#include "media/filters/decrypting_decoder_base.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

class DecoderBuffer;

// A VideoDecoder that has the CDM's Decryptor decrypt and decode each buffer
// in one call. One buffer is in flight at a time; every answer is posted.
class DecryptingVideoDecoder
    : public DecryptingDecoderBase<DecryptingVideoDecoder, VideoDecoder> {
 public:
  DecryptingVideoDecoder(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
                         const scoped_refptr<MediaLog>& media_log,
                         const base::Closure& waiting_for_decryption_key_cb);
  ~DecryptingVideoDecoder() override;

  // VideoDecoder implementation; Decode and Reset are the base's.
  std::string GetDisplayName() const override;
  void Initialize(const VideoDecoderConfig& config,
                  bool low_delay,
                  CdmContext* cdm_context,
                  const InitCB& init_cb,
                  const OutputCB& output_cb) override;

 private:
  friend class DecryptingDecoderBase<DecryptingVideoDecoder, VideoDecoder>;

  // The steps the base calls.
  void InitializeDecryptorDecoder(const Decryptor::DecoderInitCB& done);
  void DecodePendingBuffer();

  void DeliverFrame(int buffer_size,
                    Decryptor::Status status,
                    const scoped_refptr<VideoFrame>& frame);

  VideoDecoderConfig config_;

  // Id of the current asynchronous trace event.
  uint32_t trace_id_;

  base::WeakPtrFactory<DecryptingVideoDecoder> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(DecryptingVideoDecoder);
};

}  // namespace media

#endif  // MEDIA_FILTERS_DECRYPTING_VIDEO_DECODER_H_
