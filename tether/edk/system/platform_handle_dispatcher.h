#ifndef TETHER_EDK_SYSTEM_PLATFORM_HANDLE_DISPATCHER_H_
#define TETHER_EDK_SYSTEM_PLATFORM_HANDLE_DISPATCHER_H_

#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "tether/edk/embedder/scoped_platform_handle.h"
#include "tether/edk/system/dispatcher.h"

namespace tether {
namespace edk {

// Lets an OS handle live in the handle table and travel in messages. It
// travels as no bytes, no ports and exactly one platform handle.
class PlatformHandleDispatcher final : public Dispatcher {
 public:
  static scoped_refptr<PlatformHandleDispatcher> Create(ScopedPlatformHandle platform_handle);
  static scoped_refptr<PlatformHandleDispatcher> Deserialize(const void* bytes,
                                                             size_t num_bytes,
                                                             const ports::PortName* ports,
                                                             size_t num_ports,
                                                             PlatformHandle* platform_handles,
                                                             size_t num_platform_handles);

  // Leaves an invalid handle behind.
  ScopedPlatformHandle PassPlatformHandle();

  // Dispatcher:
  Type GetType() const override;
  TetherResult Close() override;
  void StartSerialize(uint32_t* num_bytes,
                      uint32_t* num_ports,
                      uint32_t* num_platform_handles) override;
  bool EndSerialize(void* destination, ports::PortName* ports, PlatformHandle* handles) override;
  bool BeginTransit() override;
  void CompleteTransitAndClose() override;
  void CancelTransit() override;

 private:
  explicit PlatformHandleDispatcher(ScopedPlatformHandle platform_handle);
  ~PlatformHandleDispatcher() override;

  base::Lock lock_;
  bool in_transit_ = false;
  bool is_closed_ = false;
  ScopedPlatformHandle platform_handle_;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PLATFORM_HANDLE_DISPATCHER_H_
