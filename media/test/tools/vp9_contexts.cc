// Records the frame contexts of a VP9 IVF file for the parser tests
// (media/test/data/generate.sh):
//
//   vp9_contexts IN.ivf OUT.context
//
// For every frame the parser returns, in order: the context the frame
// loaded and the one after its compressed header (2039 bytes each), a byte
// that is 1 when the frame's context awaits the decoder's adaptation, and
// then the adapted context handed back. The adaptation of a real decoder
// depends on its tile decoding; here it is a fixed stand-in: every used
// probability of the frame's context moves one step towards 128. That keeps
// the contexts valid and different from what the parser saw, so a test
// sees whether the handed-back context is the one later frames load.
//
// The file records this parser's own results: it guards them against
// change, and independent checks of the same streams (frame counts, kinds
// and header sizes read by ffmpeg) are recorded in the manifest.

#include <string.h>

#include <string>
#include <vector>

#include "base/callback.h"
#include "media/filters/ivf_parser.h"
#include "media/filters/vp9_parser.h"
#include "media/test/tools/tool_files.h"

namespace {

const char kTool[] = "vp9_contexts";

[[noreturn]] void Fail(const std::string& message) {
  media::test_tools::FailTool(kTool, message);
}

void Append(const media::Vp9FrameContext& context, std::vector<uint8_t>* out) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&context);
  out->insert(out->end(), bytes, bytes + sizeof(context));
}

media::Vp9FrameContext Adapt(const media::Vp9FrameContext& context) {
  media::Vp9FrameContext adapted = context;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(&adapted);
  for (size_t i = 0; i < sizeof(adapted); ++i) {
    // Unused entries are 0 and stay so.
    if (bytes[i] != 0 && bytes[i] < 128)
      ++bytes[i];
    else if (bytes[i] > 128)
      --bytes[i];
  }
  return adapted;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3)
    Fail("usage: vp9_contexts IN.ivf OUT.context");
  const std::vector<uint8_t> stream = media::test_tools::ReadFileOrFail(kTool, argv[1]);

  media::IvfParser ivf;
  media::IvfFileHeader file_header;
  if (!ivf.Initialize(stream.data(), stream.size(), &file_header))
    Fail("not an IVF file");

  media::Vp9Parser parser(true);
  std::vector<uint8_t> out;
  media::IvfFrameHeader frame_header;
  const uint8_t* payload = nullptr;
  while (ivf.ParseNextFrame(&frame_header, &payload)) {
    parser.SetStream(payload, frame_header.frame_size);
    for (;;) {
      media::Vp9FrameHeader fhdr;
      const media::Vp9Parser::Result result = parser.ParseNextFrame(&fhdr);
      if (result == media::Vp9Parser::kEOStream)
        break;
      if (result != media::Vp9Parser::kOk)
        Fail("the parser rejects a frame (result " + std::to_string(result) + ")");

      Append(fhdr.initial_frame_context, &out);
      Append(fhdr.frame_context, &out);
      auto refresh = parser.GetContextRefreshCb(fhdr.frame_context_idx);
      out.push_back(refresh.is_null() ? 0 : 1);
      if (!refresh.is_null()) {
        const media::Vp9FrameContext adapted = Adapt(fhdr.frame_context);
        Append(adapted, &out);
        refresh.Run(adapted);
      }
    }
  }
  media::test_tools::WriteFileOrFail(kTool, argv[2], out);
  return 0;
}
