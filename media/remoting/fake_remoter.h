#ifndef MEDIA_REMOTING_FAKE_REMOTER_H_
#define MEDIA_REMOTING_FAKE_REMOTER_H_

#include <stdint.h>

#include <vector>

#include "base/macros.h"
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

}  // namespace remoting
}  // namespace media

#endif  // MEDIA_REMOTING_FAKE_REMOTER_H_
