#ifndef MEDIA_BASE_DECRYPT_CONFIG_H_
#define MEDIA_BASE_DECRYPT_CONFIG_H_

#include <iosfwd>
#include <string>
#include <vector>

#include "media/base/subsample_entry.h"

namespace media {

// How to decrypt one encrypted sample: the key, the initialisation vector
// and which byte ranges are clear. An empty subsample list means the whole
// sample is encrypted.
class DecryptConfig {
 public:
  // Keys and IVs are 128 bits.
  static const int kDecryptionKeySize = 16;

  // |key_id| must not be empty; |iv| is 16 bytes or empty.
  DecryptConfig(const std::string& key_id,
                const std::string& iv,
                const std::vector<SubsampleEntry>& subsamples);
  ~DecryptConfig();

  const std::string& key_id() const { return key_id_; }
  const std::string& iv() const { return iv_; }
  const std::vector<SubsampleEntry>& subsamples() const { return subsamples_; }

  // Field-by-field equality, subsample order included.
  bool Matches(const DecryptConfig& config) const;

  // Writes key_id:'..' iv:'..' subsamples:[(clear:.., cypher:..)...].
  std::ostream& Print(std::ostream& os) const;

 private:
  std::string key_id_;
  std::string iv_;
  std::vector<SubsampleEntry> subsamples_;
};

inline std::ostream& operator<<(std::ostream& os, const DecryptConfig& obj) {
  return obj.Print(os);
}

}  // namespace media

#endif  // MEDIA_BASE_DECRYPT_CONFIG_H_
