// The media test tools walk the pages of Ogg files and rewrite their
// granule positions.

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/logging.h"
#include "media/test/tools/ogg_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace media::test_tools;
  std::vector<OggPage> pages;
  std::string error;
  if (!ListOggPages(data, size, &pages, &error))
    return 0;
  std::vector<uint8_t> copy(data, data + size);
  size_t end = 0;
  for (const OggPage& page : pages) {
    CHECK_EQ(end, page.offset);
    end = page.offset + page.size;
    // A rewritten page carries a CRC that checks.
    SetOggGranulePosition(&copy[page.offset], page.size, page.granule_position + 1);
    const uint32_t crc = copy[page.offset + 22] | (copy[page.offset + 23] << 8) |
                         (copy[page.offset + 24] << 16) |
                         (static_cast<uint32_t>(copy[page.offset + 25]) << 24);
    CHECK_EQ(crc, OggPageCrc(&copy[page.offset], page.size));
  }
  CHECK_EQ(end, size);
  return 0;
}
