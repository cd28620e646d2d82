#ifndef BASE_POWER_MONITOR_POWER_MONITOR_H_
#define BASE_POWER_MONITOR_POWER_MONITOR_H_

#include <memory>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/observer_list_threadsafe.h"
#include "base/power_monitor/power_observer.h"

namespace base {

class PowerMonitorSource;

// The process-wide view of the machine's power state. Nothing in this
// program creates one, so Get() returns null and callers skip their power
// handling.
class PowerMonitor {
 public:
  // Becomes the process's instance for its lifetime.
  explicit PowerMonitor(std::unique_ptr<PowerMonitorSource> source);
  ~PowerMonitor();

  // The instance, or null.
  static PowerMonitor* Get();

  // Observers are told on the thread that added them.
  void AddObserver(PowerObserver* observer);
  void RemoveObserver(PowerObserver* observer);

  bool IsOnBatteryPower();

 private:
  scoped_refptr<ObserverListThreadSafe<PowerObserver>> observers_;
  std::unique_ptr<PowerMonitorSource> source_;

  DISALLOW_COPY_AND_ASSIGN(PowerMonitor);
};

}  // namespace base

#endif  // BASE_POWER_MONITOR_POWER_MONITOR_H_
