#ifndef MEDIA_BASE_CDM_CONFIG_H_
#define MEDIA_BASE_CDM_CONFIG_H_

namespace media {

// The options a content decryption module is created with.
struct CdmConfig {
  bool allow_distinctive_identifier = false;
  bool allow_persistent_state = false;
  bool use_hw_secure_codecs = false;
};

}  // namespace media

#endif  // MEDIA_BASE_CDM_CONFIG_H_
