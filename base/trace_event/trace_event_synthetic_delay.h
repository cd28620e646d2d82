#ifndef BASE_TRACE_EVENT_TRACE_EVENT_SYNTHETIC_DELAY_H_
#define BASE_TRACE_EVENT_TRACE_EVENT_SYNTHETIC_DELAY_H_

#include <string>

#include "base/macros.h"
#include "base/synchronization/lock.h"
#include "base/time/time.h"

namespace base {
namespace trace_event {

class TraceEventSyntheticDelayClock {
 public:
  TraceEventSyntheticDelayClock() {}
  virtual ~TraceEventSyntheticDelayClock() {}
  virtual TimeTicks Now() = 0;

 private:
  DISALLOW_COPY_AND_ASSIGN(TraceEventSyntheticDelayClock);
};

// A named delay with a mode and a target duration, set from the trace
// configuration's "DELAY(name;duration;mode)" entries. Records are found by
// name and live as long as the process.
class TraceEventSyntheticDelay {
 public:
  enum Mode {
    STATIC,      // Every time.
    ONE_SHOT,    // Once.
    ALTERNATING  // Every other time.
  };

  // The delay named |name|, created if needed. Never null.
  static TraceEventSyntheticDelay* Lookup(const std::string& name);

  void SetTargetDuration(TimeDelta target_duration);
  void SetMode(Mode mode);
  void SetClock(TraceEventSyntheticDelayClock* clock);

  const std::string& name() const { return name_; }
  TimeDelta target_duration() const;
  Mode mode() const;

 private:
  TraceEventSyntheticDelay();
  ~TraceEventSyntheticDelay();
  friend class TraceEventSyntheticDelayRegistry;

  void Initialize(const std::string& name, TraceEventSyntheticDelayClock* clock);

  mutable Lock lock_;
  Mode mode_;
  std::string name_;
  int begin_count_;
  int trigger_count_;
  TimeTicks end_time_;
  TimeDelta target_duration_;
  TraceEventSyntheticDelayClock* clock_;

  DISALLOW_COPY_AND_ASSIGN(TraceEventSyntheticDelay);
};

// Sets every delay's target duration to zero; names and modes are kept.
void ResetTraceEventSyntheticDelays();

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_TRACE_EVENT_SYNTHETIC_DELAY_H_
