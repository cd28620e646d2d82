/*
 * Builds key status records; the string constructor copies the id's bytes into a vector and
 * delegates to the vector constructor.
 */
#include "media/base/cdm_key_information.h"

namespace media {

// USABLE is 0, so the status is set explicitly: a record nobody filled in reads as an error, not
// as a usable key.
CdmKeyInformation::CdmKeyInformation() : status(INTERNAL_ERROR), system_code(0) {}

CdmKeyInformation::CdmKeyInformation(const std::vector<uint8_t>& key_id,
                                     KeyStatus status,
                                     uint32_t system_code)
    : key_id(key_id), status(status), system_code(system_code) {}

CdmKeyInformation::CdmKeyInformation(const std::string& key_id,
                                     KeyStatus status,
                                     uint32_t system_code)
    : CdmKeyInformation(std::vector<uint8_t>(key_id.begin(), key_id.end()), status, system_code) {}

CdmKeyInformation::CdmKeyInformation(const CdmKeyInformation& other) = default;

CdmKeyInformation::~CdmKeyInformation() = default;

}  // namespace media
