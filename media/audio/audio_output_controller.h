#ifndef MEDIA_AUDIO_AUDIO_OUTPUT_CONTROLLER_H_
#define MEDIA_AUDIO_AUDIO_OUTPUT_CONTROLLER_H_

#include <stdint.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/synchronization/lock.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "media/audio/audio_io.h"
#include "media/audio/audio_manager.h"
#include "media/audio/audio_power_monitor.h"
#include "media/base/audio_parameters.h"

namespace media {

// Receives copies of rendered audio on the audio task runner. Its owner
// destroys it.
class AudioPushSink {
 public:
  virtual void OnData(std::unique_ptr<AudioBus> bus, base::TimeTicks reference_time) = 0;
  // No more data will come.
  virtual void Close() = 0;
};

// An audio source whose output can be redirected to another stream, or
// copied to push sinks. Callable from any thread.
class DivertibleAudioSource {
 public:
  virtual const AudioParameters& GetAudioParameters() = 0;
  // |to_stream| replaces the source's own stream; the source closes it
  // when it is done with it.
  virtual void StartDiverting(AudioOutputStream* to_stream) = 0;
  virtual void StopDiverting() = 0;
  virtual void StartDuplicating(AudioPushSink* sink) = 0;
  virtual void StopDuplicating(AudioPushSink* sink) = 0;

 protected:
  virtual ~DivertibleAudioSource() {}
};

// Runs one output stream for a client that produces the audio elsewhere.
// Commands come from any thread and run on the audio manager's task runner
// in the order sent; the client hears back through its EventHandler there.
class AudioOutputController : public AudioOutputStream::AudioSourceCallback,
                              public base::RefCountedThreadSafe<AudioOutputController>,
                              public DivertibleAudioSource,
                              public AudioManager::AudioDeviceListener {
 public:
  class EventHandler {
   public:
    virtual void OnControllerCreated() = 0;
    virtual void OnControllerPlaying() = 0;
    virtual void OnControllerPaused() = 0;
    virtual void OnControllerError() = 0;

   protected:
    virtual ~EventHandler() {}
  };

  // The source of the audio. RequestMoreData() with the maximum delay marks
  // a pause; Read() must define every frame of |dest|.
  class SyncReader {
   public:
    virtual ~SyncReader() {}
    virtual void RequestMoreData(base::TimeDelta delay, base::TimeTicks delay_timestamp,
                                 int prior_frames_skipped) = 0;
    virtual void Read(AudioBus* dest) = 0;
    virtual void Close() = 0;
  };

  // Null for invalid parameters. |handler| and |sync_reader| must outlive
  // the controller.
  static scoped_refptr<AudioOutputController> Create(AudioManager* audio_manager,
                                                     EventHandler* handler,
                                                     const AudioParameters& params,
                                                     const std::string& output_device_id,
                                                     SyncReader* sync_reader);

  void Play();
  void Pause();
  // |closed_task| runs on the calling thread once the controller closed.
  void Close(const base::Closure& closed_task);
  void SetVolume(double volume);
  // |callback| runs on the calling thread once the switch was handled.
  void SwitchOutputDevice(const std::string& output_device_id, const base::Closure& callback);

  int OnMoreData(base::TimeDelta delay, base::TimeTicks delay_timestamp,
                 int prior_frames_skipped, AudioBus* dest) override;
  void OnError(AudioOutputStream* stream) override;

  void OnDeviceChange() override;

  const AudioParameters& GetAudioParameters() override;
  void StartDiverting(AudioOutputStream* to_stream) override;
  void StopDiverting() override;
  void StartDuplicating(AudioPushSink* sink) override;
  void StopDuplicating(AudioPushSink* sink) override;

 protected:
  friend class base::RefCountedThreadSafe<AudioOutputController>;
  ~AudioOutputController() override;

 private:
  enum State {
    kEmpty,
    kCreated,
    kPlaying,
    kPaused,
    kClosed,
    kError,
  };

  AudioOutputController(AudioManager* audio_manager, EventHandler* handler,
                        const AudioParameters& params, const std::string& output_device_id,
                        SyncReader* sync_reader);

  void DoCreate(bool is_for_device_change);
  void DoPlay();
  void DoPause();
  void DoClose();
  void DoSetVolume(double volume);
  void DoSwitchOutputDevice(const std::string& output_device_id);
  void DoReportError();
  void DoStartDiverting(AudioOutputStream* to_stream);
  void DoStopDiverting();
  void DoStartDuplicating(AudioPushSink* sink);
  void DoStopDuplicating(AudioPushSink* sink);

  void BroadcastDataToDuplicationTargets(std::unique_ptr<AudioBus> audio_bus,
                                         base::TimeTicks reference_time);
  void WedgeCheck();
  void StopStream();
  void DoStopCloseAndClearStream();

  AudioManager* const audio_manager_;
  const AudioParameters stream_params_;
  EventHandler* const handler_;
  std::string device_id_;
  AudioOutputStream* stream_ = nullptr;
  AudioOutputStream* diverting_to_stream_ = nullptr;
  std::set<AudioPushSink*> duplication_targets_;
  base::Lock targets_lock_;
  double current_volume_ = 1.0;
  State state_ = kEmpty;
  SyncReader* const sync_reader_;
  const scoped_refptr<base::SingleThreadTaskRunner> message_loop_;
  AudioPowerMonitor level_monitor_;
  std::atomic<int64_t> data_pulled_{0};
  std::unique_ptr<base::OneShotTimer> startup_timer_;
  bool ignore_stream_errors_ = false;
  base::Lock stream_error_lock_;

  DISALLOW_COPY_AND_ASSIGN(AudioOutputController);
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_OUTPUT_CONTROLLER_H_
