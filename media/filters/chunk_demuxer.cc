/*
 * Takes encoded bytes appended per source id and serves them as demuxer streams to a media
 * pipeline. Bytes go through AppendData() to the source's parser and frame processor, which buffer
 * frames in a ChunkDemuxerStream; a decoder pulls them out with Read(). ChunkDemuxer holds the
 * state machine, the duration and the one pending seek callback, and each stream holds its own
 * state and one pending read. Sources are added before initialization ends, and the demuxer
 * becomes INITIALIZED once every pending source has reported its init parameters. The demuxer's
 * lock is taken before a stream's lock, so a stream must not call the demuxer while holding its
 * own.
 */
#include "media/filters/chunk_demuxer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/audio_codecs.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/media_tracks.h"
#include "media/base/mime_util.h"
#include "media/base/stream_parser_buffer.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_codecs.h"
#include "media/base/video_decoder_config.h"
#include "media/filters/frame_processor.h"
#include "media/filters/stream_parser_factory.h"

namespace media {


// stream_ stays null here and is created by the first Update*Config() call. Methods such as Seek()
// and Append() use it unchecked, so a config has to arrive before them.
ChunkDemuxerStream::ChunkDemuxerStream(Type type, MediaTrack::Id media_track_id)
    : type_(type),
      liveness_(DemuxerStream::LIVENESS_UNKNOWN),
      media_track_id_(std::move(media_track_id)),
      state_(UNINITIALIZED),
      supports_partial_append_window_trimming_(false),
      enabled_(true) {}

ChunkDemuxerStream::~ChunkDemuxerStream() = default;

// Leaves the initial or aborting state so that reads deliver frames. It follows Seek(), which
// accepts only those two states, and comes before the first Read(), which rejects UNINITIALIZED.
void ChunkDemuxerStream::StartReturningData() {
  DVLOG(1) << "ChunkDemuxerStream::StartReturningData()";
  base::AutoLock auto_lock(lock_);
  DCHECK(read_cb_.is_null());
  ChangeState_Locked(RETURNING_DATA_FOR_READS);
}

// Answers the waiting read, if there is one, with kAborted and a null buffer. The new state makes
// later reads end the same way until StartReturningData() is called.
void ChunkDemuxerStream::AbortReads() {
  DVLOG(1) << "ChunkDemuxerStream::AbortReads()";
  base::AutoLock auto_lock(lock_);
  ChangeState_Locked(RETURNING_ABORT_FOR_READS);
  if (!read_cb_.is_null())
    base::ResetAndReturn(&read_cb_).Run(kAborted, nullptr);
}

// Lets the demuxer wake a read after a change that no Append() announced, such as end of stream
// being marked. Without a waiting read it does nothing, which the _Locked variant would not
// tolerate.
void ChunkDemuxerStream::CompletePendingReadIfPossible() {
  base::AutoLock auto_lock(lock_);
  if (read_cb_.is_null())
    return;
  CompletePendingReadIfPossible_Locked();
}

// The state changes under the same lock that Read() takes, so a read arriving afterwards also gets
// an end of stream buffer and none is left waiting.
void ChunkDemuxerStream::Shutdown() {
  DVLOG(1) << "ChunkDemuxerStream::Shutdown()";
  base::AutoLock auto_lock(lock_);
  ChangeState_Locked(SHUTDOWN);

  // Pending reads end with end of stream.
  if (!read_cb_.is_null())
    base::ResetAndReturn(&read_cb_).Run(DemuxerStream::kOk, StreamParserBuffer::CreateEOSBuffer());
}

bool ChunkDemuxerStream::IsSeekWaitingForData() const {
  base::AutoLock auto_lock(lock_);
  // Text tracks never hold up a seek.
  DCHECK_NE(type_, DemuxerStream::TEXT);
  return stream_->IsSeekPending();
}

// Only moves the position in the buffer. No read may be pending, so during playback AbortReads()
// comes first, and StartReturningData() has to follow before frames flow again.
void ChunkDemuxerStream::Seek(base::TimeDelta time) {
  DVLOG(1) << "ChunkDemuxerStream::Seek(" << time.InSecondsF() << ")";
  base::AutoLock auto_lock(lock_);
  DCHECK(read_cb_.is_null());
  DCHECK(state_ == UNINITIALIZED || state_ == RETURNING_ABORT_FOR_READS) << state_;
  stream_->Seek(time);
}

// Returns false both for an empty queue and for frames the buffer refuses, so callers should not
// pass an empty queue when false means failure to them.
bool ChunkDemuxerStream::Append(const StreamParser::BufferQueue& buffers) {
  if (buffers.empty())
    return false;

  base::AutoLock auto_lock(lock_);
  DCHECK_NE(state_, SHUTDOWN);
  if (!stream_->Append(buffers)) {
    DVLOG(1) << "ChunkDemuxerStream::Append() : stream append failed";
    return false;
  }

  // A read that found no frame earlier is still parked in read_cb_. The new frames may satisfy it;
  // if they do not, for example because they lie elsewhere on the timeline, it stays parked.
  if (!read_cb_.is_null())
    CompletePendingReadIfPossible_Locked();

  return true;
}

void ChunkDemuxerStream::Remove(base::TimeDelta start,
                                base::TimeDelta end,
                                base::TimeDelta duration) {
  base::AutoLock auto_lock(lock_);
  stream_->Remove(start, end, duration);
}

bool ChunkDemuxerStream::EvictCodedFrames(DecodeTimestamp media_time, size_t newDataSize) {
  base::AutoLock auto_lock(lock_);
  return stream_->GarbageCollectIfNeeded(media_time, newDataSize);
}

void ChunkDemuxerStream::OnSetDuration(base::TimeDelta duration) {
  base::AutoLock auto_lock(lock_);
  stream_->OnSetDuration(duration);
}

// Clips the buffered ranges to the duration. With [0, 10) and [12, 20) buffered and a duration of
// 15, the window [0, 15) leaves [0, 10) and [12, 15).
Ranges<base::TimeDelta> ChunkDemuxerStream::GetBufferedRanges(base::TimeDelta duration) const {
  base::AutoLock auto_lock(lock_);

  if (type_ == TEXT) {
    // Text is buffered everywhere once there is a duration; before that
    // there is nothing to cover.
    Ranges<base::TimeDelta> text_range;
    if (duration != kNoTimestamp && duration > base::TimeDelta())
      text_range.Add(base::TimeDelta(), duration);
    return text_range;
  }

  Ranges<base::TimeDelta> range = stream_->GetBufferedTime();
  // start(0) below would be out of range on an empty set, so this return has to come first.
  if (range.size() == 0u)
    return range;

  // Nothing lies before a duration at or ahead of the first range start
  // (also while the duration is still unknown).
  if (duration == kNoTimestamp || !(range.start(0) < duration))
    return Ranges<base::TimeDelta>();

  // Never past the duration.
  Ranges<base::TimeDelta> valid_time_range;
  valid_time_range.Add(range.start(0), duration);
  return range.IntersectionWith(valid_time_range);
}

base::TimeDelta ChunkDemuxerStream::GetBufferedDuration() const {
  return stream_->GetBufferedDuration();
}

size_t ChunkDemuxerStream::GetBufferedSize() const {
  return stream_->GetBufferedSize();
}

void ChunkDemuxerStream::OnStartOfCodedFrameGroup(DecodeTimestamp start_timestamp) {
  DVLOG(2) << "ChunkDemuxerStream::OnStartOfCodedFrameGroup(" << start_timestamp.InSecondsF()
           << ")";
  base::AutoLock auto_lock(lock_);
  stream_->OnStartOfCodedFrameGroup(start_timestamp);
}

// The first config creates the buffer and always succeeds. Later ones are put to the existing
// buffer, which may refuse them, so the caller must check the result.
bool ChunkDemuxerStream::UpdateAudioConfig(const AudioDecoderConfig& config,
                                           const scoped_refptr<MediaLog>& media_log) {
  DCHECK(config.IsValidConfig());
  DCHECK_EQ(type_, AUDIO);
  base::AutoLock auto_lock(lock_);
  if (!stream_) {
    DCHECK_EQ(state_, UNINITIALIZED);

    // Codecs whose decoders honour front and back discard padding.
    supports_partial_append_window_trimming_ = config.codec() == kCodecAAC ||
                                               config.codec() == kCodecMP3 ||
                                               config.codec() == kCodecVorbis;

    // The trimming flag above is set only along with this creation. A later config that the buffer
    // accepts does not recompute it.
    stream_ = std::make_unique<SourceBufferStream>(config, media_log);
    return true;
  }

  return stream_->UpdateAudioConfig(config);
}

bool ChunkDemuxerStream::UpdateVideoConfig(const VideoDecoderConfig& config,
                                           const scoped_refptr<MediaLog>& media_log) {
  DCHECK(config.IsValidConfig());
  DCHECK_EQ(type_, VIDEO);
  base::AutoLock auto_lock(lock_);

  if (!stream_) {
    DCHECK_EQ(state_, UNINITIALIZED);
    stream_ = std::make_unique<SourceBufferStream>(config, media_log);
    return true;
  }

  return stream_->UpdateVideoConfig(config);
}

// Text takes exactly one config: a second call fails the DCHECK on stream_, where audio and video
// would update the existing buffer.
void ChunkDemuxerStream::UpdateTextConfig(const TextTrackConfig& config,
                                          const scoped_refptr<MediaLog>& media_log) {
  DCHECK_EQ(type_, TEXT);
  base::AutoLock auto_lock(lock_);
  DCHECK(!stream_);
  DCHECK_EQ(state_, UNINITIALIZED);
  stream_ = std::make_unique<SourceBufferStream>(config, media_log);
}

void ChunkDemuxerStream::MarkEndOfStream() {
  base::AutoLock auto_lock(lock_);
  stream_->MarkEndOfStream();
}

void ChunkDemuxerStream::UnmarkEndOfStream() {
  base::AutoLock auto_lock(lock_);
  stream_->UnmarkEndOfStream();
}

// Allows one outstanding read at a time. The callback is stored first and then completed at once
// if a frame, a config change, an abort or end of stream is at hand; otherwise it waits in
// read_cb_.
void ChunkDemuxerStream::Read(const ReadCB& read_cb) {
  base::AutoLock auto_lock(lock_);
  DCHECK_NE(state_, UNINITIALIZED);
  DCHECK(read_cb_.is_null());

  // The wrapper posts the callback to the reader's own thread. That lets the code below run it
  // while holding lock_, since the reader cannot re-enter the stream from inside the call.
  read_cb_ = BindToCurrentLoop(read_cb);

  // A disabled stream ends at once instead of waiting, so a reader is never held up by a track
  // that is switched off. The buffer's position is left alone.
  if (!enabled_) {
    DVLOG(1) << "Read from disabled stream, returning EOS";
    base::ResetAndReturn(&read_cb_).Run(kOk, StreamParserBuffer::CreateEOSBuffer());
    return;
  }

  CompletePendingReadIfPossible_Locked();
}

DemuxerStream::Type ChunkDemuxerStream::type() const {
  return type_;
}

DemuxerStream::Liveness ChunkDemuxerStream::liveness() const {
  base::AutoLock auto_lock(lock_);
  return liveness_;
}

AudioDecoderConfig ChunkDemuxerStream::audio_decoder_config() {
  CHECK_EQ(type_, AUDIO);
  base::AutoLock auto_lock(lock_);
  return stream_->GetCurrentAudioDecoderConfig();
}

VideoDecoderConfig ChunkDemuxerStream::video_decoder_config() {
  CHECK_EQ(type_, VIDEO);
  base::AutoLock auto_lock(lock_);
  return stream_->GetCurrentVideoDecoderConfig();
}

bool ChunkDemuxerStream::SupportsConfigChanges() {
  return true;
}

VideoRotation ChunkDemuxerStream::video_rotation() {
  return VIDEO_ROTATION_0;
}

bool ChunkDemuxerStream::enabled() const {
  base::AutoLock auto_lock(lock_);
  return enabled_;
}

// Disabling ends a waiting read with end of stream. Enabling seeks the buffer to the given time,
// because the position went stale while the track was off.
void ChunkDemuxerStream::set_enabled(bool enabled, base::TimeDelta timestamp) {
  base::AutoLock auto_lock(lock_);

  // Without this return, enabling a stream that already plays would seek it again and notify the
  // listener of a change that did not happen.
  if (enabled == enabled_)
    return;

  enabled_ = enabled;
  if (enabled) {
    DCHECK(stream_);
    stream_->Seek(timestamp);
  } else if (!read_cb_.is_null()) {
    DVLOG(1) << "Read from disabled stream, returning EOS";
    base::ResetAndReturn(&read_cb_).Run(kOk, StreamParserBuffer::CreateEOSBuffer());
  }
  if (!stream_status_change_cb_.is_null())
    stream_status_change_cb_.Run(this, enabled_, timestamp);
}

void ChunkDemuxerStream::SetStreamStatusChangeCB(const StreamStatusChangeCB& cb) {
  DCHECK(!cb.is_null());
  // Bound to the registering thread, so set_enabled() only posts the notification and can do so
  // with lock_ held.
  stream_status_change_cb_ = BindToCurrentLoop(cb);
}

TextTrackConfig ChunkDemuxerStream::text_track_config() {
  CHECK_EQ(type_, TEXT);
  base::AutoLock auto_lock(lock_);
  return stream_->GetCurrentTextTrackConfig();
}

void ChunkDemuxerStream::SetStreamMemoryLimit(size_t memory_limit) {
  stream_->set_memory_limit(memory_limit);
}

void ChunkDemuxerStream::SetLiveness(Liveness liveness) {
  base::AutoLock auto_lock(lock_);
  liveness_ = liveness;
}

// Checks no transition: any state may follow any other. The callers' DCHECKs and the order in
// which the demuxer calls them keep the sequence valid.
void ChunkDemuxerStream::ChangeState_Locked(State state) {
  lock_.AssertAcquired();
  DVLOG(1) << "ChunkDemuxerStream::ChangeState_Locked() : type " << type_ << " - " << state_
           << " -> " << state;
  state_ = state;
}

// Answers the pending read according to state_. Every path except a missing frame ends at the
// bottom, where the callback is cleared and run; a missing frame returns early and keeps read_cb_
// for the next Append(), abort, disable or shutdown.
void ChunkDemuxerStream::CompletePendingReadIfPossible_Locked() {
  lock_.AssertAcquired();
  DCHECK(!read_cb_.is_null());

  DemuxerStream::Status status = DemuxerStream::kAborted;
  scoped_refptr<StreamParserBuffer> buffer;

  switch (state_) {
    // Read() refuses this state, and nothing else stores a callback, so no read can be pending
    // here.
    case UNINITIALIZED:
      NOTREACHED();
      return;
    case RETURNING_DATA_FOR_READS:
      switch (stream_->GetNextBuffer(&buffer)) {
        case SourceBufferStream::kSuccess:
          status = DemuxerStream::kOk;
          DVLOG(2) << __func__ << ": returning kOk, type " << type_ << ", dts "
                   << buffer->GetDecodeTimestamp().InSecondsF() << ", pts "
                   << buffer->timestamp().InSecondsF() << ", dur "
                   << buffer->duration().InSecondsF() << ", key " << buffer->is_key_frame();
          break;
        case SourceBufferStream::kNeedBuffer:
          // The read waits for an append.
          return;
        case SourceBufferStream::kEndOfStream:
          status = DemuxerStream::kOk;
          buffer = StreamParserBuffer::CreateEOSBuffer();
          DVLOG(2) << __func__ << ": returning kOk with EOS buffer, type " << type_;
          break;
        // The reader gets no frame with this status. It fetches the new config from the matching
        // config getter and then reads again.
        case SourceBufferStream::kConfigChange:
          status = kConfigChanged;
          buffer = nullptr;
          DVLOG(2) << __func__ << ": returning kConfigChange, type " << type_;
          break;
      }
      break;
    case RETURNING_ABORT_FOR_READS:
      // Null buffers with kAborted, until a seek restarts the stream.
      status = DemuxerStream::kAborted;
      buffer = nullptr;
      DVLOG(2) << __func__ << ": returning kAborted, type " << type_;
      break;
    case SHUTDOWN:
      status = DemuxerStream::kOk;
      buffer = StreamParserBuffer::CreateEOSBuffer();
      DVLOG(2) << __func__ << ": returning kOk with EOS buffer, type " << type_;
      break;
  }

  // ResetAndReturn() empties read_cb_ before the call, so each read is answered once and the next
  // Read() passes its null check.
  base::ResetAndReturn(&read_cb_).Run(status, buffer);
}

ChunkDemuxer::ReentrancyCheckedLock::ReentrancyCheckedLock() : owner_(base::kInvalidThreadId) {}

// The check has to precede the acquire: a thread that already owns the lock would otherwise block
// on itself, and the mistake would show as a hang instead of a crash with a message.
void ChunkDemuxer::ReentrancyCheckedLock::Acquire() {
  // A callback run under the lock called back into the demuxer.
  CHECK_NE(owner_.load(std::memory_order_relaxed), base::PlatformThread::CurrentId())
      << "ChunkDemuxer called back from a callback run under its lock";
  lock_.Acquire();
  // Relaxed order is enough because a thread only looks for its own id, which it alone stores. A
  // stale value from another thread can never equal it.
  owner_.store(base::PlatformThread::CurrentId(), std::memory_order_relaxed);
}

void ChunkDemuxer::ReentrancyCheckedLock::Release() {
  // Cleared while the lock is still held. After the release another thread could already have
  // stored its id, and this write would wipe it out.
  owner_.store(base::kInvalidThreadId, std::memory_order_relaxed);
  lock_.Release();
}

// user_specified_duration_ uses -1 for "none", as valid values are 0 or more, and duration_ starts
// as kNoTimestamp, which GetDuration() reports as NaN.
ChunkDemuxer::ChunkDemuxer(
    const base::Closure& open_cb,
    const StreamParser::EncryptedMediaInitDataCB& encrypted_media_init_data_cb,
    const scoped_refptr<MediaLog>& media_log)
    : state_(WAITING_FOR_INIT),
      cancel_next_seek_(false),
      host_(nullptr),
      open_cb_(open_cb),
      encrypted_media_init_data_cb_(encrypted_media_init_data_cb),
      enable_text_(false),
      media_log_(media_log),
      duration_(kNoTimestamp),
      user_specified_duration_(-1),
      detected_audio_track_count_(0),
      detected_video_track_count_(0),
      detected_text_track_count_(0) {
  DCHECK(!open_cb_.is_null());
  DCHECK(!encrypted_media_init_data_cb_.is_null());
}

ChunkDemuxer::~ChunkDemuxer() {
  DCHECK_NE(state_, INITIALIZED);
  // Sources shut their streams down, so they go before the streams.
  source_state_map_.clear();
}

std::string ChunkDemuxer::GetDisplayName() const {
  return "ChunkDemuxer";
}

// Moves to INITIALIZING and announces through open_cb_ that sources can be fed. The result arrives
// later through init_cb_, from OnSourceInitDone() on success or ReportError_Locked() on failure.
void ChunkDemuxer::Initialize(DemuxerHost* host,
                              const PipelineStatusCB& init_cb,
                              bool enable_text_tracks) {
  DVLOG(1) << "Init()";

  AutoLock auto_lock(lock_);
  if (state_ == SHUTDOWN) {
    // Posted, so the callback runs after Initialize() returns.
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        FROM_HERE, base::Bind(init_cb, DEMUXER_ERROR_COULD_NOT_OPEN));
    return;
  }
  DCHECK_EQ(state_, WAITING_FOR_INIT);
  // host_ is null until this assignment. SetDuration() and UpdateDuration() call it without a
  // check, so neither may run earlier.
  host_ = host;
  // Run directly later, so no error reported after initialization can
  // overtake it.
  init_cb_ = init_cb;
  // Read by AddIdInternal() when it sets up a source, so the flag has no effect on a source that
  // is already there.
  enable_text_ = enable_text_tracks;

