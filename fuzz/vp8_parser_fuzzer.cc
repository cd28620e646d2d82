// VP8 frames come from IVF files and WebM blocks. Each input is an IVF
// file whose payloads go through one parser, in order, as a decoder's
// frames would.

#include <stddef.h>
#include <stdint.h>

#include "base/logging.h"
#include "media/filters/ivf_parser.h"
#include "media/filters/vp8_parser.h"

// Bad input is the point here; its error lines would only slow the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  media::IvfParser ivf;
  media::IvfFileHeader file_header;
  if (!ivf.Initialize(data, size, &file_header))
    return 0;

  media::Vp8Parser parser;
  media::IvfFrameHeader frame_header;
  const uint8_t* payload = nullptr;
  while (ivf.ParseNextFrame(&frame_header, &payload)) {
    media::Vp8FrameHeader fhdr;
    if (!parser.ParseFrame(payload, frame_header.frame_size, &fhdr))
      continue;
    // The partitions cover the frame exactly.
    size_t end = fhdr.first_part_offset + fhdr.first_part_size +
                 3 * (fhdr.num_of_dct_partitions - 1);
    for (size_t i = 0; i < fhdr.num_of_dct_partitions; ++i)
      end += fhdr.dct_partition_sizes[i];
    CHECK_EQ(end, fhdr.frame_size);
  }
  return 0;
}
