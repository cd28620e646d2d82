// The remoting data-pipe frame reader takes a peer's bytes: whatever it
// reads must be a buffer the media library admits or null, and a buffer it
// admits must come back unchanged through the writer and the reader again
// (unless its header grew past what a frame can hold).

#include <stddef.h>
#include <stdint.h>

#include <limits>
#include <vector>

#include "base/logging.h"
#include "media/base/decoder_buffer.h"
#include "media/remoting/proto_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    logging::SetMinLogLevel(logging::LOG_FATAL);
    return true;
  }();
  (void)quiet;
  if (size > std::numeric_limits<uint32_t>::max())
    return 0;

  scoped_refptr<media::DecoderBuffer> buffer =
      media::remoting::ByteArrayToDecoderBuffer(data, static_cast<uint32_t>(size));
  if (!buffer)
    return 0;

  const std::vector<uint8_t> frame = media::remoting::DecoderBufferToByteArray(*buffer);
  if (frame.empty())
    return 0;
  scoped_refptr<media::DecoderBuffer> again =
      media::remoting::ByteArrayToDecoderBuffer(frame.data(), static_cast<uint32_t>(frame.size()));
  CHECK(again);
  CHECK(again->MatchesForTesting(*buffer));
  return 0;
}
