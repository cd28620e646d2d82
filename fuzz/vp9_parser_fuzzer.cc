// VP9 streams come from IVF files and WebM blocks, one buffer (often a
// superframe) at a time. Each input is an IVF file; its payloads go through
// a parser of uncompressed headers only and through one that also reads
// compressed headers and keeps frame contexts, whose refreshes run with the
// frame's own context (for frames with an even timestamp; the others' wait,
// so later frames meet contexts that await the client).

#include <stddef.h>
#include <stdint.h>

#include "base/callback.h"
#include "base/logging.h"
#include "media/filters/ivf_parser.h"
#include "media/filters/vp9_parser.h"

// Bad input is the point here; its error lines would only slow the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

namespace {

void CheckHeader(const media::Vp9FrameHeader& fhdr,
                 const uint8_t* buffer,
                 size_t size,
                 bool parsing_compressed_header) {
  CHECK(fhdr.data >= buffer && fhdr.frame_size >= 0);
  CHECK_LE(static_cast<uint64_t>(fhdr.data - buffer + fhdr.frame_size), size);
  CHECK_LE(fhdr.uncompressed_header_size + fhdr.header_size_in_bytes,
           static_cast<uint64_t>(fhdr.frame_size));
  if (parsing_compressed_header && !fhdr.show_existing_frame)
    CHECK(fhdr.frame_context.IsValid());
}

void ParseStream(const uint8_t* data, size_t size, bool parsing_compressed_header) {
  media::IvfParser ivf;
  media::IvfFileHeader file_header;
  if (!ivf.Initialize(data, size, &file_header))
    return;

  media::Vp9Parser parser(parsing_compressed_header);
  // The refreshes held back, with the context each delivers.
  base::Callback<void(const media::Vp9FrameContext&)> held[media::kVp9NumFrameContexts];
  media::Vp9FrameContext held_context[media::kVp9NumFrameContexts];

  media::IvfFrameHeader frame_header;
  const uint8_t* payload = nullptr;
  while (ivf.ParseNextFrame(&frame_header, &payload)) {
    parser.SetStream(payload, frame_header.frame_size);
    for (int calls = 0; calls < 64; ++calls) {
      media::Vp9FrameHeader fhdr;
      const media::Vp9Parser::Result result = parser.ParseNextFrame(&fhdr);
      if (result == media::Vp9Parser::kEOStream)
        break;
      if (result == media::Vp9Parser::kInvalidStream)
        continue;
      if (result == media::Vp9Parser::kAwaitingRefresh) {
        for (size_t i = 0; i < media::kVp9NumFrameContexts; ++i) {
          if (!held[i].is_null())
            held[i].Run(held_context[i]);
          held[i].Reset();
        }
        continue;
      }
      CheckHeader(fhdr, payload, frame_header.frame_size, parsing_compressed_header);
      auto refresh = parser.GetContextRefreshCb(fhdr.frame_context_idx);
      if (refresh.is_null())
        continue;
      if (frame_header.timestamp % 2 == 0) {
        refresh.Run(fhdr.frame_context);
      } else {
        held[fhdr.frame_context_idx] = refresh;
        held_context[fhdr.frame_context_idx] = fhdr.frame_context;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ParseStream(data, size, false);
  ParseStream(data, size, true);
  return 0;
}
