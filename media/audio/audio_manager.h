#ifndef MEDIA_AUDIO_AUDIO_MANAGER_H_
#define MEDIA_AUDIO_AUDIO_MANAGER_H_

#include <memory>
#include <string>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "media/audio/audio_device_description.h"
#include "media/audio/audio_logging.h"
#include "media/base/audio_parameters.h"

namespace media {

class AudioInputStream;
class AudioManager;
class AudioOutputStream;

class AudioManagerDeleter {
 public:
  void operator()(const AudioManager* instance) const;
};
using ScopedAudioManagerPtr = std::unique_ptr<AudioManager, AudioManagerDeleter>;

// The process-wide factory of audio streams. Streams are made, controlled
// and released on the audio task runner; fake streams move their data on
// the worker task runner (tests often pass one runner for both).
class AudioManager {
 public:
  // Carries one line of a stream's diagnostics to its owner.
  typedef base::Callback<void(const std::string&)> LogCallback;

  // Told on the audio task runner when the output devices change.
  class AudioDeviceListener {
   public:
    virtual void OnDeviceChange() = 0;
  };

  // The platform manager over the two runners.
  static ScopedAudioManagerPtr Create(
      scoped_refptr<base::SingleThreadTaskRunner> task_runner,
      scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner,
      AudioLogFactory* audio_log_factory);

  // The platform manager with |task_runner| in both roles and a log factory
  // whose logs discard everything.
  static ScopedAudioManagerPtr CreateForTesting(
      scoped_refptr<base::SingleThreadTaskRunner> task_runner);

  // The last-created manager, or null.
  static AudioManager* Get();

  virtual bool HasAudioOutputDevices() = 0;
  virtual bool HasAudioInputDevices() = 0;
  virtual std::string GetAudioInputDeviceModel() = 0;
  virtual void ShowAudioInputSettings() = 0;

  // Append to |device_descriptions|.
  virtual void GetAudioInputDeviceDescriptions(AudioDeviceDescriptions* device_descriptions) = 0;
  virtual void GetAudioOutputDeviceDescriptions(AudioDeviceDescriptions* device_descriptions) = 0;

  // Return null on failure. The stream is disposed of by its Close().
  virtual AudioOutputStream* MakeAudioOutputStream(const AudioParameters& params,
                                                   const std::string& device_id,
                                                   const LogCallback& log_callback) = 0;
  // A stream sharing physical streams with other clients of the same
  // configuration.
  virtual AudioOutputStream* MakeAudioOutputStreamProxy(const AudioParameters& params,
                                                        const std::string& device_id) = 0;
  virtual AudioInputStream* MakeAudioInputStream(const AudioParameters& params,
                                                 const std::string& device_id,
                                                 const LogCallback& log_callback) = 0;

  virtual void AddOutputDeviceChangeListener(AudioDeviceListener* listener) = 0;
  virtual void RemoveOutputDeviceChangeListener(AudioDeviceListener* listener) = 0;

  virtual AudioParameters GetDefaultOutputStreamParameters() = 0;
  virtual AudioParameters GetOutputStreamParameters(const std::string& device_id) = 0;
  virtual AudioParameters GetInputStreamParameters(const std::string& device_id) = 0;

  // Empty when the input device has no output device of its own.
  virtual std::string GetAssociatedOutputDeviceID(const std::string& input_device_id) = 0;

  virtual std::unique_ptr<AudioLog> CreateAudioLog(AudioLogFactory::AudioComponent component) = 0;

  virtual const char* GetName() = 0;

  // Only AudioManagerBase supports limits.
  virtual void SetMaxStreamCountForTesting(int max_input, int max_output);

  const scoped_refptr<base::SingleThreadTaskRunner>& GetTaskRunner() const {
    return task_runner_;
  }
  const scoped_refptr<base::SingleThreadTaskRunner>& GetWorkerTaskRunner() const {
    return worker_task_runner_;
  }

 protected:
  friend class AudioManagerDeleter;

  // Becomes the last-created manager.
  AudioManager(scoped_refptr<base::SingleThreadTaskRunner> task_runner,
               scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner);
  virtual ~AudioManager();

 private:
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner_;

  DISALLOW_COPY_AND_ASSIGN(AudioManager);
};

// Makes the manager of this platform; Create() calls it.
ScopedAudioManagerPtr CreateAudioManager(
    scoped_refptr<base::SingleThreadTaskRunner> task_runner,
    scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner,
    AudioLogFactory* audio_log_factory);

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_MANAGER_H_
