/*
 * Exercises several test helpers through what a caller can observe: discardable memory that loses
 * its contents, a scoped feature list, command line restoration between tests, and the trace file
 * writer. The command line tests depend on the listener that TestSuite::Initialize() installs.
 */
#include <string.h>

#include <memory>
#include <string>

#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/memory/discardable_memory.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/test_discardable_memory_allocator.h"
#include "base/test/trace_to_file.h"
#include "base/trace_event/trace_event.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(TestDiscardableMemoryAllocatorTest, ContentsAreAlwaysDiscarded) {
  TestDiscardableMemoryAllocator allocator;
  std::unique_ptr<DiscardableMemory> memory = allocator.AllocateLockedDiscardableMemory(16);
  ASSERT_TRUE(memory);
  // Non-zero bytes make the later comparison with zeros meaningful.
  memset(memory->data(), 0xAB, 16);
  memory->Unlock();
  for (int i = 0; i < 2; ++i) {
    // A failed Lock() reports lost contents but still leaves the memory locked, so data may be
    // read and an Unlock() must follow. The second round shows that this repeats.
    EXPECT_FALSE(memory->Lock());
    EXPECT_EQ(std::string(16, '\0'), std::string(memory->data_as<char>(), 16));
    memory->Unlock();
  }
  EXPECT_EQ(nullptr, memory->CreateMemoryAllocatorDump("x", nullptr));
}

TEST(TestDiscardableMemoryAllocatorDeathTest, MisuseIsFatal) {
  TestDiscardableMemoryAllocator allocator;
  std::unique_ptr<DiscardableMemory> memory = allocator.AllocateLockedDiscardableMemory(4);
  // The memory is still locked from allocation. A death test runs its statement in a child
  // process, so the parent's lock state is unchanged and the Unlock() below is valid.
  EXPECT_DEATH(memory->Lock(), "!is_locked_");
  memory->Unlock();
  EXPECT_DEATH(memory->Unlock(), "is_locked_");
  EXPECT_DEATH(memory->data(), "is_locked_");
}

const Feature kTestFeature{"LauncherTestFeature", FEATURE_DISABLED_BY_DEFAULT};

TEST(ScopedFeatureListTest, EnablesForItsScopeAndRestoresTheOriginal) {
  // May be null or a list made by the suite; only the pointer's identity matters here.
  FeatureList* original = FeatureList::GetInstance();
  {
    // Never initialised: leaves the global list alone.
    test::ScopedFeatureList unused;
  }
  EXPECT_EQ(original, FeatureList::GetInstance());
  {
    test::ScopedFeatureList scoped;
    scoped.InitAndEnableFeature(kTestFeature);
    // The feature is disabled by default, so seeing it enabled proves that the scoped list is in
    // effect.
    EXPECT_TRUE(FeatureList::IsEnabled(kTestFeature));
    EXPECT_NE(original, FeatureList::GetInstance());
  }
  EXPECT_EQ(original, FeatureList::GetInstance());
  EXPECT_FALSE(FeatureList::IsEnabled(kTestFeature));
}

TEST(TestClientInitializerTest, SwitchesAddedByATestAreGoneInTheNext1) {
  // This test and the next check for the same switch and then add it, so whichever runs second
  // detects a leak, in either order.
  EXPECT_FALSE(CommandLine::ForCurrentProcess()->HasSwitch("launcher-leaked-switch"));
  CommandLine::ForCurrentProcess()->AppendSwitch("launcher-leaked-switch");
}

TEST(TestClientInitializerTest, SwitchesAddedByATestAreGoneInTheNext2) {
  EXPECT_FALSE(CommandLine::ForCurrentProcess()->HasSwitch("launcher-leaked-switch"));
  CommandLine::ForCurrentProcess()->AppendSwitch("launcher-leaked-switch");
}

TEST(TraceToFileTest, WritesOneEventListAndEndsOnce) {
  ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  const FilePath path = temp_dir.GetPath().AppendASCII("trace.json");
  {
    test::TraceToFile trace_to_file;
    // Ending what never started writes nothing.
    trace_to_file.EndTracingIfNeeded();
    EXPECT_FALSE(PathExists(path));

    trace_to_file.BeginTracing(path, "*");
    TRACE_EVENT_INSTANT0("launcher-test", "TraceToFileProbe", TRACE_EVENT_SCOPE_THREAD);
    trace_to_file.EndTracingIfNeeded();
    // The second call must not write another closing "]}", which the last check would notice.
    trace_to_file.EndTracingIfNeeded();
  }
  std::string contents;
  ASSERT_TRUE(ReadFileToString(path, &contents));
  std::unique_ptr<Value> value = JSONReader().ReadToValue(contents);
  const DictionaryValue* root = nullptr;
  const ListValue* events = nullptr;
  // The null check comes first, since contents that are not valid JSON give a null value.
  ASSERT_TRUE(value && value->GetAsDictionary(&root)) << contents;
  EXPECT_TRUE(root->GetList("traceEvents", &events));
  EXPECT_NE(std::string::npos, contents.find("TraceToFileProbe"));
  // Closed exactly once.
  EXPECT_EQ(contents.size() - 2, contents.find("]}"));
}

}  // namespace
}  // namespace base
