// Edits the pages of an Ogg file for the media test files (media/test/data/
// generate.sh):
//
//   ogg_edit IN OUT shift-granules N   adds N to the granule position of every
//                                      page that carries one (above 0: not the
//                                      header pages) and renews each CRC, which
//                                      moves every timestamp of the stream by
//                                      N samples
//   ogg_edit IN - list                 each page: offset, size, serial, granule
//
// IN and OUT may be the same file.

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "media/test/tools/ogg_page.h"
#include "media/test/tools/tool_files.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
  media::test_tools::FailTool("ogg_edit", message);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4)
    Fail("usage: ogg_edit IN OUT shift-granules N | ogg_edit IN - list");
  const std::string op = argv[3];
  std::vector<uint8_t> data = media::test_tools::ReadFileOrFail("ogg_edit", argv[1]);
  std::vector<media::test_tools::OggPage> pages;
  std::string error;
  if (!media::test_tools::ListOggPages(data.data(), data.size(), &pages, &error))
    Fail(error);
  if (op == "list") {
    for (const auto& page : pages) {
      printf("%zu %zu %u %lld\n", page.offset, page.size, page.serial,
             static_cast<long long>(page.granule_position));
    }
    return 0;
  }
  if (op != "shift-granules" || argc < 5)
    Fail("unknown operation " + op);
  char* end = nullptr;
  const long long shift = strtoll(argv[4], &end, 10);
  if (*end)
    Fail(std::string("not a number: ") + argv[4]);
  for (const auto& page : pages) {
    // A granule of -1 marks a page on which no packet ends; 0 the headers.
    if (page.granule_position > 0) {
      media::test_tools::SetOggGranulePosition(&data[page.offset], page.size,
                                               page.granule_position + shift);
    }
  }
  media::test_tools::WriteFileOrFail("ogg_edit", argv[2], data);
  return 0;
}
