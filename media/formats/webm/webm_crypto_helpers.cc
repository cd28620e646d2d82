/*
 * Turns the header in front of a block of an encrypted track into a DecryptConfig and the offset
 * of the frame data. The signal byte decides how far to read: a clear frame has no more header, an
 * encrypted one adds the IV, and a partitioned one also adds a count and a table of offsets, which
 * ExtractSubsamples turns into pairs of clear and encrypted byte counts. Each part is checked
 * against the block size before it is read, and the outputs are written only once all checks have
 * passed.
 */
#include "media/formats/webm/webm_crypto_helpers.h"

#include <string>
#include <vector>

#include "base/logging.h"
#include "media/base/decrypt_config.h"
#include "media/base/subsample_entry.h"

namespace media {

namespace {

// Signal byte flags.
const uint8_t kWebMFlagEncryptedFrame = 0x1;
// Looked at only when kWebMFlagEncryptedFrame is set as well; on a clear frame it has no effect.
const uint8_t kWebMFlagEncryptedFramePartitioned = 0x2;

const int kWebMSignalByteSize = 1;
const int kWebMIvSize = 8;
const int kWebMPartitionCountSize = 1;
const int kWebMPartitionOffsetSize = 4;

// The 16-byte AES-CTR counter block: the 8-byte IV, then a zero block count.
std::string GenerateWebMCounterBlock(const uint8_t* iv, int iv_size) {
  // |iv_size| must not exceed kDecryptionKeySize, because the difference below becomes an unsigned
  // count.
  std::string counter_block(reinterpret_cast<const char*>(iv), iv_size);
  counter_block.append(DecryptConfig::kDecryptionKeySize - iv_size, 0);
  return counter_block;
}

uint32_t ReadBigEndian32(const uint8_t* p) {
  // The casts come before the shifts: a plain byte is promoted to int, and 0x80 or more shifted
  // left by 24 does not fit there.
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// The partitions alternate clear and encrypted, starting with a clear one
// at 0 and ending at |frame_data_size|; each encrypted one closes an entry.
bool ExtractSubsamples(const uint8_t* buf,
                       size_t frame_data_size,
                       size_t num_partitions,
                       std::vector<SubsampleEntry>* subsample_entries) {
  DCHECK(subsample_entries);
  uint32_t clear_bytes = 0;
  bool encrypted_partition = false;
  uint32_t partition_offset = 0;
  // There is one round more than there are offsets, as n offsets cut the frame into n + 1
  // partitions. Offsets 3 and 5 in a 6-byte frame give 3 clear, 2 encrypted and 1 clear byte,
  // hence the entries (3, 2) and (1, 0).
  for (size_t i = 0, offset = 0; i < num_partitions + 1; ++i) {
    const uint32_t prev_partition_offset = partition_offset;
    if (i == num_partitions) {
      partition_offset = static_cast<uint32_t>(frame_data_size);
    } else {
      partition_offset = ReadBigEndian32(buf + offset);
      offset += kWebMPartitionOffsetSize;
    }
    // The last round compares with the frame size, so an offset beyond the end of the frame is
    // caught here too. The check also keeps the subtraction below from wrapping.
    if (partition_offset < prev_partition_offset) {
      DVLOG(1) << "Partition should not be decreasing " << prev_partition_offset << " "
               << partition_offset;
      return false;
    }

    const uint32_t partition_size = partition_offset - prev_partition_offset;
    // An empty partition is fine only between two non-empty ones; otherwise
    // it would make an entry of nothing.
    const bool closes_entry = encrypted_partition || i == num_partitions;
    if (closes_entry && partition_size == 0 && (!encrypted_partition || clear_bytes == 0)) {
      DVLOG(1) << "Not expecting >2 partitions with the same offsets.";
      return false;
    }

    if (encrypted_partition) {
      subsample_entries->push_back(SubsampleEntry(clear_bytes, partition_size));
    } else if (i == num_partitions) {
      // The last partition is clear: it ends with an entry of no cypher.
      subsample_entries->push_back(SubsampleEntry(partition_size, 0));
    } else {
      // Held until the next round, where the encrypted partition that follows closes the entry.
      clear_bytes = partition_size;
    }
    encrypted_partition = !encrypted_partition;
  }
  return true;
}

}  // namespace

bool WebMCreateDecryptConfig(const uint8_t* data,
                             int data_size,
                             const uint8_t* key_id,
                             int key_id_size,
                             std::unique_ptr<DecryptConfig>* decrypt_config,
                             int* data_offset) {
  if (!key_id || key_id_size <= 0)
    return false;
  if (!data || data_size < kWebMSignalByteSize) {
    DVLOG(1) << "Got a block from an encrypted stream with no data.";
    return false;
  }

  const std::string key(reinterpret_cast<const char*>(key_id), key_id_size);
  const uint8_t signal_byte = data[0];
  int frame_offset = sizeof(signal_byte);

  // Set the IV only if the frame is encrypted.
  std::string counter_block;
  std::vector<SubsampleEntry> subsample_entries;

  if (signal_byte & kWebMFlagEncryptedFrame) {
    if (data_size < kWebMSignalByteSize + kWebMIvSize) {
      DVLOG(1) << "Got an encrypted block with not enough data " << data_size;
      return false;
    }
    counter_block = GenerateWebMCounterBlock(data + frame_offset, kWebMIvSize);
    frame_offset += kWebMIvSize;

    if (signal_byte & kWebMFlagEncryptedFramePartitioned) {
      if (data_size < frame_offset + kWebMPartitionCountSize) {
        DVLOG(1) << "Got a partitioned encrypted block with not enough data " << data_size;
        return false;
      }

      // A single byte, so there are at most 255 offsets and the table takes at most 1020 bytes.
      const size_t num_partitions = data[frame_offset];
      if (num_partitions == 0) {
        DVLOG(1) << "Got a partitioned encrypted block with 0 partitions.";
        return false;
      }
      frame_offset += kWebMPartitionCountSize;
      const uint8_t* partition_data_start = data + frame_offset;
      frame_offset += static_cast<int>(kWebMPartitionOffsetSize * num_partitions);
      // At least one byte of frame data must follow the table, hence <= and not <. This has to
      // come before ExtractSubsamples, which reads the table without a bound of its own.
      if (data_size <= frame_offset) {
        DVLOG(1) << "Got a partitioned encrypted block with " << num_partitions
                 << " partitions but not enough data " << data_size;
        return false;
      }
      const size_t frame_data_size = data_size - frame_offset;
      if (!ExtractSubsamples(partition_data_start, frame_data_size, num_partitions,
                             &subsample_entries)) {
        return false;
      }
    }
  }

  // A clear frame leaves both the IV and the subsamples empty; an encrypted one without partitions
  // leaves only the subsamples empty.
  decrypt_config->reset(new DecryptConfig(key, counter_block, subsample_entries));
  *data_offset = frame_offset;
  return true;
}

}  // namespace media
