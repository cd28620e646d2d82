/*
 * Exercises attribute formatting, shared dumps and their edges, background filtering, fatal misuse
 * and name normalisation. The black-hole flag and the name whitelist are process-wide, so the
 * tests that change them put usable values back before they end. The death test relies on DCHECKs
 * being enabled.
 */
#include "base/trace_event/process_memory_dump.h"

#include <string>

#include "base/trace_event/memory_allocator_dump.h"
#include "base/trace_event/memory_infra_background_whitelist.h"
#include "gtest/gtest.h"

namespace base {
namespace trace_event {

namespace {

const MemoryDumpArgs kDetailedArgs = {MemoryDumpLevelOfDetail::DETAILED};
const MemoryDumpArgs kBackgroundArgs = {MemoryDumpLevelOfDetail::BACKGROUND};

}  // namespace

TEST(ProcessMemoryDumpTest, ScalarsAreHex) {
  ProcessMemoryDump pmd(kDetailedArgs);
  MemoryAllocatorDump* mad = pmd.CreateAllocatorDump("foo/bar");
  // 4096 is 0x1000, hence "1000" below. The expected text also lists "count" before "size", though
  // it was added later, and shows null units as an empty string.
  mad->AddScalar(MemoryAllocatorDump::kNameSize, MemoryAllocatorDump::kUnitsBytes, 4096);
  mad->AddScalar("count", nullptr, 0);
  EXPECT_EQ(
      "{\"count\":{\"type\":\"scalar\",\"units\":\"\",\"value\":\"0\"},"
      "\"size\":{\"type\":\"scalar\",\"units\":\"bytes\",\"value\":\"1000\"}}",
      mad->attributes_for_testing()->ToString());
}

TEST(ProcessMemoryDumpTest, SharedGlobalDumpsAndSuballocations) {
  ProcessMemoryDump pmd(kDetailedArgs);
  // 255 prints as "ff", which gives the name "global/ff".
  MemoryAllocatorDumpGuid guid(255);
  MemoryAllocatorDump* global = pmd.CreateSharedGlobalAllocatorDump(guid);
  EXPECT_EQ("global/ff", global->absolute_name());
  EXPECT_EQ(guid, global->guid());
  // Set by hand so that the second create call has a flag to clear.
  global->set_flags(MemoryAllocatorDump::WEAK);
  EXPECT_EQ(global, pmd.CreateSharedGlobalAllocatorDump(guid));
  EXPECT_EQ(0, global->flags());
  EXPECT_EQ(global, pmd.GetSharedGlobalAllocatorDump(guid));
  // Nothing has been discarded in this detailed dump, so a failed lookup gives null and not the
  // black hole.
  EXPECT_EQ(nullptr, pmd.GetSharedGlobalAllocatorDump(MemoryAllocatorDumpGuid(1)));

  pmd.AddSuballocation(MemoryAllocatorDumpGuid(0xabc), "malloc/allocated_objects");
  MemoryAllocatorDump* child = pmd.GetAllocatorDump("malloc/allocated_objects/__abc");
  ASSERT_TRUE(child);
  // Fatal on failure, because the next line indexes the first edge.
  ASSERT_EQ(1u, pmd.allocator_dumps_edges().size());
  const ProcessMemoryDump::MemoryAllocatorDumpEdge& edge = pmd.allocator_dumps_edges()[0];
  EXPECT_EQ(0xabcu, edge.source.ToUint64());
  EXPECT_EQ(child->guid(), edge.target);
  EXPECT_EQ(0, edge.importance);
  EXPECT_STREQ("ownership", edge.type);
}

TEST(ProcessMemoryDumpTest, BackgroundDumpsTakeOnlyWhitelistedNames) {
  // Without this the first rejected name would fail the DCHECK in GetBlackHoleMad().
  ProcessMemoryDump::set_black_hole_non_fatal_for_testing(true);
  ProcessMemoryDump pmd(kBackgroundArgs);
  MemoryAllocatorDump* malloc_dump = pmd.CreateAllocatorDump("malloc");
  EXPECT_EQ("malloc", malloc_dump->absolute_name());
  MemoryAllocatorDump* hidden = pmd.CreateAllocatorDump("secret/thing");
  EXPECT_EQ("discarded", hidden->absolute_name());
  // The same pointer comes back because each ProcessMemoryDump has a single discard dump.
  EXPECT_EQ(hidden, pmd.CreateSharedGlobalAllocatorDump(MemoryAllocatorDumpGuid(7)));
  // The target name is whitelisted, yet neither a child nor an edge appears, as suballocations are
  // skipped in background mode.
  pmd.AddSuballocation(MemoryAllocatorDumpGuid(1), "malloc");
  EXPECT_TRUE(pmd.allocator_dumps_edges().empty());
  EXPECT_EQ(1u, pmd.allocator_dumps().size());
  // Misuse expects the fatal behaviour, so the flag must not stay set.
  ProcessMemoryDump::set_black_hole_non_fatal_for_testing(false);
}

TEST(ProcessMemoryDumpDeathTest, Misuse) {
  ProcessMemoryDump pmd(kDetailedArgs);
  pmd.CreateAllocatorDump("a");
  // The statement runs in a child process, so |pmd| here still holds just the first "a".
  EXPECT_DEATH(pmd.CreateAllocatorDump("a"), "Duplicate name: a");
  EXPECT_DEATH(pmd.CreateAllocatorDump(""), "!absolute_name.empty\\(\\)");
  EXPECT_DEATH(pmd.CreateAllocatorDump("/a"), "absolute_name\\[0\\] != '/'");
  EXPECT_DEATH(pmd.CreateAllocatorDump("a/"), "absolute_name\\[0\\] != '/'");
  ProcessMemoryDump background(kBackgroundArgs);
  EXPECT_DEATH(background.CreateAllocatorDump("secret"), "is_black_hole_non_fatal_for_testing_");
}

TEST(MemoryInfraBackgroundWhitelistTest, NameNormalisation) {
  const char* const kList[] = {
      "discardable/child_0x?", "a0x?g", "name0", "0x?x12", "end0x?", nullptr};
  // |kList| lives on the stack, so the whitelist pointer has to be replaced before this test
  // returns.
  SetAllocatorDumpNameWhitelistForTesting(kList);
  // "0x0x12" becomes "0x?x12": the second '0' is swallowed as a digit, then 'x' ends the run.
  // "end0x" gains its "?" without any digits, and the final '0' of "name0" is kept because no 'x'
  // follows.
  const struct {
    const char* name;
    bool whitelisted;
  } kCases[] = {{"discardable/child_0x1F2e", true},
                {"a0xg", true},
                {"name0", true},
                {"0x0x12", true},
                {"end0x", true},
                {"discardable/child_", false},
                {"a0x1g2", false}};
  for (const auto& c : kCases)
    EXPECT_EQ(c.whitelisted, IsMemoryAllocatorDumpNameWhitelisted(c.name)) << c.name;

  // Installed for good: the list must outlive the test.
  static const char* const kDefault[] = {"malloc", "malloc/allocated_objects", nullptr};
  SetAllocatorDumpNameWhitelistForTesting(kDefault);
  EXPECT_TRUE(IsMemoryAllocatorDumpNameWhitelisted("malloc/allocated_objects"));
  // The provider list is still the built-in one, which is empty, so any name is refused.
  EXPECT_FALSE(IsMemoryDumpProviderWhitelisted("TraceLog"));
}

}  // namespace trace_event
}  // namespace base
