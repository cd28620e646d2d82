#ifndef BASE_STRINGS_STRING16_H_
#define BASE_STRINGS_STRING16_H_

// base::string16 holds UTF-16 code units independently of wchar_t, whose
// width differs between platforms.

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <iosfwd>
#include <string>

namespace base {

typedef unsigned short char16;

// The C library's mem/str functions, for 16-bit units compared as unsigned.
int c16memcmp(const char16* s1, const char16* s2, size_t n);
size_t c16len(const char16* s);
const char16* c16memchr(const char16* s, char16 c, size_t n);
char16* c16memmove(char16* s1, const char16* s2, size_t n);
char16* c16memcpy(char16* s1, const char16* s2, size_t n);
char16* c16memset(char16* s, char16 c, size_t n);

struct string16_char_traits {
  typedef char16 char_type;
  typedef int int_type;

  // The pos and state types are only used by stream classes, which are not
  // instantiated over char16.
  typedef std::streamoff off_type;
  typedef mbstate_t state_type;
  typedef std::fpos<state_type> pos_type;

  static void assign(char_type& c1, const char_type& c2) { c1 = c2; }

  static bool eq(const char_type& c1, const char_type& c2) { return c1 == c2; }
  static bool lt(const char_type& c1, const char_type& c2) { return c1 < c2; }

  static int compare(const char_type* s1, const char_type* s2, size_t n) {
    return c16memcmp(s1, s2, n);
  }

  static size_t length(const char_type* s) { return c16len(s); }

  static const char_type* find(const char_type* s, size_t n, const char_type& a) {
    return c16memchr(s, a, n);
  }

  static char_type* move(char_type* s1, const char_type* s2, size_t n) {
    return c16memmove(s1, s2, n);
  }

  static char_type* copy(char_type* s1, const char_type* s2, size_t n) {
    return c16memcpy(s1, s2, n);
  }

  static char_type* assign(char_type* s, size_t n, char_type a) {
    return c16memset(s, a, n);
  }

  static int_type not_eof(const int_type& c) { return eq_int_type(c, eof()) ? 0 : c; }

  static char_type to_char_type(const int_type& c) { return char_type(c); }

  static int_type to_int_type(const char_type& c) { return int_type(c); }

  static bool eq_int_type(const int_type& c1, const int_type& c2) { return c1 == c2; }

  static int_type eof() { return static_cast<int_type>(EOF); }
};

typedef std::basic_string<char16, string16_char_traits> string16;

// Both write the string as UTF-8; PrintTo is what gtest uses to show one.
std::ostream& operator<<(std::ostream& out, const string16& str);
void PrintTo(const string16& str, std::ostream* out);

}  // namespace base

#endif  // BASE_STRINGS_STRING16_H_
