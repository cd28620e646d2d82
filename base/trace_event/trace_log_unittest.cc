/*
 * Tests the process-wide TraceLog through its public calls: switching it on and off, recording
 * with trace macros, then flushing and examining the JSON text. A fixture owns the message loop
 * that flush steps and posted notifications run on, and gathers the delivered fragments so that
 * tests can search them as text or parse them into a list. Tests follow one order: enable, record,
 * disable, flush, check, because a flush made while recording delivers nothing. As all tests share
 * the one log, the fixture disables and drains it before and after each of them.
 */
#include "base/trace_event/trace_log.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/json/json_reader.h"
#include "base/location.h"
#include "base/memory/ref_counted_memory.h"
#include "base/memory/weak_ptr.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/single_thread_task_runner.h"
#include "base/strings/stringprintf.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/test_simple_task_runner.h"
#include "base/threading/platform_thread.h"
#include "base/threading/sequenced_worker_pool.h"
#include "base/threading/thread.h"
#include "base/threading/thread_task_runner_handle.h"
#include "base/trace_event/category_registry.h"
#include "base/trace_event/event_name_filter.h"
#include "base/trace_event/heap_profiler_allocation_context_tracker.h"
#include "base/trace_event/heap_profiler_event_filter.h"
#include "base/trace_event/memory_allocator_dump.h"
#include "base/trace_event/memory_dump_manager.h"
#include "base/trace_event/process_memory_dump.h"
#include "base/trace_event/trace_buffer.h"
#include "base/trace_event/trace_category.h"
#include "base/trace_event/trace_event.h"
#include "base/trace_event/trace_event_synthetic_delay.h"
#include "base/trace_event/traced_value.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {
namespace trace_event {

namespace {

// Recording without filtering. Tests that install event filters bypass Enable() and pass both mode
// bits to SetEnabled() themselves.
const uint8_t kRecording = TraceLog::RECORDING_MODE;

// Skips ahead by the needle's length where it can: traces are many
// megabytes of quotes, where a plain find stops at every one.
size_t CountOf(const std::string& text, const std::string& needle) {
  // The searcher keeps iterators into the needle, so the needle must outlive it. The needle must
  // also have at least one character, since the loop moves on by its length.
  const std::boyer_moore_horspool_searcher<std::string::const_iterator> searcher(needle.begin(),
                                                                                 needle.end());
  size_t count = 0;
  // Each search resumes behind the whole match, so overlapping matches count once: "aa" in "aaaa"
  // gives 2, not 3. An empty text ends the loop at once with 0.
  for (auto it = std::search(text.begin(), text.end(), searcher); it != text.end();
       it = std::search(it + needle.size(), text.end(), searcher)) {
    ++count;
  }
  return count;
}

// Is registered by raw pointer, so a test must remove it from the log before it goes out of scope.
class CountingObserver : public TraceLog::EnabledStateObserver {
 public:
  void OnTraceLogEnabled() override {
    ++enabled;
    // Asks the log from inside the callback, which shows whether the new state is already visible
    // to an observer at the moment it is told.
    was_enabled_when_told = TraceLog::GetInstance()->IsEnabled();
  }
  void OnTraceLogDisabled() override { ++disabled; }

  int enabled = 0;
  int disabled = 0;
  bool was_enabled_when_told = false;
};

// The log holds it only through a weak pointer and tells it by posted tasks, so its counters
// change only when the message loop runs.
class AsyncObserver : public TraceLog::AsyncEnabledStateObserver {
 public:
  AsyncObserver() : weak_factory_(this) {}
  void OnTraceLogEnabled() override { ++enabled; }
  void OnTraceLogDisabled() override { ++disabled; }
  WeakPtr<TraceLog::AsyncEnabledStateObserver> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  int enabled = 0;
  int disabled = 0;

 private:
  // Stays the last member: members are destroyed in reverse order, so the weak pointers become
  // invalid before the counters go away.
  WeakPtrFactory<TraceLog::AsyncEnabledStateObserver> weak_factory_;
};

// Tries to change the state while being told about a change.
class MeddlingObserver : public TraceLog::EnabledStateObserver {
 public:
  // Runs inside the SetEnabled() call that is reporting the change, so this call is nested in it.
  // If it took effect, "meddled" would turn up among the included categories.
  void OnTraceLogEnabled() override {
    TraceLog::GetInstance()->SetEnabled(TraceConfig("meddled", ""), kRecording);
  }
  void OnTraceLogDisabled() override {}
};

// Flush results live in members that each Flush() call replaces, so a test that flushes twice must
// look at the first result before it flushes again.
class TraceLogTest : public testing::Test {
 protected:
  // The log is one per process: what a test of another suite left in it
  // (the metadata a disable adds, say) goes before this one looks.
  void SetUp() override { DisableAndDrop(); }
  void TearDown() override { DisableAndDrop(); }

  // Both modes have to go off, as a filtering test that stopped early may have left filters
  // enabled. The disable comes before the flush because a flush delivers no events while recording
  // is on.
  void DisableAndDrop() {
    TraceLog::GetInstance()->SetDisabled(TraceLog::RECORDING_MODE | TraceLog::FILTERING_MODE);
    Flush();
  }

  // While the log is already recording, a second call merges the categories into the current
  // configuration, but dies if the options differ. After a disable the options may change freely.
  void Enable(const char* filter, const char* options = "") {
    TraceLog::GetInstance()->SetEnabled(TraceConfig(filter, options), kRecording);
  }

  // Flushes, running this thread's loop until the last fragment arrives.
  void Flush(bool use_worker_thread = false) {
    fragments_.clear();
    more_flags_.clear();
    flush_done_ = false;
    // Each flush gets its own loop, since a RunLoop can be run only once. Unretained is sufficient
    // because this method does not return before the last fragment has arrived.
    RunLoop run_loop;
    TraceLog::GetInstance()->Flush(
        Bind(&TraceLogTest::OnTraceData, Unretained(this), run_loop.QuitClosure()),
        use_worker_thread);
    // The last fragment may already have been delivered inside the Flush() call above. Only
    // otherwise is there something to wait for.
    if (!flush_done_)
      run_loop.Run();
  }

