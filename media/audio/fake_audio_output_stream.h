#ifndef MEDIA_AUDIO_FAKE_AUDIO_OUTPUT_STREAM_H_
#define MEDIA_AUDIO_FAKE_AUDIO_OUTPUT_STREAM_H_

#include <memory>

#include "base/macros.h"
#include "media/audio/audio_io.h"
#include "media/base/audio_parameters.h"
#include "media/base/fake_audio_worker.h"

namespace media {

class AudioManagerBase;

// Pulls from its source at real-time pace on the manager's worker task
// runner and throws the audio away.
class FakeAudioOutputStream : public AudioOutputStream {
 public:
  // The stream is handed back to |manager| by Close().
  static AudioOutputStream* MakeFakeStream(AudioManagerBase* manager,
                                           const AudioParameters& params);

  ~FakeAudioOutputStream() override;

  bool Open() override;
  void Start(AudioSourceCallback* callback) override;
  void Stop() override;
  void SetVolume(double volume) override;
  void GetVolume(double* volume) override;
  void Close() override;

 private:
  FakeAudioOutputStream(AudioManagerBase* manager, const AudioParameters& params);

  void CallOnMoreData();

  AudioManagerBase* const audio_manager_;
  AudioSourceCallback* callback_;
  FakeAudioWorker fake_worker_;
  std::unique_ptr<AudioBus> audio_bus_;

  DISALLOW_COPY_AND_ASSIGN(FakeAudioOutputStream);
};

}  // namespace media

#endif  // MEDIA_AUDIO_FAKE_AUDIO_OUTPUT_STREAM_H_
