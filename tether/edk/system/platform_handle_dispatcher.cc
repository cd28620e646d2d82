/*
 * Holds one OS handle behind a lock and hands it over in one of three ways: closing it, passing it
 * out, or sending it in a message. For a send, BeginTransit blocks Close, EndSerialize lends the
 * raw handle to the message, and then CompleteTransitAndClose gives up ownership or CancelTransit
 * makes the dispatcher usable again.
 */
#include "tether/edk/system/platform_handle_dispatcher.h"

#include <utility>

#include "base/logging.h"

namespace tether {
namespace edk {

// static
scoped_refptr<PlatformHandleDispatcher> PlatformHandleDispatcher::Create(
    ScopedPlatformHandle platform_handle) {
  return new PlatformHandleDispatcher(std::move(platform_handle));
}

// static
scoped_refptr<PlatformHandleDispatcher> PlatformHandleDispatcher::Deserialize(
    const void*,
    size_t num_bytes,
    const ports::PortName*,
    size_t num_ports,
    PlatformHandle* platform_handles,
    size_t num_platform_handles) {
  if (num_bytes || num_ports || num_platform_handles != 1)
    return nullptr;
  ScopedPlatformHandle handle(platform_handles[0]);
  // Clearing the caller's slot leaves the handle with a single owner. On the early return above
  // the slot is untouched, so the caller still owns it.
  platform_handles[0] = PlatformHandle();
  return Create(std::move(handle));
}

PlatformHandleDispatcher::PlatformHandleDispatcher(ScopedPlatformHandle platform_handle)
    : platform_handle_(std::move(platform_handle)) {}

PlatformHandleDispatcher::~PlatformHandleDispatcher() {
  // Close or CompleteTransitAndClose must have run, even after PassPlatformHandle, which empties
  // the handle but does not mark the dispatcher closed.
  CHECK(is_closed_ && !in_transit_);
  CHECK(!platform_handle_.is_valid());
}

ScopedPlatformHandle PlatformHandleDispatcher::PassPlatformHandle() {
  base::AutoLock lock(lock_);
  return std::move(platform_handle_);
}

Dispatcher::Type PlatformHandleDispatcher::GetType() const {
  return Type::PLATFORM_HANDLE;
}

TetherResult PlatformHandleDispatcher::Close() {
  base::AutoLock lock(lock_);
  // Closing in transit would close a descriptor that EndSerialize may already have copied into a
  // message.
  if (is_closed_ || in_transit_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  is_closed_ = true;
  platform_handle_.reset();
  return TETHER_RESULT_OK;
}

void PlatformHandleDispatcher::StartSerialize(uint32_t* num_bytes,
                                              uint32_t* num_ports,
                                              uint32_t* num_platform_handles) {
  *num_bytes = 0;
  *num_ports = 0;
  *num_platform_handles = 1;
}

bool PlatformHandleDispatcher::EndSerialize(void*, ports::PortName*, PlatformHandle* handles) {
  base::AutoLock lock(lock_);
  if (is_closed_)
    return false;
  // Still ours until the transit completes.
  handles[0] = platform_handle_.get();
  return true;
}

bool PlatformHandleDispatcher::BeginTransit() {
  base::AutoLock lock(lock_);
  if (in_transit_)
    return false;
  // A closed dispatcher stays out of transit and reports false.
  in_transit_ = !is_closed_;
  return in_transit_;
}

void PlatformHandleDispatcher::CompleteTransitAndClose() {
  base::AutoLock lock(lock_);
  in_transit_ = false;
  is_closed_ = true;
  // The message owns the handle now.
  platform_handle_.release();
}

void PlatformHandleDispatcher::CancelTransit() {
  base::AutoLock lock(lock_);
  in_transit_ = false;
}

}  // namespace edk
}  // namespace tether
