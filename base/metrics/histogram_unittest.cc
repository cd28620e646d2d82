/*
 * Exercises the histogram types through their factories and compares boundaries, counts, sums,
 * serialized fields and printed text with worked values. The factories register what they make in
 * the StatisticsRecorder, which outlives a single test, so the tests use separate names. Samples
 * are read back through snapshots, and fatal checks are covered by death tests that match the text
 * of the failed condition.
 */
#include "base/metrics/histogram.h"

#include <memory>
#include <string>
#include <vector>

#include "base/metrics/bucket_ranges.h"
#include "base/metrics/histogram_functions.h"
#include "base/metrics/histogram_macros.h"
#include "base/metrics/sample_vector.h"
#include "base/metrics/statistics_recorder.h"
#include "base/pickle.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {

namespace {

// Closes the boundary lists expected below; as a sample it is itself out of range and is stored as
// kMax - 1.
const HistogramBase::Sample kMax = HistogramBase::kSampleType_MAX;

// The cast is unchecked, so the argument must be a non-null Histogram or a subclass of it. N
// buckets give N + 1 boundaries.
std::vector<HistogramBase::Sample> RangesOf(const HistogramBase* histogram) {
  const BucketRanges* ranges = static_cast<const Histogram*>(histogram)->bucket_ranges();
  std::vector<HistogramBase::Sample> result;
  for (size_t i = 0; i < ranges->size(); ++i)
    result.push_back(ranges->range(i));
  return result;
}

}  // namespace

TEST(HistogramTest, ExponentialBoundaries) {
  // From 1, eight steps remain to 100: 100^(1/8) = 1.78 rounds to 2. From 2, seven remain: 2 *
  // 50^(1/7) = 3.497 rounds to 3.
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 5, 9, 16, 29, 54, 100, kMax}),
            RangesOf(Histogram::FactoryGet("Test.Exp.1_100_10", 1, 100, 10, 0)));

  std::vector<int> wide = RangesOf(Histogram::FactoryGet("Test.Exp.1_1M_50", 1, 1000000, 50, 0));
  // Fifty buckets need 51 boundaries. This must be an ASSERT, because the iterator arithmetic
  // below would run outside a shorter vector.
  ASSERT_EQ(51u, wide.size());
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 7, 9, 12, 16, 21, 28, 37, 49, 65, 86}),
            std::vector<int>(wide.begin(), wide.begin() + 16));
  EXPECT_EQ((std::vector<int>{437686, 576468, 759255, 1000000, kMax}),
            std::vector<int>(wide.end() - 5, wide.end()));

  // Worked out by hand from the rounding rule: each boundary is the rounded
  // geometric step towards the maximum, or one more than the last.
  EXPECT_EQ((std::vector<int>{0, 5, 6, 7, kMax}),
            RangesOf(Histogram::FactoryGet("Test.Exp.5_7_4", 5, 7, 4, 0)));
  // Here the first step makes no progress: 1000^(1/18) = 1.47 rounds to 1, so the boundary becomes
  // 1 + 1 = 2. From 4 on, the rounded step is used: 5.78 gives 6.
  EXPECT_EQ((std::vector<int>{0,   1,   2,   3,   4,   6,   9,   13,  19,   27, 39,
                              56,  80,  115, 165, 237, 340, 487, 698, 1000, kMax}),
            RangesOf(Histogram::FactoryGet("Test.Exp.1_1000_20", 1, 1000, 20, 0)));
  // With a minimum of 10, the values 0 to 9 share the first bucket, and the steps start from 10:
  // 10 * 18000^(1/18) = 17.2 gives 17.
  EXPECT_EQ((std::vector<int>{0,    10,    17,    29,    50,    86,     148,
                              256,  442,   763,   1318,  2276,  3930,   6787,
                              11720, 20239, 34951, 60357, 104232, 180000, kMax}),
            RangesOf(Histogram::FactoryGet("Test.Exp.10_180000_20", 10, 180000, 20, 0)));
}

