#include "media/remoting/fake_media_resource.h"

#include <vector>

#include "base/bind.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"

using testing::_;

namespace media {
namespace remoting {
namespace {

class ReadRecorder {
 public:
  DemuxerStream::ReadCB Callback() {
    return base::Bind(&ReadRecorder::OnRead, base::Unretained(this));
  }
  std::vector<scoped_refptr<DecoderBuffer>> buffers;

 private:
  void OnRead(DemuxerStream::Status status, const scoped_refptr<DecoderBuffer>& buffer) {
    EXPECT_EQ(DemuxerStream::kOk, status);
    buffers.push_back(buffer);
  }
};

TEST(RemotingFakeDemuxerStreamTest, HeldReadTakesTheNextFrameAndLaterFramesQueueInOrder) {
  FakeDemuxerStream stream(true);
  EXPECT_CALL(stream, Read(_)).Times(3);
  ReadRecorder recorder;
  stream.Read(recorder.Callback());
  EXPECT_TRUE(recorder.buffers.empty());

  stream.CreateFakeFrame(300, true, 7);
  ASSERT_EQ(1u, recorder.buffers.size());
  const DecoderBuffer& first = *recorder.buffers[0];
  ASSERT_EQ(300u, first.data_size());
  EXPECT_EQ(0, first.data()[0]);
  EXPECT_EQ(255, first.data()[255]);
  EXPECT_EQ(43, first.data()[299]);
  EXPECT_TRUE(first.is_key_frame());
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(7), first.timestamp());

  // Not held any more: these two wait in the queue.
  stream.CreateFakeFrame(10, false, 8);
  stream.CreateFakeFrame(20, false, 9);
  EXPECT_EQ(1u, recorder.buffers.size());
  stream.Read(recorder.Callback());
  stream.Read(recorder.Callback());
  ASSERT_EQ(3u, recorder.buffers.size());
  EXPECT_EQ(10u, recorder.buffers[1]->data_size());
  EXPECT_EQ(20u, recorder.buffers[2]->data_size());
  EXPECT_FALSE(recorder.buffers[2]->is_key_frame());
}

TEST(RemotingFakeMediaResourceTest, HoldsOneValidAudioStream) {
  FakeMediaResource resource;
  std::vector<DemuxerStream*> streams = resource.GetAllStreams();
  ASSERT_EQ(1u, streams.size());
  EXPECT_EQ(DemuxerStream::AUDIO, streams[0]->type());
  EXPECT_TRUE(streams[0]->audio_decoder_config().IsValidConfig());
  EXPECT_EQ(38400, streams[0]->audio_decoder_config().samples_per_second());

  FakeDemuxerStream video(false);
  EXPECT_EQ(DemuxerStream::VIDEO, video.type());
  EXPECT_TRUE(video.video_decoder_config().IsValidConfig());
  EXPECT_FALSE(video.audio_decoder_config().IsValidConfig());
}

}  // namespace
}  // namespace remoting
}  // namespace media
