/*
 * Keeps a stack of current activities per thread in a persistent memory segment. A scoped
 * activity's Push finds or creates the calling thread's tracker and writes a record, and Pop
 * removes it. GlobalActivityTracker takes each thread's block from ActivityTrackerMemoryAllocator
 * under a lock; deleting the tracker, normally through thread-local storage, gives the block back
 * for reuse. The records are written without a lock and published through the atomic depth. Log
 * messages go into the same segment, field trials into a locked map.
 */
#include "base/debug/activity_tracker.h"

#include <string.h>

#include <algorithm>
#include <vector>

#include "base/hot_flags.h"
#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/pending_task.h"
#include "base/process/process.h"
#include "base/process/process_handle.h"
#include "base/strings/string_util.h"
#include "base/time/time.h"

namespace base {
namespace debug {

namespace {

// Written to Header::cookie once set-up is done. It must not be zero, since zero is how the
// constructor recognises memory not yet set up.
const uint32_t kHeaderCookie = 0xC0029B26;
// Released thread trackers kept for quick reuse.
const size_t kCachedThreadMemories = 10;

}  // namespace

// Sits at the start of a tracker's memory, with the Activity array directly behind it. Changing a
// field changes what readers of the segment find, so the size is pinned below: 4+4+8+8+8+8+4+4+32
// = 80 bytes.
struct ThreadActivityTracker::Header {
  uint32_t cookie;
  uint32_t stack_slots;
  std::atomic<int64_t> process_id;
  // Written as the platform handle but tested as a 64-bit number, which relies on zeroed memory
  // where the handle is narrower.
  union {
    int64_t as_id;
    PlatformThreadHandle::Handle as_handle;
  } thread_ref;
  int64_t start_time;
  int64_t start_ticks;
  // Number of open activities. It can exceed stack_slots, because pushes beyond the last slot are
  // counted but not stored.
  std::atomic<uint32_t> current_depth;
  std::atomic<uint32_t> stack_unchanged;
  char thread_name[32];
};

static_assert(sizeof(ThreadActivityTracker::Header) == 80, "tracker header is 80 bytes");
static_assert(sizeof(Activity) == 128, "activity records are 128 bytes");
static_assert(offsetof(Activity, user_data) == 104, "user data at 104");
static_assert(offsetof(Activity, activity_type) == 112, "type at 112");
static_assert(offsetof(Activity, data) == 120, "data at 120");

// static
ActivityData ActivityData::ForThread(const PlatformThreadHandle& handle) {
  ActivityData data;
  // Cleared first: the copy takes only as many bytes as both sides have, so a narrower handle
  // leaves the rest zero.
  data.thread.thread_id = 0;
  PlatformThreadHandle::Handle raw = handle.platform_handle();
  memcpy(&data.thread.thread_id, &raw, std::min(sizeof(raw), sizeof(data.thread.thread_id)));
  return data;
}

// Sets up zeroed memory, or adopts a block that already carries a cookie. The slots are what fits
// after the header: 6480 bytes give (6480 - 80) / 128 = 50. A size below the header yields 0,
// because the unsigned subtraction would wrap round.
ThreadActivityTracker::ThreadActivityTracker(void* base, size_t size)
    : header_(static_cast<Header*>(base)),
      stack_(reinterpret_cast<Activity*>(static_cast<char*>(base) + sizeof(Header))),
      stack_slots_(size < sizeof(Header) ? 0
                                         : static_cast<uint32_t>(std::min<size_t>(
                                               (size - sizeof(Header)) / sizeof(Activity),
                                               UINT32_MAX))) {
  DCHECK(thread_checker_.CalledOnValidThread());
  // Two slots are the minimum, so 80 + 2 * 128 = 336 bytes. The return comes before any access to
  // the memory, which keeps a null base from being dereferenced.
  if (!base || size < sizeof(Header) + 2 * sizeof(Activity) ||
      (size - sizeof(Header)) / sizeof(Activity) > UINT32_MAX) {
    DCHECK(false);
    return;
  }

  if (header_->cookie == 0) {
    // Fresh memory: everything must still be zero.
    DCHECK_EQ(0, header_->process_id.load(std::memory_order_relaxed));
    DCHECK_EQ(0, header_->thread_ref.as_id);
    DCHECK_EQ(0, header_->start_time);
    DCHECK_EQ(0, header_->start_ticks);
    DCHECK_EQ(0U, header_->stack_slots);
    DCHECK_EQ(0U, header_->current_depth.load(std::memory_order_relaxed));
    DCHECK_EQ(0U, header_->stack_unchanged.load(std::memory_order_relaxed));
    DCHECK_EQ(0, stack_[0].time_internal);
    DCHECK_EQ(0U, stack_[0].origin_address);
    DCHECK_EQ(0U, stack_[0].call_stack[0]);
    DCHECK_EQ(0U, stack_[0].data.task.sequence_id);

    header_->thread_ref.as_handle = PlatformThread::CurrentHandle().platform_handle();
    header_->process_id.store(GetCurrentProcId(), std::memory_order_relaxed);
    header_->start_time = Time::Now().ToInternalValue();
    header_->start_ticks = TimeTicks::Now().ToInternalValue();
    header_->stack_slots = stack_slots_;
    strlcpy(header_->thread_name, PlatformThread::GetName(), sizeof(header_->thread_name));
    // The cookie goes last: a reader that sees it sees the rest.
    std::atomic_thread_fence(std::memory_order_release);
    header_->cookie = kHeaderCookie;
    valid_ = true;
    DCHECK(IsValid());
  } else {
    // IsValid ends by returning valid_, so this must be true beforehand for the header checks to
    // decide the result.
    valid_ = true;
    valid_ = IsValid();
  }
}

ThreadActivityTracker::~ThreadActivityTracker() {}

// static
size_t ThreadActivityTracker::SizeForStackDepth(int stack_depth) {
  return static_cast<size_t>(stack_depth) * sizeof(Activity) + sizeof(Header);
}

uint32_t ThreadActivityTracker::current_depth() const {
  return header_->current_depth.load(std::memory_order_acquire);
}

// The record goes into the slot at the current depth, and that depth is the id to hand to
// PopActivity. With 2 slots, a third push stores nothing, returns 2 and leaves the depth at 3, so
// pushes and pops still balance.
ThreadActivityTracker::ActivityId ThreadActivityTracker::PushActivity(const void* program_counter,
                                                                      const void* origin,
                                                                      Activity::Type type,
                                                                      const ActivityData& data) {
  DCHECK(type == Activity::ACT_LOCK_ACQUIRE || thread_checker_.CalledOnValidThread());
  uint32_t depth = header_->current_depth.load(std::memory_order_relaxed);
  if (depth < stack_slots_) {
    Activity* activity = &stack_[depth];
    activity->time_internal = TimeTicks::Now().ToInternalValue();
    activity->calling_address = reinterpret_cast<uintptr_t>(program_counter);
    activity->origin_address = reinterpret_cast<uintptr_t>(origin);
    activity->activity_type = type;
    activity->data = data;
    // Later entries keep what the slot held before. user_data is not reset here either, so a
    // reference not released with ReleaseUserData would stay attached to the new activity.
    activity->call_stack[0] = 0;
  }
  // Published only after the record is complete.
  header_->current_depth.store(depth + 1, std::memory_order_release);
  return depth;
}

void ThreadActivityTracker::PopActivity(ActivityId id) {
  // fetch_sub returns the old depth, so one less is the index being closed: 3 gives 2, which must
  // equal the id. Activities must therefore close in reverse order of opening.
  uint32_t depth = header_->current_depth.fetch_sub(1, std::memory_order_acq_rel) - 1;
  DCHECK_EQ(id, depth);
  // The slot test comes first so that an activity that was counted but not stored does not read
  // past the stack.
  DCHECK(depth >= stack_slots_ || stack_[depth].activity_type == Activity::ACT_LOCK_ACQUIRE ||
         thread_checker_.CalledOnValidThread());
  // Tells a reader that copied the stack that it changed meanwhile.
  header_->stack_unchanged.store(0, std::memory_order_relaxed);
}

// Zeroing the reference keeps a second call from releasing it twice. The allocator must be the one
// the reference belongs to.
void ThreadActivityTracker::ReleaseUserData(ActivityId id,
                                            ActivityTrackerMemoryAllocator* allocator) {
  if (id < stack_slots_ && stack_[id].user_data) {
    allocator->ReleaseObjectReference(stack_[id].user_data);
    stack_[id].user_data = 0;
  }
}

bool ThreadActivityTracker::IsValid() const {
  if (header_->cookie != kHeaderCookie ||
      header_->process_id.load(std::memory_order_relaxed) == 0 || header_->thread_ref.as_id == 0 ||
      header_->start_time == 0 || header_->start_ticks == 0 ||
      header_->stack_slots != stack_slots_ ||
      header_->thread_name[sizeof(header_->thread_name) - 1] != '\0') {
    return false;
  }
  return valid_;
}

ActivityTrackerMemoryAllocator::ActivityTrackerMemoryAllocator(PersistentMemoryAllocator* allocator,
                                                               uint32_t object_type,
                                                               uint32_t object_free_type,
                                                               size_t object_size,
                                                               size_t cache_size,
                                                               bool make_iterable)
    : allocator_(allocator),
      object_type_(object_type),
      object_free_type_(object_free_type),
      object_size_(object_size),
      cache_size_(cache_size),
      make_iterable_(make_iterable),
      iterator_(allocator),
      cache_values_(new Reference[cache_size]) {}

ActivityTrackerMemoryAllocator::~ActivityTrackerMemoryAllocator() {}

// Tries the cache, then the segment, then a new allocation, and returns 0 if that fails too. The
// cache and the iterator are changed without a lock here, so callers must serialise;
// GlobalActivityTracker holds thread_tracker_allocator_lock_.
ActivityTrackerMemoryAllocator::Reference ActivityTrackerMemoryAllocator::GetObjectReference() {
  // Released records first; a failed retype means another user took it.
  while (cache_used_ > 0) {
    // The record released last is used first. The search below may already have claimed a cached
    // record; its retype then fails and the entry is dropped.
    Reference cached = cache_values_[--cache_used_];
    if (allocator_->ChangeType(cached, object_type_, object_free_type_, false))
      return cached;
  }

  // Then free records anywhere in the segment, resuming where the last
  // search stopped and wrapping around once.
  Reference last = iterator_.GetLast();
  while (true) {
    uint32_t type;
    Reference found = iterator_.GetNext(&type);
    // Another user can take the record between reading its type and retyping it, so a failed
    // ChangeType just moves the search on.
    if (found && type == object_free_type_ &&
        allocator_->ChangeType(found, object_type_, object_free_type_, false)) {
      return found;
    }
    if (found == last)
      break;
    if (!found) {
      if (last == 0)
        break;
      iterator_.Reset();
    }
  }

  Reference ref = allocator_->Allocate(object_size_, object_type_);
  if (ref && make_iterable_)
    allocator_->MakeIterable(ref);
  return ref;
}

void ActivityTrackerMemoryAllocator::ReleaseObjectReference(Reference ref) {
  // The block must be zero when it is reused: the ThreadActivityTracker constructor does a fresh
  // set-up only where the cookie is 0, and would otherwise adopt the former thread's header.
  bool success = allocator_->ChangeType(ref, object_free_type_, object_type_, true);
  DCHECK(success);
  // With a full cache the reference is not kept, but the record already has the free type, so the
  // search in GetObjectReference can find it if it is iterable.
  if (cache_used_ < cache_size_)
    cache_values_[cache_used_++] = ref;
}

// A thread tracker that gives its memory back when it goes.
class GlobalActivityTracker::ManagedActivityTracker : public ThreadActivityTracker {
 public:
  ManagedActivityTracker(GlobalActivityTracker* owner,
                         PersistentMemoryAllocator::Reference mem_reference,
                         void* base,
                         size_t size)
      : ThreadActivityTracker(base, size),
        owner_(owner),
        mem_reference_(mem_reference),
        mem_base_(base) {}

