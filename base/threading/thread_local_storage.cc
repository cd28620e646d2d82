#include "base/threading/thread_local_storage.h"

#include <string.h>

#include <atomic>

#include "base/compiler_specific.h"
#include "base/logging.h"
#include "base/synchronization/lock.h"

namespace base {

using internal::PlatformThreadLocalStorage;

namespace {

// Each thread's slots live in one heap vector stored under a single system
// key. Slots are handed out under a lock; a version per slot, bumped when
// the slot is freed, hides values stored under the slot's previous owner.

constexpr int kTlsSize = ThreadLocalStorage::kThreadLocalStorageSize;
constexpr int kInvalidSlotValue = -1;
// One pass per slot at most: destructors may store new values.
constexpr int kMaxDestructorIterations = kTlsSize;

std::atomic<PlatformThreadLocalStorage::TLSKey> g_native_tls_key{
    PlatformThreadLocalStorage::TLS_KEY_OUT_OF_INDEXES};

enum TlsStatus { FREE = 0, IN_USE = 1 };

struct TlsMetadata {
  TlsStatus status;
  ThreadLocalStorage::TLSDestructorFunc destructor;
  uint32_t version;
};

// Guards g_tls_metadata and g_last_assigned_slot. Never destroyed: threads
// may end after static destruction began.
Lock* GetTLSMetadataLock() {
  static Lock* lock = new Lock();
  return lock;
}

TlsMetadata g_tls_metadata[kTlsSize];
int g_last_assigned_slot = 0;

using internal::TlsVectorEntry;

void SetTlsVector(PlatformThreadLocalStorage::TLSKey key, TlsVectorEntry* tls_data) {
  PlatformThreadLocalStorage::SetTLSValue(key, tls_data);
  internal::g_thread_tls_vector = tls_data;
}

// Creates the system key if needed and this thread's slot vector.
TlsVectorEntry* ConstructTlsVector() {
  PlatformThreadLocalStorage::TLSKey key = g_native_tls_key.load(std::memory_order_acquire);
  if (key == PlatformThreadLocalStorage::TLS_KEY_OUT_OF_INDEXES) {
    CHECK(PlatformThreadLocalStorage::AllocTLS(&key));
    // The "no key" marker must stay unambiguous: should the system hand it
    // out, take another key and give that one back.
    if (key == PlatformThreadLocalStorage::TLS_KEY_OUT_OF_INDEXES) {
      PlatformThreadLocalStorage::TLSKey tmp = key;
      CHECK(PlatformThreadLocalStorage::AllocTLS(&key) &&
            key != PlatformThreadLocalStorage::TLS_KEY_OUT_OF_INDEXES);
      PlatformThreadLocalStorage::FreeTLS(tmp);
    }
    PlatformThreadLocalStorage::TLSKey expected =
        PlatformThreadLocalStorage::TLS_KEY_OUT_OF_INDEXES;
    if (!g_native_tls_key.compare_exchange_strong(expected, key, std::memory_order_acq_rel)) {
      // Another thread published its key first.
      PlatformThreadLocalStorage::FreeTLS(key);
      key = expected;
    }
  }
  CHECK(!PlatformThreadLocalStorage::GetTLSValue(key));

  // An allocator that itself uses slots finds a valid, empty vector while
  // the heap vector is being allocated instead of recursing into here.
  TlsVectorEntry stack_tls_data[kTlsSize];
  memset(stack_tls_data, 0, sizeof(stack_tls_data));
  SetTlsVector(key, stack_tls_data);

  TlsVectorEntry* heap_tls_data = new TlsVectorEntry[kTlsSize];
  memcpy(heap_tls_data, stack_tls_data, sizeof(stack_tls_data));
  SetTlsVector(key, heap_tls_data);
  return heap_tls_data;
}

TlsVectorEntry* GetOrCreateTlsVector() {
  if (TlsVectorEntry* tls_data = internal::g_thread_tls_vector)
    return tls_data;
  PlatformThreadLocalStorage::TLSKey key = g_native_tls_key.load(std::memory_order_acquire);
  if (key != PlatformThreadLocalStorage::TLS_KEY_OUT_OF_INDEXES) {
    void* tls_data = PlatformThreadLocalStorage::GetTLSValue(key);
    if (tls_data)
      return static_cast<TlsVectorEntry*>(tls_data);
  }
  return ConstructTlsVector();
}

}  // namespace

namespace internal {

// The calling thread's vector as last stored under the system key: a
// thread-local is one load, the key a library call on every slot access.
__thread TlsVectorEntry* g_thread_tls_vector = nullptr;

// static
void PlatformThreadLocalStorage::OnThreadExit(void* value) {
  TlsVectorEntry* tls_data = static_cast<TlsVectorEntry*>(value);
  CHECK(tls_data);

  // Destructors may touch slots: let them work on a stack copy.
  PlatformThreadLocalStorage::TLSKey key = g_native_tls_key.load(std::memory_order_acquire);
  TlsVectorEntry stack_tls_data[kTlsSize];
  memcpy(stack_tls_data, tls_data, sizeof(stack_tls_data));
  SetTlsVector(key, stack_tls_data);
  delete[] tls_data;

  TlsMetadata tls_metadata[kTlsSize];
  {
    AutoLock auto_lock(*GetTLSMetadataLock());
    memcpy(tls_metadata, g_tls_metadata, sizeof(tls_metadata));
  }

  int remaining_attempts = kMaxDestructorIterations;
  bool need_to_scan_destructors = true;
  while (need_to_scan_destructors) {
    need_to_scan_destructors = false;
    for (int slot = 0; slot < kTlsSize; ++slot) {
      void* tls_value = stack_tls_data[slot].data;
      if (!tls_value || tls_metadata[slot].status == FREE ||
          stack_tls_data[slot].version != tls_metadata[slot].version) {
        continue;
      }
      ThreadLocalStorage::TLSDestructorFunc destructor = tls_metadata[slot].destructor;
      if (!destructor)
        continue;
      stack_tls_data[slot].data = nullptr;
      destructor(tls_value);
      // The destructor may have stored into slots already passed over.
      need_to_scan_destructors = true;
    }
    if (--remaining_attempts <= 0) {
      NOTREACHED();  // Destructors keep storing values.
      break;
    }
  }

  SetTlsVector(key, nullptr);
}

}  // namespace internal

void ThreadLocalStorage::StaticSlot::Initialize(TLSDestructorFunc destructor) {
  GetOrCreateTlsVector();

  slot_ = kInvalidSlotValue;
  version_ = 0;
  {
    AutoLock auto_lock(*GetTLSMetadataLock());
    for (int i = 1; i <= kTlsSize; ++i) {
      int slot_candidate = (g_last_assigned_slot + i) % kTlsSize;
      if (g_tls_metadata[slot_candidate].status == FREE) {
        g_tls_metadata[slot_candidate].status = IN_USE;
        g_tls_metadata[slot_candidate].destructor = destructor;
        g_last_assigned_slot = slot_candidate;
        slot_ = slot_candidate;
        version_ = g_tls_metadata[slot_candidate].version;
        break;
      }
    }
  }
  CHECK_NE(slot_, kInvalidSlotValue);
  CHECK_LT(slot_, kThreadLocalStorageSize);

  __atomic_store_n(&initialized_, true, __ATOMIC_RELEASE);
}

void ThreadLocalStorage::StaticSlot::Free() {
  CHECK_NE(slot_, kInvalidSlotValue);
  CHECK_LT(slot_, kThreadLocalStorageSize);
  {
    AutoLock auto_lock(*GetTLSMetadataLock());
    g_tls_metadata[slot_].status = FREE;
    g_tls_metadata[slot_].destructor = nullptr;
    ++(g_tls_metadata[slot_].version);
  }
  slot_ = kInvalidSlotValue;
  __atomic_store_n(&initialized_, false, __ATOMIC_RELEASE);
}

void* ThreadLocalStorage::StaticSlot::GetSlow() const {
  TlsVectorEntry* tls_data = GetOrCreateTlsVector();
  // One compare on the common path; the checks build their messages.
  if (UNLIKELY(static_cast<unsigned>(slot_) >= static_cast<unsigned>(kThreadLocalStorageSize))) {
    CHECK_NE(slot_, kInvalidSlotValue);
    CHECK_LT(slot_, kThreadLocalStorageSize);
  }
  if (tls_data[slot_].version != version_)
    return nullptr;
  return tls_data[slot_].data;
}

void ThreadLocalStorage::StaticSlot::Set(void* value) {
  TlsVectorEntry* tls_data = GetOrCreateTlsVector();
  // One compare on the common path; the checks build their messages.
  if (UNLIKELY(static_cast<unsigned>(slot_) >= static_cast<unsigned>(kThreadLocalStorageSize))) {
    CHECK_NE(slot_, kInvalidSlotValue);
    CHECK_LT(slot_, kThreadLocalStorageSize);
  }
  tls_data[slot_].data = value;
  tls_data[slot_].version = version_;
}

ThreadLocalStorage::Slot::Slot(TLSDestructorFunc destructor) {
  tls_slot_.initialized_ = false;
  tls_slot_.slot_ = kInvalidSlotValue;
  tls_slot_.version_ = 0;
  tls_slot_.Initialize(destructor);
}

ThreadLocalStorage::Slot::~Slot() {
  tls_slot_.Free();
}

void ThreadLocalStorage::Slot::Set(void* value) {
  tls_slot_.Set(value);
}

}  // namespace base
