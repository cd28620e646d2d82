#ifndef BASE_FILES_FILE_H_
#define BASE_FILES_FILE_H_

#include <stdint.h>
#include <sys/stat.h>

#include "base/files/file_path.h"
#include "base/files/file_tracing.h"
#include "base/files/scoped_file.h"
#include "base/time/time.h"

namespace base {

typedef struct stat stat_wrapper_t;

// An owned handle to an open file. Open failures are reported through
// IsValid() and error_details(); nothing is logged.
class File {
 public:
  // Exactly one of the five open/create flags must be given.
  enum Flags {
    FLAG_OPEN_EXISTING = 1 << 0,       // Opens a file only if it exists.
    FLAG_CREATE_NEW = 1 << 1,          // Creates a file only if it does not exist.
    FLAG_OPEN_OR_CREATE = 1 << 2,      // Opens, creating the file if needed.
    FLAG_CREATE_OR_TRUNCATE = 1 << 3,  // Creates or truncates; needs FLAG_WRITE.
    FLAG_TRUNCATE_EXISTING = 1 << 4,   // Truncates an existing file; needs FLAG_WRITE.
    FLAG_READ = 1 << 5,
    FLAG_WRITE = 1 << 6,
    FLAG_APPEND = 1 << 7,
    FLAG_EXCL_READ = 1 << 8,   // With FLAG_OPEN_OR_CREATE the create is exclusive.
    FLAG_EXCL_WRITE = 1 << 9,  // Likewise.
    FLAG_ASYNC = 1 << 10,
    FLAG_DELETE_ON_CLOSE = 1 << 13,  // The path is unlinked right after opening.
    FLAG_WRITE_ATTRS = 1 << 14,
    FLAG_TERMINAL = 1 << 16,
  };

  enum Error {
    FILE_SUCCESS = 0,
    FILE_FAILED = -1,
    FILE_IN_USE = -2,
    FILE_EXISTS = -3,
    FILE_NOT_FOUND = -4,
    FILE_ACCESS_DENIED = -5,
    FILE_TOO_MANY_OPEN = -6,
    FILE_NO_MEMORY = -7,
    FILE_NO_SPACE = -8,
    FILE_NOT_A_DIRECTORY = -9,
    FILE_IO_ERROR = -16,
  };

  // Passed to lseek unchanged.
  enum Whence {
    SEEK_FROM_BEGIN = 0,
    SEEK_FROM_CURRENT = 1,
    SEEK_FROM_END = 2,
  };

  struct Info {
    Info();
    ~Info();

    void FromStat(const stat_wrapper_t& stat_info);

    int64_t size;
    bool is_directory;
    bool is_symlink;
    Time last_modified;
    Time last_accessed;
    Time creation_time;
  };

  File();
  File(const FilePath& path, uint32_t flags);
  // Adopts |platform_file| (-1 for none).
  explicit File(int platform_file);
  File(File&& other);
  File& operator=(File&& other);
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // A path that references its parent is refused with FILE_ACCESS_DENIED.
  void Initialize(const FilePath& path, uint32_t flags);

  bool IsValid() const;
  bool created() const { return created_; }
  bool async() const { return async_; }
  Error error_details() const { return error_details_; }

  int GetPlatformFile() const;
  // Gives up ownership; nothing is closed.
  int TakePlatformFile();

  void Close();

  // The new position, or -1.
  int64_t Seek(Whence whence, int64_t offset);

  // Reads and writes retry short transfers until |size| bytes are done, the
  // end of the file, or an error. They return the bytes done, or the last
  // call's result (0 at end of file, -1 on error) when none were. Write()
  // on an append-mode file writes at the end whatever |offset| says.
  int Read(int64_t offset, char* data, int size);
  int ReadAtCurrentPos(char* data, int size);
  int Write(int64_t offset, const char* data, int size);
  int WriteAtCurrentPos(const char* data, int size);

  // The file size, or -1.
  int64_t GetLength();
  // New bytes read as zero.
  bool SetLength(int64_t length);

  static Error OSErrorToFileError(int saved_errno);

 private:
  friend class FileTracing::ScopedTrace;

  void DoInitialize(const FilePath& path, uint32_t flags);
  void SetPlatformFile(int file);

  ScopedFD file_;
  // Set only when file tracing was on at Initialize().
  FilePath tracing_path_;
  // Its address identifies this file to the tracing provider.
  FileTracing::ScopedEnabler trace_enabler_;
  Error error_details_;
  bool created_;
  bool async_;
};

}  // namespace base

#endif  // BASE_FILES_FILE_H_
