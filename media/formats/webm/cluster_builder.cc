/*
 * Assembles a WebM Cluster in one growing byte buffer. Each block is appended by copying a header
 * template, patching its size fields in place and then writing the block's bytes, with
 * |bytes_used_| marking the end. The timecode must be set before the first block, because blocks
 * store their time relative to it. Finishing patches the Cluster's own size, hands the buffer over
 * and resets the builder for the next one.
 */
#include "media/formats/webm/cluster_builder.h"

#include <string.h>

#include <utility>

#include "base/logging.h"

namespace media {

namespace {

const int kInitialBufferSize = 32768;

// The header every Cluster starts with: the Cluster ID and an 8-byte size,
// then a Timecode element with an 8-byte value.
const uint8_t kClusterHeader[] = {
    0x1F, 0x43, 0xB6, 0x75,                          // CLUSTER ID
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // cluster(size = 0)
    0xE7,                                            // Timecode ID
    0x88,                                            // timecode(size=8)
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // timecode value
};

// The leading 01 of a size field marks it as 8 bytes wide; the 7 bytes after it hold the value and
// are filled in by UpdateUInt64().
const uint8_t kSimpleBlockHeader[] = {
    0xA3,                                            // SimpleBlock ID
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // SimpleBlock(size = 0)
};

const uint8_t kBlockGroupHeader[] = {
    0xA0,                                            // BlockGroup ID
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // BlockGroup(size = 0)
    0x9B,                                            // BlockDuration ID
    0x88,                                            // BlockDuration(size = 8)
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // duration
    0xA1,                                            // Block ID
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // Block(size = 0)
};

const uint8_t kBlockGroupHeaderWithoutBlockDuration[] = {
    0xA0,                                            // BlockGroup ID
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // BlockGroup(size = 0)
    0xA1,                                            // Block ID
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // Block(size = 0)
};

// Offsets of the size and value fields within the headers above; they must change together with
// those byte arrays.
enum {
  kClusterSizeOffset = 4,
  kClusterTimecodeOffset = 14,

  kSimpleBlockSizeOffset = 1,

