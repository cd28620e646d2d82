#ifndef TETHER_EDK_SYSTEM_MESSAGE_PIPE_DISPATCHER_H_
#define TETHER_EDK_SYSTEM_MESSAGE_PIPE_DISPATCHER_H_

#include <stdint.h>

#include <atomic>
#include <memory>

#include "base/synchronization/lock.h"
#include "tether/edk/system/awakable_list.h"
#include "tether/edk/system/dispatcher.h"
#include "tether/edk/system/message_for_transit.h"
#include "tether/edk/system/ports/port_ref.h"

namespace tether {
namespace edk {

class NodeController;

// One end of a message pipe: it owns one port of a port pair and turns the
// core's writes and reads into ports messages sent and taken on it.
class MessagePipeDispatcher : public Dispatcher {
 public:
  // The serialised state of an end in transit.
#pragma pack(push, 1)
  struct SerializedState {
    uint64_t pipe_id;
    int8_t endpoint;
    char padding[7];
  };
#pragma pack(pop)
  static_assert(sizeof(SerializedState) == 16, "SerializedState is 16 bytes");

  // |pipe_id| and |endpoint| only identify the pipe in logs and in transit.
  MessagePipeDispatcher(NodeController* node_controller,
                        const ports::PortRef& port,
                        uint64_t pipe_id,
                        int endpoint);

  // Joins the pipe of this end with that of |other|; both ends are closed
  // whatever the result.
  bool Fuse(MessagePipeDispatcher* other);

  // Dispatcher:
  Type GetType() const override;
  TetherResult Close() override;
  TetherResult Watch(TetherHandleSignals signals,
                     const Watcher::WatchCallback& callback,
                     uintptr_t context) override;
  TetherResult CancelWatch(uintptr_t context) override;
  TetherResult WriteMessage(MessageForTransit* message, TetherWriteMessageFlags flags) override;
  TetherResult ReadMessage(std::unique_ptr<MessageForTransit>* message,
                           uint32_t* num_bytes,
                           TetherHandle* handles,
                           uint32_t* num_handles,
                           TetherReadMessageFlags flags,
                           bool read_any_size) override;
  HandleSignalsState GetHandleSignalsState() const override;
  TetherResult AddAwakable(Awakable* awakable,
                           TetherHandleSignals signals,
                           uintptr_t context,
                           HandleSignalsState* signals_state) override;
  void RemoveAwakable(Awakable* awakable, HandleSignalsState* signals_state) override;
  void StartSerialize(uint32_t* num_bytes,
                      uint32_t* num_ports,
                      uint32_t* num_platform_handles) override;
  bool EndSerialize(void* destination, ports::PortName* ports, PlatformHandle* handles) override;
  bool BeginTransit() override;
  void CompleteTransitAndClose() override;
  void CancelTransit() override;

  static scoped_refptr<Dispatcher> Deserialize(const void* data,
                                               size_t num_bytes,
                                               const ports::PortName* ports,
                                               size_t num_ports,
                                               PlatformHandle* handles,
                                               size_t num_handles);

 private:
  class PortObserverThunk;
  friend class PortObserverThunk;

  ~MessagePipeDispatcher() override;

  TetherResult CloseNoLock();
  HandleSignalsState GetHandleSignalsStateNoLock() const;
  void OnPortStatusChanged();
  // After every change of |awakables_|.
  void UpdateHasListenersLocked() {
    has_listeners_.store(awakables_.HasAnyoneToWake(), std::memory_order_seq_cst);
  }

  NodeController* const node_controller_;
  const ports::PortRef port_;
  const uint64_t pipe_id_;
  const int endpoint_;

  // Guards the flags and the awakables; taken before the node's locks.
  mutable base::Lock signal_lock_;
  // Read without the lock by writes and reads.
  std::atomic<bool> in_transit_{false};
  bool port_transferred_ = false;
  std::atomic<bool> port_closed_{false};
  AwakableList awakables_;
  // Whether |awakables_| holds anyone a state change could reach, read
  // without the lock by status changes, which then need no lock when nobody
  // watches and every waiter is woken already (a reader that woke keeps its
  // registration a while as the writer goes on). Set
  // before a new listener reads the port's state, so that a message the
  // state misses finds it set. On a line of its own: every sender to this
  // end reads it, and the reader's other fields need not travel with it.
  alignas(64) std::atomic<bool> has_listeners_{false};
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_MESSAGE_PIPE_DISPATCHER_H_
