#ifndef BASE_TRACE_EVENT_MEMORY_DUMP_PROVIDER_H_
#define BASE_TRACE_EVENT_MEMORY_DUMP_PROVIDER_H_

#include <stdint.h>

#include "base/macros.h"
#include "base/process/process_handle.h"
#include "base/trace_event/memory_dump_request_args.h"

namespace base {
namespace trace_event {

class ProcessMemoryDump;

// Implemented by components that can describe their memory use.
class MemoryDumpProvider {
 public:
  struct Options {
    Options()
        : target_pid(kNullProcessId),
          dumps_on_single_thread_task_runner(false),
          is_fast_polling_supported(false) {}

    // kNullProcessId: this process.
    ProcessId target_pid;
    bool dumps_on_single_thread_task_runner;
    bool is_fast_polling_supported;
  };

  virtual ~MemoryDumpProvider() {}

  // Fills |pmd|; false when the provider could not.
  virtual bool OnMemoryDump(const MemoryDumpArgs& args, ProcessMemoryDump* pmd) = 0;

  virtual void OnHeapProfilingEnabled(bool /*enabled*/) {}

  // Providers that support fast polling report their total quickly here.
  virtual void PollFastMemoryTotal(uint64_t* /*memory_total*/) {}
  virtual void SuspendFastMemoryPolling() {}

 protected:
  MemoryDumpProvider() {}

 private:
  DISALLOW_COPY_AND_ASSIGN(MemoryDumpProvider);
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_MEMORY_DUMP_PROVIDER_H_
