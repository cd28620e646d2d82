/*
 * Keeps one event per recorded process run in memory and writes them all out as JSON on request.
 * Recording and dumping share one lock, so threads may record while another dumps. Dumping leaves
 * the events in place, so a later dump repeats them along with newer ones.
 */
#include "base/test/launcher/test_launcher_tracer.h"

#include <memory>
#include <utility>

#include "base/json/json_string_value_serializer.h"
#include "base/strings/stringprintf.h"
#include "base/test/launcher/test_results_tracker.h"
#include "base/values.h"

namespace base {

// Event times are written relative to this moment, so a run that started earlier would get a
// negative "ts".
TestLauncherTracer::TestLauncherTracer() : trace_start_time_(TimeTicks::Now()) {}

TestLauncherTracer::~TestLauncherTracer() = default;

void TestLauncherTracer::RecordProcessExecution(TimeTicks start_time, TimeDelta duration) {
  AutoLock lock(lock_);

  Event event;
  // The size before the append numbers the event: the third one recorded is "process #2".
  event.name = StringPrintf("process #%zu", events_.size());
  event.timestamp = start_time;
  event.duration = duration;
  event.thread_id = PlatformThread::CurrentId();
  events_.push_back(event);
}

bool TestLauncherTracer::Dump(const FilePath& path) {
  AutoLock lock(lock_);

  std::unique_ptr<ListValue> json_events(new ListValue);
  for (const Event& event : events_) {
    std::unique_ptr<DictionaryValue> json_event(new DictionaryValue);
    json_event->SetString("name", event.name);
    // "X" marks a complete event, which carries its start and duration together.
    json_event->SetString("ph", "X");
    // The trace format takes 32-bit integers here.
    json_event->SetInteger("ts",
                           static_cast<int>((event.timestamp - trace_start_time_).InMicroseconds()));
    json_event->SetInteger("dur", static_cast<int>(event.duration.InMicroseconds()));
    json_event->SetInteger("tid", event.thread_id);

    // The viewer wants a process id; there is only one here.
    json_event->SetInteger("pid", 0);

    json_events->Append(std::move(json_event));
  }

  std::string json;
  JSONStringValueSerializer serializer(&json);
  // If serializing fails, nothing is written to the path.
  return serializer.Serialize(*json_events) && WriteResultFileAtomically(path, json);
}

}  // namespace base
