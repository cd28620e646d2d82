/*
 * Pulls decoded audio from a demuxer stream, queues it for an audio sink and acts as the
 * pipeline's clock. Reads run on the task runner and come back in DecodedAudioReady, which
 * converts and queues the audio; the sink's Render callback takes it out again and posts the next
 * read. The lock guards the state both sides share, and Render posts its notifications instead of
 * calling the client. After Initialize the object is flushed: SetMediaTime and StartPlaying expect
 * that state, StartTicking needs playing whenever the rate is non-zero, and Flush leads back to
 * the flushed state.
 */
#include "media/renderers/audio_renderer_impl.h"

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/power_monitor/power_monitor.h"
#include "base/single_thread_task_runner.h"
#include "base/time/default_tick_clock.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_buffer_converter.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_latency.h"
#include "media/base/audio_timestamp_helper.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/channel_mixing_matrix.h"
#include "media/base/demuxer_stream.h"
#include "media/base/renderer_client.h"
#include "media/base/timestamp_constants.h"
#include "media/filters/audio_clock.h"
#include "media/filters/audio_renderer_algorithm.h"

namespace media {

namespace {

// The table is indexed by the state's number, with no range check, so its entries must stay in the
// order of the enum. A new state needs a name here.
const char* StateName(int state) {
  static const char* const kNames[] = {"kUninitialized", "kInitializing", "kFlushing",
                                       "kFlushed", "kPlaying"};
  return kNames[state];
}

// Layouts the mask and the converter cannot reason about channel by channel.
bool IsUsableInputLayout(ChannelLayout layout) {
  return layout != CHANNEL_LAYOUT_NONE && layout != CHANNEL_LAYOUT_UNSUPPORTED &&
         layout != CHANNEL_LAYOUT_DISCRETE;
}

}  // namespace

AudioRendererImpl::AudioRendererImpl(
    const scoped_refptr<base::SingleThreadTaskRunner>& task_runner, AudioRendererSink* sink,
    ScopedVector<AudioDecoder> decoders, const scoped_refptr<MediaLog>& media_log)
    : task_runner_(task_runner),
      expecting_config_changes_(false),
      sink_(sink),
      audio_buffer_stream_(new AudioBufferStream(task_runner, std::move(decoders), media_log)),
      media_log_(media_log),
      client_(nullptr),
      tick_clock_(new base::DefaultTickClock()),
      last_audio_memory_usage_(0),
      last_decoded_sample_rate_(0),
      last_decoded_channel_layout_(CHANNEL_LAYOUT_NONE),
      playback_rate_(0.0),
      state_(kUninitialized),
      buffering_state_(BUFFERING_HAVE_NOTHING),
      rendering_(false),
      sink_playing_(false),
      pending_read_(false),
      received_end_of_stream_(false),
      rendered_end_of_stream_(false),
      is_suspending_(false),
      weak_factory_(this) {
  // Bound to a weak pointer, as are the other callbacks given to the stream, so a late call after
  // destruction is dropped.
  audio_buffer_stream_->set_config_change_cb(
      base::Bind(&AudioRendererImpl::OnConfigChange, weak_factory_.GetWeakPtr()));

  // Observers are told on the thread that adds them: the task runner's.
  if (base::PowerMonitor* monitor = base::PowerMonitor::Get()) {
    if (task_runner_->BelongsToCurrentThread()) {
      monitor->AddObserver(this);
    } else {
      task_runner_->PostTask(FROM_HERE_WITH_EXPLICIT_FUNCTION("AudioRendererImpl"),
                             base::Bind(&base::PowerMonitor::AddObserver,
                                        base::Unretained(monitor), base::Unretained(this)));
    }
  }
}

// Must run on the task runner's thread, where the weak pointers are used and where the observer
// was added.
AudioRendererImpl::~AudioRendererImpl() {
  DVLOG(1) << __func__;
  CHECK(task_runner_->BelongsToCurrentThread());
  if (base::PowerMonitor* monitor = base::PowerMonitor::Get())
    monitor->RemoveObserver(this);

  // No render callback may come in while the members below go away.
  sink_->Stop();

  // Answers an initialisation still in flight. The callback was wrapped to post to the loop, so
  // the caller runs after this destructor and not within it.
  if (!init_cb_.is_null())
    base::ResetAndReturn(&init_cb_).Run(PIPELINE_ERROR_ABORT);

  weak_factory_.InvalidateWeakPtrs();
}

// Switches the clock on. The object must be playing already if the rate is non-zero, because
// StartRendering_Locked checks for it.
void AudioRendererImpl::StartTicking() {
  DVLOG(1) << __func__;
  CHECK(task_runner_->BelongsToCurrentThread());
  base::AutoLock auto_lock(lock_);
  CHECK(!rendering_);
  // Holds the client's wish to tick, whereas sink_playing_ tells whether the sink was told to
  // play. The sink plays only while this is true and the rate is non-zero, so at rate 0 the two
  // differ until SetPlaybackRate starts the sink.
  rendering_ = true;

  // Wait for a non-zero rate.
  if (playback_rate_ == 0) {
    CHECK(!sink_playing_);
    return;
  }

  StartRendering_Locked();
}

// Enters and leaves with the lock held but gives it up around the sink call, so callers must not
// rely on guarded values read before it.
void AudioRendererImpl::StartRendering_Locked() {
  DVLOG(1) << __func__;
  CHECK(task_runner_->BelongsToCurrentThread());
  CHECK_EQ(state_, kPlaying);
  CHECK(!sink_playing_);
  CHECK_NE(playback_rate_, 0.0);
  lock_.AssertAcquired();

  sink_playing_ = true;

  // The sink may wait for a render callback, which takes the lock.
  base::AutoUnlock auto_unlock(lock_);
  sink_->Play();
}

// Mirror of StartTicking. Queued audio and the state stay as they are, so ticking can resume
// without a flush.
void AudioRendererImpl::StopTicking() {
  DVLOG(1) << __func__;
  CHECK(task_runner_->BelongsToCurrentThread());
  base::AutoLock auto_lock(lock_);
  CHECK(rendering_);
  rendering_ = false;

  // Rendering never started at rate 0.
  if (playback_rate_ == 0) {
    CHECK(!sink_playing_);
    return;
  }

  StopRendering_Locked();
}

void AudioRendererImpl::StopRendering_Locked() {
  CHECK(task_runner_->BelongsToCurrentThread());
  CHECK_EQ(state_, kPlaying);
  CHECK(sink_playing_);
  lock_.AssertAcquired();

  // Cleared before the lock is given up, so GetWallClockTimes on another thread already reports a
  // stopped clock while the sink is pausing.
  sink_playing_ = false;

  {
    // As with Play, the sink may wait for a render callback that needs the lock.
    base::AutoUnlock auto_unlock(lock_);
    sink_->Pause();
  }
  // The next render compensates the clock for the time the sink stood.
  stop_rendering_time_ = last_render_time_;
}

// Sets the position from which the next playback starts. It is allowed only when flushed and not
// ticking, because it replaces the clock and forgets all earlier timing.
void AudioRendererImpl::SetMediaTime(base::TimeDelta time) {
  DVLOG(1) << __func__ << "(" << time << ")";
  CHECK(task_runner_->BelongsToCurrentThread());

  base::AutoLock auto_lock(lock_);
  CHECK(!rendering_);
  CHECK_EQ(state_, kFlushed);

  start_timestamp_ = time;
  ended_timestamp_ = kInfiniteDuration;
  // A null render time stops CurrentMediaTime from extrapolating, and a null stop time keeps the
  // first render from compensating for a pause that belongs to the old position.
  last_render_time_ = stop_rendering_time_ = base::TimeTicks();
  // The next buffer queued sets this again, so Render measures the leading silence from the new
  // position.
  first_packet_timestamp_ = kNoTimestamp;
  audio_clock_.reset(new AudioClock(time, audio_parameters_.sample_rate()));
}

// Takes the lock, as it reads what Render writes. With a front of 2 s, a last render 10 ms ago and
// rate 1.5 the result is 2.015 s; if the written audio ends at 2.010 s, that is returned instead.
base::TimeDelta AudioRendererImpl::CurrentMediaTime() {
  base::AutoLock auto_lock(lock_);

  // Extrapolate since the last render, but never past what was written.
  base::TimeDelta current_media_time = audio_clock_->front_timestamp();
  if (!last_render_time_.is_null()) {
    current_media_time += (tick_clock_->NowTicks() - last_render_time_) * playback_rate_;
    if (current_media_time > audio_clock_->back_timestamp())
      current_media_time = audio_clock_->back_timestamp();
  }
  return current_media_time;
}

// Maps media times to wall clock times, one result per input in the same order, or the present
// moment if the input is empty. The output vector must arrive empty. The return value tells
// whether media time is moving, and the times are filled in either way.
bool AudioRendererImpl::GetWallClockTimes(const std::vector<base::TimeDelta>& media_timestamps,
                                          std::vector<base::TimeTicks>* wall_clock_times) {
  base::AutoLock auto_lock(lock_);
  CHECK(wall_clock_times->empty());

  const base::TimeDelta base_timestamp = audio_clock_->front_timestamp();
  const base::TimeDelta time_until_front = audio_clock_->TimeUntilPlayback(base_timestamp);
  const base::TimeDelta time_until_back =
      audio_clock_->TimeUntilPlayback(audio_clock_->back_timestamp());

  if (media_timestamps.empty()) {
    // Now, held within the span of audio the device has been given.
    base::TimeTicks now = tick_clock_->NowTicks();
    now = std::max(now, last_render_time_ + time_until_front);
    now = std::min(now, last_render_time_ + time_until_back);
    wall_clock_times->push_back(now);
  } else {
    // At rate 0 the estimates use normal speed, which also avoids a division by zero.
    const double playback_rate = playback_rate_ ? playback_rate_ : 1.0;
    wall_clock_times->reserve(media_timestamps.size());
    for (const base::TimeDelta& media_timestamp : media_timestamps) {
      // Within the written audio the clock knows the answer, including changes of rate inside that
      // span, so no estimate is needed.
      if (!last_render_time_.is_null() && media_timestamp >= base_timestamp &&
          media_timestamp <= audio_clock_->back_timestamp()) {
        wall_clock_times->push_back(last_render_time_ +
                                    audio_clock_->TimeUntilPlayback(media_timestamp));
        continue;
      }

      // Outside the buffered audio: estimate from the nearest end.
      base::TimeTicks wall_clock_time;
      // Distances are scaled by the rate: at rate 2, a timestamp 100 ms before the front lies 50
      // ms of wall time earlier than the front.
      if (media_timestamp < base_timestamp) {
        wall_clock_time = last_render_time_ + time_until_front +
                          (media_timestamp - base_timestamp) / playback_rate;
      } else {
        wall_clock_time = last_render_time_ + time_until_back +
                          (media_timestamp - audio_clock_->back_timestamp()) / playback_rate;
      }
      wall_clock_times->push_back(wall_clock_time);
    }
  }

  // False while paused, at rate 0, before the first render, after a stop until the next render,
  // and during a system suspend.
  return sink_playing_ && playback_rate_ != 0 && !last_render_time_.is_null() &&
         stop_rendering_time_.is_null() && !is_suspending_;
}

TimeSource* AudioRendererImpl::GetTimeSource() {
  return this;
}

// Drops queued audio and resets the decoder, then posts the callback. The steps are kFlushing
// while a read is pending, then kFlushed, the decoder reset, and ResetDecoderDone. Without a
// pending read the first wait is skipped.
void AudioRendererImpl::Flush(const base::Closure& callback) {
  DVLOG(1) << __func__;
  CHECK(task_runner_->BelongsToCurrentThread());

  base::AutoLock auto_lock(lock_);
  // Flushed already, since initialisation or the last flush: nothing to drop.
  // A remote client may ask for this; it is answered, not fatal.
  if (state_ == kFlushed && flush_cb_.is_null()) {
    task_runner_->PostTask(FROM_HERE, callback);
    return;
  }
  // Also catches a second flush during the decoder reset: the state is kFlushed by then, but
  // flush_cb_ is still set, so the early answer above does not apply.
  CHECK_EQ(state_, kPlaying);
  CHECK(flush_cb_.is_null());

  flush_cb_ = callback;
  ChangeState_Locked(kFlushing);

  // A pending read finishes the flush when it returns.
  if (pending_read_)
    return;

  ChangeState_Locked(kFlushed);
  DoFlush_Locked();
}

// Needs the read to have returned, as the stream is about to be reset. The queue itself is emptied
// later, in ResetDecoderDone.
void AudioRendererImpl::DoFlush_Locked() {
  CHECK(task_runner_->BelongsToCurrentThread());
  lock_.AssertAcquired();

  CHECK(!pending_read_);
  CHECK_EQ(state_, kFlushed);

  ended_timestamp_ = kInfiniteDuration;
  audio_buffer_stream_->Reset(
      base::Bind(&AudioRendererImpl::ResetDecoderDone, weak_factory_.GetWeakPtr()));
}

void AudioRendererImpl::ResetDecoderDone() {
  CHECK(task_runner_->BelongsToCurrentThread());
  {
    base::AutoLock auto_lock(lock_);

    CHECK_EQ(state_, kFlushed);
    CHECK(!flush_cb_.is_null());

    // Clearing both end marks lets reading resume and lets the end be announced again after a seek
    // back from the end.
    received_end_of_stream_ = false;
    rendered_end_of_stream_ = false;

    // Posted before the flush callback, so the client sees it first.
    if (buffering_state_ != BUFFERING_HAVE_NOTHING)
      SetBufferingState_Locked(BUFFERING_HAVE_NOTHING);

    // The converter may hold input it has not yet turned into output; left there, old audio would
    // come out after the seek.
    if (buffer_converter_)
      buffer_converter_->Reset();
    algorithm_->FlushBuffers();
  }

  // Posted with the lock released. Taking the callback also empties flush_cb_, which marks the
  // flush as finished.
  task_runner_->PostTask(FROM_HERE, base::ResetAndReturn(&flush_cb_));
}

// Begins to fill the queue but makes no sound by itself; that needs StartTicking and a non-zero
// rate. Buffering must be at HAVE_NOTHING, so that the client gets a fresh HAVE_ENOUGH once the
// queue has filled.
void AudioRendererImpl::StartPlaying() {
  DVLOG(1) << __func__;
  CHECK(task_runner_->BelongsToCurrentThread());

  base::AutoLock auto_lock(lock_);
  CHECK(!sink_playing_);
  CHECK_EQ(state_, kFlushed);
  CHECK_EQ(buffering_state_, BUFFERING_HAVE_NOTHING);
  CHECK(!pending_read_) << "Pending read must complete before seeking";

  ChangeState_Locked(kPlaying);
  AttemptRead_Locked();
}

// Picks the output format, then starts the decoder stream; the rest happens in
// OnAudioBufferStreamInitialized. Two setups are possible: play in the stream's own format without
// a converter, or convert everything to one fixed format so that the stream may change midway.
void AudioRendererImpl::Initialize(DemuxerStream* stream, CdmContext* cdm_context,
                                   RendererClient* client, const PipelineStatusCB& init_cb) {
  DVLOG(1) << __func__;
  CHECK(task_runner_->BelongsToCurrentThread());
  CHECK(client);
  CHECK(stream);
  CHECK_EQ(stream->type(), DemuxerStream::AUDIO);
  CHECK(!init_cb.is_null());
  CHECK_EQ(kUninitialized, state_);
  CHECK(sink_);

  // Set directly because ChangeState_Locked asserts the lock, which is not held here.
  state_ = kInitializing;
  client_ = client;

  // The caller may destroy this object on failure: never answer inline.
  init_cb_ = BindToCurrentLoop(init_cb);

  const AudioDecoderConfig config = stream->audio_decoder_config();
  const AudioParameters hw_params = sink_->GetOutputDeviceInfo().output_params();
  expecting_config_changes_ = stream->SupportsConfigChanges();
  if (!expecting_config_changes_ || !hw_params.IsValid() ||
      hw_params.format() == AudioParameters::AUDIO_FAKE) {
    // Play the stream as it comes; at least 10 ms per buffer.
    int preferred_buffer_size = config.samples_per_second() / 100;
    // A stream of 48000 samples per second gives 480 frames; a device that wants 1024 raises this
    // to 1024, and one that wants 256 leaves it at 480.
    if (hw_params.IsValid())
      preferred_buffer_size = std::max(preferred_buffer_size, hw_params.frames_per_buffer());
    audio_parameters_ = AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                        config.channel_layout(), config.samples_per_second(),
                                        config.bytes_per_channel() * 8, preferred_buffer_size);
    buffer_converter_.reset();
  } else {
    // Convert to the device's rate, never dropping channels the stream has.
    ChannelLayout hw_channel_layout = hw_params.channel_layout() == CHANNEL_LAYOUT_DISCRETE
                                          ? CHANNEL_LAYOUT_STEREO
                                          : hw_params.channel_layout();
    const int hw_channel_count = ChannelLayoutToChannelCount(hw_channel_layout);
    // The layout with more channels wins, and the stream's wins a tie. A stereo stream on a
    // six-channel device is played with six channels, and a six-channel stream on a stereo device
    // also keeps its six.
    const ChannelLayout output_layout =
        hw_channel_count > ChannelLayoutToChannelCount(config.channel_layout())
            ? hw_channel_layout
            : config.channel_layout();
    audio_parameters_ = AudioParameters(
        hw_params.format(), output_layout, hw_params.sample_rate(), hw_params.bits_per_sample(),
        AudioLatency::GetHighLatencyBufferSize(hw_params.sample_rate(),
                                               hw_params.frames_per_buffer()));
  }

