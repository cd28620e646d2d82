// The test media tools read WebM files made elsewhere; whatever they accept
// they must write back out with the same frames.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/logging.h"
#include "media/test/tools/webm_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace media::test_tools;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  WebMClip clip;
  std::string error;
  if (!ParseWebM(bytes, &clip, &error))
    return 0;

  for (const bool live : {false, true}) {
    WebMWriteOptions options;
    options.live = live;
    options.block_groups = live ? WebMWriteOptions::BlockGroups::kNone
                                : WebMWriteOptions::BlockGroups::kLastInCluster;
    std::string written;
    if (!WriteWebM(clip, options, &written, &error))
      continue;  // a frame too far from its cluster's timecode
    WebMClip again;
    CHECK(ParseWebM(written, &again, &error)) << error;
    CHECK_EQ(clip.blocks.size(), again.blocks.size());
    for (size_t i = 0; i < clip.blocks.size(); ++i) {
      CHECK_EQ(clip.blocks[i].track, again.blocks[i].track);
      CHECK_EQ(clip.blocks[i].time, again.blocks[i].time);
      CHECK(clip.blocks[i].data == again.blocks[i].data);
    }
  }
  return 0;
}