  ChangeState_Locked(INITIALIZING);

  // Runs directly with lock_ held. A callback that calls a locking method of the demuxer from
  // inside itself hits the CHECK in ReentrancyCheckedLock, so it has to post such work.
  base::ResetAndReturn(&open_cb_).Run();
}

void ChunkDemuxer::Stop() {
  DVLOG(1) << "Stop()";
  Shutdown();
}

// Moves every source to the new time and answers at once if the data is already buffered.
// Otherwise seek_cb_ stays set and is run later by whichever comes first: AppendData(),
// ResetParserState(), MarkEndOfStream(), CancelPendingSeek(), Shutdown() or ReportError_Locked().
void ChunkDemuxer::Seek(base::TimeDelta time, const PipelineStatusCB& cb) {
  DVLOG(1) << "Seek(" << time.InSecondsF() << ")";
  DCHECK(time >= base::TimeDelta());

  AutoLock auto_lock(lock_);
  DCHECK(seek_cb_.is_null());

  // Bound to the caller's thread, so every later Run() under lock_ only posts a task, and a caller
  // may start new work from the callback.
  seek_cb_ = BindToCurrentLoop(cb);
  if (state_ != INITIALIZED && state_ != ENDED) {
    base::ResetAndReturn(&seek_cb_).Run(PIPELINE_ERROR_INVALID_STATE);
    return;
  }

  if (cancel_next_seek_) {
    // The cancelling call already aborted the reads and moved the streams.
    cancel_next_seek_ = false;
    base::ResetAndReturn(&seek_cb_).Run(PIPELINE_OK);
    return;
  }

  // All sources are moved before any returns data. A stream refuses Seek() while it is returning
  // data, and this order also keeps frames of the old position from being read.
  for (auto& it : source_state_map_)
    it.second->Seek(time);
  for (auto& it : source_state_map_)
    it.second->StartReturningData();

  // One source without data at the new time holds back the whole seek, even when the others are
  // ready.
  if (IsSeekWaitingForData_Locked()) {
    DVLOG(1) << "Seek() : waiting for more data to arrive.";
    return;
  }

  base::ResetAndReturn(&seek_cb_).Run(PIPELINE_OK);
}

