/*
 * Checks the buffered range on small hand-written timelines. A text such as "0K 10 20" becomes a
 * queue of one-byte frames, a range is built over it with a callback into the fixture, and the
 * tests compare timestamps, byte counts and the read position after each operation. The
 * approximate duration is a fixture field that defaults to 10 ms, which gives a fudge room of 20
 * ms; tests that need another value set it before building their range.
 */
#include "media/filters/source_buffer_range.h"

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "gtest/gtest.h"

namespace media {

namespace {

// One byte per frame makes the byte counts in the tests equal to numbers of frames.
const uint8_t kData[] = {0x11};

base::TimeDelta Ms(int64_t ms) {
  return base::TimeDelta::FromMilliseconds(ms);
}

DecodeTimestamp Dts(int64_t ms) {
  return DecodeTimestamp::FromMilliseconds(ms);
}

}  // namespace

class SourceBufferRangeTest : public testing::Test {
 protected:
  // Space-separated presentation times in ms, "K" marking keyframes and
  // "Dn" an explicit duration; other durations run to the next buffer,
  // and the last one's to |last_duration_ms|.
  SourceBufferRange::BufferQueue Buffers(const std::string& text, int last_duration_ms = 10) {
    SourceBufferRange::BufferQueue buffers;
    for (std::string token :
         base::SplitString(text, " ", base::kTrimWhitespace, base::kSplitNonEmpty)) {
      bool keyframe = false;
      // The K comes off first because it is the last character, after any duration, as in "10D0K".
      if (token.back() == 'K') {
        keyframe = true;
        token.pop_back();
      }
      // -1 stands for no explicit duration, so that D0 can still ask for a zero one.
      int duration_ms = -1;
      const size_t d = token.find('D');
      if (d != std::string::npos) {
        CHECK(base::StringToInt(token.substr(d + 1), &duration_ms));
        token = token.substr(0, d);
      }
      int ms = 0;
      CHECK(base::StringToInt(token, &ms));
      scoped_refptr<StreamParserBuffer> buffer =
          StreamParserBuffer::CopyFrom(kData, sizeof(kData), keyframe, DemuxerStream::VIDEO, 0);
      buffer->set_timestamp(Ms(ms));
      if (duration_ms >= 0)
        buffer->set_duration(Ms(duration_ms));
      // The previous frame's duration is known only once the next time is parsed. An explicit
      // duration, even zero, is kept.
      if (!buffers.empty() && buffers.back()->duration() == kNoTimestamp)
        buffers.back()->set_duration(buffer->timestamp() - buffers.back()->timestamp());
      buffers.push_back(buffer);
    }
    // |text| has to name at least one frame, as back() is not valid on an empty queue.
    if (buffers.back()->duration() == kNoTimestamp)
      buffers.back()->set_duration(Ms(last_duration_ms));
    return buffers;
  }

  std::unique_ptr<SourceBufferRange> MakeRange(
      const std::string& text,
      DecodeTimestamp start = kNoDecodeTimestamp(),
      SourceBufferRange::GapPolicy policy = SourceBufferRange::kGapsForbidden) {
    return MakeRangeOf(Buffers(text), start, policy);
  }

  // The range refers to the same buffer objects as |buffers|, so a test that keeps its queue can
  // compare identities or watch a duration change.
  std::unique_ptr<SourceBufferRange> MakeRangeOf(
      const SourceBufferRange::BufferQueue& buffers,
      DecodeTimestamp start = kNoDecodeTimestamp(),
      SourceBufferRange::GapPolicy policy = SourceBufferRange::kGapsForbidden) {
    // Unretained is enough because the ranges are locals of a test body and are destroyed before
    // the fixture.
    return std::unique_ptr<SourceBufferRange>(new SourceBufferRange(
        policy, buffers, start,
        base::Bind(&SourceBufferRangeTest::approximate_duration, base::Unretained(this))));
  }

  // The timestamps of what the range hands out from its read position.
  std::string ReadAll(SourceBufferRange* range) {
    // Reading moves the position past the last buffer, so a second call gives an empty string, as
    // does a range without a position.
    std::string out;
    scoped_refptr<StreamParserBuffer> buffer;
    while (range->GetNextBuffer(&buffer)) {
      if (!out.empty())
        out += " ";
      out += base::Int64ToString(buffer->timestamp().InMilliseconds());
    }
    return out;
  }

  static std::string Timestamps(const SourceBufferRange::BufferQueue& buffers) {
    std::string out;
    for (const auto& buffer : buffers) {
      if (!out.empty())
        out += " ";
      out += base::Int64ToString(buffer->timestamp().InMilliseconds());
    }
    return out;
  }

