#ifndef MEDIA_BASE_USER_INPUT_MONITOR_H_
#define MEDIA_BASE_USER_INPUT_MONITOR_H_

#include <stddef.h>

#include "base/macros.h"
#include "base/synchronization/lock.h"

namespace media {

// Shares one platform key-press source among its users: monitoring starts
// with the first enable and stops with the last disable. Subclasses supply the
// source and the count.
class UserInputMonitor {
 public:
  UserInputMonitor();
  virtual ~UserInputMonitor();

  // Read without the lock from any thread; only changes between two reads
  // matter.
  virtual size_t CurrentKeyPressCount() const = 0;

  void EnableKeyPressMonitoring();
  // Must balance an earlier EnableKeyPressMonitoring().
  void DisableKeyPressMonitoring();

 private:
  // Called with the lock held; must not call back into Enable/Disable.
  virtual void StartKeyPressMonitoring() = 0;
  virtual void StopKeyPressMonitoring() = 0;

  base::Lock monitor_lock_;
  size_t key_press_counter_references_ = 0;

  DISALLOW_COPY_AND_ASSIGN(UserInputMonitor);
};

}  // namespace media

#endif  // MEDIA_BASE_USER_INPUT_MONITOR_H_
