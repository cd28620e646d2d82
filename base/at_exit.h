#ifndef BASE_AT_EXIT_H_
#define BASE_AT_EXIT_H_

#include <stack>

#include "base/callback.h"
#include "base/macros.h"
#include "base/synchronization/lock.h"

namespace base {

// Runs registered callbacks, last registered first, when it is destroyed.
// Process-wide objects (lazy instances, singletons) register their
// destruction here. One manager is created at start-up:
//
//   int main(int argc, char** argv) {
//     base::AtExitManager exit_manager;
//     ...
//   }
class AtExitManager {
 public:
  typedef void (*AtExitCallbackType)(void*);

  AtExitManager();
  ~AtExitManager();

  // Registers |func|(|param|) with the current manager.
  static void RegisterCallback(AtExitCallbackType func, void* param);

  static void RegisterTask(Closure task);

  // Runs the callbacks registered so far, last first. Registering from then
  // on is an error.
  static void ProcessCallbacksNow();

 protected:
  // A manager that stands in for the current one (there may be one) until
  // it is destroyed. For tests.
  explicit AtExitManager(bool shadow);

 private:
  Lock stack_lock_;
  std::stack<Closure> stack_;
  bool processing_callbacks_;
  AtExitManager* outer_manager_;

  DISALLOW_COPY_AND_ASSIGN(AtExitManager);
};

// Collects and runs only the callbacks registered during its life.
class ShadowingAtExitManager : public AtExitManager {
 public:
  ShadowingAtExitManager() : AtExitManager(true) {}
};

}  // namespace base

#endif  // BASE_AT_EXIT_H_