  // Remembered from the config because the channel mask is built before any buffer has been
  // decoded. DecodedAudioReady compares the first buffer with it too.
  last_decoded_channel_layout_ = config.channel_layout();
  // Gives the clock a value at time zero, so CurrentMediaTime works before the first SetMediaTime.
  audio_clock_.reset(new AudioClock(base::TimeDelta(), audio_parameters_.sample_rate()));

  audio_buffer_stream_->Initialize(
      stream,
      base::Bind(&AudioRendererImpl::OnAudioBufferStreamInitialized,
                 weak_factory_.GetWeakPtr()),
      cdm_context,
      base::Bind(&AudioRendererImpl::OnStatisticsUpdate, weak_factory_.GetWeakPtr()),
      base::Bind(&AudioRendererImpl::OnWaitingForDecryptionKey, weak_factory_.GetWeakPtr()));
}

// Second half of the initialisation: checks the format, builds the converter and the queue, then
// starts the sink. Each way out answers init_cb_ once. Running it under the lock cannot re-enter
// this object, as the wrapped callback only posts.
void AudioRendererImpl::OnAudioBufferStreamInitialized(bool success) {
  DVLOG(1) << __func__ << ": " << success;
  CHECK(task_runner_->BelongsToCurrentThread());

  base::AutoLock auto_lock(lock_);

  if (!success) {
    state_ = kUninitialized;
    base::ResetAndReturn(&init_cb_).Run(DECODER_ERROR_NOT_SUPPORTED);
    return;
  }

  if (!audio_parameters_.IsValid()) {
    DVLOG(1) << __func__ << ": Invalid audio parameters: "
             << audio_parameters_.AsHumanReadableString();
    ChangeState_Locked(kUninitialized);
    base::ResetAndReturn(&init_cb_).Run(PIPELINE_ERROR_INITIALIZATION_FAILED);
    return;
  }

  // Whether the converter exists follows from expecting_config_changes_, and DecodedAudioReady
  // relies on that pairing.
  if (expecting_config_changes_)
    buffer_converter_.reset(new AudioBufferConverter(audio_parameters_));

  algorithm_.reset(new AudioRendererAlgorithm());
  // Must come before ConfigureChannelMask, which hands the mask to this algorithm.
  algorithm_->Initialize(audio_parameters_);

  // A layout the mixing rules cannot handle is the stream's fault, not ours.
  if (!ConfigureChannelMask()) {
    MEDIA_LOG(ERROR, media_log_) << "Unsupported channel layout "
                                 << static_cast<int>(last_decoded_channel_layout_)
                                 << " for output layout "
                                 << static_cast<int>(audio_parameters_.channel_layout());
    algorithm_.reset();
    buffer_converter_.reset();
    ChangeState_Locked(kUninitialized);
    base::ResetAndReturn(&init_cb_).Run(PIPELINE_ERROR_INITIALIZATION_FAILED);
    return;
  }

  // Changed before the sink starts: a Render that comes in early finds a state other than kPlaying
  // and writes silence.
  ChangeState_Locked(kFlushed);

  {
    // The sink gets this object as its callback, and Render takes the lock, so the lock must be
    // free while the sink starts.
    base::AutoUnlock auto_unlock(lock_);
    sink_->Initialize(audio_parameters_, this);
    sink_->Start();

    // Played only once ticking starts at a non-zero rate.
    sink_->Pause();
  }

  CHECK(!sink_playing_);
  base::ResetAndReturn(&init_cb_).Run(PIPELINE_OK);
}

