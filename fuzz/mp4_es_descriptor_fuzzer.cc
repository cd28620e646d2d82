// The 'esds' elementary stream descriptor and the AAC AudioSpecificConfig it
// carries, with the ADTS header made from an accepted config.

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "base/logging.h"
#include "media/base/media_log.h"
#include "media/formats/mp4/aac.h"
#include "media/formats/mp4/es_descriptor.h"

namespace {
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  scoped_refptr<media::MediaLog> media_log(new media::MediaLog());

  media::mp4::ESDescriptor descriptor;
  if (descriptor.Parse(bytes)) {
    CHECK_LE(descriptor.decoder_specific_info().size(), size);
    media::mp4::AAC aac;
    aac.Parse(descriptor.decoder_specific_info(), media_log);
  }

  // The same bytes as a bare AudioSpecificConfig.
  media::mp4::AAC aac;
  if (aac.Parse(bytes, media_log)) {
    CHECK_GT(aac.GetOutputSamplesPerSecond(false), 0);
    CHECK_GT(aac.GetOutputSamplesPerSecond(true), 0);
    std::vector<uint8_t> frame(size % 512, 0xaa);
    const size_t frame_size = frame.size();
    if (aac.ConvertEsdsToADTS(&frame)) {
      CHECK_EQ(frame_size + media::mp4::AAC::kADTSHeaderSize, frame.size());
      CHECK_EQ(0xff, frame[0]);
    } else {
      CHECK_EQ(frame_size, frame.size());
    }
  }
  return 0;
}
