#include "base/files/scoped_file.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include "base/debug/alias.h"
#include "base/logging.h"

namespace base {
namespace internal {

// static
void ScopedFDCloseTraits::Free(int fd) {
  // A close that fails for any reason but EINTR leaves the descriptor in an
  // unknown state; that must not go unnoticed.
  int ret = close(fd);
  int close_errno = errno;
  base::debug::Alias(&close_errno);
  if (ret != 0 && close_errno == EINTR)
    return;
  PCHECK(0 == ret);
}

}  // namespace internal

void ScopedFD::reset(int fd) {
  if (fd != internal::ScopedFDCloseTraits::InvalidValue() && fd == fd_)
    abort();
  int old = fd_;
  fd_ = fd;
  if (old != internal::ScopedFDCloseTraits::InvalidValue())
    internal::ScopedFDCloseTraits::Free(old);
}

}  // namespace base