// Tells the algorithm which output channels can carry sound. Returns false if the decoded layout
// cannot be mixed up to the output layout, and leaves the old mask in place then.
bool AudioRendererImpl::ConfigureChannelMask() {
  CHECK(algorithm_);
  CHECK(audio_parameters_.IsValid());
  lock_.AssertAcquired();

  const int input_channel_count = ChannelLayoutToChannelCount(last_decoded_channel_layout_);
  const int output_channel_count = audio_parameters_.channels();

  // Without up-mixing every output channel carries audio.
  if (input_channel_count >= output_channel_count) {
    algorithm_->SetChannelMask(std::vector<bool>(output_channel_count, true));
    return true;
  }

  if (!IsUsableInputLayout(last_decoded_channel_layout_) ||
      !ChannelMixingMatrix::CanMix(last_decoded_channel_layout_,
                                   audio_parameters_.channel_layout())) {
    return false;
  }

  std::vector<std::vector<float>> matrix;
  ChannelMixingMatrix(last_decoded_channel_layout_, input_channel_count,
                      audio_parameters_.channel_layout(), output_channel_count)
      .CreateTransformationMatrix(&matrix);

  // Each matrix row belongs to one output channel and holds the share of every input channel. A
  // row of zeros means that channel stays silent, so its mask entry is false; one non-zero share
  // is enough for true.
  std::vector<bool> channel_mask(output_channel_count, false);
  for (size_t ch = 0; ch < matrix.size(); ++ch) {
    channel_mask[ch] =
        std::any_of(matrix[ch].begin(), matrix[ch].end(), [](float mix) { return !!mix; });
  }
  algorithm_->SetChannelMask(std::move(channel_mask));
  return true;
}

