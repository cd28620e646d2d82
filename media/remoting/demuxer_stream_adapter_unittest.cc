/*
 * Drives a DemuxerStreamAdapter with fake RPCs and checks the frames it writes and the messages it
 * sends back. Requests are handed straight to the adapter, while its answers pass through a real
 * RpcBroker, are serialized, and are parsed again into the last received message. Frames go
 * through a small data pipe to a fake sender that counts chunks, frames and cancellations. Main
 * and media thread are the same message loop, so posted work happens only when a test runs the
 * loop, and results must be read after that.
 */
#include "media/remoting/demuxer_stream_adapter.h"

#include <stdint.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/remoting/fake_media_resource.h"
#include "media/remoting/fake_remoter.h"
#include "media/remoting/proto/rpc.pb.h"
#include "media/remoting/rpc_broker.h"
#include "tether/public/cpp/bindings/interface_request.h"

using testing::_;
using testing::Invoke;

namespace media {
namespace remoting {

// An adapter over a real broker whose outgoing messages are parsed back.
class MockDemuxerStreamAdapter {
 public:
  // Reaches the adapter's private methods as a friend. The broker must exist first, since the
  // adapter takes its weak pointer and a handle from it.
  MockDemuxerStreamAdapter(scoped_refptr<base::SingleThreadTaskRunner> main_task_runner,
                           scoped_refptr<base::SingleThreadTaskRunner> media_task_runner,
                           const std::string& name,
                           DemuxerStream* demuxer_stream,
                           tetherm::RemotingDataStreamSenderPtrInfo stream_sender_info,
                           tether::ScopedDataPipeProducerHandle producer_handle)
      : weak_factory_(this) {
    // Messages end up in OnSendMessageToSink instead of going to a peer. The weak pointer stops
    // the callback once this object is gone.
    rpc_broker_.reset(new RpcBroker(base::Bind(&MockDemuxerStreamAdapter::OnSendMessageToSink,
                                               weak_factory_.GetWeakPtr())));
    demuxer_stream_adapter_.reset(new DemuxerStreamAdapter(
        std::move(main_task_runner), std::move(media_task_runner), name, demuxer_stream,
        rpc_broker_->GetWeakPtr(), rpc_broker_->GetUniqueHandle(),
        std::move(stream_sender_info), std::move(producer_handle),
        base::Bind(&MockDemuxerStreamAdapter::OnError, weak_factory_.GetWeakPtr())));
    // As if RPC_DS_INITIALIZE had come.
    demuxer_stream_adapter_->Initialize(3);
  }

  // A test that provokes an error has to take it out with DrainErrors, or it fails here. Tests
  // that expect none are checked without further code.
  ~MockDemuxerStreamAdapter() { EXPECT_TRUE(errors_.empty()); }

  DemuxerStreamAdapter* adapter() { return demuxer_stream_adapter_.get(); }

  // Calls the adapter at once, without the broker or the loop. The handle must be the adapter's
  // own because OnReceivedRpc checks it. The count is a total over the adapter's life, not a
  // number of further frames.
  void FakeReadUntil(int read_until_count, int callback_handle) {
    std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
    rpc->set_handle(demuxer_stream_adapter_->rpc_handle());
    rpc->set_proc(pb::RpcMessage::RPC_DS_READUNTIL);
    pb::DemuxerStreamReadUntil* read_until = rpc->mutable_demuxer_stream_read_until();
    read_until->set_callback_handle(callback_handle);
    read_until->set_count(read_until_count);
    demuxer_stream_adapter_->OnReceivedRpc(std::move(rpc));
  }

  // Carries no payload, whatever the procedure.
  void FakeRpc(pb::RpcMessage::RpcProc proc) {
    std::unique_ptr<pb::RpcMessage> rpc(new pb::RpcMessage());
    rpc->set_handle(demuxer_stream_adapter_->rpc_handle());
    rpc->set_proc(proc);
    demuxer_stream_adapter_->OnReceivedRpc(std::move(rpc));
  }

  void InitializeAgain(int remote_callback_handle) {
    demuxer_stream_adapter_->Initialize(remote_callback_handle);
  }

  // Swaps with the caller's vector, so that has to be empty for the errors to be gone afterwards.
  void DrainErrors(std::vector<StopTrigger>* errors) { errors->swap(errors_); }

  const pb::RpcMessage* last_received_rpc() const { return last_received_rpc_.get(); }

