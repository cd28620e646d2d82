/*
 * Decides which audio device an id refers to and supplies the default device's id and display
 * name. The empty string and kDefaultDeviceId both count as the default device, and CreateDefault
 * pairs the localized name with that fixed id.
 */
#include "media/audio/audio_device_description.h"

#include "media/base/localized_strings.h"

namespace media {

const char AudioDeviceDescription::kDefaultDeviceId[] = "default";

// static
bool AudioDeviceDescription::IsDefaultDevice(const std::string& device_id) {
  return device_id.empty() || device_id == kDefaultDeviceId;
}

// static
bool AudioDeviceDescription::UseSessionIdToSelectDevice(int session_id,
                                                        const std::string& device_id) {
  // Zero means no session. The id must be truly empty: (1, "default") gives false, although
  // IsDefaultDevice accepts both forms.
  return session_id && device_id.empty();
}

// static
std::string AudioDeviceDescription::GetDefaultDeviceName() {
  return GetLocalizedStringUTF8(DEFAULT_AUDIO_DEVICE_NAME);
}

// static
AudioDeviceName AudioDeviceName::CreateDefault() {
  return AudioDeviceName(AudioDeviceDescription::GetDefaultDeviceName(),
                         AudioDeviceDescription::kDefaultDeviceId);
}

AudioDeviceDescription::AudioDeviceDescription(const std::string& device_name,
                                               const std::string& unique_id,
                                               const std::string& group_id)
    : device_name(device_name), unique_id(unique_id), group_id(group_id) {}

}  // namespace media