// The pointers are not owned by the caller. They remain usable after RemoveId(), which keeps
// removed streams alive until the demuxer goes.
std::vector<DemuxerStream*> ChunkDemuxer::GetAllStreams() {
  AutoLock auto_lock(lock_);
  std::vector<DemuxerStream*> result;
  // Disabled and text streams are not listed.
  for (const auto& stream : audio_streams_) {
    if (stream->enabled())
      result.push_back(stream.get());
  }
  for (const auto& stream : video_streams_) {
    if (stream->enabled())
      result.push_back(stream.get());
  }
  return result;
}

void ChunkDemuxer::SetStreamStatusChangeCB(const StreamStatusChangeCB& cb) {
  DCHECK(!cb.is_null());
  for (const auto& stream : audio_streams_)
    stream->SetStreamStatusChangeCB(cb);
  for (const auto& stream : video_streams_)
    stream->SetStreamStatusChangeCB(cb);
}

// The presentation timeline always begins at zero, whatever the first buffered timestamp is. The
// first seek after initialization goes to this time.
base::TimeDelta ChunkDemuxer::GetStartTime() const {
  return base::TimeDelta();
}

base::Time ChunkDemuxer::GetTimelineOffset() const {
  return timeline_offset_;
}

int64_t ChunkDemuxer::GetMemoryUsage() const {
  AutoLock auto_lock(lock_);
  int64_t mem = 0;
  for (const auto& s : audio_streams_)
    mem += s->GetBufferedSize();
  for (const auto& s : video_streams_)
    mem += s->GetBufferedSize();
  return mem;
}

