// The media test tools read MP4 files into a box tree and write it back.

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/logging.h"
#include "media/test/tools/mp4_box.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace media::test_tools;
  std::vector<Mp4Box> boxes;
  std::string error;
  const bool parsed = ParseMp4Boxes(data, size, &boxes, &error);
  std::vector<Mp4BoxLocation> locations;
  std::string list_error;
  CHECK_EQ(parsed, ListMp4Boxes(data, size, &locations, &list_error));
  if (!parsed)
    return 0;
  for (const Mp4BoxLocation& box : locations)
    CHECK(box.offset + box.size <= size);

  // What was read writes back to bytes that read as the same tree.
  const std::vector<uint8_t> written = WriteMp4Boxes(boxes);
  std::vector<Mp4Box> again;
  CHECK(ParseMp4Boxes(written.data(), written.size(), &again, &error));
  CHECK(WriteMp4Boxes(again) == written);
  return 0;
}
