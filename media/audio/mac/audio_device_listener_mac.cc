/*
 * Registers with CoreAudio in the constructor for changes of the default output device and runs
 * the stored closure from a static listener, which gets its object back through the context
 * pointer. The destructor removes the registration with the same address, function and context
 * that it was made with.
 */
#include "media/audio/mac/audio_device_listener_mac.h"

#include "base/logging.h"

namespace media {

const AudioObjectPropertyAddress AudioDeviceListenerMac::kDeviceChangePropertyAddress = {
    kAudioHardwarePropertyDefaultOutputDevice, kAudioObjectPropertyScopeGlobal,
    kAudioObjectPropertyElementMaster};

// static
OSStatus AudioDeviceListenerMac::OnDefaultDeviceChanged(
    AudioObjectID object, UInt32 num_addresses, const AudioObjectPropertyAddress addresses[],
    void* context) {
  if (object != kAudioObjectSystemObject || !addresses)
    return noErr;
  // One notification can carry several addresses. The loop ends at the first match, so the closure
  // runs at most once per call.
  for (UInt32 i = 0; i < num_addresses; ++i) {
    if (addresses[i].mSelector == kDeviceChangePropertyAddress.mSelector &&
        addresses[i].mScope == kDeviceChangePropertyAddress.mScope &&
        addresses[i].mElement == kDeviceChangePropertyAddress.mElement && context) {
      const base::Closure& callback = static_cast<AudioDeviceListenerMac*>(context)->change_callback_;
      if (!callback.is_null())
        callback.Run();
      break;
    }
  }
  return noErr;
}

AudioDeviceListenerMac::AudioDeviceListenerMac(const base::Closure& listener_cb) {
  const OSStatus result = AudioObjectAddPropertyListener(
      kAudioObjectSystemObject, &kDeviceChangePropertyAddress, &OnDefaultDeviceChanged, this);
  if (result != noErr) {
    OSSTATUS_DLOG(ERROR, result) << "AudioObjectAddPropertyListener() failed!";
    return;
  }
  // After a failed registration the closure stays null, and the destructor then skips the removal.
  change_callback_ = listener_cb;
}

AudioDeviceListenerMac::~AudioDeviceListenerMac() {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (change_callback_.is_null())
    return;
  const OSStatus result = AudioObjectRemovePropertyListener(
      kAudioObjectSystemObject, &kDeviceChangePropertyAddress, &OnDefaultDeviceChanged, this);
  OSSTATUS_LOG_IF(ERROR, result != noErr, result) << "AudioObjectRemovePropertyListener() failed!";
}

}  // namespace media
