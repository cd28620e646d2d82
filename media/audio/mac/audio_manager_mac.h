#ifndef MEDIA_AUDIO_MAC_AUDIO_MANAGER_MAC_H_
#define MEDIA_AUDIO_MAC_AUDIO_MANAGER_MAC_H_

#include <stddef.h>

#include <list>
#include <map>
#include <memory>
#include <string>

#include "base/macros.h"
#include "base/memory/weak_ptr.h"
#include "base/time/default_tick_clock.h"
#include "media/audio/audio_manager_base.h"
#include "platform/audio_unit/audio_unit.h"
#include "platform/core_audio/core_audio.h"

namespace base {
class PowerObserver;
}

namespace media {

class AUAudioInputStream;
class AUHALStream;
class AudioDeviceListenerMac;

// The CoreAudio audio manager: device queries, the low-latency AUHAL
// streams and the AudioQueue input stream, the shared I/O buffer size of
// each device, and the start deferral around system suspend and resume.
// Everything but construction runs on the audio thread.
class AudioManagerMac : public AudioManagerBase {
 public:
  AudioManagerMac(scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                  scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner,
                  AudioLogFactory* audio_log_factory);

  // AudioManager:
  bool HasAudioOutputDevices() override;
  bool HasAudioInputDevices() override;
  AudioParameters GetInputStreamParameters(const std::string& device_id) override;
  std::string GetAssociatedOutputDeviceID(const std::string& input_device_id) override;
  const char* GetName() override;

  // AudioManagerBase:
  void ReleaseOutputStream(AudioOutputStream* stream) override;
  void ReleaseInputStream(AudioInputStream* stream) override;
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

  // The nominal rate of |device| in Hz, 0 when it cannot be read.
  static int HardwareSampleRateForDevice(AudioDeviceID device);
  // The channels of |device| in |scope|: the stream configuration's total
  // above 8, else the described channels of the preferred layout.
  static bool GetDeviceChannels(AudioDeviceID device, AudioObjectPropertyScope scope,
                                int* channels);

  // Sets the I/O buffer size of |device| to |desired_buffer_size| unless a
  // smaller request of another stream on it stands. |element| 1 is input.
  bool MaybeChangeBufferSize(AudioDeviceID device_id, AudioUnit audio_unit,
                             AudioUnitElement element, size_t desired_buffer_size,
                             bool* size_was_changed, size_t* io_buffer_frame_size);

  // The release path of AUHAL streams; may raise the device's buffer size.
  void ReleaseOutputStreamUsingRealDevice(AudioOutputStream* stream, AudioDeviceID device_id);

  // Start deferral around suspend and resume.
  bool ShouldDeferStreamStart() const;
  bool IsSuspending() const;
  bool IsOnBatteryPower() const;
  size_t GetNumberOfResumeNotifications() const;

  // The streams this manager tracks, for statistics.
  size_t auhal_output_stream_count() const { return auhal_output_streams_.size(); }
  size_t low_latency_input_stream_count() const { return unit_input_streams_.size(); }
  size_t basic_input_stream_count() const { return queue_input_streams_.size(); }

  // The clock of start deferral and of the streams' timing checks.
  base::TickClock* tick_clock() const { return tick_clock_; }
  // Null puts back the real clock.
  void SetTickClockForTesting(base::TickClock* clock) {
    tick_clock_ = clock ? clock : &default_tick_clock_;
  }
  // Where tests send suspend and resume.
  base::PowerObserver* power_observer_for_testing();

 protected:
  ~AudioManagerMac() override;

  AudioParameters GetPreferredOutputStreamParameters(
      const std::string& output_device_id, const AudioParameters& input_params) override;
  void GetAudioInputDeviceNames(AudioDeviceNames* device_names) override;
  void GetAudioOutputDeviceNames(AudioDeviceNames* device_names) override;
  std::string GetDefaultOutputDeviceID() override;

 private:
  friend class AudioManagerMacTest;
  class AudioPowerObserver;

  void InitializeOnAudioThread();
  void HandleDeviceChanges();
  bool IncreaseIOBufferSizeIfPossible(AudioDeviceID device_id);
  bool AudioDeviceIsUsedForInput(AudioDeviceID device_id);

  std::unique_ptr<AudioDeviceListenerMac> default_output_listener_;
  int default_output_rate_ = 0;
  AudioDeviceID default_output_device_ = kAudioObjectUnknown;
  std::unique_ptr<AudioPowerObserver> power_observer_;
  std::list<AudioInputStream*> queue_input_streams_;
  std::list<AUAudioInputStream*> unit_input_streams_;
  std::list<AUHALStream*> auhal_output_streams_;
  std::map<AudioDeviceID, size_t> output_io_buffer_size_map_;
  bool shutting_down_ = false;

  base::DefaultTickClock default_tick_clock_;
  base::TickClock* tick_clock_ = &default_tick_clock_;

  // The posted initialisation must not outlive a manager destroyed first.
  base::WeakPtrFactory<AudioManagerMac> weak_factory_{this};

  DISALLOW_COPY_AND_ASSIGN(AudioManagerMac);
};

// The input and output buffer sizes for |sample_rate| without the
// "audio-buffer-size" switch.
int MacInputBufferSizeForRate(int sample_rate);
int MacOutputBufferSizeForRate(int sample_rate);

}  // namespace media

#endif  // MEDIA_AUDIO_MAC_AUDIO_MANAGER_MAC_H_
