// Canonicalisation of path URLs: every scheme that is not standard, "file",
// "filesystem" or "mailto". Their text is kept, with only controls and
// non-ASCII escaped.

#include "url/url_canon.h"
#include "url/url_canon_internal.h"

namespace url {

namespace {

bool DoCanonicalizePathComponent(const char* source,
                                 const Component& component, char separator,
                                 CanonOutput* output,
                                 Component* new_component) {
  if (!component.is_valid()) {
    new_component->reset();
    return true;
  }

  bool success = true;
  if (separator)
    output->push_back(separator);
  new_component->begin = output->length();
  int end = component.end();
  for (int i = component.begin; i < end; i++) {
    unsigned char uch = static_cast<unsigned char>(source[i]);
    if (uch < 0x20 || uch >= 0x80)
      success &= AppendUTF8EscapedChar(source, &i, end, output);
    else
      output->push_back(static_cast<char>(uch));
  }
  new_component->len = output->length() - new_component->begin;
  return success;
}

bool DoCanonicalizePathURL(const URLComponentSource<char>& source,
                           const Parsed& parsed, CanonOutput* output,
                           Parsed* new_parsed) {
  bool success = CanonicalizeScheme(source.scheme, parsed.scheme, output,
                                    &new_parsed->scheme);
  new_parsed->username.reset();
  new_parsed->password.reset();
  new_parsed->host.reset();
  new_parsed->port.reset();

  success &= DoCanonicalizePathComponent(source.path, parsed.path, '\0',
                                         output, &new_parsed->path);
  success &= DoCanonicalizePathComponent(source.query, parsed.query, '?',
                                         output, &new_parsed->query);
  success &= DoCanonicalizePathComponent(source.ref, parsed.ref, '#', output,
                                         &new_parsed->ref);
  return success;
}

}  // namespace

bool CanonicalizePathURL(const char* spec, int /* spec_len */,
                         const Parsed& parsed, CanonOutput* output,
                         Parsed* new_parsed) {
  return DoCanonicalizePathURL(URLComponentSource<char>(spec), parsed, output,
                               new_parsed);
}

bool ReplacePathURL(const char* base, const Parsed& base_parsed,
                    const Replacements<char>& replacements,
                    CanonOutput* output, Parsed* new_parsed) {
  URLComponentSource<char> source(base);
  Parsed parsed(base_parsed);
  SetupOverrideComponents(base, replacements, &source, &parsed);
  return DoCanonicalizePathURL(source, parsed, output, new_parsed);
}

}  // namespace url
