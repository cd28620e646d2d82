#ifndef BASE_DEBUG_DUMP_WITHOUT_CRASHING_H_
#define BASE_DEBUG_DUMP_WITHOUT_CRASHING_H_

namespace base {
namespace debug {

// Writes a crash dump through the registered function and goes on. False
// when no function is registered.
bool DumpWithoutCrashing();

// Registers the dump function; null unregisters it.
void SetDumpWithoutCrashingFunction(void (*function)());

}  // namespace debug
}  // namespace base

#endif  // BASE_DEBUG_DUMP_WITHOUT_CRASHING_H_
