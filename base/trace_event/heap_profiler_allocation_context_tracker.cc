/*
 * Gives each thread its own tracker through a thread-local slot, created on first request and
 * deleted by the slot's destructor function. SetCaptureMode sets the slot up before storing an
 * enabled mode; until then no tracker is handed out. Pushes and pops work on the calling thread's
 * own stacks, so they take no lock.
 */
#include "base/trace_event/heap_profiler_allocation_context_tracker.h"

#include "base/hot_flags.h"
#include "base/logging.h"
#include "base/threading/thread_local_storage.h"

namespace base {
namespace trace_event {

HOT_FLAG std::atomic<int32_t> AllocationContextTracker::capture_mode_{
    static_cast<int32_t>(CaptureMode::DISABLED)};

namespace {

// Marks a thread whose tracker is being constructed.
AllocationContextTracker* const kInitializingSentinel =
    reinterpret_cast<AllocationContextTracker*>(-1);

ThreadLocalStorage::StaticSlot g_tls_alloc_ctx_tracker = {false, 0, 0};

void DestructAllocationContextTracker(void* alloc_ctx_tracker) {
  delete static_cast<AllocationContextTracker*>(alloc_ctx_tracker);
}

}  // namespace

// static
AllocationContextTracker* AllocationContextTracker::GetInstanceForCurrentThread() {
  // Holds until capture is first enabled; the slot cannot be read before that.
  if (!g_tls_alloc_ctx_tracker.initialized())
    return nullptr;
  AllocationContextTracker* tracker =
      static_cast<AllocationContextTracker*>(g_tls_alloc_ctx_tracker.Get());
  if (tracker == kInitializingSentinel)
    return nullptr;
  if (!tracker) {
    // The constructor allocates. If an allocation hook asks for the tracker meanwhile, it finds
    // the sentinel and gets null instead of recursing into another construction.
    g_tls_alloc_ctx_tracker.Set(kInitializingSentinel);
    tracker = new AllocationContextTracker();
    g_tls_alloc_ctx_tracker.Set(tracker);
  }
  return tracker;
}

AllocationContextTracker::AllocationContextTracker() {
  // Reserved to the full limits, so later pushes, which stop at those depths, never reallocate.
  pseudo_stack_.reserve(kMaxStackDepth);
  task_contexts_.reserve(kMaxTaskDepth);
}

AllocationContextTracker::~AllocationContextTracker() {}

// static
void AllocationContextTracker::SetCurrentThreadName(const char* name) {
  // Only the pointer is kept, so the string must outlive its use here. A name set while capture is
  // disabled is not remembered.
  if (name && capture_mode() != CaptureMode::DISABLED) {
    AllocationContextTracker* tracker = GetInstanceForCurrentThread();
    if (tracker)
      tracker->thread_name_ = name;
  }
}

// static
void AllocationContextTracker::SetCaptureMode(CaptureMode mode) {
  // The slot exists before any thread can see a non-zero mode.
  if (mode != CaptureMode::DISABLED && !g_tls_alloc_ctx_tracker.initialized())
    g_tls_alloc_ctx_tracker.Initialize(DestructAllocationContextTracker);
  // Disabling leaves the slot and existing trackers in place, so a scope that pushed earlier can
  // still pop.
  capture_mode_.store(static_cast<int32_t>(mode), std::memory_order_release);
}

void AllocationContextTracker::PushPseudoStackFrame(PseudoStackFrame stack_frame) {
  if (pseudo_stack_.size() < kMaxStackDepth)
    pseudo_stack_.push_back(stack_frame);
  else
    DCHECK(false);
}

void AllocationContextTracker::PopPseudoStackFrame(PseudoStackFrame stack_frame) {
  // An end with nothing on the stack is ignored, as when its begin was never pushed.
  if (pseudo_stack_.empty())
    return;
  DCHECK(stack_frame == pseudo_stack_.back())
      << "Encountered an unmatched TRACE_EVENT_END: " << stack_frame.trace_event_name
      << " vs event in stack: " << pseudo_stack_.back().trace_event_name;
  pseudo_stack_.pop_back();
}

void AllocationContextTracker::PushCurrentTaskContext(const char* context) {
  DCHECK(context);
  if (task_contexts_.size() < kMaxTaskDepth)
    task_contexts_.push_back(context);
  else
    DCHECK(false);
}

void AllocationContextTracker::PopCurrentTaskContext(const char* context) {
  if (task_contexts_.empty())
    return;
  // Compares addresses, not text: the pop must pass the same pointer as the push.
  DCHECK_EQ(context, task_contexts_.back()) << "Encountered an unmatched context end";
  task_contexts_.pop_back();
}

}  // namespace trace_event
}  // namespace base
