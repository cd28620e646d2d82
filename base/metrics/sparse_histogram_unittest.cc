/*
 * Exercises sparse histograms through FactoryGet, as ordinary callers do. Histograms stay
 * registered until the process exits, so each test uses names of its own to keep its counts apart
 * from the others. The death tests run the failing statement in a child process and match the
 * message of the CHECK.
 */
#include "base/metrics/sparse_histogram.h"

#include <memory>
#include <string>

#include "base/metrics/histogram.h"
#include "base/metrics/sample_map.h"
#include "base/metrics/statistics_recorder.h"
#include "base/pickle.h"
#include "gtest/gtest.h"

namespace base {

TEST(SparseHistogramTest, RecordsEveryValue) {
  HistogramBase* histogram = SparseHistogram::FactoryGet("Test.Sparse.Values", 0);
  // The second call must find the registered object, not build another.
  EXPECT_EQ(histogram, SparseHistogram::FactoryGet("Test.Sparse.Values", 0));
  histogram->Add(2147483647);
  histogram->Add(-5);
  histogram->AddCount(0, 2);

  std::unique_ptr<HistogramSamples> samples = histogram->SnapshotSamples();
  EXPECT_EQ(4, samples->TotalCount());
  EXPECT_EQ(2, samples->GetCount(0));
  // -5 is taken off and the two samples of 0 add nothing, which leaves 2147483642.
  EXPECT_EQ(int64_t{2147483647} - 5, samples->sum());

  std::string text;
  histogram->WriteAscii(&text);
  // The longest bar is 72 dashes and belongs to count 2, so count 1 gets half of it, 36. Padding
  // after the O keeps the figures aligned.
  const std::string kBar(72, '-');
  EXPECT_EQ(
      "Histogram: Test.Sparse.Values recorded 4 samples\n"
      "-5          " +
          std::string(36, '-') + "O" + std::string(36, ' ') +
          " (1 = 25.0%)\n"
          "0           " +
          kBar +
          "O (2 = 50.0%)\n"
          "2147483647  " +
          std::string(36, '-') + "O" + std::string(36, ' ') + " (1 = 25.0%)\n",
      text);
  EXPECT_DEATH(histogram->AddCount(1, 0), "Check failed: false");
}

TEST(SparseHistogramTest, Deltas) {
  HistogramBase* histogram = SparseHistogram::FactoryGet("Test.Sparse.Delta", 0);
  histogram->Add(7);
  EXPECT_EQ(1, histogram->SnapshotDelta()->TotalCount());
  histogram->Add(9);
  std::unique_ptr<HistogramSamples> delta = histogram->SnapshotDelta();
  EXPECT_EQ(1, delta->TotalCount());
  EXPECT_EQ(1, delta->GetCount(9));
  // 7 was handed out by the first delta, so it must not come back.
  EXPECT_EQ(0, delta->GetCount(7));
  histogram->Add(9);
  // 9 has been recorded twice by now, but one of those was in the previous delta.
  EXPECT_EQ(1, histogram->SnapshotFinalDelta()->GetCount(9));
  EXPECT_DEATH(histogram->SnapshotDelta(), "!final_delta_created_");
}

TEST(SparseHistogramTest, SerializedInfoAndOtherKind) {
  HistogramBase* histogram = SparseHistogram::FactoryGet("Test.Sparse.Info", 0x1);
  Pickle pickle;
  ASSERT_TRUE(histogram->SerializeInfo(&pickle));
  PickleIterator iter(pickle);
  std::string name;
  int flags;
  ASSERT_TRUE(iter.ReadString(&name) && iter.ReadInt(&flags));
  EXPECT_EQ("Test.Sparse.Info", name);
  EXPECT_EQ(1, flags);
  EXPECT_FALSE(histogram->HasConstructionArguments(0, 0, 0));
  // The name now belongs to a bucketed histogram, so the sparse factory finds that one and stops
  // at its type check.
  Histogram::FactoryGet("Test.Sparse.Taken", 1, 10, 5, 0);
  EXPECT_DEATH(SparseHistogram::FactoryGet("Test.Sparse.Taken", 0),
               "SPARSE_HISTOGRAM == histogram->GetHistogramType\\(\\)");
}

}  // namespace base
