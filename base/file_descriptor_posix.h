#ifndef BASE_FILE_DESCRIPTOR_POSIX_H_
#define BASE_FILE_DESCRIPTOR_POSIX_H_

namespace base {

// A descriptor in transit between processes, with a flag asking the
// receiver to close it.
struct FileDescriptor {
  FileDescriptor() : fd(-1), auto_close(false) {}
  FileDescriptor(int ifd, bool iauto_close) : fd(ifd), auto_close(iauto_close) {}

  bool operator==(const FileDescriptor& other) const {
    return fd == other.fd && auto_close == other.auto_close;
  }
  bool operator!=(const FileDescriptor& other) const { return !operator==(other); }

  int fd;
  bool auto_close;
};

}  // namespace base

#endif  // BASE_FILE_DESCRIPTOR_POSIX_H_
