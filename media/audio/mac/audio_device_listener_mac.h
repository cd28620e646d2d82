#ifndef MEDIA_AUDIO_MAC_AUDIO_DEVICE_LISTENER_MAC_H_
#define MEDIA_AUDIO_MAC_AUDIO_DEVICE_LISTENER_MAC_H_

#include "base/callback.h"
#include "base/macros.h"
#include "base/threading/thread_checker.h"
#include "platform/core_audio/core_audio.h"

namespace media {

// Runs a closure whenever CoreAudio reports a change of the default output
// device. The closure runs on CoreAudio's notification thread, so callers
// bind it to their own loop.
class AudioDeviceListenerMac {
 public:
  explicit AudioDeviceListenerMac(const base::Closure& listener_cb);
  ~AudioDeviceListenerMac();

  static const AudioObjectPropertyAddress kDeviceChangePropertyAddress;

  // CoreAudio's listener; also called directly by tests.
  static OSStatus OnDefaultDeviceChanged(AudioObjectID object, UInt32 num_addresses,
                                         const AudioObjectPropertyAddress addresses[],
                                         void* context);

  // Null when the registration failed: the listener then never fires.
  const base::Closure& change_callback() const { return change_callback_; }

 private:
  base::Closure change_callback_;
  base::ThreadChecker thread_checker_;

  DISALLOW_COPY_AND_ASSIGN(AudioDeviceListenerMac);
};

}  // namespace media

#endif  // MEDIA_AUDIO_MAC_AUDIO_DEVICE_LISTENER_MAC_H_
