/*
 * Checks the JSON and pretty-printed text of trace events, plus copying, moving and argument
 * filtering. Most tests build an event through the fixture's Init, which fixes the thread id and
 * start time, then compare ToJSON output with literal text. The process id comes from the TraceLog
 * singleton, so the fixture sets it before a test and puts the real one back afterwards. Argument
 * values travel as raw 64-bit words, which the two value helpers build from strings and doubles.
 */
#include "base/trace_event/trace_event_impl.h"

#include <math.h>
#include <string.h>

#include <limits>
#include <memory>
#include <string>

#include "base/bind.h"
#include "base/json/json_reader.h"
#include "base/process/process_handle.h"
#include "base/strings/stringprintf.h"
#include "base/trace_event/trace_log.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {
namespace trace_event {

namespace {

// Events written with a fixed process id so their JSON can be compared.
class TraceEventJSONTest : public testing::Test {
 protected:
  // The expected strings begin with "pid":7, which would otherwise change from run to run.
  void SetUp() override { TraceLog::GetInstance()->SetProcessID(7); }
  void TearDown() override {
    // TraceLog is a process-wide singleton, so a pid left at 7 would leak into later tests in the
    // same binary.
    TraceLog::GetInstance()->SetProcessID(static_cast<int>(GetCurrentProcId()));
  }

  // The default predicate is a null callback, which leaves arguments unfiltered.
  std::string ToJSON(const TraceEvent& event,
                     const ArgumentFilterPredicate& predicate = ArgumentFilterPredicate()) {
    std::string json;
    event.AppendAsJSON(&json, predicate);
    return json;
  }

