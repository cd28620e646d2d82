/*
 * Bundles the deduplicators, the permitted detail levels and a heap profiler threshold into one
 * reference-counted object, which lives until its last reference goes. Only the count is
 * thread-safe: setters and getters take no lock, so the state has to be filled in before other
 * threads read it.
 */
#ifndef BASE_TRACE_EVENT_MEMORY_DUMP_SESSION_STATE_H_
#define BASE_TRACE_EVENT_MEMORY_DUMP_SESSION_STATE_H_

#include <stdint.h>

#include <memory>
#include <set>

#include "base/memory/ref_counted.h"
#include "base/trace_event/heap_profiler_stack_frame_deduplicator.h"
#include "base/trace_event/heap_profiler_type_name_deduplicator.h"
#include "base/trace_event/memory_dump_request_args.h"

namespace base {
namespace trace_event {

// What one memory-tracing session allows and shares between its dumps.
class MemoryDumpSessionState : public RefCountedThreadSafe<MemoryDumpSessionState> {
 public:
  MemoryDumpSessionState();

  // The pointer is borrowed: it is null until the setter has run, and valid only while the caller
  // keeps the session state referenced.
  StackFrameDeduplicator* stack_frame_deduplicator() const {
    return stack_frame_deduplicator_.get();
  }
  void SetStackFrameDeduplicator(std::unique_ptr<StackFrameDeduplicator> deduplicator);

  TypeNameDeduplicator* type_name_deduplicator() const { return type_name_deduplicator_.get(); }
  void SetTypeNameDeduplicator(std::unique_ptr<TypeNameDeduplicator> deduplicator);

  void SetAllowedDumpModes(const std::set<MemoryDumpLevelOfDetail>& allowed_dump_modes);
  bool IsDumpModeAllowed(MemoryDumpLevelOfDetail dump_mode) const;

  void set_heap_profiler_breakdown_threshold_bytes(uint32_t value) {
    heap_profiler_breakdown_threshold_bytes_ = value;
  }
  uint32_t heap_profiler_breakdown_threshold_bytes() const {
    return heap_profiler_breakdown_threshold_bytes_;
  }

 private:
  // The base class deletes the object on the last Release(), so it needs access to the private
  // destructor, which in turn stops other code from deleting it directly.
  friend class RefCountedThreadSafe<MemoryDumpSessionState>;
  ~MemoryDumpSessionState();

  std::unique_ptr<StackFrameDeduplicator> stack_frame_deduplicator_;
  std::unique_ptr<TypeNameDeduplicator> type_name_deduplicator_;
  std::set<MemoryDumpLevelOfDetail> allowed_dump_modes_;
  uint32_t heap_profiler_breakdown_threshold_bytes_ = 0;
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_MEMORY_DUMP_SESSION_STATE_H_
