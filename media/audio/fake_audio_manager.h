/*
 * Puts fake streams behind the AudioManagerBase interface, so that callers can make, run and close
 * streams through the usual manager calls on a machine without sound hardware.
 */
#ifndef MEDIA_AUDIO_FAKE_AUDIO_MANAGER_H_
#define MEDIA_AUDIO_FAKE_AUDIO_MANAGER_H_

#include <string>

#include "base/macros.h"
#include "media/audio/audio_manager_base.h"

namespace media {

// A manager without devices: every stream it makes is fake.
class FakeAudioManager : public AudioManagerBase {
 public:
  // One runner may serve as both, as in the tests. The log factory is passed as a raw pointer, and
  // the tests declare it first so that it outlives the manager.
  FakeAudioManager(scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                   scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner,
                   AudioLogFactory* audio_log_factory);

  // False means no real device; the stream makers below work all the same.
  bool HasAudioOutputDevices() override;
  bool HasAudioInputDevices() override;
  AudioParameters GetInputStreamParameters(const std::string& device_id) override;
  const char* GetName() override;
  ~FakeAudioManager() override;

  // The makers return raw pointers, which the holder gives up by calling Close() on the stream.
  AudioOutputStream* MakeLinearOutputStream(const AudioParameters& params,
                                            const LogCallback& log_callback) override;
  AudioOutputStream* MakeLowLatencyOutputStream(const AudioParameters& params,
                                                const std::string& device_id,
                                                const LogCallback& log_callback) override;
  AudioInputStream* MakeLinearInputStream(const AudioParameters& params,
                                          const std::string& device_id,
                                          const LogCallback& log_callback) override;
  AudioInputStream* MakeLowLatencyInputStream(const AudioParameters& params,
                                              const std::string& device_id,
                                              const LogCallback& log_callback) override;

 protected:
  // An invalid input_params is allowed and selects built-in defaults.
  AudioParameters GetPreferredOutputStreamParameters(
      const std::string& output_device_id, const AudioParameters& input_params) override;

 private:
  DISALLOW_COPY_AND_ASSIGN(FakeAudioManager);
};

}  // namespace media

#endif  // MEDIA_AUDIO_FAKE_AUDIO_MANAGER_H_
