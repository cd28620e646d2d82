#ifndef URL_URL_UTIL_H_
#define URL_URL_UTIL_H_

#include "url/url_canon.h"
#include "url/url_constants.h"
#include "url/url_parse.h"

namespace url {

// How URLs of a standard scheme use their authority.
enum SchemeType {
  SCHEME_HOST_PORT,     // A host and a port.
  SCHEME_HOST_NO_PORT,  // A host, possibly empty, and never a port.
  SCHEME_NO_AUTHORITY,  // No authority at all.
};

struct SchemeWithType {
  const char* scheme;
  SchemeType type;
};

// Builds the process-wide scheme registry; later calls return at once. Every
// query below and every canonicalisation calls it first, so calling it is only
// needed to move the work out of the first URL.
void Initialize();

// Whether the scheme, compared ASCII case-insensitively, is a standard
// (authority-based) one. An empty scheme never is.
bool IsStandard(const char* spec, const Component& scheme);

// As IsStandard; on a match also stores the scheme's type in |*type|, which is
// left alone otherwise.
bool GetStandardSchemeType(const char* spec, const Component& scheme,
                           SchemeType* type);

// ASCII case-insensitive comparison of a component with a lower-case name. An
// empty or absent component matches only the empty name.
bool CompareSchemeComponent(const char* spec, const Component& component,
                            const char* compare_to);

// The default port of a canonical (lower-case) scheme, or kPortUnspecified.
int DefaultPortForScheme(const char* scheme, int scheme_len);

// Canonicalises any URL text after removing tabs and newlines. The output is
// written in full even when the URL is invalid, except that text without a
// scheme writes nothing. Returns validity.
bool Canonicalize(const char* spec, int spec_len, bool trim_path_end,
                  CharsetConverter* charset_converter, CanonOutput* output,
                  Parsed* output_parsed);

// Applies |replacements| to the canonical URL |spec| with its |parsed| record.
bool ReplaceComponents(const char* spec, int spec_len, const Parsed& parsed,
                       const Replacements<char>& replacements,
                       CharsetConverter* charset_converter, CanonOutput* output,
                       Parsed* out_parsed);

}  // namespace url

#endif  // URL_URL_UTIL_H_
