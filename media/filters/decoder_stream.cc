/*
 * Turns a demuxer stream's encoded buffers into decoded outputs, one per Read. Initialize has a
 * DecoderSelector pick the decoder; after that ReadFromDemuxerStream, OnBufferReady, Decode and
 * OnDecodeDone form a loop that keeps the decoder fed up to its limit. state_ decides what an
 * asynchronous answer means, and a config change takes it through flushing and re-initialising. A
 * decoder that fails before its first output is replaced, and the buffers it got are replayed to
 * the next one. While reset_cb_ is set, decode results are dropped and whichever operation is
 * pending carries the reset on.
 */
#include "media/filters/decoder_stream.h"

#include <utility>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/single_thread_task_runner.h"
#include "base/trace_event/trace_event.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/cdm_context.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_log.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_decoder.h"
#include "media/filters/decrypting_demuxer_stream.h"

namespace media {

namespace {

// Depth of the buffer duration average.
const size_t kDurationAverageDepth = 8;

// A replaced decoder is kept until its successor has made this many outputs.
const int kOutputsBeforePreviousDecoderRelease = 5;

}  // namespace

// Declared without a body, so a further stream type needs a specialisation of its own. The begin
// and end of a trace event must use the same string, which is why DecodeInternal and OnDecodeDone
// both get it here.
template <DemuxerStream::Type StreamType>
static const char* GetTraceString();

template <>
const char* GetTraceString<DemuxerStream::VIDEO>() {
  return "DecoderStream<VIDEO>::Decode";
}

template <>
const char* GetTraceString<DemuxerStream::AUDIO>() {
  return "DecoderStream<AUDIO>::Decode";
}

template <DemuxerStream::Type StreamType>
static std::string GetStreamTypeString() {
  return DecoderStreamTraits<StreamType>::ToString();
}

// Ends in an open stream expression, so a caller can append more with <<. It names StreamType and
// thus does not compile in the AUDIO specialisations of members.
#define FUNCTION_DVLOG(level) \
  DVLOG(level) << __func__ << "<" << GetStreamTypeString<StreamType>() << ">"

// The two weak pointer factories serve different lifetimes. Callbacks from weak_ptr_factory_ stay
// valid as long as this object, while those from decode_weak_ptr_factory_ are cut off in a
// fallback, so that a failed decoder can no longer report results or outputs.
template <DemuxerStream::Type StreamType>
DecoderStream<StreamType>::DecoderStream(
    const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
    ScopedVector<Decoder> decoders,
    const scoped_refptr<MediaLog>& media_log)
    : traits_(media_log),
      task_runner_(task_runner),
      media_log_(media_log),
      state_(STATE_UNINITIALIZED),
      stream_(nullptr),
      cdm_context_(nullptr),
      decoder_selector_(
          new DecoderSelector<StreamType>(task_runner, std::move(decoders), media_log)),
      outputs_since_selection_(0),
      eos_in_flight_(false),
      pending_decode_requests_(0),
      duration_average_(kDurationAverageDepth),
      config_change_during_fallback_(false),
      pending_demuxer_read_(false),
      weak_ptr_factory_(this),
      decode_weak_ptr_factory_(this) {
  FUNCTION_DVLOG(1);
}

// Answers each callback still owed: initialisation with false, a read with ABORTED, a reset as
// done. They are posted, so the owner is not called back in the middle of the destruction, and
// ResetAndReturn moves them out, so the tasks do not touch this object.
template <DemuxerStream::Type StreamType>
DecoderStream<StreamType>::~DecoderStream() {
  FUNCTION_DVLOG(1);
  DCHECK(task_runner_->BelongsToCurrentThread());

  decoder_selector_.reset();

  if (!init_cb_.is_null()) {
    task_runner_->PostTask(FROM_HERE, base::Bind(base::ResetAndReturn(&init_cb_), false));
  }
  if (!read_cb_.is_null()) {
    task_runner_->PostTask(FROM_HERE, base::Bind(base::ResetAndReturn(&read_cb_), ABORTED,
                                                 scoped_refptr<Output>()));
  }
  if (!reset_cb_.is_null())
    task_runner_->PostTask(FROM_HERE, base::ResetAndReturn(&reset_cb_));

  // stream_ may point at decrypted_stream_, so it is cleared before that object is destroyed.
  stream_ = nullptr;
  decoder_.reset();
  decrypted_stream_.reset();
}

// OnDecoderSelected reports the outcome through init_cb, leaving STATE_NORMAL on success and
// STATE_UNINITIALIZED on failure. The stream and the CDM context are kept as plain pointers and
// used again by later selections and re-initialisations, so both must remain valid that long.
template <DemuxerStream::Type StreamType>
void DecoderStream<StreamType>::Initialize(DemuxerStream* stream,
                                           const InitCB& init_cb,
                                           CdmContext* cdm_context,
                                           const StatisticsCB& statistics_cb,
                                           const base::Closure& waiting_for_decryption_key_cb) {
  FUNCTION_DVLOG(1);
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, STATE_UNINITIALIZED);
  DCHECK(init_cb_.is_null());
  DCHECK(!init_cb.is_null());

