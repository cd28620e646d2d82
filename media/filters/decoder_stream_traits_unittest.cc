/*
 * Checks the key-frame distance average that video statistics carry, and that audio statistics
 * leave the video fields alone. The tests feed hand-made buffers straight into OnDecode() and read
 * the result back through ReportStatistics(), so no decoder, demuxer or message loop is involved.
 */
#include "media/filters/decoder_stream_traits.h"

#include <vector>

#include "base/bind.h"
#include "base/time/time.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_log.h"
#include "media/base/mock_filters.h"
#include "media/base/timestamp_constants.h"

namespace media {

namespace {

scoped_refptr<DecoderBuffer> KeyFrameAt(int seconds) {
  // The size is arbitrary: the video traits look at the timestamp and the flags, not at the data.
  scoped_refptr<DecoderBuffer> buffer = new DecoderBuffer(4);
  buffer->set_timestamp(base::TimeDelta::FromSeconds(seconds));
  buffer->set_is_key_frame(true);
  return buffer;
}

// |out| comes first so that base::Bind can fix it, leaving a callback of the StatisticsCB type. It
// points at a local, which works because the report runs the callback before returning.
void SaveStatistics(PipelineStatistics* out, const PipelineStatistics& statistics) {
  *out = statistics;
}

}  // namespace

class VideoDecoderStreamTraitsTest : public testing::Test {
 protected:
  VideoDecoderStreamTraitsTest() : traits_(new MediaLog()) {}

  // The average key-frame distance the next statistics report carries.
  base::TimeDelta AverageDistance() {
    PipelineStatistics statistics;
    traits_.ReportStatistics(base::Bind(&SaveStatistics, &statistics), 10);
    EXPECT_EQ(10u, statistics.video_bytes_decoded);
    return statistics.video_average_keyframe_distance;
  }

  DecoderStreamTraits<DemuxerStream::VIDEO> traits_;
};

// A key frame at timestamp zero is a real reference: the next key frame
// records its distance from it.
TEST_F(VideoDecoderStreamTraitsTest, KeyFrameDistances) {
  // Times are in seconds. {0, 2, 5} gives distances 2 and 3, average 2.5; {1, 3, 4} gives 2 and 1,
  // average 1.5.
  struct {
    std::vector<int> key_frames;
    base::TimeDelta average;
  } kCases[] = {
      {{}, base::TimeDelta::Max()},
      {{1}, base::TimeDelta::Max()},
      {{0, 2}, base::TimeDelta::FromSeconds(2)},
      {{0, 2, 5}, base::TimeDelta::FromMilliseconds(2500)},
      {{1, 3, 4}, base::TimeDelta::FromMilliseconds(1500)},
  };
  for (const auto& c : kCases) {
    // A new instance per case, since nothing clears the average of an old one.
    DecoderStreamTraits<DemuxerStream::VIDEO> traits(new MediaLog());
    for (int seconds : c.key_frames)
      traits.OnDecode(KeyFrameAt(seconds));
    PipelineStatistics statistics;
    traits.ReportStatistics(base::Bind(&SaveStatistics, &statistics), 1);
    EXPECT_EQ(c.average, statistics.video_average_keyframe_distance);
  }
}

// A reset or an end-of-stream buffer between key frames drops the reference;
// frames that are not key frames never count.
TEST_F(VideoDecoderStreamTraitsTest, ResetAndEndOfStreamDropTheReference) {
  // Were this frame counted, it would add a 1 s distance from the key frame at 1 s and the average
  // would no longer be Max.
  scoped_refptr<DecoderBuffer> delta = KeyFrameAt(2);
  delta->set_is_key_frame(false);

  traits_.OnDecode(KeyFrameAt(1));
  traits_.OnDecode(delta);
  traits_.OnDecode(DecoderBuffer::CreateEOSBuffer());
  // The end of stream separates 1 s from 5 s, so this is a first key frame again.
  traits_.OnDecode(KeyFrameAt(5));
  EXPECT_EQ(base::TimeDelta::Max(), AverageDistance());

  traits_.OnDecode(KeyFrameAt(8));
  EXPECT_EQ(base::TimeDelta::FromSeconds(3), AverageDistance());

  MockDemuxerStream stream(DemuxerStream::VIDEO);
  traits_.OnStreamReset(&stream);
  // Had the reset kept the reference at 8 s, a 12 s distance would join the 3 s one and the
  // average would be 7.5 s.
  traits_.OnDecode(KeyFrameAt(20));
  EXPECT_EQ(base::TimeDelta::FromSeconds(3), AverageDistance());
}

TEST(AudioDecoderStreamTraitsTest, StatisticsCarryOnlyBytes) {
  DecoderStreamTraits<DemuxerStream::AUDIO> traits(new MediaLog());
  PipelineStatistics statistics;
  traits.ReportStatistics(base::Bind(&SaveStatistics, &statistics), 7);
  EXPECT_EQ(7u, statistics.audio_bytes_decoded);
  EXPECT_EQ(0u, statistics.video_bytes_decoded);
  // The field's default, not the Max that video reports when it has no distance.
  EXPECT_EQ(kNoTimestamp, statistics.video_average_keyframe_distance);
  EXPECT_EQ("audio", (DecoderStreamTraits<DemuxerStream::AUDIO>::ToString()));
  EXPECT_EQ("video", (DecoderStreamTraits<DemuxerStream::VIDEO>::ToString()));
}

}  // namespace media
