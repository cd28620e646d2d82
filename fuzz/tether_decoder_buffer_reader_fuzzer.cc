// The decoder-buffer reader takes a peer's buffer metadata and the peer's
// payload bytes: whatever sizes, flags and decrypt data are announced and
// however many bytes arrive, every read must answer once, with a buffer of
// exactly the announced bytes or with null. The input is a list of records
// {u32 data_size, u8 flags, u8 key id length, u8 IV length} ended by a
// record with flag bit 7; the bytes after it are the pipe's contents. Flag
// bits: 0 end of stream, 1 negative duration, 2 decrypt config, 3 full size.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "media/tether/tether_decoder_buffer_transfer.h"
#include "tether/edk/embedder/embedder.h"

namespace {

struct Environment {
  Environment() { tether::edk::Init(); }
  base::MessageLoop loop;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment* environment = new Environment;
  (void)environment;

  std::vector<media::tetherm::DecoderBufferPtr> structs;
  size_t pos = 0;
  while (pos + 7 <= size && structs.size() < 16) {
    uint32_t data_size;
    memcpy(&data_size, data + pos, 4);
    const uint8_t flags = data[pos + 4];
    media::tetherm::DecoderBufferPtr buffer = media::tetherm::DecoderBuffer::New();
    // Sizes past 1 MiB only with bit 3, so that runs stay fast.
    buffer->data_size = flags & 8 ? data_size : data_size & 0xFFFFF;
    buffer->is_end_of_stream = flags & 1;
    buffer->duration = base::TimeDelta::FromMicroseconds(flags & 2 ? -1 : 1);
    if (flags & 4) {
      buffer->decrypt_config = media::tetherm::DecryptConfig::New();
      buffer->decrypt_config->key_id = std::string(data[pos + 5] % 32, 'k');
      buffer->decrypt_config->iv = std::string(data[pos + 6] % 32, 'v');
    }
    pos += 7;
    structs.push_back(std::move(buffer));
    if (flags & 0x80)
      break;
  }

  tether::ScopedDataPipeProducerHandle producer;
  std::unique_ptr<media::TetherDecoderBufferReader> reader =
      media::TetherDecoderBufferReader::Create(media::DemuxerStream::AUDIO, &producer);
  uint32_t num_bytes = static_cast<uint32_t>(size - pos);
  if (num_bytes)
    tether::WriteDataRaw(producer.get(), data + pos, &num_bytes, TETHER_WRITE_DATA_FLAG_NONE);
  producer.reset();

  size_t answered = 0;
  base::RunLoop run_loop;
  const size_t expected = structs.size();
  for (size_t i = 0; i < expected; ++i) {
    const uint32_t announced = structs[i]->is_end_of_stream ? 0 : structs[i]->data_size;
    reader->ReadDecoderBuffer(
        std::move(structs[i]),
        base::Bind(
            [](size_t* answered, size_t expected, uint32_t announced, base::RunLoop* run_loop,
               scoped_refptr<media::DecoderBuffer> buffer) {
              if (buffer && !buffer->end_of_stream() && buffer->data_size() != announced)
                __builtin_trap();
              if (++*answered == expected)
                run_loop->Quit();
            },
            &answered, expected, announced, &run_loop));
  }
  if (answered < expected)
    run_loop.Run();
  return 0;
}
