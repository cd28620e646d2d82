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

// One slot's value in a thread's slot vector, and the slot's version when
// it was stored.
struct TlsVectorEntry {
  void* data;
  uint32_t version;
};

// The calling thread's slot vector, null until its first slot access and
// once its slot destructors have run. A plain __thread: reading it is one
// load, with no initialisation check.
extern __thread TlsVectorEntry* g_thread_tls_vector;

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
    // Inline: message loops and task runners read slots for every task.
    void* Get() const {
      const internal::TlsVectorEntry* tls_data = internal::g_thread_tls_vector;
      if (__builtin_expect(tls_data != nullptr && static_cast<unsigned>(slot_) <
                                                      static_cast<unsigned>(kThreadLocalStorageSize),
                           1)) {
        return tls_data[slot_].version == version_ ? tls_data[slot_].data : nullptr;
      }
      return GetSlow();
    }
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

   private:
    // Makes the thread's vector first, or fails the slot checks.
    void* GetSlow() const;
  };

  // A slot owned by an object: allocated on construction, freed on
  // destruction.
  class Slot {
   public:
    explicit Slot(TLSDestructorFunc destructor = nullptr);
    ~Slot();

    void* Get() const { return tls_slot_.Get(); }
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