// Called by the stream and also by DecodedAudioReady when the sample rate changes. It takes no
// lock, since the second caller already holds it.
void AudioRendererImpl::OnConfigChange() {
  CHECK(task_runner_->BelongsToCurrentThread());
  CHECK(expecting_config_changes_);
  buffer_converter_->ResetTimestampState();
}

void AudioRendererImpl::SetVolume(float volume) {
  CHECK(task_runner_->BelongsToCurrentThread());
  CHECK(sink_);
  sink_->SetVolume(volume);
}

// While the flag is set, Render plays silence and leaves the queue untouched, and
// GetWallClockTimes reports a stopped clock. OnResume undoes both.
void AudioRendererImpl::OnSuspend() {
  base::AutoLock auto_lock(lock_);
  is_suspending_ = true;
}

void AudioRendererImpl::OnResume() {
  base::AutoLock auto_lock(lock_);
  is_suspending_ = false;
}

// Receives the result of the one read in flight, queues the audio and asks for more. A flush that
// was waiting for this read is completed here, and the buffer is dropped.
void AudioRendererImpl::DecodedAudioReady(AudioBufferStream::Status status,
                                          const scoped_refptr<AudioBuffer>& buffer) {
  DVLOG(2) << __func__ << "(" << status << ")";
  CHECK(task_runner_->BelongsToCurrentThread());

  base::AutoLock auto_lock(lock_);
  CHECK_NE(state_, kUninitialized);

  CHECK(pending_read_);
  // Cleared before any branch, because the flush path checks that no read is pending and the last
  // line could not start a new one otherwise.
  pending_read_ = false;

  if (status == AudioBufferStream::ABORTED || status == AudioBufferStream::DEMUXER_READ_ABORTED) {
    HandleAbortedReadOrDecodeError(PIPELINE_OK);
    return;
  }

  if (status == AudioBufferStream::DECODE_ERROR) {
    HandleAbortedReadOrDecodeError(PIPELINE_ERROR_DECODE);
    return;
  }

  CHECK_EQ(status, AudioBufferStream::OK);
  CHECK(buffer.get());

  if (state_ == kFlushing) {
    ChangeState_Locked(kFlushed);
    DoFlush_Locked();
    return;
  }

  if (expecting_config_changes_) {
    if (!buffer->end_of_stream()) {
      // Zero means that no buffer has been seen yet, so the first one never counts as a change.
      if (last_decoded_sample_rate_ && buffer->sample_rate() != last_decoded_sample_rate_) {
        DVLOG(1) << __func__ << " Updating audio sample_rate."
                 << " ts:" << buffer->timestamp().InMicroseconds()
                 << " old:" << last_decoded_sample_rate_ << " new:" << buffer->sample_rate();
        // Has to precede AddInput, so that the converter works out timestamps afresh from the new
        // buffer.
        OnConfigChange();
      }
      last_decoded_sample_rate_ = buffer->sample_rate();

      if (last_decoded_channel_layout_ != buffer->channel_layout()) {
        const ChannelLayout previous_layout = last_decoded_channel_layout_;
        last_decoded_channel_layout_ = buffer->channel_layout();
        // The mixing check is repeated here because ConfigureChannelMask accepts any layout with
        // at least as many channels as the output without asking whether it can be mixed down.
        if (!IsUsableInputLayout(last_decoded_channel_layout_) ||
            !ChannelMixingMatrix::CanMix(last_decoded_channel_layout_,
                                         audio_parameters_.channel_layout()) ||
            !ConfigureChannelMask()) {
          MEDIA_LOG(ERROR, media_log_)
              << "Unsupported midstream channel layout change from "
              << static_cast<int>(previous_layout) << " to "
              << static_cast<int>(last_decoded_channel_layout_);
          HandleAbortedReadOrDecodeError(PIPELINE_ERROR_DECODE);
          return;
        }
      }
    }

    CHECK(buffer_converter_);
    buffer_converter_->AddInput(buffer);
    // One input may yield several output buffers or none, as the converter keeps what does not
    // fill a buffer yet.
    while (buffer_converter_->HasNextBuffer())
      HandleDecodedBuffer_Locked(buffer_converter_->GetNextBuffer());
  } else {
    // The sink was set up for one format; nothing converts to it.
    if (!buffer->end_of_stream() &&
        (buffer->sample_rate() != audio_parameters_.sample_rate() ||
         buffer->channel_count() != audio_parameters_.channels())) {
      MEDIA_LOG(ERROR, media_log_)
          << "Unsupported midstream configuration change!"
          << " Sample Rate: " << buffer->sample_rate() << " vs "
          << audio_parameters_.sample_rate() << ", Channels: " << buffer->channel_count()
          << " vs " << audio_parameters_.channels();
      HandleAbortedReadOrDecodeError(PIPELINE_ERROR_DECODE);
      return;
    }

    HandleDecodedBuffer_Locked(buffer);
  }

  // Reads again if there is still room; CanRead_Locked decides, so the results of the single
  // buffers are not needed here.
  AttemptRead_Locked();
}

