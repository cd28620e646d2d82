/*
 * Checks the arithmetic of decode timestamps and the behaviour of StreamParserBuffer: its
 * defaults, its fallback from decode to presentation time, its type names and its link to a
 * preroll buffer. Most buffer tests start from MakeBuffer, change one buffer through its setters
 * and read the result back, from the preroll as well where one is attached. The death tests cover
 * preconditions of SetPrerollBuffer.
 */
#include "media/base/stream_parser_buffer.h"

#include <stdint.h>

#include <limits>

#include "gtest/gtest.h"

namespace media {

namespace {

const uint8_t kData[] = {1, 2, 3, 4};

// Every buffer is a key frame on track 0 with timestamp zero, so two of them differ at most in
// type and pass the other preroll preconditions.
scoped_refptr<StreamParserBuffer> MakeBuffer(DemuxerStream::Type type) {
  return StreamParserBuffer::CopyFrom(kData, sizeof(kData), true, type, 0);
}

base::TimeDelta Ms(int64_t ms) {
  return base::TimeDelta::FromMilliseconds(ms);
}

}  // namespace

TEST(DecodeTimestampTest, ComparesAndSaturates) {
  const DecodeTimestamp a = DecodeTimestamp::FromMilliseconds(5);
  const DecodeTimestamp b = DecodeTimestamp::FromMicroseconds(7000);
  EXPECT_LT(a, b);
  EXPECT_EQ(Ms(2), b - a);
  EXPECT_EQ(b, a + Ms(2));
  EXPECT_EQ(a, b - Ms(2));
  // The marker for "no decode time" sorts below even the lowest presentation time.
  EXPECT_LT(kNoDecodeTimestamp(), DecodeTimestamp::FromPresentationTime(-base::TimeDelta::Max()));
  EXPECT_EQ(DecodeTimestamp(), DecodeTimestamp::FromMicroseconds(0));

  // Starts 1 ms below the maximum, so adding 10 ms would overflow; the sum must stop at the
  // maximum.
  DecodeTimestamp high = DecodeTimestamp::FromPresentationTime(base::TimeDelta::Max() - Ms(1));
  high += Ms(10);
  EXPECT_EQ(std::numeric_limits<int64_t>::max(), high.InMicroseconds());
  // Already at the lowest value. Subtracting must leave it there, since sinking any further could
  // turn a real time into the "no decode time" marker.
  DecodeTimestamp low = DecodeTimestamp::FromPresentationTime(-base::TimeDelta::Max());
  low -= Ms(10);
  EXPECT_NE(kNoDecodeTimestamp(), low);
  EXPECT_EQ(-std::numeric_limits<int64_t>::max(), low.InMicroseconds());
}

TEST(StreamParserBufferTest, NewBufferDefaults) {
  scoped_refptr<StreamParserBuffer> buffer = MakeBuffer(DemuxerStream::AUDIO);
  EXPECT_EQ(kNoTimestamp, buffer->duration());
  EXPECT_EQ(base::TimeDelta(), buffer->timestamp());
  EXPECT_TRUE(buffer->is_key_frame());
  EXPECT_EQ(StreamParserBuffer::kInvalidConfigId, buffer->GetConfigId());
  EXPECT_FALSE(buffer->is_duration_estimated());
  EXPECT_FALSE(buffer->preroll_buffer());
}

TEST(StreamParserBufferTest, DecodeTimestampFollowsTimestampUntilSet) {
  scoped_refptr<StreamParserBuffer> buffer = MakeBuffer(DemuxerStream::VIDEO);
  buffer->set_timestamp(Ms(30));
  EXPECT_EQ(DecodeTimestamp::FromMilliseconds(30), buffer->GetDecodeTimestamp());
  // Once set, the decode time stays at 20 ms although the presentation time moves from 30 to 40
  // ms.
  buffer->SetDecodeTimestamp(DecodeTimestamp::FromMilliseconds(20));
  buffer->set_timestamp(Ms(40));
  EXPECT_EQ(DecodeTimestamp::FromMilliseconds(20), buffer->GetDecodeTimestamp());
}

TEST(StreamParserBufferTest, EndOfStream) {
  scoped_refptr<StreamParserBuffer> eos = StreamParserBuffer::CreateEOSBuffer();
  EXPECT_TRUE(eos->end_of_stream());
  // -1 is kInvalidConfigId, as no config was ever assigned.
  EXPECT_EQ(-1, eos->GetConfigId());
  EXPECT_STREQ("unknown", eos->GetTypeName());
}

TEST(StreamParserBufferTest, TypeNames) {
  const struct {
    DemuxerStream::Type type;
    const char* name;
  } kCases[] = {
      {DemuxerStream::AUDIO, "audio"},
      {DemuxerStream::VIDEO, "video"},
      {DemuxerStream::TEXT, "text"},
  };
  for (const auto& c : kCases)
    EXPECT_STREQ(c.name, MakeBuffer(c.type)->GetTypeName());
}

TEST(StreamParserBufferTest, PrerollFollowsItsBuffer) {
  scoped_refptr<StreamParserBuffer> buffer = MakeBuffer(DemuxerStream::AUDIO);
  buffer->set_timestamp(Ms(10));
  buffer->SetDecodeTimestamp(DecodeTimestamp::FromMilliseconds(9));
  buffer->SetConfigId(2);

  scoped_refptr<StreamParserBuffer> preroll = MakeBuffer(DemuxerStream::AUDIO);
  // Must not be later than the buffer's 10 ms. Attaching replaces this time but leaves the 3 ms
  // duration alone.
  preroll->set_timestamp(Ms(5));
  preroll->set_duration(Ms(3));
  buffer->SetPrerollBuffer(preroll);

  EXPECT_EQ(preroll, buffer->preroll_buffer());
  EXPECT_EQ(Ms(10), preroll->timestamp());
  EXPECT_EQ(DecodeTimestamp::FromMilliseconds(9), preroll->GetDecodeTimestamp());
  EXPECT_EQ(2, preroll->GetConfigId());
  EXPECT_EQ(Ms(3), preroll->duration());
  EXPECT_EQ(std::make_pair(kInfiniteDuration, base::TimeDelta()), preroll->discard_padding());

  // Changes made after attaching must reach the preroll through each of the three setters.
  buffer->set_timestamp(Ms(12));
  buffer->SetDecodeTimestamp(DecodeTimestamp::FromMilliseconds(11));
  buffer->SetConfigId(3);
  EXPECT_EQ(Ms(12), preroll->timestamp());
  EXPECT_EQ(DecodeTimestamp::FromMilliseconds(11), preroll->GetDecodeTimestamp());
  EXPECT_EQ(3, preroll->GetConfigId());
  EXPECT_EQ(3, buffer->GetConfigId());
}

// The second argument of EXPECT_DEATH is matched against the failure output, here the DCHECK
// condition that names preroll_buffer_. The first attachment succeeds because both buffers are at
// time zero.
TEST(StreamParserBufferDeathTest, PrerollAttachedOnlyOnce) {
  scoped_refptr<StreamParserBuffer> buffer = MakeBuffer(DemuxerStream::AUDIO);
  buffer->SetPrerollBuffer(MakeBuffer(DemuxerStream::AUDIO));
  EXPECT_DEATH(buffer->SetPrerollBuffer(MakeBuffer(DemuxerStream::AUDIO)), "preroll_buffer_");
}

TEST(StreamParserBufferDeathTest, PrerollOfAnotherTypeIsRejected) {
  scoped_refptr<StreamParserBuffer> buffer = MakeBuffer(DemuxerStream::AUDIO);
  EXPECT_DEATH(buffer->SetPrerollBuffer(MakeBuffer(DemuxerStream::VIDEO)), "type");
}

}  // namespace media
