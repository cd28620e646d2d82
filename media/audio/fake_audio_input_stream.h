#ifndef MEDIA_AUDIO_FAKE_AUDIO_INPUT_STREAM_H_
#define MEDIA_AUDIO_FAKE_AUDIO_INPUT_STREAM_H_

#include <memory>

#include "base/macros.h"
#include "media/audio/audio_io.h"
#include "media/base/audio_parameters.h"
#include "media/base/fake_audio_worker.h"

namespace media {

class AudioManagerBase;

// Captures without hardware: one buffer per buffer period, on the manager's
// worker task runner, from periodic beeps or, with the switch
// "use-file-for-fake-audio-capture", from a WAV file.
class FakeAudioInputStream : public AudioInputStream {
 public:
  // The stream is handed back to |manager| by Close().
  static AudioInputStream* MakeFakeStream(AudioManagerBase* manager,
                                          const AudioParameters& params);

  ~FakeAudioInputStream() override;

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

 private:
  FakeAudioInputStream(AudioManagerBase* manager, const AudioParameters& params);

  // Worker task runner: one captured buffer.
  void ReadAudioFromSource();
  std::unique_ptr<AudioOutputStream::AudioSourceCallback> ChooseSource();

  AudioManagerBase* const audio_manager_;
  AudioInputCallback* callback_ = nullptr;
  FakeAudioWorker fake_audio_worker_;
  const AudioParameters params_;
  // Made at the first tick and kept across Stop/Start.
  std::unique_ptr<AudioOutputStream::AudioSourceCallback> audio_source_;
  const std::unique_ptr<AudioBus> audio_bus_;

  DISALLOW_COPY_AND_ASSIGN(FakeAudioInputStream);
};

}  // namespace media

#endif  // MEDIA_AUDIO_FAKE_AUDIO_INPUT_STREAM_H_
