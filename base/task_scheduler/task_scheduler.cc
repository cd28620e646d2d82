#include "base/task_scheduler/task_scheduler.h"

namespace base {

// static
TaskScheduler* TaskScheduler::GetInstance() {
  // Nothing in this program installs a scheduler.
  return nullptr;
}

}  // namespace base
