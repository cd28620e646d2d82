/*
 * Gives C and C++ callers one flat interface to message pipes, data pipes, shared buffers, wait
 * sets and watches. Objects are named by TetherHandle values, each call returns its outcome as a
 * TetherResult, and anything else it produces goes through pointer parameters. Messages have a
 * handle type of their own and are freed with TetherFreeMessage instead of TetherClose.
 */
#ifndef TETHER_PUBLIC_C_SYSTEM_FUNCTIONS_H_
#define TETHER_PUBLIC_C_SYSTEM_FUNCTIONS_H_

// The exported C entry points of the IPC core. Each jumps through the
// process's entry table, which tether::edk::Init installs.

#include "tether/public/c/system/types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Closing a member of a wait set makes the set report that handle once more, with
// TETHER_RESULT_CANCELLED.
TetherResult TetherClose(TetherHandle handle);
// A deadline of 0 only polls and gives TETHER_RESULT_DEADLINE_EXCEEDED when the signals are not
// satisfied yet; TETHER_DEADLINE_INDEFINITE sets no limit. |signals_state| may be null.
TetherResult TetherWait(TetherHandle handle,
                        TetherHandleSignals signals,
                        TetherDeadline deadline,
                        struct TetherHandleSignalsState* signals_state);

TetherResult TetherCreateMessagePipe(const struct TetherCreateMessagePipeOptions* options,
                                     TetherHandle* message_pipe_handle0,
                                     TetherHandle* message_pipe_handle1);
TetherResult TetherWriteMessage(TetherHandle message_pipe_handle,
                                const void* bytes,
                                uint32_t num_bytes,
                                const TetherHandle* handles,
                                uint32_t num_handles,
                                TetherWriteMessageFlags flags);
// The counts are pointers here, where TetherWriteMessage takes them by value, so that the call can
// store counts back.
TetherResult TetherReadMessage(TetherHandle message_pipe_handle,
                               void* bytes,
                               uint32_t* num_bytes,
                               TetherHandle* handles,
                               uint32_t* num_handles,
                               TetherReadMessageFlags flags);
TetherResult TetherWriteMessageNew(TetherHandle message_pipe_handle,
                                   TetherMessageHandle message,
                                   TetherWriteMessageFlags flags);
TetherResult TetherReadMessageNew(TetherHandle message_pipe_handle,
                                  TetherMessageHandle* message,
                                  uint32_t* num_bytes,
                                  TetherHandle* handles,
                                  uint32_t* num_handles,
                                  TetherReadMessageFlags flags);
// Handles are attached when the message is allocated, which is why TetherWriteMessageNew has no
// parameter for them.
TetherResult TetherAllocMessage(uint32_t num_bytes,
                                const TetherHandle* handles,
                                uint32_t num_handles,
                                TetherAllocMessageFlags flags,
                                TetherMessageHandle* message);
TetherResult TetherFreeMessage(TetherMessageHandle message);
TetherResult TetherGetMessageBuffer(TetherMessageHandle message, void** buffer);
TetherResult TetherNotifyBadMessage(TetherMessageHandle message,
                                    const char* error,
                                    size_t error_num_bytes);

TetherResult TetherCreateDataPipe(const struct TetherCreateDataPipeOptions* options,
                                  TetherHandle* data_pipe_producer_handle,
                                  TetherHandle* data_pipe_consumer_handle);
TetherResult TetherWriteData(TetherHandle data_pipe_producer_handle,
                             const void* elements,
                             uint32_t* num_bytes,
                             TetherWriteDataFlags flags);
TetherResult TetherReadData(TetherHandle data_pipe_consumer_handle,
                            void* elements,
                            uint32_t* num_bytes,
                            TetherReadDataFlags flags);

// |options| may be null. The resulting handle cannot join a wait set.
TetherResult TetherCreateSharedBuffer(const struct TetherCreateSharedBufferOptions* options,
                                      uint64_t num_bytes,
                                      TetherHandle* shared_buffer_handle);
TetherResult TetherDuplicateBufferHandle(
    TetherHandle buffer_handle,
    const struct TetherDuplicateBufferHandleOptions* options,
    TetherHandle* new_buffer_handle);
TetherResult TetherMapBuffer(TetherHandle buffer_handle,
                             uint64_t offset,
                             uint64_t num_bytes,
                             void** buffer,
                             TetherMapBufferFlags flags);
// Takes the mapped address and not the buffer handle, so the caller has to keep the pointer that
// TetherMapBuffer stored.
TetherResult TetherUnmapBuffer(void* buffer);

TetherResult TetherCreateWaitSet(TetherHandle* wait_set_handle);
// Gives TETHER_RESULT_ALREADY_EXISTS for a handle already in the set, and
// TETHER_RESULT_INVALID_ARGUMENT for the set itself or a handle that cannot be waited on, such as
// a shared buffer.
TetherResult TetherAddHandle(TetherHandle wait_set_handle,
                             TetherHandle handle,
                             TetherHandleSignals signals);
// Gives TETHER_RESULT_NOT_FOUND for a handle that is not in the set, so a second removal fails.
TetherResult TetherRemoveHandle(TetherHandle wait_set_handle, TetherHandle handle);
// |count| holds the capacity of the arrays going in and the number of entries filled coming out;
// with nothing ready it becomes 0 and the result is TETHER_RESULT_SHOULD_WAIT. A member that stays
// ready is reported again by later calls, behind those still queued. |signals_states| may be null.
TetherResult TetherGetReadyHandles(TetherHandle wait_set_handle,
                                   uint32_t* count,
                                   TetherHandle* handles,
                                   TetherResult* results,
                                   struct TetherHandleSignalsState* signals_states);

// |context| identifies the watch on this handle, so it must differ from those of the handle's
// other watches. If the signals are satisfied already, the callback is queued at once without
// waiting for a change.
TetherResult TetherWatch(TetherHandle handle,
                         TetherHandleSignals signals,
                         TetherWatchCallback callback,
                         uintptr_t context);
// |context| is the value given to TetherWatch; an unknown one gives
// TETHER_RESULT_INVALID_ARGUMENT.
TetherResult TetherCancelWatch(TetherHandle handle, uintptr_t context);

TetherResult TetherGetProperty(TetherPropertyType type, void* value);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // TETHER_PUBLIC_C_SYSTEM_FUNCTIONS_H_
