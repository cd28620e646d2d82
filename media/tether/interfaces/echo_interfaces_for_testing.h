#ifndef MEDIA_TETHER_INTERFACES_ECHO_INTERFACES_FOR_TESTING_H_
#define MEDIA_TETHER_INTERFACES_ECHO_INTERFACES_FOR_TESTING_H_

// Test implementations of every media interface that send each call they
// receive again through a proxy, so a test can compare the bytes a stub
// read with the bytes a proxy writes; and receivers that keep what a proxy
// or responder sends instead of sending it.

#include <stdint.h>

#include <memory>
#include <utility>
#include <vector>

#include <string>

#include "base/callback.h"
#include "base/callback_helpers.h"
#include "base/logging.h"
#include "base/macros.h"
#include "media/tether/interfaces/audio_decoder.tetherm.h"
#include "media/tether/interfaces/content_decryption_module.tetherm.h"
#include "media/tether/interfaces/decryptor.tetherm.h"
#include "media/tether/interfaces/demuxer_stream.tetherm.h"
#include "media/tether/interfaces/remoting.tetherm.h"
#include "media/tether/interfaces/renderer.tetherm.h"
#include "media/tether/interfaces/test_service.tetherm.h"
#include "tether/public/cpp/bindings/associated_interface_ptr_info.h"
#include "tether/public/cpp/bindings/message.h"

namespace media {
namespace tetherm {
namespace test {

// Keeps the last message a proxy sends, and every reply forwarder.
class RecordingReceiver : public tether::MessageReceiverWithResponder {
 public:
  bool Accept(tether::Message* message) override {
    last_ = std::move(*message);
    ++count_;
    if (!on_message_.is_null())
      base::ResetAndReturn(&on_message_).Run();
    return true;
  }
  bool AcceptWithResponder(tether::Message* message,
                           std::unique_ptr<tether::MessageReceiver> forwarder) override {
    forwarders_.push_back(std::move(forwarder));
    return Accept(message);
  }

  // Run once, on the next message.
  void set_on_message(const base::Closure& closure) { on_message_ = closure; }

  tether::Message* last() { return &last_; }
  int count() const { return count_; }
  std::vector<std::unique_ptr<tether::MessageReceiver>>* forwarders() { return &forwarders_; }

 private:
  tether::Message last_;
  std::vector<std::unique_ptr<tether::MessageReceiver>> forwarders_;
  base::Closure on_message_;
  int count_ = 0;
};

// Stands in for the IPC layer's responder: keeps the reply.
class CapturingResponder : public tether::MessageReceiverWithStatus {
 public:
  explicit CapturingResponder(RecordingReceiver* sink, bool valid = true)
      : sink_(sink), valid_(valid) {}
  bool Accept(tether::Message* message) override { return sink_->Accept(message); }
  bool IsValid() override { return valid_; }
  void DCheckInvalid(const std::string& message) override { DCHECK(!valid_) << message; }

 private:
  RecordingReceiver* sink_;
  const bool valid_;
};

// A reply callback of type |Responder|'s method whose run writes the reply
// into |sink|.
template <typename Responder>
auto CapturingCallback(RecordingReceiver* sink) {
  return Responder::CreateCallback(1, false, std::make_unique<CapturingResponder>(sink, false));
}

// A received associated end is already attached to its pipe and cannot be
// sent again; a new pending end takes its place.
template <typename Interface>
tether::AssociatedInterfacePtrInfo<Interface> Repend(
    tether::AssociatedInterfacePtrInfo<Interface> info) {
  if (!info.is_valid())
    return info;
  tether::AssociatedInterfacePtrInfo<Interface> fresh;
  ignore_result(tether::MakeRequest(&fresh));
  return fresh;
}

class AudioDecoderEcho : public ::media::tetherm::AudioDecoder {
 public:
  explicit AudioDecoderEcho(tether::MessageReceiverWithResponder* receiver) : proxy_(receiver) {}

