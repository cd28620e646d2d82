#ifndef TETHER_EDK_SYSTEM_MESSAGE_BLOCK_H_
#define TETHER_EDK_SYSTEM_MESSAGE_BLOCK_H_

#include <stddef.h>

namespace tether {
namespace edk {

// Memory for a message's objects. A user message is a ports message and the
// channel message holding its bytes; both are made, sent and freed together
// nearly always, so they share one block, yet either may outlive the other
// (a channel message sent to another node is freed by the channel). Each
// object's memory is preceded by a note of its block, which is given back
// once its last object is freed, from any thread. Memory is 16-byte aligned.
namespace message_block {

// Memory of |size| bytes in a block of its own.
void* Allocate(size_t size);

// One block holding |first_size| bytes at the returned address and
// |second_size| bytes at |*second|; each part is freed on its own.
void* AllocatePair(size_t first_size, size_t second_size, void** second);

// Frees memory returned by either function above; null is ignored.
void Free(void* memory);

// What the block |memory| lies in takes from the system, whether or not its
// other part is still in use.
size_t Footprint(const void* memory);

}  // namespace message_block
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_MESSAGE_BLOCK_H_
