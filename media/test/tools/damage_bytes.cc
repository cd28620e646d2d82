// Damages a file for the media test files (media/test/data/generate.sh):
//
//   damage_bytes IN OUT OFFSET COUNT
//
// overwrites COUNT bytes from OFFSET with the pattern (i * 37) mod 256 for
// i = 0, 1, ..., a run no stream syntax expects there.

#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& message) {
  fprintf(stderr, "damage_bytes: %s\n", message.c_str());
  exit(1);
}

size_t ParseSize(const char* text) {
  char* end = nullptr;
  const unsigned long long value = strtoull(text, &end, 0);
  if (!*text || *end)
    Fail(std::string("not a number: ") + text);
  return static_cast<size_t>(value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5)
    Fail("usage: damage_bytes IN OUT OFFSET COUNT");
  std::ifstream in(argv[1], std::ios::binary);
  if (!in)
    Fail(std::string("cannot read ") + argv[1]);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                            std::istreambuf_iterator<char>());
  const size_t offset = ParseSize(argv[3]);
  const size_t count = ParseSize(argv[4]);
  if (offset > data.size() || count > data.size() - offset)
    Fail("the damage runs past the end of the file");
  for (size_t i = 0; i < count; ++i)
    data[offset + i] = static_cast<uint8_t>(i * 37);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!out)
    Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
