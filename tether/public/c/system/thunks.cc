/*
 * Forwards the exported C functions to the IPC core through one file-local table of function
 * pointers, so callers link against these symbols and not against the core.
 * TetherEmbedderSetSystemThunks fills the table; every other exported function here picks its
 * entry by member name, passes its arguments on unchanged and returns the core's result as it is.
 * The table has to be installed before the first such call, since an entry that is still null ends
 * the process. No lock guards the table, so installation must also finish before other threads
 * start calling.
 */
#include "tether/public/c/system/thunks.h"

#include <string.h>

#include "base/logging.h"
#include "tether/public/c/system/functions.h"

namespace {

// Zero until tether::edk::Init installs the core's entry functions.
TetherSystemThunks g_thunks;

// The entry at |field|; calling into the core before it exists is a
// programming error worth a clear message rather than a jump through null.
template <typename F>
F Entry(F TetherSystemThunks::*field, const char* name) {
  F function = g_thunks.*field;
  // LOG(FATAL) ends the process, so the return below is reached only with a non-null pointer. The
  // check is per entry: a table installed with one null member fails only when that function is
  // called, with its name in the log.
  if (!function)
    LOG(FATAL) << name << " called before tether::edk::Init installed the IPC core";
  return function;
}

// Builds both arguments from the bare member name: TETHER_ENTRY(Close) becomes
// Entry(&TetherSystemThunks::Close, "TetherClose"). F is deduced from the member, so the compiler
// checks the call that follows against that entry's own signature.
#define TETHER_ENTRY(name) Entry(&TetherSystemThunks::name, "Tether" #name)

}  // namespace

