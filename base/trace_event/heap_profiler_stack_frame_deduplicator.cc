/*
 * Stores call stacks as a prefix tree, so stacks that share their outer frames share nodes.
 * Insert() walks a stack from its outermost frame, reusing or adding one node per step, and the
 * index it returns identifies the whole stack through the parent links. Nodes live in one vector
 * and refer to each other by index, so growth of the vector leaves the links intact.
 * AppendAsTraceFormat() prints that vector in index order.
 */
#include "base/trace_event/heap_profiler_stack_frame_deduplicator.h"

#include <inttypes.h>
#include <stddef.h>

#include "base/strings/stringprintf.h"
#include "base/trace_event/trace_event_memory_overhead.h"
#include "base/trace_event/traced_value.h"

namespace base {
namespace trace_event {

StackFrameDeduplicator::FrameNode::FrameNode(StackFrame frame, int parent_frame_index)
    : frame(frame), parent_frame_index(parent_frame_index) {}
StackFrameDeduplicator::FrameNode::FrameNode(const FrameNode& other) = default;
StackFrameDeduplicator::FrameNode::~FrameNode() {}

StackFrameDeduplicator::StackFrameDeduplicator() {}
StackFrameDeduplicator::~StackFrameDeduplicator() {}

int StackFrameDeduplicator::Insert(const StackFrame* begin_frame, const StackFrame* end_frame) {
  // -1 stands for "above the roots": it selects roots_ below, becomes the parent of a root node,
  // and is what an empty range returns.
  int frame_index = -1;
  for (const StackFrame* it = begin_frame; it != end_frame; ++it) {
    // Looked up afresh each step: adding a node may move the others.
    std::map<StackFrame, int>& nodes = frame_index < 0 ? roots_ : frames_[frame_index].children;
    auto node = nodes.find(*it);
    if (node != nodes.end()) {
      frame_index = node->second;
      continue;
    }
    int new_index = static_cast<int>(frames_.size());
    // The child link is written before push_back(), since |nodes| may refer into frames_ and would
    // dangle once the vector reallocates.
    nodes.insert(std::make_pair(*it, new_index));
    frames_.push_back(FrameNode(*it, frame_index));
    frame_index = new_index;
  }
  return frame_index;
}

void StackFrameDeduplicator::AppendAsTraceFormat(std::string* out) const {
  out->append("{");
  for (size_t i = 0; i < frames_.size(); ++i) {
    if (i > 0)
      out->append(",");
    StringAppendF(out, "\"%d\":", static_cast<int>(i));
    const FrameNode& node = frames_[i];
    TracedValue frame_node_value;
    switch (node.frame.type) {
      case StackFrame::Type::TRACE_EVENT_NAME:
        frame_node_value.SetString("name", static_cast<const char*>(node.frame.value));
        break;
      case StackFrame::Type::THREAD_NAME:
        frame_node_value.SetString(
            "name", StringPrintf("[Thread: %s]", static_cast<const char*>(node.frame.value)));
        break;
      case StackFrame::Type::PROGRAM_COUNTER:
        frame_node_value.SetString(
            "name", StringPrintf("pc:%" PRIxPTR, reinterpret_cast<uintptr_t>(node.frame.value)));
        break;
    }
    // Roots omit "parent" altogether. Index 0 is a valid parent, hence >= rather than >.
    if (node.parent_frame_index >= 0)
      frame_node_value.SetString("parent", StringPrintf("%d", node.parent_frame_index));
    frame_node_value.AppendAsTraceFormat(out);
  }
  out->append("}");
}

void StackFrameDeduplicator::EstimateTraceMemoryOverhead(TraceEventMemoryOverhead* overhead) {
  size_t maps_size = roots_.size() * sizeof(std::pair<StackFrame, int>);
  // Capacity rather than size, as the vector's spare slots are allocated too.
  size_t frames_allocated = frames_.capacity() * sizeof(FrameNode);
  for (const FrameNode& node : frames_)
    maps_size += node.children.size() * sizeof(std::pair<StackFrame, int>);
  overhead->Add("StackFrameDeduplicator",
                sizeof(StackFrameDeduplicator) + maps_size + frames_allocated);
}

}  // namespace trace_event
}  // namespace base