  // For tests that record without filters; those with filters disable both modes explicitly and
  // then call Flush().
  std::string DisableAndFlush() {
    TraceLog::GetInstance()->SetDisabled();
    Flush();
    return JoinedFragments();
  }

  std::string JoinedFragments() const {
    // An upper bound that allows one comma per fragment. For "ab", "" and "cd" it reserves 3 + 1 +
    // 3 = 7 bytes, and the result "ab,cd" takes 5.
    size_t size = 0;
    for (const std::string& fragment : fragments_)
      size += fragment.size() + 1;
    std::string all;
    all.reserve(size);
    for (const std::string& fragment : fragments_) {
      // A flush without events still delivers one empty fragment. A comma next to it would make
      // the text invalid as the inside of a JSON array.
      if (fragment.empty())
        continue;
      // Fragments do not end in a comma themselves, so the separator between two of them has to be
      // added here.
      if (!all.empty())
        all += ",";
      all += fragment;
    }
    return all;
  }

  // The recorded events, parsed.
  std::unique_ptr<ListValue> ParsedEvents() const {
    // The fragments hold bare, comma-separated objects, so the brackets that make them an array
    // are added before parsing. No events at all give "[]", a valid empty list.
    std::unique_ptr<Value> value = JSONReader().ReadToValue("[" + JoinedFragments() + "]");
    EXPECT_TRUE(value);
    ListValue* list = nullptr;
    // Text that does not parse fails the expectation above, and the caller still gets an empty
    // list, so it can go on dereferencing the result.
    if (!value || !value->GetAsList(&list))
      return std::unique_ptr<ListValue>(new ListValue);
    // GetAsList() only lends a pointer into the value. Releasing the value passes its ownership on
    // to the returned list pointer; without that the object would be deleted twice.
    value.release();
    return std::unique_ptr<ListValue>(list);
  }

  // The first event named |name|, or null.
  static const DictionaryValue* FindEvent(const ListValue& events, const std::string& name) {
    // The result points into the list and is valid only as long as the list lives. Tests that read
    // fields therefore keep the list in a variable, while those that search a temporary list only
    // check whether the result is null.
    for (size_t i = 0; i < events.GetSize(); ++i) {
      const DictionaryValue* event = nullptr;
      std::string event_name;
      if (events.GetDictionary(i, &event) && event->GetString("name", &event_name) &&
          event_name == name) {
        return event;
      }
    }
    return nullptr;
  }

  static std::string MetadataArg(const ListValue& events, const char* name, const char* arg) {
    const DictionaryValue* event = FindEvent(events, name);
    std::string value;
    if (event)
      event->GetString(std::string("args.") + arg, &value);
    return value;
  }

  void OnTraceData(const Closure& quit,
                   const scoped_refptr<RefCountedString>& events,
                   bool has_more_events) {
    // The text and its flag are stored in step, so more_flags_[i] belongs to fragments_[i].
    fragments_.push_back(events->data());
    more_flags_.push_back(has_more_events);
    if (!has_more_events) {
      // Set before the loop is told to quit, so that Flush() also notices an end that came before
      // it started to run the loop.
      flush_done_ = true;
      quit.Run();
    }
  }

