#include "platform/darwin/darwin_uname.h"

#include <string.h>

namespace platform {

const char kDarwinRelease[] = "16.7.0";

namespace {

const char* g_sysname = nullptr;
const char* g_release = nullptr;

void CopyField(char* field, size_t size, const char* value) {
  strncpy(field, value, size - 1);
  field[size - 1] = '\0';
}

}  // namespace

int DarwinUname(struct utsname* name) {
  if (uname(name) != 0)
    return -1;
  CopyField(name->sysname, sizeof(name->sysname), g_sysname ? g_sysname : "Darwin");
  CopyField(name->release, sizeof(name->release), g_release ? g_release : kDarwinRelease);
  return 0;
}

void SetDarwinUnameForTesting(const char* sysname, const char* release) {
  if (!sysname || !release) {
    g_sysname = g_release = nullptr;
    return;
  }
  g_sysname = sysname;
  g_release = release;
}

}  // namespace platform
