#include "base/rand_util.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <limits>

#include "base/files/file_util.h"
#include "base/logging.h"

namespace base {

namespace {

// Opened on first use, shared by all threads and never closed.
int OpenUrandom() {
  int fd = open("/dev/urandom", O_RDONLY);
  DCHECK_GE(fd, 0) << "Cannot open /dev/urandom: " << errno;
  return fd;
}

// Uniform in [0, range) without modulo bias.
uint64_t RandGenerator(uint64_t range) {
  DCHECK_GT(range, 0u);
  // Values above the largest multiple of |range| are drawn again.
  uint64_t max_acceptable_value = (std::numeric_limits<uint64_t>::max() / range) * range - 1;
  uint64_t value;
  do {
    value = RandUint64();
  } while (value > max_acceptable_value);
  return value % range;
}

}  // namespace

int GetUrandomFD() {
  static const int urandom_fd = OpenUrandom();
  return urandom_fd;
}

uint64_t RandUint64() {
  uint64_t number;
  RandBytes(&number, sizeof(number));
  return number;
}

int RandInt(int min, int max) {
  DCHECK_LE(min, max);
  uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  // |range| is at most 2^32, so the value fits an int once |min| is added.
  int result = static_cast<int>(min + static_cast<int64_t>(RandGenerator(range)));
  DCHECK_GE(result, min);
  DCHECK_LE(result, max);
  return result;
}

void RandBytes(void* output, size_t output_length) {
  const bool success = ReadFromFD(GetUrandomFD(), static_cast<char*>(output), output_length);
  CHECK(success);
}

}  // namespace base