  // Gives the test thread a task runner. Flush steps and asynchronous notifications are delivered
  // through it, and with it this thread records into a buffer of its own.
  MessageLoop message_loop_;
  std::vector<std::string> fragments_;
  std::vector<bool> more_flags_;
  bool flush_done_ = false;
};

TEST_F(TraceLogTest, ObserversAreToldOfEnableAndDisable) {
  TraceLog* log = TraceLog::GetInstance();
  CountingObserver observer;
  AsyncObserver async_observer;
  log->AddEnabledStateObserver(&observer);
  log->AddAsyncEnabledStateObserver(async_observer.GetWeakPtr());
  EXPECT_TRUE(log->HasEnabledStateObserver(&observer));

  // Plain observers are called before Enable() returns, so their counts can be checked without
  // running the loop.
  Enable("*");
  EXPECT_EQ(1, observer.enabled);
  EXPECT_TRUE(observer.was_enabled_when_told);
  // Enabling again merges and tells nobody.
  Enable("other");
  EXPECT_EQ(1, observer.enabled);
  // The second call finds the log already off and must not notify again, hence a count of 1 after
  // two calls.
  log->SetDisabled();
  log->SetDisabled();
  EXPECT_EQ(1, observer.disabled);

  // The asynchronous observer has been posted one enable and one disable by now; both arrive only
  // when the loop runs.
  RunLoop().RunUntilIdle();
  EXPECT_EQ(1, async_observer.enabled);
  EXPECT_EQ(1, async_observer.disabled);

  log->RemoveEnabledStateObserver(&observer);
  log->RemoveAsyncEnabledStateObserver(&async_observer);
  EXPECT_FALSE(log->HasEnabledStateObserver(&observer));
  // A whole further cycle after the removal, with the loop run as well so that a wrongly posted
  // notification would be counted. Both counters have to stay at 1.
  Enable("*");
  log->SetDisabled();
  RunLoop().RunUntilIdle();
  EXPECT_EQ(1, observer.enabled);
  EXPECT_EQ(1, async_observer.enabled);
}

// An ordinary second enable merges its categories, so a nested call that was honoured would leave
// "first" and "meddled" here. Only "first" may remain.
TEST_F(TraceLogTest, EnablingFromAnObserverChangesNothing) {
  TraceLog* log = TraceLog::GetInstance();
  MeddlingObserver observer;
  log->AddEnabledStateObserver(&observer);
  Enable("first");
  log->RemoveEnabledStateObserver(&observer);
  EXPECT_EQ(TraceConfig::StringList({"first"}), log->GetCurrentTraceConfig().included_categories());
}

TEST_F(TraceLogTest, ReEnablingWithOtherOptionsIsFatal) {
  Enable("a", "record-continuously");
  // The death check runs its statement in a child process, so this process keeps recording with
  // the first options and TearDown() switches it off.
  EXPECT_DEATH(Enable("a", "record-until-full"), "different set of options");
}

TEST_F(TraceLogTest, CategoryStateFollowsConfiguration) {
  // The returned pointer leads to a state byte that the log changes in place. The test reads the
  // same pointer before, during and after recording, which is how a trace site that keeps the
  // pointer learns of a change.
  const unsigned char* before = TraceLog::GetCategoryGroupEnabled("trace_log_test.before");
  EXPECT_EQ(0, *before);
  Enable("trace_log_test.*");
  EXPECT_EQ(TraceCategory::ENABLED_FOR_RECORDING, *before);
  // A category created while recording is born with its state.
  EXPECT_EQ(TraceCategory::ENABLED_FOR_RECORDING,
            *TraceLog::GetCategoryGroupEnabled("trace_log_test.after"));
  // Asking for an unknown category creates it. This one does not match "trace_log_test.*", so it
  // starts disabled although recording is on.
  EXPECT_EQ(0, *TraceLog::GetCategoryGroupEnabled("other_test.after"));
  EXPECT_STREQ(
      "trace_log_test.after",
      TraceLog::GetCategoryGroupName(TraceLog::GetCategoryGroupEnabled("trace_log_test.after")));
  TraceLog::GetInstance()->SetDisabled();
  EXPECT_EQ(0, *before);
}

TEST_F(TraceLogTest, DisabledSiteRecordsNothing) {
  Enable("trace_log_test.on");
  const char* names[] = {nullptr};
  // Calls the log directly with a disabled category, so that the log's own check is tested and not
  // only the macro's below. A handle with a chunk_seq of 0 refers to no recorded event.
  TraceEventHandle handle = TraceLog::GetInstance()->AddTraceEventWithThreadIdAndTimestamp(
      'I', TraceLog::GetCategoryGroupEnabled("trace_log_test.off"), "off", nullptr, 0, 0,
      static_cast<int>(PlatformThread::CurrentId()), TimeTicks::Now(), 0, names, nullptr, nullptr,
      nullptr, TRACE_EVENT_FLAG_NONE);
  EXPECT_EQ(0u, handle.chunk_seq);
  TRACE_EVENT_INSTANT0("trace_log_test.off", "off_macro", TRACE_EVENT_SCOPE_THREAD);
  std::string json = DisableAndFlush();
  // The needle has an opening quote but no closing one, so it matches both "off" and "off_macro".
  // The category name does not match, because there the quote stands before "trace_log_test".
  EXPECT_EQ(std::string::npos, json.find("\"off"));
}

TEST_F(TraceLogTest, ExcludingEverythingStillWritesMetadata) {
  // Excludes every category, yet the log's own metadata such as num_cpus must still reach the
  // output, with phase "M" and category "__metadata".
  Enable("-*");
  TRACE_EVENT0("trace_log_test", "excluded");
  DisableAndFlush();
  std::unique_ptr<ListValue> events = ParsedEvents();
  EXPECT_FALSE(FindEvent(*events, "excluded"));
  const DictionaryValue* num_cpus = FindEvent(*events, "num_cpus");
  ASSERT_TRUE(num_cpus);
  std::string phase, category;
  EXPECT_TRUE(num_cpus->GetString("ph", &phase));
  EXPECT_TRUE(num_cpus->GetString("cat", &category));
  EXPECT_EQ("M", phase);
  EXPECT_EQ("__metadata", category);
}

TEST_F(TraceLogTest, QueuedMetadataReachesOnlyThisRecording) {
  Enable("*");
  const char* names[] = {"value"};
  const unsigned char types[] = {TRACE_VALUE_TYPE_INT};
  // Argument values travel as 64-bit words, and the type code at the same index says how to read
  // each of them.
  const unsigned long long values[] = {5};
  TraceLog::GetInstance()->AddMetadataEvent(CategoryRegistry::kCategoryMetadata->state_ptr(),
                                            "queued", 1, names, types, values, nullptr,
                                            TRACE_EVENT_FLAG_NONE);
  DisableAndFlush();
  EXPECT_TRUE(FindEvent(*ParsedEvents(), "queued"));
  // A second, empty recording shows that queued metadata is used up by the flush and does not come
  // back.
  Enable("*");
  DisableAndFlush();
  EXPECT_FALSE(FindEvent(*ParsedEvents(), "queued"));
}

TEST_F(TraceLogTest, ScopedEventsAndArguments) {
  Enable("trace_log_test");
  {
    // The inner block closes this event before the flush, so that it has a duration. The string
    // argument is a temporary that is gone after this statement, so the label can only be right if
    // the log made its own copy.
    TRACE_EVENT2("trace_log_test", "scoped", "count", 3, "label", std::string("copied"));
    TRACE_EVENT_INSTANT1("trace_log_test", "instant", TRACE_EVENT_SCOPE_PROCESS, "ratio", 0.5);
  }
  TRACE_EVENT_ASYNC_BEGIN0("trace_log_test", "async", 0x10);
  TRACE_COUNTER1("trace_log_test", "counter", 7);
  DisableAndFlush();
  std::unique_ptr<ListValue> events = ParsedEvents();

  const DictionaryValue* scoped = FindEvent(*events, "scoped");
  ASSERT_TRUE(scoped);
  // The duration starts at -1 so that a value that was never read fails the check for 0 or more.
  int count = 0, duration = -1;
  std::string label, phase;
  EXPECT_TRUE(scoped->GetInteger("args.count", &count));
  EXPECT_TRUE(scoped->GetString("args.label", &label));
  EXPECT_TRUE(scoped->GetString("ph", &phase));
  EXPECT_TRUE(scoped->GetInteger("dur", &duration));
  EXPECT_EQ(3, count);
  EXPECT_EQ("copied", label);
  // A scoped event is written as one complete event, phase "X", with its duration, not as a begin
  // and end pair.
  EXPECT_EQ("X", phase);
  EXPECT_GE(duration, 0);

  const DictionaryValue* instant = FindEvent(*events, "instant");
  ASSERT_TRUE(instant);
  std::string scope;
  EXPECT_TRUE(instant->GetString("s", &scope));
  EXPECT_EQ("p", scope);

  const DictionaryValue* async = FindEvent(*events, "async");
  ASSERT_TRUE(async);
  std::string id;
  EXPECT_TRUE(async->GetString("id", &id));
  EXPECT_EQ("0x10", id);

  const DictionaryValue* counter = FindEvent(*events, "counter");
  ASSERT_TRUE(counter);
  int value = 0;
  EXPECT_TRUE(counter->GetInteger("args.value", &value));
  EXPECT_EQ(7, value);
}

// The end of an event whose buffer was flushed meanwhile finds nothing,
// and in particular not an event of the next recording.
TEST_F(TraceLogTest, EventEndingAfterAFlushIsLeftWithoutDuration) {
  Enable("trace_log_test");
  {
    TRACE_EVENT0("trace_log_test", "spans_flush");
    // The comma operator guarantees that the flush finishes before the parsing starts. The event
    // is still open at this point, so it is written without a duration.
    std::unique_ptr<ListValue> events = (DisableAndFlush(), ParsedEvents());
    const DictionaryValue* spanning = FindEvent(*events, "spans_flush");
    ASSERT_TRUE(spanning);
    EXPECT_FALSE(spanning->HasKey("dur"));
    // Recording starts again within the same scope, so the closing brace ends the old event while
    // a new buffer is in use. The new event may sit at the position the old handle names, and must
    // not be given a duration.
    Enable("trace_log_test");
    TRACE_EVENT_INSTANT0("trace_log_test", "after_flush", TRACE_EVENT_SCOPE_THREAD);
  }
  std::unique_ptr<ListValue> events = (DisableAndFlush(), ParsedEvents());
  const DictionaryValue* after = FindEvent(*events, "after_flush");
  ASSERT_TRUE(after);
  EXPECT_FALSE(after->HasKey("dur"));
}

TEST_F(TraceLogTest, TracedValueArgumentIsWrittenAtFlush) {
  Enable("trace_log_test");
  std::unique_ptr<TracedValue> value(new TracedValue);
  value->SetInteger("width", 640);
  // The event takes over the TracedValue, which appears in the output as a nested object, not as a
  // quoted string.
  TRACE_EVENT_INSTANT1("trace_log_test", "structured", TRACE_EVENT_SCOPE_THREAD, "frame",
                       std::move(value));
  std::string json = DisableAndFlush();
  EXPECT_NE(std::string::npos, json.find("\"args\":{\"frame\":{\"width\":640}}")) << json;
}

TEST_F(TraceLogTest, FlushWithoutEventsDeliversOneEmptyFragment) {
  Flush();
  ASSERT_EQ(1u, fragments_.size());
  EXPECT_EQ("", fragments_[0]);
  EXPECT_FALSE(more_flags_[0]);
}

TEST_F(TraceLogTest, FlushWhileRecordingDeliversNothing) {
  Enable("trace_log_test");
  TRACE_EVENT0("trace_log_test", "kept");
  // While recording is on, the flush answers with a single empty fragment and leaves the buffer
  // alone. The event is therefore still found after the proper disable and flush below.
  Flush();
  ASSERT_EQ(1u, fragments_.size());
  EXPECT_EQ("", fragments_[0]);
  EXPECT_TRUE(FindEvent(*(DisableAndFlush(), ParsedEvents()), "kept"));
}

TEST_F(TraceLogTest, EventsAreJoinedAndSplitIntoFragments) {
  Enable("trace_log_test");
  TRACE_EVENT_INSTANT0("trace_log_test", "first", TRACE_EVENT_SCOPE_THREAD);
  TRACE_EVENT_INSTANT0("trace_log_test", "second", TRACE_EVENT_SCOPE_THREAD);
  std::string json = DisableAndFlush();
  // Checks the exact joint between two events in a fragment: a comma and a newline. The first
  // event ends with its thread scope, "t".
  EXPECT_NE(std::string::npos, json.find("\"s\":\"t\"},\n{"));

  Enable("trace_log_test");
  // Ten such events carry 10 * 10240 = 102400 bytes of data, and their other fields take the text
  // past that limit. So 25 events need at least three fragments.
  const std::string big(10 * 1024, 'x');
  for (int i = 0; i < 25; ++i)
    TRACE_EVENT_INSTANT1("trace_log_test", "big", TRACE_EVENT_SCOPE_THREAD, "data", big);
  DisableAndFlush();
  ASSERT_GE(fragments_.size(), 3u);
  // A fragment is closed only once it has passed 102400 bytes, so it exceeds that by at most one
  // event: 10240 bytes of data plus up to 1024 for the remaining fields. The last fragment may be
  // shorter and is left out.
  for (size_t i = 0; i + 1 < fragments_.size(); ++i) {
    EXPECT_TRUE(more_flags_[i]);
    EXPECT_GT(fragments_[i].size(), 102400u);
    EXPECT_LT(fragments_[i].size(), 102400u + big.size() + 1024);
    EXPECT_NE(',', fragments_[i].back());
  }
  EXPECT_FALSE(more_flags_.back());
  // All 25 events are still there after joining, so none was lost or repeated at a fragment
  // boundary.
  EXPECT_EQ(25u, CountOf(JoinedFragments(), "\"name\":\"big\""));
}

// Each pass opens and closes one scoped event. With a count of 0 it records nothing and serves as
// a plain task to post.
void RecordEvents(int count) {
  for (int i = 0; i < count; ++i) {
    TRACE_EVENT1("trace_log_test", "threaded", "i", i);
  }
}

TEST_F(TraceLogTest, PerThreadBuffersAreFlushedFromEveryThread) {
  Enable("trace_log_test");
  const int kThreads = 3;
  const int kEvents = 150;  // More than two chunks per thread.
  std::vector<std::unique_ptr<Thread>> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back(new Thread(StringPrintf("TraceLogTestThread%d", i)));
    ASSERT_TRUE(threads.back()->Start());
    threads.back()->task_runner()->PostTask(FROM_HERE, Bind(&RecordEvents, kEvents));
  }
  // Waits until each thread has run its posted task; otherwise recording could be disabled before
  // all events were made.
  for (auto& thread : threads)
    thread->FlushForTesting();
  RecordEvents(kEvents);

