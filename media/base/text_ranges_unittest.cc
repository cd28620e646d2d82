/*
 * Checks how TextRanges tells a new cue from one seen in an earlier pass, where Reset() ends a
 * pass but keeps what was recorded. AddCue() answers true for a new cue, and the fixture gives it
 * whole seconds. The range counts show when a pass that crosses a gap joins two ranges into one.
 */
#include "media/base/text_ranges.h"

#include "gtest/gtest.h"

namespace media {

class TextRangesTest : public testing::Test {
 protected:
  bool AddCue(int seconds) {
    return ranges_.AddCue(base::TimeDelta::FromSeconds(seconds));
  }

  size_t RangeCount() { return ranges_.RangeCountForTesting(); }

  TextRanges ranges_;
};

TEST_F(TextRangesTest, TestEmptyRanges) {
  // Three single-time ranges, merged one by one as a later pass crosses them.
  EXPECT_TRUE(AddCue(5));
  ranges_.Reset();
  EXPECT_TRUE(AddCue(2));
  ranges_.Reset();
  EXPECT_TRUE(AddCue(8));
  ranges_.Reset();
  // Landing on [2] joins nothing yet; reaching 5 makes [2, 5], and 8 makes [2, 8].
  EXPECT_FALSE(AddCue(2));
  EXPECT_EQ(3U, RangeCount());
  EXPECT_FALSE(AddCue(5));
  EXPECT_EQ(2U, RangeCount());
  EXPECT_FALSE(AddCue(8));
  EXPECT_EQ(1U, RangeCount());
  EXPECT_TRUE(AddCue(9));
  EXPECT_EQ(1U, RangeCount());
}

TEST_F(TextRangesTest, TestOneRange) {
  EXPECT_TRUE(AddCue(0));
  EXPECT_EQ(1U, RangeCount());
  EXPECT_TRUE(AddCue(1));
  EXPECT_TRUE(AddCue(4));
  ranges_.Reset();
  // 2 and 3 were never added, but one pass went from 0 to 4, so they count as seen.
  EXPECT_FALSE(AddCue(2));
  EXPECT_FALSE(AddCue(3));
  EXPECT_FALSE(AddCue(4));
}

TEST_F(TextRangesTest, TestDuplicateLast) {
  // Cues at the last start time are counted per pass.
  EXPECT_TRUE(AddCue(0));
  EXPECT_TRUE(AddCue(1));
  EXPECT_TRUE(AddCue(1));
  ranges_.Reset();
  EXPECT_FALSE(AddCue(1));
  EXPECT_FALSE(AddCue(1));
  // Two cues at 1 were recorded, so the third one in this pass is new.
  EXPECT_TRUE(AddCue(1));
}

TEST_F(TextRangesTest, TestTwoRanges) {
  EXPECT_TRUE(AddCue(0));
  EXPECT_TRUE(AddCue(2));
  ranges_.Reset();
  EXPECT_TRUE(AddCue(4));
  EXPECT_TRUE(AddCue(5));
  EXPECT_EQ(2U, RangeCount());
  ranges_.Reset();
  EXPECT_FALSE(AddCue(0));
  EXPECT_FALSE(AddCue(2));
  // Extends [0, 2] to [0, 3]; the cue at 4 then joins that to [4, 5].
  EXPECT_TRUE(AddCue(3));
  EXPECT_FALSE(AddCue(4));
  EXPECT_EQ(1U, RangeCount());
}

TEST_F(TextRangesTest, TestThreeRanges) {
  EXPECT_TRUE(AddCue(0));
  EXPECT_TRUE(AddCue(2));
  ranges_.Reset();
  EXPECT_TRUE(AddCue(4));
  EXPECT_TRUE(AddCue(5));
  ranges_.Reset();
  EXPECT_TRUE(AddCue(3));
  EXPECT_EQ(3U, RangeCount());
  // Joins [3] to [4, 5] while [0, 2] stays apart; the next pass closes that gap at 3.
  EXPECT_FALSE(AddCue(4));
  ranges_.Reset();
  EXPECT_FALSE(AddCue(0));
  EXPECT_FALSE(AddCue(2));
  EXPECT_FALSE(AddCue(3));
  EXPECT_EQ(1U, RangeCount());
}

TEST_F(TextRangesTest, CueAfterResetInGapStartsOwnRange) {
  EXPECT_TRUE(AddCue(0));
  EXPECT_TRUE(AddCue(2));
  ranges_.Reset();
  EXPECT_TRUE(AddCue(4));
  EXPECT_EQ(2U, RangeCount());
  ranges_.Reset();
  EXPECT_TRUE(AddCue(3));
  EXPECT_EQ(3U, RangeCount());
}

}  // namespace media
