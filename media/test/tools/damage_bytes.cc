// Damages a file for the media test files (media/test/data/generate.sh):
//
//   damage_bytes IN OUT OFFSET COUNT
//
// overwrites COUNT bytes from OFFSET with the pattern (i * 37) mod 256 for
// i = 0, 1, ..., a run no stream syntax expects there.

#include <string>
#include <vector>

#include "media/test/tools/tool_files.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
  media::test_tools::FailTool("damage_bytes", message);
}

size_t ParseSize(const char* text) {
  return static_cast<size_t>(media::test_tools::ParseNumberOrFail("damage_bytes", text));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5)
    Fail("usage: damage_bytes IN OUT OFFSET COUNT");
  std::vector<uint8_t> data = media::test_tools::ReadFileOrFail("damage_bytes", argv[1]);
  const size_t offset = ParseSize(argv[3]);
  const size_t count = ParseSize(argv[4]);
  if (offset > data.size() || count > data.size() - offset)
    Fail("the damage runs past the end of the file");
  for (size_t i = 0; i < count; ++i)
    data[offset + i] = static_cast<uint8_t>(i * 37);
  media::test_tools::WriteFileOrFail("damage_bytes", argv[2], data);
  return 0;
}
