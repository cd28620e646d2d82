// Descriptions of kernel return codes, for log messages.

#ifndef PLATFORM_MACH_MACH_ERROR_H_
#define PLATFORM_MACH_MACH_ERROR_H_

#include "platform/mach/mach_memory.h"

typedef kern_return_t mach_error_t;

// A short description of |error_value|; never null. Codes we do not know
// get a generic text.
const char* mach_error_string(mach_error_t error_value);

#endif  // PLATFORM_MACH_MACH_ERROR_H_
