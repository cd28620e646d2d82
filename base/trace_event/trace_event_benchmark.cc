#include "benchmark/benchmark.h"

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/trace_event/trace_event.h"
#include "base/trace_event/trace_log.h"

namespace base {
namespace trace_event {
namespace {

// A site whose category is off: a pointer load and a byte test.
void BM_DisabledTraceSite(benchmark::State& state) {
  for (auto _ : state) {
    TRACE_EVENT1("bench.disabled", "Disabled", "value", 1);
  }
}
BENCHMARK(BM_DisabledTraceSite);

void FlushDone(const scoped_refptr<RefCountedString>&, bool) {}

// A scoped event that is recorded into the thread's own chunk.
void BM_EnabledTraceSite(benchmark::State& state) {
  MessageLoop loop;
  TraceLog* log = TraceLog::GetInstance();
  log->SetEnabled(TraceConfig("bench.enabled", "record-continuously"), TraceLog::RECORDING_MODE);
  for (auto _ : state) {
    TRACE_EVENT1("bench.enabled", "Enabled", "value", 1);
  }
  log->SetDisabled();
  log->Flush(Bind(&FlushDone));
  RunLoop().RunUntilIdle();
}
BENCHMARK(BM_EnabledTraceSite);

}  // namespace
}  // namespace trace_event
}  // namespace base
