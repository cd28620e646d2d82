/*
 * Hands out typed records from one fixed block of memory that several processes may map at once,
 * and links chosen records into a queue for readers to walk. A record is named by its offset from
 * the base, so a reference holds wherever the block is mapped. Allocation pushes a shared free
 * pointer forward with compare-and-swap, and space is not given back. A writer allocates, fills in
 * the data and then calls MakeIterable, after which iterators can find the record. Detected damage
 * sets a corrupt flag that stops further allocation and queueing.
 */
#include "base/metrics/persistent_memory_allocator.h"

#include <string.h>

#include <algorithm>

#include "base/metrics/histogram_base.h"

namespace base {

namespace {

const uint32_t kBlockCookieAllocated = 0xC8799269;
// Marks a page tail that AllocateImpl skipped. It differs from the allocated cookie, so GetBlock
// refuses a reference to such a block.
const uint32_t kBlockCookieWasted = 0xFFFFFFFF;

const uint32_t kFlagCorrupt = 1 << 0;
const uint32_t kFlagFull = 1 << 1;

// A request may use the whole of a 1 GiB segment but its header.
const size_t kLargestRequest = (1u << 30) - 16;

}  // namespace

// Stands directly before each record's data. Unused memory has all four fields at zero, and |next|
// stays 0 until MakeIterable claims the record.
struct PersistentMemoryAllocator::BlockHeader {
  std::atomic<uint32_t> size;
  std::atomic<uint32_t> cookie;
  std::atomic<uint32_t> type_id;
  std::atomic<uint32_t> next;
};

// Lies at the start of the segment, so every process mapping it must agree on this layout. 24 + 4
// * 4 puts the queue header at byte 40, and the first record follows at 40 + 16 = 56, which is
// kFirstBlock.
struct PersistentMemoryAllocator::SharedMetadata {
  char creator[24];
  std::atomic<uint32_t> name;
  std::atomic<uint32_t> flags;
  std::atomic<uint32_t> freeptr;
  std::atomic<uint32_t> tailptr;
  // Head of the queue, a header without data. Its |next| refers to itself while the queue is
  // empty.
  BlockHeader queue;
};

namespace {

const uint32_t kBlockHeaderSize = 16;
const uint32_t kFirstBlock = 56;
// Header plus one alignment unit: the smallest tail worth keeping.
const uint32_t kMinBlockSize = kBlockHeaderSize + 8;

}  // namespace

static_assert(sizeof(std::atomic<uint32_t>) == 4, "segment fields are 32-bit words");

PersistentMemoryAllocator::Iterator::Iterator(const PersistentMemoryAllocator* allocator)
    : allocator_(allocator), last_record_(kReferenceQueue), record_count_(0) {}

// Starts over at the head of the queue. The count goes back to 0 too, or a second pass would run
// into the loop guard in GetNext.
void PersistentMemoryAllocator::Iterator::Reset() {
  last_record_.store(kReferenceQueue, std::memory_order_relaxed);
  record_count_.store(0, std::memory_order_relaxed);
}

PersistentMemoryAllocator::Reference PersistentMemoryAllocator::Iterator::GetLast() {
  Reference last = last_record_.load(std::memory_order_acquire);
  return last == kReferenceQueue ? kReferenceNull : last;
}

PersistentMemoryAllocator::Reference PersistentMemoryAllocator::Iterator::GetNext(
    uint32_t* type_return) {
  uint32_t count = record_count_.load(std::memory_order_relaxed);
  Reference last = last_record_.load(std::memory_order_acquire);
  Reference next;
  while (true) {
    const BlockHeader* block = allocator_->GetBlock(last, 0, 0, true);
    if (!block)
      return kReferenceNull;  // This iterator is off the queue; the segment is fine.
    next = block->next.load(std::memory_order_acquire);
    // The last record points back to the queue header, so this value means the end. A |next| of 0
    // belongs to a block that was never queued and fails the check below.
    if (next == kReferenceQueue)
      return kReferenceNull;
    block = allocator_->GetBlock(next, 0, 0, false);
    if (!block) {
      allocator_->SetCorrupt();
      return kReferenceNull;
    }
    // Threads may share an iterator: the one whose exchange succeeds owns |next|, so a record is
    // not handed out twice in one pass.
    if (last_record_.compare_exchange_strong(last, next, std::memory_order_acq_rel)) {
      *type_return = block->type_id.load(std::memory_order_relaxed);
      break;
    }
    // Another thread took |last|'s successor; |last| now holds its pick.
  }

  // A queue that loops on itself would run forever; no segment can hold
  // more than one record per minimum block size.
  uint32_t freeptr = std::min(allocator_->shared_meta()->freeptr.load(std::memory_order_relaxed),
                              allocator_->mem_size_);
  // With 65536 bytes in use the limit is 65536 / 24 = 2730; a call that starts with 2731 records
  // already returned marks the segment corrupt.
  if (count > freeptr / kMinBlockSize) {
    allocator_->SetCorrupt();
    return kReferenceNull;
  }
  record_count_.fetch_add(1, std::memory_order_relaxed);
  return next;
}

// Records of other types are passed over for good: a later call for another type on this iterator
// will not return them unless Reset is called first.
PersistentMemoryAllocator::Reference PersistentMemoryAllocator::Iterator::GetNextOfType(
    uint32_t type_match) {
  Reference ref;
  uint32_t type_found;
  while ((ref = GetNext(&type_found)) != 0) {
    if (type_found == type_match)
      return ref;
  }
  return kReferenceNull;
}

PersistentMemoryAllocator::PersistentMemoryAllocator(void* base,
                                                     size_t size,
                                                     size_t page_size,
                                                     StringPiece name,
                                                     bool readonly)
    : mem_base_(static_cast<char*>(base)),
      mem_size_(static_cast<uint32_t>(size)),
      mem_page_(static_cast<uint32_t>(page_size ? page_size : size)),
      readonly_(readonly),
      corrupt_(false) {
  CHECK(base && reinterpret_cast<uintptr_t>(base) % kAllocAlignment == 0);
  // The smallest segment is 56 + 24 = 80 bytes: the metadata and one minimum block.
  CHECK(size >= kFirstBlock + kMinBlockSize && size <= kSegmentMaxSize);
  CHECK(mem_page_ >= kMinBlockSize && mem_page_ <= mem_size_);

  SharedMetadata* meta = shared_meta();
  // A non-zero free pointer means the segment is already laid out, so its contents are adopted as
  // they are. A read-only allocator must not write the layout in any case.
  if (meta->freeptr.load(std::memory_order_acquire) != 0 || readonly_)
    return;
  // A new segment: everything must still be zero.
  if (meta->name.load() || meta->flags.load() || meta->tailptr.load() || meta->queue.size.load() ||
      meta->queue.cookie.load() || meta->queue.type_id.load() || meta->queue.next.load()) {
    SetCorrupt();
    return;
  }
  meta->queue.size.store(kBlockHeaderSize, std::memory_order_relaxed);
  meta->queue.next.store(kReferenceQueue, std::memory_order_relaxed);
  meta->tailptr.store(kReferenceQueue, std::memory_order_relaxed);
  // Stored last and with release order: whoever loads a non-zero free pointer with acquire also
  // sees the finished queue fields.
  meta->freeptr.store(kFirstBlock, std::memory_order_release);
  if (!name.empty()) {
    // The name is an ordinary record of type 0. The extra byte is its terminator, already zero in
    // fresh memory. If the allocation fails, GetAsArray gets a null reference and the segment
    // simply stays unnamed.
    Reference name_ref = Allocate(name.size() + 1, 0);
    char* name_data = GetAsArray<char>(name_ref, 0, name.size() + 1);
    if (name_data) {
      memcpy(name_data, name.data(), name.size());
      meta->name.store(name_ref, std::memory_order_release);
    }
  }
}

// Frees nothing; the segment's memory remains the business of whoever supplied it.
PersistentMemoryAllocator::~PersistentMemoryAllocator() {}

PersistentMemoryAllocator::SharedMetadata* PersistentMemoryAllocator::shared_meta() const {
  return reinterpret_cast<SharedMetadata*>(mem_base_);
}

std::string PersistentMemoryAllocator::Name() const {
  Reference name_ref = shared_meta()->name.load(std::memory_order_acquire);
  const char* name_cstr = GetAsArray<char>(name_ref, 0, 1);
  if (!name_cstr)
    return std::string();
  size_t name_length = GetAllocSize(name_ref);
  // A terminator in the record's last byte keeps the string construction below inside the record.
  // Rounding does not upset this: a 3-letter name needs 4 bytes, gets 8, and byte 7 is a zero of
  // padding.
  if (name_length == 0 || name_cstr[name_length - 1] != '\0') {
    SetCorrupt();
    return std::string();
  }
  return std::string(name_cstr);
}

// Counts the metadata and skipped page tails too. The clamp keeps a damaged free pointer from
// reporting more than the segment holds.
size_t PersistentMemoryAllocator::used() const {
  return std::min(shared_meta()->freeptr.load(std::memory_order_relaxed), mem_size_);
}

// Tells that some request did not fit. A smaller one may still succeed, as AllocateImpl does not
// consult this flag.
bool PersistentMemoryAllocator::IsFull() const {
  return (shared_meta()->flags.load(std::memory_order_relaxed) & kFlagFull) != 0;
}

bool PersistentMemoryAllocator::IsCorruptLocallyOrShared() const {
  return corrupt_.load(std::memory_order_relaxed) ||
         (shared_meta()->flags.load(std::memory_order_relaxed) & kFlagCorrupt) != 0;
}

bool PersistentMemoryAllocator::IsCorrupt() const {
  if (!IsCorruptLocallyOrShared())
    return false;
  SetCorrupt();  // The local flag follows the shared one.
  return true;
}

// Logs and counts only on the first detection, but sets the flags each time, which spreads a mark
// found in one place to the other. A read-only allocator keeps it local. Lookups through GetBlock
// go on working afterwards.
void PersistentMemoryAllocator::SetCorrupt() const {
  if (!IsCorruptLocallyOrShared()) {
    LOG(ERROR) << "Corruption detected in shared-memory segment.";
    if (errors_histogram_)
      errors_histogram_->Add(1);
  }
  corrupt_.store(true, std::memory_order_relaxed);
  if (!readonly_)
    SetSharedFlag(kFlagCorrupt);
}

// An atomic OR keeps flags that another process sets at the same moment. It writes to the segment,
// so callers must not be read-only.
void PersistentMemoryAllocator::SetSharedFlag(uint32_t flag) const {
  shared_meta()->flags.fetch_or(flag, std::memory_order_relaxed);
}

// Either may be null. Both are used whenever Allocate or SetCorrupt runs, so they must stay alive
// as long as those calls can happen.
void PersistentMemoryAllocator::SetHistograms(HistogramBase* allocs_histogram,
                                              HistogramBase* errors_histogram) {
  allocs_histogram_ = allocs_histogram;
  errors_histogram_ = errors_histogram;
}

// Records the size asked for, before rounding and without the header, or 0 when the request
// failed.
PersistentMemoryAllocator::Reference PersistentMemoryAllocator::Allocate(size_t size,
                                                                         uint32_t type_id) {
  Reference ref = AllocateImpl(size, type_id);
  if (allocs_histogram_)
    allocs_histogram_->Add(ref ? static_cast<HistogramBase::Sample>(size) : 0);
  return ref;
}

PersistentMemoryAllocator::Reference PersistentMemoryAllocator::AllocateImpl(size_t req_size,
                                                                             uint32_t type_id) {
  CHECK(!readonly_);
  if (req_size > kLargestRequest) {
    CHECK(false);
    return kReferenceNull;
  }
  // Header added, then rounded up to 8: a request for 1 byte gives 17 and takes 24, while 24 bytes
  // give exactly 40.
  uint32_t size = static_cast<uint32_t>(req_size + kBlockHeaderSize);
  size = (size + (kAllocAlignment - 1)) & ~(kAllocAlignment - 1);
  // A request for 0 bytes ends up as 16, a bare header, and is rejected. A block larger than a
  // page could not be placed without crossing a boundary.
  if (size <= kBlockHeaderSize || size > mem_page_) {
    CHECK(false);
    return kReferenceNull;
  }

  SharedMetadata* meta = shared_meta();
  uint32_t freeptr = meta->freeptr.load(std::memory_order_acquire);
  while (true) {
    if (IsCorrupt())
      return kReferenceNull;

    // Summed in 64 bits: a damaged free pointer near 2^32 must not wrap
    // into a small offset.
    if (uint64_t{freeptr} + size > mem_size_) {
      SetSharedFlag(kFlagFull);
      return kReferenceNull;
    }
    if (freeptr % kAllocAlignment != 0 || freeptr < kFirstBlock ||
        uint64_t{freeptr} + kBlockHeaderSize > mem_size_) {
      SetCorrupt();
      return kReferenceNull;
    }

    // Records never cross a page boundary: waste the rest of this page.
    uint32_t page_free = mem_page_ - freeptr % mem_page_;
    if (size > page_free) {
      // The rounding below leaves either nothing or at least 24 bytes at a page's end, so a rest
      // this small is taken as a damaged free pointer.
      if (page_free <= kBlockHeaderSize) {
        SetCorrupt();
        return kReferenceNull;
      }
      const uint32_t new_freeptr = freeptr + page_free;
      // Only the winner writes the header of the skipped tail. With 4096-byte pages, a free
      // pointer of 4000 and a size of 104, the last 96 bytes are wasted and the retry starts at
      // 4096. A loser gets the current free pointer in |freeptr| and retries from there.
      if (meta->freeptr.compare_exchange_strong(freeptr, new_freeptr, std::memory_order_acq_rel)) {
        BlockHeader* wasted = reinterpret_cast<BlockHeader*>(mem_base_ + freeptr);
        wasted->size.store(page_free, std::memory_order_relaxed);
        wasted->cookie.store(kBlockCookieWasted, std::memory_order_relaxed);
        freeptr = new_freeptr;
      }
      continue;
    }

    // No useless sliver at a page's end.
    if (page_free - size < kMinBlockSize)
      size = page_free;

    // With 120 bytes left in the page and a size of 104, the spare 16 join the block: it takes
    // 120, and GetAllocSize reports 104 instead of 88.
    const uint32_t new_freeptr = freeptr + size;
    // Checked again because |size| may just have grown to the end of the page.
    if (uint64_t{freeptr} + size > mem_size_) {
      SetCorrupt();
      return kReferenceNull;
    }
    // Success makes the range from |freeptr| to |new_freeptr| this caller's alone. Failure has
    // reloaded |freeptr|, so all checks run again on the new value.
    if (!meta->freeptr.compare_exchange_strong(freeptr, new_freeptr, std::memory_order_acq_rel))
      continue;

    // Memory beyond the free pointer is zero by construction.
    BlockHeader* block = reinterpret_cast<BlockHeader*>(mem_base_ + freeptr);
    if (block->size.load(std::memory_order_relaxed) != 0 ||
        block->cookie.load(std::memory_order_relaxed) != 0 ||
        block->type_id.load(std::memory_order_relaxed) != 0 ||
        block->next.load(std::memory_order_relaxed) != 0) {
      SetCorrupt();
      return kReferenceNull;
    }
    // Until size and cookie are in place GetBlock refuses the block. |next| is left at 0, which
    // MakeIterable relies on.
    block->size.store(size, std::memory_order_relaxed);
    block->cookie.store(kBlockCookieAllocated, std::memory_order_relaxed);
    block->type_id.store(type_id, std::memory_order_release);
    return freeptr;
  }
}

// Turns a reference into a header pointer, or null if any check fails; |size| is the least data
// the block must hold. Only callers that walk or extend the queue pass |queue_ok|, since the queue
// header is not a record. A null reference fails as it lies below kFirstBlock.
PersistentMemoryAllocator::BlockHeader* PersistentMemoryAllocator::GetBlock(Reference ref,
                                                                            uint32_t type_id,
                                                                            size_t size,
                                                                            bool queue_ok) const {
  if (ref % kAllocAlignment != 0)
    return nullptr;
  if (ref < (queue_ok ? kReferenceQueue : kFirstBlock))
    return nullptr;
  uint32_t limit = std::min(shared_meta()->freeptr.load(std::memory_order_acquire), mem_size_);
  uint64_t needed = uint64_t{ref} + kBlockHeaderSize + size;
  // Comes before the header is touched, so that reading it stays within the used part of the
  // segment. The size stored there is itself unproven and gets its own check against the limit
  // below.
  if (needed > limit)
    return nullptr;
  BlockHeader* block = reinterpret_cast<BlockHeader*>(mem_base_ + ref);
  uint32_t block_size = block->size.load(std::memory_order_relaxed);
  if (block_size < kBlockHeaderSize + size)
    return nullptr;
  if (uint64_t{ref} + block_size > limit)
    return nullptr;
  // The queue header is exempt because the constructor leaves its cookie at 0.
  if (ref != kReferenceQueue &&
      block->cookie.load(std::memory_order_relaxed) != kBlockCookieAllocated)
    return nullptr;
  if (type_id != kTypeIdAny && block->type_id.load(std::memory_order_relaxed) != type_id)
    return nullptr;
  return block;
}

void* PersistentMemoryAllocator::GetBlockData(Reference ref, uint32_t type_id, size_t size) const {
  CHECK(size > 0);
  BlockHeader* block = GetBlock(ref, type_id, size, false);
  if (!block)
    return nullptr;
  return reinterpret_cast<char*>(block) + kBlockHeaderSize;
}

// The reverse of GetBlockData, for a pointer to the start of a record's data: base + 72 gives 72 -
// 16 = 56, the first record. Asking GetBlock for 1 byte demands that the record has data at all.
PersistentMemoryAllocator::Reference PersistentMemoryAllocator::GetAsReference(
    const void* memory,
    uint32_t type_id) const {
  uintptr_t address = reinterpret_cast<uintptr_t>(memory);
  uintptr_t base = reinterpret_cast<uintptr_t>(mem_base_);
  if (address < base + kBlockHeaderSize || address >= base + mem_size_)
    return kReferenceNull;
  Reference ref = static_cast<Reference>(address - base - kBlockHeaderSize);
  if (!GetBlock(ref, type_id, 1, false))
    return kReferenceNull;
  return ref;
}

// A result of 0 is ambiguous: the reference was refused, or the record has type 0, as the
// segment's name does.
uint32_t PersistentMemoryAllocator::GetType(Reference ref) const {
  const BlockHeader* block = GetBlock(ref, 0, 0, false);
  return block ? block->type_id.load(std::memory_order_relaxed) : 0;
}

size_t PersistentMemoryAllocator::GetAllocSize(Reference ref) const {
  const BlockHeader* block = GetBlock(ref, 0, 0, false);
  if (!block)
    return 0;
  uint32_t size = block->size.load(std::memory_order_relaxed);
  // Re-read: another process may have changed it since the check.
  if (size <= kBlockHeaderSize || uint64_t{ref} + size > mem_size_) {
    SetCorrupt();
    return 0;
  }
  return size - kBlockHeaderSize;
}

// Returns false and leaves the data alone when the record is not of |from_type_id|, so of several
// callers racing to convert it only one succeeds.
bool PersistentMemoryAllocator::ChangeType(Reference ref,
                                           uint32_t to_type_id,
                                           uint32_t from_type_id,
                                           bool clear) {
  CHECK(!readonly_);
  BlockHeader* block = GetBlock(ref, 0, 0, false);
  if (!block)
    return false;

  if (!clear) {
    return block->type_id.compare_exchange_strong(from_type_id, to_type_id,
                                                  std::memory_order_acq_rel);
  }
  // Parks the record under an interim type while it is zeroed, so that lookups by the old or the
  // new type both miss it.
  if (!block->type_id.compare_exchange_strong(from_type_id, kTypeIdTransitioning,
                                              std::memory_order_acquire)) {
    return false;
  }
  memset(reinterpret_cast<char*>(block) + kBlockHeaderSize, 0,
         block->size.load(std::memory_order_relaxed) - kBlockHeaderSize);
  // The caller wants to go on filling the record while it is hidden, and has to set the final type
  // with a later call.
  if (to_type_id == kTypeIdTransitioning)
    return true;
  uint32_t expected = kTypeIdTransitioning;
  bool success =
      block->type_id.compare_exchange_strong(expected, to_type_id, std::memory_order_release);
  CHECK(success);
  return true;
}

// Call this once the record's data is complete, since iterators can see it as soon as it is
// linked. A repeated call does nothing.
void PersistentMemoryAllocator::MakeIterable(Reference ref) {
  CHECK(!readonly_);
  if (IsCorrupt())
    return;
  BlockHeader* block = GetBlock(ref, 0, 0, false);
  if (!block)
    return;
  uint32_t expected_next = 0;
  // Claims the block: only one caller gets to queue it.
  if (!block->next.compare_exchange_strong(expected_next, kReferenceQueue,
                                           std::memory_order_acq_rel)) {
    return;
  }

  // The append of a lock-free (Michael-Scott) queue.
  SharedMetadata* meta = shared_meta();
  uint32_t tail = meta->tailptr.load(std::memory_order_acquire);
  // A damaged queue can loop; a sound one never needs more steps than
  // there can be records.
  const uint32_t max_steps = mem_size_ / kMinBlockSize + 1;
  for (uint32_t steps = 0;; ++steps) {
    // The tail is the queue header itself as long as nothing has been queued, hence the last
    // argument.
    BlockHeader* tail_block = GetBlock(tail, 0, 0, true);
    if (!tail_block || steps > max_steps) {
      SetCorrupt();
      return;
    }
    uint32_t next = kReferenceQueue;
    // Succeeds only on the true last record, whose |next| is the end mark. The record is visible
    // from here on, even before the tail pointer moves, because iterators follow |next|. On
    // failure |next| receives the actual successor.
    if (tail_block->next.compare_exchange_strong(next, ref, std::memory_order_acq_rel)) {
      // Harmless when it fails: another thread has moved the tail on.
      meta->tailptr.compare_exchange_strong(tail, ref, std::memory_order_acq_rel);
      return;
    }
    // Help the writer that linked |next| but has not moved the tail yet.
    meta->tailptr.compare_exchange_strong(tail, next, std::memory_order_acq_rel);
    tail = meta->tailptr.load(std::memory_order_acquire);
  }
}

}  // namespace base
