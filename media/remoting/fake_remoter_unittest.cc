#include "media/remoting/fake_remoter.h"

#include <stdint.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/remoting/proto_utils.h"

namespace media {
namespace remoting {
namespace {

using tetherm::RemotingStopReason;

// The session side of a fake remoter, recording what it is told.
class RecordingSource : public tetherm::RemotingSource {
 public:
  explicit RecordingSource(tetherm::RemotingSourceRequest request)
      : binding_(this, std::move(request)) {}

  void OnSinkAvailable(tetherm::RemotingSinkCapabilities) override { ++other_calls; }
  void OnSinkGone() override { ++other_calls; }
  void OnStarted() override { ++started; }
  void OnStartFailed(tetherm::RemotingStartFailReason reason) override {
    fail_reasons.push_back(reason);
  }
  void OnMessageFromSink(const std::vector<uint8_t>&) override { ++other_calls; }
  void OnStopped(RemotingStopReason reason) override { stop_reasons.push_back(reason); }

  int started = 0;
  int other_calls = 0;
  std::vector<tetherm::RemotingStartFailReason> fail_reasons;
  std::vector<RemotingStopReason> stop_reasons;

 private:
  tether::Binding<tetherm::RemotingSource> binding_;
};

class FakeRemoterTest : public testing::Test {
 protected:
  void Connect(bool start_will_fail) {
    tetherm::RemotingSourcePtr source_ptr;
    source_.reset(new RecordingSource(tether::MakeRequest(&source_ptr)));
    FakeRemoterFactory(start_will_fail).Create(std::move(source_ptr), tether::MakeRequest(&remoter_));
  }
  void RunUntilIdle() { base::RunLoop().RunUntilIdle(); }

  base::MessageLoop message_loop_;
  std::unique_ptr<RecordingSource> source_;
  tetherm::RemoterPtr remoter_;
};

TEST_F(FakeRemoterTest, AnswersEachStartLater) {
  for (bool start_will_fail : {false, true}) {
    SCOPED_TRACE(start_will_fail);
    Connect(start_will_fail);
    remoter_->Start();
    remoter_->Start();
    EXPECT_EQ(0, source_->started);
    EXPECT_TRUE(source_->fail_reasons.empty());
    RunUntilIdle();
    EXPECT_EQ(start_will_fail ? 0 : 2, source_->started);
    EXPECT_EQ(start_will_fail ? 2u : 0u, source_->fail_reasons.size());
    for (auto reason : source_->fail_reasons)
      EXPECT_EQ(tetherm::RemotingStartFailReason::ROUTE_TERMINATED, reason);
    remoter_->SendMessageToSink({1, 2, 3});
    RunUntilIdle();
    EXPECT_EQ(0, source_->other_calls);
  }
}

TEST_F(FakeRemoterTest, AnswersStopWithItsReason) {
  Connect(false);
  const std::vector<RemotingStopReason> reasons = {
      RemotingStopReason::ROUTE_TERMINATED,    RemotingStopReason::LOCAL_PLAYBACK,
      RemotingStopReason::SOURCE_GONE,         RemotingStopReason::MESSAGE_SEND_FAILED,
      RemotingStopReason::DATA_SEND_FAILED,    RemotingStopReason::UNEXPECTED_FAILURE};
  for (RemotingStopReason reason : reasons)
    remoter_->Stop(reason);
  RunUntilIdle();
  EXPECT_EQ(reasons, source_->stop_reasons);
}

TEST_F(FakeRemoterTest, AnswerOfADestroyedRemoterIsDropped) {
  Connect(false);
  remoter_->Start();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1, source_->started);
  remoter_->Start();
  remoter_.reset();  // The strongly bound remoter goes with its pipe.
  RunUntilIdle();
  EXPECT_EQ(1, source_->started);
}

// The session through its fake: a start succeeds and a data pipe reaches a
// sender only for the stream that has one.
TEST_F(FakeRemoterTest, SharedSessionOverTheFake) {
  scoped_refptr<SharedSession> session = FakeRemoterFactory::CreateSharedSession(false);
  struct Client : SharedSession::Client {
    void OnStarted(bool success) override { started.push_back(success); }
    void OnSessionStateChanged() override {}
    std::vector<bool> started;
  } client;
  session->AddClient(&client);
  session->OnSinkAvailable(tetherm::RemotingSinkCapabilities::RENDERING_ONLY);
  session->StartRemoting(&client);
  RunUntilIdle();
  EXPECT_EQ(std::vector<bool>{true}, client.started);
  EXPECT_EQ(SharedSession::SESSION_STARTED, session->state());

  tetherm::RemotingDataStreamSenderPtr audio_sender;
  tetherm::RemotingDataStreamSenderPtr video_sender;
  tether::ScopedDataPipeProducerHandle audio_producer;
  session->StartDataPipe(
      std::unique_ptr<tether::DataPipe>(new tether::DataPipe(1024)), nullptr,
      base::Bind(
          [](tetherm::RemotingDataStreamSenderPtr* audio_sender,
             tetherm::RemotingDataStreamSenderPtr* video_sender,
             tether::ScopedDataPipeProducerHandle* audio_producer,
             tetherm::RemotingDataStreamSenderPtrInfo audio,
             tetherm::RemotingDataStreamSenderPtrInfo video,
             tether::ScopedDataPipeProducerHandle audio_handle,
             tether::ScopedDataPipeProducerHandle) {
            audio_sender->Bind(std::move(audio));
            video_sender->Bind(std::move(video));
            *audio_producer = std::move(audio_handle);
          },
          &audio_sender, &video_sender, &audio_producer));
  EXPECT_TRUE(audio_sender.is_bound());
  EXPECT_FALSE(video_sender.is_bound());
  // The audio sender is served: a call on it keeps its pipe open.
  audio_sender->CancelInFlightData();
  RunUntilIdle();
  EXPECT_FALSE(audio_sender.encountered_error());
  session->RemoveClient(&client);
}

class FakeRemotingDataStreamSenderTest : public testing::Test {
 protected:
  FakeRemotingDataStreamSenderTest() : pipe_(1 << 16) {
    sender_.reset(new FakeRemotingDataStreamSender(tether::MakeRequest(&sender_ptr_),
                                                   std::move(pipe_.consumer_handle)));
  }