void ChunkDemuxer::AbortPendingReads() {
  DVLOG(1) << "AbortPendingReads()";
  AutoLock auto_lock(lock_);
  DCHECK(state_ == INITIALIZED || state_ == ENDED || state_ == SHUTDOWN ||
         state_ == PARSE_ERROR)
      << state_;

  // Streams that were shut down must keep that state. AbortReads() on such a stream would replace
  // SHUTDOWN, and its reads would end with kAborted instead of end of stream.
  if (state_ == SHUTDOWN || state_ == PARSE_ERROR)
    return;

  for (auto& it : source_state_map_)
    it.second->AbortReads();
}

// Prepares for a Seek() that is known to come. Reads are aborted and the streams moved now, so
// data appended before the Seek() call is already judged against the new position.
void ChunkDemuxer::StartWaitingForSeek(base::TimeDelta seek_time) {
  DVLOG(1) << "StartWaitingForSeek(" << seek_time.InSecondsF() << ")";
  AutoLock auto_lock(lock_);
  DCHECK(state_ == INITIALIZED || state_ == ENDED || state_ == SHUTDOWN ||
         state_ == PARSE_ERROR)
      << state_;
  DCHECK(seek_cb_.is_null());

  if (state_ == SHUTDOWN || state_ == PARSE_ERROR)
    return;

  for (auto& it : source_state_map_) {
    // The abort comes first because a stream's Seek() accepts neither a pending read nor the
    // returning-data state.
    it.second->AbortReads();
    it.second->Seek(seek_time);
  }

  // The coming Seek() runs in full.
  cancel_next_seek_ = false;
}

// Gives up a seek because another is on its way. A seek that is waiting is answered with
// PIPELINE_OK; if none has arrived yet, cancel_next_seek_ makes the next Seek() succeed without
// doing anything.
void ChunkDemuxer::CancelPendingSeek(base::TimeDelta seek_time) {
  AutoLock auto_lock(lock_);
  DCHECK_NE(state_, INITIALIZING);
  // A stored seek callback implies that the seek is still waiting for data, since the methods that
  // end the wait also run the callback.
  DCHECK(seek_cb_.is_null() || IsSeekWaitingForData_Locked());

  // The streams were already aborted and moved by the earlier cancel, and the Seek() it refers to
  // has not come yet.
  if (cancel_next_seek_)
    return;

  for (auto& it : source_state_map_) {
    it.second->AbortReads();
    it.second->Seek(seek_time);
  }

  if (seek_cb_.is_null()) {
    // Consumed by the next Seek() or cleared by StartWaitingForSeek(), so one cancel suppresses
    // one seek at most.
    cancel_next_seek_ = true;
    return;
  }

  base::ResetAndReturn(&seek_cb_).Run(PIPELINE_OK);
}

// New sources are accepted only until initialization completes. After that, and for an id in use,
// the answer is kReachedIdLimit; a type or codec list for which no parser can be made gives
// kNotSupported.
ChunkDemuxer::Status ChunkDemuxer::AddId(const std::string& id,
                                         const std::string& type,
                                         const std::string& codecs) {
  DVLOG(1) << __func__ << " id=" << id << " mime_type=" << type << " codecs=" << codecs;
  {
    // The lock covers only this early check and is free before AddIdInternal() is called, which
    // takes it again and would fail the re-entrancy CHECK otherwise.
    AutoLock auto_lock(lock_);
    if ((state_ != WAITING_FOR_INIT && state_ != INITIALIZING) || IsValidId(id))
      return kReachedIdLimit;
  }

  std::vector<std::string> parsed_codec_ids;
  SplitCodecsToVector(codecs, &parsed_codec_ids, false);
  std::unique_ptr<StreamParser> stream_parser(
      StreamParserFactory::Create(type, parsed_codec_ids, media_log_));
  if (!stream_parser)
    return kNotSupported;

  // Implied codecs of the formats whose MIME type names them.
  std::string expected_codecs = codecs;
  // Applies only to an empty codec list. For example, "audio/mpeg" without codecs expects "mp3",
  // while a list given by the caller is passed on unchanged.
  if (expected_codecs.empty() && type == "audio/aac")
    expected_codecs = "aac";
  if (expected_codecs.empty() && (type == "audio/mpeg" || type == "audio/mp3"))
    expected_codecs = "mp3";

  return AddIdInternal(id, std::move(stream_parser), expected_codecs);
}

ChunkDemuxer::Status ChunkDemuxer::AddIdForTesting(const std::string& id,
                                                   std::unique_ptr<StreamParser> stream_parser,
                                                   const std::string& expected_codecs) {
  return AddIdInternal(id, std::move(stream_parser), expected_codecs);
}

ChunkDemuxer::Status ChunkDemuxer::AddIdInternal(const std::string& id,
                                                 std::unique_ptr<StreamParser> stream_parser,
                                                 const std::string& expected_codecs) {
  AutoLock auto_lock(lock_);
  // Checked again: the lock was free while the parser was made.
  if ((state_ != WAITING_FOR_INIT && state_ != INITIALIZING) || IsValidId(id))
    return kReachedIdLimit;

  // base::Unretained(this) holds because the demuxer owns the source that takes this processor,
  // and its destructor clears source_state_map_ while the demuxer's members still exist.
  std::unique_ptr<FrameProcessor> frame_processor(new FrameProcessor(
      base::Bind(&ChunkDemuxer::IncreaseDurationIfNecessary, base::Unretained(this)),
      media_log_));

  std::unique_ptr<SourceBufferState> source_state(new SourceBufferState(
      std::move(stream_parser), std::move(frame_processor),
      base::Bind(&ChunkDemuxer::CreateDemuxerStream, base::Unretained(this), id), media_log_));

  SourceBufferState::NewTextTrackCB new_text_track_cb;
  // Without enabled text tracks the callback stays null, and the source is given nothing to
  // announce text with.
  if (enable_text_) {
    new_text_track_cb = base::Bind(&ChunkDemuxer::OnNewTextTrack, base::Unretained(this));
  }

  // Recorded before Init() hands out the callback, because OnSourceInitDone() checks for the id
  // here and treats an empty set as "all sources ready".
  pending_source_init_ids_.insert(id);

  source_state->Init(base::Bind(&ChunkDemuxer::OnSourceInitDone, base::Unretained(this), id),
                     expected_codecs, encrypted_media_init_data_cb_, new_text_track_cb);

  source_state_map_[id] = std::move(source_state);
  return kOk;
}