  void Construct(::media::tetherm::AudioDecoderClientAssociatedPtrInfo client) override {
    proxy_.Construct(Repend(std::move(client)));
  }
  void Initialize(::media::tetherm::AudioDecoderConfigPtr config,
                  int32_t cdm_id,
                  const InitializeCallback& callback) override {
    proxy_.Initialize(std::move(config), std::move(cdm_id), callback);
  }
  void SetDataSource(tether::ScopedDataPipeConsumerHandle receive_pipe) override {
    proxy_.SetDataSource(std::move(receive_pipe));
  }
  void Decode(::media::tetherm::DecoderBufferPtr buffer, const DecodeCallback& callback) override {
    proxy_.Decode(std::move(buffer), callback);
  }
  void Reset(const ResetCallback& callback) override { proxy_.Reset(callback); }

 private:
  ::media::tetherm::AudioDecoderProxy proxy_;
};

class AudioDecoderClientEcho : public ::media::tetherm::AudioDecoderClient {
 public:
  explicit AudioDecoderClientEcho(tether::MessageReceiverWithResponder* receiver)
      : proxy_(receiver) {}

  void OnBufferDecoded(::media::tetherm::AudioBufferPtr buffer) override {
    proxy_.OnBufferDecoded(std::move(buffer));
  }

 private:
  ::media::tetherm::AudioDecoderClientProxy proxy_;
};

class ContentDecryptionModuleEcho : public ::media::tetherm::ContentDecryptionModule {
 public:
  explicit ContentDecryptionModuleEcho(tether::MessageReceiverWithResponder* receiver)
      : proxy_(receiver) {}

  void SetClient(::media::tetherm::ContentDecryptionModuleClientPtr client) override {
    proxy_.SetClient(std::move(client));
  }
  void Initialize(const std::string& key_system,
                  const std::string& security_origin,
                  ::media::tetherm::CdmConfigPtr cdm_config,
                  const InitializeCallback& callback) override {
    proxy_.Initialize(std::move(key_system), std::move(security_origin), std::move(cdm_config),
                      callback);
  }
  void SetServerCertificate(const std::vector<uint8_t>& certificate_data,
                            const SetServerCertificateCallback& callback) override {
    proxy_.SetServerCertificate(std::move(certificate_data), callback);
  }
  void CreateSessionAndGenerateRequest(
      media::CdmSessionType session_type,
      media::EmeInitDataType init_data_type,
      const std::vector<uint8_t>& init_data,
      const CreateSessionAndGenerateRequestCallback& callback) override {
    proxy_.CreateSessionAndGenerateRequest(std::move(session_type), std::move(init_data_type),
                                           std::move(init_data), callback);
  }
  void LoadSession(media::CdmSessionType session_type,
                   const std::string& session_id,
                   const LoadSessionCallback& callback) override {
    proxy_.LoadSession(std::move(session_type), std::move(session_id), callback);
  }
  void UpdateSession(const std::string& session_id,
                     const std::vector<uint8_t>& response,
                     const UpdateSessionCallback& callback) override {
    proxy_.UpdateSession(std::move(session_id), std::move(response), callback);
  }
  void CloseSession(const std::string& session_id, const CloseSessionCallback& callback) override {
    proxy_.CloseSession(std::move(session_id), callback);
  }
  void RemoveSession(const std::string& session_id,
                     const RemoveSessionCallback& callback) override {
    proxy_.RemoveSession(std::move(session_id), callback);
  }

 private:
  ::media::tetherm::ContentDecryptionModuleProxy proxy_;
};

class ContentDecryptionModuleClientEcho : public ::media::tetherm::ContentDecryptionModuleClient {
 public:
  explicit ContentDecryptionModuleClientEcho(tether::MessageReceiverWithResponder* receiver)
      : proxy_(receiver) {}

  void OnSessionMessage(const std::string& session_id,
                        media::ContentDecryptionModule::MessageType message_type,
                        const std::vector<uint8_t>& message) override {
    proxy_.OnSessionMessage(std::move(session_id), std::move(message_type), std::move(message));
  }
  void OnSessionClosed(const std::string& session_id) override {
    proxy_.OnSessionClosed(std::move(session_id));
  }
  void OnSessionKeysChange(const std::string& session_id,
                           bool has_additional_usable_key,
                           std::vector<::media::tetherm::CdmKeyInformationPtr> keys_info) override {
    proxy_.OnSessionKeysChange(std::move(session_id), std::move(has_additional_usable_key),
                               std::move(keys_info));
  }
  void OnSessionExpirationUpdate(const std::string& session_id, double expiry_time_sec) override {
    proxy_.OnSessionExpirationUpdate(std::move(session_id), std::move(expiry_time_sec));
  }

