#ifndef MEDIA_AUDIO_MAC_AUDIO_AUHAL_MAC_H_
#define MEDIA_AUDIO_MAC_AUDIO_AUHAL_MAC_H_

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <memory>

#include "base/cancelable_callback.h"
#include "base/macros.h"
#include "base/synchronization/lock.h"
#include "base/threading/thread_checker.h"
#include "base/time/time.h"
#include "media/audio/audio_io.h"
#include "media/audio/audio_manager.h"
#include "media/base/audio_parameters.h"
#include "platform/audio_unit/audio_unit.h"
#include "platform/core_audio/core_audio.h"

namespace media {

class AudioManagerMac;
class AudioPullFifo;

// The low-latency output stream: one AUHAL unit on one output device,
// pulling from the source on CoreAudio's real-time thread. It never
// resamples (the device must run at the requested rate), wraps CoreAudio's
// buffers instead of copying, adds a pull FIFO only when the unit asks for a
// different frame count, and reports skipped frames as glitches at Stop.
class AUHALStream : public AudioOutputStream {
 public:
  AUHALStream(AudioManagerMac* manager, const AudioParameters& params, AudioDeviceID device,
              const AudioManager::LogCallback& log_callback);
  ~AUHALStream() override;

  bool Open() override;
  void Start(AudioSourceCallback* callback) override;
  void Stop() override;
  // Clamped to [0, 1]; a NaN leaves the volume as it was.
  void SetVolume(double volume) override;
  void GetVolume(double* volume) override;
  void Close() override;

  size_t requested_buffer_size() const { return number_of_frames_; }
  AudioDeviceID device_id() const { return device_; }
  AudioUnit audio_unit() const { return audio_unit_; }

  // The unit's render callback.
  static OSStatus InputProc(void* user_data, AudioUnitRenderActionFlags* flags,
                            const AudioTimeStamp* time_stamp, UInt32 bus_number,
                            UInt32 number_of_frames, AudioBufferList* io_data);

 private:
  friend class AUHALStreamTest;

  OSStatus Render(AudioUnitRenderActionFlags* flags, const AudioTimeStamp* output_time_stamp,
                  UInt32 bus_number, UInt32 number_of_frames, AudioBufferList* io_data);
  void ProvideInput(int frame_delay, AudioBus* dest);
  bool ConfigureAUHAL();
  bool SetStreamFormat(AudioStreamBasicDescription* desc, int channels, UInt32 scope,
                       UInt32 element);
  void SetAudioChannelLayout();
  base::TimeDelta GetHardwareLatency();
  void UpdatePlayoutTimestamp(const AudioTimeStamp* timestamp);
  // Counts |lost| frames as one glitch.
  void RecordGlitch(uint32_t lost);
  void CloseAudioUnit();
  void ReportAndResetStats();

  AudioManagerMac* const manager_;
  const AudioParameters params_;
  const int output_channels_;
  const size_t number_of_frames_;
  size_t number_of_frames_requested_ = 0;
  AudioSourceCallback* source_ = nullptr;
  base::Lock source_lock_;
  AudioStreamBasicDescription output_format_;
  const AudioDeviceID device_;
  AudioUnit audio_unit_ = nullptr;
  std::atomic<float> volume_{1.0f};
  base::TimeDelta hardware_latency_;
  bool stopped_ = true;
  std::unique_ptr<AudioBus> output_bus_;
  std::unique_ptr<AudioPullFifo> audio_fifo_;
  base::TimeTicks current_playout_time_;
  uint32_t current_lost_frames_ = 0;
  double last_sample_time_ = 0.0;
  uint32_t last_number_of_frames_ = 0;
  uint32_t total_lost_frames_ = 0;
  uint32_t largest_glitch_frames_ = 0;
  int glitches_detected_ = 0;
  base::CancelableClosure deferred_start_cb_;
  const AudioManager::LogCallback log_callback_;
  base::ThreadChecker thread_checker_;

  DISALLOW_COPY_AND_ASSIGN(AUHALStream);
};

}  // namespace media

#endif  // MEDIA_AUDIO_MAC_AUDIO_AUHAL_MAC_H_