  stream_ = stream;
  init_cb_ = init_cb;
  cdm_context_ = cdm_context;
  statistics_cb_ = statistics_cb;
  waiting_for_decryption_key_cb_ = waiting_for_decryption_key_cb;
  config_change_during_fallback_ = false;

  traits_.OnStreamReset(stream_);

  state_ = STATE_INITIALIZING;
  SelectDecoder();
}

// Allowed once initialisation has succeeded, and not before the previous read is answered. An
// answer that is already at hand is posted rather than run, so the caller is not re-entered from
// here.
template <DemuxerStream::Type StreamType>
void DecoderStream<StreamType>::Read(const ReadCB& read_cb) {
  FUNCTION_DVLOG(3);
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(state_ != STATE_UNINITIALIZED && state_ != STATE_INITIALIZING) << state_;
  // No two reads in flight at once.
  DCHECK(read_cb_.is_null());
  // No read during resetting.
  DCHECK(reset_cb_.is_null());

  if (state_ == STATE_ERROR) {
    task_runner_->PostTask(FROM_HERE,
                           base::Bind(read_cb, DECODE_ERROR, scoped_refptr<Output>()));
    return;
  }

  // Queued outputs go out before the end is reported. With two of them left, two reads get these
  // and the third gets the end-of-stream output, as do later reads until a reset.
  if (state_ == STATE_END_OF_STREAM && ready_outputs_.empty()) {
    task_runner_->PostTask(FROM_HERE, base::Bind(read_cb, OK, StreamTraits::CreateEOSOutput()));
    return;
  }

  if (!ready_outputs_.empty()) {
    task_runner_->PostTask(FROM_HERE, base::Bind(read_cb, OK, ready_outputs_.front()));
    ready_outputs_.pop_front();
  } else {
    read_cb_ = read_cb;
  }

  // Also done when the read was served from the queue, since that freed a slot and the decoder can
  // work ahead. While a flush or re-initialisation is running, the stored read waits until
  // CompleteDecoderReinitialization picks it up.
  if (state_ == STATE_NORMAL && CanDecodeMore())
    ReadFromDemuxerStream();
}

// Resets the decrypting stream if there is one, then the decoder, and then runs the closure. An
// outstanding read is answered with ABORTED. If another operation has to end first, this returns
// early and that operation's completion handler continues the reset.
template <DemuxerStream::Type StreamType>
void DecoderStream<StreamType>::Reset(const base::Closure& closure) {
  FUNCTION_DVLOG(2);
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_NE(state_, STATE_UNINITIALIZED);
  DCHECK(reset_cb_.is_null());

  // Set before the early returns below, because the completion handlers recognise a waiting reset
  // by it.
  reset_cb_ = closure;

  if (!read_cb_.is_null()) {
    task_runner_->PostTask(FROM_HERE, base::Bind(base::ResetAndReturn(&read_cb_), ABORTED,
                                                 scoped_refptr<Output>()));
  }

  ready_outputs_.clear();
  traits_.OnStreamReset(stream_);

  // The re-initialisation or selection under way completes the reset.
  if (state_ == STATE_REINITIALIZING_DECODER)
    return;

  // Without a decoder (no candidate was left) there is nothing to recover
  // with: stay in the error state, once the demuxer read in flight is back.
  if (state_ == STATE_ERROR && !decoder_) {
    if (!pending_demuxer_read_)
      task_runner_->PostTask(FROM_HERE, base::ResetAndReturn(&reset_cb_));
    return;
  }

  // Tested before the pending demuxer read: a decrypting stream is reset even while a read is
  // outstanding, and OnBufferReady then leaves the reset to this callback.
  if (decrypted_stream_) {
    decrypted_stream_->Reset(
        base::Bind(&DecoderStream<StreamType>::ResetDecoder, weak_ptr_factory_.GetWeakPtr()));
    return;
  }

  // The demuxer's answer comes back into Reset, which then goes on.
  if (pending_demuxer_read_)
    return;

  // Also reached in STATE_ERROR if a decoder is present, which is how a reset recovers from a
  // decode error.
  ResetDecoder();
}