TEST(HistogramTest, LinearAndBooleanBoundaries) {
  // Three equal steps lead from 1 to 100, each (100 - 1) / 3 = 33 wide.
  EXPECT_EQ((std::vector<int>{0, 1, 34, 67, 100, kMax}),
            RangesOf(LinearHistogram::FactoryGet("Test.Linear.1_100_5", 1, 100, 5, 0)));
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, kMax}),
            RangesOf(LinearHistogram::FactoryGet("Test.Linear.1_10_11", 1, 10, 11, 0)));

  HistogramBase* boolean = BooleanHistogram::FactoryGet("Test.Boolean", 0);
  // Three buckets: 0 for false, 1 for true, and the overflow bucket from 2 up.
  EXPECT_EQ((std::vector<int>{0, 1, 2, kMax}), RangesOf(boolean));
  boolean->AddBoolean(false);
  boolean->AddBoolean(true);
  boolean->AddBoolean(true);
  std::unique_ptr<HistogramSamples> samples = boolean->SnapshotSamples();
  EXPECT_EQ(1, samples->GetCount(0));
  EXPECT_EQ(2, samples->GetCount(1));
}

TEST(HistogramTest, CustomBoundaries) {
  const HistogramBase::Sample kValues[] = {10, 20};
  std::vector<int> custom = CustomHistogram::ArrayToCustomRanges(kValues, 2);
  // Each value is followed by value + 1, which gives 10 and 20 buckets of their own, [10, 11) and
  // [20, 21).
  EXPECT_EQ((std::vector<int>{10, 11, 20, 21}), custom);
  HistogramBase* histogram = CustomHistogram::FactoryGet("Test.Custom", custom, 0);
  // The factory adds the outer boundaries 0 and kMax; six boundaries make five buckets.
  EXPECT_EQ((std::vector<int>{0, 10, 11, 20, 21, kMax}), RangesOf(histogram));
  // The minimum is the first boundary after 0 and the maximum the last one before kMax, not the
  // values first passed in.
  EXPECT_TRUE(histogram->HasConstructionArguments(10, 21, 5));
  EXPECT_EQ(histogram, CustomHistogram::FactoryGet("Test.Custom", custom, 0));

  Pickle pickle;
  ASSERT_TRUE(histogram->SerializeInfo(&pickle));
  PickleIterator iter(pickle);
  std::string name;
  int flags, minimum, maximum;
  uint32_t bucket_count, checksum;
  // The reads must keep this order, since a pickle is read in the order it was written; && stops
  // at the first field that fails.
  ASSERT_TRUE(iter.ReadString(&name) && iter.ReadInt(&flags) && iter.ReadInt(&minimum) &&
              iter.ReadInt(&maximum) && iter.ReadUInt32(&bucket_count) &&
              iter.ReadUInt32(&checksum));
  EXPECT_EQ("Test.Custom", name);
  EXPECT_EQ(5u, bucket_count);
  // Five buckets have 5 - 1 = 4 inner boundaries. The outer 0 and kMax are not written, as the
  // failing read at the end confirms.
  std::vector<int> inner(4);
  for (int& value : inner)
    ASSERT_TRUE(iter.ReadInt(&value));
  EXPECT_EQ((std::vector<int>{10, 11, 20, 21}), inner);
  int extra;
  EXPECT_FALSE(iter.ReadInt(&extra));
}

TEST(HistogramDeathTest, BadCustomRanges) {
  // No boundary at all, nothing but zeros, a negative value, and a value that collides with the
  // closing kMax.
  const std::vector<std::vector<int>> kBad = {{}, {0, 0}, {-1, 5}, {kMax}};
  for (const auto& ranges : kBad)
    EXPECT_DEATH(CustomHistogram::FactoryGet("Test.Custom.Bad", ranges, 0),
                 "ValidateCustomRanges\\(custom_ranges\\)");
}

