/*
 * Tests PlatformThread and the name registry behind it: creation, joining, identity, naming,
 * sleeping, forking, stack size and priority. Many tests run a small body on a second thread, let
 * it store what it observes in members or captured variables, and compare the results on the main
 * thread once the other thread is finished. A detached thread cannot be joined, so there a flag
 * under a lock is polled instead. Changes to process-wide state, such as the capture mode, the
 * main thread's name or a signal handler, are undone at the end of the test.
 */
#include "base/threading/platform_thread.h"

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/synchronization/lock.h"
#include "base/threading/test_function_thread.h"
#include "base/threading/thread_id_name_manager.h"
#include "base/threading/thread_restrictions.h"
#include "base/trace_event/heap_profiler_allocation_context_tracker.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Records what a new thread sees of itself. done_ is set last and under lock_, so whoever sees
// done() return true, or has joined the thread, may read the public members without the lock.
class FlagDelegate : public PlatformThread::Delegate {
 public:
  void ThreadMain() override {
    id_ = PlatformThread::CurrentId();
    name_ = PlatformThread::GetName();
    // True when singletons were still allowed on this thread.
    singleton_allowed_ = ThreadRestrictions::SetSingletonAllowed(true);
    AutoLock auto_lock(lock_);
    done_ = true;
  }

  bool done() {
    AutoLock auto_lock(lock_);
    return done_;
  }

  PlatformThreadId id_ = kInvalidThreadId;
  std::string name_ = "unset";
  bool singleton_allowed_ = false;

 private:
  Lock lock_;
  bool done_ = false;
};

TEST(PlatformThreadTest, JoinableThreadRunsItsDelegate) {
  FlagDelegate delegate;
  PlatformThreadHandle handle;
  ASSERT_TRUE(PlatformThread::Create(0, &delegate, &handle));
  ASSERT_FALSE(handle.is_null());
  // After the join everything ThreadMain() wrote is visible here, so the checks need no polling.
  PlatformThread::Join(handle);
  EXPECT_TRUE(delegate.done());
  EXPECT_NE(kInvalidThreadId, delegate.id_);
  EXPECT_NE(PlatformThread::CurrentId(), delegate.id_);
  EXPECT_EQ("", delegate.name_);  // Registered with the default name.
  EXPECT_TRUE(delegate.singleton_allowed_);
}

// A thread's reference is its system handle, as the thread itself and its
// creator see it, and no other thread's.
TEST(PlatformThreadTest, CurrentRefIsTheThreadsOwnHandle) {
  struct RefDelegate : PlatformThread::Delegate {
    void ThreadMain() override {
      ref = PlatformThread::CurrentRef();
      self = pthread_self();
    }
    PlatformThreadRef ref;
    pthread_t self = 0;
  } delegate;
  PlatformThreadHandle handle;
  ASSERT_TRUE(PlatformThread::Create(0, &delegate, &handle));
  PlatformThread::Join(handle);
  EXPECT_TRUE(PlatformThreadRef(delegate.self) == delegate.ref);
  // This handle came from pthread_create() on the creator's side, the one above from
  // pthread_self() on the thread itself; both must match.
  EXPECT_TRUE(PlatformThreadRef(handle.platform_handle()) == delegate.ref);
  // Checked on the main thread too, since CurrentRef() may read the thread pointer instead of
  // calling pthread_self().
  EXPECT_TRUE(PlatformThreadRef(pthread_self()) == PlatformThread::CurrentRef());
  EXPECT_FALSE(PlatformThread::CurrentRef() == delegate.ref);
}

TEST(PlatformThreadTest, DetachedThreadForbidsSingletons) {
  // Never freed: the detached thread may still touch it after the test
  // ends. Kept reachable so leak checkers know it is deliberate.
  static std::vector<FlagDelegate*>* const kept = new std::vector<FlagDelegate*>;
  FlagDelegate* delegate = new FlagDelegate;
  kept->push_back(delegate);
  ASSERT_TRUE(PlatformThread::CreateNonJoinable(0, delegate));
  // No join: wait for the flag, yielding.
  while (!delegate->done())
    PlatformThread::YieldCurrentThread();
  // For a non-joinable thread, ThreadFunc() turns singletons off before ThreadMain() runs; the
  // delegate's own call then reports that earlier setting.
  EXPECT_FALSE(delegate->singleton_allowed_);
}