template <DemuxerStream::Type StreamType>
bool DecoderStream<StreamType>::CanReadWithoutStalling() const {
  DCHECK(task_runner_->BelongsToCurrentThread());
  // Without a decoder reads fail at once rather than stall.
  return !ready_outputs_.empty() || !decoder_ || decoder_->CanReadWithoutStalling();
}

template <>
bool DecoderStream<DemuxerStream::AUDIO>::CanReadWithoutStalling() const {
  DCHECK(task_runner_->BelongsToCurrentThread());
  return true;
}

// Needs a decoder, and so does CanDecodeMore, which calls this.
template <DemuxerStream::Type StreamType>
int DecoderStream<StreamType>::GetMaxDecodeRequests() const {
  return decoder_->GetMaxDecodeRequests();
}

// One buffer at a time for audio: a single queued output or pending decode already makes
// CanDecodeMore false.
template <>
int DecoderStream<DemuxerStream::AUDIO>::GetMaxDecodeRequests() const {
  return 1;
}

template <DemuxerStream::Type StreamType>
base::TimeDelta DecoderStream<StreamType>::AverageDuration() const {
  DCHECK(task_runner_->BelongsToCurrentThread());
  // There is no average over zero samples, so the result is zero until a buffer with a known
  // duration has gone to the decoder.
  return duration_average_.count() ? duration_average_.Average() : base::TimeDelta();
}

template <DemuxerStream::Type StreamType>
bool DecoderStream<StreamType>::CanDecodeMore() const {
  DCHECK(task_runner_->BelongsToCurrentThread());

  // Replayed buffers may still follow an end-of-stream buffer in flight.
  if (eos_in_flight_ && fallback_buffers_.empty())
    return false;

  // Outputs nobody has read yet count like decodes in progress, which keeps the queue from growing
  // without bound. With a limit of 4, one queued output and two pending decodes make 3, so one
  // more buffer fits; at 4 the feeding pauses until the sum drops.
  const int num_decodes = static_cast<int>(ready_outputs_.size()) + pending_decode_requests_;
  return num_decodes < GetMaxDecodeRequests();
}

// Serves the first selection as well as each fallback. The selector goes on with its untried
// candidates, so a failed decoder is not offered again. In a fallback this must come after
// decode_weak_ptr_factory_ was invalidated, or the new output callback would be dead from the
// start.
template <DemuxerStream::Type StreamType>
void DecoderStream<StreamType>::SelectDecoder() {
  // A decrypting demuxer stream already decrypts: no second layer.
  decoder_selector_->SelectDecoder(
      &traits_, stream_, decrypted_stream_ ? nullptr : cdm_context_,
      base::Bind(&DecoderStream<StreamType>::OnDecoderSelected, weak_ptr_factory_.GetWeakPtr()),
      base::Bind(&DecoderStream<StreamType>::OnDecodeOutputReady,
                 decode_weak_ptr_factory_.GetWeakPtr()),
      waiting_for_decryption_key_cb_);
}

