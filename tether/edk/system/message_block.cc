#include "tether/edk/system/message_block.h"

#include <stdint.h>

#include <atomic>
#include <new>

#include "base/memory/thread_block_cache.h"

namespace tether {
namespace edk {
namespace message_block {

namespace {

// Before each part: the block's first note for a shared block, else null.
// The first note of a shared block counts the parts not yet freed.
struct alignas(16) Note {
  Note* shared;
  std::atomic<uint32_t> parts;
};
static_assert(sizeof(Note) == 16, "notes keep parts 16-byte aligned");
static_assert(base::kCachedBlockAlignment % alignof(Note) == 0, "blocks align notes");

size_t RoundUp(size_t size) {
  return (size + alignof(Note) - 1) & ~(alignof(Note) - 1);
}

}  // namespace

void* Allocate(size_t size) {
  Note* note = new (base::AllocateCachedBlock(sizeof(Note) + size)) Note;
  note->shared = nullptr;
  return note + 1;
}

void* AllocatePair(size_t first_size, size_t second_size, void** second) {
  const size_t second_offset = sizeof(Note) + RoundUp(first_size);
  char* block =
      static_cast<char*>(base::AllocateCachedBlock(second_offset + sizeof(Note) + second_size));
  Note* first_note = new (block) Note;
  first_note->shared = first_note;
  first_note->parts.store(2, std::memory_order_relaxed);
  Note* second_note = new (block + second_offset) Note;
  second_note->shared = first_note;
  *second = second_note + 1;
  return first_note + 1;
}

void Free(void* memory) {
  if (!memory)
    return;
  Note* note = static_cast<Note*>(memory) - 1;
  Note* shared = note->shared;
  if (!shared) {
    base::FreeCachedBlock(note);
    return;
  }
  // The part freed last, on whichever thread, gives the block back; what
  // the other part wrote is seen before it is.
  if (shared->parts.fetch_sub(1, std::memory_order_acq_rel) == 1)
    base::FreeCachedBlock(shared);
}

size_t Footprint(const void* memory) {
  const Note* note = static_cast<const Note*>(memory) - 1;
  return base::CachedBlockFootprint(note->shared ? note->shared : note);
}

}  // namespace message_block
}  // namespace edk
}  // namespace tether
