#include <limits.h>

#include "base/logging.h"
#include "url/url_canon.h"
#include "url/url_canon_internal.h"
#include "url/url_parse_internal.h"

namespace url {

namespace {

enum CharacterFlags {
  // Needs more than copying.
  kPathSpecial = 1,
  // Written escaped.
  kPathEscape = 2,
  // An escaped form of it is decoded.
  kPathUnescape = 4,
  // Not allowed in a path; makes it invalid.
  kPathInvalid = 8,
};

constexpr unsigned char PathFlagsOf(int c) {
  if (c == 0)
    return kPathSpecial | kPathInvalid;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
      (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '~')
    return kPathUnescape;
  if (c == '.')
    return kPathSpecial;
  switch (c) {
    case '!': case '$': case '&': case '\'': case '(': case ')': case '*':
    case '+': case ',': case '/': case ':': case ';': case '=': case '@':
    case '[': case ']':
      return 0;
    default:
      // Controls, space, " # % < > ? \ ^ ` { | }, DEL and non-ASCII.
      return kPathSpecial | kPathEscape;
  }
}

#define ROW(n)                                                         \
  PathFlagsOf(n), PathFlagsOf(n + 1), PathFlagsOf(n + 2),              \
      PathFlagsOf(n + 3), PathFlagsOf(n + 4), PathFlagsOf(n + 5),      \
      PathFlagsOf(n + 6), PathFlagsOf(n + 7)
#define ROWS(n) ROW(n), ROW(n + 0x08), ROW(n + 0x10), ROW(n + 0x18)
const unsigned char kPathCharLookup[0x100] = {
    ROWS(0x00), ROWS(0x20), ROWS(0x40), ROWS(0x60),
    ROWS(0x80), ROWS(0xA0), ROWS(0xC0), ROWS(0xE0),
};
#undef ROWS
#undef ROW

// The length of a dot at |i|, plain (1) or escaped as %2e (3), or 0.
int DotLengthAt(const char* spec, int i, int end) {
  if (i >= end)
    return 0;
  if (spec[i] == '.')
    return 1;
  if (i + 2 < end && spec[i] == '%' && spec[i + 1] == '2' &&
      (spec[i + 2] == 'e' || spec[i + 2] == 'E'))
    return 3;
  return 0;
}

// Removes the last segment of the output, which ends with a slash. ".." at
// the root stays at the root.
void BackUpToPreviousSlash(int path_begin_in_output, CanonOutput* output) {
  CHECK(output->length() > 0);
  int i = output->length() - 1;
  CHECK(output->at(i) == '/');
  if (i == path_begin_in_output)
    return;
  i--;
  while (output->at(i) != '/' && i > path_begin_in_output)
    i--;
  output->set_length(i + 1);
}

// Handles a dot of |dot_len| input characters at |i|; returns the input
// index to continue at.
int HandleDot(const char* spec, int i, int dot_len, int end,
              int path_begin_in_output, CanonOutput* output) {
  CHECK(output->length() > path_begin_in_output);
  int after_dot = i + dot_len;
  if (output->at(output->length() - 1) != '/') {
    output->push_back('.');  // Inside a name.
    return after_dot;
  }

  if (after_dot == end)
    return end;  // A trailing "/." becomes "/".
  if (IsURLSlash(spec[after_dot]))
    return after_dot + 1;  // "./" is skipped.

  int second_dot_len = DotLengthAt(spec, after_dot, end);
  if (second_dot_len) {
    int after_second = after_dot + second_dot_len;
    if (after_second == end) {
      BackUpToPreviousSlash(path_begin_in_output, output);
      return end;
    }
    if (IsURLSlash(spec[after_second])) {
      BackUpToPreviousSlash(path_begin_in_output, output);
      return after_second + 1;
    }
    // Two dots before a name: both are written as plain dots.
    output->push_back('.');
    return after_dot;
  }

  output->push_back('.');
  return after_dot;
}

// After a decoded character u was written, makes sure that a bare "%"
// written just before it does not now read as a new escape together with
// the characters after it: that "%" becomes %25 and the characters are kept.
void RepairNestedEscape(const char* spec, int next_input, int end,
                        int last_invalid_percent_index, CanonOutput* output) {
  const int p = last_invalid_percent_index;
  const int length = output->length();
  if (p < length - 3)
    return;
  const char decoded = output->at(length - 1);

  bool tentative = false;
  if (p == length - 2) {
    // The output ends with "%" u: the next input character decides.
    if (next_input >= end)
      return;
    output->push_back(spec[next_input]);
    tentative = true;
  }

  if (output->length() - p - 1 >= 2 && IsHexChar(output->at(p + 1)) &&
      IsHexChar(output->at(p + 2))) {
    if (p == length - 3)
      output->push_back(output->at(p + 1));
    // A tentative character is overwritten here and processed normally next.
    output->data()[p + 1] = '2';
    output->data()[p + 2] = '5';
    output->set_length(p == length - 3 ? p + 4 : p + 3);
    output->push_back(decoded);
  } else if (tentative) {
    output->set_length(length);
  }
}

bool DoPartialPath(const char* spec, const Component& path,
                   int path_begin_in_output, CanonOutput* output) {
  int end = path.end();
  int last_invalid_percent_index = INT_MIN;
  bool success = true;
  int i = path.begin;
  while (i < end) {
    unsigned char uch = static_cast<unsigned char>(spec[i]);
    unsigned char flags = kPathCharLookup[uch];
    if (!(flags & kPathSpecial)) {
      output->push_back(static_cast<char>(uch));
      i++;
      continue;
    }

    if (uch == '\\') {
      output->push_back('/');
      i++;
    } else if (uch == '.' || DotLengthAt(spec, i, end) == 3) {
      i = HandleDot(spec, i, uch == '.' ? 1 : 3, end, path_begin_in_output,
                    output);
      // ".." may have cut the bare "%" away; a position past the output would
      // later point into unrelated text, so forget it.
      if (last_invalid_percent_index >= output->length())
        last_invalid_percent_index = INT_MIN;
    } else if (uch == '%') {
      unsigned char unescaped;
      int escape_end = i;
      if (DecodeEscaped(spec, &escape_end, end, &unescaped)) {
        unsigned char unescaped_flags = kPathCharLookup[unescaped];
        if (unescaped_flags & kPathUnescape) {
          output->push_back(static_cast<char>(unescaped));
          RepairNestedEscape(spec, escape_end + 1, end,
                             last_invalid_percent_index, output);
        } else {
          // Kept as given, digits' case included.
          output->push_back('%');
          output->push_back(spec[i + 1]);
          output->push_back(spec[i + 2]);
          if (unescaped_flags & kPathInvalid)
            success = false;
        }
        i = escape_end + 1;
      } else {
        last_invalid_percent_index = output->length();
        output->push_back('%');
        i++;
      }
    } else if (flags & kPathInvalid) {
      AppendEscapedChar(uch, output);
      success = false;
      i++;
    } else if (flags & kPathEscape) {
      AppendEscapedChar(uch, output);
      i++;
    } else {
      output->push_back(static_cast<char>(uch));
      i++;
    }
  }
  return success;
}

}  // namespace

bool CanonicalizePath(const char* spec, const Component& path,
                      CanonOutput* output, Component* out_path) {
  bool success = true;
  out_path->begin = output->length();
  if (path.len <= 0) {
    output->push_back('/');
  } else {
    if (!IsURLSlash(spec[path.begin]))
      output->push_back('/');
    success = DoPartialPath(spec, path, out_path->begin, output);
  }
  out_path->len = output->length() - out_path->begin;
  return success;
}

}  // namespace url
