#ifndef MEDIA_AUDIO_AUDIO_INPUT_CONTROLLER_H_
#define MEDIA_AUDIO_AUDIO_INPUT_CONTROLLER_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>

#include "base/callback.h"
#include "base/files/file_path.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/time/default_tick_clock.h"
#include "base/time/tick_clock.h"
#include "base/time/time.h"
#include "media/audio/audio_io.h"
#include "media/base/audio_parameters.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

class AudioDebugFileWriter;
class AudioInputControllerFactory;
class AudioManager;
class UserInputMonitor;

// Drives one capture stream for a client on another thread. Requests are
// posted to the audio manager's task runner, where the stream lives and the
// event handler hears back; captured buffers go synchronously to the sync
// writer on the stream's capture thread.
class AudioInputController : public base::RefCountedThreadSafe<AudioInputController> {
 public:
  enum StreamType {
    VIRTUAL = 0,
    HIGH_LATENCY = 1,
    LOW_LATENCY = 2,
    FAKE = 3,
  };

  enum ErrorCode {
    STREAM_CREATE_FAILED = 1,
    STREAM_OPEN_FAILED = 2,
    STREAM_RUNTIME_ERROR = 3,
  };

  enum CaptureStartupResult {
    STARTUP_SUCCESS = 0,
    STARTUP_CREATE_FAILED = 1,
    STARTUP_OPEN_FAILED = 2,
    STARTUP_NO_DATA = 3,
    STARTUP_NO_DATA_CLOSED_EARLY = 4,
    CAPTURE_STARTUP_RESULT_MAX = STARTUP_NO_DATA_CLOSED_EARLY,
  };

  enum SilenceState {
    SILENCE_STATE_NOT_MEASURED = 0,
    SILENCE_STATE_ONLY_AUDIO = 1,
    SILENCE_STATE_ONLY_SILENCE = 2,
    SILENCE_STATE_AUDIO_AND_SILENCE = 3,
    SILENCE_STATE_MAX = SILENCE_STATE_AUDIO_AND_SILENCE,
  };

  // Every call arrives on the audio task runner.
  class EventHandler {
   public:
    virtual void OnCreated(AudioInputController* controller) = 0;
    virtual void OnError(AudioInputController* controller, ErrorCode error_code) = 0;
    virtual void OnLog(AudioInputController* controller, const std::string& message) = 0;

   protected:
    virtual ~EventHandler() {}
  };

  // The transport towards the consumer of the audio; not owned.
  class SyncWriter {
   public:
    virtual ~SyncWriter() {}
    // Capture thread, once per buffer; |data| is valid during the call only.
    virtual void Write(const AudioBus* data,
                       double volume,
                       bool key_pressed,
                       uint32_t hardware_delay_bytes) = 0;
    // Audio task runner, once, when the stream closes.
    virtual void Close() = 0;
  };

  // Null when |params| are refused or the creation cannot be posted; else the
  // stream is made on the audio task runner and OnCreated or OnError follows.
  static scoped_refptr<AudioInputController> Create(
      AudioManager* audio_manager,
      EventHandler* event_handler,
      SyncWriter* sync_writer,
      UserInputMonitor* user_input_monitor,
      const AudioParameters& params,
      const std::string& device_id,
      bool agc_is_enabled,
      scoped_refptr<base::SingleThreadTaskRunner> file_task_runner);

  static void set_factory_for_testing(AudioInputControllerFactory* factory) {
    factory_ = factory;
  }

  // All on the creator thread.
  virtual void Record();
  // |closed_task| runs on the creator thread once the close has run.
  virtual void Close(const base::Closure& closed_task);
  // |volume| in [0, 1], scaled to the stream's maximum.
  virtual void SetVolume(double volume);
  virtual void EnableDebugRecording(const base::FilePath& file_name);
  virtual void DisableDebugRecording();

  const scoped_refptr<base::SingleThreadTaskRunner>& GetTaskRunnerForTesting() const {
    return task_runner_;
  }

  // Times level measurements and start-up with |tick_clock|, which must
  // outlive the controller. Call before the creation task has run.
  void set_tick_clock_for_testing(base::TickClock* tick_clock) { tick_clock_ = tick_clock; }

 protected:
  friend class base::RefCountedThreadSafe<AudioInputController>;

  AudioInputController(scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                       EventHandler* handler,
                       SyncWriter* sync_writer,
                       UserInputMonitor* user_input_monitor,
                       const AudioParameters& params,
                       StreamType type,
                       scoped_refptr<base::SingleThreadTaskRunner> file_task_runner);
  virtual ~AudioInputController();

 private:
  class AudioCallback;

  void DoCreate(AudioManager* audio_manager,
                const AudioParameters& params,
                const std::string& device_id,
                bool enable_agc);
  void DoCreateForStream(AudioInputStream* stream_to_control, bool enable_agc);
  void DoRecord();
  void DoClose();
  void DoReportError();
  void DoSetVolume(double volume);
  void DoLogAudioLevels(float level_dbfs, int microphone_volume_percent);
  void DoEnableDebugRecording(const base::FilePath& file_name);
  void DoDisableDebugRecording();
  void WriteInputDataForDebugging(std::unique_ptr<AudioBus> data);
  void LogMessage(const std::string& message);

  // Capture thread.
  void DeliverDataToSyncWriter(const AudioBus* data, uint32_t hardware_delay_bytes, double volume);
  bool CheckAudioPower(const AudioBus* source, double volume, float* average_power_dbfs,
                       int* mic_volume_percent);
  // A copy of |source| for the debug file, or null when none is recorded.
  std::unique_ptr<AudioBus> PerformOptionalDebugRecording(const AudioBus* source);

  void LogCaptureStartupResult(CaptureStartupResult result);
  void LogCallbackError();
  void LogSilenceState(SilenceState value);
  void UpdateSilenceState(bool silence);

  const scoped_refptr<base::SingleThreadTaskRunner> creator_task_runner_;
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  EventHandler* const handler_;
  AudioInputStream* stream_ = nullptr;
  SyncWriter* const sync_writer_;
  const StreamType stream_type_;
  double cached_max_volume_ = 0.0;
  UserInputMonitor* const input_monitor_;
  bool level_logging_enabled_ = false;
  base::TimeTicks last_level_log_time_;
  SilenceState silence_state_ = SILENCE_STATE_NOT_MEASURED;
  size_t last_key_press_count_ = 0;
  base::TimeTicks record_start_time_;
  const std::unique_ptr<AudioDebugFileWriter> debug_writer_;
  std::unique_ptr<AudioCallback> audio_callback_;
  base::DefaultTickClock default_tick_clock_;
  base::TickClock* tick_clock_;
  base::WeakPtrFactory<AudioInputController> weak_factory_;

  static AudioInputControllerFactory* factory_;

  DISALLOW_COPY_AND_ASSIGN(AudioInputController);
};

// Stands in for the controller's own construction when installed.
class AudioInputControllerFactory {
 public:
  virtual AudioInputController* Create(scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                                       AudioInputController::SyncWriter* sync_writer,
                                       AudioManager* audio_manager,
                                       AudioInputController::EventHandler* event_handler,
                                       AudioParameters params,
                                       UserInputMonitor* user_input_monitor,
                                       AudioInputController::StreamType type) = 0;

 protected:
  virtual ~AudioInputControllerFactory() {}
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_INPUT_CONTROLLER_H_
