#ifndef BASE_FILES_FILE_PATH_H_
#define BASE_FILES_FILE_PATH_H_

#include <stddef.h>

#include <iosfwd>
#include <string>
#include <vector>

#include "base/strings/string_piece.h"

namespace base {

// A file-system path held as a byte string. Every operation is lexical: none
// touches the file system. A path never holds a NUL byte; text from outside
// is cut at its first NUL.
class FilePath {
 public:
  typedef std::string StringType;
  typedef StringType::value_type CharType;

  // The separator set, NUL-terminated; searches always use the set.
  static const CharType kSeparators[];
  static const size_t kSeparatorsLength;
  static const CharType kCurrentDirectory[];
  static const CharType kParentDirectory[];
  static const CharType kExtensionSeparator;

  FilePath();
  FilePath(const FilePath& that);
  FilePath(FilePath&& that) noexcept;
  explicit FilePath(StringPiece path);
  ~FilePath();
  FilePath& operator=(const FilePath& that);
  FilePath& operator=(FilePath&& that) noexcept;

  bool operator==(const FilePath& that) const { return path_ == that.path_; }
  bool operator!=(const FilePath& that) const { return path_ != that.path_; }
  bool operator<(const FilePath& that) const { return path_ < that.path_; }

  static bool IsSeparator(CharType character);

  const StringType& value() const { return path_; }
  bool empty() const { return path_.empty(); }
  void clear() { path_.clear(); }

  bool EndsWithSeparator() const;

  // The path when every byte is ASCII, else "".
  std::string MaybeAsASCII() const;
  // The bytes as they are; the native encoding is taken to be UTF-8.
  std::string AsUTF8Unsafe() const;

  FilePath DirName() const;
  FilePath BaseName() const;

  // |component| must be relative.
  FilePath Append(StringPiece component) const;
  FilePath Append(const FilePath& component) const;
  FilePath AppendASCII(StringPiece component) const;

  FilePath StripTrailingSeparators() const;

  // The extension of the base name with its leading '.', or "". Knows the
  // double extensions ".tar.gz"-style and ".user.js".
  StringType Extension() const;
  FilePath RemoveExtension() const;
  FilePath ReplaceExtension(StringPiece extension) const;

  // Root first: "/a/b" gives "/", "a", "b".
  void GetComponents(std::vector<StringType>* components) const;

  bool ReferencesParent() const;

 private:
  void StripTrailingSeparatorsInternal();

  StringType path_;
};

std::ostream& operator<<(std::ostream& out, const FilePath& file_path);

}  // namespace base

#endif  // BASE_FILES_FILE_PATH_H_
