// VP9 frame headers come from WebM files and IVF streams: the uncompressed
// header is read field by field, the compressed one through the bool decoder.

#include <stddef.h>
#include <stdint.h>

#include <algorithm>

#include "base/logging.h"
#include "media/filters/vp9_bool_decoder.h"
#include "media/filters/vp9_raw_bits_reader.h"

// Bad input is the point here; its error lines would only slow the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte says how many bytes the uncompressed header has.
  if (size < 2)
    return 0;
  const size_t raw_size = std::min<size_t>(data[0], size - 1);
  const uint8_t* raw = data + 1;
  const uint8_t* compressed = raw + raw_size;
  const size_t compressed_size = size - 1 - raw_size;

  // Field widths and kinds are taken from the data itself.
  media::Vp9RawBitsReader reader;
  reader.Initialize(raw, raw_size);
  for (size_t i = 0; reader.IsValid() && i < raw_size; ++i) {
    const int bits = raw[i] % 32;
    switch (raw[i] >> 6) {
      case 0:
        reader.ReadBool();
        break;
      case 1:
        reader.ReadLiteral(bits);
        break;
      case 2:
        reader.ReadSignedLiteral(bits);
        break;
      default:
        reader.ConsumeTrailingBits();
        break;
    }
    CHECK_LE(reader.GetBytesRead(), raw_size);
  }

  media::Vp9BoolDecoder decoder;
  if (!decoder.Initialize(compressed, compressed_size))
    return 0;
  for (size_t i = 0; decoder.IsValid() && i < compressed_size * 8 + 16; ++i) {
    const uint8_t byte = compressed[i % compressed_size];
    if (byte & 1)
      decoder.ReadLiteral(byte % 8);
    else
      decoder.ReadBool(1 + byte % 255);
  }
  decoder.ConsumePaddingBits();
  return 0;
}
