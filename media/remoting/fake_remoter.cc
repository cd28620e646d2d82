#include "media/remoting/fake_remoter.h"

#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/remoting/proto_utils.h"
#include "tether/public/cpp/bindings/strong_binding.h"

namespace media {
namespace remoting {

FakeRemotingDataStreamSender::FakeRemotingDataStreamSender(
    tetherm::RemotingDataStreamSenderRequest request,
    tether::ScopedDataPipeConsumerHandle consumer_handle)
    : binding_(this, std::move(request), base::ThreadTaskRunnerHandle::Get()),
      consumer_handle_(std::move(consumer_handle)) {}

FakeRemotingDataStreamSender::~FakeRemotingDataStreamSender() = default;

void FakeRemotingDataStreamSender::ResetHistory() {
  consume_data_chunk_count_ = 0;
  send_frame_count_ = 0;
  cancel_in_flight_count_ = 0;
  next_frame_data_.clear();
  received_frame_list.clear();
}

bool FakeRemotingDataStreamSender::ValidateFrameBuffer(size_t frame_index,
                                                       size_t size,
                                                       bool key_frame,
                                                       int pts) {
  if (frame_index >= received_frame_list.size()) {
    VLOG(1) << "There is no such frame";
    return false;
  }
  const std::vector<uint8_t>& data = received_frame_list[frame_index];
  scoped_refptr<DecoderBuffer> buffer =
      ByteArrayToDecoderBuffer(data.data(), static_cast<uint32_t>(data.size()));
  if (!buffer) {
    VLOG(1) << "The frame does not parse";
    return false;
  }
  if (buffer->timestamp().InMilliseconds() != pts) {
    VLOG(1) << "Pts should be:" << pts << "(" << buffer->timestamp().InMilliseconds() << ")";
    return false;
  }
  if (buffer->is_key_frame() != key_frame) {
    VLOG(1) << "Key frame should be:" << key_frame << "(" << buffer->is_key_frame() << ")";
    return false;
  }
  if (buffer->data_size() != size) {
    VLOG(1) << "Buffer size should be:" << size << "(" << buffer->data_size() << ")";
    return false;
  }
  bool valid = true;
  for (size_t i = 0; i < buffer->data_size(); ++i) {
    if (buffer->data()[i] != (i & 0xFF)) {
      VLOG(1) << "buffer index: " << i << " should be " << (i & 0xFF) << " ("
              << static_cast<unsigned>(buffer->data()[i]) << ")";
      valid = false;
    }
  }
  return valid;
}

void FakeRemotingDataStreamSender::ConsumeDataChunk(uint32_t offset,
                                                    uint32_t size,
                                                    uint32_t total_payload_size) {
  CHECK_LE(uint64_t{offset} + size, total_payload_size);
  next_frame_data_.resize(total_payload_size);
  uint32_t num_bytes = size;
  const TetherResult result =
      tether::ReadDataRaw(consumer_handle_.get(), next_frame_data_.data() + offset, &num_bytes,
                          TETHER_READ_DATA_FLAG_ALL_OR_NONE);
  CHECK(result == TETHER_RESULT_OK);
  ++consume_data_chunk_count_;
}

void FakeRemotingDataStreamSender::SendFrame() {
  ++send_frame_count_;
  received_frame_list.push_back(std::move(next_frame_data_));
  next_frame_data_.clear();
  EXPECT_EQ(send_frame_count_, received_frame_list.size());
}

void FakeRemotingDataStreamSender::CancelInFlightData() {
  ++cancel_in_flight_count_;
}

FakeRemoter::FakeRemoter(tetherm::RemotingSourcePtr source, bool start_will_fail)
    : source_(std::move(source)), start_will_fail_(start_will_fail), weak_factory_(this) {}

FakeRemoter::~FakeRemoter() = default;

void FakeRemoter::Start() {
  base::ThreadTaskRunnerHandle::Get()->PostTask(
      FROM_HERE, start_will_fail_
                     ? base::Bind(&FakeRemoter::StartFailed, weak_factory_.GetWeakPtr())
                     : base::Bind(&FakeRemoter::Started, weak_factory_.GetWeakPtr()));
}

void FakeRemoter::StartDataStreams(
    tether::ScopedDataPipeConsumerHandle audio_pipe,
    tether::ScopedDataPipeConsumerHandle video_pipe,
    tetherm::RemotingDataStreamSenderRequest audio_sender_request,
    tetherm::RemotingDataStreamSenderRequest video_sender_request) {
  if (audio_pipe.is_valid()) {
    VLOG(2) << "Has audio";
    audio_stream_sender_.reset(
        new FakeRemotingDataStreamSender(std::move(audio_sender_request), std::move(audio_pipe)));
  }
  if (video_pipe.is_valid()) {
    VLOG(2) << "Has video";
    video_stream_sender_.reset(
        new FakeRemotingDataStreamSender(std::move(video_sender_request), std::move(video_pipe)));
  }
}

void FakeRemoter::Stop(tetherm::RemotingStopReason reason) {
  base::ThreadTaskRunnerHandle::Get()->PostTask(
      FROM_HERE, base::Bind(&FakeRemoter::Stopped, weak_factory_.GetWeakPtr(), reason));
}

void FakeRemoter::SendMessageToSink(const std::vector<uint8_t>& /* message */) {}

void FakeRemoter::Started() {
  source_->OnStarted();
}

void FakeRemoter::StartFailed() {
  source_->OnStartFailed(tetherm::RemotingStartFailReason::ROUTE_TERMINATED);
}

void FakeRemoter::Stopped(tetherm::RemotingStopReason reason) {
  source_->OnStopped(reason);
}

FakeRemoterFactory::FakeRemoterFactory(bool start_will_fail) : start_will_fail_(start_will_fail) {}

FakeRemoterFactory::~FakeRemoterFactory() = default;

void FakeRemoterFactory::Create(tetherm::RemotingSourcePtr source,
                                tetherm::RemoterRequest request) {
  tether::MakeStrongBinding(
      std::unique_ptr<tetherm::Remoter>(new FakeRemoter(std::move(source), start_will_fail_)),
      std::move(request));
}

// static
scoped_refptr<SharedSession> FakeRemoterFactory::CreateSharedSession(bool start_will_fail) {
  tetherm::RemotingSourcePtr source;
  tetherm::RemotingSourceRequest source_request =
      tether::MakeRequest(&source, base::ThreadTaskRunnerHandle::Get());
  tetherm::RemoterPtr remoter;
  FakeRemoterFactory factory(start_will_fail);
  factory.Create(std::move(source), tether::MakeRequest(&remoter));
  return new SharedSession(std::move(source_request), std::move(remoter));
}

}  // namespace remoting
}  // namespace media
