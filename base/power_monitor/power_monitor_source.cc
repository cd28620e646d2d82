#include "base/power_monitor/power_monitor_source.h"

namespace base {

PowerMonitorSource::PowerMonitorSource() : on_battery_power_(false) {}

PowerMonitorSource::~PowerMonitorSource() {}

bool PowerMonitorSource::IsOnBatteryPower() {
  AutoLock auto_lock(battery_lock_);
  return on_battery_power_;
}

void PowerMonitorSource::SetOnBatteryPower(bool on_battery_power) {
  AutoLock auto_lock(battery_lock_);
  on_battery_power_ = on_battery_power;
}

}  // namespace base