// Queues one buffer in the output format, or notes the end of the stream. Returns true if more
// audio is wanted. Buffers dropped for lying before the start time return early, so they never set
// first_packet_timestamp_.
bool AudioRendererImpl::HandleDecodedBuffer_Locked(const scoped_refptr<AudioBuffer>& buffer) {
  lock_.AssertAcquired();
  if (buffer->end_of_stream()) {
    received_end_of_stream_ = true;
  } else {
    if (state_ == kPlaying) {
      if (IsBeforeStartTime(buffer))
        return true;

      // Trim off what lies before the start time.
      const base::TimeDelta trim_time = start_timestamp_ - buffer->timestamp();
      if (trim_time > base::TimeDelta()) {
        // The share of the duration to cut becomes a share of the frames: a buffer at 90 ms
        // lasting 20 ms with 960 frames, for a start at 100 ms, loses 10/20 of them, that is 480.
        buffer->TrimStart(static_cast<int>(
            (static_cast<double>(trim_time.InMicroseconds()) /
             buffer->duration().InMicroseconds()) *
            buffer->frame_count()));
        buffer->set_timestamp(start_timestamp_);
      }
      // IsBeforeStartTime lets through a buffer that ends exactly at the start time; the trim then
      // removes all its frames and nothing is left to queue.
      if (!buffer->frame_count())
        return true;
    }

    if (state_ != kUninitialized)
      algorithm_->EnqueueBuffer(buffer);
  }

  if (first_packet_timestamp_ == kNoTimestamp)
    first_packet_timestamp_ = buffer->timestamp();

  const int64_t memory_usage = algorithm_->GetMemoryUsage();
  PipelineStatistics stats;
  // The report carries the change since the last one and not the total, so it can be negative:
  // 5000 bytes followed by 3000 gives -2000.
  stats.audio_memory_usage = memory_usage - last_audio_memory_usage_;
  last_audio_memory_usage_ = memory_usage;
  task_runner_->PostTask(FROM_HERE, base::Bind(&AudioRendererImpl::OnStatisticsUpdate,
                                               weak_factory_.GetWeakPtr(), stats));

  switch (state_) {
    case kUninitialized:
    case kInitializing:
    case kFlushing:
      CHECK(false);
      return false;

    case kFlushed:
      CHECK(!pending_read_);
      return false;

    case kPlaying:
      // The end of the stream counts as enough whatever the queue holds, since nothing more will
      // come. The state is compared first because SetBufferingState_Locked insists on a real
      // change.
      if (buffer->end_of_stream() || algorithm_->IsQueueFull()) {
        if (buffering_state_ == BUFFERING_HAVE_NOTHING)
          SetBufferingState_Locked(BUFFERING_HAVE_ENOUGH);
        return false;
      }
      return true;
  }
  return false;
}

