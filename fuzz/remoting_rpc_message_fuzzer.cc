// RPC messages from the remoting sink, one transport message each, through
// the remoting session into its broker and on to the endpoints registered
// with it: a courier renderer that is initializing (handle 1) with its audio
// stream's adapter (handle 2), and an endpoint that reads the arguments of
// any procedure and sends the message back (handle 3). The input is a list
// of records, each a big-endian 16-bit length and that many bytes of one
// message; a last record cut short takes what is left.
//
// Each endpoint reads the arguments of the procedures it answers with the
// conversions the local side applies to a peer's messages: none of them may
// end the process, whatever the message holds. Every message echoed must
// also serialise back to bytes that parse to the same message.

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "base/memory/ref_counted.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/test/simple_test_tick_clock.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gmock/gmock.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/content_decryption_module.h"
#include "media/base/media_resource.h"
#include "media/base/pipeline_status.h"
#include "media/base/renderer_client.h"
#include "media/base/video_decoder_config.h"
#include "media/remoting/courier_renderer.h"
#include "media/remoting/courier_renderer_controller.h"
#include "media/remoting/fake_media_resource.h"
#include "media/remoting/proto_enum_utils.h"
#include "media/remoting/proto_utils.h"
#include "media/remoting/rpc_broker.h"
#include "media/remoting/shared_session.h"
#include "media/tether/interfaces/remoting.tetherm.h"
#include "tether/edk/embedder/embedder.h"
#include "ui/gfx/geometry/size.h"

namespace media {
namespace remoting {

// Gives the fuzzer the renderer's clock, so that its playback checks see
// a second pass between messages whatever the machine's speed.
class CourierRendererFuzzPeer {
 public:
  static void SetClock(CourierRenderer* renderer, base::TickClock* clock) {
    renderer->clock_.reset(clock);
  }
};

}  // namespace remoting
}  // namespace media

namespace {

using media::remoting::pb::RpcMessage;

// What an endpoint takes out of a message addressed to it.
void ReadArguments(const RpcMessage& message) {
  switch (message.rpc_oneof_case()) {
    case RpcMessage::kRendererClientOnBufferingStateChange:
      media::remoting::ToMediaBufferingState(
          message.renderer_client_on_buffering_state_change().state());
      break;
    case RpcMessage::kPipelineStatistics: {
      media::PipelineStatistics stats;
      media::remoting::ConvertProtoToPipelineStatistics(message.pipeline_statistics(), &stats);
      break;
    }
    case RpcMessage::kDemuxerStreamInitializeCallback: {
      const auto& callback = message.demuxer_stream_initialize_callback();
      media::AudioDecoderConfig audio_config;
      media::remoting::ConvertProtoToAudioDecoderConfig(callback.audio_decoder_config(),
                                                        &audio_config);
      media::VideoDecoderConfig video_config;
      media::remoting::ConvertProtoToVideoDecoderConfig(callback.video_decoder_config(),
                                                        &video_config);
      break;
    }
    case RpcMessage::kDemuxerStreamReadUntilCallback: {
      const auto& callback = message.demuxer_stream_read_until_callback();
      media::AudioDecoderConfig audio_config;
      media::remoting::ConvertProtoToAudioDecoderConfig(callback.audio_decoder_config(),
                                                        &audio_config);
      media::VideoDecoderConfig video_config;
      media::remoting::ConvertProtoToVideoDecoderConfig(callback.video_decoder_config(),
                                                        &video_config);
      break;
    }
    case RpcMessage::kCdmPromise: {
      media::remoting::CdmPromiseResult result;
      int cdm_id = 0;
      std::string session_id;
      media::remoting::ConvertProtoToCdmPromiseWithCdmIdSessionId(message, &result, &cdm_id,
                                                                  &session_id);
      break;
    }
    case RpcMessage::kCdmClientOnSessionKeysChange: {
      media::CdmKeysInfo keys;
      media::remoting::ConvertProtoToCdmKeyInfo(message.cdm_client_on_session_keys_change(),
                                                &keys);
      break;
    }
    default:
      break;
  }
}

// The renderer's client: takes everything, calls nothing back.
class NullRendererClient : public media::RendererClient {
 public:
  void OnError(media::PipelineStatus /* status */) override {}
  void OnEnded() override {}
  void OnStatisticsUpdate(const media::PipelineStatistics& /* stats */) override {}
  void OnBufferingStateChange(media::BufferingState /* state */) override {}
  void OnWaitingForDecryptionKey() override {}
  void OnVideoNaturalSizeChange(const gfx::Size& /* size */) override {}
  void OnVideoOpacityChange(bool /* opaque */) override {}
  void OnDurationChange(base::TimeDelta /* duration */) override {}
};

// Remotes over the session whatever happens, and shows no interstitial:
// composing one would cost more than the rest of an input.
class SessionController : public media::remoting::CourierRendererController {
 public:
  explicit SessionController(scoped_refptr<media::remoting::SharedSession> session)
      : session_(std::move(session)), weak_factory_(this) {}

  base::WeakPtr<SessionController> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  base::WeakPtr<media::remoting::RpcBroker> GetRpcBroker() const override {
    return session_->rpc_broker()->GetWeakPtr();
  }
  void StartDataPipe(std::unique_ptr<tether::DataPipe> audio_data_pipe,
                     std::unique_ptr<tether::DataPipe> video_data_pipe,
                     const DataPipeStartCallback& done) override {
    session_->StartDataPipe(std::move(audio_data_pipe), std::move(video_data_pipe), done);
  }
  void SetShowInterstitialCallback(const ShowInterstitialCallback& /* cb */) override {}
  void OnRendererFatalError(media::remoting::StopTrigger /* stop_trigger */) override {}

