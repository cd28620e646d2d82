#ifndef BASE_RAND_UTIL_H_
#define BASE_RAND_UTIL_H_

#include <stddef.h>
#include <stdint.h>

namespace base {

// Cryptographically strong random values from the system's random device.

// A random number in [0, 2^64).
uint64_t RandUint64();

// Uniform in [min, max], both included.
int RandInt(int min, int max);

// Fills |output| with |output_length| random bytes.
void RandBytes(void* output, size_t output_length);

// The descriptor of the random device, opened once and never closed.
int GetUrandomFD();

}  // namespace base

#endif  // BASE_RAND_UTIL_H_
