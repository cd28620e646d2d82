#ifndef MEDIA_AUDIO_VIRTUAL_AUDIO_INPUT_STREAM_H_
#define MEDIA_AUDIO_VIRTUAL_AUDIO_INPUT_STREAM_H_

#include <map>
#include <memory>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "base/threading/thread_checker_impl.h"
#include "media/audio/audio_io.h"
#include "media/base/audio_converter.h"
#include "media/base/audio_parameters.h"
#include "media/base/fake_audio_worker.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

class LoopbackAudioConverter;

// Captures the mix of everything rendered into the virtual output streams
// attached to it: a loopback device without hardware. Each distinct output
// format gets one converter to the capture format, kept for the stream's
// lifetime.
class VirtualAudioInputStream : public AudioInputStream {
 public:
  // Run once by Close(); may delete the stream.
  typedef base::Callback<void(VirtualAudioInputStream* vais)> AfterCloseCallback;

  VirtualAudioInputStream(const AudioParameters& params,
                          const scoped_refptr<base::SingleThreadTaskRunner>& worker_task_runner,
                          const AfterCloseCallback& after_close_cb);
  ~VirtualAudioInputStream() override;

  bool Open() override;
  void Start(AudioInputCallback* callback) override;
  void Stop() override;
  void Close() override;
  double GetMaxVolume() override;
  void SetVolume(double volume) override;
  double GetVolume() override;
  bool SetAutomaticGainControl(bool enabled) override;
  bool GetAutomaticGainControl() override;
  bool IsMuted() override;

  // Attaches or detaches one output rendering in |params|; |params| must be
  // the same for both calls. Virtual for test doubles.
  virtual void AddInputProvider(AudioConverter::InputCallback* input,
                                const AudioParameters& params);
  virtual void RemoveInputProvider(AudioConverter::InputCallback* input,
                                   const AudioParameters& params);

 private:
  // One buffer of mixed audio, on the worker task runner.
  void PumpAudio();

  const scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner_;
  AfterCloseCallback after_close_callback_;
  AudioInputCallback* callback_ = nullptr;
  const AudioParameters params_;

  // Guards the converters, the mixer and the attached count against the pump.
  base::Lock lock_;
  std::map<AudioParameters, std::unique_ptr<LoopbackAudioConverter>> converters_;
  AudioConverter mixer_;
  int num_attached_output_streams_ = 0;

  FakeAudioWorker worker_;
  const std::unique_ptr<AudioBus> bus_;
  base::ThreadCheckerImpl thread_checker_;

  DISALLOW_COPY_AND_ASSIGN(VirtualAudioInputStream);
};

}  // namespace media

#endif  // MEDIA_AUDIO_VIRTUAL_AUDIO_INPUT_STREAM_H_
