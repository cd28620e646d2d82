#include "base/power_monitor/power_monitor.h"

#include <utility>

#include "base/logging.h"
#include "base/power_monitor/power_monitor_source.h"

namespace base {

namespace {

PowerMonitor* g_power_monitor = nullptr;

}  // namespace

PowerMonitor::PowerMonitor(std::unique_ptr<PowerMonitorSource> source)
    : observers_(new ObserverListThreadSafe<PowerObserver>), source_(std::move(source)) {
  DCHECK(!g_power_monitor);
  g_power_monitor = this;
}

PowerMonitor::~PowerMonitor() {
  DCHECK_EQ(this, g_power_monitor);
  g_power_monitor = nullptr;
}

// static
PowerMonitor* PowerMonitor::Get() {
  return g_power_monitor;
}

void PowerMonitor::AddObserver(PowerObserver* observer) {
  observers_->AddObserver(observer);
}

void PowerMonitor::RemoveObserver(PowerObserver* observer) {
  observers_->RemoveObserver(observer);
}

bool PowerMonitor::IsOnBatteryPower() {
  return source_->IsOnBatteryPower();
}

}  // namespace base
