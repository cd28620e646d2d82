/*
 * Lists a directory, and optionally its subtree, without recursion in the code. Directories still
 * to be read wait on a stack; Next() pops one, reads it completely into a vector, filters the
 * entries and then hands them out one per call. The index, the vector and root_path_ together
 * describe the current entry, so GetInfo() is valid only after Next() has returned a non-empty
 * path.
 */
#include "base/files/file_enumerator.h"

#include <dirent.h>
#include <errno.h>
#include <string.h>

#include "base/logging.h"
#include "base/threading/thread_restrictions.h"

namespace base {

FileEnumerator::FileInfo::FileInfo() {
  memset(&stat_, 0, sizeof(stat_));
}

FileEnumerator::FileInfo::~FileInfo() = default;

bool FileEnumerator::FileInfo::IsDirectory() const {
  return S_ISDIR(stat_.st_mode);
}

int64_t FileEnumerator::FileInfo::GetSize() const {
  return stat_.st_size;
}

FileEnumerator::FileEnumerator(const FilePath& root_path, bool recursive, int file_type)
    : current_directory_entry_(0),
      root_path_(root_path),
      recursive_(recursive),
      file_type_(file_type) {
  // ".." would loop forever in a recursive walk.
  DCHECK(!(recursive && (INCLUDE_DOT_DOT & file_type_)));
  pending_paths_.push(root_path);
}

FileEnumerator::~FileEnumerator() = default;

FilePath FileEnumerator::Next() {
  // Advances before looking, so the very first call goes from 0 to 1 against an empty vector and
  // enters the loop. Calls after the end stay past it and return an empty path again.
  ++current_directory_entry_;

  // Read pending directories until one yields entries.
  while (current_directory_entry_ >= directory_entries_.size()) {
    if (pending_paths_.empty())
      return FilePath();

    root_path_ = pending_paths_.top();
    root_path_ = root_path_.StripTrailingSeparators();
    pending_paths_.pop();

    std::vector<FileInfo> entries;
    // An unreadable directory is skipped silently; the index is still past the old entries, so the
    // loop goes on to the next one.
    if (!ReadDirectory(&entries, root_path_, file_type_ & NO_FOLLOW_LINKS))
      continue;

    directory_entries_.clear();
    current_directory_entry_ = 0;
    for (const FileInfo& info : entries) {
      FilePath full_path = root_path_.Append(info.filename_);
      if (ShouldSkip(full_path))
        continue;

      // Queued whether or not directories are to be reported, so a files-only walk still descends.
      // The stack is last in, first out: if a and then b are found, b is read first.
      if (recursive_ && info.IsDirectory())
        pending_paths_.push(full_path);

      if ((info.IsDirectory() && (file_type_ & INCLUDE_DIRECTORIES)) ||
          (!info.IsDirectory() && (file_type_ & INCLUDE_FILES))) {
        directory_entries_.push_back(info);
      }
    }
  }

  return root_path_.Append(directory_entries_[current_directory_entry_].filename_);
}

FileEnumerator::FileInfo FileEnumerator::GetInfo() const {
  return directory_entries_[current_directory_entry_];
}

// "." is dropped in every mode, or a recursive walk would queue the same directory again.
bool FileEnumerator::ShouldSkip(const FilePath& path) {
  FilePath::StringType basename = path.BaseName().value();
  return basename == FilePath::kCurrentDirectory ||
         (basename == FilePath::kParentDirectory && !(INCLUDE_DOT_DOT & file_type_));
}

// static
bool FileEnumerator::ReadDirectory(std::vector<FileInfo>* entries,
                                   const FilePath& source,
                                   bool show_links) {
  ThreadRestrictions::AssertIOAllowed();
  DIR* dir = opendir(source.value().c_str());
  if (!dir)
    return false;

  // The stream is ours alone, so plain readdir() is safe.
  struct dirent* dent;
  errno = 0;
  while ((dent = readdir(dir)) != nullptr) {
    FileInfo info;
    info.filename_ = FilePath(dent->d_name);

    FilePath full_name = source.Append(dent->d_name);
    int ret;
    if (show_links)
      ret = lstat(full_name.value().c_str(), &info.stat_);
    else
      ret = stat(full_name.value().c_str(), &info.stat_);
    if (ret < 0) {
      // A dangling link (ENOENT while following links) is not worth a
      // message; anything else is.
      if (!(errno == ENOENT && !show_links))
        DPLOG(ERROR) << "Couldn't stat " << source.Append(dent->d_name).value();
      // A zero mode is not a directory, so the entry is kept, counts as a file and is never
      // entered.
      memset(&info.stat_, 0, sizeof(info.stat_));
    }
    entries->push_back(info);
    errno = 0;
  }

  closedir(dir);
  return true;
}

}  // namespace base