  // The threads must still be running here, since each of them gives up its chunk in a task that
  // the flush posts to it.
  DisableAndFlush();
  std::string json = JoinedFragments();
  // Three threads and the test thread record 150 events each, 600 in total.
  EXPECT_EQ(static_cast<size_t>((kThreads + 1) * kEvents), CountOf(json, "\"name\":\"threaded\""));
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_NE(std::string::npos,
              json.find(StringPrintf("\"args\":{\"name\":\"TraceLogTestThread%d\"}", i)));
  }

  // The threads record into fresh buffers after the flush.
  Enable("trace_log_test");
  threads[0]->task_runner()->PostTask(FROM_HERE, Bind(&RecordEvents, 1));
  threads[0]->FlushForTesting();
  DisableAndFlush();
  EXPECT_EQ(1u, CountOf(JoinedFragments(), "\"name\":\"threaded\""));
  // Stopped only now, because both flushes above depended on the threads' loops.
  for (auto& thread : threads)
    thread->Stop();
}

// Records first and signals afterwards, so that the waiting test knows the event is already in
// this thread's chunk. The thread then runs no further task until released. Both events belong to
// the caller and must outlive the task.
void RecordAndBlock(WaitableEvent* recorded, WaitableEvent* release) {
  TRACE_EVENT_INSTANT0("trace_log_test", "blocked", TRACE_EVENT_SCOPE_THREAD);
  recorded->Signal();
  release->Wait();
}

