#ifndef MEDIA_RENDERERS_AUDIO_RENDERER_IMPL_H_
#define MEDIA_RENDERERS_AUDIO_RENDERER_IMPL_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_vector.h"
#include "base/memory/weak_ptr.h"
#include "base/power_monitor/power_observer.h"
#include "base/synchronization/lock.h"
#include "base/time/tick_clock.h"
#include "base/time/time.h"
#include "media/base/audio_decoder.h"
#include "media/base/audio_parameters.h"
#include "media/base/audio_renderer.h"
#include "media/base/audio_renderer_sink.h"
#include "media/base/buffering_state.h"
#include "media/base/media_log.h"
#include "media/base/pipeline_status.h"
#include "media/base/time_source.h"
#include "media/filters/decoder_stream.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

class AudioBufferConverter;
class AudioBus;
class AudioClock;
class AudioRendererAlgorithm;
class RendererClient;

// Plays one decoded audio stream to a sink, time-stretched at the playback
// rate, and serves as the playback's clock. Everything runs on the media
// task runner except Render() and OnRenderError(), which the sink calls on
// its own thread, and the two time queries, which may come from any thread.
class AudioRendererImpl : public AudioRenderer,
                          public TimeSource,
                          public base::PowerObserver,
                          public AudioRendererSink::RenderCallback {
 public:
  AudioRendererImpl(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
                    AudioRendererSink* sink, ScopedVector<AudioDecoder> decoders,
                    const scoped_refptr<MediaLog>& media_log);
  ~AudioRendererImpl() override;

  // TimeSource implementation.
  void StartTicking() override;
  void StopTicking() override;
  void SetPlaybackRate(double rate) override;
  void SetMediaTime(base::TimeDelta time) override;
  base::TimeDelta CurrentMediaTime() override;
  bool GetWallClockTimes(const std::vector<base::TimeDelta>& media_timestamps,
                         std::vector<base::TimeTicks>* wall_clock_times) override;

  // AudioRenderer implementation.
  void Initialize(DemuxerStream* stream, CdmContext* cdm_context, RendererClient* client,
                  const PipelineStatusCB& init_cb) override;
  TimeSource* GetTimeSource() override;
  void Flush(const base::Closure& callback) override;
  void StartPlaying() override;
  void SetVolume(float volume) override;

  // base::PowerObserver implementation.
  void OnSuspend() override;
  void OnResume() override;

  void set_tick_clock_for_testing(std::unique_ptr<base::TickClock> tick_clock) {
    tick_clock_ = std::move(tick_clock);
  }

 private:
  friend class AudioRendererImplTest;

  enum State {
    kUninitialized,
    kInitializing,
    kFlushing,
    kFlushed,
    kPlaying,
  };

  void DecodedAudioReady(AudioBufferStream::Status status,
                         const scoped_refptr<AudioBuffer>& buffer);

  // Queues |buffer|; true when another buffer is wanted now.
  bool HandleDecodedBuffer_Locked(const scoped_refptr<AudioBuffer>& buffer);

  void AttemptRead();
  void AttemptRead_Locked();
  bool CanRead_Locked();
  void ChangeState_Locked(State new_state);

  // AudioRendererSink::RenderCallback implementation, on the sink's thread.
  int Render(base::TimeDelta delay, base::TimeTicks delay_timestamp, int prior_frames_skipped,
             AudioBus* audio_bus) override;
  void OnRenderError() override;

  // PIPELINE_OK for an aborted read.
  void HandleAbortedReadOrDecodeError(PipelineStatus status);

  void StartRendering_Locked();
  void StopRendering_Locked();

  void OnAudioBufferStreamInitialized(bool success);

  void DoFlush_Locked();
  void ResetDecoderDone();

  bool IsBeforeStartTime(const scoped_refptr<AudioBuffer>& buffer);

  void SetBufferingState_Locked(BufferingState buffering_state);

  // Masks out of WSOLA the output channels that up-mixing leaves silent.
  // False when the decoded layout cannot be mixed to the output.
  bool ConfigureChannelMask();

  void OnConfigChange();

  // Client forwarders, on the task runner.
  void OnPlaybackError(PipelineStatus error);
  void OnPlaybackEnded();
  void OnStatisticsUpdate(const PipelineStatistics& stats);
  void OnBufferingStateChange(BufferingState state);
  void OnWaitingForDecryptionKey();

  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;

  std::unique_ptr<AudioBufferConverter> buffer_converter_;
  bool expecting_config_changes_;

  const scoped_refptr<AudioRendererSink> sink_;

  std::unique_ptr<AudioBufferStream> audio_buffer_stream_;

  scoped_refptr<MediaLog> media_log_;

  AudioParameters audio_parameters_;

  RendererClient* client_;

  PipelineStatusCB init_cb_;
  base::Closure flush_cb_;

  std::unique_ptr<base::TickClock> tick_clock_;

  int64_t last_audio_memory_usage_;

  int last_decoded_sample_rate_;
  ChannelLayout last_decoded_channel_layout_;

  // Guards everything below: the sink's thread reads it.
  base::Lock lock_;

  double playback_rate_;

  std::unique_ptr<AudioRendererAlgorithm> algorithm_;

  State state_;

  BufferingState buffering_state_;

  // Between StartTicking() and StopTicking().
  bool rendering_;
  bool sink_playing_;

  bool pending_read_;

  bool received_end_of_stream_;
  bool rendered_end_of_stream_;

  std::unique_ptr<AudioClock> audio_clock_;

  base::TimeDelta start_timestamp_;

  // Back timestamp once everything was written; kInfiniteDuration before.
  base::TimeDelta ended_timestamp_;

  base::TimeTicks last_render_time_;
  base::TimeTicks stop_rendering_time_;

  base::TimeDelta first_packet_timestamp_;

  bool is_suspending_;

  base::WeakPtrFactory<AudioRendererImpl> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(AudioRendererImpl);
};

}  // namespace media

#endif  // MEDIA_RENDERERS_AUDIO_RENDERER_IMPL_H_
