#include "url/url_canon.h"
#include "url/url_canon_internal.h"

namespace url {

namespace {

bool IsAllASCII(const char* spec, const Component& query) {
  int end = query.end();
  for (int i = query.begin; i < end; i++) {
    if (static_cast<unsigned char>(spec[i]) >= 0x80)
      return false;
  }
  return true;
}

// Appends 8-bit query text, escaping everything that is not a query char.
void AppendRaw8BitQueryString(const char* source, int length,
                              CanonOutput* output) {
  for (int i = 0; i < length; i++) {
    unsigned char ch = static_cast<unsigned char>(source[i]);
    if (!IsQueryChar(ch))
      AppendEscapedChar(ch, output);
    else
      output->push_back(static_cast<char>(ch));
  }
}

}  // namespace

void CanonicalizeQuery(const char* spec, const Component& query,
                       CharsetConverter* converter, CanonOutput* output,
                       Component* out_query) {
  if (!query.is_valid()) {
    out_query->reset();
    return;
  }

  output->push_back('?');
  out_query->begin = output->length();

  if (IsAllASCII(spec, query)) {
    AppendRaw8BitQueryString(&spec[query.begin], query.len, output);
  } else if (converter) {
    RawCanonOutputW<1024> utf16;
    ConvertUTF8ToUTF16(&spec[query.begin], query.len, &utf16);
    RawCanonOutput<1024> encoded;
    converter->EncodeFromUTF16(utf16.data(), utf16.length(), &encoded);
    AppendRaw8BitQueryString(encoded.data(), encoded.length(), output);
  } else {
    AppendStringOfType(&spec[query.begin], query.len, kQueryChar, output);
  }

  out_query->len = output->length() - out_query->begin;
}

}  // namespace url