TEST(PlatformThreadTest, LongNamesAreKeptWholeButTruncatedForTheSystem) {
  using trace_event::AllocationContextTracker;
  const std::string long_name(100, 'n');
  std::string registry_name;
  std::string profiler_name;
  char system_name[64] = {};
  // The mode is not tied to one thread, so it is set before the thread starts and disabled again
  // once the thread's block is left.
  AllocationContextTracker::SetCaptureMode(AllocationContextTracker::CaptureMode::PSEUDO_STACK);
  {
    TestFunctionThread t([&] {
      PlatformThread::SetName(long_name);
      registry_name = PlatformThread::GetName();
      const char* context_name =
          AllocationContextTracker::GetInstanceForCurrentThread()->thread_name();
      // The name may be null, and a std::string must not be built from a null pointer.
      profiler_name = context_name ? context_name : "";
      pthread_getname_np(pthread_self(), system_name, sizeof(system_name));
    });
  }
  AllocationContextTracker::SetCaptureMode(AllocationContextTracker::CaptureMode::DISABLED);
  EXPECT_EQ(long_name, registry_name);
  EXPECT_EQ(long_name, profiler_name);
  // SetName() cuts the 100 characters to 15, which with the NUL fills the 16 bytes Linux allows.
  // Passed whole, the name would be rejected and the system name left unchanged.
  EXPECT_EQ(std::string(15, 'n'), system_name);
}

TEST(PlatformThreadTest, MainThreadNameWithoutRegistration) {
  std::string old_name = PlatformThread::GetName();
  // On the main thread CurrentId() equals getpid(), so SetName() updates the registry but returns
  // before renaming the thread for the system.
  PlatformThread::SetName("TestMainThread");
  EXPECT_STREQ("TestMainThread", PlatformThread::GetName());
  // Other threads do not see it.
  std::string other_name = "unset";
  {
    TestFunctionThread t([&] { other_name = PlatformThread::GetName(); });
  }
  EXPECT_EQ("", other_name);
  PlatformThread::SetName(old_name);
}

TEST(ThreadIdNameManagerTest, ReusedIdKeepsTheNewerThreadsEntry) {
  ThreadIdNameManager* manager = ThreadIdNameManager::GetInstance();
  // Made-up handles and an id no real thread has.
  const PlatformThreadHandle::Handle kOld = 0x1001, kNew = 0x1002;
  const PlatformThreadId kId = -4242;
  manager->RegisterThread(kOld, kId);
  // Plays the kernel reusing an id: the second thread registers before the first one has been
  // removed.
  manager->RegisterThread(kNew, kId);
  manager->SetName(kId, "newer");
  // The late removal of the old handle must leave the id's entry alone, as it now belongs to kNew.
  manager->RemoveName(kOld, kId);
  EXPECT_STREQ("newer", manager->GetName(kId));
  const char* name = manager->GetName(kId);
  manager->RemoveName(kNew, kId);
  EXPECT_STREQ("", manager->GetName(kId));
  // Interned names outlive their threads.
  EXPECT_STREQ("newer", name);
}

// The handle was never registered, so the lookup in RemoveName() fails its check. EXPECT_DEATH
// runs the statement in a child process, which leaves this process's registry untouched.
TEST(ThreadIdNameManagerDeathTest, RemovingAnUnknownThreadFails) {
  EXPECT_DEATH(ThreadIdNameManager::GetInstance()->RemoveName(0x2001, -4343),
               "Check failed: handle_to_name_iter != thread_handle_to_interned_name_.end\\(\\). ");
}

// Has to be a real function: an ignored signal would not interrupt nanosleep(), and the default
// action of SIGUSR2 would end the process.
void NoOpSignalHandler(int) {}

