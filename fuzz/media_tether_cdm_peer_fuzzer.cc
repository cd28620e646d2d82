// The peers of the CDM service and of the decryptor service live in other
// processes and may send anything. Each input is written, as raw messages,
// into a real pipe whose other end is served by TetherCdmService over the
// built-in Clear Key factory (even first byte) or by TetherDecryptorService
// over a Clear Key CDM that already holds one key (odd first byte). Neither
// may crash, whatever arrives.
//
// After the first byte come records: one byte whose low two bits give the
// number of handles to attach and whose next three pairs of bits give their
// kinds (0 a data pipe consumer with some bytes in it, 1 a data pipe
// producer, 2 a shared buffer, 3 a message pipe), a little-endian u16
// length, then that many bytes of message, header first.

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "fuzz/tether_message_records.h"
#include "media/base/cdm_promise.h"
#include "media/cdm/aes_decryptor.h"
#include "media/cdm/default_cdm_factory.h"
#include "media/cdm/json_web_key.h"
#include "media/tether/services/tether_cdm_service.h"
#include "media/tether/services/tether_cdm_service_context.h"
#include "media/tether/services/tether_decryptor_service.h"
#include "tether/edk/embedder/embedder.h"
#include "tether/public/cpp/bindings/binding.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/system/buffer.h"
#include "tether/public/cpp/system/data_pipe.h"
#include "tether/public/cpp/system/message_pipe.h"
#include "url/vurl.h"

namespace {

// The key the decryptor's CDM holds; the seeds' buffers name its id.
const uint8_t kKeyId[] = {'f', 'u', 'z', 'z', '-', 'k', 'e', 'y'};
const uint8_t kKey[16] = {0x3a, 0x91, 0x0c, 0xd7, 0x62, 0x1e, 0xb5, 0x48,
                          0xf3, 0x2d, 0x86, 0x09, 0x7c, 0xe4, 0x50, 0xab};

struct Environment {
  Environment() {
    tether::edk::Init();
    logging::SetMinLogLevel(logging::LOG_FATAL);
  }
  tether::internal::ScopedSuppressValidationErrorLoggingForTests quiet;
};

// Whatever the far end keeps of the handles it was sent.
struct KeptEnds {
  std::vector<tether::ScopedDataPipeProducerHandle> producers;
  std::vector<tether::ScopedDataPipeConsumerHandle> consumers;
  std::vector<tether::ScopedMessagePipeHandle> pipes;
};

TetherHandle MakeHandle(int kind, KeptEnds* kept) {
  TetherCreateDataPipeOptions options = {sizeof(TetherCreateDataPipeOptions), 0, 1, 4096};
  switch (kind) {
    case 0:
      return fuzz::MakeFilledDataPipeConsumer(&kept->producers);
    case 1: {
      tether::ScopedDataPipeProducerHandle producer;
      tether::ScopedDataPipeConsumerHandle consumer;
      tether::CreateDataPipe(&options, &producer, &consumer);
      kept->consumers.push_back(std::move(consumer));
      return producer.release().value();
    }
    case 2:
      return tether::SharedBufferHandle::Create(4096).release().value();
    default: {
      tether::MessagePipe pipe;
      kept->pipes.push_back(std::move(pipe.handle1));
      return pipe.handle0.release().value();
    }
  }
}

void FuzzCdmService(const uint8_t* data, size_t size) {
  media::DefaultCdmFactory factory;
  media::TetherCdmServiceContext context;
  tether::MessagePipe pipe;
  KeptEnds kept;
  {
    media::TetherCdmService service(context.GetWeakPtr(), &factory);
    tether::Binding<media::tetherm::ContentDecryptionModule> binding(
        &service,
        tether::InterfaceRequest<media::tetherm::ContentDecryptionModule>(std::move(pipe.handle1)));
    fuzz::WriteMessageRecords(
        data, size, pipe.handle0.get(),
        [&](uint8_t kinds, size_t i) { return MakeHandle((kinds >> (2 + 2 * i)) & 3, &kept); },
        [] {});
  }
  pipe.handle0.reset();
  base::RunLoop().RunUntilIdle();
}

class IgnoringPromise : public media::SimpleCdmPromise {
 public:
  void resolve() override { MarkPromiseSettled(); }
  void reject(media::CdmPromise::Exception, uint32_t, const std::string&) override {
    MarkPromiseSettled();
  }
};

class SessionPromise : public media::NewSessionCdmPromise {
 public:
  explicit SessionPromise(std::string* session_id) : session_id_(session_id) {}
  void resolve(const std::string& session_id) override {
    MarkPromiseSettled();
    *session_id_ = session_id;
  }
  void reject(media::CdmPromise::Exception, uint32_t, const std::string&) override {
    MarkPromiseSettled();
  }

 private:
  std::string* const session_id_;
};

void FuzzDecryptorService(const uint8_t* data, size_t size) {
  scoped_refptr<media::AesDecryptor> cdm(new media::AesDecryptor(
      VURL(),
      base::Bind([](const std::string&, media::ContentDecryptionModule::MessageType,
                    const std::vector<uint8_t>&) {}),
      base::Bind([](const std::string&) {}),
      base::Bind([](const std::string&, bool, media::CdmKeysInfo) {})));
  const std::string init_data = "{\"kids\":[\"ZnV6ei1rZXk\"]}";
  std::string session_id;
  cdm->CreateSessionAndGenerateRequest(
      media::TEMPORARY_SESSION, media::EmeInitDataType::KEYIDS,
      std::vector<uint8_t>(init_data.begin(), init_data.end()),
      std::unique_ptr<media::NewSessionCdmPromise>(new SessionPromise(&session_id)));
  const std::string jwk_set = media::GenerateJWKSet(kKey, sizeof(kKey), kKeyId, sizeof(kKeyId));
  cdm->UpdateSession(session_id, std::vector<uint8_t>(jwk_set.begin(), jwk_set.end()),
                     std::unique_ptr<media::SimpleCdmPromise>(new IgnoringPromise));

  tether::MessagePipe pipe;
  KeptEnds kept;
  {
    media::TetherDecryptorService service(
        cdm, tether::InterfaceRequest<media::tetherm::Decryptor>(std::move(pipe.handle1)),
        base::Bind(&base::DoNothing));
    fuzz::WriteMessageRecords(
        data, size, pipe.handle0.get(),
        [&](uint8_t kinds, size_t i) { return MakeHandle((kinds >> (2 + 2 * i)) & 3, &kept); },
        [] {});
  }
  pipe.handle0.reset();
  base::RunLoop().RunUntilIdle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment* environment = new Environment;
  (void)environment;

  if (size < 1 || size > (1 << 16))
    return 0;
  base::MessageLoop loop;
  if (data[0] & 1)
    FuzzDecryptorService(data + 1, size - 1);
  else
    FuzzCdmService(data + 1, size - 1);
  return 0;
}