void ChunkDemuxer::SetTracksWatcher(const std::string& id,
                                    const MediaTracksUpdatedCB& tracks_updated_cb) {
  AutoLock auto_lock(lock_);
  if (!IsValidId(id)) {
    MEDIA_LOG(ERROR, media_log_) << "SetTracksWatcher: unknown source id " << id;
    return;
  }
  source_state_map_[id]->SetTracksWatcher(tracks_updated_cb);
}

// Drops the source and moves its streams from the per-type lists to removed_streams_. They
// disappear from GetAllStreams() and the later loops over those lists, while pointers held
// elsewhere keep working.
void ChunkDemuxer::RemoveId(const std::string& id) {
  DVLOG(1) << __func__ << " id=" << id;
  AutoLock auto_lock(lock_);
  if (!IsValidId(id)) {
    MEDIA_LOG(ERROR, media_log_) << "RemoveId: unknown source id " << id;
    return;
  }

  // Its streams are shut down and answer reads with end of stream.
  source_state_map_.erase(id);
  pending_source_init_ids_.erase(id);

  // The pipeline may still hold the streams: they stay alive.
  for (ChunkDemuxerStream* stream : id_to_streams_map_[id]) {
    OwnedChunkDemuxerStreamVector* owner = nullptr;
    switch (stream->type()) {
      case DemuxerStream::AUDIO:
        owner = &audio_streams_;
        break;
      case DemuxerStream::VIDEO:
        owner = &video_streams_;
        break;
      case DemuxerStream::TEXT:
        owner = &text_streams_;
        break;
      case DemuxerStream::UNKNOWN:
        break;
    }
    CHECK(owner);
    // The list of this source holds plain pointers, so the owner is found by comparing addresses.
    // Moving the unique_ptr below does not move the stream itself.
    auto it = std::find_if(owner->begin(), owner->end(),
                           [stream](const std::unique_ptr<ChunkDemuxerStream>& owned) {
                             return owned.get() == stream;
                           });
    CHECK(it != owner->end());
    removed_streams_.push_back(std::move(*it));
    // The slot is empty after the move and has to go, since loops such as the one in
    // GetAllStreams() dereference each entry.
    owner->erase(it);
  }
  id_to_streams_map_.erase(id);
}

// Reports one source on its own, whereas the overload without an id intersects all sources.
Ranges<base::TimeDelta> ChunkDemuxer::GetBufferedRanges(const std::string& id) const {
  AutoLock auto_lock(lock_);
  auto itr = source_state_map_.find(id);
  if (itr == source_state_map_.end()) {
    MEDIA_LOG(ERROR, media_log_) << "GetBufferedRanges: unknown source id " << id;
    return Ranges<base::TimeDelta>();
  }
  return itr->second->GetBufferedRanges(duration_, state_ == ENDED);
}

Ranges<base::TimeDelta> ChunkDemuxer::GetBufferedRanges() const {
  AutoLock auto_lock(lock_);
  return GetBufferedRanges_Locked();
}

bool ChunkDemuxer::EvictCodedFrames(const std::string& id,
                                    base::TimeDelta currentMediaTime,
                                    size_t newDataSize) {
  DVLOG(1) << __func__ << "(" << id << ")"
           << " media_time=" << currentMediaTime.InSecondsF() << " newDataSize=" << newDataSize;
  AutoLock auto_lock(lock_);

  auto itr = source_state_map_.find(id);
  if (itr == source_state_map_.end()) {
    LOG(WARNING) << __func__ << " stream " << id << " not found";
    return false;
  }
  // An ended stream is not collected: the client unmarks end of stream
  // before it appends again.
  if (state_ == ENDED) {
    MEDIA_LOG(ERROR, media_log_) << "EvictCodedFrames: end of stream was signalled; unmark it "
                                    "first";
    return false;
  }
  // The buffer is collected in decode order, so the playback position is converted to a decode
  // timestamp first.
  return itr->second->EvictCodedFrames(DecodeTimestamp::FromPresentationTime(currentMediaTime),
                                       newDataSize);
}

// Checks the arguments, hands the bytes to the source's parser, then completes a waiting seek and
// reports the new buffered ranges. Parsing can call back into OnSourceInitDone(),
// CreateDemuxerStream() and IncreaseDurationIfNecessary() during the call, all with lock_ held. A
// parse failure is final: the demuxer goes to PARSE_ERROR.
bool ChunkDemuxer::AppendData(const std::string& id,
                              const uint8_t* data,
                              size_t length,
                              base::TimeDelta append_window_start,
                              base::TimeDelta append_window_end,
                              base::TimeDelta* timestamp_offset) {
  DVLOG(1) << "AppendData(" << id << ", " << length << ")";

  DCHECK(timestamp_offset);

  // Declared outside the locked block so that the result outlives it and can be given to the host
  // without the lock.
  Ranges<base::TimeDelta> ranges;

  {
    AutoLock auto_lock(lock_);

    if (state_ == ENDED) {
      MEDIA_LOG(ERROR, media_log_) << "AppendData: end of stream was signalled; unmark it first";
      return false;
    }

    // A window must start at 0 or later and end after it starts; trimming
    // against one that runs backwards would give frames negative durations.
    if (append_window_start < base::TimeDelta() || append_window_end <= append_window_start) {
      MEDIA_LOG(ERROR, media_log_) << "AppendData: append window ["
                                   << append_window_start.InSecondsF() << ", "
                                   << append_window_end.InSecondsF() << ") is empty";
      return false;
    }

    // The parser and its byte counts are 32-bit.
    if (length > static_cast<size_t>(std::numeric_limits<int>::max())) {
      MEDIA_LOG(ERROR, media_log_) << "AppendData: " << length
                                   << " bytes in one append is too many";
      return false;
    }

    // Sampled before parsing. Only a change from waiting to not waiting means that this append
    // supplied the data the seek lacked.
    bool old_waiting_for_data = IsSeekWaitingForData_Locked();

    // An empty append succeeds here, before the data pointer or the id is looked at.
    if (length == 0u)
      return true;

    if (!data) {
      MEDIA_LOG(ERROR, media_log_) << "AppendData: no data";
      return false;
    }

    switch (state_) {
      case INITIALIZING:
      case INITIALIZED:
        if (!IsValidId(id)) {
          MEDIA_LOG(ERROR, media_log_) << "AppendData: unknown source id " << id;
          return false;
        }
        if (!source_state_map_[id]->Append(data, length, append_window_start, append_window_end,
                                           timestamp_offset)) {
          ReportError_Locked(CHUNK_DEMUXER_ERROR_APPEND_FAILED);
          return false;
        }
        break;

      case WAITING_FOR_INIT:
      case ENDED:
      case PARSE_ERROR:
      case SHUTDOWN:
        DVLOG(1) << "AppendData(): called in unexpected state " << state_;
        return false;
    }

    // A seek that waited for this data can finish.
    if (old_waiting_for_data && !IsSeekWaitingForData_Locked() && !seek_cb_.is_null())
      base::ResetAndReturn(&seek_cb_).Run(PIPELINE_OK);

    ranges = GetBufferedRanges_Locked();
  }

  // Runs after the block has released lock_, so the host may call back into the demuxer from here.
  host_->OnBufferedTimeRangesChanged(ranges);
  return true;
}