// Entry for the task Render posts. The state may have changed since then, so CanRead_Locked is
// asked again under the lock.
void AudioRendererImpl::AttemptRead() {
  base::AutoLock auto_lock(lock_);
  AttemptRead_Locked();
}

void AudioRendererImpl::AttemptRead_Locked() {
  CHECK(task_runner_->BelongsToCurrentThread());
  lock_.AssertAcquired();

  if (!CanRead_Locked())
    return;

  // Keeps reads to one at a time. Set before Read is called, and cleared only in
  // DecodedAudioReady.
  pending_read_ = true;
  audio_buffer_stream_->Read(
      base::Bind(&AudioRendererImpl::DecodedAudioReady, weak_factory_.GetWeakPtr()));
}

bool AudioRendererImpl::CanRead_Locked() {
  lock_.AssertAcquired();
  return state_ == kPlaying && !pending_read_ && !received_end_of_stream_ &&
         !algorithm_->IsQueueFull();
}

// Accepts zero and above. While ticking, a step from or to zero starts or pauses the sink; when
// not ticking the value is merely stored and StartTicking acts on it.
void AudioRendererImpl::SetPlaybackRate(double playback_rate) {
  DVLOG(1) << __func__ << "(" << playback_rate << ")";
  CHECK(task_runner_->BelongsToCurrentThread());
  CHECK_GE(playback_rate, 0);
  CHECK(sink_);

  base::AutoLock auto_lock(lock_);

  const double current_playback_rate = playback_rate_;
  // Stored before the sink is started, as StartRendering_Locked checks for a non-zero rate and
  // Render reads it. Both helpers release the lock for a while.
  playback_rate_ = playback_rate;

  if (!rendering_)
    return;

  // Other changes take effect at the next render callback.
  if (current_playback_rate == 0 && playback_rate != 0) {
    StartRendering_Locked();
    return;
  }

  if (current_playback_rate != 0 && playback_rate == 0) {
    StopRendering_Locked();
    return;
  }
}