TEST(HistogramTest, InspectConstructionArguments) {
  // Out-of-range arguments are clamped and can still be valid; impossible combinations are not.
  // The range 1 to 3 has room for 3 - 1 + 2 = 4 buckets (0, 1, 2, and 3 and up), so 4 passes and 5
  // fails. Two buckets are too few, and an equal minimum and maximum leave no range.
  const struct {
    int minimum, maximum;
    uint32_t bucket_count;
    bool valid;
    int clamped_minimum, clamped_maximum;
    uint32_t clamped_bucket_count;
  } kCases[] = {
      {0, 100, 10, true, 1, 100, 10},
      {1, kMax, 10, true, 1, kMax - 1, 10},
      {1, 100000, 20000, true, 1, 100000, 16383},
      {1, 3, 5, false, 1, 3, 5},
      {1, 3, 4, true, 1, 3, 4},
      {1, 100, 2, false, 1, 100, 2},
      {10, 10, 3, false, 10, 10, 3},
  };
  for (const auto& c : kCases) {
    // The call clamps its arguments in place, so it gets copies and the table row stays intact for
    // the comparison.
    int minimum = c.minimum, maximum = c.maximum;
    uint32_t bucket_count = c.bucket_count;
    EXPECT_EQ(c.valid,
              Histogram::InspectConstructionArguments("Test", &minimum, &maximum, &bucket_count))
        << c.minimum << " " << c.maximum << " " << c.bucket_count;
    EXPECT_EQ(c.clamped_minimum, minimum);
    EXPECT_EQ(c.clamped_maximum, maximum);
    EXPECT_EQ(c.clamped_bucket_count, bucket_count);
  }
  // The factory does not return null for arguments the inspection refuses; it stops the process.
  EXPECT_DEATH(Histogram::FactoryGet("Test.Refused", 1, 3, 5, 0), "valid_arguments");
}

TEST(HistogramTest, FactoryConvergesOnOneObject) {
  HistogramBase* first = Histogram::FactoryGet("Test.Factory", 1, 1000, 10, 0);
  EXPECT_EQ(first, Histogram::FactoryGet("Test.Factory", 1, 1000, 10, 0));
  EXPECT_EQ(first, StatisticsRecorder::FindHistogram("Test.Factory"));
  // Same name, other arguments: refused, the first one stays.
  EXPECT_EQ(nullptr, Histogram::FactoryGet("Test.Factory", 1, 1000, 20, 0));
  EXPECT_EQ(first, StatisticsRecorder::FindHistogram("Test.Factory"));
  // Other arguments under a known name give null, but another histogram type under that name is
  // fatal.
  EXPECT_DEATH(LinearHistogram::FactoryGet("Test.Factory", 1, 1000, 10, 0),
               "histogram_type_ == histogram->GetHistogramType\\(\\)");
}

TEST(HistogramTest, RepeatedUncachedCallsShareOneHistogram) {
  for (int i = 0; i < 3; ++i) {
    // The calls share nothing but the name, so each must find the histogram the first one made.
    // With separate objects the registered one would hold fewer than three samples.
    UmaHistogramCustomTimes("Test.Functions.Times", TimeDelta::FromMilliseconds(5),
                            TimeDelta::FromMilliseconds(1), TimeDelta::FromSeconds(10), 50);
  }
  HistogramBase* histogram = StatisticsRecorder::FindHistogram("Test.Functions.Times");
  ASSERT_TRUE(histogram);
  EXPECT_EQ(3, histogram->SnapshotSamples()->TotalCount());
  EXPECT_EQ(HistogramBase::kFlagUma, histogram->flags());
}

