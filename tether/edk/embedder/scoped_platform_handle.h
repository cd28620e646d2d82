/*
 * Ties OS handles to C++ lifetimes, so that a handle is closed when its owner goes. A single
 * handle enters through the constructor or reset and leaves through release, which empties the
 * holder; closing goes through CloseIfNecessary, which skips invalid values. A whole vector of
 * handles gets the same treatment from its deleter.
 */
#ifndef TETHER_EDK_EMBEDDER_SCOPED_PLATFORM_HANDLE_H_
#define TETHER_EDK_EMBEDDER_SCOPED_PLATFORM_HANDLE_H_

#include <memory>
#include <vector>

#include "tether/edk/embedder/platform_handle.h"

namespace tether {
namespace edk {

// Owns one PlatformHandle and closes it. Move-only.
class ScopedPlatformHandle {
 public:
  ScopedPlatformHandle() = default;
  explicit ScopedPlatformHandle(PlatformHandle handle) : handle_(handle) {}
  ScopedPlatformHandle(ScopedPlatformHandle&& other) : handle_(other.release()) {}
  ScopedPlatformHandle& operator=(ScopedPlatformHandle&& other) {
    if (this != &other)
      reset(other.release());
    return *this;
  }
  ScopedPlatformHandle(const ScopedPlatformHandle&) = delete;
  ScopedPlatformHandle& operator=(const ScopedPlatformHandle&) = delete;
  ~ScopedPlatformHandle() { handle_.CloseIfNecessary(); }

  const PlatformHandle& get() const { return handle_; }
  PlatformHandle release() {
    PlatformHandle result = handle_;
    // The default value is a POSIX handle of -1, which is_valid rejects, so the destructor then
    // closes nothing and the caller must close the result.
    handle_ = PlatformHandle();
    return result;
  }
  void reset(PlatformHandle handle = PlatformHandle()) {
    // What was held is closed first; called without an argument, this leaves the holder empty.
    handle_.CloseIfNecessary();
    handle_ = handle;
  }
  bool is_valid() const { return handle_.is_valid(); }

 private:
  PlatformHandle handle_;
};

using PlatformHandleVector = std::vector<PlatformHandle>;

// Closes every element, then frees the vector. Handles meant to outlive it
// are overwritten with invalid values or removed first.
struct PlatformHandleVectorDeleter {
  void operator()(PlatformHandleVector* handles) const {
    for (PlatformHandle& handle : *handles)
      handle.CloseIfNecessary();
    delete handles;
  }
};

using ScopedPlatformHandleVectorPtr =
    std::unique_ptr<PlatformHandleVector, PlatformHandleVectorDeleter>;

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_EMBEDDER_SCOPED_PLATFORM_HANDLE_H_