  base::TimeDelta approximate_duration() const { return approximate_duration_; }

  base::TimeDelta approximate_duration_ = Ms(10);
};

TEST_F(SourceBufferRangeTest, AppendAdjacency) {
  // Both ranges have their last decode time at 100, so the limit without permitted gaps is 100 + 2
  // * 10 = 120.
  std::unique_ptr<SourceBufferRange> forbidden = MakeRange("90K 100");
  std::unique_ptr<SourceBufferRange> permitted =
      MakeRange("90K 100", kNoDecodeTimestamp(), SourceBufferRange::kGapsPermitted);
  const struct {
    int ms;
    bool forbidden;
    bool permitted;
  } kCases[] = {
      {100, true, true},   // Equal decode times always continue.
      {120, true, true},   // Within twice the approximate duration.
      {121, false, true},  // Beyond the fudge room.
      {99, false, false},  // Earlier never does.
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.ms);
    EXPECT_EQ(c.forbidden, forbidden->IsNextInSequence(Dts(c.ms)));
    EXPECT_EQ(c.permitted, permitted->IsNextInSequence(Dts(c.ms)));
  }
}

TEST_F(SourceBufferRangeTest, GroupStartDecidesAdjacency) {
  std::unique_ptr<SourceBufferRange> range = MakeRange("90K 100");
  SourceBufferRange::BufferQueue far = Buffers("500K 510");
  // Judged by its first frame, 500 is far past the limit of 120. A group start of 110 is within
  // it, so the same buffers are then accepted.
  EXPECT_FALSE(range->CanAppendBuffersToEnd(far, kNoDecodeTimestamp()));
  EXPECT_TRUE(range->CanAppendBuffersToEnd(far, Dts(110)));
  range->AppendBuffersToEnd(far, Dts(110));
  EXPECT_EQ(Dts(510), range->GetEndTimestamp());
  EXPECT_EQ(4u, range->size_in_bytes());
}

TEST_F(SourceBufferRangeTest, DuplicateKeyframeKeepsTheFirst) {
  // Two keyframes share time 10 and only the first enters the map, so seeking to 10 has to return
  // buffers[1] and not buffers[2].
  SourceBufferRange::BufferQueue buffers = Buffers("0K 10K 10D0K 20");
  std::unique_ptr<SourceBufferRange> range = MakeRangeOf(buffers);
  range->Seek(Dts(10));
  scoped_refptr<StreamParserBuffer> buffer;
  ASSERT_TRUE(range->GetNextBuffer(&buffer));
  EXPECT_EQ(buffers[1], buffer);
}

TEST_F(SourceBufferRangeTest, SeekBounds) {
  std::unique_ptr<SourceBufferRange> range = MakeRange("100K 110 120K 130");
  // The last frame at 130 runs for the default 10 ms.
  EXPECT_EQ(Dts(140), range->GetBufferedEndTimestamp());
  const struct {
    int ms;
    bool can_seek;
  } kCases[] = {{80, true}, {79, false}, {139, true}, {140, false}};
  // 80 is the start of 100 less the fudge room of 20; 140 is the buffered end, which is excluded.
  for (const auto& c : kCases)
    EXPECT_EQ(c.can_seek, range->CanSeekTo(Dts(c.ms))) << c.ms;

  // Before the first keyframe lands on it; between keyframes on the earlier.
  range->Seek(Dts(85));
  EXPECT_EQ(Dts(100), range->GetNextTimestamp());
  range->Seek(Dts(125));
  EXPECT_EQ("120 130", ReadAll(range.get()));
  // Everything has been read, so the position is past the last buffer and has no timestamp.
  EXPECT_EQ(kNoDecodeTimestamp(), range->GetNextTimestamp());

  // The lower bound never goes below zero.
  std::unique_ptr<SourceBufferRange> early = MakeRange("10K 20");
  // The start of 10 less the fudge room of 20 would be -10 without the clamp.
  EXPECT_TRUE(early->CanSeekTo(DecodeTimestamp()));
}

TEST_F(SourceBufferRangeTest, ZeroDurationEndUsesApproximateDuration) {
  // Differs from the default of 10, so the expected 10 + 7 = 17 shows that the callback's current
  // value is used.
  approximate_duration_ = Ms(7);
  std::unique_ptr<SourceBufferRange> range = MakeRange("0K 10D0");
  EXPECT_EQ(Dts(17), range->GetBufferedEndTimestamp());
}

