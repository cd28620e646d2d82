// Media interface messages arrive from other processes: every generated
// request and response validator must refuse a malformed message without
// reading outside it, and what a validator accepts must read without harm:
// accepted requests go to the interface's stub, whose echo implementation
// writes the call again, and accepted replies to the method's forwarder. The
// first byte gives the number of handles attached (bits 0-1) and of
// associated endpoints (bits 2-3); the rest is the message, header first. Seeds are requests and
// replies that the generated proxies and responders wrote.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "media/tether/interfaces/audio_decoder.tetherm.h"
#include "media/tether/interfaces/content_decryption_module.tetherm.h"
#include "media/tether/interfaces/decryptor.tetherm.h"
#include "media/tether/interfaces/demuxer_stream.tetherm.h"
#include "media/tether/interfaces/echo_interfaces_for_testing.h"
#include "media/tether/interfaces/remoting.tetherm.h"
#include "media/tether/interfaces/renderer.tetherm.h"
#include "media/tether/interfaces/test_service.tetherm.h"
#include "tether/edk/embedder/embedder.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/message.h"
#include "tether/public/cpp/bindings/message_header_validator.h"
#include "tether/public/cpp/system/message_pipe.h"

namespace {

using namespace media::tetherm;  // The interfaces and their echoes.
using media::tetherm::test::RecordingReceiver;

struct Environment {
  Environment() { tether::edk::Init(); }
  tether::internal::ScopedSuppressValidationErrorLoggingForTests quiet;
  // Received interface pointers bind to the current thread.
  base::MessageLoop loop;
};

// Each stub reads its own copy: reading takes the handles.
tether::Message Copy(const uint8_t* data, uint32_t num_bytes, uint8_t counts) {
  const size_t num_handles = counts & 3;
  const size_t num_endpoints = (counts >> 2) & 3;
  tether::Message message;
  message.Initialize(num_bytes, false);
  if (num_bytes)
    memcpy(message.mutable_data(), data, num_bytes);
  for (size_t i = 0; i < num_handles; ++i) {
    tether::MessagePipe pipe;
    message.mutable_handles()->push_back(pipe.handle0.release());
  }
  for (size_t i = 0; i < num_endpoints; ++i) {
    RendererClientAssociatedPtrInfo info;
    ignore_result(tether::MakeRequest(&info));
    message.mutable_associated_endpoint_handles()->push_back(info.PassHandle());
  }
  return message;
}

template <typename Interface, typename Echo>
void Request(const uint8_t* data, uint32_t num_bytes, uint8_t counts) {
  tether::Message message = Copy(data, num_bytes, counts);
  typename Interface::RequestValidator_ validator;
  if (!validator.Accept(&message))
    return;
  RecordingReceiver sent;
  Echo echo(&sent);
  typename Interface::Stub_ stub;
  stub.set_sink(&echo);
  if (message.has_flag(tether::Message::kFlagExpectsResponse)) {
    stub.AcceptWithResponder(
        &message, std::make_unique<media::tetherm::test::CapturingResponder>(&sent, false));
  } else {
    stub.Accept(&message);
  }
}

template <typename Interface>
void Response(const uint8_t* data,
              uint32_t num_bytes,
              uint8_t counts,
              bool (*forward)(tether::Message*)) {
  tether::Message message = Copy(data, num_bytes, counts);
  typename Interface::ResponseValidator_ validator;
  if (validator.Accept(&message))
    forward(&message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment* environment = new Environment;
  (void)environment;

  if (size < 1 || size > (1 << 20))
    return 0;
  const uint8_t counts = data[0];
  const uint32_t num_bytes = static_cast<uint32_t>(size - 1);
  const uint8_t* bytes = data + 1;

  // Routers check the header before any interface validator runs.
  {
    tether::Message message = Copy(bytes, num_bytes, 0);
    tether::MessageHeaderValidator header_validator;
    if (!header_validator.Accept(&message))
      return 0;
  }

  Request<DemuxerStream, test::DemuxerStreamEcho>(bytes, num_bytes, counts);
  Request<Renderer, test::RendererEcho>(bytes, num_bytes, counts);
  Request<RendererClient, test::RendererClientEcho>(bytes, num_bytes, counts);
  Request<AudioDecoder, test::AudioDecoderEcho>(bytes, num_bytes, counts);
  Request<AudioDecoderClient, test::AudioDecoderClientEcho>(bytes, num_bytes, counts);
  Request<Decryptor, test::DecryptorEcho>(bytes, num_bytes, counts);
  Request<ContentDecryptionModule, test::ContentDecryptionModuleEcho>(bytes, num_bytes, counts);
  Request<ContentDecryptionModuleClient, test::ContentDecryptionModuleClientEcho>(bytes, num_bytes,
                                                                                  counts);
  Request<Remoter, test::RemoterEcho>(bytes, num_bytes, counts);
  Request<RemotingSource, test::RemotingSourceEcho>(bytes, num_bytes, counts);
  Request<RemotingDataStreamSender, test::RemotingDataStreamSenderEcho>(bytes, num_bytes, counts);
  Request<service_manager::TestService, service_manager::test::TestServiceEcho>(bytes, num_bytes,
                                                                                counts);

  Response<DemuxerStream>(bytes, num_bytes, counts, &test::AcceptDemuxerStreamResponse);
  Response<Renderer>(bytes, num_bytes, counts, &test::AcceptRendererResponse);
  Response<AudioDecoder>(bytes, num_bytes, counts, &test::AcceptAudioDecoderResponse);
  Response<Decryptor>(bytes, num_bytes, counts, &test::AcceptDecryptorResponse);
  Response<ContentDecryptionModule>(bytes, num_bytes, counts,
                                    &test::AcceptContentDecryptionModuleResponse);
  Response<service_manager::TestService>(bytes, num_bytes, counts,
                                         &service_manager::test::AcceptTestServiceResponse);
  // Whatever closing the received ends posted.
  base::RunLoop().RunUntilIdle();
  return 0;
}