// Queues tasks until the test runs them, and notes their delays.
class DelayRecordingTaskRunner : public TestSimpleTaskRunner {
 public:
  bool PostDelayedTask(const tracked_objects::Location& from_here,
                       Closure task,
                       TimeDelta delay) override {
    // Notes the delay and queues the task as usual. The task can then be run at once, without the
    // time passing.
    delays.push_back(delay);
    return TestSimpleTaskRunner::PostDelayedTask(from_here, task, delay);
  }

  std::vector<TimeDelta> delays;

 private:
  ~DelayRecordingTaskRunner() override = default;
};

// A thread that does not run its flush task in time loses its chunk; the
// flush ends without it.
TEST_F(TraceLogTest, FlushTimesOutOnABlockedThread) {
  Enable("trace_log_test");
  Thread thread("TraceLogBlockedThread");
  ASSERT_TRUE(thread.Start());
  WaitableEvent recorded(WaitableEvent::ResetPolicy::MANUAL,
                         WaitableEvent::InitialState::NOT_SIGNALED);
  WaitableEvent release(WaitableEvent::ResetPolicy::MANUAL,
                        WaitableEvent::InitialState::NOT_SIGNALED);
  thread.task_runner()->PostTask(
      FROM_HERE, Bind(&RecordAndBlock, Unretained(&recorded), Unretained(&release)));
  // Without this wait the flush could start before the thread has a chunk to lose.
  recorded.Wait();

  // The flush runs on a thread whose task runner only holds the timeout, so
  // that the test, not the clock, decides when the time is up.
  std::vector<std::string> fragments;
  bool last_fragment = false;
  std::vector<TimeDelta> delays;
  std::thread flusher([&] {
    // This thread has no message loop, so its event goes to the shared chunk, which the flush can
    // collect without the blocked thread.
    TRACE_EVENT_INSTANT0("trace_log_test", "unblocked", TRACE_EVENT_SCOPE_THREAD);
    TraceLog::GetInstance()->SetDisabled();
    scoped_refptr<DelayRecordingTaskRunner> timer(new DelayRecordingTaskRunner);
    // Has to be in place before Flush(), which posts its timeout to the current thread's task
    // runner.
    ThreadTaskRunnerHandle handle(timer);
    TraceLog::GetInstance()->Flush(Bind(
        [](std::vector<std::string>* out, bool* last,
           const scoped_refptr<RefCountedString>& events, bool has_more_events) {
          out->push_back(events->data());
          *last = !has_more_events;
        },
        Unretained(&fragments), Unretained(&last_fragment)));
    // Nothing ends the flush but the timeout.
    delays = timer->delays;
    // Still empty after Flush() returned: the flush is waiting for the blocked thread. Running the
    // queued timeout task is what ends it.
    EXPECT_TRUE(fragments.empty());
    timer->RunUntilIdle();
  });
  // The join makes the variables filled on the other thread ready to be read here.
  flusher.join();

  EXPECT_EQ(std::vector<TimeDelta>{TimeDelta::FromMilliseconds(3000)}, delays);
  EXPECT_TRUE(last_fragment);
  std::string json;
  for (const std::string& fragment : fragments)
    json += fragment;
  EXPECT_EQ(1u, CountOf(json, "\"name\":\"unblocked\""));
  // The needle includes the quote before the name, so "unblocked" does not count as "blocked".
  EXPECT_EQ(0u, CountOf(json, "\"name\":\"blocked\""));

  // Must come before Stop(), which waits for the thread and would otherwise never return.
  release.Signal();
  thread.Stop();
  // The stale chunk is freed, never handed to the next recording.
  Enable("trace_log_test");
  EXPECT_EQ(0u, CountOf(DisableAndFlush(), "\"name\":\"blocked\""));
}

TEST_F(TraceLogTest, ThreadWithoutLoopUsesSharedChunk) {
  Enable("trace_log_test");
  // A std::thread has no task runner, so no flush task could be posted to it. Its event must
  // survive the thread's end and still have received its duration.
  std::thread thread([] { TRACE_EVENT0("trace_log_test", "loopless"); });
  thread.join();
  DisableAndFlush();
  std::unique_ptr<ListValue> events = ParsedEvents();
  const DictionaryValue* event = FindEvent(*events, "loopless");
  ASSERT_TRUE(event);
  int duration = -1;
  EXPECT_TRUE(event->GetInteger("dur", &duration));
  EXPECT_GE(duration, 0);
}

