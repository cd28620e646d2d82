// Canonicalisers of the scheme, user info, port and reference, and removal
// of tabs and newlines.

#include "url/url_canon.h"
#include "url/url_canon_internal.h"

namespace url {

namespace {

inline bool IsRemovableURLWhitespace(char ch) {
  return ch == '\r' || ch == '\n' || ch == '\t';
}

// Scheme characters mapped to their canonical form; 0 is not allowed.
constexpr char SchemeCanonicalOf(int c) {
  if (c >= 'A' && c <= 'Z')
    return static_cast<char>(c - 'A' + 'a');
  if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
      c == '-' || c == '.')
    return static_cast<char>(c);
  return 0;
}

#define ROW(n)                                                           \
  SchemeCanonicalOf(n), SchemeCanonicalOf(n + 1), SchemeCanonicalOf(n + 2), \
      SchemeCanonicalOf(n + 3), SchemeCanonicalOf(n + 4),                \
      SchemeCanonicalOf(n + 5), SchemeCanonicalOf(n + 6),                \
      SchemeCanonicalOf(n + 7)
const char kSchemeCanonical[0x80] = {
    ROW(0x00), ROW(0x08), ROW(0x10), ROW(0x18), ROW(0x20), ROW(0x28),
    ROW(0x30), ROW(0x38), ROW(0x40), ROW(0x48), ROW(0x50), ROW(0x58),
    ROW(0x60), ROW(0x68), ROW(0x70), ROW(0x78),
};
#undef ROW

inline bool IsAsciiAlpha(unsigned char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

}  // namespace

// Works in two passes so that input with nothing to remove is returned as is, without a copy. The
// result therefore points either at input or into buffer, and whichever it is must outlive its
// use. The buffer must be empty on entry, because its whole length is reported: "ht\ntp" gives
// "http" and 4. Spaces are kept.
const char* RemoveURLWhitespace(const char* input, int input_len,
                                CanonOutputT<char>* buffer, int* output_len) {
  bool found_whitespace = false;
  for (int i = 0; i < input_len; i++) {
    if (IsRemovableURLWhitespace(input[i])) {
      found_whitespace = true;
      break;
    }
  }
  if (!found_whitespace) {
    *output_len = input_len;
    return input;
  }

  for (int i = 0; i < input_len; i++) {
    if (!IsRemovableURLWhitespace(input[i]))
      buffer->push_back(input[i]);
  }
  *output_len = buffer->length();
  return buffer->data();
}

// Bad schemes are still written out with their colon, so the output stays readable while the
// result is false. "HTTP" gives "http:" and true; "1a" gives "%31a:" and false.
bool CanonicalizeScheme(const char* spec, const Component& scheme,
                        CanonOutput* output, Component* out_scheme) {
  // A missing scheme yields just ":", with an empty range placed in front of the colon.
  if (scheme.len <= 0) {
    *out_scheme = Component(output->length(), 0);
    output->push_back(':');
    return false;
  }

  // Every input character gives at least one output character, so the
  // canonical scheme lines up with the input's.
  out_scheme->begin = output->length();
  bool success = true;
  int end = scheme.end();
  for (int i = scheme.begin; i < end; i++) {
    unsigned char ch = static_cast<unsigned char>(spec[i]);
    char replacement = 0;
    // The range test has to come first, since the table holds only 128 entries. Digits, '+', '-'
    // and '.' are in the table but may not start a scheme, so the first character must also be a
    // letter.
    if (ch < 0x80 && (i != scheme.begin || IsAsciiAlpha(ch)))
      replacement = kSchemeCanonical[ch];

    if (replacement) {
      output->push_back(replacement);
    } else if (ch == '%') {
      success = false;
      // The percent sign is copied rather than escaped, so an existing "%62" does not grow into
      // "%2562".
      output->push_back('%');
    } else {
      success = false;
      // Reads a whole UTF-8 character and leaves i on its last byte; the loop's increment then
      // steps past it.
      AppendUTF8EscapedChar(spec, &i, end, output);
    }
  }
  out_scheme->len = output->length() - out_scheme->begin;
  output->push_back(':');
  return success;
}

// The separators depend on which parts are present: "user" alone gives "user@", a password alone
// gives ":pw@", and both give "user:pw@". An empty password drops its colon. Unusual characters
// are escaped rather than rejected, so the result is true on both paths.
bool CanonicalizeUserInfo(const char* username_spec,
                          const Component& username,
                          const char* password_spec,
                          const Component& password, CanonOutput* output,
                          Component* out_username, Component* out_password) {
  if (username.len <= 0 && password.len <= 0) {
    out_username->reset();
    out_password->reset();
    return true;
  }

  out_username->begin = output->length();
  if (username.len > 0) {
    AppendStringOfType(&username_spec[username.begin], username.len,
                       kUserInfoChar, output);
  }
  out_username->len = output->length() - out_username->begin;

  if (password.len > 0) {
    output->push_back(':');
    out_password->begin = output->length();
    // A ':' or '@' inside the text comes out as "%3A" or "%40", so it cannot be taken for a
    // separator when the output is parsed again. '%' is kept, which leaves existing escapes as
    // they are.
    AppendStringOfType(&password_spec[password.begin], password.len,
                       kUserInfoChar, output);
    out_password->len = output->length() - out_password->begin;
  } else {
    out_password->reset();
  }

  output->push_back('@');
  return true;
}

bool CanonicalizePort(const char* spec, const Component& port,
                      int default_port_for_scheme, CanonOutput* output,
                      Component* out_port) {
  int port_num = ParsePort(spec, port);
  // A port equal to the scheme's default is dropped with its colon, so that both spellings of the
  // URL become the same string.
  if (port_num == kPortUnspecified || port_num == default_port_for_scheme) {
    out_port->reset();
    return true;
  }

  if (port_num == kPortInvalid) {
    output->push_back(':');
    out_port->begin = output->length();
    // The rejected text is kept in the output, and out_port covers it, so the URL can still be
    // shown.
    AppendInvalidNarrowString(spec, port.begin, port.end(), output);
    out_port->len = output->length() - out_port->begin;
    return false;
  }

  const int kBufSize = 6;  // Five digits and the terminator.
  char buf[kBufSize];
  _itoa_s(port_num, buf, kBufSize, 10);

  output->push_back(':');
  out_port->begin = output->length();
  for (int i = 0; i < kBufSize && buf[i]; i++)
    output->push_back(buf[i]);
  out_port->len = output->length() - out_port->begin;
  return true;
}

// Returns nothing because a reference cannot make a URL invalid. A valid reference of length zero
// still writes '#', which keeps it distinct from an absent one. Spaces and existing escapes pass
// through unchanged, while a control such as 0x01 becomes "%01".
void CanonicalizeRef(const char* spec, const Component& ref,
                     CanonOutput* output, Component* out_ref) {
  if (!ref.is_valid()) {
    out_ref->reset();
    return;
  }

  output->push_back('#');
  out_ref->begin = output->length();
  int end = ref.end();
  for (int i = ref.begin; i < end; i++) {
    unsigned char ch = static_cast<unsigned char>(spec[i]);
    if (ch == 0) {
      continue;  // NUL is dropped.
    } else if (ch < 0x20) {
      AppendEscapedChar(ch, output);
    } else if (ch < 0x80) {
      output->push_back(static_cast<char>(ch));
    } else {
      // Non-ASCII stays readable: UTF-8, with invalid input replaced.
      unsigned code_point;
      // The result can be ignored: on bad input code_point is set to 0xFFFD, which is then written
      // like other characters.
      ReadUTFChar(spec, &i, end, &code_point);
      AppendUTF8Value(code_point, output);
    }
  }
  out_ref->len = output->length() - out_ref->begin;
}

}  // namespace url
