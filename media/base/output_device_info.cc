/*
 * Defines a copyable record of an output device's id, status and audio parameters.
 */
#include "media/base/output_device_info.h"

namespace media {

// Delegating gives the status a definite value; as a plain enum member it would otherwise start
// out indeterminate.
OutputDeviceInfo::OutputDeviceInfo()
    : OutputDeviceInfo(std::string(), OUTPUT_DEVICE_STATUS_ERROR_INTERNAL,
                       AudioParameters::UnavailableDeviceParams()) {}

OutputDeviceInfo::OutputDeviceInfo(const std::string& device_id,
                                   OutputDeviceStatus device_status,
                                   const AudioParameters& output_params)
    : device_id_(device_id), device_status_(device_status), output_params_(output_params) {}

OutputDeviceInfo::OutputDeviceInfo(const OutputDeviceInfo& other) = default;

OutputDeviceInfo& OutputDeviceInfo::operator=(const OutputDeviceInfo& other) = default;

OutputDeviceInfo::~OutputDeviceInfo() = default;

}  // namespace media
