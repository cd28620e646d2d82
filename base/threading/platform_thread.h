#ifndef BASE_THREADING_PLATFORM_THREAD_H_
#define BASE_THREADING_PLATFORM_THREAD_H_

#include <pthread.h>
#include <stddef.h>
#include <sys/types.h>

#include <string>

#include "base/macros.h"
#include "base/time/time.h"

namespace base {

// The kernel's id of a thread. Ids may be reused once a thread has ended.
typedef pid_t PlatformThreadId;
const PlatformThreadId kInvalidThreadId = 0;

// An opaque, comparable reference to a thread; null when unset.
class PlatformThreadRef {
 public:
  typedef pthread_t RefType;

  constexpr PlatformThreadRef() : id_(0) {}
  explicit constexpr PlatformThreadRef(RefType id) : id_(id) {}

  bool operator==(PlatformThreadRef other) const { return id_ == other.id_; }
  bool operator!=(PlatformThreadRef other) const { return id_ != other.id_; }
  bool is_null() const { return id_ == 0; }

 private:
  RefType id_;
};

// The handle of a created thread, used to join it.
class PlatformThreadHandle {
 public:
  typedef pthread_t Handle;

  constexpr PlatformThreadHandle() : handle_(0) {}
  explicit constexpr PlatformThreadHandle(Handle handle) : handle_(handle) {}

  bool is_equal(const PlatformThreadHandle& other) const { return handle_ == other.handle_; }
  bool is_null() const { return !handle_; }
  Handle platform_handle() const { return handle_; }

 private:
  Handle handle_;
};

// Scheduling classes. The first three are ordinary time-shared priorities;
// REALTIME_AUDIO asks for real-time scheduling, which the system may refuse.
enum class ThreadPriority : int {
  BACKGROUND = 0,
  NORMAL = 1,
  DISPLAY = 2,
  REALTIME_AUDIO = 3,
};

// A static layer over the system's threads.
class PlatformThread {
 public:
  // Runs on the new thread.
  class Delegate {
   public:
    virtual void ThreadMain() = 0;

   protected:
    virtual ~Delegate() {}
  };

  static PlatformThreadId CurrentId();
  // Inline without a call where the thread pointer is the thread's
  // pthread_t (glibc on x86-64): every lock acquire and release asks.
  static PlatformThreadRef CurrentRef() {
#if defined(__GLIBC__) && defined(__x86_64__)
    return PlatformThreadRef(reinterpret_cast<pthread_t>(__builtin_thread_pointer()));
#else
    return PlatformThreadRef(pthread_self());
#endif
  }
  static PlatformThreadHandle CurrentHandle();

  static void YieldCurrentThread();

  // Sleeps the whole duration, resuming after signals.
  static void Sleep(TimeDelta duration);

  // Names the calling thread. The name registry keeps the full name; the
  // system gets as much of it as it allows (15 characters here).
  static void SetName(const std::string& name);

  // The calling thread's name from the registry; "" if it was never named.
  // The pointer stays valid for the life of the process.
  static const char* GetName();

  // Creates a joinable thread that runs |delegate|'s ThreadMain(). A
  // |stack_size| of 0 picks the default. On failure returns false and
  // leaves |thread_handle| null. The thread must be joined exactly once.
  static bool Create(size_t stack_size, Delegate* delegate, PlatformThreadHandle* thread_handle) {
    return CreateWithPriority(stack_size, delegate, thread_handle, ThreadPriority::NORMAL);
  }
  static bool CreateWithPriority(size_t stack_size,
                                 Delegate* delegate,
                                 PlatformThreadHandle* thread_handle,
                                 ThreadPriority priority);

  // Creates a detached thread; it cannot be joined.
  static bool CreateNonJoinable(size_t stack_size, Delegate* delegate) {
    return CreateNonJoinableWithPriority(stack_size, delegate, ThreadPriority::NORMAL);
  }
  static bool CreateNonJoinableWithPriority(size_t stack_size,
                                            Delegate* delegate,
                                            ThreadPriority priority);

  // Waits for a joinable thread to end. Counts as blocking IO.
  static void Join(PlatformThreadHandle thread_handle);

  // Failures to change the scheduling class are ignored.
  static void SetCurrentThreadPriority(ThreadPriority priority);
  // The priority last set on the calling thread (NORMAL if never set).
  static ThreadPriority GetCurrentThreadPriority();

 private:
  DISALLOW_IMPLICIT_CONSTRUCTORS(PlatformThread);
};

// Makes sure the process is ready for more than one thread before the first
// is created. Nothing is needed on this platform.
void InitThreading();

// The stack size a created thread gets when none is asked for.
size_t GetDefaultThreadStackSize(const pthread_attr_t& attributes);

// Runs last on every created thread.
void TerminateOnThread();

}  // namespace base

#endif  // BASE_THREADING_PLATFORM_THREAD_H_
