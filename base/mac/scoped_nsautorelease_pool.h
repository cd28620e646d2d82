#ifndef BASE_MAC_SCOPED_NSAUTORELEASE_POOL_H_
#define BASE_MAC_SCOPED_NSAUTORELEASE_POOL_H_

namespace base {
namespace mac {

// An NSAutoreleasePool for the length of a scope: objects autoreleased
// inside it are released at its end. The pool comes from the functions the
// Objective-C++ code installs; where that code is not linked in, no object
// runtime autoreleases and the scope holds nothing.
class ScopedNSAutoreleasePool {
 public:
  typedef void* (*CreateFunction)();
  typedef void (*DrainFunction)(void* pool);

  ScopedNSAutoreleasePool();
  ScopedNSAutoreleasePool(const ScopedNSAutoreleasePool&) = delete;
  ScopedNSAutoreleasePool& operator=(const ScopedNSAutoreleasePool&) = delete;
  ~ScopedNSAutoreleasePool();

  // Drains the pool and starts a new one.
  void Recycle();

  // Installed once, before any pool is made.
  static void SetPoolFunctions(CreateFunction create, DrainFunction drain);

  // Whether pools hold anything: false where no object runtime installed
  // its functions, so that a caller may skip making one.
  static bool HasPoolFunctions() { return create_pool_ != nullptr; }

 private:
  void Create();

  static CreateFunction create_pool_;
  static DrainFunction drain_pool_;

  void* autorelease_pool_;
};

}  // namespace mac
}  // namespace base

#endif  // BASE_MAC_SCOPED_NSAUTORELEASE_POOL_H_