 private:
  const scoped_refptr<media::remoting::SharedSession> session_;
  base::WeakPtrFactory<SessionController> weak_factory_;
};

// One audio stream, read without mock warnings.
class AudioOnlyResource : public media::MediaResource {
 public:
  AudioOnlyResource() : stream_(true) {}
  std::vector<media::DemuxerStream*> GetAllStreams() override { return {&stream_}; }
  void SetStreamStatusChangeCB(const media::StreamStatusChangeCB& /* cb */) override {}

 private:
  testing::NiceMock<media::remoting::FakeDemuxerStream> stream_;
};

// The local side: a session, with its broker's transport replaced by one
// that checks what it is handed, a courier renderer over it and an echoing
// endpoint. The service's ends of the session's pipes are held and never
// read.
class LocalSide {
 public:
  LocalSide() : clock_(new base::SimpleTestTickClock()) {
    media::tetherm::RemoterPtr remoter;
    remoter_request_ = tether::MakeRequest(&remoter);
    session_ = new media::remoting::SharedSession(tether::MakeRequest(&source_),
                                                  std::move(remoter));
    broker_ = session_->rpc_broker();
    broker_->SetMessageCallbackForTesting(
        base::Bind(&LocalSide::OnSendMessage, base::Unretained(this)));
    controller_.reset(new SessionController(session_));
    renderer_.reset(new media::remoting::CourierRenderer(base::ThreadTaskRunnerHandle::Get(),
                                                         controller_->GetWeakPtr(), nullptr));
    media::remoting::CourierRendererFuzzPeer::SetClock(renderer_.get(), clock_);
    // The renderer asks for the receiver's renderer; its streams take
    // handles 2 and 3, of which only the audio one is served.
    renderer_->Initialize(&media_resource_, &client_,
                          base::Bind(&LocalSide::OnInitialized, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
    broker_->RegisterMessageReceiverCallback(
        3, base::Bind(&LocalSide::OnReceivedRpc, base::Unretained(this)));
  }

  ~LocalSide() {
    renderer_.reset();
    base::RunLoop().RunUntilIdle();
  }

  // Bytes that do not parse end the session for good.
  bool OnMessageFromSink(const uint8_t* data, size_t size) {
    session_->OnMessageFromSink(std::vector<uint8_t>(data, data + size));
    base::RunLoop().RunUntilIdle();
    clock_->Advance(base::TimeDelta::FromSeconds(1));
    return session_->state() != media::remoting::SharedSession::SESSION_PERMANENTLY_STOPPED;
  }

 private:
  // Once playing, the pipeline seeks and flushes, so that the renderer's
  // answers to those meet the sink's messages too.
  void OnInitialized(media::PipelineStatus /* status */) {
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        FROM_HERE, base::Bind(&LocalSide::StartPlayback, base::Unretained(this)));
  }

  void StartPlayback() {
    renderer_->SetPlaybackRate(1.0);
    renderer_->StartPlayingFrom(base::TimeDelta());
    renderer_->Flush(base::Bind(&LocalSide::OnFlushed, base::Unretained(this)));
  }

  void OnFlushed() { renderer_->StartPlayingFrom(base::TimeDelta::FromSeconds(1)); }

  void OnReceivedRpc(std::unique_ptr<RpcMessage> message) {
    std::ostringstream text;
    text << *message;
    ReadArguments(*message);
    expected_ = message->SerializeAsString();
    echoing_ = true;
    broker_->SendMessageToRemote(std::move(message));
    echoing_ = false;
  }

  void OnSendMessage(std::unique_ptr<std::vector<uint8_t>> bytes) {
    RpcMessage parsed;
    CHECK(parsed.ParseFromArray(bytes->data(), static_cast<int>(bytes->size())));
    if (echoing_)
      CHECK(parsed.SerializeAsString() == expected_);
  }

  media::tetherm::RemotingSourcePtr source_;
  media::tetherm::RemoterRequest remoter_request_;
  scoped_refptr<media::remoting::SharedSession> session_;
  media::remoting::RpcBroker* broker_;
  std::unique_ptr<SessionController> controller_;
  AudioOnlyResource media_resource_;
  NullRendererClient client_;
  base::SimpleTestTickClock* clock_;  // owned by the renderer
  std::unique_ptr<media::remoting::CourierRenderer> renderer_;
  std::string expected_;
  bool echoing_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    logging::SetMinLogLevel(logging::LOG_FATAL);
    tether::edk::Init();
    return true;
  }();
  (void)quiet;
  // The session's pipes need a task runner on this thread. One loop per
  // input: a shared one would carry each renderer's abandoned poll timer task
  // into the inputs that follow, for the timer's whole period.
  base::MessageLoop message_loop;

  {
    LocalSide local_side;
    size_t pos = 0;
    while (pos + 2 <= size) {
      const size_t length = std::min<size_t>((data[pos] << 8) | data[pos + 1], size - pos - 2);
      pos += 2;
      if (!local_side.OnMessageFromSink(data + pos, length))
        break;
      pos += length;
    }
  }
  // What the closed pipes posted.
  base::RunLoop().RunUntilIdle();
  return 0;
}
