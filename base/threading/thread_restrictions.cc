/*
 * Keeps three per-thread flags, for IO, singletons and waiting, and fails a check when a thread
 * that has forbidden one of them asserts it. The setters go through SetAllowed, which turns a
 * permission into the stored prohibition, and the asserts read the same flags directly. A flag
 * belongs to the calling thread, so a setter must run on the thread it is meant to restrict.
 */
#include "base/threading/thread_restrictions.h"

#include "base/logging.h"
#include "base/threading/thread_local.h"

namespace base {

namespace {

// Each flag is true on a thread that forbids the activity. Created on first
// use and never destroyed: threads may still ask during process exit.
ThreadLocalBoolean& IODisallowed() {
  // Initialisation of a function-local static happens once even when threads race to it, so they
  // all share one flag object.
  static ThreadLocalBoolean* flag = new ThreadLocalBoolean();
  return *flag;
}

ThreadLocalBoolean& SingletonDisallowed() {
  static ThreadLocalBoolean* flag = new ThreadLocalBoolean();
  return *flag;
}

ThreadLocalBoolean& WaitDisallowed() {
  static ThreadLocalBoolean* flag = new ThreadLocalBoolean();
  return *flag;
}

// The flag holds the opposite of the permission, because a thread that never set it reads false,
// and that has to mean allowed. On a fresh thread, passing allowed = false returns true and stores
// true; passing false again returns false.
bool SetAllowed(ThreadLocalBoolean& disallowed, bool allowed) {
  bool previous_allowed = !disallowed.Get();
  disallowed.Set(!allowed);
  return previous_allowed;
}

}  // namespace

// static
bool ThreadRestrictions::SetIOAllowed(bool allowed) {
  return SetAllowed(IODisallowed(), allowed);
}

// static
void ThreadRestrictions::AssertIOAllowed() {
  if (IODisallowed().Get()) {
    NOTREACHED() << "Function marked as IO-only was called from a thread that "
                    "disallows IO!  If this thread really should be allowed to "
                    "make IO calls, adjust the call to "
                    "base::ThreadRestrictions::SetIOAllowed() in this thread's "
                    "startup.";
  }
}

// static
bool ThreadRestrictions::SetSingletonAllowed(bool allowed) {
  return SetAllowed(SingletonDisallowed(), allowed);
}

// static
void ThreadRestrictions::AssertSingletonAllowed() {
  if (SingletonDisallowed().Get()) {
    NOTREACHED() << "LazyInstance/Singleton is not allowed to be used on this "
                 << "thread.  Most likely it's because this thread is not "
                 << "joinable (or the current task is running with "
                 << "TaskShutdownBehavior::CONTINUE_ON_SHUTDOWN semantics), so "
                 << "AtExitManager may have deleted the object on shutdown, "
                 << "leading to a potential shutdown crash. If you need to use "
                 << "the object from this context, it'll have to be updated to "
                 << "use Leaky traits.";
  }
}

// static
bool ThreadRestrictions::SetWaitAllowed(bool allowed) {
  return SetAllowed(WaitDisallowed(), allowed);
}

// static
void ThreadRestrictions::AssertWaitAllowed() {
  if (WaitDisallowed().Get()) {
    NOTREACHED() << "Waiting is not allowed to be used on this thread to "
                 << "prevent jank and deadlock.";
  }
}

}  // namespace base
