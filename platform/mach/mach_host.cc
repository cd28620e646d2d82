#include "platform/mach/mach_host.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <set>
#include <utility>

namespace {

// Never a memory object's name (those are 3 modulo 4), so releasing it is a
// harmless no-op.
constexpr host_t kHostPort = 0x102;

// Distinct (package, core) pairs of the online processors.
int PhysicalCores(int logical) {
  std::set<std::pair<int, int>> cores;
  for (int cpu = 0; cpu < logical; ++cpu) {
    int ids[2] = {-1, -1};
    const char* names[2] = {"physical_package_id", "core_id"};
    for (int i = 0; i < 2; ++i) {
      char path[128];
      snprintf(path, sizeof(path), "/sys/devices/system/cpu/cpu%d/topology/%s", cpu, names[i]);
      if (FILE* f = fopen(path, "r")) {
        if (fscanf(f, "%d", &ids[i]) != 1)
          ids[i] = -1;
        fclose(f);
      }
    }
    if (ids[1] >= 0)
      cores.insert({ids[0], ids[1]});
  }
  return cores.empty() ? logical : static_cast<int>(cores.size());
}

}  // namespace

host_t mach_host_self() {
  return kHostPort;
}

kern_return_t host_info(host_t host, host_flavor_t flavor, host_info_t info,
                        mach_msg_type_number_t* count) {
  if (host != kHostPort || flavor != HOST_BASIC_INFO || !info || !count ||
      *count < HOST_BASIC_INFO_COUNT) {
    return KERN_INVALID_ARGUMENT;
  }
  const long configured = sysconf(_SC_NPROCESSORS_CONF);
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  host_basic_info_data_t data;
  memset(&data, 0, sizeof(data));
  data.max_cpus = static_cast<integer_t>(configured > 0 ? configured : 1);
  data.avail_cpus = static_cast<integer_t>(online > 0 ? online : 1);
  data.logical_cpu = data.avail_cpus;
  data.logical_cpu_max = data.max_cpus;
  data.physical_cpu = PhysicalCores(data.avail_cpus);
  data.physical_cpu_max = data.physical_cpu;
  data.max_mem = pages > 0 && page_size > 0
                     ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size)
                     : 0;
  data.memory_size = static_cast<natural_t>(data.max_mem > 0x80000000ull ? 0x80000000ull
                                                                          : data.max_mem);
  memcpy(info, &data, sizeof(data));
  *count = HOST_BASIC_INFO_COUNT;
  return KERN_SUCCESS;
}
