#ifndef MEDIA_AUDIO_AUDIO_OUTPUT_DISPATCHER_IMPL_H_
#define MEDIA_AUDIO_AUDIO_OUTPUT_DISPATCHER_IMPL_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/macros.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "media/audio/audio_logging.h"
#include "media/audio/audio_output_dispatcher.h"

namespace media {

// Pools physical streams: one plays for one proxy at a time, stopped ones
// stay open for the next start, and idle ones close after the close delay.
class AudioOutputDispatcherImpl : public AudioOutputDispatcher {
 public:
  AudioOutputDispatcherImpl(AudioManager* audio_manager, const AudioParameters& params,
                            const std::string& output_device_id,
                            const base::TimeDelta& close_delay);
  ~AudioOutputDispatcherImpl() override;

  AudioOutputProxy* CreateStreamProxy() override;
  bool OpenStream() override;
  bool StartStream(AudioOutputStream::AudioSourceCallback* callback,
                   AudioOutputProxy* stream_proxy) override;
  void StopStream(AudioOutputProxy* stream_proxy) override;
  void StreamVolumeSet(AudioOutputProxy* stream_proxy, double volume) override;
  void CloseStream(AudioOutputProxy* stream_proxy) override;

  void CloseAllIdleStreams();

  // True while any proxy is open or playing.
  bool HasOutputProxies() const;

 private:
  bool CreateAndOpenStream();
  void StopPhysicalStream(AudioOutputStream* stream);
  void CloseIdleStreams(size_t keep_alive);

  uint64_t idle_proxies_ = 0;
  std::vector<AudioOutputStream*> idle_streams_;
  base::DelayTimer idle_close_timer_;
  std::map<AudioOutputProxy*, AudioOutputStream*> proxy_to_physical_map_;
  std::unique_ptr<AudioLog> output_log_;
  std::map<AudioOutputStream*, int> audio_stream_ids_;
  int next_stream_id_ = 0;

  // Last, so proxies lose the dispatcher before anything else goes.
  base::WeakPtrFactory<AudioOutputDispatcher> weak_ptr_factory_;

  DISALLOW_COPY_AND_ASSIGN(AudioOutputDispatcherImpl);
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_OUTPUT_DISPATCHER_IMPL_H_
