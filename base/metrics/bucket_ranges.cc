/*
 * Holds histogram boundaries together with a CRC-32 that is stored apart from them. Writing an
 * entry leaves the stored checksum alone, so ResetChecksum has to follow the last set_range before
 * HasValidChecksum or Equals can be relied on. The lookup table behind the CRC is built once, on
 * first use.
 */
#include "base/metrics/bucket_ranges.h"

#include "base/logging.h"

namespace base {

namespace {

// The IEEE 802.3 CRC-32 table (reflected polynomial 0xEDB88320).
struct Crc32Table {
  Crc32Table() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // One step per bit: entry 128 shifts down to 1 in seven steps and becomes 0xEDB88320 on the
      // eighth.
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[i] = c;
    }
  }
  uint32_t entries[256];
};

const Crc32Table& GetCrc32Table() {
  static const Crc32Table table;
  return table;
}

uint32_t Crc32(uint32_t sum, HistogramBase::Sample value) {
  const uint32_t* table = GetCrc32Table().entries;
  uint32_t v = static_cast<uint32_t>(value);
  // Shifting feeds the low byte first, whatever the machine's byte order.
  for (int i = 0; i < 4; ++i) {
    sum = table[(sum ^ v) & 0xFF] ^ (sum >> 8);
    v >>= 8;
  }
  return sum;
}

}  // namespace

BucketRanges::BucketRanges(size_t num_ranges) : ranges_(num_ranges, 0) {}

BucketRanges::~BucketRanges() {}

void BucketRanges::set_range(size_t i, HistogramBase::Sample value) {
  DCHECK_LT(i, ranges_.size());
  DCHECK_GE(value, 0);
  ranges_[i] = value;
}

uint32_t BucketRanges::CalculateChecksum() const {
  uint32_t checksum = static_cast<uint32_t>(ranges_.size());
  for (HistogramBase::Sample value : ranges_)
    checksum = Crc32(checksum, value);
  return checksum;
}

bool BucketRanges::HasValidChecksum() const {
  return CalculateChecksum() == checksum_;
}

void BucketRanges::ResetChecksum() {
  checksum_ = CalculateChecksum();
}

bool BucketRanges::Equals(const BucketRanges* other) const {
  // The stored checksums are a cheap first filter; equal ones prove nothing, hence the full
  // comparison below.
  if (checksum_ != other->checksum_)
    return false;
  if (ranges_.size() != other->ranges_.size())
    return false;
  return ranges_ == other->ranges_;
}

}  // namespace base
