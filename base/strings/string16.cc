/*
 * Supplies the 16-bit counterparts of the C memory and string functions, which
 * string16_char_traits forwards to, and the output of string16 as UTF-8.
 */
#include "base/strings/string16.h"

#include <string.h>

#include <ostream>

#include "base/strings/utf_string_conversions.h"

namespace base {

// Compares whole units, since memcmp on a little-endian machine would put 0x0100 (bytes 00 01)
// before 0x00FF (bytes FF 00).
int c16memcmp(const char16* s1, const char16* s2, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (s1[i] != s2[i])
      return s1[i] < s2[i] ? -1 : 1;
  }
  return 0;
}

size_t c16len(const char16* s) {
  const char16* s_orig = s;
  while (*s)
    ++s;
  return static_cast<size_t>(s - s_orig);
}

const char16* c16memchr(const char16* s, char16 c, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (s[i] == c)
      return s + i;
  }
  return nullptr;
}

char16* c16memmove(char16* s1, const char16* s2, size_t n) {
  // memmove may not be given a null pointer, even for zero bytes.
  if (n)
    memmove(s1, s2, n * sizeof(char16));
  return s1;
}

char16* c16memcpy(char16* s1, const char16* s2, size_t n) {
  if (n)
    memcpy(s1, s2, n * sizeof(char16));
  return s1;
}

char16* c16memset(char16* s, char16 c, size_t n) {
  for (size_t i = 0; i < n; ++i)
    s[i] = c;
  return s;
}

std::ostream& operator<<(std::ostream& out, const string16& str) {
  return out << UTF16ToUTF8(str);
}

void PrintTo(const string16& str, std::ostream* out) {
  *out << str;
}

}  // namespace base