// A null decoder is a regular result and means that no candidate was left. The first selection
// answers init_cb_, while a later one ends in CompleteDecoderReinitialization.
template <DemuxerStream::Type StreamType>
void DecoderStream<StreamType>::OnDecoderSelected(
    std::unique_ptr<Decoder> selected_decoder,
    std::unique_ptr<DecryptingDemuxerStream> decrypting_demuxer_stream) {
  FUNCTION_DVLOG(1) << ": "
                    << (selected_decoder ? selected_decoder->GetDisplayName()
                                         : "No decoder selected.");
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(state_ == STATE_INITIALIZING || state_ == STATE_REINITIALIZING_DECODER) << state_;
  if (state_ == STATE_INITIALIZING) {
    DCHECK(!init_cb_.is_null());
    DCHECK(read_cb_.is_null());
    DCHECK(reset_cb_.is_null());
  } else if (state_ == STATE_REINITIALIZING_DECODER) {
    DCHECK(decoder_);
  }

  // Destroys the decoder kept from an earlier replacement, so at most one replaced decoder is
  // alive. In the first selection there is nothing to move.
  previous_decoder_ = std::move(decoder_);
  // Starts the count anew, so the new decoder can in turn be replaced if it fails before its first
  // output.
  outputs_since_selection_ = 0;
  decoder_ = std::move(selected_decoder);
  // From here on the decrypting stream stands in for the demuxer stream in reads and config
  // queries. It stays for the life of this object, and later selections therefore run without the
  // CDM context.
  if (decrypting_demuxer_stream) {
    decrypted_stream_ = std::move(decrypting_demuxer_stream);
    stream_ = decrypted_stream_.get();
  }

  // The decoder was chosen for the config before the change; it is of no
  // use, but the next selection of this stream must not fail for it.
  if (config_change_during_fallback_) {
    config_change_during_fallback_ = false;
    decoder_.reset();
    CompleteDecoderReinitialization(false);
    return;
  }

  // Send the kept buffers to the new decoder before reading anything new.
  fallback_buffers_ = pending_buffers_;

  if (!decoder_) {
    if (state_ == STATE_INITIALIZING) {
      // Set before the callback runs, so that the owner finds this object in its final state.
      state_ = STATE_UNINITIALIZED;
      MEDIA_LOG(ERROR, media_log_) << GetStreamTypeString<StreamType>()
                                   << " decoder initialization failed";
      base::ResetAndReturn(&init_cb_).Run(false);
    } else {
      CompleteDecoderReinitialization(false);
    }
    return;
  }

  media_log_->SetBooleanProperty(GetStreamTypeString<StreamType>() + "_dds",
                                 !!decrypted_stream_);
  media_log_->SetStringProperty(GetStreamTypeString<StreamType>() + "_decoder",
                                decoder_->GetDisplayName());

  if (state_ == STATE_REINITIALIZING_DECODER) {
    CompleteDecoderReinitialization(true);
    return;
  }

  // The state has to change before init_cb_ runs: the callback may call Read at once, and Read
  // does not accept STATE_INITIALIZING.
  state_ = STATE_NORMAL;
  if (StreamTraits::NeedsBitstreamConversion(decoder_.get()))
    stream_->EnableBitstreamConverter();
  base::ResetAndReturn(&init_cb_).Run(true);
}

// ResetAndReturn empties read_cb_ before running it, so the callback can issue the next Read
// straight away. It may thereby change the queue or the state, which is why callers return right
// after this call.
template <DemuxerStream::Type StreamType>
void DecoderStream<StreamType>::SatisfyRead(Status status, const scoped_refptr<Output>& output) {
  DCHECK(!read_cb_.is_null());
  base::ResetAndReturn(&read_cb_).Run(status, output);
}

// Takes buffers fresh from the demuxer. Example: after a fallback with A and B kept, A has been
// replayed and B is still waiting when C arrives. C joins the kept buffers and the end of the
// replay queue, B is decoded now, and C waits for its turn.
template <DemuxerStream::Type StreamType>
void DecoderStream<StreamType>::Decode(const scoped_refptr<DecoderBuffer>& buffer) {
  FUNCTION_DVLOG(3);

  // Until the decoder has made an output it may still fail; keep what it got.
  if (!outputs_since_selection_)
    pending_buffers_.push_back(buffer);

  // Replayed buffers go first, so the decoder sees the demuxer's order.
  if (!fallback_buffers_.empty()) {
    fallback_buffers_.push_back(buffer);
    scoped_refptr<DecoderBuffer> temp = fallback_buffers_.front();
    fallback_buffers_.pop_front();
    DecodeInternal(temp);
  } else {
    DecodeInternal(buffer);
  }
}

