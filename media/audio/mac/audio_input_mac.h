#ifndef MEDIA_AUDIO_MAC_AUDIO_INPUT_MAC_H_
#define MEDIA_AUDIO_MAC_AUDIO_INPUT_MAC_H_

#include <memory>

#include "base/cancelable_callback.h"
#include "base/macros.h"
#include "base/time/time.h"
#include "media/audio/audio_io.h"
#include "media/base/audio_parameters.h"
#include "platform/audio_toolbox/audio_toolbox.h"

namespace media {

class AudioBus;
class AudioManagerMac;

// The linear (not low-latency) input stream: 16-bit PCM from the default
// input device through an audio queue. Volume and gain control belong to
// the low-latency stream; here they answer 0 and false.
class PCMQueueInAudioInputStream : public AudioInputStream {
 public:
  PCMQueueInAudioInputStream(AudioManagerMac* manager, const AudioParameters& params);
  ~PCMQueueInAudioInputStream() override;

  bool Open() override;
  void Start(AudioInputCallback* callback) override;
  void Stop() override;
  void Close() override;
  double GetMaxVolume() override;
  void SetVolume(double volume) override;
  double GetVolume() override;
  bool SetAutomaticGainControl(bool enabled) override;
  bool GetAutomaticGainControl() override;
  bool IsMuted() override;

 private:
  friend class PCMQueueInAudioInputStreamTest;

  bool SetupBuffers();
  // Tells the callback of a failed queue call.
  void HandleError(OSStatus err);
  static void HandleInputBufferStatic(void* data, AudioQueueRef audio_queue,
                                      AudioQueueBufferRef audio_buffer,
                                      const AudioTimeStamp* start_time, UInt32 num_packets,
                                      const AudioStreamPacketDescription* desc);
  void HandleInputBuffer(AudioQueueRef audio_queue, AudioQueueBufferRef audio_buffer);

  AudioManagerMac* const manager_;
  AudioInputCallback* callback_ = nullptr;
  AudioStreamBasicDescription format_;
  AudioQueueRef audio_queue_ = nullptr;
  int buffer_size_bytes_;
  bool started_ = false;
  base::TimeTicks last_fill_time_;
  base::CancelableClosure deferred_start_cb_;
  std::unique_ptr<AudioBus> audio_bus_;

  DISALLOW_COPY_AND_ASSIGN(PCMQueueInAudioInputStream);
};

}  // namespace media

#endif  // MEDIA_AUDIO_MAC_AUDIO_INPUT_MAC_H_
