// RPC messages from the remoting sink, one transport message each, through
// the remoting session into its broker and on to the endpoints registered
// with it. The input
// is a list of records, each a big-endian 16-bit length and that many bytes
// of one message; a last record cut short takes what is left.
//
// Each endpoint reads the arguments of the procedures it answers with the
// conversions the local side applies to a peer's messages: none of them may
// end the process, whatever the message holds. Every message delivered must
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
#include "media/base/audio_decoder_config.h"
#include "media/base/content_decryption_module.h"
#include "media/base/pipeline_status.h"
#include "media/base/video_decoder_config.h"
#include "media/remoting/proto_enum_utils.h"
#include "media/remoting/proto_utils.h"
#include "media/remoting/rpc_broker.h"
#include "media/remoting/shared_session.h"
#include "media/tether/interfaces/remoting.tetherm.h"
#include "tether/edk/embedder/embedder.h"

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

// The local side: a session, with its broker's transport replaced by one
// that checks what it is handed, and the endpoints registered with the
// broker under the handles they would take (the renderer first, then its
// audio and video streams). The service's ends of the session's pipes are
// held and never read.
class LocalSide {
 public:
  LocalSide() {
    media::tetherm::RemoterPtr remoter;
    remoter_request_ = tether::MakeRequest(&remoter);
    session_ = new media::remoting::SharedSession(tether::MakeRequest(&source_),
                                                  std::move(remoter));
    broker_ = session_->rpc_broker();
    broker_->SetMessageCallbackForTesting(
        base::Bind(&LocalSide::OnSendMessage, base::Unretained(this)));
    for (int i = 0; i < 3; ++i) {
      broker_->RegisterMessageReceiverCallback(
          broker_->GetUniqueHandle(),
          base::Bind(&LocalSide::OnReceivedRpc, base::Unretained(this)));
    }
  }

  // Bytes that do not parse end the session for good.
  bool OnMessageFromSink(const uint8_t* data, size_t size) {
    session_->OnMessageFromSink(std::vector<uint8_t>(data, data + size));
    return session_->state() != media::remoting::SharedSession::SESSION_PERMANENTLY_STOPPED;
  }

 private:
  void OnReceivedRpc(std::unique_ptr<RpcMessage> message) {
    std::ostringstream text;
    text << *message;
    ReadArguments(*message);
    expected_ = message->SerializeAsString();
    broker_->SendMessageToRemote(std::move(message));
  }

  void OnSendMessage(std::unique_ptr<std::vector<uint8_t>> bytes) {
    RpcMessage parsed;
    CHECK(parsed.ParseFromArray(bytes->data(), static_cast<int>(bytes->size())));
    CHECK(parsed.SerializeAsString() == expected_);
  }

  media::tetherm::RemotingSourcePtr source_;
  media::tetherm::RemoterRequest remoter_request_;
  scoped_refptr<media::remoting::SharedSession> session_;
  media::remoting::RpcBroker* broker_;
  std::string expected_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    logging::SetMinLogLevel(logging::LOG_FATAL);
    tether::edk::Init();
    return true;
  }();
  (void)quiet;
  // The session's pipes need a task runner on this thread.
  static base::MessageLoop message_loop;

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
