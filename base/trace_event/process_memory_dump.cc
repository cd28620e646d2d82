/*
 * Gathers allocator dumps in a map that owns them, keyed by name, and ownership edges in a list.
 * Ordinary and shared dumps are both inserted through AddAllocatorDumpInternal, which applies the
 * background filter and guards against duplicate names. Callers get raw pointers that stay valid
 * as long as this object, since entries are never removed.
 */
#include "base/trace_event/process_memory_dump.h"

#include <utility>

#include "base/logging.h"
#include "base/trace_event/memory_infra_background_whitelist.h"

namespace base {
namespace trace_event {

namespace {

std::string GetSharedGlobalAllocatorDumpName(const MemoryAllocatorDumpGuid& guid) {
  return "global/" + guid.ToString();
}

}  // namespace

const char ProcessMemoryDump::kEdgeTypeOwnership[] = "ownership";

bool ProcessMemoryDump::is_black_hole_non_fatal_for_testing_ = false;

ProcessMemoryDump::ProcessMemoryDump(const MemoryDumpArgs& dump_args) : dump_args_(dump_args) {}

ProcessMemoryDump::~ProcessMemoryDump() {}

MemoryAllocatorDump* ProcessMemoryDump::CreateAllocatorDump(const std::string& absolute_name) {
  return AddAllocatorDumpInternal(
      std::unique_ptr<MemoryAllocatorDump>(new MemoryAllocatorDump(absolute_name, this)));
}

MemoryAllocatorDump* ProcessMemoryDump::AddAllocatorDumpInternal(
    std::unique_ptr<MemoryAllocatorDump> mad) {
  // Background dumps only take whitelisted names.
  if (dump_args_.level_of_detail == MemoryDumpLevelOfDetail::BACKGROUND &&
      !IsMemoryAllocatorDumpNameWhitelisted(mad->absolute_name())) {
    // The rejected dump is freed on return, and the caller writes into the shared discard dump
    // instead.
    return GetBlackHoleMad();
  }
  // Inserting a null placeholder first copies the name before |mad| is moved from, and leaves an
  // existing entry untouched.
  auto insertion_result = allocator_dumps_.insert(std::make_pair(mad->absolute_name(), nullptr));
  DCHECK(insertion_result.second) << "Duplicate name: " << mad->absolute_name();
  if (insertion_result.second)
    insertion_result.first->second = std::move(mad);
  // With DCHECKs off, a duplicate name yields the earlier dump and the new one is freed.
  return insertion_result.first->second.get();
}

MemoryAllocatorDump* ProcessMemoryDump::GetAllocatorDump(const std::string& absolute_name) const {
  auto it = allocator_dumps_.find(absolute_name);
  if (it != allocator_dumps_.end())
    return it->second.get();
  // Null unless a rejected name has already made the black-hole dump.
  return black_hole_mad_.get();
}

MemoryAllocatorDump* ProcessMemoryDump::CreateSharedGlobalAllocatorDump(
    const MemoryAllocatorDumpGuid& guid) {
  // Shared dumps are discarded in background mode without consulting the whitelist.
  if (dump_args_.level_of_detail == MemoryDumpLevelOfDetail::BACKGROUND)
    return GetBlackHoleMad();
  auto it = allocator_dumps_.find(GetSharedGlobalAllocatorDumpName(guid));
  if (it != allocator_dumps_.end()) {
    // One strong creator is enough to make a shared dump strong. The Get variant leaves the flags
    // alone.
    it->second->clear_flags(MemoryAllocatorDump::WEAK);
    return it->second.get();
  }
  return AddAllocatorDumpInternal(std::unique_ptr<MemoryAllocatorDump>(
      new MemoryAllocatorDump(GetSharedGlobalAllocatorDumpName(guid), this, guid)));
}

MemoryAllocatorDump* ProcessMemoryDump::GetSharedGlobalAllocatorDump(
    const MemoryAllocatorDumpGuid& guid) const {
  return GetAllocatorDump(GetSharedGlobalAllocatorDumpName(guid));
}

void ProcessMemoryDump::AddOwnershipEdge(const MemoryAllocatorDumpGuid& source,
                                         const MemoryAllocatorDumpGuid& target,
                                         int importance) {
  // Neither identifier is looked up, so an edge may name a dump that is not in this map, and a
  // repeated call adds a second edge.
  allocator_dumps_edges_.push_back({source, target, importance, kEdgeTypeOwnership});
}

void ProcessMemoryDump::AddOwnershipEdge(const MemoryAllocatorDumpGuid& source,
                                         const MemoryAllocatorDumpGuid& target) {
  AddOwnershipEdge(source, target, 0);
}

void ProcessMemoryDump::AddSuballocation(const MemoryAllocatorDumpGuid& source,
                                         const std::string& target_node_name) {
  // Leaving here also avoids recording an edge to the discard dump.
  if (dump_args_.level_of_detail == MemoryDumpLevelOfDetail::BACKGROUND)
    return;
  // The source identifier gives each source its own child: 0xabc under "malloc" becomes
  // "malloc/__abc". Adding the same source to the same target twice therefore trips the duplicate
  // check.
  std::string child_mad_name = target_node_name + "/__" + source.ToString();
  MemoryAllocatorDump* target_child_mad = CreateAllocatorDump(child_mad_name);
  AddOwnershipEdge(source, target_child_mad->guid());
}

MemoryAllocatorDump* ProcessMemoryDump::GetBlackHoleMad() {
  // Outside tests that set the flag, a discarded dump is a programming error and stops debug
  // builds here.
  DCHECK(is_black_hole_non_fatal_for_testing_);
  if (!black_hole_mad_)
    black_hole_mad_.reset(new MemoryAllocatorDump("discarded", this));
  return black_hole_mad_.get();
}

}  // namespace trace_event
}  // namespace base
