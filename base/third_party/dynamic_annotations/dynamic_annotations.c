/*
 * Tells whether the process runs under Valgrind, reading an environment variable and caching the
 * answer.
 */
#include "base/third_party/dynamic_annotations/dynamic_annotations.h"

#include <stdlib.h>
#include <string.h>

static int GetRunningOnValgrind(void) {
  const char* running_on_valgrind_str = getenv("RUNNING_ON_VALGRIND");
  if (running_on_valgrind_str)
    return strcmp(running_on_valgrind_str, "0") != 0;
  return 0;
}

int RunningOnValgrind(void) {
  /* -1 means not asked yet; it cannot clash with an answer, which is 0 or 1. */
  static volatile int running_on_valgrind = -1;
  int local_running_on_valgrind = running_on_valgrind;
  if (local_running_on_valgrind == -1)
    running_on_valgrind = local_running_on_valgrind = GetRunningOnValgrind();
  return local_running_on_valgrind;
}