TEST(PlatformThreadTest, SleepResumesAfterASignal) {
  struct sigaction action = {}, old_action;
  action.sa_handler = NoOpSignalHandler;  // No SA_RESTART: nanosleep sees EINTR.
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(0, sigaction(SIGUSR2, &action, &old_action));

  // The signals go out roughly 10, 20 and 30 ms into the sleep. A Sleep() that gave up at the
  // first one would measure about 10 ms instead of at least 150.
  const TimeDelta kSleep = TimeDelta::FromMilliseconds(150);
  // Guards sleeper_thread and sleeping, which the main thread reads while the sleeper is running.
  Lock lock;
  bool sleeping = false;
  pthread_t sleeper_thread;
  TimeDelta slept;
  {
    TestFunctionThread sleeper([&] {
      {
        AutoLock auto_lock(lock);
        sleeper_thread = pthread_self();
        sleeping = true;
      }
      TimeTicks start = TimeTicks::Now();
      PlatformThread::Sleep(kSleep);
      slept = TimeTicks::Now() - start;
    });
    // Waits until sleeper_thread is filled in. The lock is released on each pass so that the
    // sleeper can take it.
    for (;;) {
      AutoLock auto_lock(lock);
      if (sleeping)
        break;
    }
    for (int i = 0; i < 3; ++i) {
      PlatformThread::Sleep(TimeDelta::FromMilliseconds(10));
      // Aimed at the one thread; a signal sent to the whole process could be handled by another
      // thread and leave the sleep undisturbed.
      pthread_kill(sleeper_thread, SIGUSR2);
    }
  }
  // Only a lower bound, since scheduling can stretch a sleep by any amount.
  EXPECT_GE(slept, kSleep);
  sigaction(SIGUSR2, &old_action, nullptr);
}

TEST(PlatformThreadTest, ForkedChildGetsItsOwnId) {
  // Also fills this thread's cached id and registers the fork handler. The child inherits the
  // cache, so without the handler it would report the parent's id.
  const PlatformThreadId parent_id = PlatformThread::CurrentId();
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PlatformThreadId id = PlatformThread::CurrentId();
    ignore_result(write(fds[1], &id, sizeof(id)));
    // _exit() skips the exit handlers and stdio flushing that the child inherited from the test
    // process.
    _exit(0);
  }
  PlatformThreadId child_id = kInvalidThreadId;
  ASSERT_EQ(static_cast<ssize_t>(sizeof(child_id)), read(fds[0], &child_id, sizeof(child_id)));
  waitpid(child, nullptr, 0);
  close(fds[0]);
  close(fds[1]);
  // fork() returns the child's process id, which on Linux is also the thread id of its only
  // thread.
  EXPECT_EQ(child, child_id);
  EXPECT_NE(parent_id, child_id);
  EXPECT_EQ(parent_id, PlatformThread::CurrentId());
}

TEST(PlatformThreadTest, DefaultStackSize) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  size_t attribute_size = 0;
  pthread_attr_getstacksize(&attributes, &attribute_size);
  struct rlimit limit;
  ASSERT_EQ(0, getrlimit(RLIMIT_STACK, &limit));
  size_t expected = attribute_size;
  // An unlimited stack keeps the attribute's size; otherwise the largest value wins. With an
  // attribute size of 8 MiB and a soft limit of 16 MiB, 16 MiB is expected.
  if (limit.rlim_cur != RLIM_INFINITY) {
    expected = std::max({attribute_size, static_cast<size_t>(PTHREAD_STACK_MIN),
                         static_cast<size_t>(limit.rlim_cur)});
  }
  EXPECT_EQ(expected, GetDefaultThreadStackSize(attributes));
  pthread_attr_destroy(&attributes);
}

TEST(PlatformThreadTest, PriorityIsRecordedEvenWhenRefused) {
  ThreadPriority seen[2];
  {
    TestFunctionThread t([&] {
      // Nothing has been set on this thread by the test yet, so this reads the starting priority.
      seen[0] = PlatformThread::GetCurrentThreadPriority();
      // Real-time scheduling may be refused here; that is not an error.
      PlatformThread::SetCurrentThreadPriority(ThreadPriority::REALTIME_AUDIO);
      // The request is recorded whatever pthread_setschedparam() answered, so this shows what was
      // asked for, not what the system granted.
      seen[1] = PlatformThread::GetCurrentThreadPriority();
      PlatformThread::SetCurrentThreadPriority(ThreadPriority::NORMAL);
    });
  }
  EXPECT_EQ(ThreadPriority::NORMAL, seen[0]);
  EXPECT_EQ(ThreadPriority::REALTIME_AUDIO, seen[1]);
}

// IO is disallowed only inside the death test's child process. Join() asserts before it waits, so
// the outcome does not depend on whether the thread has already ended.
TEST(PlatformThreadDeathTest, JoinCountsAsIO) {
  EXPECT_DEATH(
      {
        FlagDelegate delegate;
        PlatformThreadHandle handle;
        CHECK(PlatformThread::Create(0, &delegate, &handle));
        ThreadRestrictions::SetIOAllowed(false);
        PlatformThread::Join(handle);
      },
      "Function marked as IO-only was called from a thread that disallows IO!");
}

}  // namespace
}  // namespace base
