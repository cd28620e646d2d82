// RPC messages from the remoting sink into a demuxer stream adapter that
// serves a stream of test frames over a small data pipe, with the local side
// flushing and making frames in between. The input is a list of records,
// each a control byte, a big-endian 16-bit length and that many bytes of one
// message; a last record cut short takes what is left. Control bits: 0 make
// a frame of (control * 37) bytes first, 1 start or end a flush first, 2
// close the data-stream sender after the message.
//
// The broker delivers to the adapter only messages of its own handle; each
// message here takes that handle. Nothing the sink sends may end the
// process, and every acknowledgement must count no more frames than were
// sent.

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gmock/gmock.h"
#include "media/remoting/demuxer_stream_adapter.h"
#include "media/remoting/fake_media_resource.h"
#include "media/remoting/fake_remoter.h"
#include "media/remoting/proto/rpc.pb.h"
#include "media/remoting/rpc_broker.h"
#include "tether/edk/embedder/embedder.h"
#include "tether/public/cpp/bindings/interface_request.h"

namespace {

using media::remoting::pb::RpcMessage;

struct Environment {
  Environment() {
    logging::SetMinLogLevel(logging::LOG_FATAL);
    tether::edk::Init();
  }
  base::MessageLoop loop;
};

class Session {
 public:
  Session()
      : stream_(true),
        broker_(base::Bind(&Session::OnSendMessage, base::Unretained(this))) {
    const TetherCreateDataPipeOptions options = {sizeof(TetherCreateDataPipeOptions), 0, 1, 256};
    tether::ScopedDataPipeProducerHandle producer;
    tether::ScopedDataPipeConsumerHandle consumer;
    CHECK(TETHER_RESULT_OK == tether::CreateDataPipe(&options, &producer, &consumer));
    media::tetherm::RemotingDataStreamSenderPtr sender;
    sender_.reset(new media::remoting::FakeRemotingDataStreamSender(
        tether::MakeRequest(&sender), std::move(consumer)));
    handle_ = broker_.GetUniqueHandle();
    adapter_.reset(new media::remoting::DemuxerStreamAdapter(
        base::ThreadTaskRunnerHandle::Get(), base::ThreadTaskRunnerHandle::Get(), "fuzz",
        &stream_, broker_.GetWeakPtr(), handle_, sender.PassInterface(), std::move(producer),
        base::Bind([](media::remoting::StopTrigger) {})));
    base::RunLoop().RunUntilIdle();
  }

  ~Session() {
    adapter_.reset();
    base::RunLoop().RunUntilIdle();
  }

  void Step(uint8_t control, const uint8_t* data, size_t size) {
    if (control & 1) {
      stream_.CreateFakeFrame(control * 37u, (control & 8) != 0, control);
      ++frames_made_;
    }
    if (control & 2) {
      flushing_ = !flushing_;
      adapter_->SignalFlush(flushing_);
    }
    std::unique_ptr<RpcMessage> message(new RpcMessage());
    if (message->ParseFromArray(data, static_cast<int>(size))) {
      message->set_handle(handle_);
      broker_.ProcessMessageFromRemote(std::move(message));
    }
    if (control & 4)
      sender_.reset();
    base::RunLoop().RunUntilIdle();
  }

 private:
  void OnSendMessage(std::unique_ptr<std::vector<uint8_t>> bytes) {
    RpcMessage sent;
    CHECK(sent.ParseFromArray(bytes->data(), static_cast<int>(bytes->size())));
    if (sent.proc() == RpcMessage::RPC_DS_READUNTIL_CALLBACK)
      CHECK_LE(sent.demuxer_stream_read_until_callback().count(), frames_made_);
  }

  testing::NiceMock<media::remoting::FakeDemuxerStream> stream_;
  media::remoting::RpcBroker broker_;
  std::unique_ptr<media::remoting::FakeRemotingDataStreamSender> sender_;
  std::unique_ptr<media::remoting::DemuxerStreamAdapter> adapter_;
  int handle_ = -1;
  uint32_t frames_made_ = 0;
  bool flushing_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment* environment = new Environment;
  (void)environment;

  Session session;
  size_t pos = 0;
  while (pos + 3 <= size) {
    const uint8_t control = data[pos];
    const size_t length =
        std::min<size_t>((data[pos + 1] << 8) | data[pos + 2], size - pos - 3);
    pos += 3;
    session.Step(control, data + pos, length);
    pos += length;
  }
  return 0;
}
