#include <sys/syscall.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORBELLE_TSAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define ORBELLE_TSAN 1
#endif

#if defined(ORBELLE_TSAN)
// ThreadSanitizer's system-call hook (sanitizer/linux_syscall_hooks.h).
extern "C" void __sanitizer_syscall_pre_impl_close(long fd);
#endif

// Every close() in the process comes here instead of the C library's. The
// bare system call is not a thread-cancellation point, so a close is never
// abandoned midway by a pending cancellation; and Linux releases the
// descriptor even when it reports EINTR, so it is never left in doubt.
extern "C" int close(int fd) {
#if defined(ORBELLE_TSAN)
  // This definition replaces ThreadSanitizer's interceptor as well; tell it
  // of the close as the interceptor would, so a reused descriptor is not
  // taken for the old one.
  __sanitizer_syscall_pre_impl_close(fd);
#endif
  return static_cast<int>(syscall(SYS_close, fd));
}

// A sanitizer runtime may define close() itself, and then nothing would take
// this file from the base library: base's link options name this symbol so
// that it always is.
extern "C" void orbelle_close_nocancel_linked() {}