// Replayed buffers come here straight from ReadFromDemuxerStream; going through Decode would add
// them to pending_buffers_ a second time. The same goes for the end-of-stream buffer that drains
// the decoder, which belongs to no replay.
template <DemuxerStream::Type StreamType>
void DecoderStream<StreamType>::DecodeInternal(const scoped_refptr<DecoderBuffer>& buffer) {
  FUNCTION_DVLOG(3);
  DCHECK(state_ == STATE_NORMAL || state_ == STATE_FLUSHING_DECODER) << state_;
  DCHECK_LT(pending_decode_requests_, GetMaxDecodeRequests());
  DCHECK(reset_cb_.is_null());
  DCHECK(buffer.get());

  traits_.OnDecode(buffer);

  // An end-of-stream buffer has no data to measure. Its size of 0 also keeps it out of the
  // statistics in OnDecodeDone.
  const int buffer_size = buffer->end_of_stream() ? 0 : buffer->data_size();

  bool tracing = false;
  TRACE_EVENT_CATEGORY_GROUP_ENABLED("media", &tracing);
  if (tracing) {
    TRACE_EVENT_ASYNC_BEGIN2(
        "media", GetTraceString<StreamType>(), this, "key frame",
        !buffer->end_of_stream() && buffer->is_key_frame(), "timestamp (ms)",
        !buffer->end_of_stream() ? buffer->timestamp().InMilliseconds() : 0);
  }

  // End-of-stream buffers and those without a known duration are left out of the average, which
  // they would distort.
  if (buffer->end_of_stream())
    eos_in_flight_ = true;
  else if (buffer->duration() != kNoTimestamp)
    duration_average_.AddSample(buffer->duration());

  // Counted before the call, so that OnDecodeDone finds a value above zero even if the decoder
  // answers from inside Decode.
  ++pending_decode_requests_;
  decoder_->Decode(buffer, base::Bind(&DecoderStream<StreamType>::OnDecodeDone,
                                      decode_weak_ptr_factory_.GetWeakPtr(), buffer_size,
                                      buffer->end_of_stream()));
}

// Settles one DecodeInternal call. The bookkeeping comes first because it must be right even if
// the result is then dropped for an earlier error or a reset. Just after those two checks does the
// status matter.
template <DemuxerStream::Type StreamType>
void DecoderStream<StreamType>::OnDecodeDone(int buffer_size,
                                             bool end_of_stream,
                                             DecodeStatus status) {
  FUNCTION_DVLOG(3) << ": " << status;
  DCHECK(state_ == STATE_NORMAL || state_ == STATE_FLUSHING_DECODER || state_ == STATE_ERROR)
      << state_;
  DCHECK_GT(pending_decode_requests_, 0);

  --pending_decode_requests_;

  TRACE_EVENT_ASYNC_END0("media", GetTraceString<StreamType>(), this);

  if (end_of_stream) {
    DCHECK(!pending_decode_requests_);
    eos_in_flight_ = false;
  }

  if (state_ == STATE_ERROR) {
    DCHECK(read_cb_.is_null());
    return;
  }

  // Drop decoding result if Reset() was called during decoding; the decoder
  // reset takes over.
  if (!reset_cb_.is_null())
    return;

  if (status == DecodeStatus::DECODE_ERROR) {
    if (!outputs_since_selection_) {
      // Nothing came out yet: another decoder may do better with the same
      // buffers.
      pending_decode_requests_ = 0;
      // Silences the failed decoder: neither its other decodes nor its late outputs arrive any
      // more. Those decodes can thus not count themselves down, which is why the counter was set
      // to zero above.
      decode_weak_ptr_factory_.InvalidateWeakPtrs();
      FUNCTION_DVLOG(1) << ": Falling back to new decoder after initial decode error.";
      // Must precede the selection, since OnDecoderSelected expects this state and OnBufferReady
      // relies on it to collect buffers that arrive in the meantime.
      state_ = STATE_REINITIALIZING_DECODER;
      SelectDecoder();
      return;
    }

    // After a first output the kept buffers are gone, so there is nothing to replay and the error
    // stands until a reset. A config change does not restart the output count, so this also
    // applies to a decoder that worked before the change.
    FUNCTION_DVLOG(1) << ": Decode error!";
    state_ = STATE_ERROR;
    MEDIA_LOG(ERROR, media_log_) << GetStreamTypeString<StreamType>() << " decode error";
    // Older outputs are discarded, so the next read reports the error at once.
    ready_outputs_.clear();
    if (!read_cb_.is_null())
      SatisfyRead(DECODE_ERROR, nullptr);
    return;
  }

  // An abort outside a reset drops the buffer but must not stall the reader:
  // go on as after a decode that produced nothing.
  if (status == DecodeStatus::OK && buffer_size > 0)
    traits_.ReportStatistics(statistics_cb_, buffer_size);

  // Decodes sent before the drain just count down here. The end-of-stream buffer is the last to
  // finish, and with the counter at 0 the decoder can take the new config.
  if (state_ == STATE_FLUSHING_DECODER) {
    if (!pending_decode_requests_)
      ReinitializeDecoder();
    return;
  }

  if (state_ == STATE_NORMAL) {
    // An aborted end-of-stream decode does not end the stream; it falls through and reading goes
    // on.
    if (end_of_stream && status == DecodeStatus::OK) {
      state_ = STATE_END_OF_STREAM;
      // If outputs are still queued, Read hands them out first and reports the end itself.
      if (ready_outputs_.empty() && !read_cb_.is_null())
        SatisfyRead(OK, StreamTraits::CreateEOSOutput());
      return;
    }

    if (CanDecodeMore())
      ReadFromDemuxerStream();
  }
}

