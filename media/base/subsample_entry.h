#ifndef MEDIA_BASE_SUBSAMPLE_ENTRY_H_
#define MEDIA_BASE_SUBSAMPLE_ENTRY_H_

#include <stdint.h>

namespace media {

// One subsample of an encrypted sample: |clear_bytes| in the clear, then
// |cypher_bytes| encrypted.
struct SubsampleEntry {
  SubsampleEntry() : clear_bytes(0), cypher_bytes(0) {}
  SubsampleEntry(uint32_t clear_bytes, uint32_t cypher_bytes)
      : clear_bytes(clear_bytes), cypher_bytes(cypher_bytes) {}

  uint32_t clear_bytes;
  uint32_t cypher_bytes;
};

}  // namespace media

#endif  // MEDIA_BASE_SUBSAMPLE_ENTRY_H_
