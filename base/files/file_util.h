#ifndef BASE_FILES_FILE_UTIL_H_
#define BASE_FILES_FILE_UTIL_H_

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <string>

#include "base/files/file.h"
#include "base/files/file_path.h"

namespace base {

// Whole-file and directory helpers. Failures are reported through the
// result and errno; nothing is logged unless said so.

// The absolute, symlink-free form of |input|, or an empty path.
FilePath MakeAbsoluteFilePath(const FilePath& input);

// Deletes a file, an empty directory, or with |recursive| a whole tree.
// Symbolic links are removed as links; their targets are never entered.
// Deleting a missing path succeeds.
bool DeleteFile(const FilePath& path, bool recursive);

bool PathExists(const FilePath& path);
bool DirectoryExists(const FilePath& path);

// Reads the whole file into |contents| (which may be null). Fails, leaving
// the first |max_size| bytes in |contents|, when the file is longer.
bool ReadFileToString(const FilePath& path, std::string* contents);
bool ReadFileToStringWithMaxSize(const FilePath& path, std::string* contents, size_t max_size);

// Reads exactly |bytes| bytes, retrying short reads.
bool ReadFromFD(int fd, char* buffer, size_t bytes);

// Makes a pipe whose ends are close-on-exec and non-blocking; fds[0] reads.
bool CreateLocalNonBlockingPipe(int fds[2]);

bool SetNonBlocking(int fd);
bool SetCloseOnExec(int fd);

bool GetTempDir(FilePath* path);
// |executable| makes no difference here.
bool GetShmemTempDir(bool executable, FilePath* path);
FilePath GetHomeDir();

// Temporary files and directories are hidden names: a dot, the bundle
// identifier, a dot and six characters chosen by the system.
bool CreateTemporaryFile(FilePath* path);
bool CreateTemporaryFileInDir(const FilePath& dir, FilePath* temp_file);
// Opened for reading and appending.
FILE* CreateAndOpenTemporaryFileInDir(const FilePath& dir, FilePath* path);
// |prefix| takes no part in the name.
bool CreateNewTempDirectory(const FilePath::StringType& prefix, FilePath* new_temp_path);

// Creates the directory and any missing parents (mode 0700).
bool CreateDirectoryAndGetError(const FilePath& full_path, File::Error* error);
bool CreateDirectory(const FilePath& full_path);

bool GetFileSize(const FilePath& file_path, int64_t* file_size);
bool GetFileInfo(const FilePath& file_path, File::Info* info);

// Like fopen; the stream's descriptor is close-on-exec. An 'e' in |mode| is
// allowed only after a ','.
FILE* OpenFile(const FilePath& filename, const char* mode);
bool CloseFile(FILE* file);

// One read of up to |max_size| bytes: its result, or -1.
int ReadFile(const FilePath& filename, char* data, int max_size);
// Creates or truncates; |size| on success, else -1.
int WriteFile(const FilePath& filename, const char* data, int size);
bool WriteFileDescriptor(const int fd, const char* data, int size);
// The file must exist.
bool AppendToFile(const FilePath& filename, const char* data, int size);

bool GetCurrentDirectory(FilePath* path);

}  // namespace base

#endif  // BASE_FILES_FILE_UTIL_H_
