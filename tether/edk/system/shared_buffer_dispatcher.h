/*
 * Puts a handle over one reference-counted shared memory region, so that callers can create or
 * adopt a region, map ranges of it, duplicate it and send it in a message. A send asks
 * StartSerialize for the sizes, enters BeginTransit, fills the message through EndSerialize and
 * finishes with CompleteTransitAndClose; CancelTransit instead makes the handle usable again.
 * Deserialize rebuilds a dispatcher from the fixed-size state and one descriptor.
 */
#ifndef TETHER_EDK_SYSTEM_SHARED_BUFFER_DISPATCHER_H_
#define TETHER_EDK_SYSTEM_SHARED_BUFFER_DISPATCHER_H_

#include <stddef.h>
#include <stdint.h>

#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "tether/edk/embedder/scoped_platform_handle.h"
#include "tether/edk/system/dispatcher.h"
#include "tether/edk/system/platform_shared_buffer.h"

namespace tether {
namespace edk {

class NodeController;

// The handle object of a shared buffer.
class SharedBufferDispatcher final : public Dispatcher {
 public:
  // What travels in a message beside one descriptor.
  struct SerializedState {
    // The sender's claim: Deserialize refuses zero, and refuses a size larger than the region
    // behind the descriptor.
    uint64_t num_bytes;
    uint32_t flags;
    // Names the last four bytes, so that they are sent as zero and not as stray memory.
    uint32_t padding;
  };
  static constexpr uint32_t kSerializedStateFlagsReadOnly = 1 << 0;

  static const TetherCreateSharedBufferOptions kDefaultCreateOptions;

  // |in| may be null (the defaults).
  static TetherResult ValidateCreateOptions(const TetherCreateSharedBufferOptions* in,
                                            TetherCreateSharedBufferOptions* out);
  // A |struct_size| of 4 does not cover the flags, which then count as 0.
  static TetherResult ValidateDuplicateOptions(const TetherDuplicateBufferHandleOptions* in,
                                               TetherDuplicateBufferHandleOptions* out);

  // The region comes from |node_controller| when there is one.
  static TetherResult Create(const TetherCreateSharedBufferOptions& validated_options,
                             NodeController* node_controller,
                             uint64_t num_bytes,
                             scoped_refptr<SharedBufferDispatcher>* result);
  static TetherResult CreateFromPlatformSharedBuffer(
      const scoped_refptr<PlatformSharedBuffer>& shared_buffer,
      scoped_refptr<SharedBufferDispatcher>* result);

  // Returns null for a malformed message. On success the descriptor's entry in |platform_handles|
  // becomes invalid, because the new dispatcher owns it.
  static scoped_refptr<SharedBufferDispatcher> Deserialize(const void* bytes,
                                                           size_t num_bytes,
                                                           const ports::PortName* ports,
                                                           size_t num_ports,
                                                           PlatformHandle* platform_handles,
                                                           size_t num_platform_handles);

  // Null when closed or in transit; afterwards the dispatcher holds nothing.
  scoped_refptr<PlatformSharedBuffer> PassPlatformSharedBuffer();

  // Dispatcher:
  Type GetType() const override;
  TetherResult Close() override;
  TetherResult DuplicateBufferHandle(const TetherDuplicateBufferHandleOptions* options,
                                     scoped_refptr<Dispatcher>* new_dispatcher) override;
  // The range must be non-empty and end within the buffer, but |offset| need not be page aligned.
  TetherResult MapBuffer(uint64_t offset,
                         uint64_t num_bytes,
                         TetherMapBufferFlags flags,
                         std::unique_ptr<PlatformSharedBufferMapping>* mapping) override;
  void StartSerialize(uint32_t* num_bytes,
                      uint32_t* num_ports,
                      uint32_t* num_platform_handles) override;
  bool EndSerialize(void* destination, ports::PortName* ports, PlatformHandle* handles) override;
  // Fails when a transit is already open. Until it ends, mapping, duplicating and closing return
  // TETHER_RESULT_INVALID_ARGUMENT.
  bool BeginTransit() override;
  void CompleteTransitAndClose() override;
  void CancelTransit() override;

 private:
  explicit SharedBufferDispatcher(scoped_refptr<PlatformSharedBuffer> shared_buffer);
  // Private, so that an instance dies through its reference count and not by a direct delete.
  ~SharedBufferDispatcher() override;

  base::Lock lock_;
  bool in_transit_ = false;
  // The duplicate a message in transit carries.
  ScopedPlatformHandle serialized_handle_;
  scoped_refptr<PlatformSharedBuffer> shared_buffer_;
};

// The struct is sent as raw bytes, so its layout is the message format: 8 + 4 + 4.
static_assert(sizeof(SharedBufferDispatcher::SerializedState) == 16,
              "a serialized shared buffer is 16 bytes");

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_SHARED_BUFFER_DISPATCHER_H_
