/*
 * Bridges the flat C API to the one C++ core. MakeSystemThunks puts the addresses of the functions
 * before it into a table, which Init installs; a C call then goes through its slot to a function
 * here and on to g_core. Nothing here checks arguments or alters results, so the core's answer
 * reaches the caller as it is. g_core is read without a null check, so the core must exist before
 * the first call.
 */
#include "tether/edk/embedder/entrypoints.h"

#include "tether/edk/system/core.h"

using tether::edk::internal::g_core;

// The core's entry functions: each forwards to the Core operation of its name.
extern "C" {

// The one entry function that returns a plain value instead of a TetherResult, so it has no way to
// report an error.
TetherTimeTicks TetherGetTimeTicksNowImpl(void) {
  return g_core->GetTimeTicksNow();
}

TetherResult TetherCloseImpl(TetherHandle handle) {
  return g_core->Close(handle);
}

TetherResult TetherWaitImpl(TetherHandle handle,
                            TetherHandleSignals signals,
                            TetherDeadline deadline,
                            TetherHandleSignalsState* signals_state) {
  return g_core->Wait(handle, signals, deadline, signals_state);
}

// The single count covers both input arrays, and signals[i] belongs to handles[i]: waiting on two
// handles takes two signal sets and a count of 2. The limit in Configuration is not applied here.
TetherResult TetherWaitManyImpl(const TetherHandle* handles,
                                const TetherHandleSignals* signals,
                                uint32_t num_handles,
                                TetherDeadline deadline,
                                uint32_t* result_index,
                                TetherHandleSignalsState* signals_states) {
  return g_core->WaitMany(handles, signals, num_handles, deadline, result_index, signals_states);
}

// Both ends come back through pointers of the same type, so exchanging them in the call would
// still compile.
TetherResult TetherCreateMessagePipeImpl(const TetherCreateMessagePipeOptions* options,
                                         TetherHandle* message_pipe_handle0,
                                         TetherHandle* message_pipe_handle1) {
  return g_core->CreateMessagePipe(options, message_pipe_handle0, message_pipe_handle1);
}

// Bytes and handles are separate payloads, each followed by its own count. The counts go by value,
// as a write has no size to report back.
TetherResult TetherWriteMessageImpl(TetherHandle message_pipe_handle,
                                    const void* bytes,
                                    uint32_t num_bytes,
                                    const TetherHandle* handles,
                                    uint32_t num_handles,
                                    TetherWriteMessageFlags flags) {
  return g_core->WriteMessage(message_pipe_handle, bytes, num_bytes, handles, num_handles, flags);
}

// Unlike in the write, both counts are pointers, which lets the core store sizes through them.
TetherResult TetherReadMessageImpl(TetherHandle message_pipe_handle,
                                   void* bytes,
                                   uint32_t* num_bytes,
                                   TetherHandle* handles,
                                   uint32_t* num_handles,
                                   TetherReadMessageFlags flags) {
  return g_core->ReadMessage(message_pipe_handle, bytes, num_bytes, handles, num_handles, flags);
}

// The producer end comes first and the consumer end second. Their types are equal, so the compiler
// would not notice an exchange.
TetherResult TetherCreateDataPipeImpl(const TetherCreateDataPipeOptions* options,
                                      TetherHandle* data_pipe_producer_handle,
                                      TetherHandle* data_pipe_consumer_handle) {
  return g_core->CreateDataPipe(options, data_pipe_producer_handle, data_pipe_consumer_handle);
}

// num_bytes is a pointer, unlike in TetherWriteMessageImpl, so the core can report back a
// different count from the one asked for.
TetherResult TetherWriteDataImpl(TetherHandle data_pipe_producer_handle,
                                 const void* elements,
                                 uint32_t* num_bytes,
                                 TetherWriteDataFlags flags) {
  return g_core->WriteData(data_pipe_producer_handle, elements, num_bytes, flags);
}

// First half of a two-step write: the core gives out a buffer and its size through the two
// pointers, the caller fills the buffer, and TetherEndWriteDataImpl finishes.
TetherResult TetherBeginWriteDataImpl(TetherHandle data_pipe_producer_handle,
                                      void** buffer,
                                      uint32_t* buffer_num_bytes,
                                      TetherWriteDataFlags flags) {
  return g_core->BeginWriteData(data_pipe_producer_handle, buffer, buffer_num_bytes, flags);
}

// The count is what the caller really wrote, not what it was offered: after filling 100 bytes of a
// 4096-byte buffer it passes 100.
TetherResult TetherEndWriteDataImpl(TetherHandle data_pipe_producer_handle,
                                    uint32_t num_bytes_written) {
  return g_core->EndWriteData(data_pipe_producer_handle, num_bytes_written);
}

TetherResult TetherReadDataImpl(TetherHandle data_pipe_consumer_handle,
                                void* elements,
                                uint32_t* num_bytes,
                                TetherReadDataFlags flags) {
  return g_core->ReadData(data_pipe_consumer_handle, elements, num_bytes, flags);
}

// The read twin of TetherBeginWriteDataImpl. The buffer is const here, since the reader looks at
// the pipe's data in place and must not change it.
TetherResult TetherBeginReadDataImpl(TetherHandle data_pipe_consumer_handle,
                                     const void** buffer,
                                     uint32_t* buffer_num_bytes,
                                     TetherReadDataFlags flags) {
  return g_core->BeginReadData(data_pipe_consumer_handle, buffer, buffer_num_bytes, flags);
}

// Reports how much of the offered buffer was used: 16 if the caller took 16 bytes out of 64.
TetherResult TetherEndReadDataImpl(TetherHandle data_pipe_consumer_handle,
                                   uint32_t num_bytes_read) {
  return g_core->EndReadData(data_pipe_consumer_handle, num_bytes_read);
}

// Buffer sizes are 64-bit, while the pipe calls count in 32 bits. The size limit in Configuration
// is not applied here.
TetherResult TetherCreateSharedBufferImpl(const TetherCreateSharedBufferOptions* options,
                                          uint64_t num_bytes,
                                          TetherHandle* shared_buffer_handle) {
  return g_core->CreateSharedBuffer(options, num_bytes, shared_buffer_handle);
}

TetherResult TetherDuplicateBufferHandleImpl(TetherHandle buffer_handle,
                                             const TetherDuplicateBufferHandleOptions* options,
                                             TetherHandle* new_buffer_handle) {
  return g_core->DuplicateBufferHandle(buffer_handle, options, new_buffer_handle);
}

// offset and num_bytes are neighbours of one type, so their order matters and is not checked by
// the compiler. Mapping the first 100 bytes takes offset 0 and num_bytes 100.
TetherResult TetherMapBufferImpl(TetherHandle buffer_handle,
                                 uint64_t offset,
                                 uint64_t num_bytes,
                                 void** buffer,
                                 TetherMapBufferFlags flags) {
  return g_core->MapBuffer(buffer_handle, offset, num_bytes, buffer, flags);
}

// Takes the mapped address and no handle, so the core has to find the mapping from the pointer
// alone.
TetherResult TetherUnmapBufferImpl(void* buffer) {
  return g_core->UnmapBuffer(buffer);
}

// The handle stored here is the first argument of the add, remove and get-ready calls that follow.
TetherResult TetherCreateWaitSetImpl(TetherHandle* wait_set_handle) {
  return g_core->CreateWaitSet(wait_set_handle);
}

// The wait set comes first, then the handle to add to it. Both are TetherHandle, so the compiler
// accepts either order.
TetherResult TetherAddHandleImpl(TetherHandle wait_set_handle,
                                 TetherHandle handle,
                                 TetherHandleSignals signals) {
  return g_core->AddHandle(wait_set_handle, handle, signals);
}

TetherResult TetherRemoveHandleImpl(TetherHandle wait_set_handle, TetherHandle handle) {
  return g_core->RemoveHandle(wait_set_handle, handle);
}

// One count, passed by pointer, goes with the three arrays.
TetherResult TetherGetReadyHandlesImpl(TetherHandle wait_set_handle,
                                       uint32_t* count,
                                       TetherHandle* handles,
                                       TetherResult* results,
                                       TetherHandleSignalsState* signals_states) {
  return g_core->GetReadyHandles(wait_set_handle, count, handles, results, signals_states);
}

// context is a pointer-sized integer, and with the handle it is what TetherCancelWatchImpl gets to
// find the watch by. Two watches on one handle therefore need different contexts if they are to be
// cancelled separately.
TetherResult TetherWatchImpl(TetherHandle handle,
                             TetherHandleSignals signals,
                             TetherWatchCallback callback,
                             uintptr_t context) {
  return g_core->Watch(handle, signals, callback, context);
}

TetherResult TetherCancelWatchImpl(TetherHandle handle, uintptr_t context) {
  return g_core->CancelWatch(handle, context);
}

TetherResult TetherFuseMessagePipesImpl(TetherHandle handle0, TetherHandle handle1) {
  return g_core->FuseMessagePipes(handle0, handle1);
}

// Takes a message object where TetherWriteMessageImpl takes bytes and handles; those went in when
// the message was allocated.
TetherResult TetherWriteMessageNewImpl(TetherHandle message_pipe_handle,
                                       TetherMessageHandle message,
                                       TetherWriteMessageFlags flags) {
  return g_core->WriteMessageNew(message_pipe_handle, message, flags);
}

// The message comes back as an object, so there is no byte buffer to pass;
// TetherGetMessageBufferImpl gives access to its bytes. Attached handles still go into the
// caller's array.
TetherResult TetherReadMessageNewImpl(TetherHandle message_pipe_handle,
                                      TetherMessageHandle* message,
                                      uint32_t* num_bytes,
                                      TetherHandle* handles,
                                      uint32_t* num_handles,
                                      TetherReadMessageFlags flags) {
  return g_core->ReadMessageNew(message_pipe_handle, message, num_bytes, handles, num_handles,
                                flags);
}

// Start of sending a message object: size and handles are given here, TetherGetMessageBufferImpl
// then yields the memory to fill, and TetherWriteMessageNewImpl sends it.
TetherResult TetherAllocMessageImpl(uint32_t num_bytes,
                                    const TetherHandle* handles,
                                    uint32_t num_handles,
                                    TetherAllocMessageFlags flags,
                                    TetherMessageHandle* message) {
  return g_core->AllocMessage(num_bytes, handles, num_handles, flags, message);
}

// Messages have a handle type and a release call of their own, apart from TetherCloseImpl.
TetherResult TetherFreeMessageImpl(TetherMessageHandle message) {
  return g_core->FreeMessage(message);
}

TetherResult TetherGetMessageBufferImpl(TetherMessageHandle message, void** buffer) {
  return g_core->GetMessageBuffer(message, buffer);
}

TetherResult TetherWrapPlatformHandleImpl(const TetherPlatformHandle* platform_handle,
                                          TetherHandle* tether_handle) {
  return g_core->WrapPlatformHandle(platform_handle, tether_handle);
}

TetherResult TetherUnwrapPlatformHandleImpl(TetherHandle tether_handle,
                                            TetherPlatformHandle* platform_handle) {
  return g_core->UnwrapPlatformHandle(tether_handle, platform_handle);
}

// Size and flags travel beside the platform handle. The unwrap call returns the same pair through
// pointers, so a buffer can be wrapped again with matching values.
TetherResult TetherWrapPlatformSharedBufferHandleImpl(const TetherPlatformHandle* platform_handle,
                                                      size_t num_bytes,
                                                      TetherPlatformSharedBufferHandleFlags flags,
                                                      TetherHandle* tether_handle) {
  return g_core->WrapPlatformSharedBufferHandle(platform_handle, num_bytes, flags, tether_handle);
}

TetherResult TetherUnwrapPlatformSharedBufferHandleImpl(
    TetherHandle tether_handle,
    TetherPlatformHandle* platform_handle,
    size_t* num_bytes,
    TetherPlatformSharedBufferHandleFlags* flags) {
  return g_core->UnwrapPlatformSharedBufferHandle(tether_handle, platform_handle, num_bytes, flags);
}

// The text comes with its length, so its end need not be found by searching for a null.
TetherResult TetherNotifyBadMessageImpl(TetherMessageHandle message,
                                        const char* error,
                                        size_t error_num_bytes) {
  return g_core->NotifyBadMessage(message, error, error_num_bytes);
}

// value is untyped: type decides what it must point to, and the compiler cannot check the pairing.
TetherResult TetherGetPropertyImpl(TetherPropertyType type, void* value) {
  return g_core->GetProperty(type, value);
}

}  // extern "C"

