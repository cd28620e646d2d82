#ifndef MEDIA_AUDIO_AUDIO_OUTPUT_RESAMPLER_H_
#define MEDIA_AUDIO_AUDIO_OUTPUT_RESAMPLER_H_

#include <map>
#include <memory>
#include <string>

#include "base/macros.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "media/audio/audio_output_dispatcher.h"
#include "media/audio/audio_output_dispatcher_impl.h"
#include "media/base/audio_parameters.h"

namespace media {

class OnMoreDataConverter;

// A dispatcher whose physical streams run at the device's parameters while
// clients render at their own: each playing proxy gets a converter between
// the two. When the first low-latency open fails it falls back to fake
// output at the client's parameters, and tries the device again once every
// proxy has been closed for the close delay.
class AudioOutputResampler : public AudioOutputDispatcher {
 public:
  // |output_params| must be low-latency.
  AudioOutputResampler(AudioManager* audio_manager, const AudioParameters& input_params,
                       const AudioParameters& output_params, const std::string& output_device_id,
                       const base::TimeDelta& close_delay);
  ~AudioOutputResampler() override;

  AudioOutputProxy* CreateStreamProxy() override;
  bool OpenStream() override;
  bool StartStream(AudioOutputStream::AudioSourceCallback* callback,
                   AudioOutputProxy* stream_proxy) override;
  void StopStream(AudioOutputProxy* stream_proxy) override;
  void StreamVolumeSet(AudioOutputProxy* stream_proxy, double volume) override;
  void CloseStream(AudioOutputProxy* stream_proxy) override;

 private:
  typedef std::map<AudioOutputProxy*, std::unique_ptr<OnMoreDataConverter>> CallbackMap;

  void Initialize();
  void Reinitialize();
  void StopStreamInternal(const CallbackMap::value_type& item);

  std::unique_ptr<AudioOutputDispatcherImpl> inner_dispatcher_;
  CallbackMap callbacks_;
  const base::TimeDelta close_delay_;
  AudioParameters output_params_;
  const AudioParameters initial_output_params_;
  bool streams_opened_ = false;
  base::Timer reinitialize_timer_;

  // Last, so proxies lose the resampler before anything else goes.
  base::WeakPtrFactory<AudioOutputDispatcher> weak_ptr_factory_;

  DISALLOW_COPY_AND_ASSIGN(AudioOutputResampler);
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_OUTPUT_RESAMPLER_H_