// Handles outputs apart from the decode count, which is left to OnDecodeDone, so it does not
// matter how many outputs a buffer yields.
template <DemuxerStream::Type StreamType>
void DecoderStream<StreamType>::OnDecodeOutputReady(const scoped_refptr<Output>& output) {
  FUNCTION_DVLOG(3) << ": " << output->timestamp().InMilliseconds() << " ms";
  DCHECK(output.get());
  DCHECK(state_ == STATE_NORMAL || state_ == STATE_FLUSHING_DECODER || state_ == STATE_ERROR)
      << state_;

  if (state_ == STATE_ERROR) {
    DCHECK(read_cb_.is_null());
    return;
  }

  // Drop decoding result if Reset() was called during decoding.
  if (!reset_cb_.is_null())
    return;

  traits_.OnDecodeDone(output);

  ++outputs_since_selection_;

  // The decoder works: no need to keep its input for a fallback.
  pending_buffers_.clear();

  if (!read_cb_.is_null()) {
    // Read stores its callback just when the queue is empty, so a waiting read can take this
    // output without overtaking an older one.
    DCHECK(ready_outputs_.empty());
    SatisfyRead(OK, output);
    return;
  }

  ready_outputs_.push_back(output);

  if (previous_decoder_ && outputs_since_selection_ >= kOutputsBeforePreviousDecoderRelease)
    previous_decoder_.reset();
}

// Gets the decoder one more buffer, from the replay queue first and from the demuxer after that. A
// replayed buffer is sent alone; the next one follows when OnDecodeDone calls this again.
template <DemuxerStream::Type StreamType>
void DecoderStream<StreamType>::ReadFromDemuxerStream() {
  FUNCTION_DVLOG(3);
  DCHECK_EQ(state_, STATE_NORMAL);
  DCHECK(CanDecodeMore());
  DCHECK(reset_cb_.is_null());

  if (!fallback_buffers_.empty()) {
    scoped_refptr<DecoderBuffer> buffer = fallback_buffers_.front();
    fallback_buffers_.pop_front();
    DecodeInternal(buffer);
    return;
  }

  // One demuxer read at a time.
  if (pending_demuxer_read_)
    return;

  // Set before the call because OnBufferReady checks and clears it, possibly from inside Read.
  pending_demuxer_read_ = true;
  stream_->Read(
      base::Bind(&DecoderStream<StreamType>::OnBufferReady, weak_ptr_factory_.GetWeakPtr()));
}

