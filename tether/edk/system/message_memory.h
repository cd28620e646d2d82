#ifndef TETHER_EDK_SYSTEM_MESSAGE_MEMORY_H_
#define TETHER_EDK_SYSTEM_MESSAGE_MEMORY_H_

#include <stddef.h>

namespace tether {
namespace edk {

// Memory for messages, which are mostly made on one thread (a writer, or
// the I/O thread) and freed on another (their reader). A freed block goes
// back to the thread that made it, which takes it up again without a lock;
// the allocator would otherwise take its arena's lock on both threads for
// every message. Blocks are 16-byte aligned; any thread may free one.
void* AllocateMessageMemory(size_t size);
void FreeMessageMemory(void* memory);

// False where blocks are not cached (under the sanitizers). Otherwise sets
// |*bytes| to what the calling thread holds for blocks of |size|: those it
// keeps and those given back to it it has not taken up yet.
bool MessageMemoryCachedBytesForTesting(size_t size, size_t* bytes);

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_MESSAGE_MEMORY_H_