  void Write(const std::vector<uint8_t>& bytes) {
    uint32_t num_bytes = static_cast<uint32_t>(bytes.size());
    ASSERT_EQ(TETHER_RESULT_OK,
              tether::WriteDataRaw(pipe_.producer_handle.get(), bytes.data(), &num_bytes,
                                   TETHER_WRITE_DATA_FLAG_ALL_OR_NONE));
  }

  // One frame of |size| pattern bytes, written in |chunks| chunks.
  std::vector<uint8_t> SendPatternFrame(size_t size, int64_t timestamp_us, size_t chunks) {
    scoped_refptr<DecoderBuffer> buffer(new DecoderBuffer(size));
    for (size_t i = 0; i < size; ++i)
      buffer->writable_data()[i] = static_cast<uint8_t>(i & 0xFF);
    buffer->set_timestamp(base::TimeDelta::FromMicroseconds(timestamp_us));
    buffer->set_is_key_frame(true);
    const std::vector<uint8_t> frame = DecoderBufferToByteArray(*buffer);
    const uint32_t total = static_cast<uint32_t>(frame.size());
    uint32_t offset = 0;
    for (size_t c = 0; c < chunks; ++c) {
      const uint32_t end = c + 1 == chunks ? total : total * (c + 1) / chunks;
      Write(std::vector<uint8_t>(frame.begin() + offset, frame.begin() + end));
      sender_ptr_->ConsumeDataChunk(offset, end - offset, total);
      offset = end;
    }
    sender_ptr_->SendFrame();
    base::RunLoop().RunUntilIdle();
    return frame;
  }

  base::MessageLoop message_loop_;
  tether::DataPipe pipe_;
  tetherm::RemotingDataStreamSenderPtr sender_ptr_;
  std::unique_ptr<FakeRemotingDataStreamSender> sender_;
};

TEST_F(FakeRemotingDataStreamSenderTest, ReassemblesChunkedFrames) {
  SendPatternFrame(300, 1999, 3);
  EXPECT_EQ(3u, sender_->consume_data_chunk_count());
  EXPECT_EQ(1u, sender_->send_frame_count());
  // 1999 us is 1 ms, truncated.
  EXPECT_TRUE(sender_->ValidateFrameBuffer(0, 300, true, 1));
  EXPECT_FALSE(sender_->ValidateFrameBuffer(0, 300, true, 2));
  EXPECT_FALSE(sender_->ValidateFrameBuffer(0, 300, false, 1));
  EXPECT_FALSE(sender_->ValidateFrameBuffer(0, 299, true, 1));
  EXPECT_FALSE(sender_->ValidateFrameBuffer(1, 300, true, 1));

  sender_ptr_->CancelInFlightData();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1u, sender_->cancel_in_flight_count());
  EXPECT_EQ(1u, sender_->send_frame_count());
  EXPECT_TRUE(sender_->ValidateFrameBuffer(0, 300, true, 1));

  sender_->ResetHistory();
  EXPECT_EQ(0u, sender_->consume_data_chunk_count());
  EXPECT_EQ(0u, sender_->send_frame_count());
  EXPECT_EQ(0u, sender_->cancel_in_flight_count());
  EXPECT_FALSE(sender_->ValidateFrameBuffer(0, 300, true, 1));
}

TEST_F(FakeRemotingDataStreamSenderTest, RejectsContentOffThePattern) {
  std::vector<uint8_t> frame = SendPatternFrame(300, 0, 1);
  // The last payload byte (299 % 256 = 43) changed.
  frame.back() = 44;
  Write(frame);
  sender_ptr_->ConsumeDataChunk(0, static_cast<uint32_t>(frame.size()),
                                static_cast<uint32_t>(frame.size()));
  sender_ptr_->SendFrame();
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(sender_->ValidateFrameBuffer(0, 300, true, 0));
  EXPECT_FALSE(sender_->ValidateFrameBuffer(1, 300, true, 0));
}

}  // namespace
}  // namespace remoting
}  // namespace media