// May release frames held by the parser, and may change *timestamp_offset, which is why the window
// and offset are passed as in AppendData().
void ChunkDemuxer::ResetParserState(const std::string& id,
                                    base::TimeDelta append_window_start,
                                    base::TimeDelta append_window_end,
                                    base::TimeDelta* timestamp_offset) {
  DVLOG(1) << "ResetParserState(" << id << ")";
  AutoLock auto_lock(lock_);
  if (!IsValidId(id)) {
    MEDIA_LOG(ERROR, media_log_) << "ResetParserState: unknown source id " << id;
    return;
  }

  bool old_waiting_for_data = IsSeekWaitingForData_Locked();
  source_state_map_[id]->ResetParserState(append_window_start, append_window_end,
                                          timestamp_offset);
  // Frames the parser released may complete a waiting seek.
  if (old_waiting_for_data && !IsSeekWaitingForData_Locked() && !seek_cb_.is_null())
    base::ResetAndReturn(&seek_cb_).Run(PIPELINE_OK);
}

// Takes the half-open span [start, end). With a duration of 10 s, [4, 12) is accepted although it
// ends later, a start of 10 removes nothing, and a start of 11 is an error.
void ChunkDemuxer::Remove(const std::string& id, base::TimeDelta start, base::TimeDelta end) {
  DVLOG(1) << __func__ << " id=" << id << " start=" << start.InSecondsF()
           << " end=" << end.InSecondsF();
  AutoLock auto_lock(lock_);

  if (!IsValidId(id)) {
    MEDIA_LOG(ERROR, media_log_) << "Remove: unknown source id " << id;
    return;
  }
  if (duration_ == kNoTimestamp || start < base::TimeDelta() || !(start < end) ||
      start > duration_) {
    MEDIA_LOG(ERROR, media_log_) << "Remove: span [" << start.InSecondsF() << ", "
                                 << end.InSecondsF() << ") is not within [0, duration "
                                 << (duration_ == kNoTimestamp ? -1.0 : duration_.InSecondsF())
                                 << "]";
    return;
  }

  if (start == duration_)
    return;

  source_state_map_[id]->Remove(start, end, duration_);
  host_->OnBufferedTimeRangesChanged(GetBufferedRanges_Locked());
}

double ChunkDemuxer::GetDuration() {
  AutoLock auto_lock(lock_);
  return GetDuration_Locked();
}

// Unknown is NaN and unbounded is infinity. NaN equals nothing, so the comparison in SetDuration()
// lets the first duration through.
double ChunkDemuxer::GetDuration_Locked() {
  lock_.AssertAcquired();
  if (duration_ == kNoTimestamp)
    return std::numeric_limits<double>::quiet_NaN();

  // Seconds as a double lose precision; the exact value the user gave is
  // kept instead.
  if (duration_ == kInfiniteDuration)
    return std::numeric_limits<double>::infinity();

  // For a user value of 10.1234567, duration_ holds 10.123456 s because microseconds are
  // truncated, and this line still returns 10.1234567.
  if (user_specified_duration_ >= 0)
    return user_specified_duration_;

  return duration_.InSecondsF();
}

// Stores the value twice: exactly as given for GetDuration(), and as a TimeDelta for all the work
// on the timeline. The host and every source are then told the new TimeDelta.
void ChunkDemuxer::SetDuration(double duration) {
  AutoLock auto_lock(lock_);
  DVLOG(1) << "SetDuration(" << duration << ")";

  // Written as a negation so that NaN, for which every comparison is false, is rejected together
  // with negative values.
  if (!(duration >= 0)) {
    MEDIA_LOG(ERROR, media_log_) << "SetDuration: " << duration << " is not a duration";
    return;
  }

  // Ended streams take no new duration; the client unmarks end of stream
  // first.
  if (state_ == ENDED) {
    MEDIA_LOG(ERROR, media_log_) << "SetDuration: end of stream was signalled; unmark it first";
    return;
  }

  // Compares with the exact user value, so setting 10.1234567 twice does nothing the second time,
  // although the stored microseconds differ from it.
  if (duration == GetDuration_Locked())
    return;

  // Clamp to what a TimeDelta holds, and to at least one microsecond.
  double min_duration = base::TimeDelta::FromInternalValue(1).InSecondsF();
  double max_duration =
      base::TimeDelta::FromInternalValue(std::numeric_limits<int64_t>::max() - 1).InSecondsF();
  base::TimeDelta duration_td;
  if (duration == std::numeric_limits<double>::infinity()) {
    duration_td = kInfiniteDuration;
  } else if (duration < min_duration) {
    // A duration of 0 becomes 1 microsecond, which keeps duration_ positive, while GetDuration()
    // still returns 0.
    duration_td = base::TimeDelta::FromInternalValue(1);
  } else if (duration >= max_duration ||
             duration * 1000000.0 >= static_cast<double>(std::numeric_limits<int64_t>::max())) {
    // The bound itself rounds up to 2^63 microseconds, past what an int64
    // holds: saturate instead of converting.
    duration_td =
        base::TimeDelta::FromInternalValue(std::numeric_limits<int64_t>::max() - 1);
  } else {
    // The conversion truncates toward zero: 1.5 s gives 1500000, and 0.0000019 s gives 1. The
    // branches above have already taken every value outside the int64 range.
    duration_td = base::TimeDelta::FromInternalValue(
        static_cast<int64_t>(duration * 1000000.0));
  }

  DCHECK(duration_td > base::TimeDelta());

  user_specified_duration_ = duration;
  duration_ = duration_td;
  host_->SetDuration(duration_);

  for (auto& it : source_state_map_)
    it.second->OnSetDuration(duration_);
}

bool ChunkDemuxer::IsParsingMediaSegment(const std::string& id) {
  AutoLock auto_lock(lock_);
  DVLOG(1) << "IsParsingMediaSegment(" << id << ")";
  if (!IsValidId(id)) {
    MEDIA_LOG(ERROR, media_log_) << "IsParsingMediaSegment: unknown source id " << id;
    return false;
  }
  return source_state_map_[id]->parsing_media_segment();
}

// Tells all sources that no more data comes, then either reports the given error or moves to ENDED
// and trims the duration. After ENDED, appends and duration changes are refused until
// UnmarkEndOfStream().
void ChunkDemuxer::MarkEndOfStream(PipelineStatus status) {
  DVLOG(1) << "MarkEndOfStream(" << status << ")";
  AutoLock auto_lock(lock_);
  if (state_ == WAITING_FOR_INIT || state_ == ENDED) {
    MEDIA_LOG(ERROR, media_log_) << "MarkEndOfStream: called in state " << state_;
    return;
  }

  if (state_ == SHUTDOWN || state_ == PARSE_ERROR)
    return;

  // The init callback carries the failure; the media log stays quiet.
  if (state_ == INITIALIZING) {
    DVLOG(1) << "MarkEndOfStream() called during initialization";
    ReportError_Locked(DEMUXER_ERROR_COULD_NOT_OPEN);
    return;
  }

  // Taken before the sources are marked, because marking the end can itself stop a seek from
  // waiting: a position past the last frame now has an answer.
  bool old_waiting_for_data = IsSeekWaitingForData_Locked();
  for (auto& it : source_state_map_)
    it.second->MarkEndOfStream();

  // A read that waited for more frames gets its end of stream buffer here. No append will follow
  // to wake it, so it would wait forever without this pass.
  for (auto& it : source_state_map_)
    it.second->CompletePendingReadIfPossible();

  if (status != PIPELINE_OK) {
    DCHECK(status == CHUNK_DEMUXER_ERROR_EOS_STATUS_DECODE_ERROR ||
           status == CHUNK_DEMUXER_ERROR_EOS_STATUS_NETWORK_ERROR);
    // Ends a waiting seek with the error and shuts the streams down, so neither ENDED nor the
    // duration update below applies.
    ReportError_Locked(status);
    return;
  }

  ChangeState_Locked(ENDED);
  DecreaseDurationIfNecessary();

  if (old_waiting_for_data && !IsSeekWaitingForData_Locked() && !seek_cb_.is_null())
    base::ResetAndReturn(&seek_cb_).Run(PIPELINE_OK);
}

