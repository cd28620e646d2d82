#ifndef BASE_DEBUG_PROFILER_H_
#define BASE_DEBUG_PROFILER_H_

#include <string>

namespace base {
namespace debug {

// Hooks for an external profiler; there is none on this platform, so both
// do nothing.
void StartProfiling(const std::string& name);
void StopProfiling();

}  // namespace debug
}  // namespace base

#endif  // BASE_DEBUG_PROFILER_H_
