#ifndef BASE_MEMORY_THREAD_BLOCK_CACHE_H_
#define BASE_MEMORY_THREAD_BLOCK_CACHE_H_

#include <stddef.h>

namespace base {

// Memory for short-lived blocks (messages, media samples), which are often
// made on one thread (a writer, a demuxer) and freed on another (a reader,
// a decoder). A freed block goes back to the thread that made it, which
// takes it up again without a lock; the C allocator would otherwise take its
// arena's lock on both threads for every block, and glibc keeps no
// per-thread cache past about a kilobyte. Blocks are aligned to
// kCachedBlockAlignment; any thread may free one. Failure to allocate ends
// the process.
constexpr size_t kCachedBlockAlignment = 16;
void* AllocateCachedBlock(size_t size);
void FreeCachedBlock(void* block);

// What |block|, from AllocateCachedBlock and not yet freed, takes from the
// C allocator: its size class or its own size, with the header and the
// allocator's rounding. What to count for memory a caller holds on to.
size_t CachedBlockFootprint(const void* block);

// False where blocks are not cached (under the sanitizers, which then see
// every block's own life). Otherwise sets |*bytes| to what the calling
// thread holds for blocks of |size|: those it keeps and those given back to
// it it has not taken up yet.
bool CachedBlockBytesForTesting(size_t size, size_t* bytes);
// The same for the caches of threads that have ended, together.
bool PooledCachedBlockBytesForTesting(size_t size, size_t* bytes);

}  // namespace base

#endif  // BASE_MEMORY_THREAD_BLOCK_CACHE_H_