extern "C" {

// The contents are copied, so |thunks| need not outlive the call. A later table that is large
// enough replaces the earlier one whole.
size_t TetherEmbedderSetSystemThunks(const TetherSystemThunks* thunks) {
  // The caller's size is compared with this library's 296 bytes. A 304-byte table, with one more
  // entry, is accepted and its last 8 bytes are left out. A 288-byte table is skipped and the old
  // contents stay, since copying 296 bytes would read past its end.
  if (thunks->size >= sizeof(g_thunks))
    memcpy(&g_thunks, thunks, sizeof(g_thunks));
  // The same value comes back whether or not anything was copied. The caller learns the outcome by
  // comparing: its table was installed exactly when its size is at least the returned 296.
  return sizeof(g_thunks);
}

TetherResult TetherClose(TetherHandle handle) {
  return TETHER_ENTRY(Close)(handle);
}

TetherResult TetherWait(TetherHandle handle,
                        TetherHandleSignals signals,
                        TetherDeadline deadline,
                        TetherHandleSignalsState* signals_state) {
  // |signals_state| goes through as given, so whether it may be null is for the core's entry to
  // decide.
  return TETHER_ENTRY(Wait)(handle, signals, deadline, signals_state);
}

TetherResult TetherCreateMessagePipe(const TetherCreateMessagePipeOptions* options,
                                     TetherHandle* message_pipe_handle0,
                                     TetherHandle* message_pipe_handle1) {
  return TETHER_ENTRY(CreateMessagePipe)(options, message_pipe_handle0, message_pipe_handle1);
}

TetherResult TetherWriteMessage(TetherHandle message_pipe_handle,
                                const void* bytes,
                                uint32_t num_bytes,
                                const TetherHandle* handles,
                                uint32_t num_handles,
                                TetherWriteMessageFlags flags) {
  return TETHER_ENTRY(WriteMessage)(message_pipe_handle, bytes, num_bytes, handles, num_handles,
                                    flags);
}

TetherResult TetherReadMessage(TetherHandle message_pipe_handle,
                               void* bytes,
                               uint32_t* num_bytes,
                               TetherHandle* handles,
                               uint32_t* num_handles,
                               TetherReadMessageFlags flags) {
  return TETHER_ENTRY(ReadMessage)(message_pipe_handle, bytes, num_bytes, handles, num_handles,
                                   flags);
}

TetherResult TetherWriteMessageNew(TetherHandle message_pipe_handle,
                                   TetherMessageHandle message,
                                   TetherWriteMessageFlags flags) {
  // Nothing at this layer frees |message|, whatever the result; what becomes of it is up to the
  // core's entry.
  return TETHER_ENTRY(WriteMessageNew)(message_pipe_handle, message, flags);
}

TetherResult TetherReadMessageNew(TetherHandle message_pipe_handle,
                                  TetherMessageHandle* message,
                                  uint32_t* num_bytes,
                                  TetherHandle* handles,
                                  uint32_t* num_handles,
                                  TetherReadMessageFlags flags) {
  return TETHER_ENTRY(ReadMessageNew)(message_pipe_handle, message, num_bytes, handles,
                                      num_handles, flags);
}

TetherResult TetherAllocMessage(uint32_t num_bytes,
                                const TetherHandle* handles,
                                uint32_t num_handles,
                                TetherAllocMessageFlags flags,
                                TetherMessageHandle* message) {
  // The handles are given here, at allocation, because TetherWriteMessageNew has no parameter for
  // them.
  return TETHER_ENTRY(AllocMessage)(num_bytes, handles, num_handles, flags, message);
}

TetherResult TetherFreeMessage(TetherMessageHandle message) {
  return TETHER_ENTRY(FreeMessage)(message);
}

TetherResult TetherGetMessageBuffer(TetherMessageHandle message, void** buffer) {
  return TETHER_ENTRY(GetMessageBuffer)(message, buffer);
}

TetherResult TetherNotifyBadMessage(TetherMessageHandle message,
                                    const char* error,
                                    size_t error_num_bytes) {
  return TETHER_ENTRY(NotifyBadMessage)(message, error, error_num_bytes);
}

TetherResult TetherCreateDataPipe(const TetherCreateDataPipeOptions* options,
                                  TetherHandle* data_pipe_producer_handle,
                                  TetherHandle* data_pipe_consumer_handle) {
  return TETHER_ENTRY(CreateDataPipe)(options, data_pipe_producer_handle,
                                      data_pipe_consumer_handle);
}

TetherResult TetherWriteData(TetherHandle data_pipe_producer_handle,
                             const void* elements,
                             uint32_t* num_bytes,
                             TetherWriteDataFlags flags) {
  // The table entry calls its third parameter num_elements, but both are uint32_t pointers: the
  // count is handed over with no conversion between bytes and elements.
  return TETHER_ENTRY(WriteData)(data_pipe_producer_handle, elements, num_bytes, flags);
}

TetherResult TetherReadData(TetherHandle data_pipe_consumer_handle,
                            void* elements,
                            uint32_t* num_bytes,
                            TetherReadDataFlags flags) {
  return TETHER_ENTRY(ReadData)(data_pipe_consumer_handle, elements, num_bytes, flags);
}

TetherResult TetherCreateSharedBuffer(const TetherCreateSharedBufferOptions* options,
                                      uint64_t num_bytes,
                                      TetherHandle* shared_buffer_handle) {
  return TETHER_ENTRY(CreateSharedBuffer)(options, num_bytes, shared_buffer_handle);
}

TetherResult TetherDuplicateBufferHandle(TetherHandle buffer_handle,
                                         const TetherDuplicateBufferHandleOptions* options,
                                         TetherHandle* new_buffer_handle) {
  return TETHER_ENTRY(DuplicateBufferHandle)(buffer_handle, options, new_buffer_handle);
}

TetherResult TetherMapBuffer(TetherHandle buffer_handle,
                             uint64_t offset,
                             uint64_t num_bytes,
                             void** buffer,
                             TetherMapBufferFlags flags) {
  // |offset| and |num_bytes| are 64 bits wide here and in the table, so a range beyond 4 GiB
  // reaches the entry without being cut.
  return TETHER_ENTRY(MapBuffer)(buffer_handle, offset, num_bytes, buffer, flags);
}

TetherResult TetherUnmapBuffer(void* buffer) {
  return TETHER_ENTRY(UnmapBuffer)(buffer);
}

TetherResult TetherCreateWaitSet(TetherHandle* wait_set_handle) {
  return TETHER_ENTRY(CreateWaitSet)(wait_set_handle);
}

TetherResult TetherAddHandle(TetherHandle wait_set_handle,
                             TetherHandle handle,
                             TetherHandleSignals signals) {
  return TETHER_ENTRY(AddHandle)(wait_set_handle, handle, signals);
}

TetherResult TetherRemoveHandle(TetherHandle wait_set_handle, TetherHandle handle) {
  return TETHER_ENTRY(RemoveHandle)(wait_set_handle, handle);
}

TetherResult TetherGetReadyHandles(TetherHandle wait_set_handle,
                                   uint32_t* count,
                                   TetherHandle* handles,
                                   TetherResult* results,
                                   TetherHandleSignalsState* signals_states) {
  return TETHER_ENTRY(GetReadyHandles)(wait_set_handle, count, handles, results, signals_states);
}

TetherResult TetherWatch(TetherHandle handle,
                         TetherHandleSignals signals,
                         TetherWatchCallback callback,
                         uintptr_t context) {
  // |context| is a plain integer to this layer. TetherCancelWatch takes the same handle and
  // context, so the caller has to remember both.
  return TETHER_ENTRY(Watch)(handle, signals, callback, context);
}

TetherResult TetherCancelWatch(TetherHandle handle, uintptr_t context) {
  return TETHER_ENTRY(CancelWatch)(handle, context);
}

TetherResult TetherGetProperty(TetherPropertyType type, void* value) {
  // |value| is untyped, and what it must point to depends on |type|: a one-byte bool for
  // TETHER_PROPERTY_TYPE_SYNC_CALL_ALLOWED, for example.
  return TETHER_ENTRY(GetProperty)(type, value);
}

}  // extern "C"
