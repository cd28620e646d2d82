/*
 * Turns the host part of a URL into canonical lower-case ASCII and classifies it as a name, an IP
 * address or invalid. A first scan decides the route: plain ASCII takes one table-driven pass,
 * while escapes or non-ASCII bytes lead through decoding, UTF-16 and IDNA, whose result goes
 * through the same table again. A host that passes is then tried as an IP address. Intermediate
 * text is partly built in the output itself and cut back to the host's starting offset, so text
 * already in front of it is preserved. Failed hosts still leave readable text behind.
 */
#include <type_traits>

#include "base/logging.h"
#include "url/url_canon.h"
#include "url/url_canon_internal.h"

namespace url {

namespace {

// Written escaped, but still valid.
const unsigned char kHostEscape = 0xff;

// What a host character (after escape decoding) is written as: itself, in
// lower case, kHostEscape, or 0 for "escaped and invalid".
constexpr unsigned char HostCharOf(int c) {
  if (c >= 'A' && c <= 'Z')
    return static_cast<unsigned char>(c - 'A' + 'a');
  if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
    return static_cast<unsigned char>(c);
  switch (c) {
    // Colons and brackets must pass unchanged so that an IPv6 literal reaches the IP address step
    // intact.
    case '+': case '-': case '.': case ':': case '[': case ']': case '_':
      return static_cast<unsigned char>(c);
    case ' ': case '!': case '"': case '#': case '$': case '&': case '\'':
    case '(': case ')': case '*': case ',': case '<': case '=': case '>':
    case '@': case '`': case '{': case '|': case '}':
      return kHostEscape;
    default:
      // Controls, % / ; ? \ ^ ~ and DEL.
      return 0;
  }
}

#define ROW(n)                                                           \
  HostCharOf(n), HostCharOf(n + 1), HostCharOf(n + 2), HostCharOf(n + 3), \
      HostCharOf(n + 4), HostCharOf(n + 5), HostCharOf(n + 6),           \
      HostCharOf(n + 7)
const unsigned char kHostCharLookup[0x80] = {
    ROW(0x00), ROW(0x08), ROW(0x10), ROW(0x18), ROW(0x20), ROW(0x28),
    ROW(0x30), ROW(0x38), ROW(0x40), ROW(0x48), ROW(0x50), ROW(0x58),
    ROW(0x60), ROW(0x68), ROW(0x70), ROW(0x78),
};
#undef ROW

const int kTempHostBufferLen = 1024;
typedef RawCanonOutputT<char, kTempHostBufferLen> StackBuffer;
typedef RawCanonOutputT<UTF16Char, kTempHostBufferLen> StackBufferW;

template <typename CHAR>
inline unsigned ToUnsigned(CHAR ch) {
  // Converting through the unsigned type of the same width keeps byte 0xC3 as 0xC3. Where char is
  // signed, a direct conversion would give 0xFFFFFFC3.
  return static_cast<typename std::make_unsigned<CHAR>::type>(ch);
}

// Decodes escapes, lower-cases and escapes ASCII; non-ASCII units are copied
// and reported through |*has_non_ascii|.
template <typename INCHAR, typename OUTCHAR>
bool DoSimpleHost(const INCHAR* host, int host_len,
                  CanonOutputT<OUTCHAR>* output, bool* has_non_ascii) {
  *has_non_ascii = false;
  bool success = true;
  for (int i = 0; i < host_len; ++i) {
    unsigned source = ToUnsigned(host[i]);
    if (source == '%') {
      unsigned char unescaped;
      // When no valid escape starts here i is unchanged, so only the '%' is consumed: "%zz"
      // becomes "%25zz" and the host is invalid.
      if (!DecodeEscaped(host, &i, host_len, &unescaped)) {
        AppendEscapedChar('%', output);
        success = false;
        continue;
      }
      // The decoded byte goes through the same checks as a literal one: "%41" ends up as "a", and
      // "%2F" is rejected just as '/' is. Only one level is decoded, so "%2541" yields a '%',
      // which is itself rejected.
      source = unescaped;
    }

    if (source < 0x80) {
      unsigned char replacement = kHostCharLookup[source];
      if (!replacement) {
        AppendEscapedChar(source, output);
        success = false;
      } else if (replacement == kHostEscape) {
        AppendEscapedChar(source, output);
      } else {
        output->push_back(static_cast<OUTCHAR>(replacement));
      }
    } else {
      output->push_back(static_cast<OUTCHAR>(source));
      *has_non_ascii = true;
    }
  }
  return success;
}

// Canonicalises a UTF-16 host through IDNA.
bool DoIDNHost(const UTF16Char* src, int src_len, CanonOutput* output) {
  StackBufferW url_escaped_host;
  bool has_non_ascii;
  // The result is not needed. A rejected character has been written as an escape, which the second
  // pass below decodes and rejects again.
  DoSimpleHost(src, src_len, &url_escaped_host, &has_non_ascii);

  StackBufferW wide_output;
  if (!IDNToASCII(url_escaped_host.data(), url_escaped_host.length(),
                  &wide_output)) {
    AppendInvalidNarrowString(src, 0, src_len, output);
    return false;
  }

  // IDNA may have produced escapes; this decodes, lower-cases and checks
  // the result again.
  int original_length = output->length();
  bool success = DoSimpleHost(wide_output.data(), wide_output.length(),
                              output, &has_non_ascii);
  if (has_non_ascii) {
    // Non-ASCII text left after IDNA has no valid host form, so the partial result is cut off and
    // replaced by escaped text.
    output->set_length(original_length);
    AppendInvalidNarrowString(wide_output.data(), 0, wide_output.length(),
                              output);
    return false;
  }
  return success;
}

// A host with escapes or non-ASCII bytes.
bool DoComplexHost(const char* host, int host_len, bool has_non_ascii,
                   bool has_escaped, CanonOutput* output) {
  const int begin_length = output->length();
  const char* utf8_source;
  int utf8_source_len;
  bool source_in_output = false;
  if (has_escaped) {
    // Decoding straight into the output is enough for hosts such as "%41bc". For "%C3%BC" it
    // leaves the two raw UTF-8 bytes there, which become the source for the conversion below.
    if (!DoSimpleHost(host, host_len, output, &has_non_ascii))
      return false;
    if (!has_non_ascii)
      return true;  // Decoded to plain ASCII: done.
    utf8_source = &output->data()[begin_length];
    utf8_source_len = output->length() - begin_length;
    source_in_output = true;
  } else {
    utf8_source = host;
    utf8_source_len = host_len;
  }

  StackBufferW utf16;
  if (!ConvertUTF8ToUTF16(utf8_source, utf8_source_len, &utf16)) {
    if (source_in_output) {
      // The source is about to be overwritten.
      StackBuffer copy;
      copy.Append(utf8_source, utf8_source_len);
      output->set_length(begin_length);
      AppendInvalidNarrowString(copy.data(), 0, copy.length(), output);
    } else {
      output->set_length(begin_length);
      AppendInvalidNarrowString(utf8_source, 0, utf8_source_len, output);
    }
    return false;
  }

  // Drops the decoded bytes, if there are any, before the IDNA result is appended in their place.
  // The text itself now lives in utf16.
  output->set_length(begin_length);
  return DoIDNHost(utf16.data(), utf16.length(), output);
}

void DoHost(const char* spec, const Component& host, CanonOutput* output,
            CanonHostInfo* host_info) {
  // An empty host counts as a name, not as invalid, so CanonicalizeHost returns true for it and
  // writes nothing.
  if (host.len <= 0) {
    host_info->family = HOST_NAME;
    host_info->out_host = Component();
    return;
  }

  bool has_non_ascii = false;
  bool has_escaped = false;
  int end = host.end();
  for (int i = host.begin; i < end; i++) {
    unsigned char ch = static_cast<unsigned char>(spec[i]);
    if (ch >= 0x80)
      has_non_ascii = true;
    else if (ch == '%')
      has_escaped = true;
  }

  const int output_begin = output->length();
  bool success;
  if (!has_non_ascii && !has_escaped) {
    success = DoSimpleHost(&spec[host.begin], host.len, output,
                           &has_non_ascii);
    // Without a '%' or a high byte in the input, the pass above has no way to produce a non-ASCII
    // character.
    CHECK(!has_non_ascii);
  } else {
    success = DoComplexHost(&spec[host.begin], host.len, has_non_ascii,
                            has_escaped, output);
  }

  if (!success) {
    host_info->family = HOST_INVALID;
  } else {
    // IP literals are rewritten in their one canonical notation.
    RawCanonOutput<64> canon_ip;
    // This call sets the family for hosts that passed so far. It reads from the output, so its
    // result needs a separate buffer until the original text has been cut off.
    CanonicalizeIPAddress(output->data(),
                          MakeRange(output_begin, output->length()),
                          &canon_ip, host_info);
    if (host_info->IsIPAddress()) {
      output->set_length(output_begin);
      output->Append(canon_ip.data(), canon_ip.length());
    }
  }
  host_info->out_host = MakeRange(output_begin, output->length());
}

}  // namespace

bool CanonicalizeHost(const char* spec, const Component& host,
                      CanonOutput* output, Component* out_host) {
  CanonHostInfo host_info;
  DoHost(spec, host, output, &host_info);
  *out_host = host_info.out_host;
  return host_info.family != HOST_INVALID;
}

// There is no return value: callers must check the family in host_info for HOST_INVALID
// themselves.
void CanonicalizeHostVerbose(const char* spec, const Component& host,
                             CanonOutput* output, CanonHostInfo* host_info) {
  DoHost(spec, host, output, host_info);
}

}  // namespace url
