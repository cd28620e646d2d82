#ifndef MEDIA_TEST_TOOLS_TOOL_FILES_H_
#define MEDIA_TEST_TOOLS_TOOL_FILES_H_

#include <stdint.h>

#include <string>
#include <vector>

namespace media {
namespace test_tools {

// What every tool does on a fault: "TOOL: MESSAGE" on stderr, exit status 1.
[[noreturn]] void FailTool(const char* tool, const std::string& message);

// The whole file, or a failure of |tool|.
std::vector<uint8_t> ReadFileOrFail(const char* tool, const std::string& path);
void WriteFileOrFail(const char* tool, const std::string& path, const std::vector<uint8_t>& data);

// An unsigned number in C notation (decimal, 0x hex or 0 octal), or a
// failure of |tool|.
uint64_t ParseNumberOrFail(const char* tool, const std::string& text);

}  // namespace test_tools
}  // namespace media

#endif  // MEDIA_TEST_TOOLS_TOOL_FILES_H_