// Sorts out the demuxer's answer. The error state and a running fallback are dealt with first, as
// no usable decoder is there to take the buffer; then come a config change, a waiting reset, an
// abort and finally the normal case.
template <DemuxerStream::Type StreamType>
void DecoderStream<StreamType>::OnBufferReady(DemuxerStream::Status status,
                                              const scoped_refptr<DecoderBuffer>& buffer) {
  FUNCTION_DVLOG(3) << ": " << status << ", "
                    << (buffer.get() ? buffer->AsHumanReadableString() : "NULL");

  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(pending_demuxer_read_);
  if (outputs_since_selection_) {
    DCHECK(pending_demuxer_read_ || state_ == STATE_ERROR);
  } else {
    DCHECK(state_ == STATE_ERROR || state_ == STATE_REINITIALIZING_DECODER ||
           state_ == STATE_NORMAL)
        << state_;
  }
  DCHECK_EQ(buffer.get() != nullptr, status == DemuxerStream::kOk) << status;
  pending_demuxer_read_ = false;

  if (state_ == STATE_ERROR) {
    DCHECK(read_cb_.is_null());
    // The reset waited for this answer, unless a decrypting stream's reset
    // goes on by itself (it was only started with a decoder to reset).
    if (!reset_cb_.is_null() && (!decrypted_stream_ || !decoder_))
      Reset(base::ResetAndReturn(&reset_cb_));
    return;
  }

  // A fallback selection is running: keep the buffers for the new decoder.
  if (state_ == STATE_REINITIALIZING_DECODER && !outputs_since_selection_) {
    // pending_buffers_ is what OnDecoderSelected copies for the replay, so a buffer arriving now
    // has to be added behind the older ones. After a config change or an abort the older ones must
    // not be replayed.
    if (status == DemuxerStream::kOk) {
      pending_buffers_.push_back(buffer);
    } else if (status == DemuxerStream::kConfigChanged) {
      // The selection in progress is for the old config; the flag makes OnDecoderSelected discard
      // its result.
      config_change_during_fallback_ = true;
      pending_buffers_.clear();
    } else if (status == DemuxerStream::kAborted) {
      pending_buffers_.clear();
    }
    return;
  }

  state_ = STATE_NORMAL;

  // Handled before the waiting reset, since a change must survive it. If it were lost, the decoder
  // would get buffers of the new config while still set up for the old one.
  if (status == DemuxerStream::kConfigChanged) {
    FUNCTION_DVLOG(2) << ": "
                      << "ConfigChanged";
    DCHECK(stream_->SupportsConfigChanges());

    // Buffers of the old config are never replayed.
    pending_buffers_.clear();

    if (!config_change_cb_.is_null())
      config_change_cb_.Run();

    // OnDecoderReset looks at this state to decide whether the decoder has to be re-initialised
    // before the reset completes.
    state_ = STATE_FLUSHING_DECODER;
    if (!reset_cb_.is_null()) {
      // The decoder reset re-initialises without draining.
      if (!decrypted_stream_)
        Reset(base::ResetAndReturn(&reset_cb_));
      return;
    }

    // Drain the decoder before it is re-initialised.
    DecodeInternal(DecoderBuffer::CreateEOSBuffer());
    return;
  }

  if (!reset_cb_.is_null()) {
    // The reset waited for this answer; without a decrypting stream, go on
    // with it (a decrypting stream's reset continues by itself).
    if (!decrypted_stream_)
      Reset(base::ResetAndReturn(&reset_cb_));
    return;
  }

  if (status == DemuxerStream::kAborted) {
    // Just the read ends here. The state stays STATE_NORMAL, so the next Read asks the demuxer
    // again.
    if (!read_cb_.is_null())
      SatisfyRead(DEMUXER_READ_ABORTED, nullptr);
    return;
  }

  DCHECK(status == DemuxerStream::kOk) << status;
  Decode(buffer);

  // Read more while the decoder takes more.
  if (CanDecodeMore())
    ReadFromDemuxerStream();
}

// Gives the current decoder the stream's new config. No decode may be pending: either OnDecodeDone
// has seen the drain finish, or the decoder has just been reset.
template <DemuxerStream::Type StreamType>
void DecoderStream<StreamType>::ReinitializeDecoder() {
  FUNCTION_DVLOG(2);
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, STATE_FLUSHING_DECODER);
  DCHECK_EQ(pending_decode_requests_, 0);

  state_ = STATE_REINITIALIZING_DECODER;
  traits_.InitializeDecoder(
      decoder_.get(), StreamTraits::GetDecoderConfig(stream_),
      stream_->liveness() == DemuxerStream::LIVENESS_LIVE, cdm_context_,
      base::Bind(&DecoderStream<StreamType>::OnDecoderReinitialized,
                 weak_ptr_factory_.GetWeakPtr()),
      base::Bind(&DecoderStream<StreamType>::OnDecodeOutputReady,
                 decode_weak_ptr_factory_.GetWeakPtr()));
}

