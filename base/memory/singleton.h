#ifndef BASE_MEMORY_SINGLETON_H_
#define BASE_MEMORY_SINGLETON_H_

// A process-wide heap object created on first use, reached through its
// class's GetInstance():
//
//   class Registry {
//    public:
//     static Registry* GetInstance() {
//       return base::Singleton<Registry, base::LeakySingletonTraits<Registry>>::get();
//     }
//    private:
//     friend struct base::DefaultSingletonTraits<Registry>;
//     Registry();
//   };
//
// Creation is race-free without a lock. With DefaultSingletonTraits the
// object is deleted by the AtExitManager; with LeakySingletonTraits never.

#include <stdint.h>

#include <atomic>

#include "base/at_exit.h"
#include "base/logging.h"
#include "base/macros.h"
#include "base/threading/thread_restrictions.h"

namespace base {
namespace internal {

// The instance word while the object is being created.
constexpr intptr_t kBeingCreatedMarker = 1;

// Returns the instance word once it no longer reads "being created".
intptr_t WaitForInstance(std::atomic<intptr_t>* instance);

}  // namespace internal

template <typename Type>
struct DefaultSingletonTraits {
  static Type* New() { return new Type(); }
  static void Delete(Type* x) { delete x; }

  static const bool kRegisterAtExit = true;
  // Non-joinable threads may outlive the at-exit manager that deletes it.
  static const bool kAllowedToAccessOnNonjoinableThread = false;
};

template <typename Type>
struct LeakySingletonTraits : public DefaultSingletonTraits<Type> {
  static const bool kRegisterAtExit = false;
  static const bool kAllowedToAccessOnNonjoinableThread = true;
};

template <typename Type,
          typename Traits = DefaultSingletonTraits<Type>,
          typename DifferentiatingType = Type>
class Singleton {
 private:
  // Only the class itself reaches its instance, through its GetInstance().
  friend Type;

  static Type* get() {
    intptr_t value = instance_.load(std::memory_order_acquire);
    if (value > internal::kBeingCreatedMarker)
      return reinterpret_cast<Type*>(value);

    intptr_t expected = 0;
    if (instance_.compare_exchange_strong(expected, internal::kBeingCreatedMarker,
                                          std::memory_order_acquire)) {
      if (!Traits::kAllowedToAccessOnNonjoinableThread)
        ThreadRestrictions::AssertSingletonAllowed();
      Type* new_instance = Traits::New();
      instance_.store(reinterpret_cast<intptr_t>(new_instance), std::memory_order_release);
      if (new_instance && Traits::kRegisterAtExit)
        AtExitManager::RegisterCallback(OnExit, nullptr);
      return new_instance;
    }

    return reinterpret_cast<Type*>(internal::WaitForInstance(&instance_));
  }

  static void OnExit(void*) {
    Traits::Delete(reinterpret_cast<Type*>(instance_.load(std::memory_order_acquire)));
    instance_.store(0, std::memory_order_release);
  }

  static std::atomic<intptr_t> instance_;

  DISALLOW_IMPLICIT_CONSTRUCTORS(Singleton);
};

template <typename Type, typename Traits, typename DifferentiatingType>
std::atomic<intptr_t> Singleton<Type, Traits, DifferentiatingType>::instance_{0};

}  // namespace base

#endif  // BASE_MEMORY_SINGLETON_H_
