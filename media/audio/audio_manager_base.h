#ifndef MEDIA_AUDIO_AUDIO_MANAGER_BASE_H_
#define MEDIA_AUDIO_AUDIO_MANAGER_BASE_H_

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/macros.h"
#include "base/observer_list.h"
#include "media/audio/audio_device_description.h"
#include "media/audio/audio_manager.h"

namespace media {

class AudioOutputDispatcher;

// The common manager: validates requests, enforces the stream limits, keeps
// the shared output dispatchers and the device listeners. Subclasses make
// the device streams and report the device facts. Everything runs on the
// audio task runner.
class AudioManagerBase : public AudioManager {
 public:
  ~AudioManagerBase() override;

  std::string GetAudioInputDeviceModel() override;
  void ShowAudioInputSettings() override;
  void GetAudioInputDeviceDescriptions(AudioDeviceDescriptions* device_descriptions) override;
  void GetAudioOutputDeviceDescriptions(AudioDeviceDescriptions* device_descriptions) override;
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
  AudioParameters GetInputStreamParameters(const std::string& device_id) override;
  std::string GetAssociatedOutputDeviceID(const std::string& input_device_id) override;
  std::unique_ptr<AudioLog> CreateAudioLog(AudioLogFactory::AudioComponent component) override;
  void SetMaxStreamCountForTesting(int max_input, int max_output) override;

  // Called by the streams' Close(); destroy the stream.
  virtual void ReleaseOutputStream(AudioOutputStream* stream);
  virtual void ReleaseInputStream(AudioInputStream* stream);

  virtual AudioOutputStream* MakeLinearOutputStream(const AudioParameters& params,
                                                    const LogCallback& log_callback) = 0;
  virtual AudioOutputStream* MakeLowLatencyOutputStream(const AudioParameters& params,
                                                        const std::string& device_id,
                                                        const LogCallback& log_callback) = 0;
  virtual AudioInputStream* MakeLinearInputStream(const AudioParameters& params,
                                                  const std::string& device_id,
                                                  const LogCallback& log_callback) = 0;
  virtual AudioInputStream* MakeLowLatencyInputStream(const AudioParameters& params,
                                                      const std::string& device_id,
                                                      const LogCallback& log_callback) = 0;

  // The "audio-buffer-size" switch when it holds a non-negative number,
  // else 0.
  static int GetUserBufferSize();

  int output_stream_count() const { return num_output_streams_; }
  int input_stream_count() const { return static_cast<int>(input_streams_.size()); }

 protected:
  AudioManagerBase(scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                   scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner,
                   AudioLogFactory* audio_log_factory);

  // Drops the shared dispatchers and closes leftover input streams; every
  // subclass destructor calls it first.
  void Shutdown();

  void NotifyAllOutputDeviceChangeListeners();

  // Platforms that afford more simultaneous output streams raise the limit.
  void SetMaxOutputStreamsAllowed(int max) { max_num_output_streams_ = max; }

  // Parameters for streams on |output_device_id|; |input_params| may be
  // invalid when there is nothing to match.
  virtual AudioParameters GetPreferredOutputStreamParameters(
      const std::string& output_device_id, const AudioParameters& input_params) = 0;

  virtual void GetAudioInputDeviceNames(AudioDeviceNames* device_names);
  virtual void GetAudioOutputDeviceNames(AudioDeviceNames* device_names);
  virtual std::string GetDefaultOutputDeviceID();

  // The default device's own id for "default", else |output_device_id|.
  std::string GetGroupIDOutput(const std::string& output_device_id);

 private:
  struct DispatcherParams;
  class CompareByParams;

  int max_num_output_streams_;
  int max_num_input_streams_;
  int num_output_streams_;
  base::ObserverList<AudioDeviceListener> output_listeners_;
  std::unordered_set<AudioInputStream*> input_streams_;
  std::vector<std::unique_ptr<DispatcherParams>> output_dispatchers_;
  AudioLogFactory* const audio_log_factory_;

  DISALLOW_COPY_AND_ASSIGN(AudioManagerBase);
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_MANAGER_BASE_H_