  kBlockGroupSizeOffset = 1,
  kBlockGroupWithoutBlockDurationBlockSizeOffset = 10,
  kBlockGroupDurationOffset = 11,
  kBlockGroupBlockSizeOffset = 20,
};

// A ReferenceBlock of value 0, which marks the Block as not a key frame.
const uint8_t kReferenceBlock[] = {0xFB, 0x81, 0x00};

}  // namespace

// |size| is the number of bytes written, which can be less than the array's allocation.
Cluster::Cluster(std::unique_ptr<uint8_t[]> data, int size) : data_(std::move(data)), size_(size) {}
Cluster::~Cluster() = default;

ClusterBuilder::ClusterBuilder() {
  Reset();
}
ClusterBuilder::~ClusterBuilder() = default;

void ClusterBuilder::SetClusterTimecode(int64_t cluster_timecode) {
  // The timecode can be set once per cluster; -1 stands for not set yet.
  CHECK_EQ(cluster_timecode_, -1);

  cluster_timecode_ = cluster_timecode;

  // Write the timecode into the header, most significant byte first.
  uint8_t* buf = buffer_.get() + kClusterTimecodeOffset;
  // All 8 bytes are value here, with no marker byte to keep, unlike the fields UpdateUInt64()
  // fills.
  for (int i = 7; i >= 0; --i) {
    buf[i] = static_cast<uint8_t>(cluster_timecode & 0xff);
    cluster_timecode >>= 8;
  }
}

void ClusterBuilder::AddSimpleBlock(int track_num,
                                    int64_t timecode,
                                    int flags,
                                    const uint8_t* data,
                                    int size) {
  // The 4 extra bytes are the track number, the 2-byte time offset and the flags. For 10 bytes of
  // data, |block_size| is 14 and |bytes_needed| is 9 + 14 = 23.
  int block_size = size + 4;
  int bytes_needed = sizeof(kSimpleBlockHeader) + block_size;
  if (bytes_needed > (buffer_size_ - bytes_used_))
    ExtendBuffer(bytes_needed);

  // Taken after any ExtendBuffer() call, which replaces the array.
  uint8_t* buf = buffer_.get() + bytes_used_;
  int block_offset = bytes_used_;
  memcpy(buf, kSimpleBlockHeader, sizeof(kSimpleBlockHeader));
  UpdateUInt64(block_offset + kSimpleBlockSizeOffset, block_size);
  buf += sizeof(kSimpleBlockHeader);

  WriteBlock(buf, track_num, timecode, flags, data, size);

  bytes_used_ += bytes_needed;
}

void ClusterBuilder::AddBlockGroup(int track_num,
                                   int64_t timecode,
                                   int duration,
                                   int flags,
                                   bool is_key_frame,
                                   const uint8_t* data,
                                   int size) {
  AddBlockGroupInternal(track_num, timecode, true, duration, flags, is_key_frame, data, size);
}

void ClusterBuilder::AddBlockGroupWithoutBlockDuration(int track_num,
                                                       int64_t timecode,
                                                       int flags,
                                                       bool is_key_frame,
                                                       const uint8_t* data,
                                                       int size) {
  AddBlockGroupInternal(track_num, timecode, false, 0, flags, is_key_frame, data, size);
}

void ClusterBuilder::AddBlockGroupInternal(int track_num,
                                           int64_t timecode,
                                           bool include_block_duration,
                                           int duration,
                                           int flags,
                                           bool is_key_frame,
                                           const uint8_t* data,
                                           int size) {
  int block_size = size + 4;
  int bytes_needed = block_size;
  if (include_block_duration) {
    bytes_needed += sizeof(kBlockGroupHeader);
  } else {
    bytes_needed += sizeof(kBlockGroupHeaderWithoutBlockDuration);
  }
  if (!is_key_frame)
    bytes_needed += sizeof(kReferenceBlock);

  // The group's size leaves out its own ID byte and 8 size bytes. For 10 data bytes with a
  // duration and no key frame, |bytes_needed| is 14 + 28 + 3 = 45 and the group size is 36.
  int block_group_size = bytes_needed - 9;

  if (bytes_needed > (buffer_size_ - bytes_used_))
    ExtendBuffer(bytes_needed);

  uint8_t* buf = buffer_.get() + bytes_used_;
  int block_group_offset = bytes_used_;
  if (include_block_duration) {
    // The template goes in first, because copying it later would wipe the fields filled in below.
    memcpy(buf, kBlockGroupHeader, sizeof(kBlockGroupHeader));
    UpdateUInt64(block_group_offset + kBlockGroupDurationOffset, duration);
    UpdateUInt64(block_group_offset + kBlockGroupBlockSizeOffset, block_size);
    buf += sizeof(kBlockGroupHeader);
  } else {
    memcpy(buf, kBlockGroupHeaderWithoutBlockDuration,
           sizeof(kBlockGroupHeaderWithoutBlockDuration));
    UpdateUInt64(block_group_offset + kBlockGroupWithoutBlockDurationBlockSizeOffset,
                 block_size);
    buf += sizeof(kBlockGroupHeaderWithoutBlockDuration);
  }

  UpdateUInt64(block_group_offset + kBlockGroupSizeOffset, block_group_size);

  // A Block has no key-frame flag (the upper four bits), unlike a
  // SimpleBlock: a ReferenceBlock says it is not one.
  WriteBlock(buf, track_num, timecode, flags & 0x0F, data, size);
  buf += size + 4;

  // The ReferenceBlock follows the Block's data but still lies within the group size set above.
  if (!is_key_frame)
    memcpy(buf, kReferenceBlock, sizeof(kReferenceBlock));

  bytes_used_ += bytes_needed;
}

void ClusterBuilder::WriteBlock(uint8_t* buf,
                                int track_num,
                                int64_t timecode,
                                int flags,
                                const uint8_t* data,
                                int size) {
  DCHECK_GE(track_num, 0);
  // The limit is 126 because 127 would be coded as 0xFF, the reserved all-ones form.
  DCHECK_LE(track_num, 126);
  DCHECK_GE(flags, 0);
  DCHECK_LE(flags, 0xff);
  DCHECK(data);
  DCHECK_GT(size, 0);
  DCHECK_NE(cluster_timecode_, -1);

  // The time offset is a signed 16-bit number, so a block may lie up to 32768 units before the
  // cluster's timecode or 32767 after it. With the cluster at 1000, a block at 990 gives -10,
  // stored as FF F6.
  int64_t timecode_delta = timecode - cluster_timecode_;
  DCHECK_GE(timecode_delta, -32768);
  DCHECK_LE(timecode_delta, 32767);

  buf[0] = 0x80 | (track_num & 0x7F);
  buf[1] = (timecode_delta >> 8) & 0xff;
  buf[2] = timecode_delta & 0xff;
  buf[3] = flags & 0xff;
  memcpy(buf + 4, data, size);
}

std::unique_ptr<Cluster> ClusterBuilder::Finish() {
  DCHECK_NE(cluster_timecode_, -1);

  // The size covers everything after the 4-byte ID and the 8-byte size field. A cluster without
  // blocks is 22 bytes long and gets 10, the length of its Timecode element.
  UpdateUInt64(kClusterSizeOffset, bytes_used_ - (kClusterSizeOffset + 8));

  std::unique_ptr<Cluster> ret(new Cluster(std::move(buffer_), bytes_used_));
  // The buffer has been moved out, so a new one must be allocated before the builder is used
  // again.
  Reset();
  return ret;
}

std::unique_ptr<Cluster> ClusterBuilder::FinishWithUnknownSize() {
  DCHECK_NE(cluster_timecode_, -1);

  // All value bits set: the unknown size of an 8-byte size field.
  UpdateUInt64(kClusterSizeOffset, 0x00FFFFFFFFFFFFFFLL);

  std::unique_ptr<Cluster> ret(new Cluster(std::move(buffer_), bytes_used_));
  Reset();
  return ret;
}

// Leaves a cluster holding just its header, so the timecode has to be set again before the next
// block.
void ClusterBuilder::Reset() {
  buffer_size_ = kInitialBufferSize;
  buffer_.reset(new uint8_t[buffer_size_]);
  memcpy(buffer_.get(), kClusterHeader, sizeof(kClusterHeader));
  bytes_used_ = sizeof(kClusterHeader);
  cluster_timecode_ = -1;
}

void ClusterBuilder::ExtendBuffer(int bytes_needed) {
  // Doubles until the request fits beside the bytes in use: with 22 used of 32768, a need of
  // 100013 gives 131072. Pointers into the old array become invalid.
  int new_buffer_size = 2 * buffer_size_;

  while ((new_buffer_size - bytes_used_) < bytes_needed)
    new_buffer_size *= 2;

  std::unique_ptr<uint8_t[]> new_buffer(new uint8_t[new_buffer_size]);

  memcpy(new_buffer.get(), buffer_.get(), bytes_used_);
  buffer_ = std::move(new_buffer);
  buffer_size_ = new_buffer_size;
}

void ClusterBuilder::UpdateUInt64(int offset, int64_t value) {
  // The 7 bytes after the size field's 01 marker.
  DCHECK_LE(offset + 8, buffer_size_);

  // The byte at |offset| is left alone and the value is cut to 56 bits; 14 turns a size field into
  // 01 00 00 00 00 00 00 0E.
  uint8_t* buf = buffer_.get() + offset + 1;
  for (int i = 6; i >= 0; --i) {
    buf[i] = value & 0xff;
    value >>= 8;
  }
}

}  // namespace media
