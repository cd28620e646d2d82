#ifndef MEDIA_FILTERS_DECODER_STREAM_H_
#define MEDIA_FILTERS_DECODER_STREAM_H_

#include <deque>
#include <list>
#include <memory>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_vector.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "media/base/decode_status.h"
#include "media/base/demuxer_stream.h"
#include "media/base/media_log.h"
#include "media/base/moving_average.h"
#include "media/base/pipeline_status.h"
#include "media/filters/decoder_selector.h"
#include "media/filters/decoder_stream_traits.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

class CdmContext;
class DecryptingDemuxerStream;

// Turns the buffers of one DemuxerStream into decoded outputs, one read at a
// time, keeping as many decodes in flight as the decoder takes. It selects
// its decoder with a DecoderSelector, re-initialises it on config changes and
// falls back to the next candidate when a decoder fails before its first
// output, replaying the buffers that decoder was given.
template <DemuxerStream::Type StreamType>
class DecoderStream {
 public:
  typedef DecoderStreamTraits<StreamType> StreamTraits;
  typedef typename StreamTraits::DecoderType Decoder;
  typedef typename StreamTraits::OutputType Output;
  typedef typename StreamTraits::StatisticsCB StatisticsCB;

  enum Status {
    OK,                    // An output, or the end-of-stream output.
    ABORTED,               // Cancelled by a reset or by destruction.
    DEMUXER_READ_ABORTED,  // The demuxer stream aborted the read.
    DECODE_ERROR,          // Decoding failed for good.
  };

  typedef base::Callback<void(bool success)> InitCB;
  typedef base::Callback<void(Status, const scoped_refptr<Output>&)> ReadCB;

  DecoderStream(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
                ScopedVector<Decoder> decoders,
                const scoped_refptr<MediaLog>& media_log);

  // Posts whatever initialisation, read or reset callback is outstanding.
  virtual ~DecoderStream();

  // |init_cb| runs later with whether a decoder was found. |cdm_context| may
  // be null.
  void Initialize(DemuxerStream* stream,
                  const InitCB& init_cb,
                  CdmContext* cdm_context,
                  const StatisticsCB& statistics_cb,
                  const base::Closure& waiting_for_decryption_key_cb);

  // Answers exactly once: posted when the answer is known now, otherwise
  // from inside the event that produces it.
  void Read(const ReadCB& read_cb);

  // Drops everything in flight; a waiting read is answered ABORTED first.
  // No Read until |closure| has run.
  void Reset(const base::Closure& closure);

  bool CanReadWithoutStalling() const;

  // Average duration of the buffers decoded; zero before any.
  base::TimeDelta AverageDuration() const;

  // Run when the demuxer stream announces a config change.
  void set_config_change_cb(const base::Closure& config_change_cb) {
    config_change_cb_ = config_change_cb;
  }

  int get_pending_buffers_size_for_testing() const {
    return static_cast<int>(pending_buffers_.size());
  }
  int get_fallback_buffers_size_for_testing() const {
    return static_cast<int>(fallback_buffers_.size());
  }
  const Decoder* get_previous_decoder_for_testing() const { return previous_decoder_.get(); }

 private:
  enum State {
    STATE_UNINITIALIZED,
    STATE_INITIALIZING,
    STATE_NORMAL,
    STATE_FLUSHING_DECODER,
    STATE_REINITIALIZING_DECODER,
    STATE_END_OF_STREAM,
    STATE_ERROR,
  };

  void SelectDecoder();
  void OnDecoderSelected(std::unique_ptr<Decoder> selected_decoder,
                         std::unique_ptr<DecryptingDemuxerStream> decrypting_demuxer_stream);
  void SatisfyRead(Status status, const scoped_refptr<Output>& output);
  void Decode(const scoped_refptr<DecoderBuffer>& buffer);
  void DecodeInternal(const scoped_refptr<DecoderBuffer>& buffer);
  void OnDecodeDone(int buffer_size, bool end_of_stream, DecodeStatus status);
  void OnDecodeOutputReady(const scoped_refptr<Output>& output);
  void ReadFromDemuxerStream();
  void OnBufferReady(DemuxerStream::Status status, const scoped_refptr<DecoderBuffer>& buffer);
  void ReinitializeDecoder();
  void OnDecoderReinitialized(bool success);
  void CompleteDecoderReinitialization(bool success);
  void ResetDecoder();
  void OnDecoderReset();
  bool CanDecodeMore() const;
  int GetMaxDecodeRequests() const;

  StreamTraits traits_;

  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  scoped_refptr<MediaLog> media_log_;

  State state_;

  StatisticsCB statistics_cb_;
  InitCB init_cb_;
  base::Closure waiting_for_decryption_key_cb_;

  ReadCB read_cb_;
  base::Closure reset_cb_;

  // Not owned; the decrypting demuxer stream once one is in use.
  DemuxerStream* stream_;

  // Not owned; may be null.
  CdmContext* cdm_context_;

  std::unique_ptr<DecoderSelector<StreamType>> decoder_selector_;

  std::unique_ptr<Decoder> decoder_;

  // Outputs of the current decoder since it was selected.
  int outputs_since_selection_;

  // The decoder the last selection replaced, kept a while after a fallback.
  std::unique_ptr<Decoder> previous_decoder_;

  std::unique_ptr<DecryptingDemuxerStream> decrypted_stream_;

  base::Closure config_change_cb_;

  // An end-of-stream buffer is with the decoder.
  bool eos_in_flight_;

  std::list<scoped_refptr<Output>> ready_outputs_;

  int pending_decode_requests_;

  MovingAverage duration_average_;

  // Buffers given to the current decoder before its first output, kept for
  // a fallback.
  std::deque<scoped_refptr<DecoderBuffer>> pending_buffers_;

  // Buffers to give a newly selected decoder before reading anything new.
  std::deque<scoped_refptr<DecoderBuffer>> fallback_buffers_;

  // A config change arrived while a fallback selection ran: the buffers kept
  // are of the old config, so that selection cannot be used.
  bool config_change_during_fallback_;

  bool pending_demuxer_read_;

  base::WeakPtrFactory<DecoderStream<StreamType>> weak_ptr_factory_;

  // Outputs and decode completions; cut off when falling back.
  base::WeakPtrFactory<DecoderStream<StreamType>> decode_weak_ptr_factory_;

  DISALLOW_COPY_AND_ASSIGN(DecoderStream);
};

template <>
bool DecoderStream<DemuxerStream::AUDIO>::CanReadWithoutStalling() const;

template <>
int DecoderStream<DemuxerStream::AUDIO>::GetMaxDecodeRequests() const;

typedef DecoderStream<DemuxerStream::VIDEO> VideoFrameStream;
typedef DecoderStream<DemuxerStream::AUDIO> AudioBufferStream;

}  // namespace media

#endif  // MEDIA_FILTERS_DECODER_STREAM_H_
