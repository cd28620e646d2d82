#ifndef BASE_THREADING_THREAD_RESTRICTIONS_H_
#define BASE_THREADING_THREAD_RESTRICTIONS_H_

#include "base/macros.h"

namespace base {

// Per-thread permissions that blocking primitives assert: blocking IO
// (file access, thread joins), lazy instances and singletons, and waiting
// (condition variables, events). Everything is allowed on a thread until
// it forbids it.
class ThreadRestrictions {
 public:
  // Allows IO on this thread for the length of a scope.
  class ScopedAllowIO {
   public:
    ScopedAllowIO() { previous_value_ = SetIOAllowed(true); }
    ~ScopedAllowIO() { SetIOAllowed(previous_value_); }

   private:
    bool previous_value_;

    DISALLOW_COPY_AND_ASSIGN(ScopedAllowIO);
  };

  // Allows waiting on this thread for the length of a scope.
  class ScopedAllowWait {
   public:
    ScopedAllowWait() { previous_value_ = SetWaitAllowed(true); }
    ~ScopedAllowWait() { SetWaitAllowed(previous_value_); }

   private:
    bool previous_value_;

    DISALLOW_COPY_AND_ASSIGN(ScopedAllowWait);
  };

  // Each setter returns the previous permission.
  static bool SetIOAllowed(bool allowed);
  static bool SetSingletonAllowed(bool allowed);
  static bool SetWaitAllowed(bool allowed);

  // Fail a check when the calling thread forbids the activity.
  static void AssertIOAllowed();
  static void AssertSingletonAllowed();
  static void AssertWaitAllowed();

 private:
  DISALLOW_IMPLICIT_CONSTRUCTORS(ThreadRestrictions);
};

}  // namespace base

#endif  // BASE_THREADING_THREAD_RESTRICTIONS_H_
