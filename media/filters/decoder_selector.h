#ifndef MEDIA_FILTERS_DECODER_SELECTOR_H_
#define MEDIA_FILTERS_DECODER_SELECTOR_H_

#include <memory>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_vector.h"
#include "base/memory/weak_ptr.h"
#include "media/base/demuxer_stream.h"
#include "media/base/media_log.h"
#include "media/base/pipeline_status.h"
#include "media/filters/decoder_stream_traits.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

class CdmContext;
class DecryptingDemuxerStream;

// Whether |stream| has a valid config of its own type.
bool HasValidStreamConfig(DemuxerStream* stream);

// Picks, for one DemuxerStream, the first decoder that initialises with the
// stream's config. With a CdmContext it first tries a decrypting decoder,
// then a DecryptingDemuxerStream in front of the listed decoders, and last
// the listed decoders on the stream itself. A listed decoder that is tried is
// handed out or destroyed; later selections go on with those not yet tried.
template <DemuxerStream::Type StreamType>
class DecoderSelector {
 public:
  typedef DecoderStreamTraits<StreamType> StreamTraits;
  typedef typename StreamTraits::DecoderType Decoder;
  typedef typename StreamTraits::DecoderConfigType DecoderConfig;

  // The selected decoder, null when none; the DecryptingDemuxerStream to read
  // from, null when the stream is read directly. Both are owned by the callee.
  typedef base::Callback<void(std::unique_ptr<Decoder>, std::unique_ptr<DecryptingDemuxerStream>)>
      SelectDecoderCB;

  DecoderSelector(const scoped_refptr<base::SingleThreadTaskRunner>& message_loop,
                  ScopedVector<Decoder> decoders,
                  const scoped_refptr<MediaLog>& media_log);

  // Answers a pending selection with no decoder.
  ~DecoderSelector();

  // The answer is always posted. |cdm_context| may be null. One selection at
  // a time.
  void SelectDecoder(StreamTraits* traits,
                     DemuxerStream* stream,
                     CdmContext* cdm_context,
                     const SelectDecoderCB& select_decoder_cb,
                     const typename Decoder::OutputCB& output_cb,
                     const base::Closure& waiting_for_decryption_key_cb);

 private:
  void InitializeDecryptingDecoder();
  void DecryptingDecoderInitDone(bool success);
  void InitializeDecryptingDemuxerStream();
  void DecryptingDemuxerStreamInitDone(PipelineStatus status);
  void InitializeDecoder();
  void DecoderInitDone(bool success);
  void ReturnNullDecoder();
  bool LowDelay() const;

  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  ScopedVector<Decoder> decoders_;
  scoped_refptr<MediaLog> media_log_;

  StreamTraits* traits_;
  DemuxerStream* input_stream_;
  CdmContext* cdm_context_;
  SelectDecoderCB select_decoder_cb_;
  typename Decoder::OutputCB output_cb_;
  base::Closure waiting_for_decryption_key_cb_;

  std::unique_ptr<Decoder> decoder_;
  std::unique_ptr<DecryptingDemuxerStream> decrypted_stream_;

  // The config the listed decoders are initialised with.
  DecoderConfig config_;

  base::WeakPtrFactory<DecoderSelector> weak_ptr_factory_;

  DISALLOW_IMPLICIT_CONSTRUCTORS(DecoderSelector);
};

typedef DecoderSelector<DemuxerStream::AUDIO> AudioDecoderSelector;
typedef DecoderSelector<DemuxerStream::VIDEO> VideoDecoderSelector;

}  // namespace media

#endif  // MEDIA_FILTERS_DECODER_SELECTOR_H_
