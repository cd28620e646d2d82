/*
 * Declares an audio manager for tests that need its answers but no real audio. Tests create it
 * with a task runner, hold it in UniquePtr, and set the input values before the code under test
 * asks for them. Destruction goes through the nested deleter, which moves it to the task runner's
 * thread when needed.
 */
#ifndef MEDIA_AUDIO_MOCK_AUDIO_MANAGER_H_
#define MEDIA_AUDIO_MOCK_AUDIO_MANAGER_H_

#include <memory>
#include <string>

#include "base/macros.h"
#include "media/audio/audio_manager.h"

namespace media {

// Answers device and parameter queries from settable values and makes no
// streams.
class MockAudioManager : public AudioManager {
 public:
  // Deletes the manager on its task runner.
  class Deleter {
   public:
    // Run by UniquePtr on whichever thread drops the manager. The instance must not be null, which
    // std::unique_ptr ensures on destruction and reset.
    void operator()(const MockAudioManager* instance) const;

   private:
    static void Delete(const MockAudioManager* instance);
  };
  using UniquePtr = std::unique_ptr<MockAudioManager, Deleter>;

  // The runner's thread is the one on which the checked queries must be called.
  explicit MockAudioManager(scoped_refptr<base::SingleThreadTaskRunner> task_runner);

  bool HasAudioOutputDevices() override;
  bool HasAudioInputDevices() override;
  std::string GetAudioInputDeviceModel() override;
  void ShowAudioInputSettings() override;
  void GetAudioInputDeviceDescriptions(AudioDeviceDescriptions* device_descriptions) override;
  void GetAudioOutputDeviceDescriptions(AudioDeviceDescriptions* device_descriptions) override;
  // None of the three stream makers may be called; each ends the process.
  AudioOutputStream* MakeAudioOutputStream(const AudioParameters& params,
                                           const std::string& device_id,
                                           const LogCallback& log_callback) override;
  AudioOutputStream* MakeAudioOutputStreamProxy(const AudioParameters& params,
                                                const std::string& device_id) override;
  AudioInputStream* MakeAudioInputStream(const AudioParameters& params,
                                         const std::string& device_id,
                                         const LogCallback& log_callback) override;
  void AddOutputDeviceChangeListener(AudioDeviceListener* listener) override;
  void RemoveOutputDeviceChangeListener(AudioDeviceListener* listener) override;
  AudioParameters GetDefaultOutputStreamParameters() override;
  AudioParameters GetOutputStreamParameters(const std::string& device_id) override;
  // Gives what SetInputStreamParameters() stored, whatever the device id.
  AudioParameters GetInputStreamParameters(const std::string& device_id) override;
  std::string GetAssociatedOutputDeviceID(const std::string& input_device_id) override;
  std::unique_ptr<AudioLog> CreateAudioLog(AudioLogFactory::AudioComponent component) override;
  const char* GetName() override;

  void SetInputStreamParameters(const AudioParameters& params);
  void SetHasInputDevices(bool has_input_devices);

 protected:
  // Not public, so a plain delete or a std::unique_ptr with the default deleter does not compile
  // outside the class.
  ~MockAudioManager() override;

 private:
  friend class Deleter;

  AudioParameters input_params_;
  // True by default, so a test has to opt out to act as a machine without input devices.
  bool has_input_devices_ = true;

  DISALLOW_COPY_AND_ASSIGN(MockAudioManager);
};

}  // namespace media

#endif  // MEDIA_AUDIO_MOCK_AUDIO_MANAGER_H_
