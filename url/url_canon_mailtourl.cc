// Canonicalisation of "mailto" URLs: a path of addresses and a query.

#include "url/url_canon.h"
#include "url/url_canon_internal.h"

namespace url {

namespace {

bool DoCanonicalizeMailtoURL(const URLComponentSource<char>& source,
                             const Parsed& parsed, CanonOutput* output,
                             Parsed* new_parsed) {
  new_parsed->username.reset();
  new_parsed->password.reset();
  new_parsed->host.reset();
  new_parsed->port.reset();
  new_parsed->ref.reset();  // A "#" is part of the query here.

  new_parsed->scheme.begin = output->length();
  output->Append("mailto:", 7);
  new_parsed->scheme.len = 6;

  bool success = true;
  if (parsed.path.is_valid()) {
    new_parsed->path.begin = output->length();
    int end = parsed.path.end();
    for (int i = parsed.path.begin; i < end; i++) {
      unsigned char uch = static_cast<unsigned char>(source.path[i]);
      if (uch < 0x20 || uch >= 0x80)
        success &= AppendUTF8EscapedChar(source.path, &i, end, output);
      else
        output->push_back(static_cast<char>(uch));
    }
    new_parsed->path.len = output->length() - new_parsed->path.begin;
  } else {
    new_parsed->path.reset();
  }

  CanonicalizeQuery(source.query, parsed.query, nullptr, output,
                    &new_parsed->query);
  return success;
}

}  // namespace

bool CanonicalizeMailtoURL(const char* spec, int /* spec_len */,
                           const Parsed& parsed, CanonOutput* output,
                           Parsed* new_parsed) {
  return DoCanonicalizeMailtoURL(URLComponentSource<char>(spec), parsed,
                                 output, new_parsed);
}

bool ReplaceMailtoURL(const char* base, const Parsed& base_parsed,
                      const Replacements<char>& replacements,
                      CanonOutput* output, Parsed* new_parsed) {
  URLComponentSource<char> source(base);
  Parsed parsed(base_parsed);
  SetupOverrideComponents(base, replacements, &source, &parsed);
  return DoCanonicalizeMailtoURL(source, parsed, output, new_parsed);
}

}  // namespace url