TEST_F(TraceLogTest, WorkerThreadFlushWithoutSchedulerCompletes) {
  Enable("trace_log_test");
  TRACE_EVENT0("trace_log_test", "for_worker");
  TraceLog::GetInstance()->SetDisabled();
  // The fixture sets up no task scheduler. A flush that waited for one would hang here, since
  // Flush() returns only after the last fragment.
  Flush(true);
  EXPECT_TRUE(flush_done_);
  EXPECT_TRUE(FindEvent(*ParsedEvents(), "for_worker"));
}

void NameAndRecord(const std::string& name) {
  PlatformThread::SetName(name);
  TRACE_EVENT0("trace_log_test", "named");
}

TEST_F(TraceLogTest, ThreadNamesAccumulate) {
  Enable("trace_log_test");
  Thread thread("TraceNameA");
  ASSERT_TRUE(thread.Start());
  // The tasks run in posting order on one thread, which is thus called A, B and A again. The
  // metadata lists each name once, in the order first seen: "TraceNameA,TraceNameB".
  thread.task_runner()->PostTask(FROM_HERE, Bind(&NameAndRecord, std::string("TraceNameA")));
  thread.task_runner()->PostTask(FROM_HERE, Bind(&NameAndRecord, std::string("TraceNameB")));
  thread.task_runner()->PostTask(FROM_HERE, Bind(&NameAndRecord, std::string("TraceNameA")));
  thread.FlushForTesting();
  std::string json = DisableAndFlush();
  thread.Stop();
  EXPECT_NE(std::string::npos, json.find("\"args\":{\"name\":\"TraceNameA,TraceNameB\"}")) << json;
}

TEST_F(TraceLogTest, NameWhitelistFilterDecidesWhatIsRecorded) {
  TraceConfig config("trace_log_test", "");
  TraceConfig::EventFilterConfig filter(EventNameFilter::kName);
  filter.AddIncludedCategory("trace_log_test");
  std::unique_ptr<DictionaryValue> args(new DictionaryValue);
  std::unique_ptr<ListValue> names(new ListValue);
  names->AppendString("kept");
  // The whitelist reaches the filter as a list in its arguments. Only events with a listed name
  // are to be recorded.
  args->Set("event_name_whitelist", std::move(names));
  filter.SetArgs(std::move(args));
  config.SetEventFilters({filter});

  TraceLog* log = TraceLog::GetInstance();
  // The filter takes part only with the filtering bit set. The category's state byte then carries
  // both bits, as checked next.
  log->SetEnabled(config, TraceLog::RECORDING_MODE | TraceLog::FILTERING_MODE);
  EXPECT_EQ(TraceCategory::ENABLED_FOR_RECORDING | TraceCategory::ENABLED_FOR_FILTERING,
            *TraceLog::GetCategoryGroupEnabled("trace_log_test"));
  EXPECT_EQ(1u, log->GetCurrentTraceConfig().event_filters().size());
  {
    TRACE_EVENT0("trace_log_test", "kept");
    TRACE_EVENT0("trace_log_test", "dropped");
  }
  log->SetDisabled(TraceLog::RECORDING_MODE | TraceLog::FILTERING_MODE);
  Flush();
  std::unique_ptr<ListValue> events = ParsedEvents();
  const DictionaryValue* kept = FindEvent(*events, "kept");
  ASSERT_TRUE(kept);
  // The filter decides when the event begins; the end of an accepted event must still be recorded
  // and supply its duration.
  EXPECT_TRUE(kept->HasKey("dur"));
  EXPECT_FALSE(FindEvent(*events, "dropped"));
}

TEST_F(TraceLogTest, HeapProfilerFilterMirrorsOpenEventsAndKeepsThem) {
  TraceConfig config("trace_log_test", "");
  TraceConfig::EventFilterConfig filter(HeapProfilerEventFilter::kName);
  filter.AddIncludedCategory("trace_log_test");
  config.SetEventFilters({filter});
  AllocationContextTracker::SetCaptureMode(AllocationContextTracker::CaptureMode::PSEUDO_STACK);
  AllocationContextTracker* tracker = AllocationContextTracker::GetInstanceForCurrentThread();
  ASSERT_TRUE(tracker);
  // The stack may already hold entries, so the test compares with this depth and does not assume
  // an empty stack.
  const size_t depth_before = tracker->pseudo_stack().size();

  TraceLog* log = TraceLog::GetInstance();
  log->SetEnabled(config, TraceLog::RECORDING_MODE | TraceLog::FILTERING_MODE);
  std::string open_name;
  {
    TRACE_EVENT0("trace_log_test", "open");
    // The name is copied while the event is open, as it is popped at the closing brace. The depth
    // check keeps back() from being called on an empty stack; if nothing was pushed, open_name
    // stays empty and the check below fails.
    if (tracker->pseudo_stack().size() == depth_before + 1)
      open_name = tracker->pseudo_stack().back().trace_event_name;
  }
  // Read while filtering is still on, so that it shows the effect of the closing brace alone.
  const size_t depth_after = tracker->pseudo_stack().size();
  log->SetDisabled(TraceLog::RECORDING_MODE | TraceLog::FILTERING_MODE);
  AllocationContextTracker::SetCaptureMode(AllocationContextTracker::CaptureMode::DISABLED);
  Flush();

  EXPECT_EQ("open", open_name);
  EXPECT_EQ(depth_before, depth_after);
  EXPECT_TRUE(FindEvent(*ParsedEvents(), "open"));
}

TEST_F(TraceLogTest, FullVectorBufferStopsRecording) {
  Enable("trace_log_test");
  const size_t kChunkEvents = TraceBufferChunk::kTraceBufferChunkSize;
  // Fills 3999 whole chunks and puts one event into the next. Taking that chunk makes the buffer
  // full and stops recording, so the rest of the chunk stays unused.
  const size_t kRecordable = 3999 * kChunkEvents + 1;
  // The ten extra events come after recording has stopped by itself and must leave no trace.
  for (size_t i = 0; i < kRecordable + 10; ++i)
    TRACE_EVENT_INSTANT0("trace_log_test", "fill", TRACE_EVENT_SCOPE_THREAD);
  EXPECT_FALSE(TraceLog::GetInstance()->IsEnabled());
  Flush();
  std::string json = JoinedFragments();
  // The event that took the last chunk is kept; later ones are not.
  EXPECT_EQ(kRecordable, CountOf(json, "\"name\":\"fill\""));
  EXPECT_EQ(1u, CountOf(json, "\"name\":\"trace_buffer_overflowed\""));
}