 private:
  ::media::tetherm::ContentDecryptionModuleClientProxy proxy_;
};

class DecryptorEcho : public ::media::tetherm::Decryptor {
 public:
  explicit DecryptorEcho(tether::MessageReceiverWithResponder* receiver) : proxy_(receiver) {}

  void Initialize(tether::ScopedDataPipeConsumerHandle receive_pipe,
                  tether::ScopedDataPipeProducerHandle transmit_pipe) override {
    proxy_.Initialize(std::move(receive_pipe), std::move(transmit_pipe));
  }
  void Decrypt(media::Decryptor::StreamType stream_type,
               ::media::tetherm::DecoderBufferPtr encrypted,
               const DecryptCallback& callback) override {
    proxy_.Decrypt(std::move(stream_type), std::move(encrypted), callback);
  }
  void CancelDecrypt(media::Decryptor::StreamType stream_type) override {
    proxy_.CancelDecrypt(std::move(stream_type));
  }
  void InitializeAudioDecoder(::media::tetherm::AudioDecoderConfigPtr config,
                              const InitializeAudioDecoderCallback& callback) override {
    proxy_.InitializeAudioDecoder(std::move(config), callback);
  }
  void InitializeVideoDecoder(::media::tetherm::VideoDecoderConfigPtr config,
                              const InitializeVideoDecoderCallback& callback) override {
    proxy_.InitializeVideoDecoder(std::move(config), callback);
  }
  void DecryptAndDecodeAudio(::media::tetherm::DecoderBufferPtr encrypted,
                             const DecryptAndDecodeAudioCallback& callback) override {
    proxy_.DecryptAndDecodeAudio(std::move(encrypted), callback);
  }
  void DecryptAndDecodeVideo(::media::tetherm::DecoderBufferPtr encrypted,
                             const DecryptAndDecodeVideoCallback& callback) override {
    proxy_.DecryptAndDecodeVideo(std::move(encrypted), callback);
  }
  void ResetDecoder(media::Decryptor::StreamType stream_type) override {
    proxy_.ResetDecoder(std::move(stream_type));
  }
  void DeinitializeDecoder(media::Decryptor::StreamType stream_type) override {
    proxy_.DeinitializeDecoder(std::move(stream_type));
  }
  void ReleaseSharedBuffer(tether::ScopedSharedBufferHandle buffer,
                           uint64_t buffer_size,
                           uint64_t release_token) override {
    proxy_.ReleaseSharedBuffer(std::move(buffer), buffer_size, release_token);
  }

 private:
  ::media::tetherm::DecryptorProxy proxy_;
};

class DemuxerStreamEcho : public ::media::tetherm::DemuxerStream {
 public:
  explicit DemuxerStreamEcho(tether::MessageReceiverWithResponder* receiver) : proxy_(receiver) {}

  void Initialize(const InitializeCallback& callback) override { proxy_.Initialize(callback); }
  void Read(const ReadCallback& callback) override { proxy_.Read(callback); }
  void EnableBitstreamConverter() override { proxy_.EnableBitstreamConverter(); }

 private:
  ::media::tetherm::DemuxerStreamProxy proxy_;
};

class RemoterEcho : public ::media::tetherm::Remoter {
 public:
  explicit RemoterEcho(tether::MessageReceiverWithResponder* receiver) : proxy_(receiver) {}

  void Start() override { proxy_.Start(); }
  void StartDataStreams(
      tether::ScopedDataPipeConsumerHandle audio_pipe,
      tether::ScopedDataPipeConsumerHandle video_pipe,
      ::media::tetherm::RemotingDataStreamSenderRequest audio_sender_request,
      ::media::tetherm::RemotingDataStreamSenderRequest video_sender_request) override {
    proxy_.StartDataStreams(std::move(audio_pipe), std::move(video_pipe),
                            std::move(audio_sender_request), std::move(video_sender_request));
  }
  void Stop(::media::tetherm::RemotingStopReason reason) override {
    proxy_.Stop(std::move(reason));
  }
  void SendMessageToSink(const std::vector<uint8_t>& message) override {
    proxy_.SendMessageToSink(std::move(message));
  }

