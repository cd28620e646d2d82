#ifndef BASE_MAC_SCOPED_NSAUTORELEASE_POOL_H_
#define BASE_MAC_SCOPED_NSAUTORELEASE_POOL_H_

namespace base {
namespace mac {

// Marks a scope whose autoreleased objects are released at its end. No
// object runtime autoreleases here, so the pool holds nothing; it keeps
// the scopes of code that drains pools in a loop.
class ScopedNSAutoreleasePool {
 public:
  ScopedNSAutoreleasePool() = default;
  ScopedNSAutoreleasePool(const ScopedNSAutoreleasePool&) = delete;
  ScopedNSAutoreleasePool& operator=(const ScopedNSAutoreleasePool&) = delete;
  ~ScopedNSAutoreleasePool() = default;

  // Drains the pool and starts a new one.
  void Recycle() {}
};

}  // namespace mac
}  // namespace base

#endif  // BASE_MAC_SCOPED_NSAUTORELEASE_POOL_H_
