/*
 * Runs one decoder selection as a chain of asynchronous steps, each completion callback choosing
 * the next. SelectDecoder() stores the request; with a CdmContext the chain goes through a
 * decrypting decoder and then a decrypting stream before reaching the decoder list, and without
 * one it goes straight to the list. InitializeDecoder() and DecoderInitDone() then loop over the
 * list until a candidate initialises or none is left. The pending request lives in
 * select_decoder_cb_, which is non-null exactly while a selection is running and is cleared as the
 * answer is sent. All steps run on the task runner's thread.
 */
#include "media/filters/decoder_selector.h"

#include <utility>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/logging.h"
#include "base/single_thread_task_runner.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/cdm_context.h"
#include "media/filters/decrypting_audio_decoder.h"
#include "media/filters/decrypting_demuxer_stream.h"
#include "media/filters/decrypting_video_decoder.h"

namespace media {

// Only audio and video streams can be checked. For the other types the result is false where
// NOTREACHED() does not stop the process.
bool HasValidStreamConfig(DemuxerStream* stream) {
  switch (stream->type()) {
    case DemuxerStream::AUDIO:
      return stream->audio_decoder_config().IsValidConfig();
    case DemuxerStream::VIDEO:
      return stream->video_decoder_config().IsValidConfig();
    case DemuxerStream::UNKNOWN:
    case DemuxerStream::TEXT:
      NOTREACHED();
  }
  return false;
}

template <DemuxerStream::Type StreamType>
DecoderSelector<StreamType>::DecoderSelector(
    const scoped_refptr<base::SingleThreadTaskRunner>& message_loop,
    ScopedVector<Decoder> decoders,
    const scoped_refptr<MediaLog>& media_log)
    : task_runner_(message_loop),
      decoders_(std::move(decoders)),
      media_log_(media_log),
      traits_(nullptr),
      input_stream_(nullptr),
      cdm_context_(nullptr),
      weak_ptr_factory_(this) {}

template <DemuxerStream::Type StreamType>
DecoderSelector<StreamType>::~DecoderSelector() {
  DVLOG(2) << "~DecoderSelector";
  DCHECK(task_runner_->BelongsToCurrentThread());

  // A callback still set here means a step is outstanding. Its late result is dropped through the
  // weak pointer, so the client would otherwise never hear back.
  if (!select_decoder_cb_.is_null())
    ReturnNullDecoder();

  decoder_.reset();
  decrypted_stream_.reset();
}

template <DemuxerStream::Type StreamType>
void DecoderSelector<StreamType>::SelectDecoder(
    StreamTraits* traits,
    DemuxerStream* stream,
    CdmContext* cdm_context,
    const SelectDecoderCB& select_decoder_cb,
    const typename Decoder::OutputCB& output_cb,
    const base::Closure& waiting_for_decryption_key_cb) {
  DVLOG(2) << "SelectDecoder";
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(traits);
  DCHECK(stream);
  DCHECK(select_decoder_cb_.is_null());

  cdm_context_ = cdm_context;
  waiting_for_decryption_key_cb_ = waiting_for_decryption_key_cb;

  // Make sure |select_decoder_cb| runs on a different execution stack.
  select_decoder_cb_ = BindToCurrentLoop(select_decoder_cb);

  // This comes after select_decoder_cb_ is set, because ReturnNullDecoder() runs that callback.
  if (!HasValidStreamConfig(stream)) {
    DLOG(ERROR) << "Invalid stream config.";
    ReturnNullDecoder();
    return;
  }

  traits_ = traits;
  input_stream_ = stream;
  output_cb_ = output_cb;

  // The presence of a CdmContext decides the path, not whether the config is encrypted, so clear
  // streams take it too.
  if (cdm_context_) {
    InitializeDecryptingDecoder();
    return;
  }

  config_ = StreamTraits::GetDecoderConfig(input_stream_);
  DCHECK(!config_.is_encrypted());
  InitializeDecoder();
}

template <DemuxerStream::Type StreamType>
bool DecoderSelector<StreamType>::LowDelay() const {
  return input_stream_->liveness() == DemuxerStream::LIVENESS_LIVE;
}

template <DemuxerStream::Type StreamType>
void DecoderSelector<StreamType>::InitializeDecryptingDecoder() {
  DVLOG(2) << "InitializeDecryptingDecoder";
  decoder_.reset(new typename StreamTraits::DecryptingDecoderType(task_runner_, media_log_,
                                                                  waiting_for_decryption_key_cb_));

  // The decoder gets the callback through a weak pointer, so finishing after this selector is gone
  // does nothing.
  traits_->InitializeDecoder(
      decoder_.get(), StreamTraits::GetDecoderConfig(input_stream_), LowDelay(), cdm_context_,
      base::Bind(&DecoderSelector<StreamType>::DecryptingDecoderInitDone,
                 weak_ptr_factory_.GetWeakPtr()),
      output_cb_);
}

template <DemuxerStream::Type StreamType>
void DecoderSelector<StreamType>::DecryptingDecoderInitDone(bool success) {
  DVLOG(2) << "DecryptingDecoderInitDone: success=" << success;
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (success) {
    DVLOG(1) << "DecryptingDecoderInitDone: " << decoder_->GetDisplayName() << " selected.";
    // ResetAndReturn() empties the member before the callback runs, which lets a new selection
    // pass the null check in SelectDecoder().
    base::ResetAndReturn(&select_decoder_cb_)
        .Run(std::move(decoder_), std::unique_ptr<DecryptingDemuxerStream>());
    return;
  }

  // InitializeDecoder() requires decoder_ to be empty when the chain reaches it.
  decoder_.reset();

  InitializeDecryptingDemuxerStream();
}

template <DemuxerStream::Type StreamType>
void DecoderSelector<StreamType>::InitializeDecryptingDemuxerStream() {
  decrypted_stream_.reset(
      new DecryptingDemuxerStream(task_runner_, media_log_, waiting_for_decryption_key_cb_));

  decrypted_stream_->Initialize(
      input_stream_, cdm_context_,
      base::Bind(&DecoderSelector<StreamType>::DecryptingDemuxerStreamInitDone,
                 weak_ptr_factory_.GetWeakPtr()));
}

template <DemuxerStream::Type StreamType>
void DecoderSelector<StreamType>::DecryptingDemuxerStreamInitDone(PipelineStatus status) {
  DVLOG(2) << "DecryptingDemuxerStreamInitDone: status="
           << MediaLog::PipelineStatusToString(status);
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(cdm_context_);

  if (status != PIPELINE_OK) {
    // Nothing here can decrypt: leave decryption to the listed decoders,
    // which get the CDM context. A clear stream stays clear.
    decrypted_stream_.reset();
    // input_stream_ is still the caller's stream, so this config may be encrypted, unlike in the
    // branch below.
    config_ = StreamTraits::GetDecoderConfig(input_stream_);
  } else {
    // From here the config and LowDelay() are read from the decrypting stream. The pointer is
    // borrowed; decrypted_stream_ keeps ownership until the answer hands it over.
    input_stream_ = decrypted_stream_.get();
    config_ = StreamTraits::GetDecoderConfig(input_stream_);
    DCHECK(!config_.is_encrypted());
  }

  InitializeDecoder();
}

// Tries one candidate per call, in list order. With three decoders where the first fails and the
// second succeeds, two calls are made and the third stays in decoders_ for a later selection.
template <DemuxerStream::Type StreamType>
void DecoderSelector<StreamType>::InitializeDecoder() {
  DVLOG(2) << "InitializeDecoder";
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(!decoder_);

  if (decoders_.empty()) {
    ReturnNullDecoder();
    return;
  }

  decoder_.reset(decoders_.front());
  // weak_erase() drops the entry without deleting it. decoder_ already owns the object, so a plain
  // erase() would destroy it twice.
  decoders_.weak_erase(decoders_.begin());

  traits_->InitializeDecoder(
      decoder_.get(), config_, LowDelay(), cdm_context_,
      base::Bind(&DecoderSelector<StreamType>::DecoderInitDone, weak_ptr_factory_.GetWeakPtr()),
      output_cb_);
}

template <DemuxerStream::Type StreamType>
void DecoderSelector<StreamType>::DecoderInitDone(bool success) {
  DVLOG(2) << "DecoderInitDone: success=" << success;
  DCHECK(task_runner_->BelongsToCurrentThread());

  if (!success) {
    decoder_.reset();
    InitializeDecoder();
    return;
  }

  DVLOG(1) << "DecoderInitDone: " << decoder_->GetDisplayName()
           << " selected. DecryptingDemuxerStream " << (decrypted_stream_ ? "also" : "not")
           << " selected.";
  base::ResetAndReturn(&select_decoder_cb_).Run(std::move(decoder_), std::move(decrypted_stream_));
}

template <DemuxerStream::Type StreamType>
void DecoderSelector<StreamType>::ReturnNullDecoder() {
  DVLOG(1) << "ReturnNullDecoder: No decoder selected.";
  DCHECK(task_runner_->BelongsToCurrentThread());
  base::ResetAndReturn(&select_decoder_cb_)
      .Run(std::unique_ptr<Decoder>(), std::unique_ptr<DecryptingDemuxerStream>());
}

// The member definitions are in this source file, so other files can link only against the
// instantiations listed here.
template class DecoderSelector<DemuxerStream::AUDIO>;
template class DecoderSelector<DemuxerStream::VIDEO>;

}  // namespace media