TEST_F(TraceLogTest, SyntheticDelaysComeFromTheConfiguration) {
  // Lookup by name gives the same delay object that the configuration string changes, so its
  // effect can be read from here.
  TraceEventSyntheticDelay* delay = TraceEventSyntheticDelay::Lookup("test.FromConfig");
  delay->SetMode(TraceEventSyntheticDelay::STATIC);
  // The entries for one delay apply in order. The first sets 0.5 seconds, or 500 ms, and the
  // oneshot mode; the second names only a mode, so it replaces oneshot and keeps the duration.
  Enable("DELAY(test.FromConfig;0.5;oneshot),DELAY(test.FromConfig;alternating)");
  EXPECT_EQ(TimeDelta::FromMilliseconds(500), delay->target_duration());
  EXPECT_EQ(TraceEventSyntheticDelay::ALTERNATING, delay->mode());
  TraceLog::GetInstance()->SetDisabled();
  // A configuration that does not mention the delay leaves it with a duration of zero, so delays
  // do not carry over from one recording to the next.
  Enable("*");
  EXPECT_EQ(TimeDelta(), delay->target_duration());
}

TEST_F(TraceLogTest, ConsoleEchoLines) {
  TraceLog* log = TraceLog::GetInstance();
  const unsigned char* category = TraceLog::GetCategoryGroupEnabled("echo");
  // A thread id no real thread has: its name is empty.
  const int kThreadId = -4242;
  // The events are filled in by hand and never added to the log, so their timestamps, in
  // microseconds, are fixed and the printed durations can be predicted.
  TraceEvent outer, inner;
  outer.Initialize(kThreadId, TimeTicks::FromInternalValue(1000), ThreadTicks(), 'X', category,
                   "outer", nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, 0);
  inner.Initialize(kThreadId, TimeTicks::FromInternalValue(2000), ThreadTicks(), 'X', category,
                   "inner", nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, 0);

  std::string begin_outer = log->EventToConsoleMessage('B', outer.timestamp(), &outer);
  ASSERT_EQ(0u, begin_outer.find(": \x1b[0;3"));
  // Takes the colour digit and the closing "m" from the first line, since the test does not fix
  // which colour the thread gets. The other lines must use the same one.
  std::string prefix = begin_outer.substr(0, strlen(": \x1b[0;3") + 2);
  const std::string reset = "\x1b[0;m";
  EXPECT_EQ(prefix + "outer[echo]" + reset, begin_outer);
  // The outer event is still open, so the inner one is indented by one "| ". The begin and end
  // calls must nest, as the log works out depth and duration from the open events of the thread.
  EXPECT_EQ(prefix + "| inner[echo]" + reset,
            log->EventToConsoleMessage('B', inner.timestamp(), &inner));
  // 3500 - 2000 = 1500 microseconds, printed as 1.500 ms. The end line has the same indentation as
  // its begin line.
  EXPECT_EQ(prefix + "| inner[echo] (1.500 ms)" + reset,
            log->EventToConsoleMessage('E', TimeTicks::FromInternalValue(3500), &inner));
  // 5000 - 1000 = 4000 microseconds, printed as 4.000 ms, with no indentation since nothing else
  // is open.
  EXPECT_EQ(prefix + "outer[echo] (4.000 ms)" + reset,
            log->EventToConsoleMessage('E', TimeTicks::FromInternalValue(5000), &outer));
}

TEST_F(TraceLogTest, ConsoleModeStillRecords) {
  Enable("trace_log_test", "trace-to-console");
  EXPECT_EQ(TraceLog::kInternalEchoToConsole, TraceLog::GetInstance()->trace_options());
  { TRACE_EVENT0("trace_log_test", "echoed"); }
  DisableAndFlush();
  EXPECT_TRUE(FindEvent(*ParsedEvents(), "echoed"));
}

TEST_F(TraceLogTest, RecordingAgainWithOtherOptionsDropsUnflushedEvents) {
  Enable("trace_log_test");
  TRACE_EVENT0("trace_log_test", "kept_across");
  TraceLog::GetInstance()->SetDisabled();
  // The options are the same as before, so the unflushed event stays in the buffer and comes out
  // together with the second one.
  Enable("trace_log_test");
  TRACE_EVENT0("trace_log_test", "second");
  std::string json = DisableAndFlush();
  EXPECT_EQ(1u, CountOf(json, "\"name\":\"kept_across\""));
  EXPECT_EQ(1u, CountOf(json, "\"name\":\"second\""));

  Enable("trace_log_test");
  TRACE_EVENT0("trace_log_test", "lost");
  TraceLog::GetInstance()->SetDisabled();
  // Changing the options is allowed here because the log is off, but it starts a new buffer, and
  // events not yet flushed are discarded.
  Enable("trace_log_test", "record-continuously");
  json = DisableAndFlush();
  EXPECT_EQ(0u, CountOf(json, "\"name\":\"lost\""));
}

// The bind ids of the events named |name| that start (flow_out) or end
// (flow_in) a flow.
void CollectFlowIds(const ListValue& events,
                    const std::string& name,
                    std::vector<std::string>* out_ids,
                    std::vector<std::string>* in_ids) {
  for (size_t i = 0; i < events.GetSize(); ++i) {
    const DictionaryValue* event = nullptr;
    std::string event_name, bind_id;
    // Events without a bind id belong to no flow and are skipped.
    if (!events.GetDictionary(i, &event) || !event->GetString("name", &event_name) ||
        event_name != name || !event->GetString("bind_id", &bind_id)) {
      continue;
    }
    // An event may both end one flow and start another; its id then goes into both lists.
    if (event->HasKey("flow_out"))
      out_ids->push_back(bind_id);
    if (event->HasKey("flow_in"))
      in_ids->push_back(bind_id);
  }
}

