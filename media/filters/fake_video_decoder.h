#ifndef MEDIA_FILTERS_FAKE_VIDEO_DECODER_H_
#define MEDIA_FILTERS_FAKE_VIDEO_DECODER_H_

#include <stddef.h>

#include <list>
#include <string>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/weak_ptr.h"
#include "base/threading/thread_checker.h"
#include "media/base/callback_holder.h"
#include "media/base/decoder_buffer.h"
#include "media/base/video_decoder.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_frame.h"

namespace media {

// A VideoDecoder for tests. It takes the fake buffers of
// CreateFakeVideoBufferForTest and turns each into a solid frame with the
// buffer's timestamp, keeping |decoding_delay| frames back. Initialisation,
// decodes and resets can be held and released, and errors injected.
class FakeVideoDecoder : public VideoDecoder {
 public:
  typedef base::Callback<void(int)> BytesDecodedCB;

  // |bytes_decoded_cb| is told the size of every buffer decoded OK.
  FakeVideoDecoder(int decoding_delay,
                   int max_parallel_decoding_requests,
                   const BytesDecodedCB& bytes_decoded_cb);

  // Delivers every held callback (posted) when initialised.
  ~FakeVideoDecoder() override;

  // VideoDecoder implementation.
  std::string GetDisplayName() const override;
  void Initialize(const VideoDecoderConfig& config,
                  bool low_delay,
                  CdmContext* cdm_context,
                  const InitCB& init_cb,
                  const OutputCB& output_cb) override;
  void Decode(const scoped_refptr<DecoderBuffer>& buffer, const DecodeCB& decode_cb) override;
  void Reset(const base::Closure& closure) override;
  int GetMaxDecodeRequests() const override;

  // The next initialisation result waits for SatisfyInit().
  void HoldNextInit();
  // Every decode waits until SatisfyDecode().
  void HoldDecode();
  // The next reset completion waits for SatisfyReset().
  void HoldNextReset();

  void SatisfyInit();
  // Stops holding and answers every held decode, oldest first.
  void SatisfyDecode();
  // Answers the oldest held decode; holding goes on.
  void SatisfySingleDecode();
  void SatisfyReset();

  // Fails the held decodes and every later one, until a new Initialize.
  void SimulateError();
  // Every later Initialize fails.
  void SimulateFailureToInit();
  // Encrypted configs are accepted when a CDM context is given.
  void EnableEncryptedConfigSupport();

  int total_bytes_decoded() const { return total_bytes_decoded_; }

 private:
  enum State {
    STATE_UNINITIALIZED,
    STATE_NORMAL,
    STATE_END_OF_STREAM,
    STATE_ERROR,
  };

  // The completion made for each decode.
  void OnFrameDecoded(int buffer_size, const DecodeCB& decode_cb, DecodeStatus status);

  // Holds |decode_cb| or answers it now.
  void RunOrHoldDecode(const DecodeCB& decode_cb);

  // Outputs what the delay lets out and answers |decode_cb|.
  void RunDecodeCallback(const DecodeCB& decode_cb);

  void DoReset();

  base::ThreadChecker thread_checker_;

  const size_t decoding_delay_;
  const int max_parallel_decoding_requests_;
  BytesDecodedCB bytes_decoded_cb_;

  bool supports_encrypted_config_;

  State state_;

  CallbackHolder<InitCB> init_cb_;
  CallbackHolder<base::Closure> reset_cb_;

  OutputCB output_cb_;

  bool hold_decode_;
  std::list<DecodeCB> held_decode_callbacks_;

  VideoDecoderConfig current_config_;

  std::list<scoped_refptr<VideoFrame>> decoded_frames_;

  int total_bytes_decoded_;

  bool fail_to_initialize_;

  base::WeakPtrFactory<FakeVideoDecoder> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(FakeVideoDecoder);
};

}  // namespace media

#endif  // MEDIA_FILTERS_FAKE_VIDEO_DECODER_H_
