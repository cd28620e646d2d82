#ifndef BASE_POWER_MONITOR_POWER_MONITOR_SOURCE_H_
#define BASE_POWER_MONITOR_POWER_MONITOR_SOURCE_H_

#include "base/macros.h"
#include "base/synchronization/lock.h"

namespace base {

// Where the power monitor learns the machine's power state. A platform
// source keeps the flag current.
class PowerMonitorSource {
 public:
  PowerMonitorSource();
  virtual ~PowerMonitorSource();

  bool IsOnBatteryPower();

 protected:
  void SetOnBatteryPower(bool on_battery_power);

 private:
  Lock battery_lock_;
  bool on_battery_power_;

  DISALLOW_COPY_AND_ASSIGN(PowerMonitorSource);
};

}  // namespace base

#endif  // BASE_POWER_MONITOR_POWER_MONITOR_SOURCE_H_
