#ifndef BASE_THREADING_THREAD_LOCAL_STORAGE_H_
#define BASE_THREADING_THREAD_LOCAL_STORAGE_H_

#include <pthread.h>
#include <stdint.h>

#include "base/macros.h"

namespace base {

namespace internal {

// The system's per-thread keys.
class PlatformThreadLocalStorage {
 public:
  typedef pthread_key_t TLSKey;
  // A value no key takes; marks "no key yet".
  enum : unsigned { TLS_KEY_OUT_OF_INDEXES = 0x7FFFFFFF };

  // Creates a key whose destructor is OnThreadExit. Returns false on
  // failure.
  static bool AllocTLS(TLSKey* key);
  static void FreeTLS(TLSKey key);
  static void SetTLSValue(TLSKey key, void* value);
  static void* GetTLSValue(TLSKey key) { return pthread_getspecific(key); }

  // Runs the slot destructors of an ending thread; |value| is that
  // thread's slot vector.
  static void OnThreadExit(void* value);
};

}  // namespace internal

// One system key multiplexed into kThreadLocalStorageSize slots, each with
// an optional destructor run when a thread ends. A freed slot's values in
// other threads are never seen again by the slot's next owner.
class ThreadLocalStorage {
 public:
  // Called with the stored value at thread exit, for non-null values only.
  typedef void (*TLSDestructorFunc)(void* value);

  static const int kThreadLocalStorageSize = 256;

  // A slot handle for static storage: zero-initialised, no constructor.
  // Initialize() before use.
  struct StaticSlot {
    void Initialize(TLSDestructorFunc destructor);
    void Free();
    void* Get() const;
    void Set(void* value);

    // Acquire: a slot seen initialised has its slot number visible too, so
    // lazily initialised slots may be read without the initialising lock.
    // (A builtin rather than std::atomic keeps the struct plain, so it can
    // be initialised statically and copied.)
    bool initialized() const { return __atomic_load_n(&initialized_, __ATOMIC_ACQUIRE); }

    // Public so that it can be initialised statically.
    bool initialized_;
    int slot_;
    uint32_t version_;
  };

  // A slot owned by an object: allocated on construction, freed on
  // destruction.
  class Slot {
   public:
    explicit Slot(TLSDestructorFunc destructor = nullptr);
    ~Slot();

    void* Get() const;
    void Set(void* value);

   private:
    StaticSlot tls_slot_;

    DISALLOW_COPY_AND_ASSIGN(Slot);
  };

 private:
  DISALLOW_COPY_AND_ASSIGN(ThreadLocalStorage);
};

}  // namespace base

#endif  // BASE_THREADING_THREAD_LOCAL_STORAGE_H_