// On failure the state stays as it is, because OnDecoderSelected expects a re-initialisation to be
// under way and then replaces the decoder that refused.
template <DemuxerStream::Type StreamType>
void DecoderStream<StreamType>::OnDecoderReinitialized(bool success) {
  FUNCTION_DVLOG(2);
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, STATE_REINITIALIZING_DECODER);

  // The remaining candidates may take the new config.
  if (!success) {
    SelectDecoder();
    return;
  }

  CompleteDecoderReinitialization(true);
}

// Common end of a config change and of a fallback. A waiting reset and a waiting read exclude each
// other, since Reset aborts the read and Read refuses to run during a reset. The reset completes
// even on failure; the error then shows up in the next read.
template <DemuxerStream::Type StreamType>
void DecoderStream<StreamType>::CompleteDecoderReinitialization(bool success) {
  FUNCTION_DVLOG(2);
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, STATE_REINITIALIZING_DECODER);

  state_ = success ? STATE_NORMAL : STATE_ERROR;

  if (!reset_cb_.is_null()) {
    base::ResetAndReturn(&reset_cb_).Run();
    return;
  }

  // With nobody waiting nothing is started; the next Read acts on the state set above.
  if (read_cb_.is_null())
    return;

  if (!success) {
    MEDIA_LOG(ERROR, media_log_) << GetStreamTypeString<StreamType>()
                                 << " decoder reinitialization failed";
    SatisfyRead(DECODE_ERROR, nullptr);
    return;
  }

  // Resumes work for the waiting read. After a fallback this sends the first of the kept buffers,
  // otherwise it asks the demuxer.
  ReadFromDemuxerStream();
}

// Reached from Reset directly or when the decrypting stream has finished its own reset. Decodes
// that end from now on are dropped by OnDecodeDone, as reset_cb_ is still set.
template <DemuxerStream::Type StreamType>
void DecoderStream<StreamType>::ResetDecoder() {
  FUNCTION_DVLOG(2);
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(state_ == STATE_NORMAL || state_ == STATE_FLUSHING_DECODER || state_ == STATE_ERROR ||
         state_ == STATE_END_OF_STREAM)
      << state_;
  DCHECK(!reset_cb_.is_null());

  decoder_->Reset(
      base::Bind(&DecoderStream<StreamType>::OnDecoderReset, weak_ptr_factory_.GetWeakPtr()));
}

// Last step of a reset, unless the config has changed; in that case
// CompleteDecoderReinitialization runs the closure.
template <DemuxerStream::Type StreamType>
void DecoderStream<StreamType>::OnDecoderReset() {
  FUNCTION_DVLOG(2);
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(state_ == STATE_NORMAL || state_ == STATE_FLUSHING_DECODER || state_ == STATE_ERROR ||
         state_ == STATE_END_OF_STREAM)
      << state_;
  // No pending read during resetting.
  DCHECK(read_cb_.is_null());
  DCHECK(!reset_cb_.is_null());

  // The first read after a reset goes to the demuxer stream.
  fallback_buffers_.clear();
  // Buffers from before the reset must not reach a decoder through a later fallback either.
  pending_buffers_.clear();

  // An error or the end of the stream is cleared here, so reading can start again. The state is
  // set before the closure runs because that may call Read.
  if (state_ != STATE_FLUSHING_DECODER) {
    state_ = STATE_NORMAL;
    base::ResetAndReturn(&reset_cb_).Run();
    return;
  }

  // The config changed during the reset: re-initialise before it completes.
  ReinitializeDecoder();
}

// The member definitions live in this .cc file, so other files can link just against the stream
// types instantiated here. These lines follow the specialisations, which must be declared before
// they are needed.
template class DecoderStream<DemuxerStream::VIDEO>;
template class DecoderStream<DemuxerStream::AUDIO>;

}  // namespace media
