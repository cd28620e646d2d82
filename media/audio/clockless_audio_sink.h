#ifndef MEDIA_AUDIO_CLOCKLESS_AUDIO_SINK_H_
#define MEDIA_AUDIO_CLOCKLESS_AUDIO_SINK_H_

#include <memory>
#include <string>

#include "base/macros.h"
#include "media/base/audio_renderer_sink.h"
#include "media/base/output_device_info.h"

namespace media {

class ClocklessAudioSinkThread;

// Pulls audio as fast as the callback supplies it, on a thread of its own,
// so that playback finishes in far less than real time. Control runs on
// the owner's thread.
class ClocklessAudioSink : public AudioRendererSink {
 public:
  explicit ClocklessAudioSink(const OutputDeviceInfo& device_info);

  void Initialize(const AudioParameters& params, RenderCallback* callback) override;
  void Start() override;
  void Stop() override;
  void Pause() override;
  void Play() override;
  bool SetVolume(double volume) override;
  OutputDeviceInfo GetOutputDeviceInfo() override;
  bool CurrentThreadIsRenderingThread() override;

  // Hashing must start before Initialize().
  void StartAudioHashForTesting();
  // Read after pausing or stopping; empty when hashing is off.
  std::string GetAudioHashForTesting();

 protected:
  ~ClocklessAudioSink() override;

 private:
  const OutputDeviceInfo device_info_;
  std::unique_ptr<ClocklessAudioSinkThread> thread_;
  bool initialized_ = false;
  bool playing_ = false;
  bool hashing_ = false;

  DISALLOW_COPY_AND_ASSIGN(ClocklessAudioSink);
};

}  // namespace media

#endif  // MEDIA_AUDIO_CLOCKLESS_AUDIO_SINK_H_
