#ifndef BASE_DEBUG_ACTIVITY_TRACKER_H_
#define BASE_DEBUG_ACTIVITY_TRACKER_H_

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "base/compiler_specific.h"
#include "base/macros.h"
#include "base/metrics/persistent_memory_allocator.h"
#include "base/pending_task.h"
#include "base/strings/string_piece.h"
#include "base/synchronization/lock.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread_checker.h"
#include "base/threading/thread_local_storage.h"

namespace base {

class PlatformThreadHandle;
class Process;
class WaitableEvent;

namespace internal {
class LockImpl;
}

namespace debug {

// What an activity is about; its meaning depends on the activity's type.
union ActivityData {
  struct {
    uint64_t sequence_id;
  } task;
  struct {
    uint64_t lock_address;
  } lock;
  struct {
    uint64_t event_address;
  } event;
  struct {
    int64_t thread_id;
  } thread;
  struct {
    int64_t process_id;
  } process;

  static ActivityData ForTask(uint64_t sequence) {
    ActivityData data;
    data.task.sequence_id = sequence;
    return data;
  }
  static ActivityData ForLock(const void* lock) {
    ActivityData data;
    data.lock.lock_address = reinterpret_cast<uintptr_t>(lock);
    return data;
  }
  static ActivityData ForEvent(const void* event) {
    ActivityData data;
    data.event.event_address = reinterpret_cast<uintptr_t>(event);
    return data;
  }
  static ActivityData ForThread(const PlatformThreadHandle& handle);
  static ActivityData ForProcess(int64_t id) {
    ActivityData data;
    data.process.process_id = id;
    return data;
  }
};

// One entry of a thread's activity stack, exactly as it lies in persistent
// memory (128 bytes).
struct Activity {
  // High four bits: category; low four: action.
  enum Type : uint8_t {
    ACT_NULL = 0,
    ACT_TASK_RUN = 0x10,
    ACT_LOCK_ACQUIRE = 0x20,
    ACT_EVENT_WAIT = 0x30,
    ACT_THREAD_JOIN = 0x41,
    ACT_PROCESS_WAIT = 0x51,
  };

  static const int kActivityCallStackSize = 10;

  int64_t time_internal;
  uint64_t calling_address;
  uint64_t origin_address;
  uint64_t call_stack[kActivityCallStackSize];
  uint32_t user_data;
  uint32_t reserved;
  uint8_t activity_type;
  uint8_t padding[7];
  ActivityData data;
};

class ActivityTrackerMemoryAllocator;

// Records one thread's activity stack into a block of memory that other
// threads and processes may read at any time.
class ThreadActivityTracker {
 public:
  typedef uint32_t ActivityId;

  // The 80-byte head of a tracker's memory.
  struct Header;

  // |base| holds |size| bytes: zero (a new tracker) or a tracker's memory.
  ThreadActivityTracker(void* base, size_t size);
  virtual ~ThreadActivityTracker();

  // Returns the id to pop with; a full stack only counts the activity.
  ActivityId PushActivity(const void* program_counter,
                          const void* origin,
                          Activity::Type type,
                          const ActivityData& data);
  void PopActivity(ActivityId id);
  void ReleaseUserData(ActivityId id, ActivityTrackerMemoryAllocator* allocator);

  bool IsValid() const;

  uint32_t stack_slots() const { return stack_slots_; }
  uint32_t current_depth() const;
  // The stored activity at |index| (below the depth and the slot count).
  const Activity& activity(uint32_t index) const { return stack_[index]; }

  // The size that holds |stack_depth| activities.
  static size_t SizeForStackDepth(int stack_depth);

 private:
  friend class ActivityTrackerTest;

  Header* const header_;
  Activity* const stack_;
  const uint32_t stack_slots_;
  bool valid_ = false;
  ThreadChecker thread_checker_;

  DISALLOW_COPY_AND_ASSIGN(ThreadActivityTracker);
};

// Hands out fixed-size records of one type, reusing released ones (typed
// as |free_type|) before allocating new memory.
class ActivityTrackerMemoryAllocator {
 public:
  typedef PersistentMemoryAllocator::Reference Reference;

  ActivityTrackerMemoryAllocator(PersistentMemoryAllocator* allocator,
                                 uint32_t object_type,
                                 uint32_t object_free_type,
                                 size_t object_size,
                                 size_t cache_size,
                                 bool make_iterable);
  ~ActivityTrackerMemoryAllocator();

  // A record, or 0 when the segment has no room.
  Reference GetObjectReference();
  void ReleaseObjectReference(Reference ref);

 private:
  PersistentMemoryAllocator* const allocator_;
  const uint32_t object_type_;
  const uint32_t object_free_type_;
  const size_t object_size_;
  const size_t cache_size_;
  const bool make_iterable_;
  PersistentMemoryAllocator::Iterator iterator_;
  std::unique_ptr<Reference[]> cache_values_;
  size_t cache_used_ = 0;

  DISALLOW_COPY_AND_ASSIGN(ActivityTrackerMemoryAllocator);
};

// The process-wide tracker: owns the persistent memory, hands each thread a
// tracker of its own, and records log messages and field-trial choices.
// None exists unless one is created; every hook then does nothing.
class GlobalActivityTracker {
 public:
  enum : uint32_t {
    kTypeIdActivityTracker = 0x5D7381B2,
    kTypeIdUserDataRecord = 0x615EDDD7,
    kTypeIdGlobalLogMessage = 0x4CF434FA,
    kTypeIdActivityTrackerFree = ~kTypeIdActivityTracker,
    kTypeIdUserDataRecordFree = ~kTypeIdUserDataRecord,
  };

