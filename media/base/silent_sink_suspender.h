#ifndef MEDIA_BASE_SILENT_SINK_SUSPENDER_H_
#define MEDIA_BASE_SILENT_SINK_SUSPENDER_H_

#include <deque>
#include <memory>

#include "base/cancelable_callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "base/time/time.h"
#include "media/base/audio_parameters.h"
#include "media/base/audio_renderer_sink.h"
#include "media/base/fake_audio_worker.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

class AudioBus;

// Sits between a sink and its client. Once the client has rendered only
// silence for longer than a limit, pauses the real sink and keeps pulling
// the client on a fake worker at the same cadence, so the client's clock
// keeps running while the device idles. Sound on the worker plays the real
// sink again; the audio rendered meanwhile reaches it first, in order.
class SilentSinkSuspender : public AudioRendererSink::RenderCallback {
 public:
  // |callback| must outlive this object. Owned by the constructing thread.
  SilentSinkSuspender(AudioRendererSink::RenderCallback* callback,
                      base::TimeDelta silence_timeout, const AudioParameters& params,
                      const scoped_refptr<AudioRendererSink>& sink,
                      const scoped_refptr<base::SingleThreadTaskRunner>& worker);
  ~SilentSinkSuspender() override;

  // A null |dest| is a render by the fake worker.
  int Render(base::TimeDelta delay, base::TimeTicks delay_timestamp, int prior_frames_skipped,
             AudioBus* dest) override;
  void OnRenderError() override;

  bool is_using_fake_sink_for_testing() const { return is_using_fake_sink_; }

 private:
  // Pauses the sink and starts the worker, or the reverse.
  void TransitionSinks(bool use_fake_sink);

  AudioRendererSink::RenderCallback* const callback_;
  const AudioParameters params_;
  const scoped_refptr<AudioRendererSink> sink_;
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;

  base::TimeTicks silence_start_;
  const base::TimeDelta silence_limit_;

  FakeAudioWorker fake_worker_;

  base::Lock render_lock_;
  bool is_using_fake_sink_;
  bool transition_posted_;
  std::deque<std::unique_ptr<AudioBus>> buffered_audio_;

  // Queued transitions do nothing once this object is gone.
  base::CancelableCallback<void(bool)> transition_callback_;

  base::TimeDelta latest_output_delay_;
  base::TimeTicks latest_output_delay_timestamp_;
  base::TimeTicks suspend_time_;

  DISALLOW_COPY_AND_ASSIGN(SilentSinkSuspender);
};

}  // namespace media

#endif  // MEDIA_BASE_SILENT_SINK_SUSPENDER_H_
