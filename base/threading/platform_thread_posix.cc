#include "base/threading/platform_thread.h"

#include <errno.h>
#include <sched.h>
#include <stddef.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "base/debug/activity_tracker.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/posix/safe_strerror.h"
#include "base/threading/thread_id_name_manager.h"
#include "base/threading/thread_restrictions.h"
#include "base/tracked_objects.h"

namespace base {

namespace {

// The system takes names of at most this many characters.
constexpr size_t kMaxSystemThreadNameLength = 15;

// Stands in for a per-thread dictionary entry: the priority last set.
thread_local ThreadPriority g_current_thread_priority = ThreadPriority::NORMAL;

// Asking the kernel for the thread id is a system call; ask once per
// thread. A forked child's only thread has a new id, so forgetting it there.
thread_local PlatformThreadId g_cached_thread_id = kInvalidThreadId;

void ForgetCachedThreadIdInChild() {
  g_cached_thread_id = kInvalidThreadId;
}

struct ThreadParams {
  PlatformThread::Delegate* delegate;
  bool joinable;
  ThreadPriority priority;
};

void* ThreadFunc(void* params) {
  PlatformThread::Delegate* delegate = nullptr;
  {
    std::unique_ptr<ThreadParams> thread_params(static_cast<ThreadParams*>(params));
    delegate = thread_params->delegate;
    // A detached thread may still run while exit-time clean-up destroys
    // singletons.
    if (!thread_params->joinable)
      ThreadRestrictions::SetSingletonAllowed(false);
    PlatformThread::SetCurrentThreadPriority(thread_params->priority);
  }

  ThreadIdNameManager::GetInstance()->RegisterThread(
      PlatformThread::CurrentHandle().platform_handle(), PlatformThread::CurrentId());
  delegate->ThreadMain();
  ThreadIdNameManager::GetInstance()->RemoveName(PlatformThread::CurrentHandle().platform_handle(),
                                                 PlatformThread::CurrentId());

  TerminateOnThread();
  return nullptr;
}

bool CreateThread(size_t stack_size,
                  bool joinable,
                  PlatformThread::Delegate* delegate,
                  PlatformThreadHandle* thread_handle,
                  ThreadPriority priority) {
  CHECK(thread_handle);
  InitThreading();

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  if (!joinable)
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);

  if (stack_size == 0)
    stack_size = GetDefaultThreadStackSize(attributes);
  if (stack_size > 0)
    pthread_attr_setstacksize(&attributes, stack_size);

  std::unique_ptr<ThreadParams> params(new ThreadParams);
  params->delegate = delegate;
  params->joinable = joinable;
  params->priority = priority;

  pthread_t handle;
  int err = pthread_create(&handle, &attributes, ThreadFunc, params.get());
  bool success = !err;
  if (success) {
    // The new thread owns the parameters now.
    ignore_result(params.release());
  } else {
    handle = 0;
    errno = err;
    PLOG(ERROR) << "pthread_create";
  }
  *thread_handle = PlatformThreadHandle(handle);

  pthread_attr_destroy(&attributes);
  return success;
}

}  // namespace

void InitThreading() {}

size_t GetDefaultThreadStackSize(const pthread_attr_t& attributes) {
  size_t default_stack_size = 0;
  struct rlimit stack_rlimit;
  if (pthread_attr_getstacksize(&attributes, &default_stack_size) == 0 &&
      getrlimit(RLIMIT_STACK, &stack_rlimit) == 0 && stack_rlimit.rlim_cur != RLIM_INFINITY) {
    default_stack_size =
        std::max(std::max(default_stack_size, static_cast<size_t>(PTHREAD_STACK_MIN)),
                 static_cast<size_t>(stack_rlimit.rlim_cur));
  }
  return default_stack_size;
}

void TerminateOnThread() {}

// static
PlatformThreadId PlatformThread::CurrentId() {
  if (g_cached_thread_id == kInvalidThreadId) {
    static const int register_fork_handler =
        pthread_atfork(nullptr, nullptr, &ForgetCachedThreadIdInChild);
    ignore_result(register_fork_handler);
    g_cached_thread_id = static_cast<PlatformThreadId>(syscall(SYS_gettid));
  }
  return g_cached_thread_id;
}

// static
PlatformThreadHandle PlatformThread::CurrentHandle() {
  return PlatformThreadHandle(pthread_self());
}

// static
void PlatformThread::YieldCurrentThread() {
  sched_yield();
}

// static
void PlatformThread::Sleep(TimeDelta duration) {
  struct timespec sleep_time, remaining;

  // Whole seconds first, then the rest in nanoseconds.
  sleep_time.tv_sec = duration.InSeconds();
  duration -= TimeDelta::FromSeconds(sleep_time.tv_sec);
  sleep_time.tv_nsec = duration.InMicroseconds() * 1000;

  while (nanosleep(&sleep_time, &remaining) == -1 && errno == EINTR)
    sleep_time = remaining;
}

// static
void PlatformThread::SetName(const std::string& name) {
  ThreadIdNameManager::GetInstance()->SetName(CurrentId(), name);
  tracked_objects::ThreadData::InitializeThreadContext(name);

  // Renaming the main thread would rename the process as tools see it.
  if (CurrentId() == getpid())
    return;
  pthread_setname_np(pthread_self(), name.substr(0, kMaxSystemThreadNameLength).c_str());
}

// static
const char* PlatformThread::GetName() {
  return ThreadIdNameManager::GetInstance()->GetName(CurrentId());
}

// static
bool PlatformThread::CreateWithPriority(size_t stack_size,
                                        Delegate* delegate,
                                        PlatformThreadHandle* thread_handle,
                                        ThreadPriority priority) {
  return CreateThread(stack_size, true, delegate, thread_handle, priority);
}

// static
bool PlatformThread::CreateNonJoinableWithPriority(size_t stack_size,
                                                   Delegate* delegate,
                                                   ThreadPriority priority) {
  PlatformThreadHandle unused;
  return CreateThread(stack_size, false, delegate, &unused, priority);
}

// static
void PlatformThread::Join(PlatformThreadHandle thread_handle) {
  debug::ScopedThreadJoinActivity thread_activity(tracked_objects::GetProgramCounter(),
                                                  &thread_handle);
  // Joining blocks like IO does.
  ThreadRestrictions::AssertIOAllowed();
  CHECK_EQ(0, pthread_join(thread_handle.platform_handle(), nullptr));
}

// static
void PlatformThread::SetCurrentThreadPriority(ThreadPriority priority) {
  switch (priority) {
    case ThreadPriority::BACKGROUND:
    case ThreadPriority::NORMAL:
    case ThreadPriority::DISPLAY: {
      // Back to ordinary time-sharing, in case the thread was real-time.
      sched_param param = {};
      pthread_setschedparam(pthread_self(), SCHED_OTHER, &param);
      break;
    }
    case ThreadPriority::REALTIME_AUDIO: {
      // Often refused without the privilege (e.g. in containers); audio
      // then runs at normal priority.
      sched_param param = {};
      param.sched_priority = std::min(8, sched_get_priority_max(SCHED_RR));
      pthread_setschedparam(pthread_self(), SCHED_RR, &param);
      break;
    }
  }
  g_current_thread_priority = priority;
}

// static
ThreadPriority PlatformThread::GetCurrentThreadPriority() {
  return g_current_thread_priority;
}

}  // namespace base
