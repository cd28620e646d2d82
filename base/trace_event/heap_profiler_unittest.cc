/*
 * Checks the heap profiler's per-thread context tracker and the two tables that shorten its
 * output. The first two tests drive the tracker by hand and through a message loop, switching the
 * static capture mode on and back off so that it does not carry over into later tests. The other
 * two insert frames and type names and check the numbers returned and the JSON written.
 */
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"

#include "base/trace_event/heap_profiler_allocation_context_tracker.h"
#include "base/trace_event/heap_profiler_stack_frame_deduplicator.h"
#include "base/trace_event/heap_profiler_type_name_deduplicator.h"
#include "gtest/gtest.h"

namespace base {
namespace trace_event {

TEST(HeapProfilerTest, PseudoStackAndTaskContexts) {
  AllocationContextTracker::SetCaptureMode(AllocationContextTracker::CaptureMode::PSEUDO_STACK);
  AllocationContextTracker* tracker = AllocationContextTracker::GetInstanceForCurrentThread();
  ASSERT_TRUE(tracker);
  EXPECT_EQ(tracker, AllocationContextTracker::GetInstanceForCurrentThread());

  // Pops on empty stacks do nothing.
  tracker->PopPseudoStackFrame({"cat", "name"});
  tracker->PopCurrentTaskContext("task");

  // The same arrays serve push and pop, so the frames match whether they are compared by address
  // or by text.
  static const char kCategory[] = "cat";
  static const char kName[] = "name";
  for (size_t i = 0; i < AllocationContextTracker::kMaxStackDepth; ++i)
    tracker->PushPseudoStackFrame({kCategory, kName});
  // The death statement runs in a child process, so the parent's stack keeps its kMaxStackDepth
  // frames, as the next line confirms.
  EXPECT_DEATH(tracker->PushPseudoStackFrame({kCategory, kName}), "Check failed: false");
  EXPECT_EQ(AllocationContextTracker::kMaxStackDepth, tracker->pseudo_stack().size());
  EXPECT_DEATH(tracker->PopPseudoStackFrame({kCategory, "other"}),
               "Encountered an unmatched TRACE_EVENT_END: other vs event in stack: name");
  for (size_t i = 0; i < AllocationContextTracker::kMaxStackDepth; ++i)
    tracker->PopPseudoStackFrame({kCategory, kName});
  EXPECT_TRUE(tracker->pseudo_stack().empty());

  static const char kTask[] = "task";
  tracker->PushCurrentTaskContext(kTask);
  // Only the child dies on the mismatch; here kTask is still on the stack and is popped normally.
  EXPECT_DEATH(tracker->PopCurrentTaskContext("elsewhere"), "unmatched context end");
  tracker->PopCurrentTaskContext(kTask);
  EXPECT_TRUE(tracker->task_contexts().empty());

  AllocationContextTracker::SetCurrentThreadName("Main");
  EXPECT_STREQ("Main", tracker->thread_name());
  AllocationContextTracker::SetCaptureMode(AllocationContextTracker::CaptureMode::DISABLED);
}

TEST(HeapProfilerTest, RunningTaskIsTheContext) {
  AllocationContextTracker::SetCaptureMode(AllocationContextTracker::CaptureMode::PSEUDO_STACK);
  MessageLoop loop;
  std::vector<const char*> contexts;
  // The task copies the context stack while it runs. After RunUntilIdle() the context has been
  // popped, as the final check shows.
  loop.task_runner()->PostTask(FROM_HERE, Bind(
                                              [](std::vector<const char*>* out) {
                                                *out = AllocationContextTracker::
                                                           GetInstanceForCurrentThread()
                                                               ->task_contexts();
                                              },
                                              &contexts));
  RunLoop().RunUntilIdle();
  AllocationContextTracker::SetCaptureMode(AllocationContextTracker::CaptureMode::DISABLED);
  ASSERT_EQ(1u, contexts.size());
  // The context is the file name that FROM_HERE recorded when the task was posted.
  EXPECT_STREQ(__FILE__, contexts[0]);
  EXPECT_TRUE(AllocationContextTracker::GetInstanceForCurrentThread()->task_contexts().empty());
}

TEST(HeapProfilerTest, StackFrameTable) {
  StackFrameDeduplicator dedup;
  std::string empty;
  dedup.AppendAsTraceFormat(&empty);
  EXPECT_EQ("{}", empty);

  const StackFrame kStack[] = {StackFrame::FromTraceEventName("Decode"),
                               StackFrame::FromTraceEventName("Parse")};
  const StackFrame kOther[] = {StackFrame::FromTraceEventName("Decode"),
                               StackFrame::FromThreadName("Media"),
                               StackFrame::FromProgramCounter(reinterpret_cast<void*>(0xbeef))};
  // Decode gets 0 and Parse 1, so the stack is known as 1, and inserting it again adds nothing.
  // The other stack reuses 0 and adds 2 and 3, which needs both "Decode" literals at one address,
  // because frames compare by pointer.
  EXPECT_EQ(1, dedup.Insert(kStack, kStack + 2));
  EXPECT_EQ(1, dedup.Insert(kStack, kStack + 2));
  EXPECT_EQ(3, dedup.Insert(kOther, kOther + 3));
  std::string out;
  dedup.AppendAsTraceFormat(&out);
  EXPECT_EQ(
      "{\"0\":{\"name\":\"Decode\"},\"1\":{\"name\":\"Parse\",\"parent\":\"0\"},"
      "\"2\":{\"name\":\"[Thread: Media]\",\"parent\":\"0\"},"
      "\"3\":{\"name\":\"pc:beef\",\"parent\":\"2\"}}",
      out);
}

TEST(HeapProfilerTest, TypeNameTable) {
  TypeNameDeduplicator dedup;
  std::string empty;
  dedup.AppendAsTraceFormat(&empty);
  EXPECT_EQ("{\"0\":\"[unknown]\"}", empty);

  static const char kCategories[] = "disabled-by-default-memory-infra,toplevel";
  static const char kPath[] = "../../base/foo/bar.cc";
  static const char kPlain[] = "Plain";
  const char* names[] = {kCategories, kPath, kPlain};
  // Output follows address order, so inserting in that order too makes the numbers ascend, and "1"
  // comes right after "0" in the text.
  std::sort(names, names + 3);
  for (const char* name : names)
    dedup.Insert(name);
  EXPECT_EQ(1, dedup.Insert(names[0]));

  std::string out;
  dedup.AppendAsTraceFormat(&out);
  // The file name and both leading "../" parts are cut from kPath, leaving "base/foo".
  for (const char* label : {"\"memory-infra\"", "\"base/foo\"", "\"Plain\""})
    EXPECT_NE(std::string::npos, out.find(label)) << out;
  EXPECT_EQ(0u, out.find("{\"0\":\"[unknown]\",\"1\":"));
}

}  // namespace trace_event
}  // namespace base
