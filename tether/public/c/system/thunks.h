/*
 * Defines the table of function pointers through which the exported C functions reach the IPC
 * core, and the call that installs it. The side that has the core fills a TetherSystemThunks, sets
 * its size field and passes it to TetherEmbedderSetSystemThunks; the exported functions then call
 * through the library's own copy. Member order and widths are a binary contract between the two
 * sides: an entry can be added at the end, but not moved, removed or retyped. The assertions at
 * the bottom stop the build when the checked offsets or the total size shift.
 */
#ifndef TETHER_PUBLIC_C_SYSTEM_THUNKS_H_
#define TETHER_PUBLIC_C_SYSTEM_THUNKS_H_

// The table of entry functions behind the exported C functions. Its layout
// is part of the interface: every exported function uses the entry at its
// fixed offset.

#include "tether/public/c/system/types.h"

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 8)
// The packing of 8 set around the struct keeps a smaller packing in the including file from
// shifting its members. The size field takes 8 bytes and 36 pointers of 8 bytes follow: 8 + 36 * 8
// = 296.
struct TetherSystemThunks {
  // Set by whoever fills the table and checked before anything is copied. Its fixed 64 bits put
  // the first entry at offset 8 whatever the width of a pointer.
  uint64_t size;  // sizeof(TetherSystemThunks)
  // The one entry that returns a value instead of a TetherResult, so it has no result code to
  // report a failure with.
  TetherTimeTicks (*GetTimeTicksNow)(void);
  TetherResult (*Close)(TetherHandle handle);
  TetherResult (*Wait)(TetherHandle handle,
                       TetherHandleSignals signals,
                       TetherDeadline deadline,
                       struct TetherHandleSignalsState* signals_state);
  // Holds offset 32: 8 for the size, then GetTimeTicksNow, Close and Wait at 8 each. Without it
  // every later entry would move down by 8 and calls would land in a neighbour's slot.
  TetherResult (*WaitMany)(const TetherHandle* handles,
                           const TetherHandleSignals* signals,
                           uint32_t num_handles,
                           TetherDeadline deadline,
                           uint32_t* result_index,
                           struct TetherHandleSignalsState* signals_states);
  TetherResult (*CreateMessagePipe)(const struct TetherCreateMessagePipeOptions* options,
                                    TetherHandle* message_pipe_handle0,
                                    TetherHandle* message_pipe_handle1);
  TetherResult (*WriteMessage)(TetherHandle message_pipe_handle,
                               const void* bytes,
                               uint32_t num_bytes,
                               const TetherHandle* handles,
                               uint32_t num_handles,
                               TetherWriteMessageFlags flags);
  TetherResult (*ReadMessage)(TetherHandle message_pipe_handle,
                              void* bytes,
                              uint32_t* num_bytes,
                              TetherHandle* handles,
                              uint32_t* num_handles,
                              TetherReadMessageFlags flags);
  TetherResult (*CreateDataPipe)(const struct TetherCreateDataPipeOptions* options,
                                 TetherHandle* data_pipe_producer_handle,
                                 TetherHandle* data_pipe_consumer_handle);
  TetherResult (*WriteData)(TetherHandle data_pipe_producer_handle,
                            const void* elements,
                            uint32_t* num_elements,
                            TetherWriteDataFlags flags);
  // Two-step form of WriteData: this entry gives the caller a buffer to fill, and EndWriteData
  // takes the count that was written.
  TetherResult (*BeginWriteData)(TetherHandle data_pipe_producer_handle,
                                 void** buffer,
                                 uint32_t* buffer_num_elements,
                                 TetherWriteDataFlags flags);
  TetherResult (*EndWriteData)(TetherHandle data_pipe_producer_handle,
                               uint32_t num_elements_written);
  TetherResult (*ReadData)(TetherHandle data_pipe_consumer_handle,
                           void* elements,
                           uint32_t* num_elements,
                           TetherReadDataFlags flags);
  // The reading counterpart of BeginWriteData. The buffer is const because the caller only reads
  // it; EndReadData takes the count that was read.
  TetherResult (*BeginReadData)(TetherHandle data_pipe_consumer_handle,
                                const void** buffer,
                                uint32_t* buffer_num_elements,
                                TetherReadDataFlags flags);
  TetherResult (*EndReadData)(TetherHandle data_pipe_consumer_handle,
                              uint32_t num_elements_read);
  TetherResult (*CreateSharedBuffer)(const struct TetherCreateSharedBufferOptions* options,
                                     uint64_t num_bytes,
                                     TetherHandle* shared_buffer_handle);
  TetherResult (*DuplicateBufferHandle)(
      TetherHandle buffer_handle,
      const struct TetherDuplicateBufferHandleOptions* options,
      TetherHandle* new_buffer_handle);
  TetherResult (*MapBuffer)(TetherHandle buffer_handle,
                            uint64_t offset,
                            uint64_t num_bytes,
                            void** buffer,
                            TetherMapBufferFlags flags);
  TetherResult (*UnmapBuffer)(void* buffer);
  TetherResult (*CreateWaitSet)(TetherHandle* wait_set_handle);
  TetherResult (*AddHandle)(TetherHandle wait_set_handle,
                            TetherHandle handle,
                            TetherHandleSignals signals);
  TetherResult (*RemoveHandle)(TetherHandle wait_set_handle, TetherHandle handle);
  TetherResult (*GetReadyHandles)(TetherHandle wait_set_handle,
                                  uint32_t* count,
                                  TetherHandle* handles,
                                  TetherResult* results,
                                  struct TetherHandleSignalsState* signals_states);
  TetherResult (*Watch)(TetherHandle handle,
                        TetherHandleSignals signals,
                        TetherWatchCallback callback,
                        uintptr_t context);
  // Names a watch by handle and context alone, without the callback, so two watches on one handle
  // need different contexts to be told apart.
  TetherResult (*CancelWatch)(TetherHandle handle, uintptr_t context);
  // Offset 200, pinned by an assertion below: 24 entries come before it, and 8 + 24 * 8 = 200.
  TetherResult (*FuseMessagePipes)(TetherHandle handle0, TetherHandle handle1);
  TetherResult (*WriteMessageNew)(TetherHandle message_pipe_handle,
                                  TetherMessageHandle message,
                                  TetherWriteMessageFlags flags);
  TetherResult (*ReadMessageNew)(TetherHandle message_pipe_handle,
                                 TetherMessageHandle* message,
                                 uint32_t* num_bytes,
                                 TetherHandle* handles,
                                 uint32_t* num_handles,
                                 TetherReadMessageFlags flags);
  TetherResult (*AllocMessage)(uint32_t num_bytes,
                               const TetherHandle* handles,
                               uint32_t num_handles,
                               TetherAllocMessageFlags flags,
                               TetherMessageHandle* message);
  TetherResult (*FreeMessage)(TetherMessageHandle message);
  TetherResult (*GetMessageBuffer)(TetherMessageHandle message, void** buffer);
  TetherResult (*WrapPlatformHandle)(const struct TetherPlatformHandle* platform_handle,
                                     TetherHandle* handle);
  TetherResult (*UnwrapPlatformHandle)(TetherHandle handle,
                                       struct TetherPlatformHandle* platform_handle);
  // The size and the read-only flag travel beside the platform handle, since TetherPlatformHandle
  // has no field for them. The unwrap entry below gives them back through pointers.
  TetherResult (*WrapPlatformSharedBufferHandle)(
      const struct TetherPlatformHandle* platform_handle,
      size_t num_bytes,
      TetherPlatformSharedBufferHandleFlags flags,
      TetherHandle* handle);
  TetherResult (*UnwrapPlatformSharedBufferHandle)(
      TetherHandle handle,
      struct TetherPlatformHandle* platform_handle,
      size_t* num_bytes,
      TetherPlatformSharedBufferHandleFlags* flags);
  TetherResult (*NotifyBadMessage)(TetherMessageHandle message,
                                   const char* error,
                                   size_t error_num_bytes);
  // The last entry: offset 288 plus 8 bytes gives 296. A new entry goes after this one and raises
  // sizeof, after which the library ignores a table built with the shorter struct.
  TetherResult (*GetProperty)(TetherPropertyType type, void* value);
};
#pragma pack(pop)

// Installs the first sizeof(TetherSystemThunks) bytes of |thunks| when its
// size field covers them; a smaller table is ignored. Returns the size of
// the table this library expects.
size_t TetherEmbedderSetSystemThunks(const struct TetherSystemThunks* thunks);

#ifdef __cplusplus
}  // extern "C"
#endif

// Holds only where function pointers take 8 bytes. With 4-byte pointers the sum would be 8 + 36 *
// 4 = 152, and the build would stop here.
static_assert(sizeof(struct TetherSystemThunks) == 296, "the entry table is 296 bytes");
// Three offsets pin the table. Two entries exchanged between these points would still pass, so
// their order has to be kept by hand.
static_assert(offsetof(struct TetherSystemThunks, WaitMany) == 32, "table layout");
static_assert(offsetof(struct TetherSystemThunks, FuseMessagePipes) == 200, "table layout");
static_assert(offsetof(struct TetherSystemThunks, GetProperty) == 288, "table layout");

#endif  // TETHER_PUBLIC_C_SYSTEM_THUNKS_H_
