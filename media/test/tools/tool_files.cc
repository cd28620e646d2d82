/*
 * Reads and writes whole files and parses numbers for the command-line tools, ending the process
 * through FailTool on a detected fault, so callers have no error result to check.
 */
#include "media/test/tools/tool_files.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>

namespace media {
namespace test_tools {

void FailTool(const char* tool, const std::string& message) {
  fprintf(stderr, "%s: %s\n", tool, message.c_str());
  exit(1);
}

std::vector<uint8_t> ReadFileOrFail(const char* tool, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    FailTool(tool, "cannot read " + path);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

void WriteFileOrFail(const char* tool, const std::string& path, const std::vector<uint8_t>& data) {
  // Opening empties an existing file, so data must already be complete in memory; that lets a tool
  // overwrite its own input.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!out)
    FailTool(tool, "cannot write " + path);
}

uint64_t ParseNumberOrFail(const char* tool, const std::string& text) {
  char* end = nullptr;
  // A successful strtoull leaves errno alone, so an old ERANGE would otherwise reject a valid
  // number.
  errno = 0;
  const unsigned long long value = strtoull(text.c_str(), &end, 0);
  // strtoull would take "-1" as the largest number.
  if (text.empty() || text[0] == '-' || *end || errno == ERANGE)
    FailTool(tool, "not a number: " + text);
  return value;
}

}  // namespace test_tools
}  // namespace media