TEST_F(SourceBufferRangeTest, EstimatedDurationRefinedByNextAppend) {
  // Raises the fudge room to 60 so that a keyframe at 43 may follow the frame at 10; with the
  // default the limit would be 30 and the append would fail its check.
  approximate_duration_ = Ms(30);
  for (bool estimated : {true, false}) {
    SCOPED_TRACE(estimated);
    SourceBufferRange::BufferQueue buffers = Buffers("0K 10D30");
    buffers.back()->set_is_duration_estimated(estimated);
    std::unique_ptr<SourceBufferRange> range = MakeRangeOf(buffers);
    range->AppendBuffersToEnd(Buffers("43K"), kNoDecodeTimestamp());
    // Seen through the test's own queue, which shares the buffer with the range. An estimate
    // becomes 43 - 10 = 33, while a duration not marked as estimated stays 30.
    EXPECT_EQ(estimated ? Ms(33) : Ms(30), buffers.back()->duration());
    // Refinement changes the duration but not the flag.
    EXPECT_EQ(estimated, buffers.back()->is_duration_estimated());
  }
}

TEST_F(SourceBufferRangeTest, KeyframeQueries) {
  std::unique_ptr<SourceBufferRange> range = MakeRange("30K 40 50K 60", Dts(0));
  EXPECT_EQ(Dts(0), range->GetStartTimestamp());
  // A time in the gap before the first frame counts as a keyframe position.
  EXPECT_EQ(Dts(20), range->NextKeyframeTimestamp(Dts(20)));
  EXPECT_EQ(Dts(50), range->NextKeyframeTimestamp(Dts(40)));
  // No keyframe follows 55, and 70 is the buffered end, which already counts as outside.
  EXPECT_EQ(kNoDecodeTimestamp(), range->NextKeyframeTimestamp(Dts(55)));
  EXPECT_EQ(kNoDecodeTimestamp(), range->NextKeyframeTimestamp(Dts(70)));
  EXPECT_EQ(Dts(30), range->KeyframeBeforeTimestamp(Dts(45)));
  EXPECT_EQ(Dts(50), range->KeyframeBeforeTimestamp(Dts(50)));
  EXPECT_EQ(kNoDecodeTimestamp(), range->KeyframeBeforeTimestamp(Dts(70)));
}

TEST_F(SourceBufferRangeTest, RemovalGop) {
  std::unique_ptr<SourceBufferRange> range = MakeRange("0K 10 20 30K 40 50 60K 70");
  // A value that the queries here do not produce, to show when the output is left unwritten.
  DecodeTimestamp end = Dts(-1);
  // Both bounds inside one GOP.
  EXPECT_EQ(0u, range->GetRemovalGOP(Dts(35), Dts(55), 100, &end));
  // 35 rounds up to the keyframe at 60 and 55 down to the one at 30, so no whole group lies
  // between them.
  EXPECT_EQ(Dts(-1), end);
  // A goal smaller than the first GOP still frees all of it.
  EXPECT_EQ(3u, range->GetRemovalGOP(Dts(0), Dts(80), 1, &end));
  EXPECT_EQ(Dts(30), end);
  // The request reaches the buffered end of 70 + 10 = 80, so the three groups all count and the
  // reported end is 80 rather than a keyframe time.
  EXPECT_EQ(8u, range->GetRemovalGOP(Dts(0), Dts(80), 100, &end));
  EXPECT_EQ(Dts(80), end);
  // With a goal of zero the walk does not start.
  EXPECT_EQ(0u, range->GetRemovalGOP(Dts(0), Dts(80), 0, &end));
}

TEST_F(SourceBufferRangeTest, DeleteGops) {
  std::unique_ptr<SourceBufferRange> range = MakeRange("10K 20 30K 40 50K 60", Dts(0));
  // Puts the reader in the middle group, since deleting a group from either end requires the
  // reader to be outside it.
  range->Seek(Dts(30));

  SourceBufferRange::BufferQueue deleted;
  EXPECT_EQ(2u, range->DeleteGOPFromFront(&deleted));
  EXPECT_EQ("10 20", Timestamps(deleted));
  // The start is now the new first buffer's, and the position followed.
  EXPECT_EQ(Dts(30), range->GetStartTimestamp());
  EXPECT_EQ(Dts(30), range->GetNextTimestamp());

  deleted.clear();
  // The last keyframe was stored as 4 and resolves to index 2 after two buffers left the front, so
  // two buffers stay.
  EXPECT_EQ(2u, range->DeleteGOPFromBack(&deleted));
  EXPECT_EQ("50 60", Timestamps(deleted));
  EXPECT_EQ("30 40", ReadAll(range.get()));
  EXPECT_EQ(2u, range->size_in_bytes());
}

