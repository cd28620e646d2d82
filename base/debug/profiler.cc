#include "base/debug/profiler.h"

namespace base {
namespace debug {

void StartProfiling(const std::string&) {}

void StopProfiling() {}

}  // namespace debug
}  // namespace base