// Strictly before: a buffer that ends exactly at the start time is not caught here but emptied by
// the trim.
bool AudioRendererImpl::IsBeforeStartTime(const scoped_refptr<AudioBuffer>& buffer) {
  CHECK_EQ(state_, kPlaying);
  return buffer.get() && !buffer->end_of_stream() &&
         (buffer->timestamp() + buffer->duration()) < start_timestamp_;
}

// Called by the sink to fill its bus, and returns the number of frames written, which may be fewer
// than asked. Every path reports to the clock what was written, since CurrentMediaTime depends on
// it. Reads and news for the client are posted, never done here.
int AudioRendererImpl::Render(base::TimeDelta delay, base::TimeTicks /* delay_timestamp */,
                              int prior_frames_skipped, AudioBus* audio_bus) {
  const int frames_requested = audio_bus->frames();
  DVLOG(4) << __func__ << " delay:" << delay << " prior_frames_skipped:" << prior_frames_skipped
           << " frames_requested:" << frames_requested;

  int frames_written = 0;
  {
    base::AutoLock auto_lock(lock_);
    last_render_time_ = tick_clock_->NowTicks();

    const int sample_rate = audio_parameters_.sample_rate();
    const int delay_frames =
        static_cast<int>(AudioTimestampHelper::TimeToFrames(delay, sample_rate));

    // Set if the sink was paused after a render. The clock is told how long writing stood still,
    // once, and the mark is cleared so that later renders do not count the gap again.
    if (!stop_rendering_time_.is_null()) {
      audio_clock_->CompensateForSuspendedWrites(last_render_time_ - stop_rendering_time_,
                                                 delay_frames);
      stop_rendering_time_ = base::TimeTicks();
    }

    // Nothing to play: the device plays silence and the clock knows it.
    if (!algorithm_ || playback_rate_ == 0 || is_suspending_ || state_ != kPlaying) {
      audio_clock_->WroteAudio(0, frames_requested, delay_frames, playback_rate_);
      return 0;
    }

    if (algorithm_->frames_buffered() > 0) {
      CHECK(first_packet_timestamp_ != kNoTimestamp);
      CHECK(first_packet_timestamp_ >= base::TimeDelta());

      // Audio that starts after the media time is preceded by silence.
      const base::TimeDelta play_delay = first_packet_timestamp_ - audio_clock_->back_timestamp();
      // With the first packet at 25 ms, written audio up to 20 ms and a request for 480 frames at
      // 48000 Hz, the gap of 5 ms becomes 240 silent frames and the queue supplies the other 240.
      // A gap longer than the 10 ms request fills all of it with silence.
      if (play_delay > base::TimeDelta()) {
        // Compared in seconds first, so a huge delay cannot overflow.
        frames_written = play_delay.InSecondsF() > static_cast<double>(frames_requested) /
                                                       sample_rate
                             ? frames_requested
                             : static_cast<int>(play_delay.InSecondsF() * sample_rate);
        audio_bus->ZeroFramesPartial(0, frames_written);
      }

      if (frames_written < frames_requested) {
        frames_written += algorithm_->FillBuffer(audio_bus, frames_written,
                                                 frames_requested - frames_written,
                                                 playback_rate_);
      }
    }

    int frames_after_end_of_stream = 0;
    // Nothing came out, which means either the end of the stream or an underflow. Silence written
    // for a gap counts as output and does not lead here.
    if (frames_written == 0) {
      if (received_end_of_stream_) {
        // Latched once, at the first render with nothing left; the later ones push the back of the
        // clock further and must not move the end.
        if (ended_timestamp_ == kInfiniteDuration)
          ended_timestamp_ = audio_clock_->back_timestamp();
        // Time goes on after the end; callers clamp it to the duration.
        frames_after_end_of_stream = frames_requested;
      } else if (buffering_state_ == BUFFERING_HAVE_ENOUGH) {
        // Underflow: buffer more before reporting enough again.
        algorithm_->IncreaseQueueCapacity();
        // The client hears HAVE_NOTHING, and HandleDecodedBuffer_Locked reports HAVE_ENOUGH again
        // once the larger queue is full or the stream ends.
        SetBufferingState_Locked(BUFFERING_HAVE_NOTHING);
      }
    } else if (frames_written < frames_requested && !received_end_of_stream_) {
      // A partly filled request asks for a larger queue too, but sound is still coming out, so the
      // buffering state stays.
      algorithm_->IncreaseQueueCapacity();
    }

    // Frames after the end go to the clock but not into the return value: the sink learns that
    // nothing was written while media time still advances.
    audio_clock_->WroteAudio(frames_written + frames_after_end_of_stream, frames_requested,
                             delay_frames, playback_rate_);

    if (CanRead_Locked()) {
      task_runner_->PostTask(FROM_HERE, base::Bind(&AudioRendererImpl::AttemptRead,
                                                   weak_factory_.GetWeakPtr()));
    }

    // Ended once the last audio has been heard, not when it was written.
    if (audio_clock_->front_timestamp() >= ended_timestamp_ && !rendered_end_of_stream_) {
      // Limits the announcement to one; a flush clears the flag. Until the end is latched,
      // ended_timestamp_ is infinite and the condition above cannot hold.
      rendered_end_of_stream_ = true;
      task_runner_->PostTask(FROM_HERE, base::Bind(&AudioRendererImpl::OnPlaybackEnded,
                                                   weak_factory_.GetWeakPtr()));
    }
  }

  CHECK_LE(frames_written, frames_requested);
  return frames_written;
}

