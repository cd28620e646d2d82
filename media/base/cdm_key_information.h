#ifndef MEDIA_BASE_CDM_KEY_INFORMATION_H_
#define MEDIA_BASE_CDM_KEY_INFORMATION_H_

#include <stdint.h>

#include <string>
#include <vector>

namespace media {

// The state of one key of a session.
struct CdmKeyInformation {
  // The values travel over IPC and the remoting wire format.
  enum KeyStatus {
    USABLE = 0,
    INTERNAL_ERROR = 1,
    EXPIRED = 2,
    OUTPUT_RESTRICTED = 3,
    OUTPUT_DOWNSCALED = 4,
    KEY_STATUS_PENDING = 5,
    RELEASED = 6,
    KEY_STATUS_MAX = RELEASED
  };

  CdmKeyInformation();
  CdmKeyInformation(const std::vector<uint8_t>& key_id, KeyStatus status, uint32_t system_code);
  CdmKeyInformation(const std::string& key_id, KeyStatus status, uint32_t system_code);
  CdmKeyInformation(const CdmKeyInformation& other);
  ~CdmKeyInformation();

  std::vector<uint8_t> key_id;
  KeyStatus status;
  uint32_t system_code;
};

}  // namespace media

#endif  // MEDIA_BASE_CDM_KEY_INFORMATION_H_
