#ifndef BASE_TRACE_EVENT_HEAP_PROFILER_STACK_FRAME_DEDUPLICATOR_H_
#define BASE_TRACE_EVENT_HEAP_PROFILER_STACK_FRAME_DEDUPLICATOR_H_

#include <map>
#include <string>
#include <vector>

#include "base/macros.h"
#include "base/trace_event/trace_event_impl.h"

namespace base {
namespace trace_event {

// One frame of an allocation's context.
struct StackFrame {
  enum class Type {
    TRACE_EVENT_NAME = 0,
    THREAD_NAME = 1,
    PROGRAM_COUNTER = 2,
  };

  static StackFrame FromTraceEventName(const char* name) { return {Type::TRACE_EVENT_NAME, name}; }
  static StackFrame FromThreadName(const char* name) { return {Type::THREAD_NAME, name}; }
  static StackFrame FromProgramCounter(const void* pc) { return {Type::PROGRAM_COUNTER, pc}; }

  bool operator<(const StackFrame& other) const {
    return type < other.type || (type == other.type && value < other.value);
  }

  Type type;
  const void* value;
};

// Gives every distinct stack frame (with its ancestry) a small index and
// writes the table into the trace as "stackFrames".
class StackFrameDeduplicator : public ConvertableToTraceFormat {
 public:
  struct FrameNode {
    FrameNode(StackFrame frame, int parent_frame_index);
    FrameNode(const FrameNode& other);
    ~FrameNode();

    StackFrame frame;
    // -1 for a root frame.
    int parent_frame_index;
    std::map<StackFrame, int> children;
  };

  StackFrameDeduplicator();
  ~StackFrameDeduplicator() override;

  // The index of the last frame of the stack [begin, end), adding the
  // frames that are new.
  int Insert(const StackFrame* begin_frame, const StackFrame* end_frame);

  const std::vector<FrameNode>& frames() const { return frames_; }

  void AppendAsTraceFormat(std::string* out) const override;
  void EstimateTraceMemoryOverhead(TraceEventMemoryOverhead* overhead) override;

 private:
  std::map<StackFrame, int> roots_;
  std::vector<FrameNode> frames_;

  DISALLOW_COPY_AND_ASSIGN(StackFrameDeduplicator);
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_HEAP_PROFILER_STACK_FRAME_DEDUPLICATOR_H_