namespace tether {
namespace edk {

TetherSystemThunks MakeSystemThunks() {
  // The entries are positional, so each line must sit where its field stands in
  // TetherSystemThunks, after the leading size. TetherEndWriteDataImpl and TetherEndReadDataImpl
  // have the same signature: exchanging their lines would compile, pass the size check in Init,
  // and send each call to the wrong operation.
  TetherSystemThunks system_thunks = {
      sizeof(TetherSystemThunks),
      TetherGetTimeTicksNowImpl,
      TetherCloseImpl,
      TetherWaitImpl,
      TetherWaitManyImpl,
      TetherCreateMessagePipeImpl,
      TetherWriteMessageImpl,
      TetherReadMessageImpl,
      TetherCreateDataPipeImpl,
      TetherWriteDataImpl,
      TetherBeginWriteDataImpl,
      TetherEndWriteDataImpl,
      TetherReadDataImpl,
      TetherBeginReadDataImpl,
      TetherEndReadDataImpl,
      TetherCreateSharedBufferImpl,
      TetherDuplicateBufferHandleImpl,
      TetherMapBufferImpl,
      TetherUnmapBufferImpl,
      TetherCreateWaitSetImpl,
      TetherAddHandleImpl,
      TetherRemoveHandleImpl,
      TetherGetReadyHandlesImpl,
      TetherWatchImpl,
      TetherCancelWatchImpl,
      TetherFuseMessagePipesImpl,
      TetherWriteMessageNewImpl,
      TetherReadMessageNewImpl,
      TetherAllocMessageImpl,
      TetherFreeMessageImpl,
      TetherGetMessageBufferImpl,
      TetherWrapPlatformHandleImpl,
      TetherUnwrapPlatformHandleImpl,
      TetherWrapPlatformSharedBufferHandleImpl,
      TetherUnwrapPlatformSharedBufferHandleImpl,
      TetherNotifyBadMessageImpl,
      TetherGetPropertyImpl,
  };
  return system_thunks;
}

}  // namespace edk
}  // namespace tether
