#ifndef MEDIA_FILTERS_DECRYPTING_DEMUXER_STREAM_H_
#define MEDIA_FILTERS_DECRYPTING_DEMUXER_STREAM_H_

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decryptor.h"
#include "media/base/demuxer_stream.h"
#include "media/base/media_log.h"
#include "media/base/pipeline_status.h"
#include "media/base/video_decoder_config.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

class CdmContext;
class DecoderBuffer;

// Reads an encrypted DemuxerStream and hands out its buffers decrypted, for
// decoders that cannot decrypt. While the decryptor lacks a key the buffer is
// kept and reading resumes when a key arrives. All results are posted.
class DecryptingDemuxerStream : public DemuxerStream {
 public:
  DecryptingDemuxerStream(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
                          const scoped_refptr<MediaLog>& media_log,
                          const base::Closure& waiting_for_decryption_key_cb);

  // Answers everything outstanding (aborted), posted.
  ~DecryptingDemuxerStream() override;

  // Answers PIPELINE_OK, or DECODER_ERROR_NOT_SUPPORTED when the CDM has no
  // decryptor; a stream that failed cannot be initialised again.
  void Initialize(DemuxerStream* stream, CdmContext* cdm_context, const PipelineStatusCB& status_cb);

  // Aborts the read in flight (once the wrapped read or the decrypt under
  // way has answered) and then runs |closure|.
  void Reset(const base::Closure& closure);

  // DemuxerStream implementation.
  void Read(const ReadCB& read_cb) override;
  AudioDecoderConfig audio_decoder_config() override;
  VideoDecoderConfig video_decoder_config() override;
  Type type() const override;
  Liveness liveness() const override;
  void EnableBitstreamConverter() override;
  bool SupportsConfigChanges() override;
  VideoRotation video_rotation() override;

 private:
  enum State {
    kUninitialized = 0,
    kIdle,
    kPendingDemuxerRead,
    kPendingDecrypt,
    kWaitingForKey,
  };

  void DecryptBuffer(DemuxerStream::Status status, const scoped_refptr<DecoderBuffer>& buffer);
  void DecryptPendingBuffer();
  void DeliverBuffer(Decryptor::Status status, const scoped_refptr<DecoderBuffer>& decrypted);
  void OnKeyAdded();
  void DoReset();
  Decryptor::StreamType GetDecryptorStreamType() const;
  void InitializeDecoderConfig();

  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  scoped_refptr<MediaLog> media_log_;

  State state_;

  PipelineStatusCB init_cb_;
  ReadCB read_cb_;
  base::Closure reset_cb_;
  base::Closure waiting_for_decryption_key_cb_;

  // Not owned.
  DemuxerStream* demuxer_stream_;

  AudioDecoderConfig audio_config_;
  VideoDecoderConfig video_config_;

  // Not owned; null until initialised.
  Decryptor* decryptor_;

  // The buffer being decrypted or waiting for a key.
  scoped_refptr<DecoderBuffer> pending_buffer_to_decrypt_;

  // A key arrived while the decrypt was in flight: a kNoKey answer retries.
  bool key_added_while_decrypt_pending_;

  base::WeakPtr<DecryptingDemuxerStream> weak_this_;
  base::WeakPtrFactory<DecryptingDemuxerStream> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(DecryptingDemuxerStream);
};

}  // namespace media

#endif  // MEDIA_FILTERS_DECRYPTING_DEMUXER_STREAM_H_