  // The memory goes back to the tracker that gave it, even one that a test
  // has uninstalled meanwhile.
  ~ManagedActivityTracker() override { owner_->ReturnTrackerMemory(this); }

  GlobalActivityTracker* const owner_;
  const PersistentMemoryAllocator::Reference mem_reference_;
  void* const mem_base_;
};

// Stored with release order after construction, so a thread that loads the pointer with acquire
// order sees a complete tracker.
HOT_FLAG std::atomic<GlobalActivityTracker*> GlobalActivityTracker::g_tracker_{nullptr};

// static
void GlobalActivityTracker::CreateWithAllocator(
    std::unique_ptr<PersistentMemoryAllocator> allocator,
    int stack_depth) {
  CHECK(!Get());
  g_tracker_.store(new GlobalActivityTracker(std::move(allocator), stack_depth),
                   std::memory_order_release);
}

// static
void GlobalActivityTracker::ReleaseForTesting() {
  GlobalActivityTracker* tracker = Get();
  if (!tracker)
    return;
  tracker->ReleaseTrackerForCurrentThreadForTesting();
  // Left allocated: threads that are still running may hold trackers over
  // its memory and return them when they end. Kept reachable so that leak
  // checkers see the choice is deliberate.
  static std::vector<GlobalActivityTracker*>* const released =
      new std::vector<GlobalActivityTracker*>;
  released->push_back(tracker);
  g_tracker_.store(nullptr, std::memory_order_release);
}

// Members are initialised in the order the class declares them: allocator_ and stack_memory_size_
// must be declared ahead of thread_tracker_allocator_, which uses both.
GlobalActivityTracker::GlobalActivityTracker(std::unique_ptr<PersistentMemoryAllocator> allocator,
                                             int stack_depth)
    : allocator_(std::move(allocator)),
      stack_memory_size_(ThreadActivityTracker::SizeForStackDepth(stack_depth)),
      this_thread_tracker_(&OnTLSDestroy),
      thread_tracker_allocator_(allocator_.get(),
                                kTypeIdActivityTracker,
                                kTypeIdActivityTrackerFree,
                                stack_memory_size_,
                                kCachedThreadMemories,
                                true) {}

GlobalActivityTracker::~GlobalActivityTracker() {}

// static
void GlobalActivityTracker::OnTLSDestroy(void* value) {
  delete reinterpret_cast<ManagedActivityTracker*>(value);
}

// Takes a block, builds a tracker over it and stores it in the thread's slot, which must be empty.
// A null result means going on without tracking, as Push does.
ThreadActivityTracker* GlobalActivityTracker::CreateTrackerForCurrentThread() {
  DCHECK(!this_thread_tracker_.Get());

  PersistentMemoryAllocator::Reference mem_reference;
  {
    AutoLock autolock(thread_tracker_allocator_lock_);
    mem_reference = thread_tracker_allocator_.GetObjectReference();
  }
  if (!mem_reference) {
    // The segment is full: this thread goes untracked.
    UMA_HISTOGRAM_COUNTS_1000("ActivityTracker.ThreadTrackers.MemLimitTrackerCount",
                              thread_tracker_count_.load(std::memory_order_relaxed));
    return nullptr;
  }

  void* mem_base = allocator_->GetAsArray<char>(mem_reference, kTypeIdActivityTracker,
                                                sizeof(ThreadActivityTracker::Header));
  DCHECK(mem_base);
  DCHECK_LE(stack_memory_size_, allocator_->GetAllocSize(mem_reference));

  ManagedActivityTracker* tracker =
      new ManagedActivityTracker(this, mem_reference, mem_base, stack_memory_size_);
  DCHECK(tracker->IsValid());
  this_thread_tracker_.Set(tracker);
  int old_count = thread_tracker_count_.fetch_add(1, std::memory_order_relaxed);

  // fetch_add returned the count before this tracker, hence the + 1: the first one reports 1.
  UMA_HISTOGRAM_ENUMERATION("ActivityTracker.ThreadTrackers.Count", old_count + 1, 100);
  return tracker;
}

void GlobalActivityTracker::ReleaseTrackerForCurrentThreadForTesting() {
  ThreadActivityTracker* tracker = GetTrackerForCurrentThread();
  if (!tracker)
    return;
  // Emptied before the delete so that OnTLSDestroy does not delete the tracker again when the
  // thread ends.
  this_thread_tracker_.Set(nullptr);
  delete tracker;
}

void GlobalActivityTracker::ReturnTrackerMemory(ManagedActivityTracker* tracker) {
  PersistentMemoryAllocator::Reference mem_reference = tracker->mem_reference_;
  DCHECK(mem_reference);
  DCHECK(tracker->mem_base_);
  DCHECK_LE(1, thread_tracker_count_.load(std::memory_order_relaxed));
  thread_tracker_count_.fetch_sub(1, std::memory_order_relaxed);

  AutoLock autolock(thread_tracker_allocator_lock_);
  thread_tracker_allocator_.ReleaseObjectReference(mem_reference);
}

void GlobalActivityTracker::RecordLogMessage(StringPiece message) {
  // Zero-filled memory terminates the copy.
  PersistentMemoryAllocator::Reference ref =
      allocator_->Allocate(message.size() + 1, kTypeIdGlobalLogMessage);
  char* memory = allocator_->GetAsArray<char>(ref, kTypeIdGlobalLogMessage, message.size() + 1);
  // Without memory the message is dropped. MakeIterable follows the copy so that a reader walking
  // the segment does not meet a half-written message.
  if (memory) {
    memcpy(memory, message.data(), message.size());
    allocator_->MakeIterable(ref);
  }
}

void GlobalActivityTracker::RecordFieldTrial(const std::string& trial_name,
                                             StringPiece group_name) {
  AutoLock autolock(process_data_lock_);
  // Trial "Foo" with group "On" is stored as "FieldTrial.Foo" = "On"; recording the trial again
  // replaces the group.
  process_data_["FieldTrial." + trial_name] = group_name.as_string();
}

std::map<std::string, std::string> GlobalActivityTracker::process_data() {
  AutoLock autolock(process_data_lock_);
  return process_data_;
}

// With lock_allowed false only an existing tracker is used, because creating one takes
// thread_tracker_allocator_lock_. If there is no tracker nothing is recorded, and Pop must not be
// called, since it uses tracker_ unchecked.
void GlobalActivityTracker::ScopedThreadActivity::Push(GlobalActivityTracker* global,
                                                       const void* program_counter,
                                                       const void* origin,
                                                       Activity::Type type,
                                                       const ActivityData& data,
                                                       bool lock_allowed) {
  tracker_ = lock_allowed ? global->GetOrCreateTrackerForCurrentThread()
                          : global->GetTrackerForCurrentThread();
  if (tracker_)
    activity_id_ = tracker_->PushActivity(program_counter, origin, type, data);
}

void GlobalActivityTracker::ScopedThreadActivity::Pop() {
  tracker_->PopActivity(activity_id_);
}

ScopedEventWaitActivity::ScopedEventWaitActivity(const void* program_counter,
                                                 const WaitableEvent* event)
    : GlobalActivityTracker::ScopedThreadActivity(program_counter,
                                                  nullptr,
                                                  Activity::ACT_EVENT_WAIT,
                                                  ActivityData::ForEvent(event),
                                                  true) {}

ScopedThreadJoinActivity::ScopedThreadJoinActivity(const void* program_counter,
                                                   const PlatformThreadHandle* thread)
    : GlobalActivityTracker::ScopedThreadActivity(program_counter,
                                                  nullptr,
                                                  Activity::ACT_THREAD_JOIN,
                                                  ActivityData::ForThread(*thread),
                                                  true) {}

// Records the process id instead of the pointer, which would mean nothing to a reader in another
// process.
ScopedProcessWaitActivity::ScopedProcessWaitActivity(const void* program_counter,
                                                     const Process* process)
    : GlobalActivityTracker::ScopedThreadActivity(program_counter,
                                                  nullptr,
                                                  Activity::ACT_PROCESS_WAIT,
                                                  ActivityData::ForProcess(process->Pid()),
                                                  true) {}

}  // namespace debug
}  // namespace base
