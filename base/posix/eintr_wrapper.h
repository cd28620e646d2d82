#ifndef BASE_POSIX_EINTR_WRAPPER_H_
#define BASE_POSIX_EINTR_WRAPPER_H_

#include <errno.h>

// HANDLE_EINTR repeats a system call while it fails with EINTR.
// IGNORE_EINTR turns an EINTR failure into success; for close, whose
// descriptor is gone even when it reports EINTR.

#define HANDLE_EINTR(x)                                     \
  ({                                                        \
    decltype(x) eintr_wrapper_result;                       \
    do {                                                    \
      eintr_wrapper_result = (x);                           \
    } while (eintr_wrapper_result == -1 && errno == EINTR); \
    eintr_wrapper_result;                                   \
  })

#define IGNORE_EINTR(x)                                   \
  ({                                                      \
    decltype(x) eintr_wrapper_result = (x);               \
    if (eintr_wrapper_result == -1 && errno == EINTR)     \
      eintr_wrapper_result = 0;                           \
    eintr_wrapper_result;                                 \
  })

#endif  // BASE_POSIX_EINTR_WRAPPER_H_
