/*
 * Turns the handle-based C calls into calls on reference-counted dispatchers. A handle value goes
 * through GetDispatcher, and Forward runs a Dispatcher method on the reference that comes back.
 * New objects take the other direction: AddNewDispatcher and AddDispatcherPair put dispatchers in
 * the table and give out handle values. The node controller, the handle table, the buffer mappings
 * and the property each have a lock of their own, so work on one need not wait for another.
 */
#ifndef TETHER_EDK_SYSTEM_CORE_H_
#define TETHER_EDK_SYSTEM_CORE_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "tether/edk/embedder/scoped_platform_handle.h"
#include "tether/edk/system/dispatcher.h"
#include "tether/edk/system/handle_signals_state.h"
#include "tether/edk/system/handle_table.h"
#include "tether/edk/system/mapping_table.h"
#include "tether/edk/system/request_context.h"
#include "tether/public/c/system/types.h"

namespace tether {
namespace edk {

// Only declared here, although |node_controller_| owns one through a unique_ptr. Deleting it needs
// the full type, so the constructor and destructor of Core must be defined where NodeController is
// complete.
class NodeController;

// The object behind the C entry points: it owns the handle table and the
// buffer mappings, validates arguments and forwards to dispatchers. The
// handles lock is held only for table work, never while a dispatcher runs.
class Core {
 public:
  Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;
  // Can return while the controller still exists: once that has an I/O task runner it is left to
  // its thread, so code running there cannot count on this Core.
  virtual ~Core();

  // This process's node, made on first use.
  NodeController* GetNodeController();

  // Runs on the controller's I/O thread: the controller stays there until
  // that thread's message loop goes away, so channels still reading on it
  // never see it deleted.
  static void PassNodeControllerToIOThread(std::unique_ptr<NodeController> node_controller);

  // TETHER_HANDLE_INVALID when the table can take no more.
  TetherHandle AddDispatcher(const scoped_refptr<Dispatcher>& dispatcher);
  // Closes every dispatcher of the list when they cannot all be added.
  bool AddDispatchersFromTransit(const std::vector<Dispatcher::DispatcherInTransit>& dispatchers,
                                 TetherHandle* handles);

  // Takes the platform handle by value, so the caller gives up ownership with the call itself and
  // not only on success.
  TetherResult CreatePlatformHandleWrapper(ScopedPlatformHandle platform_handle,
                                           TetherHandle* wrapper_handle);
  TetherResult PassWrappedPlatformHandle(TetherHandle wrapper_handle,
                                         ScopedPlatformHandle* platform_handle);

  // The entry points.
  TetherTimeTicks GetTimeTicksNow();
  // A value that was closed before gets INVALID_ARGUMENT, because the table does not issue it
  // again for another object.
  TetherResult Close(TetherHandle handle);
  // |signals_state| may be null, and stays untouched when the handle is unknown. A deadline of 0
  // polls: a signal that could still come gives DEADLINE_EXCEEDED, one that can no longer come
  // gives FAILED_PRECONDITION.
  TetherResult Wait(TetherHandle handle,
                    TetherHandleSignals signals,
                    TetherDeadline deadline,
                    TetherHandleSignalsState* signals_state);
  // The count is checked before the arrays are read: 0 is INVALID_ARGUMENT and 1000001 is
  // RESOURCE_EXHAUSTED. For a bad handle |result_index| gets its position, so with the fourth of
  // four unknown it is 3; on a timeout it is not written. The same handle may appear more than
  // once.
  TetherResult WaitMany(const TetherHandle* handles,
                        const TetherHandleSignals* signals,
                        uint32_t num_handles,
                        TetherDeadline deadline,
                        uint32_t* result_index,
                        TetherHandleSignalsState* signals_states);
  TetherResult Watch(TetherHandle handle,
                     TetherHandleSignals signals,
                     TetherWatchCallback callback,
                     uintptr_t context);
  // There is no separate watch id: the |context| given to Watch, together with the handle, is what
  // picks the watch to cancel.
  TetherResult CancelWatch(TetherHandle handle, uintptr_t context);
  // Refused handles stay with the caller, open and not busy. Too many of them, such as 1048577, is
  // RESOURCE_EXHAUSTED.
  TetherResult AllocMessage(uint32_t num_bytes,
                            const TetherHandle* handles,
                            uint32_t num_handles,
                            TetherAllocMessageFlags flags,
                            TetherMessageHandle* message);
  TetherResult FreeMessage(TetherMessageHandle message);
  TetherResult GetMessageBuffer(TetherMessageHandle message, void** buffer);
  // |value| has no size with it, so the caller must pass storage of the type that belongs to the
  // property; for SYNC_CALL_ALLOWED that is a bool.
  TetherResult GetProperty(TetherPropertyType type, void* value);

