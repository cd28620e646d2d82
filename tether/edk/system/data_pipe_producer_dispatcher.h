/*
 * Declares the producer end of a data pipe, whose changing state is guarded by lock_; the NoLock
 * helpers expect it held. An end goes from open through transit to closed, or is closed directly;
 * a cancelled transit makes it open again. A two-phase write must end before transit or another
 * write can start.
 */
#ifndef TETHER_EDK_SYSTEM_DATA_PIPE_PRODUCER_DISPATCHER_H_
#define TETHER_EDK_SYSTEM_DATA_PIPE_PRODUCER_DISPATCHER_H_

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

// The writing end of a data pipe: it writes into the shared ring buffer and
// tells the consumer, over its control port, how much it wrote.
class DataPipeProducerDispatcher : public Dispatcher {
 public:
  // With |initialized| true the ring is mapped and |port| observed at once; the free count starts
  // at the full capacity.
  DataPipeProducerDispatcher(NodeController* node_controller,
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
  TetherResult WriteData(const void* elements,
                         uint32_t* num_bytes,
                         TetherWriteDataFlags flags) override;
  // On success |*buffer| points into the shared ring, and EndWriteData() must follow, with 0 if
  // nothing was written.
  TetherResult BeginWriteData(void** buffer,
                              uint32_t* buffer_num_bytes,
                              TetherWriteDataFlags flags) override;
  TetherResult EndWriteData(uint32_t num_bytes_written) override;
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

  static scoped_refptr<DataPipeProducerDispatcher> Deserialize(const void* data,
                                                               size_t num_bytes,
                                                               const ports::PortName* ports,
                                                               size_t num_ports,
                                                               PlatformHandle* handles,
                                                               size_t num_handles);

 private:
  class PortObserverThunk;
  friend class PortObserverThunk;

  ~DataPipeProducerDispatcher() override;

  // This and CloseNoLock() release lock_ for a while inside, so callers cannot rely on other state
  // staying unchanged across them.
  void InitializeNoLock();
  TetherResult CloseNoLock();
  HandleSignalsState GetHandleSignalsStateNoLock() const;
  void NotifyWrite(uint32_t num_bytes);
  void OnPortStatusChanged();
  void UpdateSignalsStateNoLock();

  // These four are const, so they can be read without lock_. The node controller is not owned and
  // must outlive its use here.
  const TetherCreateDataPipeOptions options_;
  NodeController* const node_controller_;
  const ports::PortRef control_port_;
  const uint64_t pipe_id_;

  mutable base::Lock lock_;
  AwakableList awakable_list_;

  // Null after closing or a failed mapping, which is how WriteData() and BeginWriteData() detect
  // an unusable end.
  scoped_refptr<PlatformSharedBuffer> shared_ring_buffer_;
  std::unique_ptr<PlatformSharedBufferMapping> ring_buffer_mapping_;
  // Holds the duplicate handle from EndSerialize() until transit completes or is cancelled.
  ScopedPlatformHandle buffer_handle_for_transit_;

  bool in_transit_ = false;
  bool is_closed_ = false;
  bool peer_closed_ = false;
  // Set when transit completes: the port then belongs to the new end, so closing this one leaves
  // it alone.
  bool transferred_ = false;
  bool in_two_phase_write_ = false;

  // Stays below the capacity, as each advance wraps with a modulo.
  uint32_t write_offset_ = 0;
  // Bytes free as far as this end knows: lowered by writes here, raised by DATA_WAS_READ, and at
  // most the capacity. It can lag behind what the consumer has read.
  uint32_t available_capacity_;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_DATA_PIPE_PRODUCER_DISPATCHER_H_