 private:
  // Keeps the last message only. The next one frees it, so a pointer from last_received_rpc must
  // not be used after the loop has run again.
  void OnSendMessageToSink(std::unique_ptr<std::vector<uint8_t>> message) {
    last_received_rpc_.reset(new pb::RpcMessage());
    CHECK(last_received_rpc_->ParseFromArray(message->data(), message->size()));
  }

  void OnError(StopTrigger stop_trigger) { errors_.push_back(stop_trigger); }

  std::unique_ptr<RpcBroker> rpc_broker_;
  // Declared after the broker and therefore destroyed before it.
  std::unique_ptr<DemuxerStreamAdapter> demuxer_stream_adapter_;
  std::unique_ptr<pb::RpcMessage> last_received_rpc_;
  std::vector<StopTrigger> errors_;
  base::WeakPtrFactory<MockDemuxerStreamAdapter> weak_factory_;
};

namespace {

class DemuxerStreamAdapterTest : public testing::Test {
 protected:
  void SetUp() override {
    // The argument selects an audio stream, so the tests expect audio configs and no video ones.
    demuxer_stream_.reset(new FakeDemuxerStream(true));
    // Smaller than some frames, so that those go in several chunks.
    const TetherCreateDataPipeOptions data_pipe_options = {sizeof(TetherCreateDataPipeOptions),
                                                           0, 1, 256};
    tether::ScopedDataPipeProducerHandle producer_end;
    tether::ScopedDataPipeConsumerHandle consumer_end;
    CHECK(TETHER_RESULT_OK ==
          tether::CreateDataPipe(&data_pipe_options, &producer_end, &consumer_end));
    tetherm::RemotingDataStreamSenderPtr stream_sender;
    // The fake takes both the sender's request and the pipe's consumer end, so destroying it
    // closes both connections.
    data_stream_sender_.reset(new FakeRemotingDataStreamSender(
        tether::MakeRequest(&stream_sender), std::move(consumer_end)));
    // The same task runner serves as main and media thread. This meets the adapter's thread
    // checks, and a single run of the loop carries out what it posts to either.
    demuxer_stream_adapter_.reset(new MockDemuxerStreamAdapter(
        message_loop_.task_runner(), message_loop_.task_runner(), "test",
        demuxer_stream_.get(), stream_sender.PassInterface(), std::move(producer_end)));
    // The broker registration and the initialization's answer.
    base::RunLoop().RunUntilIdle();
  }

  // Runs what is still queued while the fakes and the adapter are alive.
  void TearDown() override { base::RunLoop().RunUntilIdle(); }

  void Run() { base::RunLoop().RunUntilIdle(); }

  // The last message sent, which must be a read-until acknowledgement to
  // |handle|.
  const pb::DemuxerStreamReadUntilCallback* Ack(int handle) {
    // The pointer returned leads into the last message and is valid until another arrives. The
    // tests use a new handle for each request, so an acknowledgement left from an earlier one
    // fails the handle check.
    const pb::RpcMessage* rpc = demuxer_stream_adapter_->last_received_rpc();
    EXPECT_TRUE(rpc);
    if (!rpc)
      return nullptr;
    EXPECT_EQ(pb::RpcMessage::RPC_DS_READUNTIL_CALLBACK, rpc->proc());
    EXPECT_EQ(handle, rpc->handle());
    return &rpc->demuxer_stream_read_until_callback();
  }

  std::vector<StopTrigger> DrainErrors() {
    std::vector<StopTrigger> errors;
    demuxer_stream_adapter_->DrainErrors(&errors);
    return errors;
  }

