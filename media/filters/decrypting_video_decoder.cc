/*
 * Supplies the video-specific steps of a decoder whose state machine lives in
 * DecryptingDecoderBase. Initialize() stores the callbacks and config, then the base calls back
 * into InitializeDecryptorDecoder(). For a pending buffer, DecodePendingBuffer() sends it to the
 * decryptor, and DeliverFrame() passes the answer to the base's HandleDecodeAnswer() with a
 * closure that outputs the frame.
 */
#include "media/filters/decrypting_video_decoder.h"

#include "base/bind.h"
#include "base/logging.h"
#include "base/trace_event/trace_event.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/decoder_buffer.h"
#include "media/base/video_frame.h"
#include "media/base/video_frame_metadata.h"

namespace media {

namespace {
// Shared by the begin and end events, which are paired by category, name and id. Trace macros may
// keep only the pointer, so the string needs static lifetime.
const char kTraceName[] = "DecryptingVideoDecoder::DecodePendingBuffer";
}  // namespace

DecryptingVideoDecoder::DecryptingVideoDecoder(
    const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
    const scoped_refptr<MediaLog>& media_log,
    const base::Closure& waiting_for_decryption_key_cb)
    : DecryptingDecoderBase(task_runner,
                            media_log,
                            waiting_for_decryption_key_cb,
                            Decryptor::kVideo,
                            kError,
                            MediaLog::MEDIALOG_INFO),
      trace_id_(0),
      weak_factory_(this) {}

std::string DecryptingVideoDecoder::GetDisplayName() const {
  return "DecryptingVideoDecoder";
}

void DecryptingVideoDecoder::Initialize(const VideoDecoderConfig& config,
                                        bool /* low_delay */,
                                        CdmContext* cdm_context,
                                        const InitCB& init_cb,
                                        const OutputCB& output_cb) {
  DVLOG(2) << "Initialize: " << config.AsHumanReadableString();
  DCHECK(task_runner_->BelongsToCurrentThread());
  // A decode in flight or waiting for a key rules out re-initialization.
  DCHECK(state_ == kUninitialized || state_ == kIdle || state_ == kDecodeFinished ||
         state_ == kError)
      << state_;
  DCHECK(decode_cb_.is_null());
  DCHECK(reset_cb_.is_null());
  DCHECK(config.IsValidConfig());
  // Unlike the DCHECKs above, this also holds in release builds.
  CHECK(cdm_context);

  StoreCallbacks(init_cb, output_cb, weak_factory_.GetWeakPtr());
  // Must be set before InitializeWithDecryptor(), since InitializeDecryptorDecoder() reads it.
  config_ = config;
  InitializeWithDecryptor(cdm_context);
}

void DecryptingVideoDecoder::InitializeDecryptorDecoder(const Decryptor::DecoderInitCB& done) {
  decryptor_->InitializeVideoDecoder(config_, done);
}

void DecryptingVideoDecoder::DecodePendingBuffer() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(state_, kPendingDecode) << state_;

  bool tracing = false;
  TRACE_EVENT_CATEGORY_GROUP_ENABLED("media", &tracing);
  if (tracing) {
    ++trace_id_;
    TRACE_EVENT_ASYNC_BEGIN0("media", kTraceName, trace_id_);
  }

  // An end-of-stream buffer has no data size to ask for, so it is traced as 0.
  const int buffer_size =
      pending_buffer_to_decode_->end_of_stream() ? 0 : pending_buffer_to_decode_->data_size();

  // The answer is posted to this thread even if the decryptor replies synchronously, and the weak
  // pointer drops it once invalidated.
  decryptor_->DecryptAndDecodeVideo(
      pending_buffer_to_decode_,
      BindToCurrentLoop(
          base::Bind(&DecryptingVideoDecoder::DeliverFrame, weak_this_, buffer_size)));
}

void DecryptingVideoDecoder::DeliverFrame(int buffer_size,
                                          Decryptor::Status status,
                                          const scoped_refptr<VideoFrame>& frame) {
  DVLOG(3) << "DeliverFrame() - status: " << status;
  TRACE_EVENT_ASYNC_END2("media", kTraceName, trace_id_, "buffer_size", buffer_size, "status",
                         static_cast<int>(status));
  const bool has_frame = frame.get() != nullptr;
  // A null frame gives false, false; an end-of-stream frame gives true, false; a picture gives
  // true, true. The closure captures frame by reference, so it is valid only during this call.
  HandleDecodeAnswer(status, has_frame,
                     has_frame && !frame->metadata()->IsTrue(VideoFrameMetadata::END_OF_STREAM),
                     [&] { output_cb_.Run(frame); });
}

DecryptingVideoDecoder::~DecryptingVideoDecoder() {}

}  // namespace media
