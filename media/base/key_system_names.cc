/*
 * Matches key system names by exact, case-sensitive comparison. The external Clear Key name is
 * told apart from the built-in one, so CanUseAesDecryptor() refuses it.
 */
#include "media/base/key_system_names.h"

namespace media {

const char kClearKeyKeySystem[] = "org.w3.clearkey";
const char kExternalClearKeyKeySystem[] = "org.orbelle.externalclearkey";

bool IsClearKey(const std::string& key_system) {
  return key_system == kClearKeyKeySystem;
}

bool IsExternalClearKey(const std::string& key_system) {
  return key_system == kExternalClearKeyKeySystem;
}

bool CanUseAesDecryptor(const std::string& key_system) {
  return IsClearKey(key_system);
}

}  // namespace media
