/*
 * Checks the iterator against a plain list with one index per sample, expanded from the same
 * run-length table, and against small boxes with no entries or with entries of no samples. The
 * fixture leaves its iterator on the first sample.
 */
#include "media/formats/mp4/sample_to_group_iterator.h"

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include "gtest/gtest.h"

namespace media {
namespace mp4 {

namespace {
// The count comes first and the index second: 10 + 9 + 25 + 48 + 8 makes 100 samples.
const SampleToGroupEntry kCompactSampleToGroupTable[] = {
    {10, 8}, {9, 5}, {25, 7}, {48, 63}, {8, 2}};
}  // namespace

class SampleToGroupIteratorTest : public testing::Test {
 public:
  SampleToGroupIteratorTest() {
    // Expand the compact table into one index per sample.
    for (const SampleToGroupEntry& entry : kCompactSampleToGroupTable) {
      for (uint32_t i = 0; i < entry.sample_count; ++i)
        sample_to_group_table_.push_back(entry.group_description_index);
    }
    sample_to_group_box_.entries.assign(std::begin(kCompactSampleToGroupTable),
                                        std::end(kCompactSampleToGroupTable));
    sample_to_group_iterator_.reset(new SampleToGroupIterator(sample_to_group_box_));
  }

 protected:
  std::vector<uint32_t> sample_to_group_table_;
  // The iterator refers to this box, so the box is declared first and destroyed last.
  SampleToGroup sample_to_group_box_;
  std::unique_ptr<SampleToGroupIterator> sample_to_group_iterator_;
};

TEST_F(SampleToGroupIteratorTest, EmptyTable) {
  SampleToGroup sample_to_group;
  SampleToGroupIterator iterator(sample_to_group);
  EXPECT_FALSE(iterator.IsValid());
}

TEST_F(SampleToGroupIteratorTest, Advance) {
  // The constructor already stands on the first sample, so 99 calls to Advance() succeed and the
  // 100th fails.
  ASSERT_EQ(sample_to_group_table_[0], sample_to_group_iterator_->group_description_index());
  for (size_t sample = 1; sample < sample_to_group_table_.size(); ++sample) {
    ASSERT_TRUE(sample_to_group_iterator_->Advance());
    ASSERT_EQ(sample_to_group_table_[sample],
              sample_to_group_iterator_->group_description_index());
    ASSERT_TRUE(sample_to_group_iterator_->IsValid());
  }
  ASSERT_FALSE(sample_to_group_iterator_->Advance());
  ASSERT_FALSE(sample_to_group_iterator_->IsValid());
}

// Edges beyond the suite above: what outside input can do.
class SampleToGroupIteratorEdgeTest : public SampleToGroupIteratorTest {};

TEST_F(SampleToGroupIteratorEdgeTest, SkipsEntriesOfNoSamples) {
  SampleToGroup box;
  // The walk gives 9, 9, 2: the constructor passes over {0, 4}, and the second Advance() passes
  // over {0, 5}.
  box.entries = {{0, 4}, {2, 9}, {0, 5}, {1, 2}};
  SampleToGroupIterator iterator(box);
  ASSERT_TRUE(iterator.IsValid());
  EXPECT_EQ(9u, iterator.group_description_index());
  ASSERT_TRUE(iterator.Advance());
  EXPECT_EQ(9u, iterator.group_description_index());
  ASSERT_TRUE(iterator.Advance());
  EXPECT_EQ(2u, iterator.group_description_index());
  EXPECT_FALSE(iterator.Advance());
  EXPECT_FALSE(iterator.IsValid());
}

}  // namespace mp4
}  // namespace media
