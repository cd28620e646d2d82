#ifndef BASE_FILES_SCOPED_FILE_H_
#define BASE_FILES_SCOPED_FILE_H_

#include <stdio.h>

#include <memory>

namespace base {

namespace internal {

struct ScopedFDCloseTraits {
  static int InvalidValue() { return -1; }
  // A close that fails with EINTR counts as done; any other failure ends
  // the process.
  static void Free(int fd);
};

struct ScopedFILECloser {
  void operator()(FILE* x) const {
    if (x)
      fclose(x);
  }
};

}  // namespace internal

// Owns a file descriptor and closes it when destroyed.
class ScopedFD {
 public:
  ScopedFD() : fd_(internal::ScopedFDCloseTraits::InvalidValue()) {}
  explicit ScopedFD(int fd) : fd_(fd) {}
  ScopedFD(ScopedFD&& other) noexcept : fd_(other.release()) {}
  ScopedFD& operator=(ScopedFD&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ScopedFD(const ScopedFD&) = delete;
  ScopedFD& operator=(const ScopedFD&) = delete;
  ~ScopedFD() { reset(); }

  // Closes the held descriptor and holds |fd|. Resetting to the descriptor
  // already held is a programming error and aborts.
  void reset(int fd = internal::ScopedFDCloseTraits::InvalidValue());
  // Gives up ownership without closing.
  int release() {
    int old = fd_;
    fd_ = internal::ScopedFDCloseTraits::InvalidValue();
    return old;
  }

  int get() const { return fd_; }
  bool is_valid() const { return fd_ != internal::ScopedFDCloseTraits::InvalidValue(); }

 private:
  int fd_;
};

// Owns a stdio stream and closes it when destroyed.
typedef std::unique_ptr<FILE, internal::ScopedFILECloser> ScopedFILE;

}  // namespace base

#endif  // BASE_FILES_SCOPED_FILE_H_