  // An event with the given phase, flags and up to two arguments.
  void Init(TraceEvent* event,
            char phase,
            const char* category,
            const char* name,
            unsigned int flags,
            int num_args = 0,
            const char** arg_names = nullptr,
            const unsigned char* arg_types = nullptr,
            const unsigned long long* arg_values = nullptr,
            unsigned long long id = 0,
            unsigned long long bind_id = 0,
            const char* scope = nullptr,
            ThreadTicks thread_timestamp = ThreadTicks()) {
    // Every event made here has tid 9 and starts at 100 microseconds, so end times passed to
    // UpdateDuration must be read against 100. Convertible values are null, so argument types
    // given to Init must not be TRACE_VALUE_TYPE_CONVERTABLE.
    event->Initialize(9, TimeTicks::FromInternalValue(100), thread_timestamp, phase,
                      TraceLog::GetCategoryGroupEnabled(category), name, scope, id, bind_id,
                      num_args, arg_names, arg_types, arg_values, nullptr, flags);
  }
};

// Packs the pointer itself, not the characters, so the string must outlive each use of the value
// unless the event copies it.
unsigned long long StringValue(const char* str) {
  // Zeroed first because a pointer may be only four bytes wide, and memcpy would then leave the
  // rest of the word unset.
  unsigned long long value = 0;
  memcpy(&value, &str, sizeof(str));
  return value;
}

// Keeps the bit pattern of the double; a numeric cast would turn 0.5 into 0. The eight bytes fill
// the whole word, so it needs no initial value.
unsigned long long DoubleValue(double d) {
  unsigned long long value;
  memcpy(&value, &d, sizeof(d));
  return value;
}

TEST_F(TraceEventJSONTest, CompleteEventMembersInOrder) {
  TraceEvent event;
  const char* names[] = {"src_file", "src_func"};
  const unsigned char types[] = {TRACE_VALUE_TYPE_STRING, TRACE_VALUE_TYPE_STRING};
  const unsigned long long values[] = {StringValue("a.cc"), StringValue("Run")};
  Init(&event, TRACE_EVENT_PHASE_COMPLETE, "toplevel", "MessageLoop::RunTask",
       TRACE_EVENT_FLAG_NONE, 2, names, types, values);
  // 115 - 100 gives "dur":15. The null thread time goes with an event started without one, so
  // neither "tdur" nor "tts" is expected.
  event.UpdateDuration(TimeTicks::FromInternalValue(115), ThreadTicks());
  EXPECT_EQ(
      "{\"pid\":7,\"tid\":9,\"ts\":100,\"ph\":\"X\",\"cat\":\"toplevel\","
      "\"name\":\"MessageLoop::RunTask\",\"args\":{\"src_file\":\"a.cc\",\"src_func\":\"Run\"},"
      "\"dur\":15}",
      ToJSON(event));
}

TEST_F(TraceEventJSONTest, OptionalMembers) {
  const ThreadTicks tts = ThreadTicks::FromInternalValue(50);
  struct {
    char phase;
    unsigned int flags;
    unsigned long long id;
    unsigned long long bind_id;
    const char* scope;
    ThreadTicks thread_timestamp;
    // The exact text after "args":{}, closing brace included, so order and spacing count, even the
    // blank before "use_async_tts".
    const char* expected_tail;
  } cases[] = {
      // Flushed before its end: no duration, but a thread timestamp.
      {'X', 0, 0, 0, nullptr, tts, ",\"tts\":50}"},
      {'I', TRACE_EVENT_SCOPE_THREAD, 0, 0, nullptr, ThreadTicks(), ",\"s\":\"t\"}"},
      {'I', TRACE_EVENT_SCOPE_GLOBAL, 0, 0, nullptr, ThreadTicks(), ",\"s\":\"g\"}"},
      {'I', TRACE_EVENT_SCOPE_PROCESS, 0, 0, nullptr, ThreadTicks(), ",\"s\":\"p\"}"},
      {'I', TRACE_EVENT_FLAG_SCOPE_MASK, 0, 0, nullptr, ThreadTicks(), ",\"s\":\"?\"}"},
      {'S', TRACE_EVENT_FLAG_HAS_ID, 0xab, 0, nullptr, ThreadTicks(), ",\"id\":\"0xab\"}"},
      {'S', TRACE_EVENT_FLAG_HAS_ID, 0xab, 0, "sc", ThreadTicks(),
       ",\"scope\":\"sc\",\"id\":\"0xab\"}"},
      {'b', TRACE_EVENT_FLAG_HAS_LOCAL_ID, 0x1f, 0, nullptr, ThreadTicks(),
       ",\"id2\":{\"local\":\"0x1f\"}}"},
      {'b', TRACE_EVENT_FLAG_HAS_GLOBAL_ID, 0x1f, 0, nullptr, ThreadTicks(),
       ",\"id2\":{\"global\":\"0x1f\"}}"},
      {'B', TRACE_EVENT_FLAG_ASYNC_TTS, 0, 0, nullptr, ThreadTicks(), ", \"use_async_tts\":1}"},
      {'X', TRACE_EVENT_FLAG_FLOW_OUT | TRACE_EVENT_FLAG_BIND_TO_ENCLOSING, 0, 0x10, nullptr,
       ThreadTicks(), ",\"bp\":\"e\",\"bind_id\":\"0x10\",\"flow_out\":true}"},
      {'X', TRACE_EVENT_FLAG_FLOW_IN | TRACE_EVENT_FLAG_FLOW_OUT, 0, 0x10, nullptr, ThreadTicks(),
       ",\"bind_id\":\"0x10\",\"flow_in\":true,\"flow_out\":true}"},
      // A scope without an id flag is not written.
      {'B', 0, 0, 0, "sc", ThreadTicks(), "}"},
  };
  // Each case gets a fresh event. The scope bits give the letter of an instant event: 0 is "g", 8
  // is "p", 16 is "t", and the full mask, 24, matches no scope and gives "?".
  for (const auto& c : cases) {
    TraceEvent event;
    Init(&event, c.phase, "cat", "name", c.flags, 0, nullptr, nullptr, nullptr, c.id, c.bind_id,
         c.scope, c.thread_timestamp);
    std::string json = ToJSON(event);
    std::string head = StringPrintf(
        "{\"pid\":7,\"tid\":9,\"ts\":100,\"ph\":\"%c\",\"cat\":\"cat\",\"name\":\"name\","
        "\"args\":{}",
        c.phase);
    // Must stop the test on failure: substr below would throw if the text were shorter than the
    // head.
    ASSERT_EQ(0u, json.find(head)) << json;
    EXPECT_EQ(c.expected_tail, json.substr(head.size())) << c.phase << " " << c.flags;
  }
}

TEST_F(TraceEventJSONTest, CompleteEventWithThreadTimes) {
  TraceEvent event;
  Init(&event, 'X', "cat", "name", 0, 0, nullptr, nullptr, nullptr, 0, 0, nullptr,
       ThreadTicks::FromInternalValue(50));
  // Wall time runs from 100 to 130 and thread time from 50 to 60, hence "dur":30 and "tdur":10,
  // while "tts" stays at the start value, 50.
  event.UpdateDuration(TimeTicks::FromInternalValue(130), ThreadTicks::FromInternalValue(60));
  std::string json = ToJSON(event);
  EXPECT_NE(std::string::npos, json.find(",\"args\":{},\"dur\":30,\"tdur\":10,\"tts\":50}"))
      << json;
}

// Covers the text of single values. The largest unsigned number would come out as -1 if treated as
// signed, and a whole double keeps its ".0" so that it still reads as a double. NaN and the
// infinities are quoted because JSON has no number for them, and a null string pointer becomes the
// text "NULL".
TEST_F(TraceEventJSONTest, ValueForms) {
  struct {
    unsigned char type;
    unsigned long long value;
    const char* expected;
  } cases[] = {
      {TRACE_VALUE_TYPE_BOOL, 1, "true"},
      {TRACE_VALUE_TYPE_BOOL, 0, "false"},
      {TRACE_VALUE_TYPE_UINT, 18446744073709551615ull, "18446744073709551615"},
      {TRACE_VALUE_TYPE_INT, static_cast<unsigned long long>(-5ll), "-5"},
      {TRACE_VALUE_TYPE_DOUBLE, DoubleValue(1), "1.0"},
      {TRACE_VALUE_TYPE_DOUBLE, DoubleValue(0.5), "0.5"},
      {TRACE_VALUE_TYPE_DOUBLE, DoubleValue(-0.5), "-0.5"},
      {TRACE_VALUE_TYPE_DOUBLE, DoubleValue(1e300), "1e+300"},
      {TRACE_VALUE_TYPE_DOUBLE, DoubleValue(NAN), "\"NaN\""},
      {TRACE_VALUE_TYPE_DOUBLE, DoubleValue(INFINITY), "\"Infinity\""},
      {TRACE_VALUE_TYPE_DOUBLE, DoubleValue(-INFINITY), "\"-Infinity\""},
      {TRACE_VALUE_TYPE_POINTER, 0xbeef, "\"0xbeef\""},
      {TRACE_VALUE_TYPE_STRING, 0, "\"NULL\""},
      {TRACE_VALUE_TYPE_STRING, StringValue("a\"b\n"), "\"a\\\"b\\n\""},
      {TRACE_VALUE_TYPE_COPY_STRING, StringValue("x"), "\"x\""},
  };
  for (const auto& c : cases) {
    TraceValue value;
    // All union members start at the same address, so copying the raw word sets whichever member
    // the type byte selects.
    memcpy(&value, &c.value, sizeof(value));
    std::string out;
    TraceEvent::AppendValueAsJSON(c.type, value, &out);
    EXPECT_EQ(c.expected, out) << static_cast<int>(c.type);
  }
}

// Category names, argument names and scopes reach the output escaped, so
// the text is always valid JSON.
TEST_F(TraceEventJSONTest, NamesAreEscaped) {
  TraceEvent event;
  const char* names[] = {"a\"rg"};
  const unsigned char types[] = {TRACE_VALUE_TYPE_INT};
  const unsigned long long values[] = {1};
  // The id flag is needed here, since a scope is left out when no id flag is set.
  Init(&event, 'S', "odd\\category", "na\"me", TRACE_EVENT_FLAG_HAS_ID, 1, names, types, values, 1,
       0, "sco\"pe");
  std::string json = ToJSON(event);
  // Parsing and reading back proves more than a text search: an unescaped quote or backslash would
  // break the parse or change the value. The argument name is covered by the parse succeeding.
  std::unique_ptr<Value> parsed = JSONReader().ReadToValue(json);
  ASSERT_TRUE(parsed) << json;
  const DictionaryValue* dict = nullptr;
  ASSERT_TRUE(parsed->GetAsDictionary(&dict));
  std::string text;
  EXPECT_TRUE(dict->GetString("cat", &text));
  EXPECT_EQ("odd\\category", text);
  EXPECT_TRUE(dict->GetString("name", &text));
  EXPECT_EQ("na\"me", text);
  EXPECT_TRUE(dict->GetString("scope", &text));
  EXPECT_EQ("sco\"pe", text);
}

// Returning false strips the arguments as a whole, so the per-argument predicate is left
// untouched.
bool StripAll(const char*, const char*, ArgumentNameFilterPredicate*) {
  return false;
}

bool KeepOnlyA(const char* arg_name) {
  return strcmp(arg_name, "a") == 0;
}

// Returns true to keep the argument list, and hands back a predicate that then decides argument by
// argument.
bool FilterByName(const char*, const char*, ArgumentNameFilterPredicate* arg_filter) {
  *arg_filter = Bind(&KeepOnlyA);
  return true;
}

TEST_F(TraceEventJSONTest, ArgumentFilter) {
  const char* names[] = {"a", "b"};
  const unsigned char types[] = {TRACE_VALUE_TYPE_INT, TRACE_VALUE_TYPE_INT};
  const unsigned long long values[] = {1, 2};

  TraceEvent with_args;
  Init(&with_args, 'B', "cat", "name", 0, 2, names, types, values);
  // With everything stripped, "args" holds a string instead of an object.
  EXPECT_NE(std::string::npos,
            ToJSON(with_args, Bind(&StripAll)).find("\"args\":\"__stripped__\""));
  // A rejected argument keeps its name and loses only its value.
  EXPECT_NE(
      std::string::npos,
      ToJSON(with_args, Bind(&FilterByName)).find("\"args\":{\"a\":1,\"b\":\"__stripped__\"}"));

  TraceEvent without_args;
  Init(&without_args, 'B', "cat", "name", 0);
  // With no arguments there is nothing to strip, so an empty object is expected even under
  // StripAll.
  EXPECT_NE(std::string::npos, ToJSON(without_args, Bind(&StripAll)).find("\"args\":{}"));
}

// Uses writable arrays so the originals can be overwritten after Init. If the event had kept the
// caller's pointers, the JSON would show the new text.
TEST_F(TraceEventJSONTest, CopyFlagCopiesStrings) {
  char name[] = "original";
  char arg_name[] = "arg";
  char arg_value[] = "value";
  const char* names[] = {arg_name};
  const unsigned char types[] = {TRACE_VALUE_TYPE_STRING};
  const unsigned long long values[] = {StringValue(arg_value)};
  TraceEvent event;
  Init(&event, 'B', "cat", name, TRACE_EVENT_FLAG_COPY, 1, names, types, values);
  // Each replacement is as long as the text it overwrites, so it fits the array: "original" and
  // "changed!" both have eight characters.
  strcpy(name, "changed!");
  strcpy(arg_name, "xyz");
  strcpy(arg_value, "other");
  std::string json = ToJSON(event);
  EXPECT_NE(std::string::npos, json.find("\"name\":\"original\",\"args\":{\"arg\":\"value\"}"))
      << json;
  // The flag also turns a plain string argument into a copied one, so the stored type differs from
  // the one passed in.
  EXPECT_EQ(TRACE_VALUE_TYPE_COPY_STRING, event.arg_type(0));
}

TEST_F(TraceEventJSONTest, MoveFromKeepsEveryField) {
  std::unique_ptr<TraceEvent> source(new TraceEvent);
  char arg_value[] = "copied";
  const char* names[] = {"s"};
  const unsigned char types[] = {TRACE_VALUE_TYPE_COPY_STRING};
  const unsigned long long values[] = {StringValue(arg_value)};
  Init(source.get(), 'X', "cat", "name", TRACE_EVENT_FLAG_FLOW_IN, 1, names, types, values, 0, 0x42,
       nullptr, ThreadTicks::FromInternalValue(5));
  source->UpdateDuration(TimeTicks::FromInternalValue(110), ThreadTicks::FromInternalValue(8));
  // Taken before the move, because MoveFrom consumes the source.
  std::string expected = ToJSON(*source);

  TraceEvent slot;
  // The source is handed over for good, so the copied argument string must now belong to the slot
  // for the JSON below to match.
  slot.MoveFrom(std::move(source));
  EXPECT_EQ(0x42u, slot.bind_id());
  // Thread time ran from 5 to 8.
  EXPECT_EQ(3, slot.thread_duration().InMicroseconds());
  EXPECT_EQ(expected, ToJSON(slot));
}

TEST_F(TraceEventJSONTest, PrettyPrinted) {
  const char* names[] = {"a", "b"};
  const unsigned char types[] = {TRACE_VALUE_TYPE_INT, TRACE_VALUE_TYPE_STRING};
  const unsigned long long values[] = {3, StringValue("x")};
  TraceEvent event;
  Init(&event, 'B', "cat", "name", 0, 2, names, types, values);
  std::ostringstream out;
  event.AppendPrettyPrinted(&out);
  // Names are printed bare while a string value keeps its quotes.
  EXPECT_EQ("name[cat], {a:3, b:\"x\"}", out.str());

  TraceEvent bare;
  Init(&bare, 'B', "cat", "name", 0);
  std::ostringstream bare_out;
  bare.AppendPrettyPrinted(&bare_out);
  // Without arguments the comma and braces disappear too.
  EXPECT_EQ("name[cat]", bare_out.str());
}

TEST_F(TraceEventJSONTest, ProcessIdFlag) {
  TraceEvent event;
  // Calls Initialize directly because Init always passes thread id 9. With this flag the first
  // parameter is taken as a process id, so 1234 replaces the fixture's 7 and the thread id is
  // written as -1.
  event.Initialize(1234, TimeTicks::FromInternalValue(1), ThreadTicks(), 'I',
                   TraceLog::GetCategoryGroupEnabled("cat"), "n", nullptr, 0, 0, 0, nullptr,
                   nullptr, nullptr, nullptr, TRACE_EVENT_FLAG_HAS_PROCESS_ID);
  EXPECT_EQ(0u, ToJSON(event).find("{\"pid\":1234,\"tid\":-1,"));
}

TEST_F(TraceEventJSONTest, MoreThanOneIdFlagIsFatal) {
  TraceEvent event;
  Init(&event, 'S', "cat", "name", TRACE_EVENT_FLAG_HAS_ID | TRACE_EVENT_FLAG_HAS_LOCAL_ID);
  // Only the JSON step sits inside the death check: Initialize accepts the conflicting flags, and
  // the failure comes when the event is written.
  EXPECT_DEATH(ToJSON(event), "More than one of the ID flags are set");
}

}  // namespace

}  // namespace trace_event
}  // namespace base
