#ifndef MEDIA_AUDIO_AUDIO_LOGGING_H_
#define MEDIA_AUDIO_AUDIO_LOGGING_H_

#include <memory>
#include <string>

namespace media {

class AudioParameters;

// Fire-and-forget diagnostics about audio components; |id| is the number
// the log's owner gave the component instance.
class AudioLog {
 public:
  virtual ~AudioLog() {}

  virtual void OnCreated(int id, const AudioParameters& params,
                         const std::string& device_id) = 0;
  virtual void OnStarted(int id) = 0;
  virtual void OnStopped(int id) = 0;
  virtual void OnClosed(int id) = 0;
  virtual void OnError(int id) = 0;
  virtual void OnSetVolume(int id, double volume) = 0;
  virtual void OnSwitchOutputDevice(int id, const std::string& device_id) = 0;
  virtual void OnLogMessage(int id, const std::string& message) = 0;
};

class AudioLogFactory {
 public:
  enum AudioComponent {
    AUDIO_INPUT_CONTROLLER = 0,
    AUDIO_OUTPUT_CONTROLLER = 1,
    AUDIO_OUTPUT_STREAM = 2,
    AUDIO_COMPONENT_MAX
  };

  // The caller owns the new log.
  virtual std::unique_ptr<AudioLog> CreateAudioLog(AudioComponent component) = 0;

  virtual ~AudioLogFactory() {}
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_LOGGING_H_
