#include "base/files/file_path.h"

#include <string.h>

#include <algorithm>
#include <ostream>

#include "base/logging.h"
#include "base/strings/string_util.h"

namespace base {

typedef FilePath::StringType StringType;

namespace {

const char* const kCommonDoubleExtensionSuffixes[] = {"gz", "z", "bz2", "bz"};
const char kCommonDoubleExtension[] = "user.js";

bool IsPathAbsolute(StringPiece path) {
  return !path.empty() && FilePath::IsSeparator(path[0]);
}

StringType::size_type FindLastSeparator(const StringType& path) {
  return path.find_last_of(FilePath::kSeparators, StringType::npos,
                           FilePath::kSeparatorsLength - 1);
}

bool AreAllSeparators(const StringType& input) {
  for (char c : input) {
    if (!FilePath::IsSeparator(c))
      return false;
  }
  return true;
}

// The last '.' of |path|, or npos; "." and ".." have none.
StringType::size_type FinalExtensionSeparatorPosition(const StringType& path) {
  if (path == FilePath::kCurrentDirectory || path == FilePath::kParentDirectory)
    return StringType::npos;
  return path.rfind(FilePath::kExtensionSeparator);
}

// Where the extension of |path| starts, taking the known double extensions
// ("foo.tar.gz", "bar.user.js") as one.
StringType::size_type ExtensionSeparatorPosition(const StringType& path) {
  const StringType::size_type last_dot = FinalExtensionSeparatorPosition(path);
  // No dot, or a name such as ".profile" that is all extension.
  if (last_dot == StringType::npos || last_dot == 0U)
    return last_dot;

  const StringType::size_type penultimate_dot =
      path.rfind(FilePath::kExtensionSeparator, last_dot - 1);
  const StringType::size_type last_separator =
      path.find_last_of(FilePath::kSeparators, last_dot - 1, FilePath::kSeparatorsLength - 1);
  if (penultimate_dot == StringType::npos ||
      (last_separator != StringType::npos && penultimate_dot < last_separator)) {
    return last_dot;
  }

  if (CompareCaseInsensitiveASCII(StringPiece(path).substr(penultimate_dot + 1),
                                  kCommonDoubleExtension) == 0) {
    return penultimate_dot;
  }

  const StringPiece extension = StringPiece(path).substr(last_dot + 1);
  for (const char* suffix : kCommonDoubleExtensionSuffixes) {
    if (CompareCaseInsensitiveASCII(extension, suffix) == 0) {
      if ((last_dot - penultimate_dot) <= 5U && (last_dot - penultimate_dot) > 1U)
        return penultimate_dot;
    }
  }
  return last_dot;
}

}  // namespace

const FilePath::CharType FilePath::kSeparators[] = "/";
const size_t FilePath::kSeparatorsLength = sizeof(kSeparators);
const FilePath::CharType FilePath::kCurrentDirectory[] = ".";
const FilePath::CharType FilePath::kParentDirectory[] = "..";
const FilePath::CharType FilePath::kExtensionSeparator = '.';

FilePath::FilePath() = default;
FilePath::FilePath(const FilePath& that) = default;
FilePath::FilePath(FilePath&& that) noexcept = default;

FilePath::FilePath(StringPiece path) {
  path.CopyToString(&path_);
  StringType::size_type nul_pos = path_.find('\0');
  if (nul_pos != StringType::npos)
    path_.erase(nul_pos);
}

FilePath::~FilePath() = default;
FilePath& FilePath::operator=(const FilePath& that) = default;
FilePath& FilePath::operator=(FilePath&& that) noexcept = default;

// static
bool FilePath::IsSeparator(CharType character) {
  for (size_t i = 0; i < kSeparatorsLength - 1; ++i) {
    if (character == kSeparators[i])
      return true;
  }
  return false;
}

bool FilePath::EndsWithSeparator() const {
  return !empty() && IsSeparator(path_.back());
}

std::string FilePath::MaybeAsASCII() const {
  return IsStringASCII(path_) ? path_ : std::string();
}

std::string FilePath::AsUTF8Unsafe() const {
  return path_;
}

FilePath FilePath::DirName() const {
  FilePath new_path = StripTrailingSeparators();
  const StringType::size_type last_separator = FindLastSeparator(new_path.path_);
  if (last_separator == StringType::npos) {
    new_path.path_.resize(0);
  } else if (last_separator == 0) {
    new_path.path_.resize(1);
  } else if (last_separator == 1 && IsSeparator(new_path.path_[0])) {
    // "//" is an alternate root: keep both separators.
    new_path.path_.resize(2);
  } else {
    new_path.path_.resize(last_separator);
  }

  new_path.StripTrailingSeparatorsInternal();
  if (new_path.path_.empty())
    new_path.path_ = kCurrentDirectory;
  return new_path;
}

FilePath FilePath::BaseName() const {
  FilePath new_path = StripTrailingSeparators();
  const StringType::size_type last_separator = FindLastSeparator(new_path.path_);
  if (last_separator != StringType::npos && last_separator < new_path.path_.length() - 1)
    new_path.path_.erase(0, last_separator + 1);
  return new_path;
}

FilePath FilePath::Append(StringPiece component) const {
  StringPiece appended = component;
  StringType::size_type nul_pos = component.find('\0');
  if (nul_pos != StringPiece::npos)
    appended = component.substr(0, nul_pos);

  DCHECK(!IsPathAbsolute(appended));

  // Appending to the current directory gives the component alone.
  if (path_ == kCurrentDirectory)
    return FilePath(appended);

  FilePath new_path(path_);
  new_path.StripTrailingSeparatorsInternal();

  // After stripping only the roots "/" and "//" still end with a separator.
  if (!appended.empty() && !new_path.path_.empty() && !IsSeparator(new_path.path_.back()))
    new_path.path_.append(1, kSeparators[0]);

  appended.AppendToString(&new_path.path_);
  return new_path;
}

FilePath FilePath::Append(const FilePath& component) const {
  return Append(StringPiece(component.value()));
}

FilePath FilePath::AppendASCII(StringPiece component) const {
  DCHECK(IsStringASCII(component));
  return Append(component);
}

FilePath FilePath::StripTrailingSeparators() const {
  FilePath new_path(path_);
  new_path.StripTrailingSeparatorsInternal();
  return new_path;
}

StringType FilePath::Extension() const {
  FilePath base(BaseName());
  const StringType::size_type dot = ExtensionSeparatorPosition(base.path_);
  if (dot == StringType::npos)
    return StringType();
  return base.path_.substr(dot, StringType::npos);
}

FilePath FilePath::RemoveExtension() const {
  if (Extension().empty())
    return *this;
  const StringType::size_type dot = ExtensionSeparatorPosition(path_);
  if (dot == StringType::npos)
    return *this;
  return FilePath(StringPiece(path_).substr(0, dot));
}

FilePath FilePath::ReplaceExtension(StringPiece extension) const {
  StringType base = BaseName().value();
  if (base.empty() || base == kCurrentDirectory || base == kParentDirectory)
    return FilePath();

  if (extension.empty() || extension == StringPiece(&kExtensionSeparator, 1))
    return RemoveExtension();

  StringType str = RemoveExtension().value();
  if (extension[0] != kExtensionSeparator)
    str.append(1, kExtensionSeparator);
  extension.AppendToString(&str);
  return FilePath(str);
}

void FilePath::GetComponents(std::vector<StringType>* components) const {
  DCHECK(components);
  if (!components)
    return;
  components->clear();
  if (path_.empty())
    return;

  std::vector<StringType> ret_val;
  FilePath current = *this;
  FilePath base;

  // From the last component back to the root.
  while (current != current.DirName()) {
    base = current.BaseName();
    if (!AreAllSeparators(base.value()))
      ret_val.push_back(base.value());
    current = current.DirName();
  }

  // The root itself, unless the path was relative.
  base = current.BaseName();
  if (!base.value().empty() && base.value() != kCurrentDirectory)
    ret_val.push_back(current.BaseName().value());

  components->assign(ret_val.rbegin(), ret_val.rend());
}

bool FilePath::ReferencesParent() const {
  // Most paths hold no ".." at all: skip the component split for them.
  if (path_.find(kParentDirectory) == StringType::npos)
    return false;

  std::vector<StringType> components;
  GetComponents(&components);
  for (const StringType& component : components) {
    // Trailing white space is ignored by some file systems, so ".. " counts.
    if (component.find(kParentDirectory) != StringType::npos &&
        component.find_first_not_of(". \n\r\t") == StringType::npos) {
      return true;
    }
  }
  return false;
}

void FilePath::StripTrailingSeparatorsInternal() {
  // A leading "//" is kept unless it was part of a longer run of separators.
  StringType::size_type last_stripped = StringType::npos;
  for (StringType::size_type pos = path_.length(); pos > 1 && IsSeparator(path_[pos - 1]); --pos) {
    if (pos != 2 || last_stripped == 3 || !IsSeparator(path_[0])) {
      path_.resize(pos - 1);
      last_stripped = pos;
    } else {
      break;
    }
  }
}

std::ostream& operator<<(std::ostream& out, const FilePath& file_path) {
  return out << file_path.value();
}

}  // namespace base
