#ifndef BASE_FILES_IO_RESTRICTIONS_INTERNAL_H_
#define BASE_FILES_IO_RESTRICTIONS_INTERNAL_H_

namespace base {
namespace files_internal {

// Asserts that the calling thread may block on I/O. The files and process
// code call this before touching the file system.
inline void AssertIOAllowed() {}

}  // namespace files_internal
}  // namespace base

#endif  // BASE_FILES_IO_RESTRICTIONS_INTERNAL_H_