TEST(HistogramTest, RecordingClampsSamples) {
  HistogramBase* histogram = Histogram::FactoryGet("Test.Clamp", 1, 100, 10, 0);
  // Negative samples become 0, and samples at kMax become kMax - 1, the largest value the last
  // bucket can hold.
  histogram->Add(-7);
  histogram->Add(kMax);
  histogram->AddCount(50, 3);
  std::unique_ptr<HistogramSamples> samples = histogram->SnapshotSamples();
  EXPECT_EQ(1, samples->GetCount(0));
  EXPECT_EQ(1, samples->GetCount(kMax - 1));
  EXPECT_EQ(3, samples->GetCount(50));
  // The sum is built from the clamped values: 0 + (kMax - 1) + 3 * 50. The int64_t keeps the
  // addition from overflowing an int.
  EXPECT_EQ(int64_t{kMax - 1} + 150, samples->sum());
  // AddCount raises the redundant count by its count, not by one: 1 + 1 + 3 = 5.
  EXPECT_EQ(5, samples->redundant_count());
  // A count of zero is fatal and is not silently ignored.
  EXPECT_DEATH(histogram->AddCount(1, 0), "Check failed: false");
}

TEST(HistogramTest, SnapshotDeltas) {
  HistogramBase* histogram = Histogram::FactoryGet("Test.Delta", 1, 100, 10, 0);
  histogram->Add(1);
  histogram->Add(10);
  // The first delta holds everything so far and marks it as logged, so the second one, with
  // nothing recorded in between, is empty.
  EXPECT_EQ(2, histogram->SnapshotDelta()->TotalCount());
  EXPECT_EQ(0, histogram->SnapshotDelta()->TotalCount());
  histogram->Add(30);
  std::unique_ptr<HistogramSamples> delta = histogram->SnapshotDelta();
  EXPECT_EQ(1, delta->TotalCount());
  EXPECT_EQ(1, delta->GetCount(30));
  EXPECT_EQ(30, delta->sum());
  histogram->Add(40);
  // The final delta holds just the 40, while the full snapshot still counts all four samples:
  // deltas do not remove anything. After it, asking for another delta is fatal.
  EXPECT_EQ(1, histogram->SnapshotFinalDelta()->TotalCount());
  EXPECT_EQ(4, histogram->SnapshotSamples()->TotalCount());
  EXPECT_DEATH(histogram->SnapshotDelta(), "!final_delta_created_");
}

TEST(HistogramTest, FindCorruption) {
  HistogramBase* histogram = Histogram::FactoryGet("Test.Corruption", 1, 100, 10, 0);
  const BucketRanges* ranges = static_cast<Histogram*>(histogram)->bucket_ranges();
  histogram->Add(20);
  std::unique_ptr<HistogramSamples> samples = histogram->SnapshotSamples();
  EXPECT_EQ(HistogramBase::kNoInconsistencies, histogram->FindCorruption(*samples));

  const struct {
    int extra_redundant_count;
    // A difference of up to five either way is tolerated, since totals and counters are not
    // updated in one step; six is reported, with separate flags for too high and too low.
    uint32_t expected;
  } kCases[] = {
      {3, 0}, {6, HistogramBase::kCountHighError}, {-6, HistogramBase::kCountLowError}, {-5, 0}};
  for (const auto& c : kCases) {
    // A set whose redundant count disagrees with its counters.
    Pickle pickle;
    // Sum and redundant count without triples after them: the counters stay at zero, so the whole
    // redundant count is the discrepancy.
    pickle.WriteInt64(0);
    pickle.WriteInt(c.extra_redundant_count);
    SampleVector skewed(1, ranges);
    PickleIterator iter(pickle);
    ASSERT_TRUE(skewed.AddFromPickle(&iter));
    EXPECT_EQ(c.expected, histogram->FindCorruption(skewed)) << c.extra_redundant_count;
  }
  // Reporting a count that is too high also records it in a histogram of this name.
  HistogramBase* high = StatisticsRecorder::FindHistogram("Histogram.InconsistentCountHigh");
  ASSERT_TRUE(high);
  EXPECT_TRUE(high->HasConstructionArguments(1, 1000000, 50));
}

