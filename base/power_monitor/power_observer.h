#ifndef BASE_POWER_MONITOR_POWER_OBSERVER_H_
#define BASE_POWER_MONITOR_POWER_OBSERVER_H_

namespace base {

// Told of power changes, on the thread that registered.
class PowerObserver {
 public:
  // `on_battery_power` is true when the machine runs on battery.
  virtual void OnPowerStateChange(bool /* on_battery_power */) {}
  virtual void OnSuspend() {}
  virtual void OnResume() {}

 protected:
  virtual ~PowerObserver() {}
};

}  // namespace base

#endif  // BASE_POWER_MONITOR_POWER_OBSERVER_H_
