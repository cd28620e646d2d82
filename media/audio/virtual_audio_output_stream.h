#ifndef MEDIA_AUDIO_VIRTUAL_AUDIO_OUTPUT_STREAM_H_
#define MEDIA_AUDIO_VIRTUAL_AUDIO_OUTPUT_STREAM_H_

#include <atomic>

#include "base/callback.h"
#include "base/macros.h"
#include "base/threading/thread_checker_impl.h"
#include "media/audio/audio_io.h"
#include "media/base/audio_converter.h"
#include "media/base/audio_parameters.h"

namespace media {

class VirtualAudioInputStream;

// Renders into a VirtualAudioInputStream instead of a device: while started
// it is one of the target's inputs and is pulled on the target's worker.
class VirtualAudioOutputStream : public AudioOutputStream, public AudioConverter::InputCallback {
 public:
  // Run once by Close(); may delete the stream.
  typedef base::Callback<void(VirtualAudioOutputStream* vaos)> AfterCloseCallback;

  // |target| must outlive every period in which this stream is started.
  VirtualAudioOutputStream(const AudioParameters& params,
                           VirtualAudioInputStream* target,
                           const AfterCloseCallback& after_close_cb);
  ~VirtualAudioOutputStream() override;

  bool Open() override;
  void Start(AudioSourceCallback* callback) override;
  void Stop() override;
  void SetVolume(double volume) override;
  void GetVolume(double* volume) override;
  void Close() override;

 private:
  // Called by the target's converter on its worker, under its lock.
  double ProvideInput(AudioBus* audio_bus, uint32_t frames_delayed) override;

  const AudioParameters params_;
  VirtualAudioInputStream* const target_;
  AfterCloseCallback after_close_callback_;
  AudioSourceCallback* callback_ = nullptr;
  // Written on the audio thread, read on the target's worker.
  std::atomic<double> volume_{1.0};
  base::ThreadCheckerImpl thread_checker_;

  DISALLOW_COPY_AND_ASSIGN(VirtualAudioOutputStream);
};

}  // namespace media

#endif  // MEDIA_AUDIO_VIRTUAL_AUDIO_OUTPUT_STREAM_H_
