#include "media/base/user_input_monitor.h"

#include "base/logging.h"

namespace media {

UserInputMonitor::UserInputMonitor() = default;

UserInputMonitor::~UserInputMonitor() = default;

void UserInputMonitor::EnableKeyPressMonitoring() {
  base::AutoLock auto_lock(monitor_lock_);
  if (key_press_counter_references_++ == 0) {
    StartKeyPressMonitoring();
    VLOG(2) << "Started keyboard monitoring.";
  }
}

void UserInputMonitor::DisableKeyPressMonitoring() {
  base::AutoLock auto_lock(monitor_lock_);
  CHECK_NE(key_press_counter_references_, 0u);
  if (--key_press_counter_references_ == 0) {
    StopKeyPressMonitoring();
    VLOG(2) << "Stopped keyboard monitoring.";
  }
}

}  // namespace media
