#ifndef BASE_FILES_STRING_HELPERS_INTERNAL_H_
#define BASE_FILES_STRING_HELPERS_INTERNAL_H_

// Temporary ASCII helpers for the files and process code until the shared
// string utilities are in the tree. Not for use elsewhere.

#include <string>
#include <vector>

#include "base/strings/string_piece.h"

namespace base {
namespace files_internal {

inline bool IsAsciiWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

inline bool IsStringASCII(StringPiece s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80)
      return false;
  }
  return true;
}

inline char ToLowerAsciiChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}
inline char ToUpperAsciiChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

inline std::string ToLowerASCII(StringPiece s) {
  std::string out;
  for (char c : s)
    out.push_back(ToLowerAsciiChar(c));
  return out;
}
inline std::string ToUpperASCII(StringPiece s) {
  std::string out;
  for (char c : s)
    out.push_back(ToUpperAsciiChar(c));
  return out;
}

inline bool EqualsCaseInsensitiveASCII(StringPiece a, StringPiece b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToLowerAsciiChar(a[i]) != ToLowerAsciiChar(b[i]))
      return false;
  }
  return true;
}

inline std::string TrimWhitespaceASCII(StringPiece s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && IsAsciiWhitespace(s[begin]))
    ++begin;
  while (end > begin && IsAsciiWhitespace(s[end - 1]))
    --end;
  return std::string(s.data() + begin, end - begin);
}

// Splits at every |separator| character; pieces are whitespace-trimmed and
// empty pieces are kept.
inline std::vector<std::string> SplitStringTrimKeepEmpty(StringPiece s, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == separator) {
      out.push_back(TrimWhitespaceASCII(s.substr(start, i - start)));
      start = i + 1;
    }
  }
  return out;
}

}  // namespace files_internal
}  // namespace base

#endif  // BASE_FILES_STRING_HELPERS_INTERNAL_H_
