#ifndef TETHER_EDK_SYSTEM_DISPATCHER_H_
#define TETHER_EDK_SYSTEM_DISPATCHER_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include "base/memory/ref_counted.h"
#include "tether/edk/system/handle_signals_state.h"
#include "tether/edk/system/watcher.h"
#include "tether/public/c/system/thunks.h"
#include "tether/public/c/system/types.h"

namespace tether {
namespace edk {

class Awakable;
class Dispatcher;
class MessageForTransit;
class PlatformSharedBufferMapping;
struct PlatformHandle;

namespace ports {
struct PortName;
}

using DispatcherVector = std::vector<scoped_refptr<Dispatcher>>;

// The object behind a handle. Each kind overrides the operations it
// supports; every other operation answers INVALID_ARGUMENT. Dispatchers are
// called without the core's handle lock held and guard themselves.
class Dispatcher : public base::RefCountedThreadSafe<Dispatcher> {
 public:
  struct DispatcherInTransit {
    DispatcherInTransit();
    DispatcherInTransit(const DispatcherInTransit& other);
    ~DispatcherInTransit();

    scoped_refptr<Dispatcher> dispatcher;
    TetherHandle local_handle = TETHER_HANDLE_INVALID;
  };

  // Also the type tag of a handle serialized in a message.
  enum class Type : int32_t {
    UNKNOWN = 0,
    MESSAGE_PIPE = 1,
    DATA_PIPE_PRODUCER = 2,
    DATA_PIPE_CONSUMER = 3,
    SHARED_BUFFER = 4,
    WAIT_SET = 5,
    // Never exposed through the C entry points as a kind of its own.
    PLATFORM_HANDLE = -1,
  };

  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  virtual Type GetType() const = 0;
  virtual TetherResult Close() = 0;

  // Watches.
  virtual TetherResult Watch(TetherHandleSignals signals,
                             const Watcher::WatchCallback& callback,
                             uintptr_t context);
  virtual TetherResult CancelWatch(uintptr_t context);

  // Message pipes. The dispatcher takes what it keeps of |message|; what
  // is left is the caller's to free.
  virtual TetherResult WriteMessage(MessageForTransit* message, TetherWriteMessageFlags flags);
  virtual TetherResult ReadMessage(std::unique_ptr<MessageForTransit>* message,
                                   uint32_t* num_bytes,
                                   TetherHandle* handles,
                                   uint32_t* num_handles,
                                   TetherReadMessageFlags flags,
                                   bool read_any_size);

  // Shared buffers.
  virtual TetherResult DuplicateBufferHandle(const TetherDuplicateBufferHandleOptions* options,
                                             scoped_refptr<Dispatcher>* new_dispatcher);
  virtual TetherResult MapBuffer(uint64_t offset,
                                 uint64_t num_bytes,
                                 TetherMapBufferFlags flags,
                                 std::unique_ptr<PlatformSharedBufferMapping>* mapping);

  // Data pipe consumers.
  virtual TetherResult ReadData(void* elements, uint32_t* num_bytes, TetherReadDataFlags flags);
  virtual TetherResult BeginReadData(const void** buffer,
                                     uint32_t* buffer_num_bytes,
                                     TetherReadDataFlags flags);
  virtual TetherResult EndReadData(uint32_t num_bytes_read);

  // Data pipe producers.
  virtual TetherResult WriteData(const void* elements,
                                 uint32_t* num_bytes,
                                 TetherWriteDataFlags flags);
  virtual TetherResult BeginWriteData(void** buffer,
                                      uint32_t* buffer_num_bytes,
                                      TetherWriteDataFlags flags);
  virtual TetherResult EndWriteData(uint32_t num_bytes_written);

  // Wait sets.
  virtual TetherResult AddWaitingDispatcher(const scoped_refptr<Dispatcher>& dispatcher,
                                            TetherHandleSignals signals,
                                            uintptr_t context);
  virtual TetherResult RemoveWaitingDispatcher(const scoped_refptr<Dispatcher>& dispatcher);
  virtual TetherResult GetReadyDispatchers(uint32_t* count,
                                           DispatcherVector* dispatchers,
                                           TetherResult* results,
                                           uintptr_t* contexts);

  // Waiting. AddAwakable answers ALREADY_EXISTS when |signals| are satisfied
  // now and FAILED_PRECONDITION when they never can be, filling |signals_state|
  // and registering nothing in both cases.
  virtual HandleSignalsState GetHandleSignalsState() const;
  virtual TetherResult AddAwakable(Awakable* awakable,
                                   TetherHandleSignals signals,
                                   uintptr_t context,
                                   HandleSignalsState* signals_state);
  // Removes every registration of |awakable|. Only kinds that accept
  // awakables may be asked.
  virtual void RemoveAwakable(Awakable* awakable, HandleSignalsState* signals_state);

  // Transit: StartSerialize announces what EndSerialize then writes exactly.
  virtual void StartSerialize(uint32_t* num_bytes,
                              uint32_t* num_ports,
                              uint32_t* num_platform_handles);
  virtual bool EndSerialize(void* destination,
                            ports::PortName* ports,
                            PlatformHandle* handles);
  // False refuses to leave (the write then fails with BUSY).
  virtual bool BeginTransit();
  // The dispatcher is closed locally; what it serialized belongs to the
  // message now.
  virtual void CompleteTransitAndClose();
  virtual void CancelTransit();

  // Rebuilds a received dispatcher; null when the pieces are not acceptable.
  // Takes the platform handles it uses out of |platform_handles|.
  static scoped_refptr<Dispatcher> Deserialize(Type type,
                                               const void* bytes,
                                               size_t num_bytes,
                                               const ports::PortName* ports,
                                               size_t num_ports,
                                               PlatformHandle* platform_handles,
                                               size_t num_platform_handles);

 protected:
  friend class base::RefCountedThreadSafe<Dispatcher>;

  Dispatcher();
  virtual ~Dispatcher();
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_DISPATCHER_H_
