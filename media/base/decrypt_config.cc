/*
 * Checks the key id and IV once, at construction, then only compares and prints the stored copies.
 * The fields are never changed here afterwards, so both other methods rely on those checks. No
 * decryption happens here.
 */
#include "media/base/decrypt_config.h"

#include <ostream>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"

namespace media {

DecryptConfig::DecryptConfig(const std::string& key_id,
                             const std::string& iv,
                             const std::vector<SubsampleEntry>& subsamples)
    : key_id_(key_id), iv_(iv), subsamples_(subsamples) {
  CHECK_GT(key_id.size(), 0u);
  CHECK(iv.size() == static_cast<size_t>(DecryptConfig::kDecryptionKeySize) || iv.empty());
}

DecryptConfig::~DecryptConfig() = default;

bool DecryptConfig::Matches(const DecryptConfig& config) const {
  // The size comparison must come before the loop, which indexes both lists with one i and would
  // run past the end of a shorter list in |config|.
  if (key_id() != config.key_id() || iv() != config.iv() ||
      subsamples().size() != config.subsamples().size()) {
    return false;
  }
  for (size_t i = 0; i < subsamples().size(); ++i) {
    if (subsamples()[i].clear_bytes != config.subsamples()[i].clear_bytes ||
        subsamples()[i].cypher_bytes != config.subsamples()[i].cypher_bytes) {
      return false;
    }
  }
  return true;
}

std::ostream& DecryptConfig::Print(std::ostream& os) const {
  // Both strings hold raw bytes, hence the hex: key id "k" prints as 6B.
  os << "key_id:'" << base::HexEncode(key_id_.data(), key_id_.size()) << "'"
     << " iv:'" << base::HexEncode(iv_.data(), iv_.size()) << "'";
  os << " subsamples:[";
  for (const SubsampleEntry& entry : subsamples_)
    os << "(clear:" << entry.clear_bytes << ", cypher:" << entry.cypher_bytes << ")";
  os << "]";
  return os;
}

}  // namespace media