TEST(HistogramTest, StructuredValues) {
  HistogramBase* histogram = LinearHistogram::FactoryGet("Test.Structured", 1, 10, 11, 0);
  histogram->Add(3);
  histogram->Add(3);
  // Lies beyond the maximum, so it is counted in the overflow bucket from 10 up, but enters the
  // sum in full: 3 + 3 + 1000 = 1006.
  histogram->Add(1000);
  DictionaryValue params;
  histogram->GetParameters(&params);
  std::string type;
  int bucket_count = 0;
  EXPECT_TRUE(params.GetString("type", &type));
  EXPECT_EQ("LINEAR_HISTOGRAM", type);
  EXPECT_TRUE(params.GetInteger("bucket_count", &bucket_count));
  EXPECT_EQ(11, bucket_count);

  ListValue buckets;
  HistogramBase::Count count = 0;
  int64_t sum = 0;
  histogram->GetCountAndBucketData(&count, &sum, &buckets);
  EXPECT_EQ(3, count);
  EXPECT_EQ(1006, sum);
  // Empty buckets are left out, which leaves the one for 3 and the overflow bucket.
  ASSERT_EQ(2u, buckets.GetSize());
  DictionaryValue* last = nullptr;
  ASSERT_TRUE(buckets.GetDictionary(1, &last));
  int low = 0, high = 0;
  EXPECT_TRUE(last->GetInteger("low", &low));
  EXPECT_EQ(10, low);
  // The overflow bucket has no upper limit to report, so the key is missing.
  EXPECT_FALSE(last->GetInteger("high", &high));
}

TEST(HistogramTest, RecordingMacros) {
  for (int i = 0; i < 4; ++i) {
    // i runs from 0 to 3 with an enumeration limit of 3, so the last pass records a value just
    // outside the enumeration.
    UMA_HISTOGRAM_ENUMERATION("Test.Macro.Enum", i, 3);
    UMA_HISTOGRAM_BOOLEAN("Test.Macro.Bool", i == 1);
    UMA_HISTOGRAM_TIMES("Test.Macro.Times", TimeDelta::FromMilliseconds(i));
    UMA_HISTOGRAM_SPARSE_SLOWLY("Test.Macro.Sparse", -i);
    LOCAL_HISTOGRAM_COUNTS("Test.Macro.Local", i);
  }
  HistogramBase* enumeration = StatisticsRecorder::FindHistogram("Test.Macro.Enum");
  ASSERT_TRUE(enumeration);
  EXPECT_EQ(LINEAR_HISTOGRAM, enumeration->GetHistogramType());
  // Boundaries 0, 1, 2, 3 and kMax: one bucket for each valid value and one for overflow.
  EXPECT_TRUE(enumeration->HasConstructionArguments(1, 3, 4));
  std::unique_ptr<HistogramSamples> samples = enumeration->SnapshotSamples();
  for (int value = 0; value < 3; ++value)
    EXPECT_EQ(1, samples->GetCount(value));
  // The out-of-range value is kept in the overflow bucket and not dropped.
  EXPECT_EQ(1, samples->GetCount(3));

  // The UMA macros set the UMA flag, while the LOCAL one leaves the flags at 0. The sparse
  // histogram is also given negative samples, and they count like the rest.
  const struct {
    const char* name;
    HistogramType type;
    int32_t flags;
  } kSites[] = {{"Test.Macro.Bool", BOOLEAN_HISTOGRAM, HistogramBase::kFlagUma},
                {"Test.Macro.Times", HISTOGRAM, HistogramBase::kFlagUma},
                {"Test.Macro.Sparse", SPARSE_HISTOGRAM, HistogramBase::kFlagUma},
                {"Test.Macro.Local", HISTOGRAM, 0}};
  for (const auto& site : kSites) {
    HistogramBase* histogram = StatisticsRecorder::FindHistogram(site.name);
    ASSERT_TRUE(histogram) << site.name;
    EXPECT_EQ(site.type, histogram->GetHistogramType()) << site.name;
    EXPECT_EQ(site.flags, histogram->flags()) << site.name;
    EXPECT_EQ(4, histogram->SnapshotSamples()->TotalCount()) << site.name;
  }
  EXPECT_TRUE(StatisticsRecorder::FindHistogram("Test.Macro.Times")
                  ->HasConstructionArguments(1, 10000, 50));
}