  TetherResult CreateWaitSet(TetherHandle* wait_set_handle);
  TetherResult AddHandle(TetherHandle wait_set_handle,
                         TetherHandle handle,
                         TetherHandleSignals signals);
  TetherResult RemoveHandle(TetherHandle wait_set_handle, TetherHandle handle);
  // |count| goes in as the room in the arrays, so it must be set before the call. A set with
  // nothing in it answers SHOULD_WAIT, and |signals_states| may be null.
  TetherResult GetReadyHandles(TetherHandle wait_set_handle,
                               uint32_t* count,
                               TetherHandle* handles,
                               TetherResult* results,
                               TetherHandleSignalsState* signals_states);

  TetherResult CreateMessagePipe(const TetherCreateMessagePipeOptions* options,
                                 TetherHandle* message_pipe_handle0,
                                 TetherHandle* message_pipe_handle1);
  // On success the attached handles leave this table, and the receiver gets new values for them. A
  // handle listed twice, or a wait set, gives BUSY and the whole list stays usable.
  TetherResult WriteMessage(TetherHandle message_pipe_handle,
                            const void* bytes,
                            uint32_t num_bytes,
                            const TetherHandle* handles,
                            uint32_t num_handles,
                            TetherWriteMessageFlags flags);
  TetherResult WriteMessageNew(TetherHandle message_pipe_handle,
                               TetherMessageHandle message,
                               TetherWriteMessageFlags flags);
  // |num_bytes| and |num_handles| carry the room in and the actual sizes out.
  TetherResult ReadMessage(TetherHandle message_pipe_handle,
                           void* bytes,
                           uint32_t* num_bytes,
                           TetherHandle* handles,
                           uint32_t* num_handles,
                           TetherReadMessageFlags flags);
  TetherResult ReadMessageNew(TetherHandle message_pipe_handle,
                              TetherMessageHandle* message,
                              uint32_t* num_bytes,
                              TetherHandle* handles,
                              uint32_t* num_handles,
                              TetherReadMessageFlags flags);
  // Uses up both handles even on failure: fusing a pipe with a data pipe producer gives
  // INVALID_ARGUMENT, and neither value can be closed afterwards.
  TetherResult FuseMessagePipes(TetherHandle handle0, TetherHandle handle1);
  TetherResult NotifyBadMessage(TetherMessageHandle message,
                                const char* error,
                                size_t error_num_bytes);

  // Null |options| mean defaults. Otherwise struct_size must be exactly 16, so a larger record is
  // refused as well, and a capacity of 0 selects 64 KiB.
  TetherResult CreateDataPipe(const TetherCreateDataPipeOptions* options,
                              TetherHandle* data_pipe_producer_handle,
                              TetherHandle* data_pipe_consumer_handle);
  TetherResult WriteData(TetherHandle data_pipe_producer_handle,
                         const void* elements,
                         uint32_t* num_bytes,
                         TetherWriteDataFlags flags);
  TetherResult BeginWriteData(TetherHandle data_pipe_producer_handle,
                              void** buffer,
                              uint32_t* buffer_num_bytes,
                              TetherWriteDataFlags flags);
  TetherResult EndWriteData(TetherHandle data_pipe_producer_handle, uint32_t num_bytes_written);
  TetherResult ReadData(TetherHandle data_pipe_consumer_handle,
                        void* elements,
                        uint32_t* num_bytes,
                        TetherReadDataFlags flags);
  TetherResult BeginReadData(TetherHandle data_pipe_consumer_handle,
                             const void** buffer,
                             uint32_t* buffer_num_bytes,
                             TetherReadDataFlags flags);
  TetherResult EndReadData(TetherHandle data_pipe_consumer_handle, uint32_t num_bytes_read);

