/*
 * Forwards a dump request to one process-wide function pointer, which starts null, so requests
 * report false until a function is registered.
 */
#include "base/debug/dump_without_crashing.h"

namespace base {
namespace debug {

namespace {

void (*dump_without_crashing_function_)() = nullptr;

}  // namespace

bool DumpWithoutCrashing() {
  if (dump_without_crashing_function_) {
    (*dump_without_crashing_function_)();
    return true;
  }
  return false;
}

void SetDumpWithoutCrashingFunction(void (*function)()) {
  dump_without_crashing_function_ = function;
}

}  // namespace debug
}  // namespace base