  // Records an activity for the length of a scope.
  class ScopedThreadActivity {
   public:
    // Inline: every lock acquisition makes one, and without a global
    // tracker it must cost no more than a load.
    ScopedThreadActivity(const void* program_counter,
                         const void* origin,
                         Activity::Type type,
                         const ActivityData& data,
                         bool lock_allowed)
        : tracker_(nullptr) {
      if (GlobalActivityTracker* global = Get())
        Push(global, program_counter, origin, type, data, lock_allowed);
    }
    ~ScopedThreadActivity() {
      if (tracker_)
        Pop();
    }

   protected:
    ThreadActivityTracker* tracker_;
    ThreadActivityTracker::ActivityId activity_id_ = 0;

   private:
    void Push(GlobalActivityTracker* global,
              const void* program_counter,
              const void* origin,
              Activity::Type type,
              const ActivityData& data,
              bool lock_allowed);
    void Pop();

    DISALLOW_COPY_AND_ASSIGN(ScopedThreadActivity);
  };

  // Installs a tracker over |allocator|'s segment with room for
  // |stack_depth| activities per thread.
  static void CreateWithAllocator(std::unique_ptr<PersistentMemoryAllocator> allocator,
                                  int stack_depth);

  static GlobalActivityTracker* Get() { return g_tracker_.load(std::memory_order_acquire); }

  // Uninstalls the tracker (which stays allocated, with its memory) and
  // releases the calling thread's own tracker.
  static void ReleaseForTesting();

  ThreadActivityTracker* GetTrackerForCurrentThread() {
    return reinterpret_cast<ThreadActivityTracker*>(this_thread_tracker_.Get());
  }
  ThreadActivityTracker* GetOrCreateTrackerForCurrentThread() {
    ThreadActivityTracker* tracker = GetTrackerForCurrentThread();
    return tracker ? tracker : CreateTrackerForCurrentThread();
  }
  ThreadActivityTracker* CreateTrackerForCurrentThread();
  // Deletes the calling thread's tracker and frees its memory for reuse.
  void ReleaseTrackerForCurrentThreadForTesting();

  void RecordLogMessage(StringPiece message);
  void RecordFieldTrial(const std::string& trial_name, StringPiece group_name);

  PersistentMemoryAllocator* allocator() { return allocator_.get(); }
  int thread_tracker_count() const { return thread_tracker_count_.load(std::memory_order_relaxed); }
  // The process-wide values recorded so far ("FieldTrial.<name>": group).
  std::map<std::string, std::string> process_data();

 private:
  friend class ActivityTrackerTest;
  class ManagedActivityTracker;

  GlobalActivityTracker(std::unique_ptr<PersistentMemoryAllocator> allocator, int stack_depth);
  ~GlobalActivityTracker();

  void ReturnTrackerMemory(ManagedActivityTracker* tracker);
  static void OnTLSDestroy(void* value);

  std::unique_ptr<PersistentMemoryAllocator> allocator_;
  const size_t stack_memory_size_;
  ThreadLocalStorage::Slot this_thread_tracker_;
  std::atomic<int> thread_tracker_count_{0};

  Lock thread_tracker_allocator_lock_;
  ActivityTrackerMemoryAllocator thread_tracker_allocator_;

  Lock process_data_lock_;
  std::map<std::string, std::string> process_data_;

  static std::atomic<GlobalActivityTracker*> g_tracker_;

  DISALLOW_COPY_AND_ASSIGN(GlobalActivityTracker);
};

class ScopedTaskRunActivity : public GlobalActivityTracker::ScopedThreadActivity {
 public:
  // Inline, as the scope it makes: every task runs in one.
  ScopedTaskRunActivity(const void* program_counter, const PendingTask& task)
      : GlobalActivityTracker::ScopedThreadActivity(
            program_counter,
            task.location.program_counter(),
            Activity::ACT_TASK_RUN,
            ActivityData::ForTask(static_cast<uint64_t>(task.sequence_number)),
            true) {}
};

// Lock activities use only a tracker the thread already has: creating one
// would take locks itself.
class ScopedLockAcquireActivity : public GlobalActivityTracker::ScopedThreadActivity {
 public:
  ScopedLockAcquireActivity(const void* program_counter, const base::internal::LockImpl* lock)
      : GlobalActivityTracker::ScopedThreadActivity(program_counter,
                                                    nullptr,
                                                    Activity::ACT_LOCK_ACQUIRE,
                                                    ActivityData::ForLock(lock),
                                                    false) {}
};

class ScopedEventWaitActivity : public GlobalActivityTracker::ScopedThreadActivity {
 public:
  ScopedEventWaitActivity(const void* program_counter, const WaitableEvent* event);
};

class ScopedThreadJoinActivity : public GlobalActivityTracker::ScopedThreadActivity {
 public:
  ScopedThreadJoinActivity(const void* program_counter, const PlatformThreadHandle* thread);
};

class ScopedProcessWaitActivity : public GlobalActivityTracker::ScopedThreadActivity {
 public:
  ScopedProcessWaitActivity(const void* program_counter, const Process* process);
};

}  // namespace debug
}  // namespace base

#endif  // BASE_DEBUG_ACTIVITY_TRACKER_H_
