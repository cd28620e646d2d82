/*
 * Tests how filter and option strings are parsed, how category groups are matched, and how
 * configurations are merged, cleared and copied. Most tests run a table of cases, each building a
 * new TraceConfig from strings and checking it through the public getters, with the input printed
 * on failure. The last tests exercise EventFilterConfig alone, whose matching rules and ownership
 * of args differ from those of the configuration around it.
 */
#include "base/trace_event/trace_config.h"

#include <memory>
#include <string>
#include <unordered_set>

#include "base/values.h"
#include "gtest/gtest.h"

namespace base {
namespace trace_event {

namespace {

// The rows with two categories show that one enabled member is enough: "-foo" leaves "foo,bar" on
// through bar, while "-foo,-bar" turns it off. The last two rows cover trimmed spaces and an empty
// entry.
TEST(TraceConfigTest, CategoryGroupMatching) {
  struct {
    const char* filter;
    const char* group;
    bool enabled;
  } cases[] = {
      // No include list: everything not excluded and not disabled by default.
      {"", "media", true},
      {"", "media,audio", true},
      {"", "disabled-by-default-memory-infra", false},
      {"-*", "media", false},
      {"media", "media", true},
      {"media", "media,audio", true},
      {"media", "audio", false},
      {"media", "disabled-by-default-memory-infra", false},
      {"med*", "media", true},
      {"*", "disabled-by-default-memory-infra", false},
      {"*,disabled-by-default-memory-infra", "disabled-by-default-memory-infra", true},
      {"disabled-by-default-*", "disabled-by-default-x", true},
      {"-foo", "foo,bar", true},
      {"-foo,-bar", "foo,bar", false},
      {"-foo", "foo", false},
      {"-foo", "foo,disabled-by-default-x", false},
      {" media , audio ", "audio", true},
      {"media,,audio", "audio", true},
  };
  for (const auto& c : cases) {
    TraceConfig config(c.filter, "");
    EXPECT_EQ(c.enabled, config.IsCategoryGroupEnabled(c.group))
        << "filter '" << c.filter << "' group '" << c.group << "'";
  }
}

// One entry of each kind, so each must land in its own list. The markers that only select the
// list, the minus sign and the DELAY wrapper, are stripped, but the disabled-by-default prefix
// stays part of the pattern.
TEST(TraceConfigTest, PatternLists) {
  TraceConfig config("a,-b,disabled-by-default-c,DELAY(d;1)", "");
  EXPECT_EQ(TraceConfig::StringList({"a"}), config.included_categories());
  EXPECT_EQ(TraceConfig::StringList({"b"}), config.excluded_categories());
  EXPECT_EQ(TraceConfig::StringList({"disabled-by-default-c"}), config.disabled_categories());
  EXPECT_EQ(TraceConfig::StringList({"d;1"}), config.GetSyntheticDelayValues());
}

// A delay needs a name and a value around its first semicolon; anything after that, such as
// "oneshot", is kept unparsed.
TEST(TraceConfigTest, SyntheticDelayEntries) {
  struct {
    const char* filter;
    TraceConfig::StringList expected;
  } cases[] = {
      {"DELAY(test.Delay;0.016;oneshot)", {"test.Delay;0.016;oneshot"}},
      {"DELAY(;x)", {}},
      {"DELAY(x;)", {}},
      {"DELAY(x)", {}},
      {"DELAY(a;1),DELAY(b;2)", {"a;1", "b;2"}},
  };
  for (const auto& c : cases) {
    TraceConfig config(c.filter, "");
    EXPECT_EQ(c.expected, config.GetSyntheticDelayValues()) << c.filter;
    // Malformed delays must vanish altogether. If one became an include pattern, the filter would
    // no longer accept everything by default.
    EXPECT_TRUE(config.included_categories().empty()) << c.filter;
  }
}

// Covers the fallback for empty and unknown options, the trimming of the space after a comma, and
// the rule that a later record mode replaces an earlier one.
TEST(TraceConfigTest, Options) {
  struct {
    const char* options;
    TraceRecordMode mode;
    bool systrace;
    bool argument_filter;
  } cases[] = {
      {"", RECORD_UNTIL_FULL, false, false},
      {"record-continuously,enable-argument-filter", RECORD_CONTINUOUSLY, false, true},
      {"trace-to-console", ECHO_TO_CONSOLE, false, false},
      {"record-as-much-as-possible, enable-systrace", RECORD_AS_MUCH_AS_POSSIBLE, true, false},
      {"record-continuously,record-until-full", RECORD_UNTIL_FULL, false, false},
      {"no-such-option", RECORD_UNTIL_FULL, false, false},
  };
  for (const auto& c : cases) {
    TraceConfig config("", c.options);
    EXPECT_EQ(c.mode, config.GetTraceRecordMode()) << c.options;
    EXPECT_EQ(c.systrace, config.IsSystraceEnabled()) << c.options;
    EXPECT_EQ(c.argument_filter, config.IsArgumentFilterEnabled()) << c.options;
  }
  // The enum constructor must end up with the same mode as the matching option string.
  EXPECT_EQ(ECHO_TO_CONSOLE, TraceConfig("", ECHO_TO_CONSOLE).GetTraceRecordMode());
}

TEST(TraceConfigTest, MemoryInfraCategorySetsDefaultDumps) {
  TraceConfig config("*,disabled-by-default-memory-infra", "");
  const TraceConfig::MemoryDumpConfig& dumps = config.memory_dump_config();
  // ASSERT rather than EXPECT, because the lines below index the vector and must not run if it is
  // too short.
  ASSERT_EQ(2u, dumps.triggers.size());
  EXPECT_EQ(2000u, dumps.triggers[0].min_time_between_dumps_ms);
  EXPECT_EQ(2u, dumps.triggers[0].level_of_detail);
  EXPECT_EQ(250u, dumps.triggers[1].min_time_between_dumps_ms);
  EXPECT_EQ(1u, dumps.triggers[1].level_of_detail);
  EXPECT_EQ(std::set<uint32_t>({0, 1, 2}), dumps.allowed_dump_modes);

  // A wildcard does not cover disabled-by-default categories, so no dumps are set up.
  EXPECT_TRUE(TraceConfig("*", "").memory_dump_config().triggers.empty());
}

// Each row merges the second filter into the first, then checks one group that must be on and one
// that must be off. The last two rows are the same kind of merge in both directions: whichever
// side lacks an include list makes "video" enabled, and the exclusion of "foo" holds either way.
TEST(TraceConfigTest, Merge) {
  struct {
    const char* first;
    const char* second;
    const char* enabled_group;
    const char* disabled_group;
  } cases[] = {
      {"media", "audio", "audio", "video"},
      // The broader filter wins: no include list means everything.
      {"media", "-foo", "video", "foo"},
      {"-foo", "audio", "video", "foo"},
  };
  for (const auto& c : cases) {
    TraceConfig config(c.first, "");
    config.Merge(TraceConfig(c.second, ""));
    EXPECT_TRUE(config.IsCategoryGroupEnabled(c.enabled_group)) << c.first << " + " << c.second;
    EXPECT_FALSE(config.IsCategoryGroupEnabled(c.disabled_group)) << c.first << " + " << c.second;
  }

  TraceConfig config("media,DELAY(a;1)", "");
  config.Merge(TraceConfig("audio,disabled-by-default-x,DELAY(b;2)", ""));
  // Merged entries follow the existing ones, so the expected lists depend on the order of the
  // merge.
  EXPECT_EQ(TraceConfig::StringList({"media", "audio"}), config.included_categories());
  EXPECT_EQ(TraceConfig::StringList({"disabled-by-default-x"}), config.disabled_categories());
  EXPECT_EQ(TraceConfig::StringList({"a;1", "b;2"}), config.GetSyntheticDelayValues());
}

TEST(TraceConfigTest, MergeKeepsOwnOptionsAndSmallerThreshold) {
  TraceConfig config("a", "record-continuously");
  TraceConfig other("b,disabled-by-default-memory-infra", "record-until-full");
  config.Merge(other);
  EXPECT_EQ(RECORD_CONTINUOUSLY, config.GetTraceRecordMode());
  // This configuration had no triggers of its own; both come from the other one, whose filter
  // names the memory category.
  EXPECT_EQ(2u, config.memory_dump_config().triggers.size());

  TraceConfig::MemoryDumpConfig dumps;
  TraceConfig::MemoryDumpConfig smaller;
  smaller.breakdown_threshold_bytes = 10;
  dumps.Merge(smaller);
  // The untouched side still holds the default of 1024, so the minimum is 10.
  EXPECT_EQ(10u, dumps.breakdown_threshold_bytes);
}

// Starts with nearly every setting away from its default, so that a member forgotten by Clear
// would show up below.
TEST(TraceConfigTest, Clear) {
  TraceConfig config("a,-b,disabled-by-default-memory-infra,DELAY(d;1)",
                     "record-continuously,enable-argument-filter");
  config.SetEventFilters({TraceConfig::EventFilterConfig("event_whitelist_predicate")});
  config.Clear();
  EXPECT_EQ(RECORD_UNTIL_FULL, config.GetTraceRecordMode());
  EXPECT_FALSE(config.IsArgumentFilterEnabled());
  EXPECT_TRUE(config.included_categories().empty());
  EXPECT_TRUE(config.excluded_categories().empty());
  EXPECT_TRUE(config.disabled_categories().empty());
  EXPECT_TRUE(config.GetSyntheticDelayValues().empty());
  EXPECT_TRUE(config.memory_dump_config().triggers.empty());
  // The threshold goes back to its default, not to zero.
  EXPECT_EQ(1024u, config.memory_dump_config().breakdown_threshold_bytes);
  EXPECT_TRUE(config.event_filters().empty());
}

TEST(TraceConfigTest, EventFilterCategories) {
  TraceConfig::EventFilterConfig filter("event_whitelist_predicate");
  filter.AddIncludedCategory("*");
  filter.AddExcludedCategory("a");
  // The group is read from left to right and the first match decides: "a" is excluded before "b"
  // is looked at. In the next check "b" comes first and is accepted by "*".
  EXPECT_FALSE(filter.IsCategoryGroupEnabled("a,b"));
  EXPECT_TRUE(filter.IsCategoryGroupEnabled("b,a"));
  // Unlike in TraceConfig, "*" does cover disabled-by-default categories here.
  EXPECT_TRUE(filter.IsCategoryGroupEnabled("disabled-by-default-x"));

  // No implicit acceptance: nothing included, nothing accepted.
  TraceConfig::EventFilterConfig empty("event_whitelist_predicate");
  EXPECT_FALSE(empty.IsCategoryGroupEnabled("b"));
}

TEST(TraceConfigTest, EventFilterArgsAreDeepCopied) {
  TraceConfig::EventFilterConfig filter("event_whitelist_predicate");
  std::unordered_set<std::string> names;
  EXPECT_FALSE(filter.GetArgAsSet("event_name_whitelist", &names));

  std::unique_ptr<DictionaryValue> args(new DictionaryValue);
  std::unique_ptr<ListValue> list(new ListValue);
  list->AppendString("a");
  // Not a string, so it must be left out of the resulting set without making the call fail.
  list->AppendInteger(3);
  list->AppendString("b");
  args->Set("event_name_whitelist", std::move(list));
  filter.SetArgs(std::move(args));

  TraceConfig::EventFilterConfig copy(filter);
  // Drops the original's args. The copy can still answer below only because it owns a separate
  // dictionary.
  filter.SetArgs(nullptr);
  EXPECT_FALSE(filter.GetArgAsSet("event_name_whitelist", &names));
  EXPECT_TRUE(copy.GetArgAsSet("event_name_whitelist", &names));
  // The set was passed to two failing calls before this, so the exact match also shows that they
  // added nothing.
  EXPECT_EQ(std::unordered_set<std::string>({"a", "b"}), names);
  EXPECT_FALSE(copy.GetArgAsSet("missing", &names));

  const TraceConfig::EventFilterConfig& same = copy;
  // Self-assignment through an alias, which must leave the args in place.
  copy = same;
  EXPECT_TRUE(copy.filter_args());
}

}  // namespace

}  // namespace trace_event
}  // namespace base