TEST_F(TraceLogTest, MessageLoopTaskIsTracedAndFlowsFromItsPost) {
  // Categories starting with "disabled-by-default-" are recorded only when named, so the flow
  // category is listed explicitly.
  Enable("toplevel,disabled-by-default-toplevel.flow");
  message_loop_.task_runner()->PostTask(FROM_HERE, Bind(&RecordEvents, 0));
  RunLoop().RunUntilIdle();
  DisableAndFlush();
  std::unique_ptr<ListValue> events = ParsedEvents();

  const DictionaryValue* run = FindEvent(*events, "MessageLoop::RunTask");
  ASSERT_TRUE(run);
  std::string src_file, src_func;
  EXPECT_TRUE(run->GetString("args.src_file", &src_file));
  EXPECT_NE(std::string::npos, src_file.find("trace_log_unittest"));
  EXPECT_TRUE(run->GetString("args.src_func", &src_func));
  // Google Test puts the body of a TEST_F into a method called TestBody, and FROM_HERE records
  // that function name at the post.
  EXPECT_EQ("TestBody", src_func);
  EXPECT_TRUE(run->HasKey("dur"));

  std::vector<std::string> out_ids, in_ids;
  CollectFlowIds(*events, "MessageLoop::PostTask", &out_ids, &in_ids);
  ASSERT_FALSE(in_ids.empty());
  // Other tasks may have been posted too, so it is enough that the first flow that ended was also
  // started by some recorded post.
  EXPECT_NE(out_ids.end(), std::find(out_ids.begin(), out_ids.end(), in_ids.front()));
}

// Lets a test wait for the pool's destruction, which can happen after the test has given up its
// own reference.
class PoolDestroyedObserver : public SequencedWorkerPool::TestingObserver {
 public:
  PoolDestroyedObserver()
      : destroyed(WaitableEvent::ResetPolicy::MANUAL, WaitableEvent::InitialState::NOT_SIGNALED) {}
  void OnHasWork() override {}
  void WillWaitForShutdown() override {}
  void OnDestruct() override { destroyed.Signal(); }

  WaitableEvent destroyed;
};

TEST_F(TraceLogTest, PoolTaskFlowsFromItsPostToItsRun) {
  Enable("toplevel,disabled-by-default-toplevel.flow");
  PoolDestroyedObserver observer;
  scoped_refptr<SequencedWorkerPool> pool(
      new SequencedWorkerPool(2, "TracedPool", TaskPriority::USER_VISIBLE, &observer));
  WaitableEvent ran(WaitableEvent::ResetPolicy::MANUAL, WaitableEvent::InitialState::NOT_SIGNALED);
  pool->PostTask(FROM_HERE, Bind(&WaitableEvent::Signal, Unretained(&ran)));
  ran.Wait();
  // Shutdown waits for the task's trace events to close.
  pool->Shutdown();
  // Gives up the test's own reference, without which the pool would not be destroyed and the wait
  // below would not end.
  pool = nullptr;
  // A worker may drop the last reference; the deletion then comes here.
  while (!observer.destroyed.TimedWait(TimeDelta::FromMilliseconds(10)))
    RunLoop().RunUntilIdle();
  DisableAndFlush();
  std::unique_ptr<ListValue> events = ParsedEvents();

  std::vector<std::string> out_ids, in_ids;
  CollectFlowIds(*events, "SequencedWorkerPool::Inner::PostTask", &out_ids, &in_ids);
  // Just one task was posted to the pool, so there must be exactly one start and one end, with the
  // same id.
  ASSERT_EQ(1u, out_ids.size());
  ASSERT_EQ(1u, in_ids.size());
  EXPECT_EQ(out_ids[0], in_ids[0]);

  const DictionaryValue* run = FindEvent(*events, "SequencedWorkerPool::Inner::ThreadLoop");
  ASSERT_TRUE(run);
  std::string src_func;
  EXPECT_TRUE(run->GetString("args.src_func", &src_func));
  EXPECT_EQ("TestBody", src_func);
}

TEST_F(TraceLogTest, LogAndThreadBuffersDumpTheirOverhead) {
  TraceLog* log = TraceLog::GetInstance();
  EXPECT_TRUE(MemoryDumpManager::GetInstance()->IsDumpProviderRegisteredForTesting(log));
  const MemoryDumpArgs args = {MemoryDumpLevelOfDetail::DETAILED};
  {
    ProcessMemoryDump pmd(args);
    // Called directly with a fresh dump, so the names found below can only come from the log
    // itself.
    EXPECT_TRUE(log->OnMemoryDump(args, &pmd));
    EXPECT_TRUE(pmd.GetAllocatorDump("tracing/main_trace_log/TraceLog"));
    EXPECT_TRUE(pmd.GetAllocatorDump("tracing/main_trace_log/TraceEventMemoryOverhead"));
  }

  // This thread has a loop, so its first event makes it a buffer of its own.
  Enable("trace_log_test");
  TRACE_EVENT_INSTANT0("trace_log_test", "buffered", TRACE_EVENT_SCOPE_THREAD);
  MemoryDumpProvider* buffer = log->GetThreadLocalEventBufferForTesting();
  ASSERT_TRUE(buffer);
  EXPECT_TRUE(MemoryDumpManager::GetInstance()->IsDumpProviderRegisteredForTesting(buffer));
  {
    ProcessMemoryDump pmd(args);
    EXPECT_TRUE(buffer->OnMemoryDump(args, &pmd));
    EXPECT_TRUE(pmd.GetAllocatorDump(StringPrintf("tracing/thread_%d/TraceEvent",
                                                  static_cast<int>(PlatformThread::CurrentId()))));
  }
  DisableAndFlush();
  // The flush retires the buffer, and with it the provider.
  EXPECT_FALSE(log->GetThreadLocalEventBufferForTesting());
  // The pointer is used only to ask about its registration. Nothing may be called through it after
  // the flush.
  EXPECT_FALSE(MemoryDumpManager::GetInstance()->IsDumpProviderRegisteredForTesting(buffer));
}

}  // namespace

}  // namespace trace_event
}  // namespace base
