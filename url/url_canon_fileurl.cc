// Canonicalisation of "file" URLs.

#include "url/url_canon.h"
#include "url/url_canon_internal.h"

namespace url {

namespace {

// Writes the parts in URL order, recording the output range of each as it goes. The result depends
// on host and path alone; the query and reference have no way to report failure.
bool DoCanonicalizeFileURL(const URLComponentSource<char>& source,
                           const Parsed& parsed,
                           CharsetConverter* query_converter,
                           CanonOutput* output, Parsed* new_parsed) {
  new_parsed->username.reset();
  new_parsed->password.reset();
  new_parsed->port.reset();

  new_parsed->scheme.begin = output->length();
  // Four characters for "file"; the "://" is appended with it but lies outside the range.
  new_parsed->scheme.len = 4;
  output->Append("file://", 7);

  // An empty host writes nothing.
  bool success = CanonicalizeHost(source.host, parsed.host, output,
                                  &new_parsed->host);

  int path_begin = output->length();
  if (parsed.path.len <= 0) {
    output->push_back('/');
  } else {
    Component ignored;
    success &= CanonicalizePath(source.path, parsed.path, output, &ignored);
  }
  new_parsed->path = MakeRange(path_begin, output->length());

  CanonicalizeQuery(source.query, parsed.query, query_converter, output,
                    &new_parsed->query);
  CanonicalizeRef(source.ref, parsed.ref, output, &new_parsed->ref);
  return success;
}

}  // namespace

bool CanonicalizeFileURL(const char* spec, int /* spec_len */,
                         const Parsed& parsed,
                         CharsetConverter* query_converter,
                         CanonOutput* output, Parsed* new_parsed) {
  return DoCanonicalizeFileURL(URLComponentSource<char>(spec), parsed,
                               query_converter, output, new_parsed);
}

bool ReplaceFileURL(const char* base, const Parsed& base_parsed,
                    const Replacements<char>& replacements,
                    CharsetConverter* query_converter, CanonOutput* output,
                    Parsed* new_parsed) {
  URLComponentSource<char> source(base);
  Parsed parsed(base_parsed);
  SetupOverrideComponents(base, replacements, &source, &parsed);
  return DoCanonicalizeFileURL(source, parsed, query_converter, output,
                               new_parsed);
}

}  // namespace url
