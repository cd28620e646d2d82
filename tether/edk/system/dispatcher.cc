/*
 * Gives the base answers for operations a kind of dispatcher does not override, and turns a
 * received type tag back into an object. The operations refuse without touching their out
 * parameters, while the transit steps let a dispatcher with nothing to serialize pass through as
 * an empty record. Deserialize is the one place that knows the concrete kinds: it picks one by tag
 * and leaves the reading of the pieces to it.
 */
#include "tether/edk/system/dispatcher.h"

#include "base/logging.h"
#include "tether/edk/system/data_pipe_consumer_dispatcher.h"
#include "tether/edk/system/data_pipe_producer_dispatcher.h"
#include "tether/edk/system/message_pipe_dispatcher.h"
#include "tether/edk/system/platform_handle_dispatcher.h"
#include "tether/edk/system/shared_buffer_dispatcher.h"

namespace tether {
namespace edk {

Dispatcher::DispatcherInTransit::DispatcherInTransit() = default;

// The copy takes its own reference to the dispatcher, while local_handle is copied as a plain
// value.
Dispatcher::DispatcherInTransit::DispatcherInTransit(const DispatcherInTransit& other) = default;

Dispatcher::DispatcherInTransit::~DispatcherInTransit() = default;

Dispatcher::Dispatcher() = default;

Dispatcher::~Dispatcher() = default;

TetherResult Dispatcher::Watch(TetherHandleSignals, const Watcher::WatchCallback&, uintptr_t) {
  return TETHER_RESULT_INVALID_ARGUMENT;
}

TetherResult Dispatcher::CancelWatch(uintptr_t) {
  return TETHER_RESULT_INVALID_ARGUMENT;
}

TetherResult Dispatcher::WriteMessage(MessageForTransit*, TetherWriteMessageFlags) {
  return TETHER_RESULT_INVALID_ARGUMENT;
}

// On this answer neither |message| nor the counts have been written, so a caller must look at the
// result before reading them.
TetherResult Dispatcher::ReadMessage(std::unique_ptr<MessageForTransit>*,
                                     uint32_t*,
                                     TetherHandle*,
                                     uint32_t*,
                                     TetherReadMessageFlags,
                                     bool) {
  return TETHER_RESULT_INVALID_ARGUMENT;
}

TetherResult Dispatcher::DuplicateBufferHandle(const TetherDuplicateBufferHandleOptions*,
                                               scoped_refptr<Dispatcher>*) {
  return TETHER_RESULT_INVALID_ARGUMENT;
}

TetherResult Dispatcher::MapBuffer(uint64_t,
                                   uint64_t,
                                   TetherMapBufferFlags,
                                   std::unique_ptr<PlatformSharedBufferMapping>*) {
  return TETHER_RESULT_INVALID_ARGUMENT;
}

TetherResult Dispatcher::ReadData(void*, uint32_t*, TetherReadDataFlags) {
  return TETHER_RESULT_INVALID_ARGUMENT;
}

TetherResult Dispatcher::BeginReadData(const void**, uint32_t*, TetherReadDataFlags) {
  return TETHER_RESULT_INVALID_ARGUMENT;
}

// Consistent with BeginReadData above: a kind that overrides neither never has a read begun that
// could be ended.
TetherResult Dispatcher::EndReadData(uint32_t) {
  return TETHER_RESULT_INVALID_ARGUMENT;
}

TetherResult Dispatcher::WriteData(const void*, uint32_t*, TetherWriteDataFlags) {
  return TETHER_RESULT_INVALID_ARGUMENT;
}

TetherResult Dispatcher::BeginWriteData(void**, uint32_t*, TetherWriteDataFlags) {
  return TETHER_RESULT_INVALID_ARGUMENT;
}

TetherResult Dispatcher::EndWriteData(uint32_t) {
  return TETHER_RESULT_INVALID_ARGUMENT;
}

TetherResult Dispatcher::AddWaitingDispatcher(const scoped_refptr<Dispatcher>&,
                                              TetherHandleSignals,
                                              uintptr_t) {
  return TETHER_RESULT_INVALID_ARGUMENT;
}

TetherResult Dispatcher::RemoveWaitingDispatcher(const scoped_refptr<Dispatcher>&) {
  return TETHER_RESULT_INVALID_ARGUMENT;
}

TetherResult Dispatcher::GetReadyDispatchers(uint32_t*,
                                             DispatcherVector*,
                                             TetherResult*,
                                             uintptr_t*) {
  return TETHER_RESULT_INVALID_ARGUMENT;
}

// Nothing satisfied and nothing satisfiable, so can_satisfy is false for whatever signals are
// asked about.
HandleSignalsState Dispatcher::GetHandleSignalsState() const {
  return HandleSignalsState();
}

// Unlike the two refusals described in the header, this one leaves |signals_state| unfilled.
TetherResult Dispatcher::AddAwakable(Awakable*,
                                     TetherHandleSignals,
                                     uintptr_t,
                                     HandleSignalsState*) {
  return TETHER_RESULT_INVALID_ARGUMENT;
}

// The base AddAwakable registers nothing, so there is never anything to remove and a call here
// ends the process. A kind that overrides AddAwakable must override this as well.
void Dispatcher::RemoveAwakable(Awakable*, HandleSignalsState*) {
  CHECK(false);
}

// All three are set, not left alone, so the caller may pass uninitialized counts.
void Dispatcher::StartSerialize(uint32_t* num_bytes,
                                uint32_t* num_ports,
                                uint32_t* num_platform_handles) {
  *num_bytes = 0;
  *num_ports = 0;
  *num_platform_handles = 0;
}

// Writes nothing, which matches the zeros StartSerialize announced. The error is only logged; the
// result is still true.
bool Dispatcher::EndSerialize(void*, ports::PortName*, PlatformHandle*) {
  LOG(ERROR) << "Attempting to serialize a non-transferrable dispatcher.";
  return true;
}

// Agrees to leave by default; a kind that must stay, or is busy, has to override this and return
// false.
bool Dispatcher::BeginTransit() {
  return true;
}

// Does not call Close, so a kind with something to shut down after the move has to do that in its
// override.
void Dispatcher::CompleteTransitAndClose() {}

// BeginTransit above changes no state, so there is nothing to undo.
void Dispatcher::CancelTransit() {}

// static
scoped_refptr<Dispatcher> Dispatcher::Deserialize(Type type,
                                                  const void* bytes,
                                                  size_t num_bytes,
                                                  const ports::PortName* ports,
                                                  size_t num_ports,
                                                  PlatformHandle* platform_handles,
                                                  size_t num_platform_handles) {
  // The enum has a fixed int32_t base, so a tag cast from a message can hold a value that no
  // enumerator names, and the default case is needed for it. UNKNOWN (0) and WAIT_SET (5) end
  // there too, as would a 7, while -1 is a valid tag and selects PLATFORM_HANDLE.
  switch (type) {
    // The sizes and counts are passed on as received, here and in the other cases; nothing at this
    // level checks that they suit the kind.
    case Type::MESSAGE_PIPE:
      return MessagePipeDispatcher::Deserialize(bytes, num_bytes, ports, num_ports,
                                                platform_handles, num_platform_handles);
    case Type::DATA_PIPE_PRODUCER:
      return DataPipeProducerDispatcher::Deserialize(bytes, num_bytes, ports, num_ports,
                                                     platform_handles, num_platform_handles);
    case Type::DATA_PIPE_CONSUMER:
      return DataPipeConsumerDispatcher::Deserialize(bytes, num_bytes, ports, num_ports,
                                                     platform_handles, num_platform_handles);
    case Type::SHARED_BUFFER:
      return SharedBufferDispatcher::Deserialize(bytes, num_bytes, ports, num_ports,
                                                 platform_handles, num_platform_handles);
    case Type::PLATFORM_HANDLE:
      return PlatformHandleDispatcher::Deserialize(bytes, num_bytes, ports, num_ports,
                                                   platform_handles, num_platform_handles);
    default:
      LOG(ERROR) << "Deserializing invalid dispatcher type.";
      // No entry of |platform_handles| has been taken on this path, so they all remain with the
      // caller.
      return nullptr;
  }
}

}  // namespace edk
}  // namespace tether