  // Declared first and so destroyed last, because the adapter's destructor still posts a task to
  // it. The demuxer stream likewise comes before the adapter, which holds a plain pointer to it.
  base::MessageLoop message_loop_;
  std::unique_ptr<FakeDemuxerStream> demuxer_stream_;
  std::unique_ptr<FakeRemotingDataStreamSender> data_stream_sender_;
  std::unique_ptr<MockDemuxerStreamAdapter> demuxer_stream_adapter_;
};

// SetUp has already initialized the adapter with handle 3 and run the loop, so the answer is
// waiting here.
TEST_F(DemuxerStreamAdapterTest, AnswersInitializeWithTheStreamTypeAndConfig) {
  const pb::RpcMessage* rpc = demuxer_stream_adapter_->last_received_rpc();
  ASSERT_TRUE(rpc);
  EXPECT_EQ(pb::RpcMessage::RPC_DS_INITIALIZE_CALLBACK, rpc->proc());
  EXPECT_EQ(3, rpc->handle());
  EXPECT_EQ(DemuxerStream::AUDIO, rpc->demuxer_stream_initialize_callback().type());
  EXPECT_EQ(38400, rpc->demuxer_stream_initialize_callback()
                       .audio_decoder_config()
                       .samples_per_second());
  EXPECT_FALSE(rpc->demuxer_stream_initialize_callback().has_video_decoder_config());
}

TEST_F(DemuxerStreamAdapterTest, SingleReadUntil) {
  // One read even though three frames are asked for: the next is requested only after a frame has
  // been sent, and none was created here.
  EXPECT_CALL(*demuxer_stream_, Read(_)).Times(1);
  demuxer_stream_adapter_->FakeReadUntil(3, 999);
  Run();
}

// The second request is dropped, not queued. With handle 100 still waiting for its
// acknowledgement, ReadUntil returns before it reaches the demuxer.
TEST_F(DemuxerStreamAdapterTest, MultiReadUntil) {
  EXPECT_CALL(*demuxer_stream_, Read(_)).Times(1);
  demuxer_stream_adapter_->FakeReadUntil(1, 100);
  Run();
  // Ignored: the first is still in progress.
  demuxer_stream_adapter_->FakeReadUntil(2, 101);
  Run();
}

TEST_F(DemuxerStreamAdapterTest, WriteOneFrame) {
  // 50 bytes fit the 256-byte pipe at once; 800 bytes take 4 chunks.
  const struct {
    size_t size;
    // Three full pipes hold 768 bytes, less than the 800 of payload. With its header the frame
    // stays below 1024, so a fourth chunk completes it.
    uint32_t chunks;
  } kCases[] = {{50, 1}, {800, 4}};
  int handle = 999;
  uint32_t count = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.size);
    demuxer_stream_->CreateFakeFrame(c.size, true, 1);
    // The adapter is the same for both cases, so the total asked for is 1 and then 2. Asking for 1
    // again would be ignored.
    demuxer_stream_adapter_->FakeReadUntil(++count, handle);
    Run();
    EXPECT_EQ(1u, data_stream_sender_->send_frame_count());
    EXPECT_EQ(c.chunks, data_stream_sender_->consume_data_chunk_count());
    EXPECT_TRUE(data_stream_sender_->ValidateFrameBuffer(0, c.size, true, 1));
    const pb::DemuxerStreamReadUntilCallback* ack = Ack(handle);
    ASSERT_TRUE(ack);
    EXPECT_EQ(pb::DemuxerStreamReadUntilCallback::kOk, ack->status());
    EXPECT_EQ(count, ack->count());
    // Sets the fake's counts back, so that the next case again expects a single frame.
    data_stream_sender_->ResetHistory();
    ++handle;
  }
  // Both payloads and two frame headers of a few dozen bytes.
  const uint64_t bytes = demuxer_stream_adapter_->adapter()->GetBytesWrittenAndReset();
  // The payloads alone are 50 + 800 = 850 bytes, and both headers together must stay under 100.
  // The second call returns 0 because the first one reset the counter.
  EXPECT_GT(bytes, 850u);
  EXPECT_LT(bytes, 950u);
  EXPECT_EQ(0u, demuxer_stream_adapter_->adapter()->GetBytesWrittenAndReset());
}

// Follows the running total through a flush: one frame, then two more, a flush in which a request
// is lost, and one frame after it.
TEST_F(DemuxerStreamAdapterTest, SendFrameAndSignalFlushMix) {
  demuxer_stream_->CreateFakeFrame(50, true, 1);
  demuxer_stream_adapter_->FakeReadUntil(1, 100);
  Run();
  EXPECT_EQ(1u, data_stream_sender_->send_frame_count());
  EXPECT_TRUE(data_stream_sender_->ValidateFrameBuffer(0, 50, true, 1));
  ASSERT_TRUE(Ack(100));
  data_stream_sender_->ResetHistory();

  // The count is a total: one frame was sent already.
  demuxer_stream_->CreateFakeFrame(100, false, 2);
  demuxer_stream_->CreateFakeFrame(150, false, 3);
  demuxer_stream_adapter_->FakeReadUntil(3, 101);
  Run();
  EXPECT_EQ(2u, data_stream_sender_->send_frame_count());
  EXPECT_TRUE(data_stream_sender_->ValidateFrameBuffer(0, 100, false, 2));
  EXPECT_TRUE(data_stream_sender_->ValidateFrameBuffer(1, 150, false, 3));
  ASSERT_TRUE(Ack(101));
  data_stream_sender_->ResetHistory();

  EXPECT_EQ(0u, data_stream_sender_->cancel_in_flight_count());
  // Three is the 1 + 2 frames sent so far. The repeated call changes nothing, so it returns no
  // count and must not cancel a second time.
  EXPECT_EQ(base::Optional<uint32_t>(3u), demuxer_stream_adapter_->adapter()->SignalFlush(true));
  EXPECT_EQ(base::nullopt, demuxer_stream_adapter_->adapter()->SignalFlush(true));
  // The cancellation travels over the sender's interface and reaches the fake only when the loop
  // runs.
  Run();
  EXPECT_EQ(1u, data_stream_sender_->cancel_in_flight_count());

  // Ignored during the flush: both frames stay queued in the stream.
  demuxer_stream_->CreateFakeFrame(100, false, 4);
  demuxer_stream_->CreateFakeFrame(100, false, 5);
  demuxer_stream_adapter_->FakeReadUntil(5, 102);
  Run();
  EXPECT_EQ(0u, data_stream_sender_->send_frame_count());

  // The count is still 3, since the request made during the flush was dropped. Ending the flush
  // must not cancel again, so the fake's count stays at 1.
  EXPECT_EQ(base::Optional<uint32_t>(3u), demuxer_stream_adapter_->adapter()->SignalFlush(false));
  Run();
  EXPECT_EQ(1u, data_stream_sender_->cancel_in_flight_count());

  data_stream_sender_->ResetHistory();
  // The request for 5 is not revived by the end of the flush; a new one is needed. A total of 4 is
  // one more than the 3 sent, so one of the two queued frames goes out.
  demuxer_stream_adapter_->FakeReadUntil(4, 103);
  Run();
  EXPECT_EQ(1u, data_stream_sender_->send_frame_count());
  EXPECT_TRUE(data_stream_sender_->ValidateFrameBuffer(0, 100, false, 4));
  ASSERT_TRUE(Ack(103));
  data_stream_sender_->ResetHistory();
}

// The end-of-stream buffer goes out as a frame of its own and is counted, so the acknowledgement
// says 1 although 10 were asked for. No second read may follow, which WillOnce checks.
TEST_F(DemuxerStreamAdapterTest, EndOfStreamIsAcknowledgedBelowTheCount) {
  EXPECT_CALL(*demuxer_stream_, Read(_))
      .WillOnce(Invoke([](const DemuxerStream::ReadCB& read_cb) {
        // Answers inside Read, so writing the frame and posting the acknowledgement happen within
        // FakeReadUntil.
        read_cb.Run(DemuxerStream::kOk, DecoderBuffer::CreateEOSBuffer());
      }));
  demuxer_stream_adapter_->FakeReadUntil(10, 200);
  Run();
  EXPECT_EQ(1u, data_stream_sender_->send_frame_count());
  const pb::DemuxerStreamReadUntilCallback* ack = Ack(200);
  ASSERT_TRUE(ack);
  EXPECT_EQ(1u, ack->count());
  EXPECT_EQ(pb::DemuxerStreamReadUntilCallback::kOk, ack->status());
}

// An aborted read is acknowledged as aborted, a config change with the new
// config, and a buffer after either as ok without a config.
TEST_F(DemuxerStreamAdapterTest, AcknowledgesEachReadStatus) {
  const struct {
    DemuxerStream::Status status;
    pb::DemuxerStreamReadUntilCallback::Status expected;
    bool has_config;
  } kSequence[] = {
      {DemuxerStream::kConfigChanged, pb::DemuxerStreamReadUntilCallback::kConfigChanged, true},
      // Right after a config change: not a config change without config.
      {DemuxerStream::kAborted, pb::DemuxerStreamReadUntilCallback::kAborted, false},
      {DemuxerStream::kOk, pb::DemuxerStreamReadUntilCallback::kOk, false},
      {DemuxerStream::kAborted, pb::DemuxerStreamReadUntilCallback::kAborted, false},
      {DemuxerStream::kConfigChanged, pb::DemuxerStreamReadUntilCallback::kConfigChanged, true},
      {DemuxerStream::kOk, pb::DemuxerStreamReadUntilCallback::kOk, false},
  };
  int handle = 300;
  // Frames completed so far, which only the ok steps raise. The expected counts are 0, 0, 1, 1, 1,
  // 2 over the six steps.
  uint32_t frames = 0;
  for (const auto& step : kSequence) {
    SCOPED_TRACE(handle);
    const DemuxerStream::Status status = step.status;
    EXPECT_CALL(*demuxer_stream_, Read(_))
        .WillOnce(Invoke([status](const DemuxerStream::ReadCB& read_cb) {
          static const uint8_t kByte = 0;
          read_cb.Run(status, status == DemuxerStream::kOk ? DecoderBuffer::CopyFrom(&kByte, 1)
                                                           : nullptr);
        }));
    // One above the frames sent is the smallest total the adapter accepts. After an abort or a
    // config change the same total is asked for again, under a new handle.
    demuxer_stream_adapter_->FakeReadUntil(frames + 1, handle);
    Run();
    if (status == DemuxerStream::kOk)
      ++frames;
    // Checks each step's read on its own, so that a missing one is reported with that step's
    // handle.
    testing::Mock::VerifyAndClearExpectations(demuxer_stream_.get());
    const pb::DemuxerStreamReadUntilCallback* ack = Ack(handle);
    ASSERT_TRUE(ack);
    EXPECT_EQ(step.expected, ack->status());
    EXPECT_EQ(frames, ack->count());
    EXPECT_EQ(step.has_config, ack->has_audio_decoder_config());
    if (step.has_config) {
      EXPECT_EQ(38400, ack->audio_decoder_config().samples_per_second());
    }
    EXPECT_FALSE(ack->has_video_decoder_config());
    ++handle;
  }
}

TEST_F(DemuxerStreamAdapterTest, DuplicateInitializeCausesFatalError) {
  EXPECT_TRUE(DrainErrors().empty());
  // The same handle again is only logged.
  demuxer_stream_adapter_->InitializeAgain(3);
  EXPECT_TRUE(DrainErrors().empty());
  // The first handle, 3, is still in force, so 999 conflicts with it. The error callback is used
  // up by that, and 998 adds nothing to the list.
  demuxer_stream_adapter_->InitializeAgain(999);
  demuxer_stream_adapter_->InitializeAgain(998);  // reported once only
  EXPECT_EQ(std::vector<StopTrigger>({PEERS_OUT_OF_SYNC}), DrainErrors());
}

// Without the read-until structure there is neither a count nor a handle to answer to, so the
// adapter reports an error and must not touch the demuxer.
TEST_F(DemuxerStreamAdapterTest, ReadUntilWithoutItsPayloadIsInvalid) {
  EXPECT_CALL(*demuxer_stream_, Read(_)).Times(0);
  demuxer_stream_adapter_->FakeRpc(pb::RpcMessage::RPC_DS_READUNTIL);
  // An unknown procedure is only logged.
  demuxer_stream_adapter_->FakeRpc(pb::RpcMessage::RPC_R_SETVOLUME);
  EXPECT_EQ(std::vector<StopTrigger>({RPC_INVALID}), DrainErrors());
}

TEST_F(DemuxerStreamAdapterTest, BufferTooLargeToFrameIsAnError) {
  EXPECT_CALL(*demuxer_stream_, Read(_))
      .WillOnce(Invoke([](const DemuxerStream::ReadCB& read_cb) {
        static const uint8_t kByte = 0;
        // One byte of data with 70000 bytes of side data: it is the side data that keeps this
        // buffer from being framed.
        const std::vector<uint8_t> side_data(70000, 1);
        read_cb.Run(DemuxerStream::kOk,
                    DecoderBuffer::CopyFrom(&kByte, 1, side_data.data(), side_data.size()));
      }));
  demuxer_stream_adapter_->FakeReadUntil(1, 400);
  Run();
  // The error comes before anything is written, so the fake sees no partial frame.
  EXPECT_EQ(0u, data_stream_sender_->consume_data_chunk_count());
  EXPECT_EQ(std::vector<StopTrigger>({TETHER_PIPE_ERROR}), DrainErrors());
}

TEST_F(DemuxerStreamAdapterTest, ClosingPipeCausesFatalError) {
  EXPECT_TRUE(DrainErrors().empty());
  // The error comes from the sender's connection handler. The pipe watcher could not raise it
  // here, because TryWriteData returns early when no read-until is in progress.
  data_stream_sender_.reset();
  Run();
  EXPECT_EQ(std::vector<StopTrigger>({TETHER_PIPE_ERROR}), DrainErrors());
}

}  // namespace
}  // namespace remoting
}  // namespace media
