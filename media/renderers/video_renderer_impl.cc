/*
 * Moves decoded frames from a stream into a queue and gives them to a sink that asks for the one
 * to show. AttemptRead_Locked() starts a read, FrameReady() queues its answer, may paint a first
 * frame, judges the buffering and reads on until the queue is full. Initialize() leads to
 * kFlushed, StartPlayingFrom() to kPlaying, and Flush() back through kFlushing. The sink starts in
 * OnTimeProgressing() and stops when time stops or on a flush. Render() shares the queue with the
 * media thread under lock_ and posts its follow-up work there.
 */
#include "media/renderers/video_renderer_impl.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/single_thread_task_runner.h"
#include "base/time/default_tick_clock.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/renderer_client.h"
#include "media/base/video_frame_metadata.h"
#include "media/base/video_types.h"
#include "media/video/gpu_video_accelerator_factories.h"

namespace media {

namespace {

// Effective frames the queue is filled to before playback can start.
const size_t kDefaultMinBufferedFrames = 4;
// Each underflow raises the buffering goal by one, up to this.
const size_t kMaxMinBufferedFrames = 8;
// Queued frames, as a multiple of the goal, that count as full whatever
// their effect.
const size_t kMaxQueuedFramesFactor = 3;

}  // namespace

VideoRendererImpl::VideoRendererImpl(
    const scoped_refptr<base::SingleThreadTaskRunner>& media_task_runner,
    const scoped_refptr<base::TaskRunner>& worker_task_runner,
    VideoRendererSink* sink,
    ScopedVector<VideoDecoder> decoders,
    bool drop_frames,
    GpuVideoAcceleratorFactories* gpu_factories,
    const scoped_refptr<MediaLog>& media_log)
    : task_runner_(media_task_runner),
      sink_(sink),
      sink_started_(false),
      client_(nullptr),
      video_frame_stream_(
          new VideoFrameStream(media_task_runner, std::move(decoders), media_log)),
      media_log_(media_log),
      low_delay_(false),
      received_end_of_stream_(false),
      rendered_end_of_stream_(false),
      state_(kUninitialized),
      pending_read_(false),
      drop_frames_(drop_frames),
      buffering_state_(BUFFERING_HAVE_NOTHING),
      frames_decoded_(0),
      frames_dropped_(0),
      tick_clock_(new base::DefaultTickClock()),
      was_background_rendering_(false),
      time_progressing_(false),
      last_video_memory_usage_(0),
      have_renderered_frames_(false),
      last_frame_opaque_(false),
      painted_first_frame_(false),
      min_buffered_frames_(kDefaultMinBufferedFrames),
      weak_factory_(this),
      frame_callback_weak_factory_(this) {
  // Without a pool AttemptRead_Locked() has the stream answer FrameReady() directly, with no copy
  // step between.
  if (gpu_factories && gpu_factories->ShouldUseGpuMemoryBuffersForVideoFrames()) {
    gpu_memory_buffer_pool_.reset(
        new GpuMemoryBufferVideoFramePool(media_task_runner, worker_task_runner, gpu_factories));
  }
}

VideoRendererImpl::~VideoRendererImpl() {
  CHECK(task_runner_->BelongsToCurrentThread());

  // Whoever waits for Initialize() or Flush() still gets an answer when the renderer goes away
  // first. The callback is moved out before it runs, so the member is already empty by then.
  if (!init_cb_.is_null()) {
    PipelineStatusCB init_cb = std::move(init_cb_);
    init_cb_.Reset();
    init_cb.Run(PIPELINE_ERROR_ABORT);
  }

  if (!flush_cb_.is_null()) {
    base::Closure flush_cb = std::move(flush_cb_);
    flush_cb_.Reset();
    flush_cb.Run();
  }

  // StopSink() uses algorithm_, which exists whenever the sink has been started.
  if (sink_started_)
    StopSink();
}

void VideoRendererImpl::Flush(const base::Closure& callback) {
  DVLOG(1) << "Flush";
  CHECK(task_runner_->BelongsToCurrentThread());

  // The sink stops before state_ changes, as Render() CHECKs for kPlaying. It also stops before
  // the lock is taken, since a Render() in progress needs the lock to finish.
  if (sink_started_)
    StopSink();

  base::AutoLock auto_lock(lock_);
  // Flushed already, since initialisation or the last flush: nothing to drop.
  // A remote client may ask for this; it is answered, not fatal.
  if (state_ == kFlushed) {
    // Posted, not run, because lock_ is held and the callback may well call StartPlayingFrom(),
    // which takes it.
    task_runner_->PostTask(FROM_HERE, callback);
    return;
  }
  CHECK_EQ(state_, kPlaying);
  flush_cb_ = callback;
  // From here AttemptRead_Locked() refuses to read, even for a task that Render() posted earlier,
  // until playback starts again.
  state_ = kFlushing;

  if (buffering_state_ != BUFFERING_HAVE_NOTHING) {
    buffering_state_ = BUFFERING_HAVE_NOTHING;
    task_runner_->PostTask(FROM_HERE,
                           base::Bind(&VideoRendererImpl::OnBufferingStateChange,
                                      weak_factory_.GetWeakPtr(), buffering_state_));
  }
  received_end_of_stream_ = false;
  rendered_end_of_stream_ = false;

  // A read still outstanding must never reach us.
  pending_read_ = false;
  // Only the read callbacks come from this factory, so cancelling them leaves the tasks of
  // weak_factory_ alive, among them the completion of the reset below. A cancelled read can't
  // clear pending_read_ itself, and StartPlayingFrom() CHECKs that it is clear.
  frame_callback_weak_factory_.InvalidateWeakPtrs();
  video_frame_stream_->Reset(
      base::Bind(&VideoRendererImpl::OnVideoFrameStreamResetDone, weak_factory_.GetWeakPtr()));

  algorithm_->Reset(VideoRendererAlgorithm::kResetEverything);
  painted_first_frame_ = false;
  // Forgets what earlier underflows added to the goal.
  min_buffered_frames_ = kDefaultMinBufferedFrames;
}

void VideoRendererImpl::StartPlayingFrom(base::TimeDelta timestamp) {
  DVLOG(1) << "StartPlayingFrom(" << timestamp.InMicroseconds() << ")";
  CHECK(task_runner_->BelongsToCurrentThread());
  base::AutoLock auto_lock(lock_);
  CHECK_EQ(state_, kFlushed);
  CHECK(!pending_read_);
  CHECK_EQ(buffering_state_, BUFFERING_HAVE_NOTHING);

  // Set before the read below, which is refused in any other state. That one read is enough to get
  // going, as FrameReady() asks for the next.
  state_ = kPlaying;
  start_timestamp_ = timestamp;
  painted_first_frame_ = false;
  AttemptRead_Locked();
}

void VideoRendererImpl::Initialize(DemuxerStream* stream,
                                   CdmContext* cdm_context,
                                   RendererClient* client,
                                   const WallClockTimeCB& wall_clock_time_cb,
                                   const PipelineStatusCB& init_cb) {
  CHECK(task_runner_->BelongsToCurrentThread());
  base::AutoLock auto_lock(lock_);
  CHECK(stream);
  CHECK_EQ(stream->type(), DemuxerStream::VIDEO);
  CHECK(!init_cb.is_null());
  CHECK(!wall_clock_time_cb.is_null());
  CHECK_EQ(kUninitialized, state_);
  CHECK(!was_background_rendering_);
  CHECK(!time_progressing_);
  CHECK(!have_renderered_frames_);

  // Low delay trades smoothness for speed: one effective frame is enough to report HAVE_ENOUGH,
  // and the first queued frame is painted without waiting for a better one.
  low_delay_ = stream->liveness() == DemuxerStream::LIVENESS_LIVE;
  UMA_HISTOGRAM_BOOLEAN("Media.VideoRenderer.LowDelay", low_delay_);
  if (low_delay_)
    media_log_->AddLogEvent(MediaLog::MEDIALOG_DEBUG, "Video rendering in low delay mode.");

  // Always posted, even when the stream answers at once.
  init_cb_ = BindToCurrentLoop(init_cb);

  client_ = client;
  wall_clock_time_cb_ = wall_clock_time_cb;
  state_ = kInitializing;

  // state_ is kInitializing by now, as the completion callback CHECKs. The callbacks hold weak
  // pointers, so an answer that comes after destruction is dropped.
  video_frame_stream_->Initialize(
      stream,
      base::Bind(&VideoRendererImpl::OnVideoFrameStreamInitialized, weak_factory_.GetWeakPtr()),
      cdm_context,
      base::Bind(&VideoRendererImpl::OnStatisticsUpdate, weak_factory_.GetWeakPtr()),
      base::Bind(&VideoRendererImpl::OnWaitingForDecryptionKey, weak_factory_.GetWeakPtr()));
}

// Has no thread CHECK, unlike most methods here, since the sink may call it on a thread of its
// own. It touches shared state under lock_ and leaves whatever belongs to the media thread to
// posted tasks.
scoped_refptr<VideoFrame> VideoRendererImpl::Render(base::TimeTicks deadline_min,
                                                    base::TimeTicks deadline_max,
                                                    bool background_rendering) {
  base::AutoLock auto_lock(lock_);
  CHECK_EQ(state_, kPlaying);

  size_t frames_dropped = 0;
  scoped_refptr<VideoFrame> result =
      algorithm_->Render(deadline_min, deadline_max, &frames_dropped);
  CHECK(result);

  // A running sink means that time moves, so the end is judged by the effective frames and not by
  // whether the queue is empty.
  MaybeFireEndedCallback_Locked(true);

  // Background renders come too rarely to judge starvation by, and so does
  // the first foreground one after them.
  const bool foreground = !background_rendering && !was_background_rendering_;
  if (buffering_state_ == BUFFERING_HAVE_ENOUGH && !received_end_of_stream_ &&
      !algorithm_->effective_frames_queued() && foreground) {
    // Decided again on the media thread, under the lock.
    task_runner_->PostTask(FROM_HERE, base::Bind(&VideoRendererImpl::TransitionToHaveNothing,
                                                 weak_factory_.GetWeakPtr()));
    DVLOG(3) << "Render posted TransitionToHaveNothing.";
  }

  if (foreground)
    frames_dropped_ += static_cast<int>(frames_dropped);
  UpdateStats_Locked();
  // Updated last, as the tests above need the value from the call before. Calls with background
  // true, false, false count as foreground no, no, yes.
  was_background_rendering_ = background_rendering;

  // The read and any client report happen on the media thread.
  task_runner_->PostTask(
      FROM_HERE,
      base::Bind(&VideoRendererImpl::AttemptReadAndCheckForMetadataChanges,
                 weak_factory_.GetWeakPtr(), result->format(), result->natural_size()));
  return result;
}

// The algorithm is told that the frame it last returned wasn't shown; the lock is needed because
// the media thread uses the algorithm too.
void VideoRendererImpl::OnFrameDropped() {
  base::AutoLock auto_lock(lock_);
  algorithm_->OnLastFrameDropped();
}

void VideoRendererImpl::OnVideoFrameStreamInitialized(bool success) {
  CHECK(task_runner_->BelongsToCurrentThread());
  base::AutoLock auto_lock(lock_);
  CHECK_EQ(state_, kInitializing);

  // Running this under lock_ is fine: Initialize() wrapped it so that it is posted, and the
  // client's code runs later.
  PipelineStatusCB init_cb = std::move(init_cb_);
  init_cb_.Reset();
  if (!success) {
    state_ = kUninitialized;
    init_cb.Run(DECODER_ERROR_NOT_SUPPORTED);
    return;
  }

  state_ = kFlushed;
  // The queue exists only from here on, so methods that use it rely on a successful
  // initialisation.
  algorithm_.reset(new VideoRendererAlgorithm(wall_clock_time_cb_));
  if (!drop_frames_)
    algorithm_->disable_frame_dropping();
  init_cb.Run(PIPELINE_OK);
}

void VideoRendererImpl::OnPlaybackError(PipelineStatus error) {
  CHECK(task_runner_->BelongsToCurrentThread());
  client_->OnError(error);
}

void VideoRendererImpl::OnPlaybackEnded() {
  CHECK(task_runner_->BelongsToCurrentThread());
  client_->OnEnded();
}

void VideoRendererImpl::OnStatisticsUpdate(const PipelineStatistics& stats) {
  CHECK(task_runner_->BelongsToCurrentThread());
  client_->OnStatisticsUpdate(stats);
}

// The state comes as a bound argument, not from buffering_state_, so two quick changes reach the
// client as two reports in their order.
void VideoRendererImpl::OnBufferingStateChange(BufferingState state) {
  CHECK(task_runner_->BelongsToCurrentThread());
  media_log_->AddEvent(media_log_->CreateBufferingStateChangedEvent("video_buffering_state", state));
  client_->OnBufferingStateChange(state);
}

void VideoRendererImpl::OnWaitingForDecryptionKey() {
  CHECK(task_runner_->BelongsToCurrentThread());
  client_->OnWaitingForDecryptionKey();
}

void VideoRendererImpl::SetTickClockForTesting(std::unique_ptr<base::TickClock>&& tick_clock) {
  tick_clock_.swap(tick_clock);
}

// The pool also decides the read path: swapping in null makes later reads skip the copy step.
void VideoRendererImpl::SetGpuMemoryBufferVideoForTesting(
    std::unique_ptr<GpuMemoryBufferVideoFramePool>&& gpu_memory_buffer_pool) {
  gpu_memory_buffer_pool_.swap(gpu_memory_buffer_pool);
}

void VideoRendererImpl::OnTimeProgressing() {
  CHECK(task_runner_->BelongsToCurrentThread());

  // The sink's Start() must not run under the lock: it may wait for a
  // Render() call, which takes it.
  time_progressing_ = true;
  if (sink_started_)
    return;

  // Only read while the sink is stopped, when nothing else changes these.
  if (rendered_end_of_stream_)
    return;
  // The order of these tests matters. A stream that gave nothing but its end has an empty queue
  // and HAVE_ENOUGH, which the CHECK would refuse, but rendered_end_of_stream_ has already turned
  // it away above.
  if (!algorithm_->frames_queued()) {
    CHECK_EQ(buffering_state_, BUFFERING_HAVE_NOTHING);
    return;
  }
  StartSink();
}

void VideoRendererImpl::OnTimeStopped() {
  CHECK(task_runner_->BelongsToCurrentThread());

  time_progressing_ = false;
  if (!sink_started_)
    return;

  StopSink();

  // An underflow: clear out what can't be shown and buffer more next time.
  if (buffering_state_ == BUFFERING_HAVE_NOTHING) {
    // Taken only after StopSink(), which may wait for a Render() that needs the lock. With the
    // sink stopped, the call below may clear the whole queue.
    base::AutoLock auto_lock(lock_);
    RemoveFramesForUnderflowOrBackgroundRendering();
    // Starting from 4, four underflows bring the goal to 8 and a fifth leaves it there.
    if (min_buffered_frames_ < kMaxMinBufferedFrames)
      ++min_buffered_frames_;
  }
}

// Stands between the stream and FrameReady() when there is a pool. The status is tested first
// because the frame may be null unless it is OK. With a start of 100 ms and an average duration of
// 33 ms, a frame at 60 ms ends at 93 and skips the copy, while one at 70 ms ends at 103 and is
// copied.
void VideoRendererImpl::FrameReadyForCopyingToGpuMemoryBuffers(
    VideoFrameStream::Status status,
    const scoped_refptr<VideoFrame>& frame) {
  // Frames ending before the start are never shown: don't copy them.
  if (status != VideoFrameStream::OK ||
      frame->timestamp() + video_frame_stream_->AverageDuration() < start_timestamp_) {
    FrameReady(status, frame);
    return;
  }
  CHECK(frame);
  // The read stays pending until the copy is done. A flush in the meantime cancels this callback
  // like that of a plain read.
  gpu_memory_buffer_pool_->MaybeCreateHardwareFrame(
      frame, base::Bind(&VideoRendererImpl::FrameReady, frame_callback_weak_factory_.GetWeakPtr(),
                        status));
}

// Ends the read that AttemptRead_Locked() began. After queueing, the steps build on each other:
// late frames go first, so that the end, the first paint, the buffering state and the next read
// are judged by what is left.
void VideoRendererImpl::FrameReady(VideoFrameStream::Status status,
                                   const scoped_refptr<VideoFrame>& frame) {
  CHECK(task_runner_->BelongsToCurrentThread());
  base::AutoLock auto_lock(lock_);
  CHECK_EQ(state_, kPlaying);
  CHECK(pending_read_);
  // Cleared before anything else, or the reads further down would be refused as already pending.
  pending_read_ = false;

  if (status == VideoFrameStream::DECODE_ERROR) {
    CHECK(!frame);
    task_runner_->PostTask(FROM_HERE, base::Bind(&VideoRendererImpl::OnPlaybackError,
                                                 weak_factory_.GetWeakPtr(), PIPELINE_ERROR_DECODE));
    return;
  }

  // The demuxer aborted the read, as it does while a seek is prepared.
  if (!frame) {
    CHECK_EQ(status, VideoFrameStream::DEMUXER_READ_ABORTED);
    return;
  }

  // The end marker is only noted, never queued. AttemptRead_Locked() stops reading once it is set,
  // so a second marker before a flush would be an error.
  if (frame->metadata()->IsTrue(VideoFrameMetadata::END_OF_STREAM)) {
    CHECK(!received_end_of_stream_);
    received_end_of_stream_ = true;
  } else if ((low_delay_ || !video_frame_stream_->CanReadWithoutStalling()) &&
             frame->timestamp() + video_frame_stream_->AverageDuration() < start_timestamp_) {
    // Ends before the start and nothing better may come soon: skip it and
    // read on at once.
    AttemptRead_Locked();
    return;
  } else {
    // Before playback starts only the latest frame at or before the start
    // time is of use.
    if (!sink_started_ && frame->timestamp() <= start_timestamp_)
      algorithm_->Reset(VideoRendererAlgorithm::kResetEverything);
    // With a start of 100 ms and frames at 60, 90 and 120 ms that weren't skipped above, 90 clears
    // out 60 and 120 joins it, leaving 90 and 120 queued.
    AddReadyFrame_Locked(frame);
  }

  RemoveFramesForUnderflowOrBackgroundRendering();
  MaybeFireEndedCallback_Locked(time_progressing_);

  if (!sink_started_) {
    // Render() does this while the sink runs; with the sink stopped it falls to this method.
    UpdateStats_Locked();

    // Paint a first frame before the clock starts, once no better one can
    // be expected.
    if (algorithm_->frames_queued() && !painted_first_frame_ &&
        (algorithm_->frames_queued() > 1 || received_end_of_stream_ ||
         frame->timestamp() >= start_timestamp_ || low_delay_ ||
         !video_frame_stream_->CanReadWithoutStalling())) {
      scoped_refptr<VideoFrame> first_frame =
          algorithm_->Render(base::TimeTicks(), base::TimeTicks(), nullptr);
      // The client learns the size and opacity before the frame they belong to is painted.
      CheckForMetadataChanges(first_frame->format(), first_frame->natural_size());
      sink_->PaintSingleFrame(first_frame, false);
      // Holds until a flush, a new start or an emptied queue clears it, so frames that arrive
      // while time stands still don't replace the picture.
      painted_first_frame_ = true;
    }
  }

  if (buffering_state_ == BUFFERING_HAVE_NOTHING && HaveEnoughData_Locked())
    TransitionToHaveEnough_Locked();

  AttemptRead_Locked();
}

// Take a goal of 4, one effective frame queued and no end of stream, in the foreground. A stream
// that can read on without stalling gets false until the cap is reached; one that would stall, or
// a low-delay one, gets true at once.
bool VideoRendererImpl::HaveEnoughData_Locked() {
  CHECK_EQ(state_, kPlaying);
  if (received_end_of_stream_)
    return true;
  if (HaveReachedBufferingCap())
    return true;
  // frames_decoded_ goes back to 0 with each report of UpdateStats_Locked(), so this asks whether
  // a frame has come in since the last one.
  if (was_background_rendering_ && frames_decoded_)
    return true;
  // A decoder that keeps going without stalling fills up to the cap.
  if (!low_delay_ && video_frame_stream_->CanReadWithoutStalling())
    return false;
  return algorithm_->effective_frames_queued() > 0;
}

void VideoRendererImpl::TransitionToHaveEnough_Locked() {
  DVLOG(3) << "TransitionToHaveEnough_Locked";
  CHECK(task_runner_->BelongsToCurrentThread());
  CHECK_EQ(buffering_state_, BUFFERING_HAVE_NOTHING);
  buffering_state_ = BUFFERING_HAVE_ENOUGH;
  task_runner_->PostTask(FROM_HERE, base::Bind(&VideoRendererImpl::OnBufferingStateChange,
                                               weak_factory_.GetWeakPtr(), buffering_state_));
}

void VideoRendererImpl::TransitionToHaveNothing() {
  DVLOG(3) << "TransitionToHaveNothing";
  CHECK(task_runner_->BelongsToCurrentThread());
  base::AutoLock auto_lock(lock_);
  TransitionToHaveNothing_Locked();
}

void VideoRendererImpl::TransitionToHaveNothing_Locked() {
  DVLOG(3) << "TransitionToHaveNothing_Locked";
  CHECK(task_runner_->BelongsToCurrentThread());
  lock_.AssertAcquired();
  // Several renders can post this before the first task runs; the later ones find HAVE_NOTHING and
  // stop. So does a task that outlives a Flush(), before HaveEnoughData_Locked() can CHECK for
  // kPlaying.
  if (buffering_state_ != BUFFERING_HAVE_ENOUGH || HaveEnoughData_Locked())
    return;
  buffering_state_ = BUFFERING_HAVE_NOTHING;
  task_runner_->PostTask(FROM_HERE, base::Bind(&VideoRendererImpl::OnBufferingStateChange,
                                               weak_factory_.GetWeakPtr(), buffering_state_));
}

void VideoRendererImpl::AddReadyFrame_Locked(const scoped_refptr<VideoFrame>& frame) {
  CHECK(task_runner_->BelongsToCurrentThread());
  lock_.AssertAcquired();
  CHECK(!frame->metadata()->IsTrue(VideoFrameMetadata::END_OF_STREAM));
  // Frames that FrameReady() skips for ending before the start never get here, so they aren't
  // counted as decoded.
  ++frames_decoded_;
  algorithm_->EnqueueFrame(frame);
}

void VideoRendererImpl::AttemptRead_Locked() {
  CHECK(task_runner_->BelongsToCurrentThread());
  lock_.AssertAcquired();
  // Callers can ask at any time after initialisation, as the refusals are all here. One read at a
  // time is a rule that FrameReady() CHECKs.
  if (pending_read_ || received_end_of_stream_ || HaveReachedBufferingCap() ||
      state_ != kPlaying) {
    return;
  }
  pending_read_ = true;
  if (gpu_memory_buffer_pool_) {
    video_frame_stream_->Read(
        base::Bind(&VideoRendererImpl::FrameReadyForCopyingToGpuMemoryBuffers,
                   frame_callback_weak_factory_.GetWeakPtr()));
  } else {
    video_frame_stream_->Read(
        base::Bind(&VideoRendererImpl::FrameReady, frame_callback_weak_factory_.GetWeakPtr()));
  }
}

void VideoRendererImpl::OnVideoFrameStreamResetDone() {
  // The lock isn't needed: the sink is stopped, so nothing else runs.
  CHECK(task_runner_->BelongsToCurrentThread());
  CHECK(!sink_started_);
  CHECK_EQ(kFlushing, state_);
  CHECK(!received_end_of_stream_);
  CHECK(!rendered_end_of_stream_);
  CHECK_EQ(buffering_state_, BUFFERING_HAVE_NOTHING);

  // Set before the callback runs, since the callback may call StartPlayingFrom(), which CHECKs for
  // kFlushed and takes the lock not held here.
  state_ = kFlushed;
  base::Closure flush_cb = std::move(flush_cb_);
  flush_cb_.Reset();
  flush_cb.Run();
}

void VideoRendererImpl::UpdateStats_Locked() {
  lock_.AssertAcquired();
  CHECK_GE(frames_decoded_, 0);
  CHECK_GE(frames_dropped_, 0);
  // A change in memory alone waits for the next report. It isn't lost, because
  // last_video_memory_usage_ moves only when a report is sent.
  if (!frames_decoded_ && !frames_dropped_)
    return;

  // Both sizes are made signed before the subtraction below, as size_t would wrap: going from
  // 10,000,000 to 7,000,000 bytes reports -3,000,000.
  const size_t memory_usage = static_cast<size_t>(algorithm_->GetMemoryUsage());
  PipelineStatistics statistics;
  statistics.video_frames_decoded = frames_decoded_;
  statistics.video_frames_dropped = frames_dropped_;
  // Reported as a change; negative when memory shrank.
  statistics.video_memory_usage =
      static_cast<int64_t>(memory_usage) - static_cast<int64_t>(last_video_memory_usage_);
  task_runner_->PostTask(FROM_HERE, base::Bind(&VideoRendererImpl::OnStatisticsUpdate,
                                               weak_factory_.GetWeakPtr(), statistics));
  frames_decoded_ = 0;
  frames_dropped_ = 0;
  last_video_memory_usage_ = memory_usage;
}

// With a goal of 4 reading stops at 4 effective frames or 12 queued ones; with 8, at 8 or 24. The
// second limit ends the read loop when frames pile up that the algorithm doesn't count as
// effective.
bool VideoRendererImpl::HaveReachedBufferingCap() {
  CHECK(task_runner_->BelongsToCurrentThread());
  return algorithm_->effective_frames_queued() >= min_buffered_frames_ ||
         algorithm_->frames_queued() >= kMaxQueuedFramesFactor * min_buffered_frames_;
}

void VideoRendererImpl::StartSink() {
  CHECK(task_runner_->BelongsToCurrentThread());
  CHECK_GT(algorithm_->frames_queued(), 0u);
  sink_started_ = true;
  // Reset before Start(), because Render() may write it from then on and lock_ isn't held here.
  was_background_rendering_ = false;
  sink_->Start(this);
}

void VideoRendererImpl::StopSink() {
  CHECK(task_runner_->BelongsToCurrentThread());
  // Must be called without lock_, which a Render() in progress needs. Once Stop() returns no more
  // renders come, so the lines below can do without the lock.
  sink_->Stop();
  algorithm_->mark_time_stopped();
  sink_started_ = false;
  was_background_rendering_ = false;
}

void VideoRendererImpl::MaybeFireEndedCallback_Locked(bool time_progressing) {
  lock_.AssertAcquired();

  if (!received_end_of_stream_ || rendered_end_of_stream_)
    return;

  // With time stopped the queued frames can still be shown later.
  if (!time_progressing && algorithm_->frames_queued())
    return;

  // A lone frame without a duration estimate never stops counting as
  // effective, so it can't wait for that.
  if (!algorithm_->effective_frames_queued() ||
      (algorithm_->frames_queued() == 1u && algorithm_->average_frame_duration().is_zero())) {
    // Set before the task is posted, so later renders and frames don't report the end again; only
    // a flush clears it.
    rendered_end_of_stream_ = true;
    task_runner_->PostTask(FROM_HERE, base::Bind(&VideoRendererImpl::OnPlaybackEnded,
                                                 weak_factory_.GetWeakPtr()));
  }
}

base::TimeTicks VideoRendererImpl::GetCurrentMediaTimeAsWallClockTime() {
  std::vector<base::TimeTicks> current_time;
  // An empty list of timestamps asks for the current media time. No answer becomes a null
  // TimeTicks, which the caller must test for.
  wall_clock_time_cb_.Run(std::vector<base::TimeDelta>(), &current_time);
  return current_time.empty() ? base::TimeTicks() : current_time[0];
}

// Handles three cases: background rendering, a stopped sink with nothing effective left, and
// starvation. In the foreground with enough buffered nothing is removed here, as Render() drops
// and counts late frames itself.
void VideoRendererImpl::RemoveFramesForUnderflowOrBackgroundRendering() {
  CHECK(task_runner_->BelongsToCurrentThread());
  lock_.AssertAcquired();

  if (!drop_frames_ || !algorithm_->frames_queued())
    return;

  // Without a wall-clock reference nothing can be judged late.
  const base::TimeTicks current_time = GetCurrentMediaTimeAsWallClockTime();
  if (current_time.is_null())
    return;

  // Background renders are too rare to drop frames for; don't count these.
  if (was_background_rendering_) {
    algorithm_->RemoveExpiredFrames(tick_clock_->NowTicks());
    return;
  }

  // Nothing useful left while stopped: start over, keeping the estimates.
  if (!sink_started_ && !algorithm_->effective_frames_queued()) {
    // Counted before the reset, which empties the queue.
    frames_dropped_ += static_cast<int>(algorithm_->frames_queued());
    algorithm_->Reset(VideoRendererAlgorithm::kKeepFrameEstimates);
    // Lets FrameReady() paint again with the first suitable frame that arrives after the reset.
    painted_first_frame_ = false;
    // The callee checks once more: if the end of the stream has been received, the state stays
    // HAVE_ENOUGH even with the queue empty.
    if (buffering_state_ == BUFFERING_HAVE_ENOUGH)
      TransitionToHaveNothing_Locked();
    return;
  }

  if (buffering_state_ == BUFFERING_HAVE_NOTHING) {
    // Looks one average duration ahead: at 1000 ms with an average of 33 ms, frames are judged as
    // of 1033 ms, so the queue isn't left with one that is about to expire.
    frames_dropped_ += static_cast<int>(
        algorithm_->RemoveExpiredFrames(current_time + algorithm_->average_frame_duration()));
  }
}

void VideoRendererImpl::CheckForMetadataChanges(VideoPixelFormat pixel_format,
                                                const gfx::Size& natural_size) {
  CHECK(task_runner_->BelongsToCurrentThread());

  // The flag makes the first frame count as a change. Without it a first frame that isn't opaque
  // would match the initial false of last_frame_opaque_ and the client would never hear of it.
  if (!have_renderered_frames_ || last_frame_natural_size_ != natural_size) {
    last_frame_natural_size_ = natural_size;
    client_->OnVideoNaturalSizeChange(last_frame_natural_size_);
  }

  const bool is_opaque = IsOpaque(pixel_format);
  if (!have_renderered_frames_ || last_frame_opaque_ != is_opaque) {
    last_frame_opaque_ = is_opaque;
    client_->OnVideoOpacityChange(last_frame_opaque_);
  }

  have_renderered_frames_ = true;
}

// Render() passes on the format and size instead of the frame, so the waiting task doesn't keep
// the frame alive. If a flush comes in between, the report still goes out but the read is refused.
void VideoRendererImpl::AttemptReadAndCheckForMetadataChanges(VideoPixelFormat pixel_format,
                                                              const gfx::Size& natural_size) {
  base::AutoLock auto_lock(lock_);
  CheckForMetadataChanges(pixel_format, natural_size);
  AttemptRead_Locked();
}

}  // namespace media
