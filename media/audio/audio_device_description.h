#ifndef MEDIA_AUDIO_AUDIO_DEVICE_DESCRIPTION_H_
#define MEDIA_AUDIO_AUDIO_DEVICE_DESCRIPTION_H_

#include <list>
#include <string>
#include <vector>

namespace media {

// One audio device as the manager lists it.
struct AudioDeviceDescription {
  // The id that selects the system's default device.
  static const char kDefaultDeviceId[];

  // True for the empty id and for kDefaultDeviceId.
  static bool IsDefaultDevice(const std::string& device_id);

  // A capture session picks the device when none is named.
  static bool UseSessionIdToSelectDevice(int session_id, const std::string& device_id);

  // The default device's display name, in the user's language.
  static std::string GetDefaultDeviceName();

  AudioDeviceDescription(const std::string& device_name, const std::string& unique_id,
                         const std::string& group_id);

  std::string device_name;
  std::string unique_id;
  std::string group_id;
};

typedef std::vector<AudioDeviceDescription> AudioDeviceDescriptions;

struct AudioDeviceName {
  AudioDeviceName() {}
  AudioDeviceName(const std::string& device_name, const std::string& unique_id)
      : device_name(device_name), unique_id(unique_id) {}

  // The entry of the default device: its localized name and
  // AudioDeviceDescription::kDefaultDeviceId.
  static AudioDeviceName CreateDefault();

  std::string device_name;
  std::string unique_id;
};

typedef std::list<AudioDeviceName> AudioDeviceNames;

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_DEVICE_DESCRIPTION_H_
