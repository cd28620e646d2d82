#ifndef BASE_METRICS_PERSISTENT_MEMORY_ALLOCATOR_H_
#define BASE_METRICS_PERSISTENT_MEMORY_ALLOCATOR_H_

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <string>

#include "base/logging.h"
#include "base/macros.h"
#include "base/strings/string_piece.h"

namespace base {

class HistogramBase;

// Carves typed records out of one memory segment that several allocators,
// in several processes, may map at once; everything about the records lives
// in the segment. Allocation is lock-free and append-only. Records can be
// queued for readers, who walk them in publication order. Any inconsistency
// marks the whole segment corrupt instead of ending the process.
//
// Segment layout (little-endian, 32-bit offsets from the segment start):
//   0   creator's area (24 bytes, never touched here)
//   24  name reference        28 flags (1 corrupt, 2 full)
//   32  free pointer          36 queue tail
//   40  queue head block (16 bytes); the first record starts at 56.
// Each record starts with a block header: size, cookie, type id, next.
class PersistentMemoryAllocator {
 public:
  typedef uint32_t Reference;

  static const Reference kReferenceNull = 0;
  // The queue head's reference: also "end of queue" in a next field.
  static const Reference kReferenceQueue = 40;
  static const uint32_t kAllocAlignment = 8;
  static const uint32_t kTypeIdAny = 0;
  // A record being cleared by ChangeType.
  static const uint32_t kTypeIdTransitioning = 0xFFFFFFFF;
  static const uint32_t kSegmentMaxSize = 1 << 30;

  // Walks the queued records. Several threads may share one iterator; each
  // record goes to exactly one of them.
  class Iterator {
   public:
    explicit Iterator(const PersistentMemoryAllocator* allocator);

    void Reset();
    // The last record returned, or 0.
    Reference GetLast();
    // The next queued record and its type, or 0 at the end.
    Reference GetNext(uint32_t* type_return);
    Reference GetNextOfType(uint32_t type_match);

    const PersistentMemoryAllocator* allocator() const { return allocator_; }

   private:
    const PersistentMemoryAllocator* allocator_;
    std::atomic<Reference> last_record_;
    std::atomic<uint32_t> record_count_;

    DISALLOW_COPY_AND_ASSIGN(Iterator);
  };

  // |base| holds |size| bytes (8-aligned, at most 1 GiB), zero beyond the
  // free pointer; an all-zero segment gets its header (and |name|) here
  // unless |readonly|. Records never straddle a multiple of |page_size|
  // (0: the segment is one page). The memory is not owned.
  PersistentMemoryAllocator(void* base,
                            size_t size,
                            size_t page_size,
                            StringPiece name,
                            bool readonly);
  virtual ~PersistentMemoryAllocator();

  // The segment's name, or "" when there is none.
  std::string Name() const;
  bool IsReadonly() const { return readonly_; }
  bool IsCorrupt() const;
  bool IsFull() const;
  size_t size() const { return mem_size_; }
  size_t used() const;
  const void* data() const { return mem_base_; }

  // A new zero-filled record of at least |size| data bytes, or 0.
  Reference Allocate(size_t size, uint32_t type_id);
  // Appends the record to the queue once.
  void MakeIterable(Reference ref);
  // Retypes a record from |from_type_id| (optionally zeroing its data).
  bool ChangeType(Reference ref, uint32_t to_type_id, uint32_t from_type_id, bool clear);
  uint32_t GetType(Reference ref) const;
  // The record's data size, or 0 for an invalid reference.
  size_t GetAllocSize(Reference ref) const;
  // The reference of the record whose data starts at |memory|, or 0.
  Reference GetAsReference(const void* memory, uint32_t type_id) const;

  // The record's data as a T, or null when |ref| is not a record of that
  // type with room for a T.
  template <typename T>
  T* GetAsObject(Reference ref, uint32_t type_id) const {
    return reinterpret_cast<T*>(GetBlockData(ref, type_id, sizeof(T)));
  }
  template <typename T>
  T* GetAsArray(Reference ref, uint32_t type_id, size_t count) const {
    return reinterpret_cast<T*>(GetBlockData(ref, type_id, count * sizeof(T)));
  }

  // A new zero-filled T of at least |size| bytes, or null.
  template <typename T>
  T* New(uint32_t type_id, size_t size = sizeof(T)) {
    Reference ref = Allocate(size > sizeof(T) ? size : sizeof(T), type_id);
    if (!ref)
      return nullptr;
    void* mem = GetBlockData(ref, type_id, sizeof(T));
    if (!mem)
      return nullptr;
    DCHECK_EQ(0U, reinterpret_cast<uintptr_t>(mem) & (alignof(T) - 1));
    return new (mem) T();
  }

  void SetCorrupt() const;

  // Histograms fed with allocation sizes and corruption events; not owned.
  void SetHistograms(HistogramBase* allocs_histogram, HistogramBase* errors_histogram);

 protected:
  // The data of a valid record of |type_id| with at least |size| data bytes,
  // or null.
  void* GetBlockData(Reference ref, uint32_t type_id, size_t size) const;

 private:
  struct SharedMetadata;
  struct BlockHeader;

  // A valid block at |ref| with room for |size| data bytes; |queue_ok|
  // accepts the queue head.
  Reference AllocateImpl(size_t size, uint32_t type_id);
  BlockHeader* GetBlock(Reference ref, uint32_t type_id, size_t size, bool queue_ok) const;
  SharedMetadata* shared_meta() const;
  bool IsCorruptLocallyOrShared() const;
  void SetSharedFlag(uint32_t flag) const;

  char* const mem_base_;
  const uint32_t mem_size_;
  const uint32_t mem_page_;
  const bool readonly_;
  mutable std::atomic<bool> corrupt_;
  HistogramBase* allocs_histogram_ = nullptr;
  HistogramBase* errors_histogram_ = nullptr;

  DISALLOW_COPY_AND_ASSIGN(PersistentMemoryAllocator);
};

}  // namespace base

#endif  // BASE_METRICS_PERSISTENT_MEMORY_ALLOCATOR_H_