 private:
  ::media::tetherm::RemoterProxy proxy_;
};

class RemotingSourceEcho : public ::media::tetherm::RemotingSource {
 public:
  explicit RemotingSourceEcho(tether::MessageReceiverWithResponder* receiver) : proxy_(receiver) {}

  void OnSinkAvailable(::media::tetherm::RemotingSinkCapabilities capabilities) override {
    proxy_.OnSinkAvailable(std::move(capabilities));
  }
  void OnSinkGone() override { proxy_.OnSinkGone(); }
  void OnStarted() override { proxy_.OnStarted(); }
  void OnStartFailed(::media::tetherm::RemotingStartFailReason reason) override {
    proxy_.OnStartFailed(std::move(reason));
  }
  void OnMessageFromSink(const std::vector<uint8_t>& message) override {
    proxy_.OnMessageFromSink(std::move(message));
  }
  void OnStopped(::media::tetherm::RemotingStopReason reason) override {
    proxy_.OnStopped(std::move(reason));
  }

 private:
  ::media::tetherm::RemotingSourceProxy proxy_;
};

class RemotingDataStreamSenderEcho : public ::media::tetherm::RemotingDataStreamSender {
 public:
  explicit RemotingDataStreamSenderEcho(tether::MessageReceiverWithResponder* receiver)
      : proxy_(receiver) {}

  void ConsumeDataChunk(uint32_t offset, uint32_t size, uint32_t total_payload_size) override {
    proxy_.ConsumeDataChunk(std::move(offset), std::move(size), std::move(total_payload_size));
  }
  void SendFrame() override { proxy_.SendFrame(); }
  void CancelInFlightData() override { proxy_.CancelInFlightData(); }

 private:
  ::media::tetherm::RemotingDataStreamSenderProxy proxy_;
};

class RendererEcho : public ::media::tetherm::Renderer {
 public:
  explicit RendererEcho(tether::MessageReceiverWithResponder* receiver) : proxy_(receiver) {}

  void Initialize(::media::tetherm::RendererClientAssociatedPtrInfo client,
                  base::Optional<std::vector<::media::tetherm::DemuxerStreamPtr>> streams,
                  const base::Optional<VURL>& media_url,
                  const base::Optional<VURL>& first_party_for_cookies,
                  const InitializeCallback& callback) override {
    proxy_.Initialize(Repend(std::move(client)), std::move(streams), std::move(media_url),
                      std::move(first_party_for_cookies), callback);
  }
  void Flush(const FlushCallback& callback) override { proxy_.Flush(callback); }
  void StartPlayingFrom(base::TimeDelta time) override { proxy_.StartPlayingFrom(std::move(time)); }
  void SetPlaybackRate(double playback_rate) override {
    proxy_.SetPlaybackRate(std::move(playback_rate));
  }
  void SetVolume(float volume) override { proxy_.SetVolume(std::move(volume)); }
  void SetCdm(int32_t cdm_id, const SetCdmCallback& callback) override {
    proxy_.SetCdm(std::move(cdm_id), callback);
  }
  void InitiateScopedSurfaceRequest(const InitiateScopedSurfaceRequestCallback& callback) override {
    proxy_.InitiateScopedSurfaceRequest(callback);
  }

 private:
  ::media::tetherm::RendererProxy proxy_;
};

class RendererClientEcho : public ::media::tetherm::RendererClient {
 public:
  explicit RendererClientEcho(tether::MessageReceiverWithResponder* receiver) : proxy_(receiver) {}

  void OnTimeUpdate(base::TimeDelta time,
                    base::TimeDelta max_time,
                    base::TimeTicks capture_time) override {
    proxy_.OnTimeUpdate(std::move(time), std::move(max_time), std::move(capture_time));
  }
  void OnBufferingStateChange(media::BufferingState state) override {
    proxy_.OnBufferingStateChange(std::move(state));
  }
  void OnEnded() override { proxy_.OnEnded(); }
  void OnError() override { proxy_.OnError(); }
  void OnVideoNaturalSizeChange(const gfx::Size& size) override {
    proxy_.OnVideoNaturalSizeChange(std::move(size));
  }
  void OnVideoOpacityChange(bool opaque) override {
    proxy_.OnVideoOpacityChange(std::move(opaque));
  }
  void OnStatisticsUpdate(const media::PipelineStatistics& stats) override {
    proxy_.OnStatisticsUpdate(std::move(stats));
  }
  void OnWaitingForDecryptionKey() override { proxy_.OnWaitingForDecryptionKey(); }
  void OnDurationChange(base::TimeDelta duration) override {
    proxy_.OnDurationChange(std::move(duration));
  }

