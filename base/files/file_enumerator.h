#ifndef BASE_FILES_FILE_ENUMERATOR_H_
#define BASE_FILES_FILE_ENUMERATOR_H_

#include <stdint.h>
#include <sys/stat.h>

#include <stack>
#include <vector>

#include "base/files/file_path.h"

namespace base {

// Walks the entries of a directory, optionally of its whole subtree, one
// path at a time. The root's entries come in listing order; then the most
// recently found subdirectory is read next. No directory stays open between
// calls, so entries made or removed meanwhile may or may not be seen.
class FileEnumerator {
 public:
  class FileInfo {
   public:
    FileInfo();
    ~FileInfo();

    bool IsDirectory() const;
    // The entry's name alone, not its full path.
    FilePath GetName() const { return filename_; }
    int64_t GetSize() const;
    // All zero when the entry could not be examined.
    const struct stat& stat() const { return stat_; }

   private:
    friend class FileEnumerator;

    struct stat stat_;
    FilePath filename_;
  };

  enum FileType {
    INCLUDE_FILES = 1 << 0,
    INCLUDE_DIRECTORIES = 1 << 1,
    // Also report the ".." of each directory read; not with |recursive|.
    INCLUDE_DOT_DOT = 1 << 2,
    // Examine entries with lstat: a link is reported as itself and never
    // entered.
    NO_FOLLOW_LINKS = 1 << 4,
  };

  FileEnumerator(const FilePath& root_path, bool recursive, int file_type);
  ~FileEnumerator();
  FileEnumerator(const FileEnumerator&) = delete;
  FileEnumerator& operator=(const FileEnumerator&) = delete;

  // The next path, or an empty one at the end.
  FilePath Next();

  // The entry whose path Next() returned last.
  FileInfo GetInfo() const;

 private:
  bool ShouldSkip(const FilePath& path);

  // Reads |source| into |entries|; false when it cannot be opened.
  static bool ReadDirectory(std::vector<FileInfo>* entries,
                            const FilePath& source,
                            bool show_links);

  std::vector<FileInfo> directory_entries_;
  size_t current_directory_entry_;
  FilePath root_path_;
  const bool recursive_;
  const int file_type_;
  std::stack<FilePath> pending_paths_;
};

}  // namespace base

#endif  // BASE_FILES_FILE_ENUMERATOR_H_
