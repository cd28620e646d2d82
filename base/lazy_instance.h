#ifndef BASE_LAZY_INSTANCE_H_
#define BASE_LAZY_INSTANCE_H_

// A process-wide object in static storage, created on first use by
// whichever thread gets there first, without a static constructor and
// without a lock:
//
//   static base::LazyInstance<Foo>::Leaky g_foo = LAZY_INSTANCE_INITIALIZER;
//   void Use() { g_foo.Get().Bar(); }
//
// The default kind is destroyed by the AtExitManager (which must then
// exist); a Leaky one is never destroyed.

#include <stdint.h>

#include <atomic>
#include <new>

#include "base/logging.h"
#include "base/threading/thread_restrictions.h"

// Constant initialisation: no code runs before main.
#define LAZY_INSTANCE_INITIALIZER \
  {}

namespace base {

template <typename Type>
struct LazyInstanceTraitsBase {
  static Type* New(void* instance) { return new (instance) Type(); }
  static void CallDestructor(Type* instance) { instance->~Type(); }
};

namespace internal {

template <typename Type>
struct DestructorAtExitLazyInstanceTraits {
  static const bool kRegisterOnExit = true;
  static const bool kAllowedToAccessOnNonjoinableThread = false;

  static Type* New(void* instance) { return LazyInstanceTraitsBase<Type>::New(instance); }
  static void Delete(Type* instance) { LazyInstanceTraitsBase<Type>::CallDestructor(instance); }
};

template <typename Type>
struct LeakyLazyInstanceTraits {
  static const bool kRegisterOnExit = false;
  static const bool kAllowedToAccessOnNonjoinableThread = true;

  static Type* New(void* instance) { return LazyInstanceTraitsBase<Type>::New(instance); }
  static void Delete(Type*) {}
};

// The instance word: 0 before creation, this while being created, then the
// object's address.
constexpr intptr_t kLazyInstanceStateCreating = 1;

// Whether the caller must create the instance. If another thread is
// creating it, waits until it is done and returns false.
bool NeedsLazyInstance(std::atomic<intptr_t>* state);

// Publishes the new instance and registers |destructor|(|lazy_instance|)
// at exit, if given.
void CompleteLazyInstance(std::atomic<intptr_t>* state,
                          intptr_t new_instance,
                          void* lazy_instance,
                          void (*destructor)(void*));

}  // namespace internal

template <typename Type, typename Traits = internal::DestructorAtExitLazyInstanceTraits<Type>>
class LazyInstance {
 public:
  // Not copyable, yet an aggregate so that it is constant-initialised.
  typedef LazyInstance<Type, internal::LeakyLazyInstanceTraits<Type>> Leaky;
  typedef LazyInstance<Type, internal::DestructorAtExitLazyInstanceTraits<Type>>
      DestructorAtExit;

  Type& Get() { return *Pointer(); }

  Type* Pointer() {
    // Anything above the creating marker is the object's address.
    if (private_instance_.load(std::memory_order_acquire) <= internal::kLazyInstanceStateCreating &&
        internal::NeedsLazyInstance(&private_instance_)) {
      if (!Traits::kAllowedToAccessOnNonjoinableThread)
        ThreadRestrictions::AssertSingletonAllowed();
      Type* created = Traits::New(private_buf_);
      internal::CompleteLazyInstance(&private_instance_, reinterpret_cast<intptr_t>(created),
                                     this, Traits::kRegisterOnExit ? OnExit : nullptr);
    }
    return instance();
  }

  bool IsCreated() {
    return private_instance_.load(std::memory_order_acquire) >
           internal::kLazyInstanceStateCreating;
  }

  // Public only so that the type stays an aggregate; use the methods.
  std::atomic<intptr_t> private_instance_;
  alignas(Type) char private_buf_[sizeof(Type)];

 private:
  Type* instance() {
    return reinterpret_cast<Type*>(private_instance_.load(std::memory_order_acquire));
  }

  static void OnExit(void* lazy_instance) {
    LazyInstance<Type, Traits>* me = static_cast<LazyInstance<Type, Traits>*>(lazy_instance);
    Traits::Delete(me->instance());
    me->private_instance_.store(0, std::memory_order_relaxed);
  }
};

}  // namespace base

#endif  // BASE_LAZY_INSTANCE_H_
