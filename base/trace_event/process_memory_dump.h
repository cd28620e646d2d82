#ifndef BASE_TRACE_EVENT_PROCESS_MEMORY_DUMP_H_
#define BASE_TRACE_EVENT_PROCESS_MEMORY_DUMP_H_

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/macros.h"
#include "base/trace_event/memory_allocator_dump.h"
#include "base/trace_event/memory_allocator_dump_guid.h"
#include "base/trace_event/memory_dump_request_args.h"

namespace base {
namespace trace_event {

// What a memory dump provider fills: named allocator dumps and ownership
// edges between them. BACKGROUND dumps accept only whitelisted names; the
// rest goes to a shared black-hole dump that is dropped.
class ProcessMemoryDump {
 public:
  struct MemoryAllocatorDumpEdge {
    MemoryAllocatorDumpGuid source;
    MemoryAllocatorDumpGuid target;
    int importance;
    const char* type;
  };

  static const char kEdgeTypeOwnership[];  // "ownership"

  typedef std::unordered_map<std::string, std::unique_ptr<MemoryAllocatorDump>> AllocatorDumpsMap;

  explicit ProcessMemoryDump(const MemoryDumpArgs& dump_args);
  ~ProcessMemoryDump();

  // A new dump (or the one already under that name).
  MemoryAllocatorDump* CreateAllocatorDump(const std::string& absolute_name);
  MemoryAllocatorDump* GetAllocatorDump(const std::string& absolute_name) const;

  // A dump under "global/<guid>" shared by every process that knows the
  // identifier.
  MemoryAllocatorDump* CreateSharedGlobalAllocatorDump(const MemoryAllocatorDumpGuid& guid);
  MemoryAllocatorDump* GetSharedGlobalAllocatorDump(const MemoryAllocatorDumpGuid& guid) const;

  void AddOwnershipEdge(const MemoryAllocatorDumpGuid& source,
                        const MemoryAllocatorDumpGuid& target,
                        int importance);
  void AddOwnershipEdge(const MemoryAllocatorDumpGuid& source,
                        const MemoryAllocatorDumpGuid& target);

  // Accounts |source| as a part of |target_node_name|.
  void AddSuballocation(const MemoryAllocatorDumpGuid& source, const std::string& target_node_name);

  const AllocatorDumpsMap& allocator_dumps() const { return allocator_dumps_; }
  const std::vector<MemoryAllocatorDumpEdge>& allocator_dumps_edges() const {
    return allocator_dumps_edges_;
  }
  const MemoryDumpArgs& dump_args() const { return dump_args_; }

  static void set_black_hole_non_fatal_for_testing(bool non_fatal) {
    is_black_hole_non_fatal_for_testing_ = non_fatal;
  }

 private:
  MemoryAllocatorDump* AddAllocatorDumpInternal(std::unique_ptr<MemoryAllocatorDump> mad);
  MemoryAllocatorDump* GetBlackHoleMad();

  AllocatorDumpsMap allocator_dumps_;
  const MemoryDumpArgs dump_args_;
  std::unique_ptr<MemoryAllocatorDump> black_hole_mad_;
  std::vector<MemoryAllocatorDumpEdge> allocator_dumps_edges_;

  static bool is_black_hole_non_fatal_for_testing_;

  DISALLOW_COPY_AND_ASSIGN(ProcessMemoryDump);
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_PROCESS_MEMORY_DUMP_H_
