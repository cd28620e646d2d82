/*
 * Checks the JSON that recorded values turn into, and the memory accounting. The tests that
 * compare text fill a TracedValue and pass it to ToJSON, so recording, replay and rendering are
 * exercised together.
 */
#include "base/trace_event/traced_value.h"

#include <string.h>

#include <string>

#include "base/trace_event/trace_event_memory_overhead.h"
#include "base/trace_event/trace_event_memory_overhead_test_util.h"
#include "gtest/gtest.h"

namespace base {
namespace trace_event {

namespace {

std::string ToJSON(const TracedValue& value) {
  std::string json;
  value.AppendAsTraceFormat(&json);
  return json;
}

TEST(TracedValueTest, Empty) {
  TracedValue value;
  EXPECT_EQ("{}", ToJSON(value));
}

TEST(TracedValueTest, NestedDictionary) {
  TracedValue value;
  value.SetString("a", "x");
  value.BeginDictionary("d");
  value.SetString("b", "y");
  value.EndDictionary();
  EXPECT_EQ("{\"a\":\"x\",\"d\":{\"b\":\"y\"}}", ToJSON(value));
}

// List items keep their call order, while dictionary keys come out sorted, hence "bool" before
// "int" although it was recorded later.
TEST(TracedValueTest, EveryKind) {
  TracedValue value;
  value.SetInteger("int", 3);
  value.SetDouble("double", 0.5);
  value.SetBoolean("bool", true);
  value.BeginArray("list");
  value.AppendInteger(1);
  value.AppendString("s");
  value.AppendBoolean(false);
  value.AppendDouble(2.5);
  value.BeginDictionary();
  value.SetInteger("k", 1);
  value.EndDictionary();
  value.BeginArray();
  value.EndArray();
  value.EndArray();
  EXPECT_EQ("{\"bool\":true,\"double\":0.5,\"int\":3,\"list\":[1,\"s\",false,2.5,{\"k\":1},[]]}",
            ToJSON(value));
}

TEST(TracedValueTest, LastValueOfAKeyWinsAndKeysAreOrdered) {
  TracedValue value;
  value.SetInteger("z", 1);
  value.SetInteger("a", 2);
  value.SetInteger("z", 3);
  EXPECT_EQ("{\"a\":2,\"z\":3}", ToJSON(value));
}

TEST(TracedValueTest, KeysOutliveTheCallersString) {
  TracedValue value;
  {
    char key[] = "transient";
    value.SetInteger(key, 1);
    // Reusing the key makes the dictionary replace the integer, leaving one entry in the output.
    value.BeginDictionary(key);
    value.EndDictionary();
    // Overwrites all but the terminator, so a recorder that had kept the pointer would not find
    // "transient" there.
    memset(key, 'x', sizeof(key) - 1);
  }
  EXPECT_EQ("{\"transient\":{}}", ToJSON(value));
}

TEST(TracedValueTest, EstimatesItsPickle) {
  TracedValue value;
  value.SetString("a", std::string(1000, 'x'));
  TraceEventMemoryOverhead overhead;
  value.EstimateTraceMemoryOverhead(&overhead);
  // Counts entries, not bytes: one estimate adds one entry, however long the string.
  EXPECT_EQ(1u, GetOverheadCountByName(overhead, "TracedValue"));
}

}  // namespace

}  // namespace trace_event
}  // namespace base
