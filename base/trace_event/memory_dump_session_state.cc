/*
 * Stores what a session's dumps share. Deduplicators are handed over by unique_ptr and meant to be
 * installed once, while the set of allowed modes is copied and may be replaced.
 */
#include "base/trace_event/memory_dump_session_state.h"

#include <utility>

#include "base/logging.h"

namespace base {
namespace trace_event {

MemoryDumpSessionState::MemoryDumpSessionState() {}
MemoryDumpSessionState::~MemoryDumpSessionState() {}

void MemoryDumpSessionState::SetStackFrameDeduplicator(
    std::unique_ptr<StackFrameDeduplicator> deduplicator) {
  // Replacing it would destroy an object whose raw pointer callers may still hold from the getter.
  DCHECK(!stack_frame_deduplicator_);
  stack_frame_deduplicator_ = std::move(deduplicator);
}

void MemoryDumpSessionState::SetTypeNameDeduplicator(
    std::unique_ptr<TypeNameDeduplicator> deduplicator) {
  DCHECK(!type_name_deduplicator_);
  type_name_deduplicator_ = std::move(deduplicator);
}

void MemoryDumpSessionState::SetAllowedDumpModes(
    const std::set<MemoryDumpLevelOfDetail>& allowed_dump_modes) {
  allowed_dump_modes_ = allowed_dump_modes;
}

bool MemoryDumpSessionState::IsDumpModeAllowed(MemoryDumpLevelOfDetail dump_mode) const {
  // Before SetAllowedDumpModes the set is empty, so every mode is refused.
  return allowed_dump_modes_.count(dump_mode) != 0;
}

}  // namespace trace_event
}  // namespace base
