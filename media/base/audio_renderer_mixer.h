#ifndef MEDIA_BASE_AUDIO_RENDERER_MIXER_H_
#define MEDIA_BASE_AUDIO_RENDERER_MIXER_H_

#include <list>
#include <map>
#include <memory>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/condition_variable.h"
#include "base/synchronization/lock.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "media/base/audio_converter.h"
#include "media/base/audio_parameters.h"
#include "media/base/audio_renderer_sink.h"
#include "media/base/loopback_audio_converter.h"
#include "media/base/output_device_info.h"

namespace media {

// Lets many audio streams share one output sink: on every render it pulls
// one buffer from each playing input, resamples the inputs at other rates
// (one loopback converter per rate) and sums everything. It pauses the sink
// once no input has played for a while.
class AudioRendererMixer : public AudioRendererSink::RenderCallback {
 public:
  // |log_callback| runs with each new maximum of simultaneously playing
  // inputs.
  AudioRendererMixer(const AudioParameters& output_params,
                     const scoped_refptr<AudioRendererSink>& sink,
                     const base::Callback<void(int)>& log_callback);
  ~AudioRendererMixer() override;

  // |input_params| must carry the same sample rate on removal as on adding.
  void AddMixerInput(const AudioParameters& input_params, AudioConverter::InputCallback* input);
  void RemoveMixerInput(const AudioParameters& input_params,
                        AudioConverter::InputCallback* input);

  // Sink errors go to every registered callback, whether its input plays or
  // not. The callbacks run outside the mixer's lock, so they may stop
  // inputs of this mixer.
  void AddErrorCallback(const base::Closure& error_cb);
  void RemoveErrorCallback(const base::Closure& error_cb);

  void set_pause_delay_for_testing(base::TimeDelta delay) { pause_delay_ = delay; }

  OutputDeviceInfo GetOutputDeviceInfo();

  bool CurrentThreadIsRenderingThread();

 private:
  class MaxInputCountTracker;

  // AudioRendererSink::RenderCallback implementation.
  int Render(base::TimeDelta delay, base::TimeTicks delay_timestamp, int prior_frames_skipped,
             AudioBus* audio_bus) override;
  void OnRenderError() override;

  bool IsErrorCallbackRegistered(const base::Closure& error_cb) const;

  const AudioParameters output_params_;

  const scoped_refptr<AudioRendererSink> audio_sink_;

  // Guards everything below, the sink's rendering thread against the
  // inputs' owner.
  base::Lock lock_;

  std::list<base::Closure> error_callbacks_;

  // While the sink's thread delivers an error, others wait before
  // unregistering a callback that may be about to run.
  bool delivering_errors_;
  base::PlatformThreadRef error_thread_;
  base::ConditionVariable errors_delivered_;

  // One converter per input sample rate other than the output rate.
  std::map<int, std::unique_ptr<LoopbackAudioConverter>> converters_;

  // Sums the inputs at the output rate and the loopback converters.
  AudioConverter master_converter_;

  base::TimeDelta pause_delay_;
  base::TimeTicks last_play_time_;
  bool playing_;

  std::unique_ptr<MaxInputCountTracker> input_count_tracker_;

  DISALLOW_COPY_AND_ASSIGN(AudioRendererMixer);
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_RENDERER_MIXER_H_