TEST_F(SourceBufferRangeTest, TruncateHandsBackUnreadBuffers) {
  const struct {
    int seek_ms;
    int truncate_ms;
    const char* removed;
    bool keeps_position;
  } kCases[] = {
      {30, 30, "30 40 50", false},  // Reader at the truncation point.
      {30, 20, "30 40 50", false},  // Reader beyond it.
      {0, 30, "", true},            // Reader before it.
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.truncate_ms);
    std::unique_ptr<SourceBufferRange> range = MakeRange("0K 10 20 30K 40 50");
    range->Seek(Dts(c.seek_ms));
    SourceBufferRange::BufferQueue removed;
    EXPECT_FALSE(range->TruncateAt(Dts(c.truncate_ms), &removed, false));
    // Only unread frames come back: with a cut at 20 and the reader at 30, the frame at 20 is
    // dropped without being handed over.
    EXPECT_EQ(c.removed, Timestamps(removed));
    EXPECT_EQ(c.keeps_position, range->HasNextBufferPosition());
  }

  std::unique_ptr<SourceBufferRange> range = MakeRange("0K 10 20");
  // An exclusive cut keeps the frame at 10 and removes only 20. The later cut at the first frame
  // empties the range, hence the true result.
  EXPECT_FALSE(range->TruncateAt(Dts(10), nullptr, true));
  EXPECT_EQ(Dts(10), range->GetEndTimestamp());
  EXPECT_TRUE(range->TruncateAt(Dts(0), nullptr, false));
  EXPECT_EQ(0u, range->size_in_bytes());
}

TEST_F(SourceBufferRangeTest, Split) {
  std::unique_ptr<SourceBufferRange> range = MakeRange("0K 10 20K 30");
  // The last keyframe is at 20, so no frame after 25 could start a new range.
  EXPECT_FALSE(range->SplitRange(Dts(25)));

  range->Seek(Dts(20));
  // 15 rounds up to the keyframe at 20, index 2, where the reader stands, so its position becomes
  // 0 in the tail.
  std::unique_ptr<SourceBufferRange> tail = range->SplitRange(Dts(15));
  ASSERT_TRUE(tail);
  EXPECT_EQ(Dts(10), range->GetEndTimestamp());
  EXPECT_FALSE(range->HasNextBufferPosition());
  EXPECT_EQ("20 30", ReadAll(tail.get()));

  // A split at the first keyframe moves everything and leaves an empty range behind.
  std::unique_ptr<SourceBufferRange> all = range->SplitRange(Dts(0));
  ASSERT_TRUE(all);
  EXPECT_EQ(0u, range->size_in_bytes());
  EXPECT_EQ(2u, all->size_in_bytes());
}

TEST_F(SourceBufferRangeTest, BuffersInRange) {
  std::unique_ptr<SourceBufferRange> range = MakeRange("0K 10 20 30");
  SourceBufferRange::BufferQueue buffers;
  // Skips what ends at or before the start, stops at what starts at or
  // after the end.
  EXPECT_TRUE(range->GetBuffersInRange(Ms(10), Ms(25), &buffers));
  // The frame at 0 ends at 10 and is skipped, 10 and 20 overlap, and 30 starts after 25 and ends
  // the scan.
  EXPECT_EQ("10 20", Timestamps(buffers));

  buffers.clear();
  std::unique_ptr<SourceBufferRange> zero = MakeRange("0K 10D0 20");
  // The scan starts at keyframe 0 and skips it, then fails on the zero-length frame at 10 before
  // it reaches the overlapping frame at 20.
  EXPECT_FALSE(zero->GetBuffersInRange(Ms(15), Ms(25), &buffers));
  EXPECT_TRUE(buffers.empty());
}

// A range that began before its first buffer keeps that gap's rest only
// when the split lies inside it.
TEST_F(SourceBufferRangeTest, SplitKeepsOnlyTheLeadingGap) {
  const struct {
    int split_ms;
    int tail_start_ms;
  } kCases[] = {
      {5, 5},    // Inside the gap: everything moves, from the split time on.
      {25, 30},  // Past the first buffer: the tail starts at its keyframe.
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.split_ms);
    std::unique_ptr<SourceBufferRange> range = MakeRange("10K 20 30K 40", Dts(0));
    // The first buffer is at 10. A split at 5 comes before it and becomes the tail's start; a
    // split at 25 does not, so the tail has no group start and reports its keyframe at 30.
    std::unique_ptr<SourceBufferRange> tail = range->SplitRange(Dts(c.split_ms));
    ASSERT_TRUE(tail);
    EXPECT_EQ(Dts(c.tail_start_ms), tail->GetStartTimestamp());
  }
}

}  // namespace media
