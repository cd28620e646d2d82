#ifndef TETHER_EDK_SYSTEM_DATA_PIPE_CONSUMER_DISPATCHER_H_
#define TETHER_EDK_SYSTEM_DATA_PIPE_CONSUMER_DISPATCHER_H_

#include <stdint.h>

#include <memory>

#include "base/synchronization/lock.h"
#include "tether/edk/embedder/scoped_platform_handle.h"
#include "tether/edk/system/awakable_list.h"
#include "tether/edk/system/dispatcher.h"
#include "tether/edk/system/platform_shared_buffer.h"
#include "tether/edk/system/ports/port_ref.h"

namespace tether {
namespace edk {

class NodeController;

// The reading end of a data pipe: it reads from the shared ring buffer and
// tells the producer, over its control port, how much it read.
class DataPipeConsumerDispatcher : public Dispatcher {
 public:
  DataPipeConsumerDispatcher(NodeController* node_controller,
                             const ports::PortRef& port,
                             scoped_refptr<PlatformSharedBuffer> shared_ring_buffer,
                             const TetherCreateDataPipeOptions& options,
                             bool initialized,
                             uint64_t pipe_id);

  // Dispatcher:
  Type GetType() const override;
  TetherResult Close() override;
  TetherResult Watch(TetherHandleSignals signals,
                     const Watcher::WatchCallback& callback,
                     uintptr_t context) override;
  TetherResult CancelWatch(uintptr_t context) override;
  TetherResult ReadData(void* elements, uint32_t* num_bytes, TetherReadDataFlags flags) override;
  TetherResult BeginReadData(const void** buffer,
                             uint32_t* buffer_num_bytes,
                             TetherReadDataFlags flags) override;
  TetherResult EndReadData(uint32_t num_bytes_read) override;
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

  static scoped_refptr<DataPipeConsumerDispatcher> Deserialize(const void* data,
                                                               size_t num_bytes,
                                                               const ports::PortName* ports,
                                                               size_t num_ports,
                                                               PlatformHandle* handles,
                                                               size_t num_handles);

 private:
  class PortObserverThunk;
  friend class PortObserverThunk;

  ~DataPipeConsumerDispatcher() override;

  void InitializeNoLock();
  TetherResult CloseNoLock();
  HandleSignalsState GetHandleSignalsStateNoLock() const;
  void NotifyRead(uint32_t num_bytes);
  void OnPortStatusChanged();
  void UpdateSignalsStateNoLock();

  const TetherCreateDataPipeOptions options_;
  NodeController* const node_controller_;
  const ports::PortRef control_port_;
  const uint64_t pipe_id_;

  mutable base::Lock lock_;
  AwakableList awakable_list_;

  scoped_refptr<PlatformSharedBuffer> shared_ring_buffer_;
  std::unique_ptr<PlatformSharedBufferMapping> ring_buffer_mapping_;
  ScopedPlatformHandle buffer_handle_for_transit_;

  bool in_two_phase_read_ = false;
  uint32_t two_phase_max_bytes_read_ = 0;

  bool in_transit_ = false;
  bool is_closed_ = false;
  bool peer_closed_ = false;
  bool transferred_ = false;

  uint32_t read_offset_ = 0;
  uint32_t bytes_available_ = 0;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_DATA_PIPE_CONSUMER_DISPATCHER_H_
