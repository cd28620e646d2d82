/*
 * Packs plain values and byte strings into one flat buffer and reads them back in the same order.
 * A header starting with the payload size comes first, then items padded to four bytes, with no
 * type tags, so reader and writer must agree on the sequence. Writes here claim their space
 * through ClaimUninitializedBytesInternal(), and reads check bounds in GetReadPointerAndAdvance().
 * A pickle either owns a growable heap buffer or is a read-only view of the caller's bytes, and
 * its capacity tells which.
 */
#include "base/pickle.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <limits>

#include "base/logging.h"

namespace base {

namespace {

// Rounds |i| up to a multiple of |alignment|, a power of two.
inline size_t AlignInt(size_t i, size_t alignment) {
  // With alignment 4, 5 becomes 8 & ~3 = 8, and 8 becomes 11 & ~3 = 8, so aligned values stay put.
  return (i + alignment - 1) & ~(alignment - 1);
}

// Growth keeps large buffers just under a multiple of this.
const size_t kPickleHeapAlign = 4096;

}  // namespace

const size_t Pickle::kPayloadUnit = 64;
// Marks a view. Resize() sets capacities that are multiples of 64, so none can equal this value.
const size_t Pickle::kCapacityReadOnly = static_cast<size_t>(-1);

// PickleIterator ------------------------------------------------------------

PickleIterator::PickleIterator(const Pickle& pickle)
    : payload_(pickle.payload()), read_index_(0), end_index_(pickle.payload_size()) {}

template <typename Type>
bool PickleIterator::ReadBuiltinType(Type* result) {
  const char* read_from = GetReadPointerAndAdvance(sizeof(Type));
  if (!read_from)
    return false;
  // Copied instead of read through a cast, because items are aligned to four bytes at most while a
  // 64-bit type may need eight.
  memcpy(result, read_from, sizeof(Type));
  return true;
}

const char* PickleIterator::GetReadPointerAndAdvance(size_t num_bytes) {
  // Compares with the remaining bytes, since read_index_ + num_bytes could overflow. The index
  // never passes the end, so the subtraction cannot wrap.
  if (num_bytes > end_index_ - read_index_) {
    // Jumping to the end makes later reads of one byte or more fail as well, so nothing is read
    // out of step.
    read_index_ = end_index_;
    return nullptr;
  }
  const char* current = payload_ + read_index_;
  // The last item may lack its padding: with 3 bytes left, reading 3 stops at the end instead of
  // one byte past it.
  read_index_ = std::min(read_index_ + AlignInt(num_bytes, sizeof(uint32_t)), end_index_);
  return current;
}

const char* PickleIterator::GetReadPointerAndAdvance(int num_bytes) {
  // A negative length from bad data would become a huge size_t in the cast below.
  if (num_bytes < 0) {
    read_index_ = end_index_;
    return nullptr;
  }
  return GetReadPointerAndAdvance(static_cast<size_t>(num_bytes));
}

bool PickleIterator::ReadBool(bool* result) {
  // The value is the first byte of its 4-byte slot.
  const char* read_from = GetReadPointerAndAdvance(sizeof(char));
  if (!read_from)
    return false;
  *result = *read_from != 0;
  return true;
}

bool PickleIterator::ReadInt(int* result) {
  return ReadBuiltinType(result);
}

bool PickleIterator::ReadUInt32(uint32_t* result) {
  return ReadBuiltinType(result);
}

bool PickleIterator::ReadInt64(int64_t* result) {
  return ReadBuiltinType(result);
}

bool PickleIterator::ReadUInt64(uint64_t* result) {
  return ReadBuiltinType(result);
}

bool PickleIterator::ReadDouble(double* result) {
  return ReadBuiltinType(result);
}

bool PickleIterator::ReadString(std::string* result) {
  int len;
  if (!ReadInt(&len))
    return false;
  // The length comes from the data itself, so it is checked for sign and bounds before assign()
  // copies anything.
  const char* read_from = GetReadPointerAndAdvance(len);
  if (!read_from)
    return false;
  result->assign(read_from, static_cast<size_t>(len));
  return true;
}

// Hands out a pointer into the pickle's own buffer, valid only until that buffer is freed or moved
// by growth.
bool PickleIterator::ReadBytes(const char** data, int length) {
  const char* read_from = GetReadPointerAndAdvance(length);
  if (!read_from)
    return false;
  *data = read_from;
  return true;
}

// PickleSizer ---------------------------------------------------------------

void PickleSizer::AddString(const StringPiece& value) {
  // Mirrors WriteString(): "hello" takes 4 bytes for the length and 5 padded to 8, 12 in all.
  AddInt();
  AddBytes(static_cast<int>(value.size()));
}

void PickleSizer::AddBytes(int length) {
  DCHECK_GE(length, 0);
  payload_size_ += AlignInt(static_cast<size_t>(length), sizeof(uint32_t));
}

template <size_t length>
void PickleSizer::AddBytesStatic() {
  DCHECK_LE(length, static_cast<size_t>(std::numeric_limits<int>::max()));
  AddBytes(length);
}

// The template body is in this source file, so other files can link only to the sizes instantiated
// here.
template void PickleSizer::AddBytesStatic<4>();
template void PickleSizer::AddBytesStatic<8>();

// Pickle --------------------------------------------------------------------

Pickle::Attachment::Attachment() {}

Pickle::Attachment::~Attachment() {}

Pickle::Pickle()
    : header_(nullptr),
      header_size_(sizeof(Header)),
      capacity_after_header_(0),
      write_offset_(0) {
  // With header_ still null, realloc() acts as malloc(). The memory comes uninitialized, so the
  // payload size is set afterwards.
  Resize(kPayloadUnit);
  header_->payload_size = 0;
}

Pickle::Pickle(const char* data, int data_len)
    : header_(reinterpret_cast<Header*>(const_cast<char*>(data))),
      header_size_(0),
      capacity_after_header_(kCapacityReadOnly),
      write_offset_(0) {
  if (data_len >= static_cast<int>(sizeof(Header))) {
    uint32_t stored_payload_size;
    memcpy(&stored_payload_size, data, sizeof(stored_payload_size));
    // The header size is whatever the payload leaves over: 20 bytes with a stored payload of 12
    // give 8. A stored 24 wraps to a huge number, which the next check rejects.
    header_size_ = static_cast<uint32_t>(static_cast<uint32_t>(data_len) - stored_payload_size);
  }

  // The stored payload size exceeds the data.
  if (header_size_ > static_cast<size_t>(data_len))
    header_size_ = 0;

  // This also turns away a remainder of 1 to 3 bytes, too short for the size field.
  if (header_size_ != AlignInt(header_size_, sizeof(uint32_t)))
    header_size_ = 0;

  // Rejected data reads as an empty payload.
  if (!header_size_)
    header_ = nullptr;
}

Pickle::~Pickle() {
  // A view's bytes belong to the caller, who must keep them alive while the pickle is used.
  if (capacity_after_header_ != kCapacityReadOnly)
    free(header_);
}

size_t Pickle::payload_size() const {
  if (!header_)
    return 0;
  // A read-only view's header need not be aligned.
  uint32_t payload_size;
  memcpy(&payload_size, header_, sizeof(payload_size));
  return payload_size;
}

size_t Pickle::GetTotalAllocatedSize() const {
  if (capacity_after_header_ == kCapacityReadOnly)
    return 0;
  return header_size_ + capacity_after_header_;
}

bool Pickle::WriteString(const StringPiece& value) {
  if (!WriteInt(static_cast<int>(value.size())))
    return false;
  return WriteBytes(value.data(), static_cast<int>(value.size()));
}

bool Pickle::WriteBytes(const void* data, int length) {
  DCHECK_GE(length, 0);
  WriteBytesCommon(data, static_cast<size_t>(length));
  return true;
}

template <size_t length>
void Pickle::WriteBytesStatic(const void* data) {
  WriteBytesCommon(data, length);
}

template void Pickle::WriteBytesStatic<4>(const void* data);
template void Pickle::WriteBytesStatic<8>(const void* data);

bool Pickle::WriteAttachment(scoped_refptr<Attachment> /*attachment*/) {
  return false;
}

bool Pickle::ReadAttachment(PickleIterator* /*iter*/,
                            scoped_refptr<Attachment>* /*attachment*/) const {
  return false;
}

bool Pickle::HasAttachments() const {
  return false;
}

void Pickle::Resize(size_t new_capacity) {
  // A view's buffer is not this object's to reallocate.
  CHECK_NE(capacity_after_header_, kCapacityReadOnly);
  capacity_after_header_ = AlignInt(new_capacity, kPayloadUnit);
  // The buffer may move, so payload pointers taken earlier become invalid.
  void* p = realloc(header_, header_size_ + capacity_after_header_);
  CHECK(p);
  header_ = reinterpret_cast<Header*>(p);
}

// Reserves padded space at the end and counts it in the payload at once. The caller must fill the
// first length bytes, which hold leftover memory until then.
void* Pickle::ClaimUninitializedBytesInternal(size_t length) {
  DCHECK(kCapacityReadOnly != capacity_after_header_) << "oops: pickle is readonly";
  size_t data_len = AlignInt(length, sizeof(uint32_t));
  DCHECK_GE(data_len, length);
  DCHECK_LE(data_len, std::numeric_limits<uint32_t>::max());
  DCHECK_LE(write_offset_, std::numeric_limits<uint32_t>::max() - data_len);
  size_t new_size = write_offset_ + data_len;
  if (new_size > capacity_after_header_) {
    // Doubling keeps repeated small writes cheap. Past 4096 the result is rounded up and cut by
    // 64: 4096 doubles to 8192 and becomes 8128. An item too big for that gets new_size instead.
    size_t new_capacity = capacity_after_header_ * 2;
    if (new_capacity > kPickleHeapAlign)
      new_capacity = AlignInt(new_capacity, kPickleHeapAlign) - kPayloadUnit;
    Resize(std::max(new_capacity, new_size));
  }

  // Taken after Resize(), which may have moved the buffer.
  char* write = mutable_payload() + write_offset_;
  // The padding is part of the payload, so stale heap bytes would otherwise travel with it. A
  // 5-byte item gets three zeros.
  memset(write + length, 0, data_len - length);  // zero the padding
  header_->payload_size = static_cast<uint32_t>(new_size);
  write_offset_ = new_size;
  return write;
}

void Pickle::WriteBytesCommon(const void* data, size_t length) {
  void* write = ClaimUninitializedBytesInternal(length);
  // Data may be null when the length is 0, and memcpy() does not allow a null pointer even for
  // zero bytes.
  if (length)
    memcpy(write, data, length);
}

}  // namespace base
