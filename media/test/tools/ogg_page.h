#ifndef MEDIA_TEST_TOOLS_OGG_PAGE_H_
#define MEDIA_TEST_TOOLS_OGG_PAGE_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace media {
namespace test_tools {

// Where one page of an Ogg stream lies, and its granule position.
struct OggPage {
  size_t offset = 0;
  size_t size = 0;  // header, segment table and body
  int64_t granule_position = 0;
  uint32_t serial = 0;
};

// The pages that fill |size| bytes, in order. False, with |error| set, when
// the bytes are not a run of whole pages.
bool ListOggPages(const uint8_t* data, size_t size, std::vector<OggPage>* pages,
                  std::string* error);

// The page's CRC (polynomial 0x04c11db7, not reflected, initial value 0),
// taken with its own CRC field as zero.
uint32_t OggPageCrc(const uint8_t* page, size_t size);

// Writes |granule_position| into the page at |page| and renews its CRC.
void SetOggGranulePosition(uint8_t* page, size_t size, int64_t granule_position);

}  // namespace test_tools
}  // namespace media

#endif  // MEDIA_TEST_TOOLS_OGG_PAGE_H_
