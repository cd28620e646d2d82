// Canonicalisation of standard URLs, those with an authority.

#include "url/url_canon.h"
#include "url/url_canon_internal.h"
#include "url/url_util.h"

namespace url {

namespace {

bool DoCanonicalizeStandardURL(const URLComponentSource<char>& source,
                               const Parsed& parsed,
                               CharsetConverter* query_converter,
                               CanonOutput* output, Parsed* new_parsed) {
  bool success = CanonicalizeScheme(source.scheme, parsed.scheme, output,
                                    &new_parsed->scheme);

  bool have_authority = parsed.username.is_valid() ||
                        parsed.password.is_valid() ||
                        parsed.host.is_nonempty() || parsed.port.is_valid();
  if (have_authority) {
    if (parsed.scheme.is_valid()) {
      output->push_back('/');
      output->push_back('/');
    }
    success &= CanonicalizeUserInfo(source.username, parsed.username,
                                    source.password, parsed.password, output,
                                    &new_parsed->username,
                                    &new_parsed->password);
    success &= CanonicalizeHost(source.host, parsed.host, output,
                                &new_parsed->host);
    // A standard URL needs a host.
    if (!parsed.host.is_nonempty())
      success = false;

    int default_port =
        DefaultPortForScheme(&output->data()[new_parsed->scheme.begin],
                             new_parsed->scheme.len);
    success &= CanonicalizePort(source.port, parsed.port, default_port,
                                output, &new_parsed->port);
  } else {
    new_parsed->username.reset();
    new_parsed->password.reset();
    new_parsed->host.reset();
    new_parsed->port.reset();
    success = false;
  }

  if (parsed.path.is_valid()) {
    success &= CanonicalizePath(source.path, parsed.path, output,
                                &new_parsed->path);
  } else if (have_authority || parsed.query.is_valid() ||
             parsed.ref.is_valid()) {
    new_parsed->path = Component(output->length(), 1);
    output->push_back('/');
  } else {
    new_parsed->path.reset();
  }

  // The query and the reference never make the URL invalid.
  CanonicalizeQuery(source.query, parsed.query, query_converter, output,
                    &new_parsed->query);
  CanonicalizeRef(source.ref, parsed.ref, output, &new_parsed->ref);
  return success;
}

}  // namespace

bool CanonicalizeStandardURL(const char* spec, int /* spec_len */,
                             const Parsed& parsed,
                             CharsetConverter* query_converter,
                             CanonOutput* output, Parsed* new_parsed) {
  return DoCanonicalizeStandardURL(URLComponentSource<char>(spec), parsed,
                                   query_converter, output, new_parsed);
}

bool ReplaceStandardURL(const char* base, const Parsed& base_parsed,
                        const Replacements<char>& replacements,
                        CharsetConverter* query_converter, CanonOutput* output,
                        Parsed* new_parsed) {
  URLComponentSource<char> source(base);
  Parsed parsed(base_parsed);
  SetupOverrideComponents(base, replacements, &source, &parsed);
  return DoCanonicalizeStandardURL(source, parsed, query_converter, output,
                                   new_parsed);
}

}  // namespace url
