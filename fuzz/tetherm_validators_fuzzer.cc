// Media interface messages arrive from other processes: every generated
// request and response validator must refuse a malformed message without
// reading outside it. The first byte gives the number of handles attached
// (0 to 3); the rest is the message, header first. Seeds are requests and
// replies of the media interfaces.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "media/tether/interfaces/audio_decoder.tetherm.h"
#include "media/tether/interfaces/content_decryption_module.tetherm.h"
#include "media/tether/interfaces/decryptor.tetherm.h"
#include "media/tether/interfaces/demuxer_stream.tetherm.h"
#include "media/tether/interfaces/remoting.tetherm.h"
#include "media/tether/interfaces/renderer.tetherm.h"
#include "media/tether/interfaces/test_service.tetherm.h"
#include "tether/edk/embedder/embedder.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/message.h"
#include "tether/public/cpp/bindings/message_header_validator.h"
#include "tether/public/cpp/system/message_pipe.h"

namespace {

struct Environment {
  Environment() { tether::edk::Init(); }
  tether::internal::ScopedSuppressValidationErrorLoggingForTests quiet;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment* environment = new Environment;
  (void)environment;

  if (size < 1 || size > (1 << 20))
    return 0;
  const size_t num_handles = data[0] & 3;
  const uint32_t num_bytes = static_cast<uint32_t>(size - 1);

  tether::Message message;
  message.Initialize(num_bytes, false);
  memcpy(message.mutable_data(), data + 1, num_bytes);
  // Routers check the header before any interface validator runs.
  tether::MessageHeaderValidator header_validator;
  if (!header_validator.Accept(&message))
    return 0;
  for (size_t i = 0; i < num_handles; ++i) {
    tether::MessagePipe pipe;
    message.mutable_handles()->push_back(pipe.handle0.release());
  }

  std::unique_ptr<tether::MessageReceiver> validators[] = {
      std::make_unique<media::tetherm::DemuxerStreamRequestValidator>(),
      std::make_unique<media::tetherm::DemuxerStreamResponseValidator>(),
      std::make_unique<media::tetherm::RendererRequestValidator>(),
      std::make_unique<media::tetherm::RendererResponseValidator>(),
      std::make_unique<media::tetherm::RendererClientRequestValidator>(),
      std::make_unique<media::tetherm::AudioDecoderRequestValidator>(),
      std::make_unique<media::tetherm::AudioDecoderResponseValidator>(),
      std::make_unique<media::tetherm::AudioDecoderClientRequestValidator>(),
      std::make_unique<media::tetherm::DecryptorRequestValidator>(),
      std::make_unique<media::tetherm::DecryptorResponseValidator>(),
      std::make_unique<media::tetherm::ContentDecryptionModuleRequestValidator>(),
      std::make_unique<media::tetherm::ContentDecryptionModuleResponseValidator>(),
      std::make_unique<media::tetherm::ContentDecryptionModuleClientRequestValidator>(),
      std::make_unique<media::tetherm::RemoterRequestValidator>(),
      std::make_unique<media::tetherm::RemotingSourceRequestValidator>(),
      std::make_unique<media::tetherm::RemotingDataStreamSenderRequestValidator>(),
      std::make_unique<service_manager::TestServiceRequestValidator>(),
      std::make_unique<service_manager::TestServiceResponseValidator>(),
  };
  for (auto& validator : validators)
    validator->Accept(&message);
  return 0;
}
