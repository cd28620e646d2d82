#ifndef MEDIA_REMOTING_FAKE_REMOTER_H_
#define MEDIA_REMOTING_FAKE_REMOTER_H_

#include <stdint.h>

#include <memory>
#include <vector>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "media/remoting/shared_session.h"
#include "media/tether/interfaces/remoting.tetherm.h"
#include "tether/public/cpp/bindings/binding.h"
#include "tether/public/cpp/system/data_pipe.h"

namespace media {
namespace remoting {

// The far end of a remoting data pipe: reads every announced chunk out of
// the pipe, reassembles the frames and counts every call.
class FakeRemotingDataStreamSender : public tetherm::RemotingDataStreamSender {
 public:
  FakeRemotingDataStreamSender(tetherm::RemotingDataStreamSenderRequest request,
                               tether::ScopedDataPipeConsumerHandle consumer_handle);
  ~FakeRemotingDataStreamSender() override;

  uint32_t consume_data_chunk_count() const { return consume_data_chunk_count_; }
  uint32_t send_frame_count() const { return send_frame_count_; }
  uint32_t cancel_in_flight_count() const { return cancel_in_flight_count_; }

  void ResetHistory();
  // Whether received frame |frame_index| holds a buffer of |size| bytes
  // 0, 1, 2, ... (modulo 256) with |key_frame| and a timestamp of |pts| ms.
  bool ValidateFrameBuffer(size_t frame_index, size_t size, bool key_frame, int pts);

 private:
  // tetherm::RemotingDataStreamSender implementation.
  void ConsumeDataChunk(uint32_t offset, uint32_t size, uint32_t total_payload_size) override;
  void SendFrame() override;
  void CancelInFlightData() override;

  tether::Binding<tetherm::RemotingDataStreamSender> binding_;
  tether::ScopedDataPipeConsumerHandle consumer_handle_;
  std::vector<uint8_t> next_frame_data_;
  std::vector<std::vector<uint8_t>> received_frame_list;
  uint32_t consume_data_chunk_count_ = 0;
  uint32_t send_frame_count_ = 0;
  uint32_t cancel_in_flight_count_ = 0;

  DISALLOW_COPY_AND_ASSIGN(FakeRemotingDataStreamSender);
};

// A remoting service that answers every Start (with a success, or with a
// ROUTE_TERMINATED failure when built to fail) and every Stop by a posted
// call, and drains the data streams it is handed. It has no sink: tests
// announce one through the session's own OnSinkAvailable.
class FakeRemoter : public tetherm::Remoter {
 public:
  FakeRemoter(tetherm::RemotingSourcePtr source, bool start_will_fail);
  ~FakeRemoter() override;

  // tetherm::Remoter implementation.
  void Start() override;
  void StartDataStreams(tether::ScopedDataPipeConsumerHandle audio_pipe,
                        tether::ScopedDataPipeConsumerHandle video_pipe,
                        tetherm::RemotingDataStreamSenderRequest audio_sender_request,
                        tetherm::RemotingDataStreamSenderRequest video_sender_request) override;
  void Stop(tetherm::RemotingStopReason reason) override;
  void SendMessageToSink(const std::vector<uint8_t>& message) override;

 private:
  void Started();
  void StartFailed();
  void Stopped(tetherm::RemotingStopReason reason);

  tetherm::RemotingSourcePtr source_;
  const bool start_will_fail_;
  std::unique_ptr<FakeRemotingDataStreamSender> audio_stream_sender_;
  std::unique_ptr<FakeRemotingDataStreamSender> video_stream_sender_;
  // Last: posted answers are dropped once the remoter is gone.
  base::WeakPtrFactory<FakeRemoter> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(FakeRemoter);
};

// Makes remoters for remoter requests. It has no tether proxy or stub.
class RemoterFactory {
 public:
  virtual ~RemoterFactory() = default;
  virtual void Create(tetherm::RemotingSourcePtr source, tetherm::RemoterRequest request) = 0;
};

class FakeRemoterFactory : public RemoterFactory {
 public:
  explicit FakeRemoterFactory(bool start_will_fail);
  ~FakeRemoterFactory() override;

  // The remoter is owned by its pipe and goes when the pipe closes.
  void Create(tetherm::RemotingSourcePtr source, tetherm::RemoterRequest request) override;

  // A session whose remoter is a FakeRemoter, both on the current thread;
  // they talk only while its message loop runs.
  static scoped_refptr<SharedSession> CreateSharedSession(bool start_will_fail);

 private:
  const bool start_will_fail_;

  DISALLOW_COPY_AND_ASSIGN(FakeRemoterFactory);
};

}  // namespace remoting
}  // namespace media

#endif  // MEDIA_REMOTING_FAKE_REMOTER_H_