 private:
  ::media::tetherm::RendererClientProxy proxy_;
};

class TestServiceEcho : public ::service_manager::TestService {
 public:
  explicit TestServiceEcho(tether::MessageReceiverWithResponder* receiver) : proxy_(receiver) {}

  void Test(const std::string& test_string, const TestCallback& callback) override {
    proxy_.Test(std::move(test_string), callback);
  }

 private:
  ::service_manager::TestServiceProxy proxy_;
};

// Reads |message| as a reply of AudioDecoder with no callback to run.
inline bool AcceptAudioDecoderResponse(tether::Message* message) {
  switch (message->name()) {
    case ::media::tetherm::internal::kAudioDecoder_Initialize_Name:
      return ::media::tetherm::AudioDecoder_Initialize_ForwardToCallback(
                 ::media::tetherm::AudioDecoder::InitializeCallback())
          .Accept(message);
    case ::media::tetherm::internal::kAudioDecoder_Decode_Name:
      return ::media::tetherm::AudioDecoder_Decode_ForwardToCallback(
                 ::media::tetherm::AudioDecoder::DecodeCallback())
          .Accept(message);
    case ::media::tetherm::internal::kAudioDecoder_Reset_Name:
      return ::media::tetherm::AudioDecoder_Reset_ForwardToCallback(
                 ::media::tetherm::AudioDecoder::ResetCallback())
          .Accept(message);
  }
  return false;
}

// Reads |message| as a reply of ContentDecryptionModule with no callback to run.
inline bool AcceptContentDecryptionModuleResponse(tether::Message* message) {
  switch (message->name()) {
    case ::media::tetherm::internal::kContentDecryptionModule_Initialize_Name:
      return ::media::tetherm::ContentDecryptionModule_Initialize_ForwardToCallback(
                 ::media::tetherm::ContentDecryptionModule::InitializeCallback())
          .Accept(message);
    case ::media::tetherm::internal::kContentDecryptionModule_SetServerCertificate_Name:
      return ::media::tetherm::ContentDecryptionModule_SetServerCertificate_ForwardToCallback(
                 ::media::tetherm::ContentDecryptionModule::SetServerCertificateCallback())
          .Accept(message);
    case ::media::tetherm::internal::kContentDecryptionModule_CreateSessionAndGenerateRequest_Name:
      return ::media::tetherm::
          ContentDecryptionModule_CreateSessionAndGenerateRequest_ForwardToCallback(
                 ::media::tetherm::ContentDecryptionModule::
                     CreateSessionAndGenerateRequestCallback())
              .Accept(message);
    case ::media::tetherm::internal::kContentDecryptionModule_LoadSession_Name:
      return ::media::tetherm::ContentDecryptionModule_LoadSession_ForwardToCallback(
                 ::media::tetherm::ContentDecryptionModule::LoadSessionCallback())
          .Accept(message);
    case ::media::tetherm::internal::kContentDecryptionModule_UpdateSession_Name:
      return ::media::tetherm::ContentDecryptionModule_UpdateSession_ForwardToCallback(
                 ::media::tetherm::ContentDecryptionModule::UpdateSessionCallback())
          .Accept(message);
    case ::media::tetherm::internal::kContentDecryptionModule_CloseSession_Name:
      return ::media::tetherm::ContentDecryptionModule_CloseSession_ForwardToCallback(
                 ::media::tetherm::ContentDecryptionModule::CloseSessionCallback())
          .Accept(message);
    case ::media::tetherm::internal::kContentDecryptionModule_RemoveSession_Name:
      return ::media::tetherm::ContentDecryptionModule_RemoveSession_ForwardToCallback(
                 ::media::tetherm::ContentDecryptionModule::RemoveSessionCallback())
          .Accept(message);
  }
  return false;
}

// Reads |message| as a reply of Decryptor with no callback to run.
inline bool AcceptDecryptorResponse(tether::Message* message) {
  switch (message->name()) {
    case ::media::tetherm::internal::kDecryptor_Decrypt_Name:
      return ::media::tetherm::Decryptor_Decrypt_ForwardToCallback(
                 ::media::tetherm::Decryptor::DecryptCallback())
          .Accept(message);
    case ::media::tetherm::internal::kDecryptor_InitializeAudioDecoder_Name:
      return ::media::tetherm::Decryptor_InitializeAudioDecoder_ForwardToCallback(
                 ::media::tetherm::Decryptor::InitializeAudioDecoderCallback())
          .Accept(message);
    case ::media::tetherm::internal::kDecryptor_InitializeVideoDecoder_Name:
      return ::media::tetherm::Decryptor_InitializeVideoDecoder_ForwardToCallback(
                 ::media::tetherm::Decryptor::InitializeVideoDecoderCallback())
          .Accept(message);
    case ::media::tetherm::internal::kDecryptor_DecryptAndDecodeAudio_Name:
      return ::media::tetherm::Decryptor_DecryptAndDecodeAudio_ForwardToCallback(
                 ::media::tetherm::Decryptor::DecryptAndDecodeAudioCallback())
          .Accept(message);
    case ::media::tetherm::internal::kDecryptor_DecryptAndDecodeVideo_Name:
      return ::media::tetherm::Decryptor_DecryptAndDecodeVideo_ForwardToCallback(
                 ::media::tetherm::Decryptor::DecryptAndDecodeVideoCallback())
          .Accept(message);
  }
  return false;
}

// Reads |message| as a reply of DemuxerStream with no callback to run.
inline bool AcceptDemuxerStreamResponse(tether::Message* message) {
  switch (message->name()) {
    case ::media::tetherm::internal::kDemuxerStream_Initialize_Name:
      return ::media::tetherm::DemuxerStream_Initialize_ForwardToCallback(
                 ::media::tetherm::DemuxerStream::InitializeCallback())
          .Accept(message);
    case ::media::tetherm::internal::kDemuxerStream_Read_Name:
      return ::media::tetherm::DemuxerStream_Read_ForwardToCallback(
                 ::media::tetherm::DemuxerStream::ReadCallback())
          .Accept(message);
  }
  return false;
}

// Reads |message| as a reply of Renderer with no callback to run.
inline bool AcceptRendererResponse(tether::Message* message) {
  switch (message->name()) {
    case ::media::tetherm::internal::kRenderer_Initialize_Name:
      return ::media::tetherm::Renderer_Initialize_ForwardToCallback(
                 ::media::tetherm::Renderer::InitializeCallback())
          .Accept(message);
    case ::media::tetherm::internal::kRenderer_Flush_Name:
      return ::media::tetherm::Renderer_Flush_ForwardToCallback(
                 ::media::tetherm::Renderer::FlushCallback())
          .Accept(message);
    case ::media::tetherm::internal::kRenderer_SetCdm_Name:
      return ::media::tetherm::Renderer_SetCdm_ForwardToCallback(
                 ::media::tetherm::Renderer::SetCdmCallback())
          .Accept(message);
    case ::media::tetherm::internal::kRenderer_InitiateScopedSurfaceRequest_Name:
      return ::media::tetherm::Renderer_InitiateScopedSurfaceRequest_ForwardToCallback(
                 ::media::tetherm::Renderer::InitiateScopedSurfaceRequestCallback())
          .Accept(message);
  }
  return false;
}

// Reads |message| as a reply of TestService with no callback to run.
inline bool AcceptTestServiceResponse(tether::Message* message) {
  switch (message->name()) {
    case ::service_manager::internal::kTestService_Test_Name:
      return ::service_manager::TestService_Test_ForwardToCallback(
                 ::service_manager::TestService::TestCallback())
          .Accept(message);
  }
  return false;
}

}  // namespace test
}  // namespace tetherm
}  // namespace media

#endif  // MEDIA_TETHER_INTERFACES_ECHO_INTERFACES_FOR_TESTING_H_