TEST(HistogramTest, AsciiOutput) {
  HistogramBase* histogram = Histogram::FactoryGet("Test.Example", 1, 100, 10, 0);
  for (int sample : {1, 5, 5, 6, 40, 150})
    histogram->Add(sample);
  std::string text;
  histogram->WriteAscii(&text);
  std::vector<std::string> lines;
  // Each line ends in a newline; text after the last newline would be dropped.
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));

  // A header and eight bucket lines. A run of empty buckets shares one line: "2" stands for 2 and
  // 3, "9" for 9 and 16. The mean is 207 / 6 = 34.5.
  ASSERT_EQ(9u, lines.size()) << text;
  EXPECT_EQ("Histogram: Test.Example recorded 6 samples, mean = 34.5", lines[0]);
  const char* kLabels[] = {"0    ", "1    ", "2    ", "5    ", "9    ", "29   ", "54   ", "100  "};
  for (size_t i = 0; i < 8; ++i)
    EXPECT_EQ(kLabels[i], lines[i + 1].substr(0, 5)) << lines[i + 1];
  EXPECT_EQ("2    ... ", lines[3]);
  // The bar shows density: 3 samples over the width 9 - 5 = 4 give 0.75, against a peak of 1 for
  // the bucket at 1. That is 54 of 72 columns, with 18 blanks after it. The bucket holds 3 of 6
  // samples, and 1 of 6 (16.7%) lies below it.
  EXPECT_EQ("5    " + std::string(54, '-') + "O" + std::string(18, ' ') + " (3 = 50.0%) {16.7%}",
            lines[4]);

  std::string html;
  histogram->WriteHTMLGraph(&html);
  EXPECT_EQ(0u, html.find("<PRE>Histogram: Test.Example recorded 6 samples, mean = 34.5<br>"));
  // The closing text is ten characters long, so this position means that nothing follows it.
  EXPECT_EQ(html.size() - 10, html.rfind("<br></PRE>"));
}

TEST(HistogramTest, AsciiOutputOfEmptyHistogram) {
  HistogramBase* histogram = Histogram::FactoryGet("Test.Empty", 1, 100, 10, 0);
  histogram->SetFlags(HistogramBase::kFlagUma);
  std::string text;
  histogram->WriteAscii(&text);
  // Without samples there is no mean to print, non-zero flags are shown, and one line stands for
  // all the empty buckets.
  EXPECT_EQ("Histogram: Test.Empty recorded 0 samples (flags = 0x1)\n0 ... \n", text);
}

TEST(HistogramTest, AsciiOutputWithDescriptions) {
  // The pair with the null description ends the table.
  const LinearHistogram::DescriptionPair kDescriptions[] = {
      {1, "one"}, {2, "two"}, {3, "three"}, {0, nullptr}};
  HistogramBase* histogram =
      LinearHistogram::FactoryGetWithRangeDescription("Test.Described", 1, 5, 6, 0, kDescriptions);
  histogram->Add(1);
  std::string text;
  histogram->WriteAscii(&text);
  // "two" and "three" are empty and described: not printed. The empty
  // undescribed buckets are.
  EXPECT_NE(std::string::npos, text.find("\none  -")) << text;
  EXPECT_EQ(std::string::npos, text.find("two"));
  EXPECT_EQ(std::string::npos, text.find("three"));
  EXPECT_NE(std::string::npos, text.find("\n0 "));
  EXPECT_NE(std::string::npos, text.find("\n4 "));
}

}  // namespace base
