#ifndef MEDIA_AUDIO_NULL_AUDIO_SINK_H_
#define MEDIA_AUDIO_NULL_AUDIO_SINK_H_

#include <memory>
#include <string>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "media/base/audio_renderer_sink.h"

namespace media {

class AudioBus;
class AudioHash;
class FakeAudioWorker;

// Pulls one buffer per buffer period on |task_runner|, as a device would,
// and throws the audio away. Control runs on |task_runner|.
class NullAudioSink : public SwitchableAudioRendererSink {
 public:
  explicit NullAudioSink(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner);

  void Initialize(const AudioParameters& params, RenderCallback* callback) override;
  void Start() override;
  void Stop() override;
  void Pause() override;
  void Play() override;
  bool SetVolume(double volume) override;
  OutputDeviceInfo GetOutputDeviceInfo() override;
  bool CurrentThreadIsRenderingThread() override;
  void SwitchOutputDevice(const std::string& device_id, const url::Origin& security_origin,
                          const OutputDeviceStatusCB& callback) override;

  // Hashing must start before Initialize().
  void StartAudioHashForTesting();
  // Empty when hashing is off.
  std::string GetAudioHashForTesting();

 protected:
  ~NullAudioSink() override;

 private:
  void CallRender();

  bool initialized_ = false;
  bool started_ = false;
  bool playing_ = false;
  RenderCallback* callback_ = nullptr;
  std::unique_ptr<AudioHash> audio_hash_;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  std::unique_ptr<FakeAudioWorker> fake_worker_;
  std::unique_ptr<AudioBus> audio_bus_;

  DISALLOW_COPY_AND_ASSIGN(NullAudioSink);
};

}  // namespace media

#endif  // MEDIA_AUDIO_NULL_AUDIO_SINK_H_
