#ifndef MEDIA_BASE_OUTPUT_DEVICE_INFO_H_
#define MEDIA_BASE_OUTPUT_DEVICE_INFO_H_

#include <string>

#include "base/callback.h"
#include "media/base/audio_parameters.h"

namespace media {

// The result of asking for an output device.
enum OutputDeviceStatus {
  OUTPUT_DEVICE_STATUS_OK = 0,
  OUTPUT_DEVICE_STATUS_ERROR_NOT_FOUND,
  OUTPUT_DEVICE_STATUS_ERROR_NOT_AUTHORIZED = 2,
  OUTPUT_DEVICE_STATUS_ERROR_TIMED_OUT = 3,
  // Also the status of a device not asked for yet.
  OUTPUT_DEVICE_STATUS_ERROR_INTERNAL = 4,
  OUTPUT_DEVICE_STATUS_MAX = OUTPUT_DEVICE_STATUS_ERROR_INTERNAL,
};

typedef base::Callback<void(OutputDeviceStatus)> OutputDeviceStatusCB;

// Describes an output device: its id, whether it can be used, and the audio
// format it plays.
class OutputDeviceInfo {
 public:
  // An unusable device: empty id, internal error, the unavailable-device
  // parameters.
  OutputDeviceInfo();
  OutputDeviceInfo(const std::string& device_id, OutputDeviceStatus device_status,
                   const AudioParameters& output_params);
  OutputDeviceInfo(const OutputDeviceInfo& other);
  OutputDeviceInfo& operator=(const OutputDeviceInfo& other);
  ~OutputDeviceInfo();

  const std::string& device_id() const { return device_id_; }
  OutputDeviceStatus device_status() const { return device_status_; }
  const AudioParameters& output_params() const { return output_params_; }

 private:
  std::string device_id_;
  OutputDeviceStatus device_status_;
  AudioParameters output_params_;
};

}  // namespace media

#endif  // MEDIA_BASE_OUTPUT_DEVICE_INFO_H_