void ChunkDemuxer::UnmarkEndOfStream() {
  DVLOG(1) << "UnmarkEndOfStream()";
  AutoLock auto_lock(lock_);
  if (state_ != ENDED) {
    MEDIA_LOG(ERROR, media_log_) << "UnmarkEndOfStream: end of stream was not signalled";
    return;
  }

  // Returns to INITIALIZED so that appends are accepted again. The duration that MarkEndOfStream()
  // may have reduced is not restored; later frames raise it when they end beyond it.
  ChangeState_Locked(INITIALIZED);

  for (auto& it : source_state_map_)
    it.second->UnmarkEndOfStream();
}

// Can be called repeatedly, as every call after the first returns early. Waiting reads end with
// end of stream and a waiting seek with PIPELINE_ERROR_ABORT, so no caller is left without an
// answer.
void ChunkDemuxer::Shutdown() {
  DVLOG(1) << "Shutdown()";
  AutoLock auto_lock(lock_);

  if (state_ == SHUTDOWN)
    return;

  for (auto& it : source_state_map_)
    it.second->Shutdown();

  ChangeState_Locked(SHUTDOWN);

  if (!seek_cb_.is_null())
    base::ResetAndReturn(&seek_cb_).Run(PIPELINE_ERROR_ABORT);
}

void ChunkDemuxer::SetMemoryLimitsForTest(DemuxerStream::Type type, size_t memory_limit) {
  for (auto& it : source_state_map_)
    it.second->SetMemoryLimits(type, memory_limit);
}

// Makes the listed tracks the only enabled audio tracks. An unknown id is logged and skipped while
// the others still apply, and an empty list disables all audio.
void ChunkDemuxer::OnEnabledAudioTracksChanged(const std::vector<MediaTrack::Id>& track_ids,
                                               base::TimeDelta curr_time) {
  AutoLock auto_lock(lock_);
  std::set<ChunkDemuxerStream*> enabled_streams;
  for (const auto& id : track_ids) {
    auto it = track_id_to_demux_stream_map_.find(id);
    if (it == track_id_to_demux_stream_map_.end() ||
        it->second->type() != DemuxerStream::AUDIO) {
      MEDIA_LOG(ERROR, media_log_) << "OnEnabledAudioTracksChanged: no audio track " << id;
      continue;
    }
    // The set drops repeated ids, so each stream is enabled once.
    enabled_streams.insert(it->second);
  }

  // Every disable comes before any enable.
  for (const auto& stream : audio_streams_) {
    if (enabled_streams.find(stream.get()) == enabled_streams.end()) {
      DVLOG(1) << __func__ << ": disabling stream " << stream.get();
      stream->set_enabled(false, curr_time);
    }
  }
  for (ChunkDemuxerStream* stream : enabled_streams) {
    DVLOG(1) << __func__ << ": enabling stream " << stream;
    stream->set_enabled(true, curr_time);
  }
}

// With no track id, every video stream is disabled. An id that is not a video track changes
// nothing, and the current selection stays.
void ChunkDemuxer::OnSelectedVideoTrackChanged(base::Optional<MediaTrack::Id> track_id,
                                               base::TimeDelta curr_time) {
  AutoLock auto_lock(lock_);

  ChunkDemuxerStream* selected_stream = nullptr;
  if (track_id) {
    auto it = track_id_to_demux_stream_map_.find(*track_id);
    if (it == track_id_to_demux_stream_map_.end() ||
        it->second->type() != DemuxerStream::VIDEO) {
      MEDIA_LOG(ERROR, media_log_) << "OnSelectedVideoTrackChanged: no video track "
                                   << *track_id;
      return;
    }
    selected_stream = it->second;
  }

  // At most one video stream stays enabled.
  for (const auto& stream : video_streams_) {
    if (stream.get() != selected_stream) {
      DVLOG(1) << __func__ << ": disabling stream " << stream.get();
      stream->set_enabled(false, curr_time);
    }
  }
  if (selected_stream) {
    DVLOG(1) << __func__ << ": enabling stream " << selected_stream;
    selected_stream->set_enabled(true, curr_time);
  }
}

void ChunkDemuxer::ChangeState_Locked(State new_state) {
  lock_.AssertAcquired();
  DVLOG(1) << "ChunkDemuxer::ChangeState_Locked() : " << state_ << " -> " << new_state;
  state_ = new_state;
}

// Moves to PARSE_ERROR and delivers the error to one receiver: the init callback if initialization
// is unfinished, else a waiting seek, else the host.
void ChunkDemuxer::ReportError_Locked(PipelineStatus error) {
  DVLOG(1) << "ReportError_Locked(" << error << ")";
  lock_.AssertAcquired();
  DCHECK_NE(error, PIPELINE_OK);

  ChangeState_Locked(PARSE_ERROR);

  PipelineStatusCB cb;

  if (!init_cb_.is_null()) {
    // Swapping with the empty cb also clears the member, so the callback cannot run a second time.
    std::swap(cb, init_cb_);
  } else {
    if (!seek_cb_.is_null())
      std::swap(cb, seek_cb_);

    for (auto& it : source_state_map_)
      it.second->Shutdown();
  }

  if (!cb.is_null()) {
    cb.Run(error);
    return;
  }

  // Releases lock_ for the duration of the host call, because the host may call back into the
  // demuxer. State may therefore have changed when this returns, and callers should leave soon
  // after it.
  AutoUnlock auto_unlock(lock_);
  host_->OnDemuxerError(error);
}

bool ChunkDemuxer::IsSeekWaitingForData_Locked() const {
  lock_.AssertAcquired();
  for (const auto& it : source_state_map_) {
    if (it.second->IsSeekWaitingForData())
      return true;
  }
  return false;
}

