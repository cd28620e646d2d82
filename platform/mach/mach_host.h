// The host's basic facts, as a Linux stand-in for Mach's host_info: the
// processor counts come from the kernel's CPU topology.

#ifndef PLATFORM_MACH_MACH_HOST_H_
#define PLATFORM_MACH_MACH_HOST_H_

#include <stdint.h>

#include "platform/mach/mach_memory.h"

typedef mach_port_t host_t;
typedef int integer_t;
typedef unsigned int natural_t;
typedef integer_t* host_info_t;
typedef natural_t mach_msg_type_number_t;
typedef int host_flavor_t;
typedef integer_t cpu_type_t;
typedef integer_t cpu_subtype_t;
typedef integer_t cpu_threadtype_t;

#define HOST_BASIC_INFO 1

struct host_basic_info {
  integer_t max_cpus;
  integer_t avail_cpus;
  natural_t memory_size;
  cpu_type_t cpu_type;
  cpu_subtype_t cpu_subtype;
  cpu_threadtype_t cpu_threadtype;
  integer_t physical_cpu;
  integer_t physical_cpu_max;
  integer_t logical_cpu;
  integer_t logical_cpu_max;
  uint64_t max_mem;
} __attribute__((packed, aligned(4)));
typedef struct host_basic_info host_basic_info_data_t;

#define HOST_BASIC_INFO_COUNT \
  ((mach_msg_type_number_t)(sizeof(host_basic_info_data_t) / sizeof(integer_t)))

// A send right to the host port; release it with mach_port_deallocate.
host_t mach_host_self();

// |count| in: the room at |info| in words; out: the words written.
kern_return_t host_info(host_t host, host_flavor_t flavor, host_info_t info,
                        mach_msg_type_number_t* count);

#endif  // PLATFORM_MACH_MACH_HOST_H_