void AudioRendererImpl::OnRenderError() {
  MEDIA_LOG(ERROR, media_log_) << "audio render error";

  // Called on the sink's thread: the client hears of it on the task runner.
  task_runner_->PostTask(FROM_HERE, base::Bind(&AudioRendererImpl::OnPlaybackError,
                                               weak_factory_.GetWeakPtr(),
                                               AUDIO_RENDERER_ERROR));
}

// Handles a read that gave no audio; PIPELINE_OK stands for an abort. The caller has already
// cleared pending_read_, which DoFlush_Locked requires.
void AudioRendererImpl::HandleAbortedReadOrDecodeError(PipelineStatus status) {
  CHECK(task_runner_->BelongsToCurrentThread());
  lock_.AssertAcquired();

  switch (state_) {
    case kUninitialized:
    case kInitializing:
      CHECK(false);
      return;
    case kFlushing:
      ChangeState_Locked(kFlushed);
      // An abort is the ordinary result of a read during a flush, so the flush goes on with the
      // decoder reset.
      if (status == PIPELINE_OK) {
        DoFlush_Locked();
        return;
      }

      MEDIA_LOG(ERROR, media_log_) << "audio error during flushing, status: "
                                   << MediaLog::PipelineStatusToString(status);
      client_->OnError(status);
      base::ResetAndReturn(&flush_cb_).Run();
      return;

    case kFlushed:
    case kPlaying:
      // An abort outside a flush is not reported. An error goes to the client, and the state stays
      // as it is.
      if (status != PIPELINE_OK) {
        MEDIA_LOG(ERROR, media_log_) << "audio error during playing, status: "
                                     << MediaLog::PipelineStatusToString(status);
        client_->OnError(status);
      }
      return;
  }
}

// Logs and stores, and does not judge whether the step is allowed; the callers check that.
void AudioRendererImpl::ChangeState_Locked(State new_state) {
  DVLOG(1) << __func__ << " : " << StateName(state_) << " -> " << StateName(new_state);
  lock_.AssertAcquired();
  state_ = new_state;
}

// Runs on the task runner for errors raised on the sink's thread. The weak pointer it is posted
// with drops the call if the renderer is gone.
void AudioRendererImpl::OnPlaybackError(PipelineStatus error) {
  CHECK(task_runner_->BelongsToCurrentThread());
  client_->OnError(error);
}

void AudioRendererImpl::OnPlaybackEnded() {
  CHECK(task_runner_->BelongsToCurrentThread());
  client_->OnEnded();
}

void AudioRendererImpl::OnStatisticsUpdate(const PipelineStatistics& stats) {
  CHECK(task_runner_->BelongsToCurrentThread());
  client_->OnStatisticsUpdate(stats);
}

// Runs as a posted task without the lock, so the client may call back into the renderer.
void AudioRendererImpl::OnBufferingStateChange(BufferingState state) {
  CHECK(task_runner_->BelongsToCurrentThread());
  media_log_->AddEvent(media_log_->CreateBufferingStateChangedEvent("audio_buffering_state",
                                                                    state));
  client_->OnBufferingStateChange(state);
}

void AudioRendererImpl::OnWaitingForDecryptionKey() {
  CHECK(task_runner_->BelongsToCurrentThread());
  client_->OnWaitingForDecryptionKey();
}

// Callers must make sure that the value differs, or the check fails. The client is told by a
// posted task that carries the value, so it hears every change in order even if the state has
// moved on since.
void AudioRendererImpl::SetBufferingState_Locked(BufferingState buffering_state) {
  DVLOG(1) << __func__ << " : " << buffering_state_ << " -> " << buffering_state;
  CHECK_NE(buffering_state_, buffering_state);
  lock_.AssertAcquired();
  buffering_state_ = buffering_state;

  task_runner_->PostTask(FROM_HERE, base::Bind(&AudioRendererImpl::OnBufferingStateChange,
                                               weak_factory_.GetWeakPtr(), buffering_state_));
}

}  // namespace media