// Runs inside Append() with lock_ held, once per source. Each call merges one source's duration,
// timeline offset, liveness and track counts; the call that empties pending_source_init_ids_
// starts the streams and completes Initialize().
void ChunkDemuxer::OnSourceInitDone(const std::string& source_id,
                                    const StreamParser::InitParameters& params) {
  DVLOG(1) << "OnSourceInitDone source_id=" << source_id
           << " duration=" << params.duration.InSecondsF();
  lock_.AssertAcquired();
  DCHECK_EQ(state_, INITIALIZING);
  DCHECK(pending_source_init_ids_.find(source_id) != pending_source_init_ids_.end());
  // Looks at the streams of all sources so far, not just this one. Text streams do not count: a
  // presentation needs audio or video.
  if (audio_streams_.empty() && video_streams_.empty()) {
    ReportError_Locked(DEMUXER_ERROR_COULD_NOT_OPEN);
    return;
  }

  // The first source to state a duration decides it. If one says 10 s and a later one 12 s, 10 s
  // stays until a frame ends after it.
  if (!params.duration.is_zero() && duration_ == kNoTimestamp)
    UpdateDuration(params.duration);

  if (!params.timeline_offset.is_null()) {
    // Sources without an offset are left out of the comparison. The first stated offset is
    // adopted, and each later one has to match it exactly.
    if (!timeline_offset_.is_null() && params.timeline_offset != timeline_offset_) {
      MEDIA_LOG(ERROR, media_log_) << "Timeline offset is not the same across all SourceBuffers.";
      ReportError_Locked(DEMUXER_ERROR_COULD_NOT_OPEN);
      return;
    }

    timeline_offset_ = params.timeline_offset;
  }

  if (params.liveness != DemuxerStream::LIVENESS_UNKNOWN) {
    for (const auto& s : audio_streams_)
      s->SetLiveness(params.liveness);
    for (const auto& s : video_streams_)
      s->SetLiveness(params.liveness);
  }

  detected_audio_track_count_ += params.detected_audio_track_count;
  detected_video_track_count_ += params.detected_video_track_count;
  detected_text_track_count_ += params.detected_text_track_count;

  // Wait until all the sources have been initialized.
  pending_source_init_ids_.erase(source_id);
  if (!pending_source_init_ids_.empty())
    return;

  UMA_HISTOGRAM_COUNTS_100("Media.MSE.DetectedTrackCount.Audio", detected_audio_track_count_);
  UMA_HISTOGRAM_COUNTS_100("Media.MSE.DetectedTrackCount.Video", detected_video_track_count_);
  UMA_HISTOGRAM_COUNTS_100("Media.MSE.DetectedTrackCount.Text", detected_text_track_count_);

  for (const auto& s : video_streams_) {
    media_log_->RecordPrivacyMetricWithSecurityOrigin("Media.OriginUrl.MSE.VideoCodec." +
                                               GetCodecName(s->video_decoder_config().codec()));
  }

  // The streams have never been positioned, so this seek comes first, in the same order as in
  // Seek(): all sources are moved, then all begin to return data.
  for (auto& it : source_state_map_)
    it.second->Seek(GetStartTime());
  for (auto& it : source_state_map_)
    it.second->StartReturningData();

  // No source stated a duration, so the presentation counts as unbounded and GetDuration() changes
  // from NaN to infinity.
  if (duration_ == kNoTimestamp)
    duration_ = kInfiniteDuration;

  ChangeState_Locked(INITIALIZED);
  // Called directly with lock_ held, not posted, so it must not call a locking method of the
  // demuxer from inside itself. The state is already INITIALIZED for anything it posts.
  base::ResetAndReturn(&init_cb_).Run(PIPELINE_OK);
}

// static
MediaTrack::Id ChunkDemuxer::GenerateMediaTrackId() {
  // Shared by demuxers on every thread.
  static std::atomic<uint32_t> g_track_count(0);
  // The increment is atomic and its own result is used, so two threads cannot receive the same
  // number. The first id is "1".
  return std::to_string(++g_track_count);
}

// Called by a source when its parser finds a track, with the source id bound in AddIdInternal().
// The per-type list owns the stream; the two maps hold plain pointers, one for selecting tracks
// and one for RemoveId().
ChunkDemuxerStream* ChunkDemuxer::CreateDemuxerStream(const std::string& source_id,
                                                      DemuxerStream::Type type) {
  lock_.AssertAcquired();
  MediaTrack::Id media_track_id = GenerateMediaTrackId();

  OwnedChunkDemuxerStreamVector* owning_vector = nullptr;
  switch (type) {
    case DemuxerStream::AUDIO:
      owning_vector = &audio_streams_;
      break;
    case DemuxerStream::VIDEO:
      owning_vector = &video_streams_;
      break;
    case DemuxerStream::TEXT:
      owning_vector = &text_streams_;
      break;
    case DemuxerStream::UNKNOWN:
      NOTREACHED();
      return nullptr;
  }

  std::unique_ptr<ChunkDemuxerStream> stream(new ChunkDemuxerStream(type, media_track_id));
  DCHECK(track_id_to_demux_stream_map_.find(media_track_id) ==
         track_id_to_demux_stream_map_.end());
  track_id_to_demux_stream_map_[media_track_id] = stream.get();
  id_to_streams_map_[source_id].push_back(stream.get());
  // The maps above take their pointers before this move, which leaves the local variable null.
  // That is also why the return below reads from the list.
  owning_vector->push_back(std::move(stream));
  return owning_vector->back().get();
}

// The host is called with lock_ held, so it must not call a locking method of the demuxer from
// inside AddTextStream().
void ChunkDemuxer::OnNewTextTrack(ChunkDemuxerStream* text_stream,
                                  const TextTrackConfig& config) {
  lock_.AssertAcquired();
  DCHECK_NE(state_, SHUTDOWN);
  host_->AddTextStream(text_stream, config);
}

bool ChunkDemuxer::IsValidId(const std::string& source_id) const {
  lock_.AssertAcquired();
  return source_state_map_.count(source_id) > 0u;
}

// Called by the frame processors while data is parsed. If the user set 10.5 s and a frame ends at
// 10.52 s, the duration becomes 10.52 s and the user value is dropped.
void ChunkDemuxer::IncreaseDurationIfNecessary(base::TimeDelta new_duration) {
  DCHECK(new_duration != kNoTimestamp);
  DCHECK(new_duration != kInfiniteDuration);

  // An infinite duration stays; a client's value is raised by a frame that
  // ends after it.
  if (new_duration <= duration_)
    return;

  DVLOG(2) << __func__ << ": Increasing duration: " << duration_.InSecondsF() << " -> "
           << new_duration.InSecondsF();

  UpdateDuration(new_duration);
}

// Uses the longest source, not the shortest: with audio buffered to 9.8 s and video to 10 s, a
// duration of 12 s becomes 10 s. With nothing buffered the duration stays.
void ChunkDemuxer::DecreaseDurationIfNecessary() {
  lock_.AssertAcquired();

  base::TimeDelta max_duration;
  for (auto& it : source_state_map_)
    max_duration = std::max(max_duration, it.second->GetMaxBufferedDuration());

  if (max_duration.is_zero())
    return;

  // End of stream shrinks the duration to the buffered end, and replaces a
  // client value beyond it, even by less than a microsecond.
  if (max_duration < duration_ || max_duration.InSecondsF() < user_specified_duration_)
    UpdateDuration(max_duration);
}

// Sets a duration that comes from the media. Resetting the user value to -1 makes GetDuration()
// report duration_ again instead of the older number.
void ChunkDemuxer::UpdateDuration(base::TimeDelta new_duration) {
  DCHECK(duration_ != new_duration || user_specified_duration_ != new_duration.InSecondsF());
  user_specified_duration_ = -1;
  duration_ = new_duration;
  host_->SetDuration(new_duration);
}

// A time counts as buffered only where all sources have it: [0, 10) in one and [0, 8) in another
// give [0, 8) before the end is marked.
Ranges<base::TimeDelta> ChunkDemuxer::GetBufferedRanges_Locked() const {
  lock_.AssertAcquired();

  bool ended = state_ == ENDED;
  std::vector<Ranges<base::TimeDelta>> ranges_list;
  for (const auto& it : source_state_map_)
    ranges_list.push_back(it.second->GetBufferedRanges(duration_, ended));

  return SourceBufferState::ComputeRangesIntersection(ranges_list, ended);
}

}  // namespace media
