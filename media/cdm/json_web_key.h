#ifndef MEDIA_CDM_JSON_WEB_KEY_H_
#define MEDIA_CDM_JSON_WEB_KEY_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "media/base/content_decryption_module.h"

namespace media {

// The JSON formats of Clear Key: JSON Web Key sets (RFC 7517) carrying
// symmetric keys, the key-ids init data and licence request
// {"kids":[...]}. Ids and keys travel in base64url without padding.

// Key ids are between 1 and 512 bytes long.
constexpr size_t kMinKeyIdLength = 1;
constexpr size_t kMaxKeyIdLength = 512;

typedef std::vector<std::vector<uint8_t>> KeyIdList;

// Key id and key, as bytes.
typedef std::pair<std::string, std::string> KeyIdAndKeyPair;
typedef std::vector<KeyIdAndKeyPair> KeyIdAndKeyPairs;

// A JSON Web Key set of one symmetric key:
// {"keys":[{"k":"<key>","kid":"<key id>","kty":"oct"}]}.
std::string GenerateJWKSet(const uint8_t* key,
                           size_t key_length,
                           const uint8_t* key_id,
                           size_t key_id_length);

// Reads the keys of a JSON Web Key set: each an "oct" key of 16 bytes with
// an id. False, with |error_message| set and |keys| untouched, when the
// text or any key in it is not of that form. Error messages never quote
// the set, which holds keys.
bool ExtractKeysFromJWKSet(const std::string& jwk_set,
                           KeyIdAndKeyPairs* keys,
                           std::string* error_message);

// Reads the key ids of key-ids init data, {"kids":["<key id>",...]}.
// False, with |error_message| set and |key_ids| untouched, when the text
// is not ASCII, not JSON, has no "kids" list or holds a bad id.
bool ExtractKeyIdsFromKeyIdsInitData(const std::string& input,
                                     KeyIdList* key_ids,
                                     std::string* error_message);

// The licence request of a session asking for |key_ids|:
// {"kids":[...],"type":"temporary"} (or the session type's other name).
void CreateLicenseRequest(const KeyIdList& key_ids,
                          CdmSessionType session_type,
                          std::vector<uint8_t>* license);

}  // namespace media

#endif  // MEDIA_CDM_JSON_WEB_KEY_H_
