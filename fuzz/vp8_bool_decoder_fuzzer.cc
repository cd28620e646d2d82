// VP8 frames come from WebM files and IVF streams.

#include <stddef.h>
#include <stdint.h>

#include "base/logging.h"
#include "media/filters/vp8_bool_decoder.h"

// Bad input is the point here; its error lines would only slow the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  media::Vp8BoolDecoder decoder;
  if (!decoder.Initialize(data, size))
    return 0;
  // Read with probabilities and widths taken from the data itself.
  for (size_t i = 0; i < size * 8 + 16; ++i) {
    bool bit;
    int value;
    bool ok;
    switch (data[i % size] % 4) {
      case 0:
        ok = decoder.ReadBool(&bit, data[(i + 1) % size]);
        break;
      case 1:
        ok = decoder.ReadLiteral(data[(i + 1) % size] % 33, &value);
        break;
      case 2:
        ok = decoder.ReadLiteralWithSign(data[(i + 1) % size] % 32, &value);
        break;
      default:
        decoder.GetBottom();
        ok = decoder.ReadBool(&bit);
        break;
    }
    decoder.BitOffset();
    if (!ok)
      break;
  }
  return 0;
}
