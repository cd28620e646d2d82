#ifndef MEDIA_BASE_KEY_SYSTEM_NAMES_H_
#define MEDIA_BASE_KEY_SYSTEM_NAMES_H_

#include <string>

namespace media {

// "org.w3.clearkey", the key system the built-in Clear Key CDM serves.
extern const char kClearKeyKeySystem[];

// "org.orbelle.externalclearkey", the Clear Key of an external CDM library.
extern const char kExternalClearKeyKeySystem[];

bool IsClearKey(const std::string& key_system);
bool IsExternalClearKey(const std::string& key_system);

// Whether the built-in Clear Key CDM (AesDecryptor) serves |key_system|.
bool CanUseAesDecryptor(const std::string& key_system);

}  // namespace media

#endif  // MEDIA_BASE_KEY_SYSTEM_NAMES_H_