  TetherResult CreateSharedBuffer(const TetherCreateSharedBufferOptions* options,
                                  uint64_t num_bytes,
                                  TetherHandle* shared_buffer_handle);
  TetherResult DuplicateBufferHandle(TetherHandle buffer_handle,
                                     const TetherDuplicateBufferHandleOptions* options,
                                     TetherHandle* new_buffer_handle);
  TetherResult MapBuffer(TetherHandle buffer_handle,
                         uint64_t offset,
                         uint64_t num_bytes,
                         void** buffer,
                         TetherMapBufferFlags flags);
  // Takes the address alone, because a mapping outlives the handle it was made from: it can still
  // be unmapped after that handle was sent away in a message.
  TetherResult UnmapBuffer(void* buffer);

  // The descriptor belongs to the wrapper once this succeeds, so the caller must not close it
  // then. A struct_size other than 16 or an unknown type is refused.
  TetherResult WrapPlatformHandle(const TetherPlatformHandle* platform_handle,
                                  TetherHandle* tether_handle);
  // Gives back the same descriptor, not a duplicate, and uses up |tether_handle|. That also
  // happens to a handle of another kind, which is gone although the answer is INVALID_ARGUMENT.
  TetherResult UnwrapPlatformHandle(TetherHandle tether_handle,
                                    TetherPlatformHandle* platform_handle);
  TetherResult WrapPlatformSharedBufferHandle(const TetherPlatformHandle* platform_handle,
                                              size_t size,
                                              TetherPlatformSharedBufferHandleFlags flags,
                                              TetherHandle* tether_handle);
  TetherResult UnwrapPlatformSharedBufferHandle(TetherHandle tether_handle,
                                                TetherPlatformHandle* platform_handle,
                                                size_t* size,
                                                TetherPlatformSharedBufferHandleFlags* flags);

 private:
  // Null for an unknown handle. The result is a counted reference, so the dispatcher stays alive
  // after the lock is released even if another thread closes the handle. Handles in transit are
  // still found.
  scoped_refptr<Dispatcher> GetDispatcher(TetherHandle handle);

  // Adds a dispatcher made for this call, closing it when no handle is left.
  TetherResult AddNewDispatcher(const scoped_refptr<Dispatcher>& dispatcher,
                                TetherHandle* handle,
                                bool log_table_full);

  // Looks |handle| up and runs |operation| on its dispatcher, inside a
  // request context.
  template <typename... Params, typename... Args>
  TetherResult Forward(TetherHandle handle,
                       TetherResult (Dispatcher::*operation)(Params...),
                       Args&&... args) {
    // Made first and so destroyed last: the dispatcher reference below is dropped while the
    // context still exists, including when it was the last one.
    RequestContext request_context;
    scoped_refptr<Dispatcher> dispatcher = GetDispatcher(handle);
    if (!dispatcher)
      return TETHER_RESULT_INVALID_ARGUMENT;
    // The parameter types and the argument types are deduced as two separate packs, so an argument
    // may convert to its parameter. With a single pack, passing a plain 0 for a uint32_t would
    // fail to deduce.
    return (dispatcher.get()->*operation)(std::forward<Args>(args)...);
  }
  // Both or neither: on failure both dispatchers are closed.
  TetherResult AddDispatcherPair(const scoped_refptr<Dispatcher>& dispatcher0,
                                 const scoped_refptr<Dispatcher>& dispatcher1,
                                 TetherHandle* handle0,
                                 TetherHandle* handle1);
  // Reports states as the internal HandleSignalsState, whereas WaitMany has the public struct in
  // its signature.
  TetherResult WaitManyInternal(const TetherHandle* handles,
                                const TetherHandleSignals* signals,
                                uint32_t num_handles,
                                TetherDeadline deadline,
                                uint32_t* result_index,
                                HandleSignalsState* signals_states);

  // Guards |node_controller_|, which GetNodeController may be asked to create from several threads
  // at once.
  base::Lock node_controller_lock_;
  std::unique_ptr<NodeController> node_controller_;

  // Members are destroyed in reverse order, so |handles_| goes before |node_controller_|, and
  // dispatchers released with the table do not outlast that member.
  base::Lock handles_lock_;
  HandleTable handles_;

  // Separate from the handles lock, since unmapping goes by address and needs no handle lookup.
  base::Lock mapping_table_lock_;
  MappingTable mapping_table_;

  base::Lock property_lock_;
  // Sync calls count as allowed unless something clears this, so a fresh Core reports true.
  bool property_sync_call_allowed_ = true;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_CORE_H_
