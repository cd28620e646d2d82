#ifndef MEDIA_AUDIO_MAC_AUDIO_LOW_LATENCY_INPUT_MAC_H_
#define MEDIA_AUDIO_MAC_AUDIO_LOW_LATENCY_INPUT_MAC_H_

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include "base/cancelable_callback.h"
#include "base/macros.h"
#include "base/memory/weak_ptr.h"
#include "base/threading/thread_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "media/audio/agc_audio_stream.h"
#include "media/audio/audio_io.h"
#include "media/audio/audio_manager.h"
#include "media/base/audio_block_fifo.h"
#include "media/base/audio_parameters.h"
#include "platform/audio_unit/audio_unit.h"
#include "platform/core_audio/core_audio.h"

namespace media {

class AudioManagerMac;

// The low-latency input stream: an AUHAL unit switched to input converts
// the device's format to the client's inside the unit; captured frames are
// re-blocked to the client's buffer size and delivered on CoreAudio's
// real-time thread with a capture delay and the normalized volume. With
// gain control on, a stream whose callbacks stall is restarted once.
class AUAudioInputStream : public AgcAudioStream<AudioInputStream> {
 public:
  AUAudioInputStream(AudioManagerMac* manager, const AudioParameters& input_params,
                     AudioDeviceID audio_device_id,
                     const AudioManager::LogCallback& log_callback);
  ~AUAudioInputStream() override;

  bool Open() override;
  void Start(AudioInputCallback* callback) override;
  void Stop() override;
  void Close() override;
  double GetMaxVolume() override;
  // Clamped to [0, 1]; a NaN is ignored.
  void SetVolume(double volume) override;
  double GetVolume() override;
  bool IsMuted() override;

  // The nominal rate of the default input device, 0 when unknown.
  static int HardwareSampleRate();

  bool IsRunning();

  size_t requested_buffer_size() const { return number_of_frames_; }
  AudioDeviceID device_id() const { return input_device_id_; }
  AudioUnit audio_unit() const { return audio_unit_; }

 private:
  friend class AUAudioInputStreamTest;

  static OSStatus DataIsAvailable(void* context, AudioUnitRenderActionFlags* flags,
                                  const AudioTimeStamp* time_stamp, UInt32 bus_number,
                                  UInt32 number_of_frames, AudioBufferList* io_data);
  OSStatus OnDataIsAvailable(AudioUnitRenderActionFlags* flags, const AudioTimeStamp* time_stamp,
                             UInt32 bus_number, UInt32 number_of_frames);
  OSStatus Provide(UInt32 number_of_frames, AudioBufferList* io_data,
                   const AudioTimeStamp* time_stamp);

  static OSStatus OnDevicePropertyChanged(AudioObjectID object_id, UInt32 num_addresses,
                                          const AudioObjectPropertyAddress addresses[],
                                          void* context);
  OSStatus DevicePropertyChanged(AudioObjectID object_id, UInt32 num_addresses,
                                 const AudioObjectPropertyAddress addresses[]);
  void DevicePropertyChangedOnMainThread(const std::vector<UInt32>& properties);
  void RegisterDeviceChangeListener();
  void DeRegisterDeviceChangeListener();

  double GetHardwareLatency();
  int GetNumberOfChannelsFromStream();
  void HandleError(OSStatus err);
  bool IsVolumeSettableOnChannel(int channel);
  void UpdateCaptureTimestamp(const AudioTimeStamp* timestamp);
  void CheckInputStartupSuccess();
  void CheckIfInputStreamIsAlive();
  void RestartAudio();
  void CloseAudioUnit();
  void AddHistogramsForFailedStartup();
  void AddDevicePropertyChangesToUMA(bool startup_failed);
  void ReportAndResetStats();
  base::TimeTicks Now() const;

  base::ThreadChecker thread_checker_;
  AudioManagerMac* const manager_;
  const size_t number_of_frames_;
  size_t number_of_frames_provided_ = 0;
  // Written by the capture path when callbacks change size.
  std::atomic<size_t> io_buffer_frame_size_{0};
  AudioInputCallback* sink_ = nullptr;
  AudioStreamBasicDescription format_;
  AudioUnit audio_unit_ = nullptr;
  const AudioDeviceID input_device_id_;
  AudioBufferList audio_buffer_list_;
  std::unique_ptr<uint8_t[]> audio_data_buffer_;
  double hardware_latency_frames_ = 0.0;
  int number_of_channels_in_frame_ = 0;
  AudioBlockFifo fifo_;
  base::CancelableClosure deferred_start_cb_;
  base::TimeTicks last_success_time_;
  std::atomic<int32_t> input_callback_is_active_{0};
  std::unique_ptr<base::OneShotTimer> input_callback_timer_;
  bool start_was_deferred_ = false;
  bool buffer_size_was_changed_ = false;
  bool audio_unit_render_has_worked_ = false;
  std::map<UInt32, int> device_property_changes_map_;
  bool device_listener_is_active_ = false;
  double last_sample_time_ = 0.0;
  uint32_t last_number_of_frames_ = 0;
  uint32_t total_lost_frames_ = 0;
  uint32_t largest_glitch_frames_ = 0;
  int glitches_detected_ = 0;
  std::unique_ptr<base::RepeatingTimer> check_alive_timer_;
  // Written by every capture callback, read by the liveness check: a plain
  // store instead of a task per callback keeps the capture path from
  // allocating. Internal TimeTicks value.
  std::atomic<int64_t> last_callback_time_{0};
  size_t missed_callback_checks_ = 0;
  size_t restart_attempts_ = 0;
  size_t total_number_of_restart_attempts_ = 0;
  const AudioManager::LogCallback log_callback_;
  // Made on the audio thread; copies are handed to other threads' tasks.
  base::WeakPtr<AUAudioInputStream> weak_this_;
  base::WeakPtrFactory<AUAudioInputStream> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(AUAudioInputStream);
};

std::ostream& operator<<(std::ostream& os, const AudioStreamBasicDescription& format);

// The physical processor cores of the machine; 1 when unknown.
int NumberOfPhysicalProcessors();

}  // namespace media

#endif  // MEDIA_AUDIO_MAC_AUDIO_LOW_LATENCY_INPUT_MAC_H_
